#include <gmock/gmock.h>

#include "core/flavour.hpp"
#include "core/global_state.hpp"
#include "core/host_text.hpp"
#include "core/json.hpp"
#include "core/public_tools.hpp"
#include "core/settings.hpp"
#include "support/engine_test.hpp"

namespace tamri {
namespace {

using namespace PublicTools;

struct Sample {
    std::string text = "kept";
    int count = 0;
    bool flag = false;
    float share = 0;
    std::optional<std::string> maybe;
    std::vector<vector3> points;
    std::map<int, bool> switches;
    Bytes blob;

    bool operator==(const Sample&) const = default;
};
BOOST_DESCRIBE_STRUCT(Sample, (), (text, count, flag, share, maybe, points, switches, blob))

TEST(JsonRecords, AreWrittenInOrderAndReadBack) {
    const Sample sample{"股骨", -3, true, 0.1f, std::nullopt, {{1, 2.5f, 3}}, {{7, true}}, {1, 2, 3}};
    const std::string text = to_json_text(sample);
    EXPECT_EQ(text, R"({"text":"股骨","count":-3,"flag":true,"share":0.1,"maybe":null,)"
                    R"("points":[{"x":1.0,"y":2.5,"z":3.0}],"switches":{"7":true},"blob":"AQID"})");
    EXPECT_EQ(from_json_text<Sample>(text), sample);
}

TEST(JsonRecords, AreReadLeniently) {
    const auto read =
        from_json_text<Sample>(R"({"text":null,"COUNT":" 12","flag":"True","share":"1.5","maybe":4,"x":[]})");
    EXPECT_EQ(read, (Sample{.count = 12, .flag = true, .share = 1.5f, .maybe = "4"}));
    EXPECT_EQ(from_json_text<Sample>("\xEF\xBB\xBF{\"text\":\"a\xFF\"}").text, "a\uFFFD");
    EXPECT_EQ(to_json_text(std::string("a\xFF")), "\"a\uFFFD\"");
}

TEST(JsonRecords, RefuseWhatHasTheWrongShape) {
    const std::string deep = "{\"x\":" + std::string(100'000, '[') + std::string(100'000, ']') + "}";
    for (const std::string text : {"", "{", "[]", R"({"text":{}})", R"({"count":"many"})", R"({"count":3000000000})",
                                   R"({"count":1e300})", R"({"points":7})", deep.c_str()}) {
        EXPECT_THROW(from_json_text<Sample>(text), Error) << text.substr(0, 30);
    }
}

TEST(JsonMembers, AreThoseOfTheWholeObjectInTheirOrder) {
    for (const std::string text : {R"({"b":1,"a":"2","c":null})", R"({"x":1,"y":2,"x":3,"w":4})",
                                   R"({"n":{"z":1,"a":2},"m":[1]})", "{\"a\xFF\":true}", "{}"}) {
        const Json object = parse_json(text);
        std::vector<std::pair<std::string, Json>> whole;
        for (const auto& [key, value] : object.items()) whole.emplace_back(key, value);
        EXPECT_EQ(parse_json_members(text), whole) << text;
    }
    for (const std::string text : {"", "{", "[]", "3", R"({"a":1,})"}) {
        EXPECT_THROW(parse_json_members(text), Error) << text;
    }
}

TEST(HostText, EncodesUtf16UnitsWithoutLeadingZeros) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"abc", "61_62_63"}, {"a\n", "61_A"}, {"股骨", "80A1_9AA8"}, {"𠀀", "D840_DC00"}};
    for (const auto& [text, encoded] : cases) {
        EXPECT_EQ(ToSixteen(text), encoded);
        EXPECT_EQ(ToMyString(encoded), text);
    }
    EXPECT_THROW(ToMyString("61_10000"), Error);
}

TEST(VectorTexts, ReadAndWrite) {
    const std::pair<const char*, Vec3> cases[] = {
        {"( 1, 2.5 ,-3)", {1, 2.5f, -3}}, {"1,2,3,4", {1, 2, 3}}, {"(1,2)", {}}, {"(1,x,3)", {}}, {"", {}}};
    for (const auto& [text, vector] : cases) EXPECT_EQ(Str2Vector3(text), vector) << text;
    EXPECT_EQ(Vector32Str({1, 2.5f, -3}, "f6"), "(1.000000,2.500000,-3.000000)");
    EXPECT_EQ(Vector22Str({12.5f, -0.2f}, "f0"), "(13,0)");
}

TEST(Versions, ComparePartByPart) {
    EXPECT_TRUE(version_is_larger("3.4.10", "3.4.9"));
    EXPECT_TRUE(version_is_larger("3.5", "3.4.9"));
    EXPECT_FALSE(version_is_larger("3.4.1", "3.4"));
    EXPECT_FALSE(version_is_larger("3.4.1", "3.4.1"));
    EXPECT_TRUE(isNoLowerTargetVersion("3.4.3", "3.4.3"));
    EXPECT_FALSE(isNoLowerTargetVersion("1.10.0", "2.0.0"));
    EXPECT_THROW(isNoLowerTargetVersion("3.4", "1.0.0"), Error);
}

class Tools : public EngineTest {};

TEST(Times, AreWrittenFieldByFieldDownToHundredths) {
    using namespace std::chrono;
    const auto second = floor<seconds>(system_clock::now());
    EXPECT_EQ(format_time(second + milliseconds(427), "ss:SS"), format_time(second, "ss") + ":42");
    EXPECT_EQ(format_time(second + milliseconds(5), "SS"), "00");
    EXPECT_EQ(format_time(second, "yyyy_MM").size(), 7);
}

TEST_F(Tools, VariantsCountOnlyOnALowMemoryDevice) {
    EXPECT_TRUE(isTargetInSourceList("b", "a, b.x ", ',', ".x"));
    EXPECT_FALSE(isTargetInSourceList("s_b", "a, b", ','));
    PublicClass::Quality = Run_Quality::POOL;
    EXPECT_TRUE(isTargetInSourceList("s_b", "a, b", ','));
    EXPECT_FALSE(isTargetInSourceList("b", "s_b", ','));
}

TEST_F(Tools, VersionFilesAndKeyTextsComeBack) {
    EXPECT_EQ(read_version_from_file(folder / "version.dat"), std::nullopt);
    EXPECT_TRUE(save_version_to_file(folder / "version.dat", "3.4.6"));
    EXPECT_EQ(read_version_from_file(folder / "version.dat"), "3.4.6");
    EXPECT_FALSE(save_version_to_file(folder / "version.dat/below", "1"));

    install_settings(parse_settings(R"({"key_scramble": 32})"));
    EXPECT_EQ(Base64Helper::Base64Encode("abc"), to_base64(as_bytes("ABC")));
    EXPECT_EQ(Base64Helper::Base64Decode(Base64Helper::Base64Encode("口令")), "口令");
}

TEST_F(Tools, MalformedSettingsAreNotQuotedInTheError) {
    EXPECT_THAT([] { parse_settings(R"({"speech":{"secret_key":"hush)"); },
                testing::ThrowsMessage<std::exception>(testing::Not(testing::HasSubstr("hush"))));
}

TEST_F(Tools, SettingsDeriveWhatWasLeftOut) {
    install_settings(parse_settings(
        R"({"server":"http://a:1","resource_server":"http://b","flavour":"pc","data_folder":"/d","timeouts":{"blocking":1}})"));
    EXPECT_EQ(settings().server_list_url, "http://a:1/tamri-jiepao-prod/server?type=0");
    EXPECT_EQ(settings().network_check_url, "http://b/check/network/checkNet.json");
    EXPECT_EQ(settings().desktop.exportPath, "/d/export/");
    EXPECT_EQ(settings().timeouts.catalogue, 3);
    EXPECT_EQ(PPTGlobal::PPTEnv, PPTEnvironment::pc);
    EXPECT_THROW(install_settings({.flavour = "toaster"}), Error);
}

}  // namespace
}  // namespace tamri
