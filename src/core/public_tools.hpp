#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/records.hpp"

/// Small tools for vectors as text, times, versions and lists. The data storey adds those for XML files and tables.
namespace tamri::PublicTools {

/// Reads "(x,y,z)". An empty text gives zero; so does a malformed one, with a console line.
Vec3 Str2Vector3(std::string_view text);
Vec2 Str2Vector2(std::string_view text);
/// `format` is "f" and the number of decimals, such as "f6".
std::string Vector32Str(Vec3 vector, std::string_view format);
std::string Vector22Str(Vec2 vector, std::string_view format);
inline std::string Vector22Str(float x, float y, std::string_view format) {
    return Vector22Str({x, y}, format);
}
inline Vec3 vector2Vecotor(const vector3& stored) {
    return stored;
}

/// The local time, with yyyy, MM, dd, HH, mm and ss replaced in `format`, and SS by the hundredths of the second.
std::string format_time(std::chrono::system_clock::time_point moment, std::string_view format);
/// The same for this frame.
std::string getTime(std::string_view format);
/// Seconds or milliseconds from 1970 to this frame.
std::int64_t GetTimeStamp(bool seconds);

// A version is three numbers with dots between them.

/// False if a part that it needs is missing or no number.
bool version_is_larger(std::string_view first, std::string_view second);
/// Throws Error if any part is missing or no number.
bool isNoLowerTargetVersion(std::string_view version, std::string_view target);
std::optional<std::string> read_version_from_file(const std::string& path);
bool save_version_to_file(const std::string& path, const std::string& version);

/// Whether `name` + `suffix` is in `list`; on a low-memory device, also whether it is an entry's "s_" variant.
bool isTargetInSourceList(std::string_view name, std::string_view list, char separator, std::string_view suffix = "");

/// The form of the key files in old lesson packages: Base64 of scrambled UTF-8.
namespace Base64Helper {
std::string Base64Encode(std::string_view text);
/// Throws Error unless `text` is Base64.
std::string Base64Decode(std::string_view text);
}  // namespace Base64Helper

}  // namespace tamri::PublicTools
