/*
 * Converts vectors, times and versions to and from text, and looks names up in separated lists.
 * The public vector functions are thin fronts for two templates that take the number of axes from
 * the vector type. Versions are split into three optional numbers, which one comparison tolerates
 * as incomplete and the other insists on. Times come from the frame clock unless the caller passes
 * a moment.
 */
#include "core/public_tools.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>

#include "core/global_state.hpp"
#include "core/json.hpp"
#include "core/settings.hpp"
#include "engine/base/log.hpp"
#include "engine/base/text.hpp"
#include "engine/scene/clock.hpp"

namespace tamri::PublicTools {
namespace {

// Parentheses are dropped wherever they stand, and pieces beyond the last axis are ignored:
// "(1,2,3,4)" read as a Vec3 gives 1, 2, 3. One bad piece discards the axes already read, so
// "(1,x,3)" gives zero and not 1, 0, 0.
template <class Vector>
Vector read_vector(std::string_view text) {
    Vector vector(0);
    if (text.empty()) return vector;
    const auto pieces = split(replace_all(replace_all(text, "(", ""), ")", ""), ',');
    for (int axis = 0; axis < Vector::length(); ++axis) {
        const auto number = axis < std::ssize(pieces) ? parse_float(pieces[axis]) : std::nullopt;
        if (!number) {
            console_line(fmt::format("\"{}\" is not a vector of {} numbers", text, Vector::length()));
            return Vector(0);
        }
        vector[axis] = *number;
    }
    return vector;
}

template <class Vector>
std::string write_vector(Vector vector, std::string_view format) {
    constexpr int kUsualDecimals = 2, kMostDecimals = 20;
    const auto asked = format.empty() ? std::nullopt : parse_int(format.substr(1));
    const int decimals = std::clamp(asked.value_or(kUsualDecimals), 0, kMostDecimals);
    const double unit = std::pow(10., decimals);
    std::vector<std::string> pieces;
    pieces.reserve(Vector::length());
    for (int axis = 0; axis < Vector::length(); ++axis) {
        // Halves round away from zero, and adding zero turns "-0" into "0".
        pieces.push_back(fmt::format("{:.{}f}", std::round(vector[axis] * unit) / unit + 0., decimals));
    }
    return "(" + join(pieces, ",") + ")";
}

using VersionParts = std::array<std::optional<int>, 3>;

// A missing part, or one that is no number, stays empty, and a fourth part is ignored: "1.2" gives
// 1, 2 and none.
VersionParts version_parts(std::string_view version) {
    const auto pieces = split(version, '.');
    VersionParts parts;
    for (std::size_t i = 0; i < std::min(parts.size(), pieces.size()); ++i) parts[i] = parse_int(pieces[i]);
    return parts;
}

VersionParts complete_version(std::string_view version) {
    const VersionParts parts = version_parts(version);
    if (std::ranges::count(parts, std::optional<int>()) > 0) throw Error("\"{}\" is not a version", version);
    return parts;
}

// XOR with the same byte undoes itself, so encoding and decoding share this function. Texts stay
// readable only while `key_scramble` keeps its value.
Bytes scrambled(ByteView plain) {
    Bytes bytes(plain.begin(), plain.end());
    for (auto& byte : bytes) byte ^= static_cast<std::uint8_t>(settings().key_scramble);
    return bytes;
}

}  // namespace

Vec3 Str2Vector3(std::string_view text) {
    return read_vector<Vec3>(text);
}

Vec2 Str2Vector2(std::string_view text) {
    return read_vector<Vec2>(text);
}

std::string Vector32Str(Vec3 vector, std::string_view format) {
    return write_vector(vector, format);
}

std::string Vector22Str(Vec2 vector, std::string_view format) {
    return write_vector(vector, format);
}

std::string format_time(std::chrono::system_clock::time_point moment, std::string_view format) {
    const std::time_t since_epoch = std::chrono::system_clock::to_time_t(moment);
    std::tm local{};
    localtime_r(&since_epoch, &local);
    constexpr int kHundredths = 10;
    // Flooring, unlike truncation, keeps the remainder from being negative for moments before
    // 1970. 987 ms give 98 hundredths.
    const auto into_second = std::chrono::duration_cast<std::chrono::milliseconds>(
        moment - std::chrono::floor<std::chrono::seconds>(moment));
    const std::pair<std::string_view, int> fields[] = {{"yyyy", local.tm_year + 1900},
                                                       {"MM", local.tm_mon + 1},
                                                       {"dd", local.tm_mday},
                                                       {"HH", local.tm_hour},
                                                       {"mm", local.tm_min},
                                                       {"ss", local.tm_sec},
                                                       {"SS", static_cast<int>(into_second.count() / kHundredths)}};
    std::string text(format);
    // Each value is padded with zeros to the length of its token, so 7 minutes become "07". Tokens
    // are case-sensitive and are replaced wherever they occur, also inside other words of the
    // format.
    for (const auto& [token, value] : fields)
        text = replace_all(text, token, fmt::format("{:0{}}", value, token.size()));
    return text;
}

std::string getTime(std::string_view format) {
    return format_time(frame_clock().calendar(), format);
}

std::int64_t GetTimeStamp(bool seconds) {
    const auto elapsed = frame_clock().calendar().time_since_epoch();
    // Rounds to the nearest unit instead of cutting off, so 1.6 s counts as 2 and the result can
    // lie slightly ahead of the clock.
    return seconds ? std::chrono::round<std::chrono::seconds>(elapsed).count()
                   : std::chrono::round<std::chrono::milliseconds>(elapsed).count();
}

bool version_is_larger(std::string_view first, std::string_view second) {
    const VersionParts a = version_parts(first), b = version_parts(second);
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Parts are checked only as far as they are needed: "2.0" is larger than "1.5.3" by its
        // first part, but "1.2" and "1.2.3" are not larger than each other either way.
        if (!a[i] || !b[i]) return false;
        if (a[i] != b[i]) return a[i] > b[i];
    }
    return false;
}

bool isNoLowerTargetVersion(std::string_view version, std::string_view target) {
    // Arrays compare part by part as numbers, so "1.10.0" is no lower than "1.9.9".
    return complete_version(version) >= complete_version(target);
}

std::optional<std::string> read_version_from_file(const std::string& path) {
    try {
        const Json stored = parse_json(read_text_file(path));
        // Only a JSON string counts as a version; a bare number in the file gives none, just as an
        // Error from reading or parsing does.
        return stored.is_string() ? std::optional(scalar_text(stored)) : std::nullopt;
    } catch (const Error&) {
        return std::nullopt;
    }
}

bool save_version_to_file(const std::string& path, const std::string& version) {
    return guarded("saving a version", [&] { write_file(path, to_json_text(version)); });
}

bool isTargetInSourceList(std::string_view name, std::string_view list, char separator, std::string_view suffix) {
    const std::string target = fmt::format("{}{}", name, suffix);
    const bool variants_count = PublicClass::Quality == Run_Quality::POOL;
    return std::ranges::any_of(split(list, separator), [&](const std::string& piece) {
        const std::string entry = trim(piece);
        // The variant works in one direction: "s_arm" is found through the entry "arm", but "arm"
        // is not found through "s_arm".
        return entry == target || (variants_count && "s_" + entry == target);
    });
}

std::string Base64Helper::Base64Encode(std::string_view text) {
    // Scrambling comes first because its bytes need not be valid text; Base64 then makes them
    // printable. Decoding runs the two steps in reverse.
    return to_base64(scrambled(as_bytes(text)));
}

std::string Base64Helper::Base64Decode(std::string_view text) {
    return valid_utf8(as_text(scrambled(from_base64(text))));
}

}  // namespace tamri::PublicTools
