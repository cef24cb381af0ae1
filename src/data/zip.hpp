#pragma once

#include <filesystem>
#include <functional>
#include <stop_token>
#include <variant>
#include <vector>

#include "engine/base/bytes.hpp"

// Zip files, for any thread. Failures are Errors. Tamri_DirFiles has the everyday forms.
namespace tamri {

/// An entry to be written: its name in the zip, and its bytes or the file that has them.
struct ZipEntry {
    std::string name;
    std::variant<Bytes, std::filesystem::path> content;
};

/// Replaces the file in one step. `level` is from 0 (stored) to 9. Entries given as bytes have a fixed date.
void write_zip(const std::filesystem::path& path, const std::vector<ZipEntry>& entries, int level = 6);

Bytes read_zip_entry(const std::filesystem::path& path, const std::string& name);

/// Unpacks `zip` into `folder`, replacing files of the same names. Nothing is moved there until all is unpacked, and a
/// folder that is new appears in one step. `progress` gets the share done, from 0 to 1.
void install_package(const std::filesystem::path& zip, const std::filesystem::path& folder,
                     const std::function<void(float)>& progress = {}, const std::stop_token& stop = {});

}  // namespace tamri
