/*
 * Collects rows by table name and writes them through a scratch file, since the database works on
 * a path while callers want bytes.
 */
#include "content/tables.hpp"

#include <unistd.h>

#include "data/database.hpp"
#include "engine/base/error.hpp"

namespace tamri::content {
namespace {

/// An empty file that goes with the object.
struct ScratchFile {
    ScratchFile() {
        // The path is set before this body runs, and mkstemp writes the chosen name over its X's.
        const int descriptor = mkstemp(path.data());
        if (descriptor < 0) throw Error("cannot make the file {}", path);
        close(descriptor);
    }
    ~ScratchFile() { unlink(path.c_str()); }

    std::string path = std::filesystem::temp_directory_path() / "tamri-content-XXXXXX";
};

}  // namespace

Tables::Rows& Tables::rows_of(const TableLayout& layout) {
    return tables_.try_emplace(layout.name, Table{&layout}).first->second.rows;
}

void Tables::append(const Tables& other) {
    for (const auto& [name, table] : other.tables_) {
        // Rows are shared, not copied. A table without rows is carried over too, because rows_of
        // creates it.
        std::ranges::copy(table.rows, std::back_inserter(rows_of(*table.layout)));
    }
}

Bytes Tables::to_file() const {
    const ScratchFile file;
    {
        // The inner block closes the database before its file is read. The scratch file is
        // declared outside it and so outlives both.
        Database database(file.path, Sync::Skip);
        database.transaction([&] {
            for (const auto& [name, table] : tables_) {
                database.create_table(*table.layout);
                for (const auto& row : table.rows) database.insert(*table.layout, row.get());
            }
        });
    }
    return read_file(file.path);
}

}  // namespace tamri::content
