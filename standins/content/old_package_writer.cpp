/*
 * Builds the databases of an old lesson package in memory. Files become BSON records and chunks,
 * which DatabaseWriter lays out as numbered pages of one size, each collection with its own index.
 * Pages refer to each other by number, so the order in which they are added is part of the result.
 * All collections must be added before `finish`, which writes the header from the final state and
 * then joins the pages, encrypting them if there is a password.
 */
#include "content/old_package_writer.hpp"

#include <deque>

#include "core/public_tools.hpp"
#include "data/old_package/page_format.hpp"
#include "engine/base/error.hpp"

namespace tamri::content {
namespace {

using namespace page_format;

// A file of 300,000 bytes makes two chunks, of 261,120 and 38,880 bytes.
constexpr std::size_t kChunkSize = std::size_t{255} * 1024;
constexpr std::size_t kCompanionPartSize = 4096;
constexpr int kIndexDescriptors = 16;

/// Bytes, built up by chained calls.
struct Writer {
    Writer& raw(ByteView more) {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
    // The width can't be deduced from the argument, so each caller has to name the one that the
    // format wants. The bytes go out in the machine's own order.
    template <class Number>
    Writer& number(std::type_identity_t<Number> value) {
        return raw({reinterpret_cast<const std::uint8_t*>(&value), sizeof value});
    }
    Writer& byte(auto value) { return number<std::uint8_t>(static_cast<std::uint8_t>(value)); }
    Writer& text(std::string_view value) { return number<std::int32_t>(std::ssize(value)).raw(as_bytes(value)); }
    Writer& address(Address value) { return number<std::uint32_t>(value.page).number<std::uint16_t>(value.item); }

    // BSON
    Writer& field(BsonType type, std::string_view name) { return byte(type).raw(as_bytes(name)).byte(0); }
    // BSON counts the closing zero in a string's length: "abc" is written as the number 4 and four
    // bytes.
    Writer& text_field(std::string_view name, const std::string& value) {
        return field(BsonType::String, name).text(value + '\0');
    }
    // The length covers itself, four bytes, and the closing zero, one byte. An empty document is
    // therefore five bytes long.
    Bytes document() const { return Writer().number<std::int32_t>(std::ssize(bytes) + 5).raw(bytes).byte(0).bytes; }

    Bytes bytes;
};

/// Lays documents out on pages in the plainest way that is valid: each in extend pages, under an index of one level.
class DatabaseWriter {
public:
    // Pages 0 and 1 are taken here, so the first page that a collection adds is number 2.
    DatabaseWriter() : pages_{{PageKind::Header}, {PageKind::Free}} {}

    // The map yields the ids in ascending order, so the nodes between the two end marks are
    // already sorted as the index needs them.
    void add_collection(std::string_view name, const StoredFiles& documents) {
        std::vector<Node> nodes{{KeyType::Minimum}};
        for (const auto& [id, document] : documents) {
            if (id.size() > kMaxKeySize) throw Error("The id {} is too long", id);
            nodes.push_back({KeyType::String, id, add_document(document)});
        }
        nodes.push_back({KeyType::Maximum});
        // This has to come before the collection page is written, because it sets the places of
        // the end nodes that the page records.
        add_index(nodes);

        collections_.emplace_back(name, add_page(PageKind::Collection));
        Writer& body = pages_.back().body;
        body.text(name).number<std::int64_t>(std::ssize(documents)).number<std::uint32_t>(kNoPage);
        body.text("_id=$._id").byte(1).address(nodes.front().place).address(nodes.back().place);
        body.number<std::uint32_t>(kNoPage);
        // The index on _id takes the first slot; the other slots are written as empty ones, so
        // that the list has its full length.
        for (int unused = 1; unused < kIndexDescriptors; ++unused) {
            body.text("").byte(0).address({}).address({}).number<std::uint32_t>(kNoPage);
        }
    }

    // Call it once, after the last collection: the header is appended to page 0 and holds the
    // final page count.
    Bytes finish(std::string_view password) {
        const Bytes hash = password.empty() ? Bytes(kHashSize) : password_hash(password);
        const ByteView salt = ByteView(hash).first(kSaltSize);  // not random, so that the output repeats
        write_header(hash, salt);

        const PageCipher cipher(password, salt);
        Writer file;
        for (std::uint32_t number = 0; number < pages_.size(); ++number) {
            Bytes page = pages_[number].kind == PageKind::Free ? Bytes(kPageSize) : page_bytes(number);
            // Pages before kFirstPage stay plain even with a password, since a reader needs the
            // salt from the header to set up its cipher.
            if (!password.empty() && number >= kFirstPage) cipher.encrypt(page);
            file.raw(page);
        }
        return std::move(file.bytes);
    }

private:
    struct Page {
        PageKind kind;
        std::uint32_t next = kNoPage;
        std::uint16_t item_count = 0;
        // Bytes promised by `reserve`. It can run ahead of the body, as an index reserves room for
        // all its nodes before it writes one.
        std::size_t used = 0;
        Writer body;
    };

    struct Node {
        KeyType type;
        std::string key;
        Address block;
        Address place;

        // The size depends only on the type and the key, as addresses have a fixed width. So
        // `add_index` can measure a node before its neighbours have places.
        Bytes bytes(Address previous, Address next) const {
            const std::size_t height = type == KeyType::String ? 1 : kMaxHeight;
            Writer node;
            node.number<std::uint16_t>(place.item).byte(height).byte(0).address({}).address({});
            node.number<std::uint16_t>(key.size()).byte(type).raw(as_bytes(key)).address(block);
            node.address(previous).address(next);
            // The two end nodes reach the full height, but their upper levels link to nothing.
            for (std::size_t level = 1; level < height; ++level) node.address({}).address({});
            return node.bytes;
        }
    };

    std::uint32_t add_page(PageKind kind) {
        pages_.push_back({kind});
        return pages_.size() - 1;
    }

    /// Room for one item, on the latest page of its kind or else on a new one.
    Address reserve(PageKind kind, std::size_t size) {
        // A kind not seen yet gives 0, which is the header's number and so can stand for "no
        // page".
        std::uint32_t& number = latest_[kind];
        if (number == 0 || pages_[number].used + size > kBodySize) number = add_page(kind);
        pages_[number].used += size;
        return {number, pages_[number].item_count++};
    }

    Address add_document(ByteView document) {
        constexpr std::size_t kBlockSize = 8;
        const Address block = reserve(PageKind::Data, kBlockSize);
        // Read after `reserve`, which may itself add a data page. The next page to be added is
        // then the first extend page.
        const std::uint32_t first_extension = pages_.size();
        pages_[block.page]
            .body.number<std::uint16_t>(block.item)
            .number<std::uint32_t>(first_extension)
            .number<std::uint16_t>(0);
        while (!document.empty()) {
            // A document of two and a half bodies takes three pages in a row, so each one's
            // successor is simply the next number. For these pages the item count holds the number
            // of bytes. Documents here are never empty, so the page named in the data block does
            // get made.
            const std::uint32_t number = add_page(PageKind::Extend);
            Page& page = pages_[number];
            page.item_count = std::min(document.size(), kBodySize);
            page.body.raw(document.first(page.item_count));
            document = document.subspan(page.item_count);
            if (!document.empty()) page.next = number + 1;
        }
        return block;
    }

    void add_index(std::vector<Node>& nodes) {
        // Forgetting the latest index page makes each collection's index start on a page of its
        // own.
        latest_.erase(PageKind::Index);
        // All places are fixed first, because a node also stores the address of the one after it.
        // The second loop writes in the same order, so the nodes land where room was reserved.
        for (Node& node : nodes) node.place = reserve(PageKind::Index, node.bytes({}, {}).size());
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const Address previous = i > 0 ? nodes[i - 1].place : Address();
            const Address next = i + 1 < nodes.size() ? nodes[i + 1].place : Address();
            pages_[nodes[i].place.page].body.raw(nodes[i].bytes(previous, next));
        }
    }

    void write_header(ByteView hash, ByteView salt) {
        Writer& header = pages_.front().body;
        header.raw(as_bytes(kMarker)).byte(kVersion).number<std::uint16_t>(0).number<std::uint32_t>(kNoPage);
        header.number<std::uint32_t>(pages_.size() - 1).number<std::uint16_t>(0).raw(hash).raw(salt);
        header.byte(collections_.size());
        for (const auto& [name, page] : collections_) header.text(name).number<std::uint32_t>(page);
    }

    Bytes page_bytes(std::uint32_t number) const {
        const Page& page = pages_[number];
        Writer out;
        out.number<std::uint32_t>(number).byte(page.kind).number<std::uint32_t>(kNoPage).number<std::uint32_t>(
            page.next);
        // The body must not be longer than kBodySize, or the free space would wrap round and the
        // resize below would cut bytes off.
        out.number<std::uint16_t>(page.item_count).number<std::uint16_t>(kBodySize - page.body.bytes.size());
        out.number<std::int64_t>(0).raw(page.body.bytes).bytes.resize(kPageSize);
        return std::move(out.bytes);
    }

    // A page's index is its number in the file, so pages are only appended, never removed or
    // moved.
    std::deque<Page> pages_;
    std::map<PageKind, std::uint32_t> latest_;
    std::vector<std::pair<std::string, std::uint32_t>> collections_;
};

Bytes file_record(const std::string& id, std::int64_t length, int chunks) {
    Writer record;
    // "a/b.png" gives "b.png". Without a slash, `rfind` gives npos, which wraps to 0 when one is
    // added, and the whole id is the name.
    record.text_field("_id", id).text_field("filename", id.substr(id.rfind('/') + 1));
    record.text_field("mimeType", "application/octet-stream");
    record.field(BsonType::Int64, "length").number<std::int64_t>(length);
    record.field(BsonType::Int32, "chunks").number<std::int32_t>(chunks);
    // A fixed date, as the current time would make the output differ from run to run.
    record.field(BsonType::Date, "uploadDate").number<std::int64_t>(0);
    return record.field(BsonType::Document, "metadata").raw(Writer().document()).document();
}

Bytes chunk_record(const std::string& id, ByteView data) {
    Writer record;
    record.text_field("_id", id).field(BsonType::Binary, "data");
    return record.number<std::int32_t>(std::ssize(data)).byte(0).raw(data).document();
}

}  // namespace

Bytes make_document_database(const StoredFiles& files, std::string_view password) {
    StoredFiles records, chunks;
    for (const auto& [id, content] : files) {
        int count = 0;
        // An empty file gets no chunks, but still gets its record with a count of 0.
        for (std::size_t start = 0; start < content.size(); start += kChunkSize) {
            const std::string key = chunk_id(id, count++);
            chunks[key] =
                chunk_record(key, ByteView(content).subspan(start, std::min(kChunkSize, content.size() - start)));
        }
        records[id] = file_record(id, std::ssize(content), count);
    }
    DatabaseWriter database;
    database.add_collection(kFiles, records);
    database.add_collection(kChunks, chunks);
    return database.finish(password);
}

std::map<std::string, Bytes> make_old_package(StoredFiles documents, const StoredFiles& media,
                                              std::string_view password) {
    StoredFiles first_parts;
    for (const auto& [id, content] : media) {
        // Of 10,000 bytes, 4,096 go to the companion and 5,904 to the main database under the same
        // id. A file of 1,000 bytes goes wholly to the companion and leaves an empty entry in the
        // main one.
        const auto cut = content.begin() + std::min(content.size(), kCompanionPartSize);
        first_parts[id].assign(content.begin(), cut);
        documents[id].assign(cut, content.end());
    }
    const std::string key = PublicTools::Base64Helper::Base64Encode(password);
    return {{"data/tamri.dat", make_document_database(documents)},
            {"data/tamritamri.dat", make_document_database(first_parts, password)},
            {"data/key.dat", Bytes(key.begin(), key.end())}};
}

}  // namespace tamri::content
