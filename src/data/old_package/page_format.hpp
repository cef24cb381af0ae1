#pragma once

#include <array>
#include <compare>
#include <string>

#include "engine/base/bytes.hpp"

// The file format of the document database in old lesson packages: an array of pages, with little-endian numbers.
//
// The header page lists the collections. A collection's page leads to its primary index, a linked list of nodes on
// index pages. Each node leads to a block on a data page, which holds a BSON document or leads to a chain of extend
// pages that does. A stored file is one document of "_files" and a number of documents of "_chunks".
namespace tamri::page_format {

inline constexpr std::size_t kPageSize = 4096;
inline constexpr std::size_t kBodyStart = 25;
inline constexpr std::size_t kBodySize = kPageSize - kBodyStart;
/// Page 0 is the header and page 1 is left blank for locking. Neither is encrypted.
inline constexpr std::uint32_t kFirstPage = 2;
inline constexpr std::uint32_t kNoPage = 0xFFFFFFFF;

inline constexpr std::string_view kMarker = "** This is a LiteDB file **";
inline constexpr std::uint8_t kVersion = 7;
inline constexpr std::size_t kHashSize = 20;
inline constexpr std::size_t kSaltSize = 16;
inline constexpr std::size_t kMaxHeight = 32;
inline constexpr std::size_t kMaxKeySize = 512;

inline constexpr std::string_view kFiles = "_files";
inline constexpr std::string_view kChunks = "_chunks";

enum class PageKind : std::uint8_t { Free, Header, Collection, Index, Data, Extend };
enum class KeyType : std::uint8_t { Minimum = 0, String = 6, Maximum = 14 };

enum class BsonType : std::uint8_t {
    End = 0x00,
    Double = 0x01,
    String = 0x02,
    Document = 0x03,
    Array = 0x04,
    Binary = 0x05,
    ObjectId = 0x07,
    Boolean = 0x08,
    Date = 0x09,
    Null = 0x0A,
    Int32 = 0x10,
    Int64 = 0x12,
    Decimal = 0x13,
    Maximum = 0x7F,
    Minimum = 0xFF,
};

/// A node or a block: its page, and the label that it has there.
struct Address {
    std::uint32_t page = kNoPage;
    std::uint16_t item = 0;

    auto operator<=>(const Address&) const = default;
};

std::string chunk_id(std::string_view file_id, std::int64_t chunk);

/// What the header holds of a password.
Bytes password_hash(std::string_view password);

/// The encryption of the pages of a database that has a password. Throws Error.
class PageCipher {
public:
    PageCipher(std::string_view password, ByteView salt);

    void encrypt(std::span<std::uint8_t> page) const { apply(page, true); }
    void decrypt(std::span<std::uint8_t> page) const { apply(page, false); }

private:
    static constexpr std::size_t kKeySize = 32, kVectorSize = 16;

    void apply(std::span<std::uint8_t> page, bool encrypting) const;

    std::array<std::uint8_t, kKeySize + kVectorSize> key_and_vector_{};
};

}  // namespace tamri::page_format
