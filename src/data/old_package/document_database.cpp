#include "data/old_package/document_database.hpp"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "data/old_package/page_format.hpp"
#include "engine/base/error.hpp"
#include "engine/base/text.hpp"

namespace tamri {
namespace {

using namespace page_format;

constexpr std::uintmax_t kSizeLimit = 10'000'000'000;
constexpr std::size_t kAddressSize = 6;

[[noreturn]] void damaged(const char* fault) {
    throw Error("The package's database is damaged: {}", fault);
}

void require(bool sound, const char* fault) {
    if (!sound) damaged(fault);
}

/// Reads from the front of some bytes, and never past their end.
class Cursor {
public:
    explicit Cursor(ByteView bytes) : rest_(bytes) {}

    ByteView take(std::int64_t size) {
        require(size >= 0 && size <= std::ssize(rest_), "a length leads out of its page or document");
        const ByteView taken = rest_.first(size);
        rest_ = rest_.subspan(size);
        return taken;
    }
    void skip(std::int64_t size) { take(size); }

    template <class Number>
    Number number() {
        static_assert(std::endian::native == std::endian::little);
        Number value;
        std::memcpy(&value, take(sizeof value).data(), sizeof value);
        return value;
    }

    std::string_view text() { return as_text(take(number<std::int32_t>())); }
    std::string_view zero_ended_text() {
        const ByteView text = take(std::ranges::find(rest_, 0) - rest_.begin());
        skip(1);
        return as_text(text);
    }
    Address address() { return {number<std::uint32_t>(), number<std::uint16_t>()}; }
    bool at_end() const { return rest_.empty(); }

private:
    ByteView rest_;
};

/// The top-level fields of a BSON document. Nested ones are stepped over by their size, so depth costs nothing.
class Document {
public:
    explicit Document(Bytes bytes) : bytes_(std::move(bytes)) {
        Cursor cursor(bytes_);
        require(cursor.number<std::int32_t>() == std::ssize(bytes_), "a document is not as long as it says");
        for (BsonType type; (type = cursor.number<BsonType>()) != BsonType::End;) {
            const std::string_view name = cursor.zero_ended_text();
            fields_[name] = {type, take_value(cursor, type)};
        }
        require(cursor.at_end(), "a document ends early");
    }
    Document(const Document&) = delete;

    std::string_view text(std::string_view name) const { return as_text(value(name, BsonType::String)); }
    ByteView binary(std::string_view name) const { return value(name, BsonType::Binary); }
    std::int64_t integer(std::string_view name) const {
        if (has(name, BsonType::Int32)) return Cursor(value(name, BsonType::Int32)).number<std::int32_t>();
        return Cursor(value(name, BsonType::Int64)).number<std::int64_t>();
    }
    bool has(std::string_view name, BsonType type) const {
        return fields_.contains(name) && fields_.at(name).type == type;
    }

private:
    struct Field {
        BsonType type;
        ByteView value;
    };

    ByteView value(std::string_view name, BsonType type) const {
        require(has(name, type), "a field is missing or of the wrong type");
        return fields_.at(name).value;
    }

    static ByteView take_value(Cursor& cursor, BsonType type) {
        using enum BsonType;
        switch (type) {
            case Null:
            case Minimum:
            case Maximum:
                return {};
            case Boolean:
                return cursor.take(1);
            case Int32:
                return cursor.take(4);
            case Double:
            case Date:
            case Int64:
                return cursor.take(8);
            case ObjectId:
                return cursor.take(12);
            case Decimal:
                return cursor.take(16);
            case String:
                return take_ended(cursor, cursor.number<std::int32_t>());
            case Document:
            case Array:
                return take_ended(cursor, std::int64_t{cursor.number<std::int32_t>()} - 4);
            case Binary: {
                const auto size = cursor.number<std::int32_t>();
                cursor.skip(1);  // its subtype
                return cursor.take(size);
            }
            case End:
                break;
        }
        throw Error("The package's database has a value of the unknown type {}", static_cast<int>(type));
    }

    /// `size` counts a closing zero, which is left off.
    static ByteView take_ended(Cursor& cursor, std::int64_t size) {
        const ByteView value = cursor.take(size - 1);
        require(cursor.number<std::uint8_t>() == 0, "a value has no end");
        return value;
    }

    Bytes bytes_;
    std::map<std::string_view, Field> fields_;
};

struct Page {
    std::uint32_t next;
    std::uint16_t item_count;
    Cursor body;
};

Page parse_page(ByteView bytes, std::uint32_t number, PageKind kind) {
    Cursor head(bytes);
    require(head.number<std::uint32_t>() == number && head.number<PageKind>() == kind,
            "a page is not the one expected");
    head.skip(4);  // the previous page
    return {head.number<std::uint32_t>(), head.number<std::uint16_t>(), Cursor(bytes.subspan(kBodyStart))};
}

struct IndexNode {
    std::uint16_t item;
    std::string key;
    Address block;
    Address next;

    static IndexNode read(Cursor& cursor) {
        IndexNode node{cursor.number<std::uint16_t>()};
        const std::size_t height = cursor.number<std::uint8_t>();
        cursor.skip(1 + 2 * kAddressSize);  // its index, and its fellows in other indexes
        const std::size_t key_size = cursor.number<std::uint16_t>();
        require(height >= 1 && height <= kMaxHeight && key_size <= kMaxKeySize, "an index node is malformed");
        cursor.skip(1);  // the key's type
        node.key = as_text(cursor.take(key_size));
        node.block = cursor.address();
        cursor.skip(kAddressSize);  // the previous node
        node.next = cursor.address();
        cursor.skip((height - 1) * 2 * kAddressSize);  // the lowest level alone links all nodes
        return node;
    }
};

struct DataBlock {
    std::uint16_t item;
    std::uint32_t extend_page;
    ByteView bytes;

    static DataBlock read(Cursor& cursor) {
        return {cursor.number<std::uint16_t>(), cursor.number<std::uint32_t>(),
                cursor.take(cursor.number<std::uint16_t>())};
    }
};

/// The extend pages that one piece of work has used. No page belongs to two documents, so this ends circles and keeps
/// the work within the size of the file.
using UsedPages = std::set<std::uint32_t>;

}  // namespace

class DocumentDatabase::Reader {
public:
    Reader(const std::filesystem::path& path, std::string_view password) : file_(path, std::ios::binary) {
        std::error_code failure;
        size_ = std::filesystem::file_size(path, failure);
        if (!file_ || failure) throw Error("Cannot read {}", path.string());
        if (size_ > kSizeLimit) throw Error("{} is too large", path.string());
        read_header(password);
    }

    bool has_collection(std::string_view name) const { return collections_.contains(to_lower(name)); }

    const std::vector<StoredFile>& files() {
        if (!files_) files_ = list_files();
        return *files_;
    }

    Bytes read(const StoredFile& file) {
        if (!chunks_) chunks_ = walk(kChunks);
        Bytes content;
        content.reserve(file.length);
        UsedPages used;
        for (std::int64_t number = 0; number < file.chunks; ++number) {
            const auto place = chunks_->find(chunk_id(file.id, number));
            require(place != chunks_->end(), "a part of a file is missing");
            const Document chunk(document_bytes(place->second, used));
            require(chunk.text("_id") == place->first, "a part of a file is misplaced");
            const ByteView data = chunk.binary("data");
            require(std::ssize(content) + std::ssize(data) <= file.length, "a file is longer than it says");
            content.insert(content.end(), data.begin(), data.end());
        }
        require(std::ssize(content) == file.length, "a file is shorter than it says");
        return content;
    }

private:
    /// The blocks of a collection's documents, by their keys.
    using Blocks = std::map<std::string, Address>;

    void read_header(std::string_view password) {
        load(0);
        Cursor header = parse_page(page_, 0, PageKind::Header).body;
        require(as_text(header.take(kMarker.size())) == kMarker && header.number<std::uint8_t>() == kVersion,
                "its format is unknown");
        require(page_.back() == 0, "it was not closed properly");
        header.skip(2 + 4);  // the change counter and the first free page
        last_page_ = header.number<std::uint32_t>();
        require((std::uint64_t{last_page_} + 1) * kPageSize <= size_, "it is cut short");
        header.skip(2);  // the application's version
        const ByteView hash = header.take(kHashSize), salt = header.take(kSaltSize);
        for (int count = header.number<std::uint8_t>(); count > 0; --count) {
            const std::string name = to_lower(header.text());
            collections_[name] = header.number<std::uint32_t>();
        }
        require(!header.at_end(), "its list of collections is too long");

        if (!std::ranges::equal(hash, password.empty() ? Bytes(kHashSize) : password_hash(password))) {
            throw Error("The password does not fit the package's database");
        }
        if (!password.empty()) cipher_.emplace(password, salt);
    }

    void load(std::uint32_t number) {
        if (std::exchange(loaded_, kNoPage) != number) {
            file_.clear();
            file_.seekg(std::streamoff{number} * kPageSize);
            require(file_.read(reinterpret_cast<char*>(page_.data()), kPageSize).good(), "it is cut short");
            if (cipher_) cipher_->decrypt(page_);
        }
        loaded_ = number;
    }

    /// Valid until the next page is asked for.
    Page page(std::uint32_t number, PageKind kind) {
        require(number >= kFirstPage && number <= last_page_, "a link leads out of the file");
        load(number);
        return parse_page(page_, number, kind);
    }

    template <class Item>
    Item item_at(Address address, PageKind kind) {
        Page holder = page(address.page, kind);
        std::optional<Item> found;
        for (int i = 0; i < holder.item_count; ++i) {
            Item item = Item::read(holder.body);
            if (item.item != address.item) continue;
            require(!found, "two items have one number");
            found = std::move(item);
        }
        if (!found) damaged("a link leads to no item");
        return *std::move(found);
    }

    /// Keys are ordered by the language of the computer that wrote them, so they cannot be searched: all are read.
    Blocks walk(std::string_view collection) {
        if (!has_collection(collection)) return {};
        Cursor description = page(collections_.at(std::string(collection)), PageKind::Collection).body;
        description.text();  // its name
        const auto count = description.number<std::int64_t>();
        description.skip(4);  // a data page with room
        description.text();   // the primary index's field
        description.skip(1);  // whether its keys are unique
        const Address head = description.address(), tail = description.address();

        Blocks blocks;
        for (Address at = item_at<IndexNode>(head, PageKind::Index).next; at != tail;) {
            IndexNode node = item_at<IndexNode>(at, PageKind::Index);
            require(blocks.emplace(std::move(node.key), node.block).second, "an index repeats itself");
            at = node.next;
        }
        require(std::ssize(blocks) == count, "an index has lost documents");
        return blocks;
    }

    Bytes document_bytes(Address address, UsedPages& used) {
        const auto block = item_at<DataBlock>(address, PageKind::Data);
        if (block.extend_page == kNoPage) return {block.bytes.begin(), block.bytes.end()};
        Bytes bytes;
        for (std::uint32_t number = block.extend_page; number != kNoPage;) {
            require(used.insert(number).second, "its pages are linked in a circle");
            Page extension = page(number, PageKind::Extend);
            const ByteView part = extension.body.take(extension.item_count);
            bytes.insert(bytes.end(), part.begin(), part.end());
            number = extension.next;
        }
        return bytes;
    }

    std::vector<StoredFile> list_files() {
        std::vector<StoredFile> files;
        UsedPages used;
        for (const auto& [id, block] : walk(kFiles)) {
            const Document record(document_bytes(block, used));
            const auto name = record.has("filename", BsonType::String) ? record.text("filename") : "";
            StoredFile file{id, std::string(name), record.integer("length"), record.integer("chunks")};
            require(record.text("_id") == id, "a file is misplaced");
            require(file.length >= 0 && std::cmp_less_equal(file.length, size_) && file.chunks >= 0,
                    "a file's size is impossible");
            files.push_back(std::move(file));
        }
        return files;
    }

    std::ifstream file_;
    std::uintmax_t size_ = 0;
    std::uint32_t last_page_ = 0;
    std::optional<PageCipher> cipher_;
    std::map<std::string, std::uint32_t> collections_;  ///< their pages, by their names in lower case

    std::array<std::uint8_t, kPageSize> page_{};
    std::uint32_t loaded_ = kNoPage;

    std::optional<std::vector<StoredFile>> files_;
    std::optional<Blocks> chunks_;
};

DocumentDatabase::DocumentDatabase(const std::filesystem::path& path, std::string_view password)
    : reader_(std::make_unique<Reader>(path, password)) {}

DocumentDatabase::~DocumentDatabase() = default;

bool DocumentDatabase::has_collection(std::string_view name) const {
    return reader_->has_collection(name);
}

const std::vector<StoredFile>& DocumentDatabase::files() {
    return reader_->files();
}

const StoredFile* DocumentDatabase::find(std::string_view id) {
    const auto found = std::ranges::find(files(), id, &StoredFile::id);
    return found == files().end() ? nullptr : &*found;
}

Bytes DocumentDatabase::read(std::string_view id) {
    if (const StoredFile* file = find(id)) return reader_->read(*file);
    throw Error("The package's database has no file \"{}\"", id);
}

}  // namespace tamri
