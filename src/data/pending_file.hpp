#pragma once

#include <filesystem>
#include <string_view>

#include "engine/base/bytes.hpp"

namespace tamri {

/// Ends the name of a file or folder that is still being written.
inline constexpr std::string_view kPendingSuffix = ".temp";

/// Removes from `folder` the unfinished files and folders, known by their suffix, that an earlier process left.
void remove_leftovers(const std::filesystem::path& folder);

/// To be called before another file takes the place of a database. If a kill left that one in the middle of a
/// transaction, it is removed with its journal, which SQLite would otherwise roll back into the newcomer.
void remove_if_interrupted(const std::filesystem::path& database);

/// A file of any size that is written under another name and takes its own only when it is whole. If it is never
/// committed it is removed. The other name is fixed, so the next try reuses what a killed process left. Throws Error.
class PendingFile {
public:
    /// Makes the folder if need be.
    explicit PendingFile(std::filesystem::path target, std::string_view suffix = kPendingSuffix);
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    void write(ByteView bytes);
    /// Writes what is left of `source`.
    void write(std::istream& source);
    std::uint64_t size() const { return size_; }

    /// Ends the writing, and gives the path under which the file can be read meanwhile.
    const std::filesystem::path& close();
    /// Replaces the target.
    void commit();

private:
    [[noreturn]] void fail() const;

    std::filesystem::path target_;
    std::filesystem::path pending_;
    int descriptor_ = -1;
    std::uint64_t size_ = 0;
    bool committed_ = false;
};

}  // namespace tamri
