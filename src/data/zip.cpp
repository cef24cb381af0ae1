/*
 * Writes zips, reads single entries and unpacks whole packages through libzip. Unpacker lists the
 * entries and checks the disk's room; then begin_entry opens an EntryReader and a PendingFile, and
 * copy moves bytes from one to the other until the entry is verified and committed. The same
 * Unpacker is driven in one go by run, or over many frames by UnZipAsync. install_package, and
 * write_zip when it has entries, build their result in a ScratchFolder and then move it by
 * renaming. CompressionZip logs a failure and returns false, where the functions below it throw.
 */
#include "data/zip.hpp"

#include <zip.h>
#include <algorithm>

#include "core/debug_log.hpp"
#include "core/global_state.hpp"
#include "data/files.hpp"
#include "data/path_lock.hpp"
#include "data/pending_file.hpp"
#include "data/safe_path.hpp"
#include "engine/base/error.hpp"
#include "engine/base/text.hpp"
#include "engine/scene/workers.hpp"

namespace tamri {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kPieceSize = std::size_t{256} * 1024;
constexpr std::size_t kBytesPerFrame = std::size_t{4} * 1024 * 1024;
/// No entry of a real package has this suffix, so none can be mistaken for another that is being written.
constexpr std::string_view kUnpackingSuffix = ".unpacking.temp";
/// Noon of 1 January 2020.
constexpr std::time_t kFixedDate = 1577880000;

using Zip = std::unique_ptr<zip_t, decltype(&zip_discard)>;
using OpenEntry = std::unique_ptr<zip_file_t, decltype(&zip_fclose)>;

Zip open_zip(const fs::path& path, int flags) {
    int code = 0;
    if (zip_t* zip = zip_open(path.c_str(), flags, &code)) return {zip, zip_discard};
    zip_error_t failure;
    zip_error_init_with_code(&failure, code);
    // The message is put together before zip_error_fini, as that frees the text which
    // zip_error_strerror gave.
    const Error error("Cannot open the zip {}: {}", path.string(), zip_error_strerror(&failure));
    zip_error_fini(&failure);
    throw error;
}

/// Reads one entry piece by piece, and never more than the zip declares for it.
class EntryReader {
public:
    EntryReader(zip_t* zip, const zip_stat_t& entry)
        : file_(zip_fopen_index(zip, entry.index, 0), zip_fclose), name_(entry.name), remaining_(entry.size) {
        if (!file_) fail(zip_strerror(zip));
    }

    std::uint64_t remaining() const { return remaining_; }

    // Call it only while remaining() is above 0: at 0 it asks for no bytes, gets none and reports
    // that the entry ends early. The view lies in `buffer` and lasts until the next read into it.
    ByteView read(Bytes& buffer) {
        const auto size = read_at_most(buffer.data(), std::min<std::uint64_t>(buffer.size(), remaining_));
        if (size == 0) fail("it ends early");
        remaining_ -= size;
        return ByteView(buffer).first(size);
    }

    /// The checksum is tested only by reading past the end.
    void verify() {
        // One byte is enough: a count of 0 means the end, and a wrong checksum comes back as a
        // negative count, which read_at_most turns into an Error.
        std::uint8_t excess = 0;
        if (read_at_most(&excess, 1) != 0) fail("it is longer than declared");
    }

private:
    std::size_t read_at_most(void* buffer, std::size_t size) {
        const auto count = zip_fread(file_.get(), buffer, size);
        if (count < 0) fail(zip_file_strerror(file_.get()));
        return count;
    }

    [[noreturn]] void fail(std::string_view reason) const { throw Error("Cannot unpack {}: {}", name_, reason); }

    OpenEntry file_;
    std::string name_;
    std::uint64_t remaining_;
};

/// Unpacks a zip in steps whose size the caller chooses.
class Unpacker {
public:
    Unpacker(const fs::path& zip, const std::string& folder, bool overwrite)
        : zip_(open_zip(zip, ZIP_RDONLY)), folder_(replace_all(folder, "\\", "/")), overwrite_(overwrite) {
        fs::create_directories(folder_);
        list_entries();
    }

    bool has_next_entry() const { return next_ < entries_.size(); }
    bool within_entry() const { return reader_.has_value(); }
    // Divided as doubles, since a float counts single bytes exactly only up to 16 MiB. A zip whose
    // entries are all empty stays at 0.
    float progress() const { return total_ == 0 ? 0 : static_cast<float>(static_cast<double>(done_) / total_); }

    /// Starts on the next entry, which may be one to skip.
    void begin_entry() {
        const zip_stat_t& entry = entries_[next_++];
        const fs::path path = folder_ / replace_all(entry.name, "\\", "/");
        // For the folder entry "a/b/" the parent path is "a/b", so this creates the folder itself,
        // and the missing file name then ends the step below.
        fs::create_directories(path.parent_path());
        if (!path.has_filename() || (!overwrite_ && fs::exists(path))) {
            // Skipped bytes count as done, or the progress would end short of 1.
            done_ += entry.size;
            return;
        }
        reader_.emplace(zip_.get(), entry);
        file_.emplace(path, kUnpackingSuffix);
    }

    void copy(std::size_t budget) {
        if (!reader_ || !file_) return;  // between entries there is nothing to copy
        for (std::size_t copied = 0; copied < budget && reader_->remaining() > 0;) {
            const ByteView piece = reader_->read(buffer_);
            file_->write(piece);
            copied += piece.size();
            done_ += piece.size();
        }
        if (reader_->remaining() > 0) return;
        // The check comes before the commit, so that an entry which is too long or fails its
        // checksum throws with its file still pending.
        reader_->verify();
        file_->commit();
        reader_.reset();
        file_.reset();
    }

    void run(const std::function<void(float)>& report = {}, const std::stop_token& stop = {}) {
        while (within_entry() || has_next_entry()) {
            if (stop.stop_requested()) throw Error("The unpacking was cancelled");
            // One step for each test of the stop token. An entry of 600 KiB takes begin_entry and
            // then, with full reads, copies of 256, 256 and 88 KiB.
            within_entry() ? copy(kPieceSize) : begin_entry();
            if (report) report(progress());
        }
    }

private:
    void list_entries() {
        const std::uint64_t room = fs::space(folder_).available;
        for (zip_int64_t index = 0; index < zip_get_num_entries(zip_.get(), 0); ++index) {
            // Names are UTF-8 whether or not the zip says so.
            zip_stat_t entry;
            if (zip_stat_index(zip_.get(), index, ZIP_FL_ENC_RAW, &entry) != 0) throw Error(zip_strerror(zip_.get()));
            // A refused name is passed over without an error, and its bytes count neither for the
            // room nor for the progress.
            if (!is_safe_relative_path(entry.name)) continue;
            // total_ never exceeds room, so the subtraction cannot wrap, while total_ + entry.size
            // could. With 100 bytes of room and 70 taken, an entry of 40 is more than the 30 left.
            if (entry.size > room - total_) throw Error("The zip holds more than there is room for on the disk");
            total_ += entry.size;
            entries_.push_back(entry);
        }
    }

    // Declared first and so destroyed last: the names in entries_ and the file in reader_ need the
    // open zip.
    Zip zip_;
    fs::path folder_;
    bool overwrite_;
    std::vector<zip_stat_t> entries_;
    std::size_t next_ = 0;
    std::uint64_t total_ = 0;
    std::uint64_t done_ = 0;
    Bytes buffer_ = Bytes(kPieceSize);
    std::optional<EntryReader> reader_;
    std::optional<PendingFile> file_;
};

/// An empty folder of a fixed name, which is removed with what is left in it.
class ScratchFolder {
public:
    explicit ScratchFolder(fs::path path) : path_(std::move(path)), guard_(path_) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        // After a rename of the whole folder nothing is left here, and remove_all takes that as
        // success. The guard is a member and goes after this body, so the removal still happens
        // under it.
        fs::remove_all(path_, ignored);
    }

    const fs::path& path() const { return path_; }

private:
    fs::path path_;
    PathGuard guard_;
};

/// Folders go last: it is by its folder that a package is known to be installed.
void move_into(const fs::path& source, const fs::path& target) {
    // If either side is no folder, one rename does it: a new target appears whole, and an existing
    // file is replaced. Two folders are merged, so files that only the target has stay.
    if (!fs::is_directory(source) || !fs::is_directory(target)) return fs::rename(source, target);
    // The list is read in full first, as the renames below change the folder being listed.
    std::vector<fs::directory_entry> entries(fs::directory_iterator(source), {});
    std::ranges::partition(entries, [](const auto& entry) { return !entry.is_directory(); });
    for (const auto& entry : entries) move_into(entry, target / entry.path().filename());
}

fs::path without_closing_separator(const fs::path& folder) {
    // Makes "/a\b/" into "/a/b". With the closing slash, an added suffix would name something
    // inside the folder, and filename() would be empty.
    const fs::path whole = fs::absolute(replace_all(folder.native(), "\\", "/")).lexically_normal();
    return whole.has_filename() ? whole : whole.parent_path();
}

void add_entry(zip_t* zip, const ZipEntry& entry, int level) {
    const auto* bytes = std::get_if<Bytes>(&entry.content);
    // The library neither copies nor frees the bytes, and reads them only in zip_close, so the
    // entries must live until then.
    zip_source_t* source = bytes ? zip_source_buffer(zip, bytes->data(), bytes->size(), 0)
                                 : zip_source_file(zip, std::get<fs::path>(entry.content).c_str(), 0, -1);
    // Once added, the source belongs to the zip; if that fails, it must be freed here. Without an
    // overwrite flag, a second entry of the same name fails.
    const auto index = source ? zip_file_add(zip, entry.name.c_str(), source, ZIP_FL_ENC_GUESS) : -1;
    if (index < 0) {
        zip_source_free(source);
        throw Error("Cannot zip {}: {}", entry.name, zip_strerror(zip));
    }
    // To deflate, level 0 would mean the default level, so it is stored instead.
    zip_set_file_compression(zip, index, level == 0 ? ZIP_CM_STORE : ZIP_CM_DEFLATE, level);
    zip_file_set_mtime(zip, index, bytes ? kFixedDate : std::time(nullptr), 0);
}

/// Adds the files below `folder`, named from the folder's own name on.
void ZipFloder(const fs::path& folder, std::vector<ZipEntry>& entries) {
    std::vector<fs::directory_entry> found(fs::recursive_directory_iterator(folder), {});
    std::ranges::sort(found);
    for (const auto& entry : found) {
        if (entry.is_directory()) continue;
        // The folder must have no closing slash, or its parent would be itself and its name would
        // be lost. For "/data/game" the file "/data/game/a/b.txt" is named "game/a/b.txt".
        entries.push_back({entry.path().lexically_relative(folder.parent_path()), entry.path()});
    }
}

}  // namespace

void write_zip(const fs::path& path, const std::vector<ZipEntry>& entries, int level) {
    if (entries.empty()) {  // the library writes no file at all for that
        constexpr std::array<std::uint8_t, 22> kEmptyZip = {'P', 'K', 5, 6};
        return write_file(path, kEmptyZip);
    }
    // The library's own draft has a random name; in here, one that a kill leaves goes with the next try.
    const ScratchFolder scratch(path.string().append(kPendingSuffix));
    const fs::path draft = scratch.path() / "draft.zip";
    Zip zip = open_zip(draft, ZIP_CREATE);
    for (const ZipEntry& entry : entries) add_entry(zip.get(), entry, level);
    zip_t* const closing = zip.release();  // zip_close frees it, unless it fails
    if (zip_close(closing) != 0) {
        const Error failure("Cannot write {}: {}", path.string(), zip_strerror(closing));
        zip_discard(closing);
        throw failure;
    }
    // The draft lies in a folder beside `path`, so this is a rename within one folder tree and not
    // a copy.
    fs::rename(draft, path);
}

Bytes read_zip_entry(const fs::path& path, const std::string& name) {
    const Zip zip = open_zip(path, ZIP_RDONLY);
    zip_stat_t entry;
    if (zip_stat(zip.get(), name.c_str(), 0, &entry) != 0) throw Error("{} has no entry {}", path.string(), name);
    EntryReader reader(zip.get(), entry);
    Bytes bytes, buffer(kPieceSize);
    while (reader.remaining() > 0) std::ranges::copy(reader.read(buffer), std::back_inserter(bytes));
    reader.verify();
    return bytes;
}

void install_package(const fs::path& zip, const fs::path& folder, const std::function<void(float)>& progress,
                     const std::stop_token& stop) {
    const fs::path target = without_closing_separator(folder);
    // Either place is on the target's file system, and neither makes a missing target exist.
    const fs::path place = fs::is_directory(target) ? target / zip.filename() : target;
    // A new "/apps/x" is unpacked in "/apps/x.unpacking.temp"; if it exists, "p.zip" is unpacked
    // in "/apps/x/p.zip.unpacking.temp".
    const ScratchFolder scratch(place.string().append(kUnpackingSuffix));
    Unpacker(zip, scratch.path(), true).run(progress, stop);
    move_into(scratch.path(), target);
}

bool Tamri_DirFiles::UnZip(const std::string& sourcePath, const std::string& targetPath, bool overWrite) {
    Unpacker(sourcePath, targetPath, overWrite).run();
    return true;
}

Task<> Tamri_DirFiles::UnZipAsync(std::string sourcePath, std::string targetPath,
                                  std::function<void(float)> callProgress, bool overWrite) {
    // progress() can reach 1 with empty entries still to come, so 1 itself is kept for the call
    // after the last commit.
    constexpr float kAlmostDone = 0.999f;
    Unpacker unpacker(sourcePath, targetPath, overWrite);
    const auto report_and_wait = [&] {
        if (callProgress) callProgress(std::min(unpacker.progress(), kAlmostDone));
        return next_frame();
    };
    while (unpacker.has_next_entry()) {
        co_await report_and_wait();
        unpacker.begin_entry();
        while (unpacker.within_entry()) {
            unpacker.copy(kBytesPerFrame);
            co_await report_and_wait();
        }
    }
    if (callProgress) callProgress(1);
}

Task<> Tamri_DirFiles::unzipInThread(std::string sourcePath, std::string targetPath,
                                     std::function<void(bool)> callback) {
    // The worker gets its own copies of the paths. install_package hands the stop token to run,
    // which tests it between steps.
    const bool unpacked = co_await on_worker([sourcePath, targetPath](std::stop_token stop) {
        return guarded("unpacking " + sourcePath, [&] { install_package(sourcePath, targetPath, {}, stop); });
    });
    if (callback) callback(unpacked);
}

bool Tamri_DirFiles::ZipDirectory(const std::string& sourcePath, const std::string& targetZipFile, std::string_view,
                                  std::string_view) {
    return CompressionZip(targetZipFile, 0, {sourcePath});
}

bool Tamri_DirFiles::CompressionZip(const std::string& zipedFilePath, int compressionLevel,
                                    const std::vector<std::string>& AbsolutePaths) try {
    std::vector<ZipEntry> entries;
    for (const std::string& given : AbsolutePaths) {
        const fs::path path = without_closing_separator(given);
        // A folder's entries begin with its name, and a lone file goes in under its bare name. Two
        // files of one name fail as duplicates, and the result is false.
        fs::is_directory(path) ? ZipFloder(path, entries) : entries.push_back({path.filename(), path});
    }
    write_zip(zipedFilePath, entries, compressionLevel);
    return true;
} catch (const std::exception& failure) {
    DebugLog::DebugLogInfo(failure.what());
    return false;
}

void Tamri_DirFiles::ExtractAppData(std::string& basePath, std::string& firstDirName) {
    const App& app = *PublicClass::app;
    DebugLog::DebugLogInfo("ExtractAppData:" + app.app_id);
    DebugLog::DebugLogInfo("ExtractAppData:" + basePath);
    const std::string folder = path_inside(basePath, app.app_id) + "/", package = path_inside(basePath, app.ab_path);
    DelectDir(basePath);
    UnZip(package, folder, true);
    basePath = folder;
    firstDirName = GetFirstDirInDir(folder);
}

}  // namespace tamri
