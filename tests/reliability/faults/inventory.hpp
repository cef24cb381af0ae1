#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace tamri {

/// What a data folder holds, but for its log. It is taken without changing the folder, so that a journal which a kill
/// left is still there for the next start to deal with.
struct Inventory {
    /// Throws Error if a database fails its integrity check.
    explicit Inventory(const std::filesystem::path& folder);

    /// A hash for each file, by its path. That of a stored archive covers its head too; a database has 0.
    std::map<std::string, std::size_t> files;
    /// A hash for each table that has rows, by "path#table". The learner's own tables are left out.
    std::map<std::string, std::size_t> tables;
    std::set<std::string> bookmark_names;

    bool operator==(const Inventory&) const = default;
};

}  // namespace tamri
