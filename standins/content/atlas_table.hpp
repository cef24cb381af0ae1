#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tamri::content {

/// One row of an atlas's table of names. A column that the table lacks reads as empty.
struct AtlasRow {
    std::string id, file, system, region, layer, fma_id, english, chinese, note;
};

/// What an atlas folder says about its meshes; docs/atlas.md describes the folder.
struct AtlasTable {
    std::filesystem::path folder;
    std::vector<AtlasRow> rows;
    std::string credit;
};

/// Throws an Error of one line that names the first thing wrong with the table, or a file of it that is missing.
AtlasTable read_atlas_table(const std::filesystem::path& folder);

}  // namespace tamri::content
