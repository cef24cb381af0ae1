/*
 * Turns a TableLayout, which describes a record's columns, into SQL text and runs it on SQLite,
 * moving values directly between the untyped record's fields and a statement's parameters or rows.
 * The free functions build the SQL, Statement compiles, binds and steps it, and the Database
 * methods join the two while they hold a lock. Parameters are numbered by the order of the
 * layout's columns, but result rows are matched by column name, so a table whose columns lie in
 * another order is still read correctly. A statement is declared after the lock, so that it ends
 * before the lock is given up.
 */
#include "data/database.hpp"

#include <fmt/ranges.h>
#include <sqlite3.h>
#include <algorithm>
#include <mutex>

#include "data/path_lock.hpp"
#include "engine/base/error.hpp"
#include "engine/base/text.hpp"

namespace tamri {
namespace {

// This wait is for other processes; connections of this process already take turns through the
// lock of their path.
constexpr int kBusyWaitMs = 100;

// Value must be the C++ type that belongs to column.type, since the cast checks nothing. The const
// is taken off so that one helper serves both binding and reading.
template <class Value>
Value& field(const Column& column, const void* record) {
    return *static_cast<Value*>(column.field_of(const_cast<void*>(record)));
}

/// A prepared statement. Bound texts and bytes are not copied, so they must outlive the next `step`.
class Statement {
public:
    // Only the first statement of the SQL is compiled. When this fails the destructor does not
    // run, but SQLite has then left the statement null, so nothing leaks.
    Statement(sqlite3* database, const std::string& sql) : database_(database) {
        check(sqlite3_prepare_v2(database, sql.c_str(), -1, &statement_, nullptr));
    }
    ~Statement() { sqlite3_finalize(statement_); }
    // A copy would finalize the same statement twice.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // An empty string still has a pointer that is not null, so it is bound as an empty text and
    // not as NULL.
    void bind(int place, const std::string& text) {
        check(sqlite3_bind_text64(statement_, place, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8));
    }
    void bind(int place, const Bytes& bytes) {
        check(sqlite3_bind_blob64(statement_, place, bytes.data(), bytes.size(), SQLITE_STATIC));
    }
    void bind(int place, std::int64_t number) { check(sqlite3_bind_int64(statement_, place, number)); }
    void bind(int place, double number) { check(sqlite3_bind_double(statement_, place, number)); }

    void bind(int place, const Column& column, const void* record) {
        switch (column.type) {
            case ColumnType::Text:
                return bind(place, field<std::string>(column, record));
            case ColumnType::Integer:
                // An int would suit the overloads for std::int64_t and double equally well, and
                // the call would be ambiguous; the explicit widening settles it.
                return bind(place, std::int64_t{field<int>(column, record)});
            case ColumnType::BigInteger:
                return bind(place, field<std::int64_t>(column, record));
            case ColumnType::Float:
                return bind(place, double{field<float>(column, record)});
            case ColumnType::Blob:
                return bind(place, field<Bytes>(column, record));
        }
    }

    /// Binds each column of the record to the parameter at its own place.
    void bind_record(const TableLayout& table, const void* record) {
        // SQLite counts parameters from 1, so the column at index 0 goes to ?1, the same number
        // that place_of writes into the SQL.
        int place = 0;
        for (const Column& column : table.columns) bind(++place, column, record);
    }

    void bind_null(int place) { check(sqlite3_bind_null(statement_, place)); }
    // Passes on a value of the source's current row in its own storage class, so that NULL stays
    // NULL. The source must stand on a row; its index counts from 0 while the place counts from 1.
    void bind_from(int place, const Statement& source, int index) {
        check(sqlite3_bind_value(statement_, place, sqlite3_column_value(source.statement_, index)));
    }

    /// Whether there is another row.
    bool step() {
        const int result = sqlite3_step(statement_);
        // Row and done are not SQLITE_OK, so check would throw for them too if they were not let
        // through first.
        if (result != SQLITE_ROW && result != SQLITE_DONE) check(result);
        return result == SQLITE_ROW;
    }

    /// Runs a statement that writes, and makes it ready to run again. Whether it changed a row.
    bool run() {
        step();
        // Without the reset SQLite refuses new bindings. If the step throws, the reset is skipped
        // and the destructor cleans up.
        sqlite3_reset(statement_);
        // An update counts each row that it matched, even when the values were already the same,
        // so false means that no row had the key.
        return sqlite3_changes(database_) > 0;
    }

    /// For each column of the table, its index in this statement's rows, or -1. Letter case counts.
    std::vector<int> indexes_of(const TableLayout& table) const {
        std::vector<int> indexes(table.columns.size(), -1);
        for (int index = 0; index < sqlite3_column_count(statement_); ++index) {
            if (const Column* column = table.column(sqlite3_column_name(statement_, index))) {
                // The lookup points into table.columns, so the distance from its start is the
                // column's position. For columns a, b, c and a row of c, a the result is {1, -1,
                // 0}. Row columns unknown to the layout are passed over.
                indexes[column - table.columns.data()] = index;
            }
        }
        return indexes;
    }

    // The view points into SQLite's memory and is gone after the next step, so callers copy it at
    // once. The text must be fetched before its length, because fetching may convert the value and
    // change the length. NULL gives an empty view.
    std::string_view text(int index) const {
        if (index < 0) return {};
        const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(statement_, index));
        return {data, static_cast<std::size_t>(sqlite3_column_bytes(statement_, index))};
    }

    // Like text, it lends SQLite's memory only until the next step.
    ByteView blob(int index) const {
        if (index < 0) return {};
        const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement_, index));
        return {data, static_cast<std::size_t>(sqlite3_column_bytes(statement_, index))};
    }

    /// An index of -1 clears the field.
    void read(int index, const Column& column, void* record) const {
        // One record is filled again for row after row, so a missing column must be cleared, or
        // the value of an earlier row would remain. A NULL in the row ends up the same way, as 0
        // or empty.
        const bool present = index >= 0;
        switch (column.type) {
            case ColumnType::Text:
                field<std::string>(column, record) = text(index);
                break;
            case ColumnType::Integer:
                field<int>(column, record) = present ? sqlite3_column_int(statement_, index) : 0;
                break;
            case ColumnType::BigInteger:
                field<std::int64_t>(column, record) = present ? sqlite3_column_int64(statement_, index) : 0;
                break;
            case ColumnType::Float:
                field<float>(column, record) =
                    present ? static_cast<float>(sqlite3_column_double(statement_, index)) : 0;
                break;
            case ColumnType::Blob: {
                const ByteView bytes = blob(index);
                field<Bytes>(column, record).assign(bytes.begin(), bytes.end());
                break;
            }
        }
    }

private:
    // Has to follow the failed call directly, because the message belongs to the connection's
    // latest call.
    void check(int result) const {
        if (result != SQLITE_OK) throw Error(sqlite3_errmsg(database_));
    }

    // Borrowed: the connection must stay open for as long as the statement is in use.
    sqlite3* database_;
    sqlite3_stmt* statement_ = nullptr;
};

// The SQL is made from a record's own names only. They are put in brackets, since a name in double quotes that matches
// no column would silently be taken for a text.

const char* sql_type(ColumnType type) {
    // Indexed by the enumerator's number, so the order has to match that of ColumnType.
    constexpr const char* kNames[] = {"varchar", "integer", "bigint", "float", "blob"};
    return kNames[static_cast<int>(type)];
}

// The order matches that of Compare: LessOrEqual is number 3 and gives "<=".
const char* sql_operator(Compare compare) {
    constexpr const char* kOperators[] = {"=", "<>", "<", "<=", ">", ">="};
    return kOperators[static_cast<int>(compare)];
}

// Filters name their columns in free text. Callers put the name of the column found here into the
// SQL, so a text that is not in the layout never gets there.
const Column& require_column(const TableLayout& table, std::string_view name) {
    if (const Column* column = table.column(name)) return *column;
    refuse_call("Table {} has no column \"{}\"", table.name, name);
}

// The empty key is refused first, so that the message speaks of the missing PK rather than of a
// column without a name. The action is only a word for that message.
const Column& require_key(const TableLayout& table, std::string_view action) {
    check_call(!table.key.empty(), "Cannot {} {}: it has no PK", action, table.name);
    return require_column(table, table.key);
}

// Works by address, so the column must be the element of table.columns itself and not a copy. The
// third column gives 2 + 1 = 3.
int place_of(const TableLayout& table, const Column& column) {
    return static_cast<int>(&column - table.columns.data()) + 1;
}

std::string create_sql(const TableLayout& table) {
    std::vector<std::string> declarations;
    for (const Column& column : table.columns) {
        // SQLite allows autoincrement only on a column declared exactly as "integer", so such a
        // key must be of type Integer.
        const char* key = table.auto_increment ? " primary key autoincrement" : " primary key";
        declarations.push_back(
            fmt::format("[{}] {}{}", column.name, sql_type(column.type), column.name == table.key ? key : ""));
    }
    // A table t with an automatic key id and a text name gives: create table if not exists [t]
    // ([id] integer primary key autoincrement, [name] varchar).
    return fmt::format("create table if not exists [{}] ({})", table.name, fmt::join(declarations, ", "));
}

/// Like update_sql, it takes each column as the parameter at the column's own place.
std::string insert_sql(const TableLayout& table) {
    std::vector<std::string> names, places;
    for (const Column& column : table.columns) {
        names.push_back(fmt::format("[{}]", column.name));
        places.push_back(fmt::format("?{}", place_of(table, column)));
    }
    return fmt::format("insert into [{}] ({}) values ({})", table.name, fmt::join(names, ", "),
                       fmt::join(places, ", "));
}

std::string update_sql(const TableLayout& table) {
    const Column& key = require_key(table, "update");
    std::vector<std::string> settings;
    for (const Column& column : table.columns) {
        // The where clause already fixes the key, so it is not set again. A table with no other
        // column still needs one assignment to be valid SQL, and then sets its key to itself.
        if (&column == &key && table.columns.size() > 1) continue;
        settings.push_back(fmt::format("[{}] = ?{}", column.name, place_of(table, column)));
    }
    // "is" also lets a NULL key find a NULL key, where "=" would match nothing; merge_from can
    // bring such text keys. Columns id and name give: update [t] set [name] = ?2 where [id] is ?1.
    return fmt::format("update [{}] set {} where [{}] is ?{}", table.name, fmt::join(settings, ", "), key.name,
                       place_of(table, key));
}

std::string select_sql(const TableLayout& table, const RowFilter& filter) {
    std::string sql = fmt::format("select * from [{}]", table.name);
    const char* joint = " where";
    // The first condition takes " where" and leaves " and" for the next ones. The bare question
    // marks are numbered from left to right, and read binds the values in that same order.
    for (const auto& [column, compare, value] : filter.conditions) {
        sql += fmt::format("{} [{}] {} ?", std::exchange(joint, " and"), require_column(table, column).name,
                           sql_operator(compare));
    }
    // Two conditions and one order give, for example: select * from [t] where [a] = ? and [b] < ?
    // order by [c] desc.
    joint = " order by";
    for (const auto& [column, descending] : filter.order) {
        sql += fmt::format("{} [{}]{}", std::exchange(joint, ","), require_column(table, column).name,
                           descending ? " desc" : "");
    }
    // Left alone, SQLite would give the rows in the order of whatever index served the conditions.
    if (filter.order.empty() && !filter.conditions.empty()) sql += " order by _rowid_";
    // A negative limit means no limit, while 0 gives no rows at all.
    return filter.limit < 0 ? sql : fmt::format("{} limit {}", sql, filter.limit);
}

void insert_record(Statement& statement, const TableLayout& table, const void* record) {
    statement.bind_record(table, record);
    // Replaces the key just bound from the record. NULL makes SQLite choose the id, so whatever
    // the record holds there is ignored.
    if (table.auto_increment) statement.bind_null(place_of(table, require_column(table, table.key)));
    statement.run();
}

}  // namespace

// Compares letter for letter. The pointer leads into columns and holds only while that vector is
// unchanged; place_of and indexes_of depend on this.
const Column* TableLayout::column(std::string_view column_name) const {
    const auto found = std::ranges::find(columns, column_name, &Column::name);
    return found == columns.end() ? nullptr : &*found;
}

SqlValue value_of(const Column& column, const void* record) {
    switch (column.type) {
        case ColumnType::Integer:
            // An int goes into the std::int64_t alternative and a float into the double one, since
            // those take them without narrowing.
            return field<int>(column, record);
        case ColumnType::BigInteger:
            return field<std::int64_t>(column, record);
        case ColumnType::Float:
            return field<float>(column, record);
        case ColumnType::Blob:
            return std::string(as_text(field<Bytes>(column, record)));
        case ColumnType::Text:
            break;
    }
    return field<std::string>(column, record);
}

struct Database::Connection {
    // Also runs when the constructor of Database throws, since connection_ is complete by then;
    // SQLite wants even a failed open to be closed.
    ~Connection() { sqlite3_close_v2(handle); }

    // Takes a single step, which is enough for commands that have no parameters and whose rows do
    // not matter.
    void execute(const std::string& sql) const { Statement(handle, sql).step(); }

    /// In lower case; none when the table is missing.
    std::vector<std::string> column_names(const TableLayout& table) const {
        Statement columns(handle, "select name from pragma_table_info(?)");
        columns.bind(1, table.name);
        std::vector<std::string> names;
        while (columns.step()) names.push_back(to_lower(columns.text(0)));
        return names;
    }

    sqlite3* handle = nullptr;
    // Recursive, because a transaction holds it while its work calls other methods that lock it
    // again.
    std::shared_ptr<std::recursive_mutex> lock;
};

Database::Database(const std::string& path, Sync sync) : connection_(std::make_unique<Connection>()) {
    if (path.empty()) throw Error("Must be specified");
    // SQLite's own mutexes are left out, since the methods that use the handle hold the
    // connection's lock.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (const int result = sqlite3_open_v2(path.c_str(), &connection_->handle, flags, nullptr); result != SQLITE_OK) {
        throw Error("Could not open database file: {} ({})", path, result);
    }
    connection_->lock = path_lock(path);
    sqlite3_busy_timeout(connection_->handle, kBusyWaitMs);
    // The setting belongs to the connection and is not stored in the file, so it is made at each
    // opening.
    if (sync == Sync::Skip) {
        const std::scoped_lock turn(*connection_->lock);
        connection_->execute("pragma synchronous = off");
    }
}

// Stands here because Connection must be a complete type when unique_ptr deletes it.
Database::~Database() = default;

void Database::transaction(const std::function<void()>& work) {
    const std::scoped_lock turn(*connection_->lock);
    // SQLite is in autocommit mode only outside a transaction, which tells an outer call from a
    // nested one. The lock must be held before asking.
    const bool outermost = sqlite3_get_autocommit(connection_->handle);
    // Taking the write lock at the start lets a busy file fail before any work is done. Nested
    // savepoints can share one name, because SQLite acts on the latest. A failure here leaves
    // nothing to undo, so it stays outside the try.
    connection_->execute(outermost ? "begin immediate" : "savepoint nested");
    try {
        work();
        // A failed commit also reaches the handler, since it can leave the transaction open.
        connection_->execute(outermost ? "commit" : "release nested");
    } catch (...) {
        // This may fail in turn, because SQLite rolls back by itself after some errors.
        const char* undo = outermost ? "rollback" : "rollback to nested; release nested";
        // Rolling back to a savepoint keeps it on the stack, hence the release after it.
        // sqlite3_exec runs both commands and its result is ignored, so the first error is the one
        // passed on.
        sqlite3_exec(connection_->handle, undo, nullptr, nullptr, nullptr);
        throw;
    }
}

bool Database::has_table(const TableLayout& table) {
    const std::scoped_lock turn(*connection_->lock);
    return !connection_->column_names(table).empty();
}

// An existing table is only widened: no column is dropped or changed in type. Old rows hold NULL
// in a new column, which reads as 0 or empty.
void Database::create_table(const TableLayout& table) {
    const std::scoped_lock turn(*connection_->lock);
    const auto present = connection_->column_names(table);
    if (present.empty()) return connection_->execute(create_sql(table));
    for (const Column& column : table.columns) {
        // SQLite takes names that differ only in letter case for the same column and would refuse
        // to add the second.
        if (std::ranges::count(present, to_lower(column.name)) > 0) continue;
        connection_->execute(
            fmt::format("alter table [{}] add column [{}] {}", table.name, column.name, sql_type(column.type)));
    }
}

void Database::drop_table(const TableLayout& table) {
    const std::scoped_lock turn(*connection_->lock);
    connection_->execute(fmt::format("drop table if exists [{}]", table.name));
}

std::int64_t Database::insert(const TableLayout& table, const void* record) {
    const std::scoped_lock turn(*connection_->lock);
    Statement statement(connection_->handle, insert_sql(table));
    insert_record(statement, table, record);
    // Has to be asked under the same lock, before another insert on this connection changes the
    // answer.
    return sqlite3_last_insert_rowid(connection_->handle);
}

std::vector<std::int64_t> Database::insert_all(const TableLayout& table, const void* records, std::size_t count,
                                               std::size_t stride) {
    std::vector<std::int64_t> ids;
    // The transaction takes the lock itself, and one compiled statement serves all the records.
    transaction([&] {
        Statement statement(connection_->handle, insert_sql(table));
        for (std::size_t i = 0; i < count; ++i) {
            // The record type is unknown here, so the caller's stride finds each one: with 48
            // bytes, record 2 starts at byte 96.
            insert_record(statement, table, static_cast<const std::byte*>(records) + i * stride);
            if (table.auto_increment) ids.push_back(sqlite3_last_insert_rowid(connection_->handle));
        }
    });
    return ids;
}

bool Database::update(const TableLayout& table, const void* record) {
    const std::scoped_lock turn(*connection_->lock);
    Statement statement(connection_->handle, update_sql(table));
    // Binds the key along with the rest, as the where clause refers to it by its own place.
    statement.bind_record(table, record);
    return statement.run();
}

void Database::remove(const TableLayout& table, const void* record) {
    const Column& key = require_key(table, "delete");
    const std::scoped_lock turn(*connection_->lock);
    Statement statement(connection_->handle, fmt::format("delete from [{}] where [{}] = ?", table.name, key.name));
    // The SQL has a single parameter, so the key goes to 1 whatever its place in the layout. A key
    // that no row has is no error.
    statement.bind(1, key, record);
    statement.run();
}

// The lock is held during the callbacks too. Since record is overwritten by the next row, the
// callback must take what it needs before it returns.
void Database::read(const TableLayout& table, const RowFilter& filter, void* record,
                    const std::function<bool()>& next) {
    const std::scoped_lock turn(*connection_->lock);
    Statement statement(connection_->handle, select_sql(table, filter));
    int place = 0;
    for (const auto& condition : filter.conditions) {
        // The alternative held by the variant picks the overload. The bound texts stay in the
        // filter, which outlives the statement.
        std::visit([&](const auto& value) { statement.bind(++place, value); }, condition.value);
    }
    // Without rows the record stays untouched and the callback is not called.
    if (!statement.step()) return;
    const auto indexes = statement.indexes_of(table);  // only a step makes sure that the schema is the current one
    do {
        for (std::size_t i = 0; i < indexes.size(); ++i) statement.read(indexes[i], table.columns[i], record);
    } while (next() && statement.step());
}

void Database::merge_from(Database& source, const TableLayout& table) {
    const Column& key = require_key(table, "update");
    // Text keys are filtered with "is not", which lets NULL through, while ">= 0" drops NULL as
    // well as negative numbers. In rowid order, the later of two source rows with one key wins.
    const auto select = fmt::format("select * from [{}] where [{}] {} order by _rowid_", table.name, key.name,
                                    key.type == ColumnType::Text ? "is not ''" : ">= 0");
    // Taking both locks in one step avoids a deadlock with a merge in the opposite direction.
    const std::scoped_lock turns(*source.connection_->lock, *connection_->lock);
    transaction([&] {
        Statement rows(source.connection_->handle, select);
        if (!rows.step()) return;
        // Runs only once a row is there, so an empty source creates no table. It must come before
        // the statements below, which need the table and all its columns.
        create_table(table);
        const auto indexes = rows.indexes_of(table);
        Statement update(connection_->handle, update_sql(table)), insert(connection_->handle, insert_sql(table));
        // Update and insert number their parameters alike, so one binding loop serves both. A
        // column that the source lacks is bound as NULL.
        const auto write_row = [&](Statement& statement) {
            int place = 0;
            for (const int index : indexes) {
                index < 0 ? statement.bind_null(++place) : statement.bind_from(++place, rows, index);
            }
            return statement.run();
        };
        do {
            // An update that finds no row means a new key, so the row is inserted. This does not
            // go through insert_record, so the source's key is kept even where the table makes its
            // own.
            if (!write_row(update)) write_row(insert);
        } while (rows.step());
    });
}

}  // namespace tamri
