#include "fuzz/mutator.hpp"

#include <algorithm>
#include <cstring>
#include <set>

namespace tamri::fuzz {
namespace {

// clang-format off
constexpr std::string_view kNumbers[] = {
    "0", "1", "2", "3", "4", "-1", "0.5", "-0", "31", "32", "255", "65536", "1e9", "2147483647", "-2147483648",
    "4294967295", "9223372036854775807", "1e-40", "1e20", "3e38", "-3e38", "1e999", "nan", "inf", "null", "[]", "{}", ""};
/// As counts, and as floats: not a number, infinite, the largest, 1e20 and 1.
constexpr std::uint32_t kPatterns[] = {
    0, 1, 2, 4096, 0xFFFF, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0x7F800000, 0xFF800000, 0x7F7FFFFF, 0x60AD78EC, 0x3F800000};
// clang-format on
constexpr std::size_t kShortestWord = 3, kLongestWord = 32;

bool is_word_character(unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '.' || c == '-';
}

bool is_number(std::string_view token) {
    return token[0] == '-' || std::isdigit(static_cast<unsigned char>(token[0]));
}

std::vector<std::string_view> tokens_of(std::string_view text) {
    std::vector<std::string_view> tokens;
    for (auto end = text.begin(); end != text.end();) {
        const auto begin = std::find_if(end, text.end(), is_word_character);
        end = std::find_if_not(begin, text.end(), is_word_character);
        if (begin != end) tokens.emplace_back(begin, end);
    }
    return tokens;
}

const auto& any_of(const auto& choices, std::minstd_rand& random) {
    return choices[random() % std::size(choices)];
}

void replace_token(std::string& input, bool number, std::string_view with, std::minstd_rand& random) {
    auto tokens = tokens_of(input);
    std::erase_if(tokens, [&](std::string_view token) { return is_number(token) != number; });
    if (tokens.empty()) return;
    const std::string_view token = any_of(tokens, random);
    input.replace(token.data() - input.data(), token.size(), with);
}

/// Drops a line, or copies it to the start of another.
void change_line(std::string& input, std::minstd_rand& random) {
    const auto line_start = [&] { return input.rfind('\n', random() % (input.size() + 1)) + 1; };
    const std::size_t start = line_start(), end = input.find('\n', start);
    if (end == input.npos) return;
    const std::string line = input.substr(start, end + 1 - start);
    random() % 2 ? input.erase(start, line.size()) : input.insert(line_start(), line);
}

void overwrite(std::string& input, std::uint32_t pattern, std::minstd_rand& random) {
    if (input.size() < sizeof pattern) return;
    std::memcpy(&input[random() % (input.size() - sizeof pattern + 1)], &pattern, sizeof pattern);
}

}  // namespace

Mutator::Mutator(const Texts& seeds, Texts words) : words_(std::move(words)) {
    std::set<std::string_view> found{""};
    for (const std::string& seed : seeds) {
        for (const std::string_view token : tokens_of(seed)) {
            if (!is_number(token) && token.size() >= kShortestWord && token.size() <= kLongestWord) found.insert(token);
        }
    }
    words_.insert(words_.end(), found.begin(), found.end());
}

std::string Mutator::mutate(std::string input, std::minstd_rand& random) const {
    switch (random() % 6) {
        case 0:
            overwrite(input, any_of(kPatterns, random), random);
            break;
        case 1:
            change_line(input, random);
            break;
        case 2:
            replace_token(input, false, any_of(words_, random), random);
            break;
        default:
            replace_token(input, true, any_of(kNumbers, random), random);
    }
    return input;
}

}  // namespace tamri::fuzz
