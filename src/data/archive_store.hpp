#pragma once

#include <optional>
#include <string>

#include "engine/base/bytes.hpp"

// Archives are stored by Tamri_DirFiles::SaveAbfile.
namespace tamri {

/// The whole of the stored archive whose body is at `path`, ready for Archive::open; nothing when its head or body is
/// missing. Any thread may call it.
std::optional<Bytes> read_stored_archive(const std::string& path);
/// Whether both its head and its body are there.
bool is_archive_stored(const std::string& path);

/// The scrambler of archives in transit. It reverses a file's first block, so it is its own inverse for that block,
/// and it always writes whole blocks.
struct encrypt {
    /// False, with nothing written, unless `pwd` is the pass text of the settings.
    static bool DecryptFile(const std::string& inputFile, const std::string& outputFile, std::string_view pwd);
    /// `para` is the block length. A failure silently ends the work.
    static void EncryptFile(const std::string& inputFile, const std::string& outputFile, int para);
};

}  // namespace tamri
