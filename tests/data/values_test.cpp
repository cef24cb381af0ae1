/*
 * Tests the value layer: binary, XML and JSON forms of records, the text columns of the content
 * tables, and small helpers for queues, initials, digests, colours and type names. Part and
 * Snapshot are described to Boost.Describe, so the generic serializers can handle them like the
 * real records, and their comparison operators let a test check a whole round trip at once. Bad
 * input is tried beside good, since some readers must throw and others give an empty value.
 */
#include "data/containers.hpp"
#include "data/converters.hpp"
#include "data/data_test.hpp"
#include "data/files.hpp"
#include "data/records/camera_pose.hpp"
#include "data/records/content.hpp"
#include "data/records/modules.hpp"
#include "data/serializers.hpp"
#include "support/present.hpp"

namespace tamri {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

struct Part {
    std::string name;
    bool shown = false;
    vector3 position;

    bool operator==(const Part&) const = default;
};
// The members are listed by hand. One that is added to the struct but not here stays invisible to
// code that walks the description.
BOOST_DESCRIBE_STRUCT(Part, (), (name, shown, position))

struct Snapshot {
    // One member for each shape the bytes must carry: nested records, a map, an optional with and
    // without a value, an enum and a quaternion. vector<bool> is among them because its elements
    // are packed and cannot be referred to like those of other vectors.
    std::vector<Part> parts;
    std::map<std::string, std::vector<int>> groups;
    std::optional<Part> picked, absent;
    std::vector<bool> flags;
    InitialDisplay display{};
    Quat rotation = kNoRotation;

    bool operator==(const Snapshot&) const = default;
};
BOOST_DESCRIBE_STRUCT(Snapshot, (), (parts, groups, picked, absent, flags, display, rotation))

const Snapshot kSnapshot{{{"股骨", true, {1, 2, 3}}, {}}, {{"leg", {1, -2}}}, Part{"Tibia"}, {}, {true, false, true},
                         InitialDisplay::Hidden,          {0, 1, 0, 0}};

TEST(ObjectBytes, ReadBackEqualWhateverFollowsThem) {
    Bytes bytes = Tamri_DirFiles::Object2Bytes(kSnapshot);
    // Adds 100 zero bytes. The reader has to stop by what it has read, not at the end of the
    // buffer.
    bytes.resize(bytes.size() + 100);
    EXPECT_EQ(Tamri_DirFiles::Bytes2Object<Snapshot>(bytes), kSnapshot);
}

TEST(ObjectBytes, DamageIsAnErrorAndNeverAHugeAllocation) {
    const Bytes sound = Tamri_DirFiles::Object2Bytes(kSnapshot);
    for (std::size_t place = 0; place < sound.size(); ++place) {
        // Every shorter beginning must be refused, the empty one included.
        EXPECT_THROW(Tamri_DirFiles::Bytes2Object<Snapshot>(ByteView(sound).first(place)), Error) << place;
        Bytes damaged = sound;
        // In a length this gives a huge count, which must not be believed before it is compared
        // with the bytes that are left.
        damaged[place] = 0xFF;
        try {
            // Damage inside a text or number can still read as a valid value, so success is
            // allowed here. The number of parts may then not exceed the number of bytes.
            EXPECT_LE(Tamri_DirFiles::Bytes2Object<Snapshot>(damaged).parts.size(), sound.size());
        } catch (const Error&) {
            SUCCEED() << "damage that is noticed is refused";
        }
    }
}

using Values = DataTest;

TEST(Xml, NestedBeyondReasonIsRefused) {
    // nest(2) gives "<right><right>a</right></right>". The limit must lie somewhere between 50 and
    // 500 levels.
    const auto nest = [](int depth) {
        std::string text = "a";
        while (depth-- > 0) text = fmt::format("<right>{}</right>", text);
        return text;
    };
    EXPECT_EQ(inner_text(parse_xml(nest(50))), "a");
    EXPECT_THAT([&] { parse_xml(nest(500)); }, FailsWith("deeply"));
}

TEST_F(Values, RecordsTravelAsXml) {
    const MyArrays<int> none;
    const Part part{"a<b\nc", true, {0.5f, 0, 0}};
    EXPECT_EQ(
        SerializerXml::Serialize(part),
        "<Part><name>a&lt;b\nc</name><shown>true</shown><position><x>0.5</x><y>0.0</y><z>0.0</z></position></Part>");
    // With `true` the text is indented and its lines end in "\r\n", and the line break inside the
    // value is changed as well; above, without it, "\n" stays.
    EXPECT_EQ(SerializerXml::Serialize(FixTabs{"a\nb"}, true),
              "<FixTabs>\r\n  <tab_name>a\r\nb</tab_name>\r\n</FixTabs>");
    // A name of one blank must survive, though XML readers often drop text that is only white
    // space.
    EXPECT_THAT(PublicTools::DeepCopy(MyArrays<Part>{{part, {" "}}}).Items, ElementsAre(part, Part{" "}));
    EXPECT_THAT(PublicTools::DeepCopy(none).Items, IsEmpty());

    PublicTools::SaveObject(folder / "part.xml", part);
    // Saving does not overwrite: the second call throws, and the file still gives the first part.
    EXPECT_THROW(PublicTools::SaveObject(folder / "part.xml", Part{}), Error);
    EXPECT_EQ(PublicTools::Deserialize<Part>(folder / "part.xml"), part);
    // The file holds a Part, so asking for another type throws and leaves a line in the log.
    EXPECT_THROW(PublicTools::Deserialize<FixTabs>(folder / "part.xml"), Error);
    EXPECT_TRUE(logged("Unable to deserialize"));
}

TEST_F(Values, ARepeatedDictionaryKeyKeepsItsFirstValue) {
    // The second "b" is dropped with its false, and the fourth value has no key and is dropped
    // too. The rest keeps the order of first appearance and is not sorted.
    const auto answers =
        from_json_text<Serialization<std::string, bool>>(R"({"keys":["b","a","b"],"values":[true,false,false,true]})");
    EXPECT_THAT(answers.ToDictionary(), ElementsAre(Pair("b", true), Pair("a", false)));
    EXPECT_TRUE(logged("<color=red>b</color>"));
    EXPECT_EQ(to_json_text(Serialization<std::string, bool>(answers.ToDictionary())),
              R"({"keys":["b","a"],"values":[true,false]})");
}

TEST_F(Values, ContentColumnsAreRead) {
    using enum InitialDisplay;
    std::vector<std::pair<std::string, InitialDisplay>> displays;
    // The columns hold numbers that stand for a display: -2 is Translucent, 0.05 Hidden, and -1.5
    // and 1 Normal. A number written as text counts too, and the order of the JSON is kept.
    for (const auto& [name, number] : read_submodel_list(R"({"z":-2,"a":0.05,"m":-1.5,"b":"1"})")) {
        displays.emplace_back(name, initial_display(number));
    }
    EXPECT_THAT(displays, ElementsAre(Pair("z", Translucent), Pair("a", Hidden), Pair("m", Normal), Pair("b", Normal)));
    // An array, broken JSON and a value that is no number each give an empty list, not an
    // exception.
    for (const char* text : {"[1]", "{", R"({"a":{}})"}) EXPECT_THAT(read_submodel_list(text), IsEmpty());

    const std::string pose =
        R"({"camera_pos":{"x":0.0,"y":1.2,"z":-6.5},"camera_parent_rot":{"x":10.0,"y":180.0,"z":0.0},)"
        R"("camera_parent_pos":{"x":0.0,"y":0.9,"z":0.0}})";
    // Must give the very same text back, including the order of the fields and the ".0" of whole
    // numbers.
    EXPECT_EQ(camera_pose_text(present(read_camera_pose(pose))), pose);
    EXPECT_FALSE(read_camera_pose(""));

    // Channels run from 0 to 255 and the fields stand in the order r, b, g: 51 / 255 = 0.2 is the
    // blue and so comes third in the vector.
    StartStopInfo muscle{.qr = "255", .qb = "51", .qg = "0", .zr = "0", .zb = "0", .zg = "255"};
    EXPECT_EQ(StartStopPoint(muscle).startCol, Vec3(1, 0, 0.2f));
    EXPECT_EQ(StartStopPoint(muscle).stopCol, Vec3(0, 1, 0));
    // One channel that cannot be read turns both colours black, the stop colour too, though its
    // own fields are sound.
    muscle.qg = "green";
    EXPECT_EQ(StartStopPoint(muscle).startCol + StartStopPoint(muscle).stopCol, Vec3(0));
}

TEST(CircleQueue, KeepsItsOrderAcrossGrowthAndTheEndOfTheRing) {
    MyCircleQueue<int> queue(1);
    int pushed = 0, popped = 0;
    // Two in and one out each round: the queue grows from a length of 1 to 20 items while its
    // front moves on, so growth also happens when the items do not start at the beginning of the
    // ring.
    while (pushed < 40) {
        queue.Push(pushed++);
        queue.Push(pushed++);
        EXPECT_EQ(queue.RearItem(), pushed - 1);
        EXPECT_EQ(queue.FrontItem(), popped);
        EXPECT_EQ(queue.Pop(), popped++);
    }
    while (!queue.IsEmpty()) EXPECT_EQ(queue.Pop(), popped++);
    EXPECT_EQ(popped, pushed);
    EXPECT_THAT([&] { queue.Pop(); },
                testing::ThrowsMessage<Misuse>(testing::HasSubstr("Pop() [T = int]: 队列为空。")));
    EXPECT_THAT([] { MyCircleQueue<int>(0); },
                testing::ThrowsMessage<Misuse>(testing::HasSubstr("传入的队列长度不能小于1。")));
}

TEST(Pinyin, GivesTheLetterToFileUnder) {
    // ASCII gives its first character unchanged, even a blank, and a Chinese character the capital
    // initial of its reading. Other letters, full-width signs, control characters and invalid
    // UTF-8 give "*", but empty text stays empty.
    const std::pair<const char*, const char*> cases[] = {{"", ""},      {"abc", "a"}, {" x", " "},
                                                         {"股骨", "G"}, {"耳", "E"},  {"é", "*"},
                                                         {"，", "*"},   {"\n", "*"},  {"\xFF", "*"}};
    for (const auto& [text, letter] : cases) EXPECT_EQ(Tamri_DirFiles::GetFirstPY(text), letter) << text;
}

TEST(Converters, DigestsColoursAndTypeNames) {
    EXPECT_EQ(MD5Helper::GetMd5Hash("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // The same digest in capitals must be accepted.
    EXPECT_TRUE(MD5Helper::VerifyMd5Hash("abc", "900150983CD24FB0D6963F7D28E17F72"));

    EXPECT_EQ(HexConverter::HexToColor("#FF0000"), colors::kRed);
    // Eight digits carry the alpha as well. Every byte must survive the way to a colour and back,
    // and the result is in capitals without a prefix.
    EXPECT_EQ(HexConverter::ColorToHex(HexConverter::HexToColor("0x12ab7f80")), "12AB7F80");
    // Empty, one digit short, not hexadecimal, and a sign: the last has six characters, and a
    // common number parser would accept it.
    for (const char* text : {"", "#FF00F", "FF00GG", "-10000"})
        EXPECT_THROW(HexConverter::HexToColor(text), Error) << text;

    // Looks a record type up by its name at run time; the key is the column marked as primary in
    // its table.
    EXPECT_EQ(TypeFinder::ResolveType("bookmark").key, "add_time");
    EXPECT_THAT([] { TypeFinder::ResolveType("Nothing"); }, FailsWith("'Nothing'"));
}

}  // namespace
}  // namespace tamri
