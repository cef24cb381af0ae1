#include "data/archive_store.hpp"

#include <algorithm>
#include <chrono>
#include <fstream>

#include "core/debug_log.hpp"
#include "core/global_state.hpp"
#include "core/settings.hpp"
#include "data/files.hpp"
#include "data/path_lock.hpp"
#include "data/pending_file.hpp"
#include "data/records/content.hpp"
#include "data/repository.hpp"

namespace tamri {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kHeadSize = 1024;

std::ifstream open_for_reading(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw Error("Cannot read {}", path);
    return file;
}

/// Fills as much of `buffer` as the file has left, and tells how much that was.
std::size_t read_some(std::istream& file, std::span<std::uint8_t> buffer) {
    file.read(reinterpret_cast<char*>(buffer.data()), std::ssize(buffer));
    if (file.bad()) throw Error("Cannot read the archive");
    return file.gcount();
}

void scramble(const std::string& input_path, const std::string& output_path, int block_length) {
    if (block_length < 1) throw Error("The block length {} is not positive", block_length);
    std::ifstream input = open_for_reading(input_path);
    PendingFile output(output_path);
    // The block is neither cleared between reads nor cut to what was read: that is part of the format.
    Bytes block(block_length);
    std::size_t count = read_some(input, block);
    std::ranges::reverse(block);
    output.write(block);
    while (count == block.size()) {
        count = read_some(input, block);
        output.write(block);
    }
    output.commit();
}

/// The old body is out of the way before the head changes, and the new one comes last. So wherever the process is
/// killed, no body lies beside a head that is not its own.
void replace_archive(const std::string& path, const Bytes& head, PendingFile& body) {
    const PathGuard guard(path);
    auto heads = open_table<Abfiles>();
    const Abfiles row{Tamri_DirFiles::get_file_name_from_full_path(path), to_base64(head)};
    const auto old_row = heads.find(row.file_name);
    const std::string old_body = fmt::format("{}.old{}", path, kPendingSuffix);
    const bool had_body = fs::is_regular_file(path);

    if (had_body) fs::rename(path, old_body);
    bool head_changed = false;
    try {
        heads.upsert(row);
        head_changed = true;
        body.commit();
    } catch (...) {
        if (head_changed) old_row ? heads.Update(*old_row) : heads.Delete(row);
        if (had_body) fs::rename(old_body, path);
        throw;
    }
    Tamri_DirFiles::DelFile(old_body);
}

/// The source may be the destination itself.
void store(const std::string& source_path, const std::string& dest_path) {
    std::ifstream source = open_for_reading(source_path);
    Bytes head(kHeadSize);
    read_some(source, head);
    PendingFile body(dest_path, fmt::format(".body{}", kPendingSuffix));
    body.write(source);
    body.close();
    replace_archive(dest_path, head, body);
}

void store_descrambled(const std::string& source_path, const std::string& dest_path) {
    const std::string scratch = PublicClass::tempPath + "Abtemptemp.ab";
    const PathGuard guard(scratch);
    scramble(source_path, scratch, settings().archive_block_length);
    store(scratch, dest_path);
    Tamri_DirFiles::DelFile(scratch);
}

struct StoredArchive {
    Bytes head;
    std::ifstream body;
    std::size_t body_size;
};

std::optional<StoredArchive> open_stored(const std::string& path) {
    const PathGuard guard(path);  // so that head and body are of the same store
    if (!fs::is_regular_file(path)) return std::nullopt;
    const auto row = open_table<Abfiles>().find(Tamri_DirFiles::get_file_name_from_full_path(path));
    if (!row) return std::nullopt;
    return StoredArchive{from_base64(row->head), open_for_reading(path), fs::file_size(path)};
}

/// Tenths of a microsecond since the year 1.
std::int64_t ticks_now() {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    constexpr std::chrono::sys_days kYearOne = std::chrono::year(1) / 1 / 1;
    return (std::chrono::floor<Ticks>(std::chrono::system_clock::now()) - kYearOne).count();
}

}  // namespace

std::optional<Bytes> read_stored_archive(const std::string& path) {
    auto stored = open_stored(path);
    if (!stored) return std::nullopt;
    Bytes archive = std::move(stored->head);
    archive.resize(archive.size() + stored->body_size);
    if (read_some(stored->body, std::span(archive).last(stored->body_size)) != stored->body_size) {
        throw Error("Cannot read all of {}", path);
    }
    return archive;
}

bool is_archive_stored(const std::string& path) {
    return open_stored(path).has_value();
}

void Tamri_DirFiles::SaveAbfile(const std::string& temp_path, const std::string& dest_path, bool decryptFlag,
                                bool isDeleteSource) {
    if (!fs::is_regular_file(temp_path)) return;
    try {
        decryptFlag ? store_descrambled(temp_path, dest_path) : store(temp_path, dest_path);
    } catch (const std::exception& failure) {
        DebugLog::DebugLogInfo(failure.what());
        throw;
    }
    if ((decryptFlag || isDeleteSource) && temp_path != dest_path) DelFile(temp_path);
}

void Tamri_DirFiles::SaveAbfile(const std::string& dest_path, bool decryptFlag) {
    SaveAbfile(dest_path, dest_path, decryptFlag, false);
}

bool Tamri_DirFiles::GetAbfile2(const std::string& from_path, const std::string& temp_path) {
    auto stored = open_stored(from_path);
    if (!stored) return false;
    PendingFile archive(temp_path);
    archive.write(stored->head);
    archive.write(stored->body);
    archive.commit();
    return true;
}

Bytes Tamri_DirFiles::GetAbfile(const std::string& from_path) {
    auto archive = read_stored_archive(from_path);
    if (!archive) return Bytes(kHeadSize);
    DebugLog::DebugLogInfo(fmt::format("load model phase 2 start: {}", ticks_now()));
    return std::move(*archive);
}

bool encrypt::DecryptFile(const std::string& inputFile, const std::string& outputFile, std::string_view pwd) {
    if (pwd != settings().archive_pass_text) return false;
    EncryptFile(inputFile, outputFile, settings().archive_block_length);
    return true;
}

void encrypt::EncryptFile(const std::string& inputFile, const std::string& outputFile, int para) try {
    scramble(inputFile, outputFile, para);
} catch (const std::exception&) {  // NOLINT(bugprone-empty-catch): the missing output tells
}

}  // namespace tamri
