/*
 * Opens zip archives through libzip, decodes assets out of them and builds new ones. An `Archive`
 * owns a `Zip`, whose `find` turns a name into an `Entry`; the entry is read to its end, which
 * checks its size and checksum, before a decoder sees any of it. `load_model` does this on a
 * worker with an archive of its own. `ArchiveWriter` only collects bytes in a sorted map, and
 * `finish` writes them into a buffer in memory.
 */
#include "engine/assets/archive.hpp"

#include <zip.h>
#include <algorithm>
#include <set>

#include "engine/assets/gltf/reader.hpp"
#include "engine/base/error.hpp"
#include "engine/base/text.hpp"
#include "engine/scene/workers.hpp"

namespace tamri {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kSmallestArchive = 1024;
/// An entry beyond this size is taken for a trap if it also swells by more than kMostSwelling.
constexpr std::size_t kHarmlessSize = 64 << 20, kMostSwelling = 50;
constexpr std::size_t kReadStep = 64 << 10;

using ZipHandle = std::unique_ptr<zip_t, decltype(&zip_discard)>;
using SourceHandle = std::unique_ptr<zip_source_t, decltype(&zip_source_free)>;

// Pairs init with fini, so that what the error holds is released on every way out, including a
// throw.
struct ZipError : zip_error_t {
    ZipError() { zip_error_init(this); }
    ~ZipError() { zip_error_fini(this); }
};

/// The handle that is returned keeps the source alive.
ZipHandle open_zip(const SourceHandle& source, int flags, ZipError& error) {
    // A null source means that creating it failed and `error` already says why, so both failures
    // end in the same throw. On success the zip takes over the caller's reference to the source,
    // and `zip_source_keep` adds one for the `SourceHandle` to free.
    ZipHandle zip(source ? zip_open_from_source(source.get(), flags, &error) : nullptr, zip_discard);
    if (!zip) throw Error("Cannot open the archive: {}", zip_error_strerror(&error));
    zip_source_keep(source.get());
    return zip;
}

std::string_view without_suffix(std::string_view name) {
    // Looking for a slash as well keeps a dot in a folder's name from counting: "a.b/tree" stays
    // whole, and "a.b/tree.glb" gives "a.b/tree".
    const std::size_t dot = name.find_last_of("./");
    return dot != name.npos && name[dot] == '.' ? name.substr(0, dot) : name;
}

/// One entry of a zip, open for reading.
class Entry {
public:
    Entry(zip_t* zip, zip_uint64_t index) : file_(zip_fopen_index(zip, index, 0), zip_fclose) {
        if (!file_ || zip_stat_index(zip, index, 0, &stat_) != 0) {
            throw Error("The archive is damaged: {}", zip_strerror(zip));
        }
        // An entry of 100 MiB must take up at least 2 MiB in the archive (100 / 50), or it is
        // refused. One of 64 MiB or less passes whatever its ratio.
        if (stat_.size > kHarmlessSize && stat_.size / kMostSwelling > stat_.comp_size) damaged();
    }

    std::string name() const { return stat_.name; }
    bool compressed() const { return stat_.comp_method != ZIP_CM_STORE; }

    /// Grows with what is really there, whatever size the entry claims.
    Bytes read_all() {
        Bytes bytes;
        bytes.reserve(std::min<std::size_t>(stat_.size, kHarmlessSize));
        scan([&](ByteView piece) { bytes.insert(bytes.end(), piece.begin(), piece.end()); });
        return bytes;
    }

    /// Checks an entry that is not compressed, and then reads it where it lies.
    gltf::Source in_place() {
        // The scan leaves the file at its end, so each later read seeks first, which libzip can do
        // only in a stored entry. The source holds `this`: the entry must stay where it is for as
        // long as the source is used.
        scan([](ByteView) {});
        return {stat_.size, [this](std::size_t offset, std::span<std::uint8_t> into) {
                    if (zip_fseek(file_.get(), offset, SEEK_SET) != 0) damaged();
                    if (zip_fread(file_.get(), into.data(), into.size()) != std::ssize(into)) damaged();
                }};
    }

private:
    /// The checksum is compared on reaching the end.
    void scan(const std::function<void(ByteView)>& take) {
        Bytes piece(kReadStep);
        std::size_t total = 0;
        // A failed read or a wrong checksum gives -1, which is not zero and so enters the loop and
        // throws; only the true end gives 0. The total is compared before `take`, so nothing
        // beyond the claimed size is passed on.
        while (const zip_int64_t size = zip_fread(file_.get(), piece.data(), piece.size())) {
            if (size < 0) damaged();
            total += size;
            if (total > stat_.size) damaged();
            take(ByteView(piece).first(size));
        }
        if (total != stat_.size) damaged();
    }

    [[noreturn]] void damaged() const { throw Error("The archive's entry \"{}\" is damaged", stat_.name); }

    std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file_;
    // Its `name` points into the archive's own memory, so an entry must not outlive the zip.
    zip_stat_t stat_;
};

/// Not compressed: models are read in place, and pictures and sounds would gain nothing.
void store(zip_t* zip, const std::string& name, const Bytes& bytes) {
    // libzip neither copies nor frees this buffer and reads it only in `zip_close`, so `bytes`
    // must stay unchanged until then.
    zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
    const zip_int64_t index = source ? zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
        // Only a successful add takes over the source.
        zip_source_free(source);
        throw Error("Cannot add \"{}\" to the archive: {}", name, zip_strerror(zip));
    }
    // A DOS date has the day in bits 0 to 4, the month from bit 5 and the years since 1980 from
    // bit 9, so 33 is day 1 of month 1. A fixed date keeps the time of writing out of the archive,
    // which must be the same for the same assets.
    constexpr zip_uint16_t kFirstOfJanuary1980 = 1 << 5 | 1;
    zip_set_file_compression(zip, index, ZIP_CM_STORE, 0);
    zip_file_set_dostime(zip, index, 0, kFirstOfJanuary1980, 0);
}

Bytes bytes_of(zip_source_t* source) {
    zip_stat_t stat;
    if (zip_source_stat(source, &stat) != 0 || zip_source_open(source) != 0) throw Error("Cannot write the archive");
    Bytes bytes(stat.size);
    const zip_int64_t size = zip_source_read(source, bytes.data(), bytes.size());
    zip_source_close(source);
    if (size != std::ssize(bytes)) throw Error("Cannot write the archive");
    return bytes;
}

}  // namespace

struct Archive::Zip {
    /// The first entry called `name` with one of `suffixes`.
    std::optional<Entry> find(std::string_view name, std::initializer_list<std::string_view> suffixes) const {
        // The order of the suffixes outranks that of the entries: of "a.jpg" and "a.png",
        // `texture` gets the PNG.
        for (const std::string_view suffix : suffixes) {
            const zip_int64_t index =
                zip_name_locate(handle.get(), fmt::format("{}{}", name, suffix).c_str(), ZIP_FL_NOCASE);
            if (index >= 0) return Entry(handle.get(), index);
        }
        return std::nullopt;
    }

    // What the zip reads from, if it was opened from memory; empty if it was opened from a file.
    // It must be declared before `handle`, because members are destroyed in reverse and the handle
    // has to go first.
    Bytes bytes;
    ZipHandle handle{nullptr, zip_discard};
};

Archive::Archive(std::unique_ptr<Zip> zip) : zip_(std::move(zip)) {}
// Defined here because `Zip` is complete only in this file, and deleting it needs the whole type.
Archive::~Archive() = default;

std::shared_ptr<Archive> Archive::open(const fs::path& path) {
    std::FILE* file = std::fopen(path.c_str(), "rbe");
    if (!file) throw Error("Cannot open the archive {}: {}", path.string(), std::generic_category().message(errno));
    ZipError error;
    const SourceHandle source(zip_source_filep_create(file, 0, -1, &error), zip_source_free);
    // Without a source nobody else closes the file; `open_zip` then throws the reason.
    if (!source) std::fclose(file);
    // NOLINTNEXTLINE(clang-analyzer-unix.Stream): the file is the source's now, which closes it when it is freed
    auto zip = std::make_unique<Zip>();
    zip->handle = open_zip(source, ZIP_RDONLY, error);
    return std::shared_ptr<Archive>(new Archive(std::move(zip)));
}

std::shared_ptr<Archive> Archive::open(Bytes bytes) {
    if (bytes.empty()) throw Error("Cannot open the archive: it is empty");
    // The bytes move to their final place first, since the source only borrows the pointer to
    // them.
    auto zip = std::make_unique<Zip>(std::move(bytes));
    ZipError error;
    const SourceHandle source(zip_source_buffer_create(zip->bytes.data(), zip->bytes.size(), 0, &error),
                              zip_source_free);
    zip->handle = open_zip(source, ZIP_RDONLY, error);
    return std::shared_ptr<Archive>(new Archive(std::move(zip)));
}

std::vector<std::string> Archive::entries() const {
    std::vector<std::string> names;
    for (zip_int64_t index = 0; index < zip_get_num_entries(zip_->handle.get(), 0); ++index) {
        if (const char* name = zip_get_name(zip_->handle.get(), index, 0)) names.emplace_back(name);
    }
    return names;
}

std::shared_ptr<const NodeTemplate> Archive::model(std::string_view name) {
    std::optional<Entry> entry = zip_->find(name, {".glb"});
    if (!entry) return nullptr;
    // Taken from the entry and not from `name`, which may differ in case: asking for "TREE" still
    // gives the root "Tree" if the entry is "Tree.glb".
    const std::string root_name(without_suffix(entry->name()));
    // A compressed entry cannot be read out of order, so it is unpacked whole; a stored one is
    // read piece by piece.
    NodeTemplate model =
        entry->compressed() ? read_glb(entry->read_all(), root_name) : gltf::read_model(entry->in_place(), root_name);
    build_triangle_trees(model);
    return std::make_shared<const NodeTemplate>(std::move(model));
}

TexturePtr Archive::texture(std::string_view name) {
    std::optional<Entry> entry = zip_->find(name, {".png", ".jpg", ".jpeg"});
    return entry ? load_texture(entry->read_all()) : nullptr;
}

std::optional<Timeline> Archive::timeline(std::string_view name) {
    const auto stage = model(name);
    if (!stage) return std::nullopt;
    return Timeline{stage->clips};
}

std::optional<Bytes> Archive::file(std::string_view name) {
    if (std::optional<Entry> entry = zip_->find(name, {""})) return entry->read_all();
    const std::string wanted = to_lower(name);
    // The name had no exact match, so it is tried as one without its suffix: "voice" finds
    // "voice.ogg". The first match in the archive's order wins.
    for (const std::string& entry : entries()) {
        if (to_lower(without_suffix(entry)) != wanted) continue;
        if (std::optional<Entry> found = zip_->find(entry, {""})) return found->read_all();
    }
    return std::nullopt;
}

Task<std::shared_ptr<const NodeTemplate>> load_model(fs::path archive, std::string name) {
    // The job may run after this call has returned, so it owns both strings. Opening the archive
    // anew keeps it to one thread.
    return on_worker([archive = std::move(archive), name = std::move(name)] {
        auto model = Archive::open(archive)->model(name);
        if (!model) throw Error("The archive {} has no model \"{}\"", archive.string(), name);
        return model;
    });
}

void ArchiveWriter::add_model(const NodeTemplate& model) {
    add_file(model.name + ".glb", write_glb(model));
}

void ArchiveWriter::add_picture(const std::string& name, const Image& image) {
    add_file(name + ".png", encode_png(image));
}

/// glTF animates only nodes, so there is an empty one for each name.
void ArchiveWriter::add_timeline(const std::string& name, const Timeline& timeline) {
    NodeTemplate stage{.name = name, .clips = timeline.tracks};
    std::set<std::string> targets{""};
    for (const ClipPtr& track : timeline.tracks) {
        for (const Curve& curve : track->curves) {
            // `insert` reports true only the first time, so a target that several curves share
            // gets a single node.
            if (targets.insert(curve.target).second) stage.children.push_back({.name = curve.target});
        }
    }
    add_model(stage);
}

void ArchiveWriter::add_file(const std::string& name, Bytes bytes) {
    // A later asset of the same name replaces the earlier one. The map sorts by name, so the order
    // of adding does not show in the archive.
    entries_.insert_or_assign(name, std::move(bytes));
}

Bytes ArchiveWriter::finish() const {
    Bytes archive{'P', 'K', 5, 6};  // with the padding below, a zip of nothing, which libzip does not write
    if (!entries_.empty()) {
        ZipError error;
        const SourceHandle target(zip_source_buffer_create(nullptr, 0, 0, &error), zip_source_free);
        ZipHandle zip = open_zip(target, ZIP_TRUNCATE, error);
        for (const auto& [name, bytes] : entries_) store(zip.get(), name, bytes);
        // The stored buffers are read here. If it fails, the handle is still valid, both for its
        // message and for being discarded.
        if (zip_close(zip.get()) != 0) throw Error("Cannot write the archive: {}", zip_strerror(zip.get()));
        std::ignore = zip.release();  // closing freed it
        archive = bytes_of(target.get());
    }
    // Pads with zeros: 300 bytes become 1024, and a longer archive keeps its length.
    archive.resize(std::max(archive.size(), kSmallestArchive));
    return archive;
}

}  // namespace tamri
