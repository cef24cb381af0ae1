/*
 * Checks that a received file holds what its intended name promises, by its first bytes or by
 * opening it with a reader for the format. check_format picks the checks by the name's ending, or
 * by a few fixed names without one, and adds the name to the message of any Error they throw. A
 * name that matches nothing is accepted unchecked.
 */
#include "data/file_format.hpp"

#include <sqlite3.h>
#include <algorithm>
#include <fstream>

#include "data/xml.hpp"
#include "engine/assets/archive.hpp"
#include "engine/base/error.hpp"
#include "engine/base/text.hpp"

namespace tamri {
namespace {

namespace fs = std::filesystem;

bool starts_with(const fs::path& file, std::string_view signature) {
    std::string start(signature.size(), '\0');
    // A file that cannot be opened or is shorter than the signature fails the read and gives
    // false.
    return std::ifstream(file, std::ios::binary).read(start.data(), std::ssize(start)) && start == signature;
}

void check_archive(const fs::path& file) {
    if (Archive::open(file)->entries().empty()) throw Error("it is an empty archive");
}

/// Reading the schema also shows whether the file is as long as its header says.
void check_database(const fs::path& file) {
    sqlite3* handle = nullptr;
    // The signature is tested first because SQLite takes an empty file for a new database.
    const bool sound = starts_with(file, "SQLite format 3") &&
                       sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                       sqlite3_exec(handle, "select 1 from sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK;
    // Closes before the throw; the handle is still null if the signature did not match, which
    // SQLite allows.
    sqlite3_close(handle);
    if (!sound) throw Error("it is no database");
}

/// Pictures are decoded by their bytes, so either format will do under either name.
void check_picture(const fs::path& file) {
    if (!starts_with(file, "\x89PNG") && !starts_with(file, "\xFF\xD8\xFF")) throw Error("it is no picture");
}

void check_xml(const fs::path& file) {
    // A web page can be well-formed XML and so pass the parser.
    if (to_lower(read_xml_file(file).document_element().name()) == "html") throw Error("it is a web page");
}

// Endings are in lower case, as the name is lowered before comparing.
constexpr std::pair<std::string_view, void (*)(const fs::path&)> kChecksByEnding[] = {
    {".assetbundle", check_archive}, {".timeline", check_archive}, {".db", check_database},
    {".png", check_picture},         {".jpg", check_picture},      {".xml", check_xml},
};

/// Those that the acupoint and clinical modules open by a fixed name.
bool is_archive_without_suffix(const fs::path& name) {
    constexpr std::string_view kNames[] = {"acupoint_model", "ar_shexuejiepaoxue", "cfdmodel", "markmodel", "sections"};
    // "bl_x" counts, "bl_x.png" does not.
    return std::ranges::count(kNames, name.native()) > 0 || (name.native().starts_with("bl_") && !name.has_extension());
}

}  // namespace

// The file lies under a temporary path, so the name comes separately.
void check_format(const fs::path& file, std::string_view name) try {
    if (is_archive_without_suffix(fs::path(name).filename())) check_archive(file);
    for (const auto& [ending, check] : kChecksByEnding) {
        if (to_lower(name).ends_with(ending)) check(file);
    }
} catch (const Error& failure) {
    throw Error("What came for {} is unusable: {}", name, failure.what());
}

}  // namespace tamri
