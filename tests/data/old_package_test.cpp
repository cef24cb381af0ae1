/*
 * Tests the reader of password-protected document databases on sample files, and the tools that
 * take a key, a page type or a video out of them. Sound samples are listed with a digest of each
 * stored file and compared with a kept table. Damaged ones start from a sound copy in memory: a
 * test changes some bytes or cuts the end off, writes the result to a scratch path, reads it whole
 * and looks at the message. The last tests go through the package tools and find their pages by
 * id.
 */
#include "data/old_package/old_package.hpp"

#include <fmt/ranges.h>
#include <openssl/sha.h>

#include "core/public_tools.hpp"
#include "data/data_test.hpp"
#include "data/old_package/document_database.hpp"
#include "engine/base/text.hpp"

namespace tamri {
namespace {

// Converts both ways: the walks below step through the sample by it, and a byte offset divided by
// it is the page number that links hold, so offset 8192 is page 2.
constexpr std::size_t kPage = 4096;
const std::string kLessonPassword = "lesson-key-7";

std::string sample(const std::string& name) {
    return test_file("old_package/" + name);
}

// Two digits for each byte keep leading zeros, so the 32 bytes always give 64 characters.
std::string sha256(const Bytes& bytes) {
    std::array<std::uint8_t, SHA256_DIGEST_LENGTH> digest{};
    SHA256(bytes.data(), bytes.size(), digest.data());
    return fmt::format("{:02x}", fmt::join(digest, ""));
}

// Reads the contents as well as the list, so that damage which opening alone does not meet still
// comes out as an exception.
void read_everything(const std::string& path, const std::string& password = "") {
    DocumentDatabase database(path, password);
    for (const StoredFile& file : database.files()) database.read(file.id);
}

TEST(DocumentDatabase, GivesExactlyTheFilesThatWereStored) {
    const std::pair<std::string, std::string> databases[] = {{"plain.dat", ""},
                                                             {"locked.dat", "open sesame 42"},
                                                             {"lesson/data/tamri.dat", ""},
                                                             {"lesson/data/tamritamri.dat", kLessonPassword}};
    // One text for all databases makes the order of the files count too, not just their ids,
    // names, lengths and contents.
    std::string listing = "database\tid\tfilename\tlength\tsha256\n";
    for (const auto& [name, password] : databases) {
        DocumentDatabase database(sample(name), password);
        for (const auto& file : database.files()) {
            listing += fmt::format("{}\t{}\t{}\t{}\t{}\n", name, file.id, file.filename, file.length,
                                   sha256(database.read(file.id)));
        }
    }
    EXPECT_EQ(listing, read_text_file(sample("contents.tsv")));
    EXPECT_TRUE(DocumentDatabase(sample("plain.dat")).has_collection("SAMPLES"));
}

TEST(DocumentDatabase, RefusesAPasswordThatDoesNotFit) {
    // No password, a wrong one, and one given to a database that opens without: the last must be
    // refused as well, not ignored.
    const std::pair<const char*, const char*> cases[] = {
        {"locked.dat", ""}, {"locked.dat", "wrong"}, {"plain.dat", "any"}};
    for (const auto& [name, password] : cases) {
        EXPECT_THAT([&] { read_everything(sample(name), password); }, FailsWith("password"));
    }
}

class DamagedDatabase : public testing::Test {
protected:
    /// What reading all of the file says once `value` is written at `place`; "" if nothing.
    template <class Number>
    std::string complaint(std::size_t place, Number value) {
        // Works on a copy, so that each damage stands alone and `sound` stays as it was read.
        Bytes bytes = sound;
        // The type of `value` decides how many bytes change: one for a uint8_t, four for a
        // uint32_t, six for three uint16_t. Copying bytes also works at places that are not
        // aligned.
        std::memcpy(&bytes[place], &value, sizeof value);
        return complaint(bytes);
    }
    // Only an Error becomes text. An exception of another type leaves the function and fails the
    // test, so damage must be reported as an Error.
    std::string complaint(ByteView bytes) try {
        std::filesystem::remove(path);  // replacing a file would wait for the disk
        write_file(path, bytes);
        read_everything(path);
        return "";
    } catch (const Error& failure) {
        return failure.what();
    }
    // Gives a byte offset, not a page number. The kind is the byte at 4 in each page, and at()
    // throws once the walk passes the end, so a kind that does not occur cannot loop forever.
    std::size_t first_page_of_kind(int kind) const {
        std::size_t start = 0;
        while (sound.at(start + 4) != kind) start += kPage;
        return start;
    }

    TempFolder folder;
    const std::string path = folder / "damaged.dat";
    const Bytes sound = read_file(sample("lesson/data/tamri.dat"));
};

TEST_F(DamagedDatabase, SaysWhatIsWrong) {
    using testing::HasSubstr;
    // Both count from the start of a page, so they are added to the offsets found below.
    constexpr std::size_t kNextPage = 9, kHeadNodeNext = 25 + 31;
    const std::size_t extension = first_page_of_kind(5), index = first_page_of_kind(3);
    // The baseline: with no complaint about the sound bytes, the messages below come from the
    // damage alone.
    EXPECT_EQ(complaint(sound), "");
    // Nothing at all, less than one page, and a last page that lacks one byte.
    for (const std::size_t size : {0ul, 100ul, sound.size() - 1}) {
        EXPECT_THAT(complaint(ByteView(sound).first(size)), HasSubstr("cut short"));
    }
    EXPECT_THAT(complaint(52, std::uint8_t{8}), HasSubstr("unknown"));
    EXPECT_THAT(complaint(kPage - 1, std::uint8_t{1}), HasSubstr("not closed"));
    // The page gets its own number as its successor, so following the links would never end.
    EXPECT_THAT(complaint(extension + kNextPage, std::uint32_t(extension / kPage)), HasSubstr("circle"));
    // Works as long as the sample has at most 5000 pages, about 20 MB.
    EXPECT_THAT(complaint(extension + kNextPage, std::uint32_t{5000}), HasSubstr("out of the file"));
    // This page exists but is of another kind, so checking the range of the number is not enough
    // to notice it.
    EXPECT_THAT(complaint(extension + kNextPage, std::uint32_t(index / kPage)), HasSubstr("not the one"));
    // The head of the index becomes its own successor.
    EXPECT_THAT(complaint(index + kHeadNodeNext,
                          std::array<std::uint16_t, 3>{std::uint16_t(index / kPage), 0, sound[index + 25]}),
                HasSubstr("repeats"));
}

TEST_F(DamagedDatabase, NeverCrashesOrHangs) {
    int refused = 0;
    for (std::size_t page = 0; page < sound.size(); page += kPage) {
        // Takes every byte up to offset 130 and then every seventh, which covers the start of each
        // page closely and keeps the number of files written bearable.
        for (std::size_t offset = 0; offset < 1200; offset += offset < 130 ? 1 : 7) {
            // Odd places get all bits set, even ones the largest positive signed byte. The step of
            // seven is odd, so the two keep alternating.
            refused += !complaint(page + offset, std::uint8_t(offset % 2 ? 0xFF : 0x7F)).empty();
        }
    }
    // Some changes go unnoticed, so the count has only a lower bound. It shows that the damage
    // reached the reader.
    EXPECT_GT(refused, 100);
}

class OldPackage : public DataTest {
protected:
    const std::string main_file = sample("lesson/data/tamri.dat"), videos = folder / "videos";
};

TEST_F(OldPackage, TellsItsPasswordAndPageTypes) {
    // The key file holds the password as Base64. A file that is absent gives an empty password and
    // a line in the log, not an exception.
    write_file(folder / "key.dat", PublicTools::Base64Helper::Base64Encode(kLessonPassword));
    EXPECT_EQ(TamriOldLitdbTools::loadKeyDat(folder / "key.dat"), kLessonPassword);
    EXPECT_EQ(TamriOldLitdbTools::loadKeyDat(folder / "absent.dat"), "");
    EXPECT_TRUE(logged("absent.dat"));

    const std::pair<const char*, const char*> pages[] = {{"p1", "PPTTamri"},       {"p2", "PPTAnimation"},
                                                         {"p3", "PPTAnimation2D"}, {"p4", "PPTBookmark"},
                                                         {"p5", "PPTTamri"},       {"absent", "PPTTamri"}};
    // An id that is not stored gives "PPTTamri", just as p1 does, so the answer alone does not
    // tell whether a page exists.
    for (const auto& [id, type] : pages) EXPECT_EQ(TamriOldLitdbTools::readLiteDbNoInfo(main_file, id), type) << id;
}

TEST_F(OldPackage, JoinsTheVideoOfA2DAnimationOnly) {
    // An older video is in place first: the refused password must leave it alone, and the later
    // call must replace it.
    write_file(videos + "/p3.mp4", "older");
    EXPECT_THROW(TamriOldLitdbTools::get2d(main_file, "wrong", "p3", videos), Error);
    EXPECT_EQ(read_text_file(videos + "/p3.mp4"), "older");

    // Pages without such a video, and ids that are absent, pass quietly and leave no file behind.
    for (const char* id : {"p1", "p3", "absent"}) TamriOldLitdbTools::get2d(main_file, kLessonPassword, id, videos);
    EXPECT_THAT(tree_of(videos), testing::ElementsAre("p3.mp4"));
    EXPECT_EQ(sha256(read_file(videos + "/p3.mp4")),
              "13246ba8506ad924ade644feaacd5f1ae5960aace39f91844e4e657e0bfff7a2");
}

}  // namespace
}  // namespace tamri
