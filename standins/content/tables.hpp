#pragma once

#include <map>
#include <memory>

#include "data/table_layout.hpp"

namespace tamri::content {

/// Rows of any record types, on their way into one database file.
class Tables {
public:
    template <class Record>
    void add(Record row) {
        rows_of(table_layout<Record>()).push_back(std::make_shared<const Record>(std::move(row)));
    }
    /// Gives the file this table even if it gets no rows.
    template <class Record>
    void create() {
        rows_of(table_layout<Record>());
    }
    void append(const Tables& other);

    /// The SQLite file, with each table's rows in the order of adding. Throws Error if a key is used twice.
    Bytes to_file() const;

private:
    using Rows = std::vector<std::shared_ptr<const void>>;
    struct Table {
        const TableLayout* layout;
        Rows rows;
    };

    Rows& rows_of(const TableLayout& layout);

    std::map<std::string, Table> tables_;
};

}  // namespace tamri::content
