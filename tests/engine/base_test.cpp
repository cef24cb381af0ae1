/*
 * Checks conversion of text, numbers and Base64, and that files are written whole or not at all.
 */
#include <gmock/gmock.h>

#include "engine/base/bytes.hpp"
#include "engine/base/error.hpp"
#include "engine/base/text.hpp"
#include "support/files.hpp"

namespace tamri {
namespace {

TEST(Text, InvalidUtf8BecomesReplacementCharacters) {
    // Each byte that fits no valid sequence gives one replacement, so a character cut after two
    // bytes gives two.
    const std::pair<const char*, const char*> cases[] = {
        {"股𠀀a", "股𠀀a"}, {"a\xE8\x82", "a��"}, {"\xC0\xAF", "��"}, {"\xED\xA0\x80", "���"}, {"\xFFz", "�z"}};
    for (const auto& [text, valid] : cases) EXPECT_EQ(to_utf8(to_utf16(text)), valid);
    // Half of a surrogate pair is replaced, and the letter after it is kept.
    EXPECT_EQ(to_utf8(std::u16string{0xD840, u'a'}), "�a");
}

TEST(Text, OnlyAWholeFiniteNumberParses) {
    EXPECT_EQ(parse_float(" +1.5e1 "), 15.f);
    EXPECT_EQ(parse_int("-7"), -7);
    // Too large for a float counts as no number, like trailing letters.
    for (const char* text : {"", "1x", "nan", "inf", "1e99", "+-1"}) EXPECT_EQ(parse_float(text), std::nullopt) << text;
    EXPECT_EQ(parse_int("4000000000"), std::nullopt);
}

TEST(Bytes, Base64GoesBothWays) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foobar", "Zm9vYmFy"}};
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(to_base64(as_bytes(plain)), encoded);
        EXPECT_EQ(as_text(from_base64(encoded)), plain);
    }
    EXPECT_THROW(from_base64("Zm9v!"), Error);
}

TEST(Bytes, AFailedWriteKeepsWhatWasThereAndLeavesNothing) {
    const TempFolder folder;
    write_file(folder / "a/b.txt", "old");
    // Fails because "a" is a folder.
    EXPECT_THROW(write_file(folder / "a", "over a folder"), Error);
    EXPECT_EQ(read_text_file(folder / "a/b.txt"), "old");
    // Only "a" is left, so the failed write has left no temporary file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
    EXPECT_THROW(read_file(folder / "a"), Error);
}

}  // namespace
}  // namespace tamri
