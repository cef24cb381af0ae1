/*
 * Reads and writes whole files, and converts bytes to and from Base64. Writing goes through a
 * draft beside the target, renamed over it once complete. Both Base64 directions shift bits
 * through one small accumulator, so neither has to treat groups of three bytes or four digits
 * specially.
 */
#include "engine/base/bytes.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "engine/base/error.hpp"
#include "engine/base/text.hpp"

namespace tamri {
namespace {

constexpr std::string_view kBase64Digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

template <class Buffer>
Buffer read_whole(const std::filesystem::path& path) {
    std::error_code failure;
    const auto size = std::filesystem::file_size(path, failure);
    if (failure) throw Error("cannot read {}: {}", path.string(), failure.message());
    Buffer buffer(size, 0);
    std::ifstream file(path, std::ios::binary);
    // Fails as well when the file has shrunk since its size was asked. An empty file passes and
    // gives an empty buffer.
    if (!file.read(reinterpret_cast<char*>(buffer.data()), static_cast<std::streamsize>(size))) {
        throw Error("cannot read {}", path.string());
    }
    return buffer;
}

}  // namespace

Bytes read_file(const std::filesystem::path& path) {
    return read_whole<Bytes>(path);
}
std::string read_text_file(const std::filesystem::path& path) {
    return read_whole<std::string>(path);
}

void write_file(const std::filesystem::path& path, ByteView bytes) {
    std::error_code failure;
    // An error here is not tested at once: without the folder the draft cannot be opened, and that
    // is reported below.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), failure);

    // The name is fixed, so that what a kill leaves behind is overwritten by the next attempt.
    const std::filesystem::path draft = path.string() + ".draft";
    std::ofstream file(draft, std::ios::binary);
    file << as_text(bytes);
    // Closing flushes what is still buffered, so the test below also catches a disk that fills up
    // at the very end.
    file.close();
    if (file) {
        std::filesystem::rename(draft, path, failure);
    } else {
        failure.assign(errno ? errno : EIO, std::generic_category());
    }
    if (failure) {
        // Built before the clean-up, which overwrites failure.
        const Error error("cannot write {}: {}", path.string(), failure.message());
        std::filesystem::remove(draft, failure);
        throw error;
    }
}

std::string to_base64(ByteView bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    unsigned pending = 0;
    int bits = 0;
    for (const std::uint8_t byte : bytes) {
        pending = pending << 8 | byte;
        // Used bits stay in pending and are masked off by 63. The byte 77 gives digit 19, T, and
        // leaves two bits; padded with zeros below they give 16, Q, hence "TQ==".
        for (bits += 8; bits >= 6; bits -= 6) text += kBase64Digits[pending >> (bits - 6) & 63];
    }
    if (bits > 0) text += kBase64Digits[pending << (6 - bits) & 63];
    while (text.size() % 4 != 0) text += '=';
    return text;
}

Bytes from_base64(std::string_view text) {
    Bytes bytes;
    bytes.reserve(text.size() / 4 * 3);
    unsigned pending = 0;
    int bits = 0;
    for (const char c : text) {
        const std::size_t digit = kBase64Digits.find(c);
        if (digit == kBase64Digits.npos) {
            // Padding is skipped like white space, so text without it decodes too.
            if (contains("= \t\r\n", {&c, 1})) continue;
            throw Error("not Base64");
        }
        pending = pending << 6 | static_cast<unsigned>(digit);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<std::uint8_t>(pending >> bits));
        }
    }
    return bytes;
}

}  // namespace tamri
