#pragma once

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "data/table_layout.hpp"

namespace tamri {

/// The main database, in the database folder.
inline constexpr const char* kMainDatabase = "tamrii.db";

/// The path of the file `name` of the database folder. Throws Error if the name leads out of it.
std::string database_path(std::string_view name);

/// Whether a write waits for the disk. Either way a killed process leaves the file sound; only a power cut can
/// damage one that is written without waiting.
enum class Sync { Wait, Skip };

using SqlValue = std::variant<std::string, std::int64_t, double>;
/// The value of a record's field; bytes are given as text.
SqlValue value_of(const Column& column, const void* record);

enum class Compare { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

/// Which rows to read, and in what order. Columns must be the record's own; values are bound, never pasted.
struct RowFilter {
    struct Condition {
        std::string column;
        Compare compare;
        SqlValue value;
    };
    struct Order {
        std::string column;
        bool descending;
    };

    std::vector<Condition> conditions;
    std::vector<Order> order;
    int limit = -1;
};

/// One connection to an SQLite file, working on records through their TableLayout; DbRepository is its typed face.
///
/// One thread at a time uses a connection. All connections of the process to one file take turns, a statement or a
/// transaction at a time. Every failure is an Error that carries the database's message.
class Database {
public:
    /// Creates the file when it is missing, but not its folder.
    explicit Database(const std::string& path, Sync sync = Sync::Wait);
    ~Database();

    /// Keeps all that `work` writes or, if it throws, none of it. May be nested.
    void transaction(const std::function<void()>& work);

    bool has_table(const TableLayout& table);
    void create_table(const TableLayout& table);
    void drop_table(const TableLayout& table);

    /// Gives the new row's id.
    std::int64_t insert(const TableLayout& table, const void* record);
    /// Inserts `count` records that lie `stride` bytes apart, all or none. Gives their ids if the table makes them.
    std::vector<std::int64_t> insert_all(const TableLayout& table, const void* records, std::size_t count,
                                         std::size_t stride);
    /// Whether a row had the record's key.
    bool update(const TableLayout& table, const void* record);
    void remove(const TableLayout& table, const void* record);

    /// Reads each row into `record` and calls `next`, until that answers false.
    void read(const TableLayout& table, const RowFilter& filter, void* record, const std::function<bool()>& next);

    /// Writes the rows of `source`'s table over those with the same key here and adds the others, all or none.
    /// Rows with an empty text or a negative number for a key are left out. Missing values stay missing.
    void merge_from(Database& source, const TableLayout& table);

private:
    struct Connection;
    std::unique_ptr<Connection> connection_;
};

}  // namespace tamri
