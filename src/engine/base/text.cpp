/*
 * Splits, joins, trims and parses text, and converts between UTF-8, UTF-16 and code points. UTF-8
 * is read by take_code_point and written by append_utf8. Both put U+FFFD in place of what is
 * invalid instead of failing, so a round trip through them is enough to repair a text. Changes of
 * case touch ASCII letters only.
 */
#include "engine/base/text.hpp"

#include <charconv>
#include <cmath>

namespace tamri {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kHighSurrogates = 0xD800, kLowSurrogates = 0xDC00, kAfterSurrogates = 0xE000;
constexpr char32_t kSecondPlane = 0x10000, kLastCodePoint = 0x10FFFF;

bool is_scalar(char32_t code) {
    return code <= kLastCodePoint && (code < kHighSurrogates || code >= kAfterSurrogates);
}

/// Takes one character, or one bad byte, off the front of `text`.
char32_t take_code_point(std::string_view& text) {
    const auto lead = static_cast<unsigned char>(text.front());
    text.remove_prefix(1);
    if (lead < 0x80) return lead;
    // A trailing byte with no lead before it, or a byte that can start no character.
    if (lead < 0xC0 || lead >= 0xF8) return kReplacement;

    const std::size_t trailing = lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    // On this and the later failures only the lead byte is gone from text. The bytes after it are
    // judged afresh, so a good character behind a broken one survives.
    if (text.size() < trailing) return kReplacement;
    // Keeps the lead's payload: five, four or three bits for one, two or three trailing bytes. E2
    // 82 AC starts with 2, grows to 0x82 and ends as 0x20AC, the euro sign.
    char32_t code = lead & (0x3F >> trailing);
    for (const unsigned char byte : text.substr(0, trailing)) {
        if ((byte & 0xC0) != 0x80) return kReplacement;
        code = code << 6 | (byte & 0x3F);
    }
    constexpr char32_t kSmallest[] = {0, 0x80, 0x800, kSecondPlane};
    // Refuses characters written longer than they need be, such as C0 80 for zero, besides
    // surrogates and codes past the last one.
    if (code < kSmallest[trailing] || !is_scalar(code)) return kReplacement;
    text.remove_prefix(trailing);
    return code;
}

void append_utf8(std::string& text, char32_t code) {
    if (!is_scalar(code)) code = kReplacement;
    const int trailing = code < 0x80 ? 0 : code < 0x800 ? 1 : code < kSecondPlane ? 2 : 3;
    constexpr unsigned kLeadMarks[] = {0, 0xC0, 0xE0, 0xF0};
    // The shift binds before the or: 0x20AC has two trailing bytes, so its lead is 0xE0 | 2, which
    // is 0xE2.
    text += static_cast<char>(kLeadMarks[trailing] | code >> 6 * trailing);
    for (int i = trailing - 1; i >= 0; --i) text += static_cast<char>(0x80 | (code >> 6 * i & 0x3F));
}

template <class Number>
std::optional<Number> parse_number(std::string_view padded) {
    std::string text = trim(padded);
    // from_chars takes a minus but no plus. "+-5" keeps its plus and is refused; stripped, it
    // would pass as -5.
    if (text.starts_with('+') && !text.starts_with("+-")) text.erase(0, 1);
    Number number{};
    const char* end = text.data() + text.size();
    const auto [stop, failure] = std::from_chars(text.data(), end, number);
    // Refuses empty text, numbers out of range, leftovers as in "12px", and the "inf" and "nan"
    // that from_chars accepts for floats.
    if (failure != std::errc() || stop != end || !std::isfinite(number)) return std::nullopt;
    return number;
}

std::string shift_letters(std::string_view text, char from, char to) {
    std::string shifted(text);
    for (char& c : shifted) {
        if (c >= from && c <= from + ('z' - 'a')) c = static_cast<char>(c - from + to);
    }
    return shifted;
}

}  // namespace

std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    // Empty parts are kept: "a,,b" gives "a", "" and "b", and an empty text gives one empty part.
    for (std::size_t end; (end = text.find(separator)) != text.npos; text.remove_prefix(end + 1)) {
        parts.emplace_back(text.substr(0, end));
    }
    parts.emplace_back(text);
    return parts;
}

std::string join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string text;
    for (const std::string& part : parts) {
        // Compares addresses, not contents, so that empty or equal parts still get their
        // separator. This lets join undo split.
        if (&part != parts.data()) text += separator;
        text += part;
    }
    return text;
}

std::string trim(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n\v\f";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == text.npos) return {};
    // The second search cannot fail, as a character that is no blank was found above.
    return std::string(text.substr(first, text.find_last_not_of(kBlanks) - first + 1));
}

std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
    std::string replaced;
    // An empty from would match at the front for ever, so it leaves the text as it is. What was
    // put in is not searched again: "aa" to "b" turns "aaa" into "ba".
    for (std::size_t at; !from.empty() && (at = text.find(from)) != text.npos; text.remove_prefix(at + from.size())) {
        replaced.append(text.substr(0, at)).append(to);
    }
    return replaced.append(text);
}

std::string to_lower(std::string_view text) {
    return shift_letters(text, 'A', 'a');
}
std::string to_upper(std::string_view text) {
    return shift_letters(text, 'a', 'A');
}

std::optional<int> parse_int(std::string_view text) {
    return parse_number<int>(text);
}
std::optional<float> parse_float(std::string_view text) {
    return parse_number<float>(text);
}

std::u32string to_code_points(std::string_view text) {
    std::u32string codes;
    while (!text.empty()) codes += take_code_point(text);
    return codes;
}

std::u16string to_utf16(std::string_view text) {
    std::u16string units;
    for (const char32_t code : to_code_points(text)) {
        if (code < kSecondPlane) {
            units += static_cast<char16_t>(code);
        } else {
            // U+1F600 less 0x10000 is 0xF600: its upper bits, 0x3D, give D83D, and the low ten,
            // 0x200, give DE00. The next line need not subtract, as 0x10000 has no bits among the
            // low ten.
            units += static_cast<char16_t>(kHighSurrogates + ((code - kSecondPlane) >> 10));
            units += static_cast<char16_t>(kLowSurrogates + (code & 0x3FF));
        }
    }
    return units;
}

std::string to_utf8(std::u32string_view text) {
    std::string bytes;
    for (const char32_t code : text) append_utf8(bytes, code);
    return bytes;
}

std::string to_utf8(std::u16string_view text) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        // A surrogate without its partner is no pair and goes on alone to append_utf8, which
        // writes U+FFFD for it.
        const bool pair = code >= kHighSurrogates && code < kLowSurrogates && i + 1 < text.size() &&
                          text[i + 1] >= kLowSurrogates && text[i + 1] < kAfterSurrogates;
        // Steps i past the second half, so the loop does not read it again.
        if (pair) code = kSecondPlane + ((code - kHighSurrogates) << 10) + (text[++i] - kLowSurrogates);
        append_utf8(bytes, code);
    }
    return bytes;
}

std::string valid_utf8(std::string_view text) {
    return to_utf8(to_code_points(text));
}

}  // namespace tamri
