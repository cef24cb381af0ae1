/*
 * Writes a file under a temporary name and renames it over its target on commit, so the target is
 * never seen half written. The constructor opens the descriptor, the writes append to it, and
 * commit closes it before renaming. Without a commit the destructor unlinks the temporary file.
 * Two free functions clear up after killed processes.
 */
#include "data/pending_file.hpp"

#include <fcntl.h>
#include <unistd.h>
#include <istream>
#include <utility>

#include "engine/base/error.hpp"

namespace tamri {
namespace {

/// A little early, because files are stamped by a coarser clock.
const auto kProcessStart = std::filesystem::file_time_type::clock::now() - std::chrono::milliseconds(50);
/// How much of a stream is copied at a time.
constexpr std::size_t kPieceSize = std::size_t{256} * 1024;

}  // namespace

void remove_leftovers(const std::filesystem::path& folder) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
        // Newer entries may be this process's own unfinished work, so they stay.
        if (entry.path().native().ends_with(kPendingSuffix) && entry.last_write_time(ignored) < kProcessStart) {
            std::filesystem::remove_all(entry.path(), ignored);
        }
    }
}

void remove_if_interrupted(const std::filesystem::path& database) {
    const std::filesystem::path journal = database.string() + "-journal";
    if (!std::filesystem::exists(journal)) return;
    std::filesystem::remove(database);
    // The journal goes last: after an interruption between the two removals it still tells the
    // next call to finish.
    std::filesystem::remove(journal);
}

PendingFile::PendingFile(std::filesystem::path target, std::string_view suffix)
    : target_(std::move(target)), pending_(target_.string().append(suffix)) {
    std::error_code ignored;  // opening tells
    std::filesystem::create_directories(target_.parent_path(), ignored);
    descriptor_ = ::open(pending_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (descriptor_ < 0) fail();
}

PendingFile::~PendingFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
    if (!committed_) ::unlink(pending_.c_str());
}

void PendingFile::write(ByteView bytes) {
    // The system may take fewer bytes than offered, so the rest is offered again.
    while (!bytes.empty()) {
        const auto written = ::write(descriptor_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) fail();
        size_ += written;
        bytes = bytes.subspan(written);
    }
}

void PendingFile::write(std::istream& source) {
    std::string piece(kPieceSize, '\0');
    // A short last piece sets the stream's fail state, so the count decides: 600 KiB arrive as
    // 256, 256 and 88.
    while (source.read(piece.data(), std::ssize(piece)).gcount() > 0) {
        write(as_bytes(piece).first(source.gcount()));
    }
    if (source.bad()) throw Error("Cannot read the source of {}", target_.string());
}

const std::filesystem::path& PendingFile::close() {
    // The descriptor is given up before the result is known, so a second call or the destructor
    // can't close it again.
    if (descriptor_ >= 0 && ::close(std::exchange(descriptor_, -1)) != 0) fail();
    return pending_;
}

void PendingFile::commit() {
    if (::rename(close().c_str(), target_.c_str()) != 0) fail();
    committed_ = true;
}

void PendingFile::fail() const {
    throw Error("Cannot write {}: {}", target_.string(), std::generic_category().message(errno));
}

}  // namespace tamri
