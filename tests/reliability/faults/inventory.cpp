/*
 * Reduces a data folder to hashes that can be compared. Files are hashed by their content,
 * databases by the rows of their tables, read through a DatabaseCopy so that SQLite never opens
 * the original. The archive heads found in Abfiles are set aside during the walk and mixed into
 * the file hashes at the end, since a database may come before or after the archives that it
 * lists.
 */
#include "inventory.hpp"

#include <sqlite3.h>
#include <algorithm>

#include "engine/base/bytes.hpp"
#include "engine/base/error.hpp"
#include "support/files.hpp"

namespace tamri {
namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::string>;

const std::set<std::string> kLearnersTables = {"bookmark", "ErrorQa", "CommandList"};

/// A copy of a database and its journal.
class DatabaseCopy {
public:
    explicit DatabaseCopy(const fs::path& path) : name_(path.filename()) {
        // SQLite rolls an unfinished transaction back from a journal beside the database, so the
        // two are copied under matching names and the rollback happens in the copy.
        for (const std::string suffix : {"", "-journal"}) {
            if (fs::exists(path.string() + suffix)) fs::copy(path.string() + suffix, scratch_ / (name_ + suffix));
        }
        sqlite3_open((scratch_ / name_).c_str(), &handle_);
    }
    ~DatabaseCopy() { sqlite3_close(handle_); }

    /// Each row as one text, in sorted order.
    Rows rows(const std::string& sql) const {
        const auto add = [](void* rows, int count, char** values, char**) {
            std::string& row = static_cast<Rows*>(rows)->emplace_back();
            // A null gives the same text as an empty value.
            for (int i = 0; i < count; ++i) row.append(i > 0 ? "\t" : "").append(values[i] ? values[i] : "");
            return 0;
        };
        Rows rows;
        if (sqlite3_exec(handle_, sql.c_str(), add, &rows, nullptr) != SQLITE_OK) {
            throw Error("{}: {}", name_, sqlite3_errmsg(handle_));
        }
        std::ranges::sort(rows);
        return rows;
    }

private:
    TempFolder scratch_;
    std::string name_;
    sqlite3* handle_ = nullptr;
};

std::size_t hash_of(const std::string& text) {
    return std::hash<std::string>()(text);
}

}  // namespace

Inventory::Inventory(const fs::path& folder) {
    std::map<std::string, std::string> heads;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string path = entry.path().lexically_relative(folder);
        if (entry.is_directory() || path.ends_with(".log")) continue;
        // The bytes of a database can differ while its rows agree, so only its presence counts
        // here.
        files[path] = path.ends_with(".db") ? 0 : hash_of(read_text_file(entry));
        if (!path.ends_with(".db")) continue;

        const DatabaseCopy database(entry);
        if (const Rows verdict = database.rows("pragma integrity_check"); verdict != Rows{"ok"}) {
            throw Error("{}: {}", path, verdict.at(0));
        }
        for (const std::string& table : database.rows("select name from sqlite_master where type = 'table'")) {
            if (table == "bookmark") {
                for (const std::string& name : database.rows("select name from bookmark")) bookmark_names.insert(name);
            } else if (table == "Abfiles") {
                for (const std::string& row : database.rows("select file_name, head from Abfiles")) {
                    // A row "a.bundle\thead" gives the key "a.bundle"; the whole row is the value.
                    heads[row.substr(0, row.find('\t'))] = row;
                }
            } else if (!kLearnersTables.contains(table) && !table.starts_with("sqlite_")) {
                const Rows rows = database.rows(fmt::format("select * from [{}]", table));
                if (rows.empty()) continue;
                std::size_t& hash = tables[fmt::format("{}#{}", path, table)];
                // A sum does not depend on the order, and it counts equal rows twice where an
                // exclusive or would cancel them.
                for (const std::string& row : rows) hash += hash_of(row);
            }
        }
    }
    for (auto& [path, hash] : files) {
        if (heads.contains(path)) hash ^= hash_of(heads[path]);
    }
}

}  // namespace tamri
