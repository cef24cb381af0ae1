#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tamri {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

inline ByteView as_bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}
inline std::string_view as_text(ByteView bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

/// The whole file. Throws Error.
Bytes read_file(const std::filesystem::path& path);
std::string read_text_file(const std::filesystem::path& path);

/// Replaces the file in one step, making its folder if need be: after a failure or a kill it is whole, old or new.
/// Throws Error.
void write_file(const std::filesystem::path& path, ByteView bytes);
inline void write_file(const std::filesystem::path& path, std::string_view text) {
    write_file(path, as_bytes(text));
}

std::string to_base64(ByteView bytes);
/// White space is skipped. Throws Error on any other foreign character.
Bytes from_base64(std::string_view text);

}  // namespace tamri
