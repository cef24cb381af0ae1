#pragma once

#include <optional>

#include "data/database.hpp"

namespace tamri {

namespace detail {
/// The connection, or an Error when it was never opened or has been closed.
std::shared_ptr<Database> open_connection(const std::weak_ptr<Database>& database);
/// Stores the id that the database made in the record's key.
void set_key(const TableLayout& table, void* record, std::int64_t id);
}  // namespace detail

/// Rows of one table that are yet to be read: each walk or `to_vector` reads them anew, so the repository must still
/// be open. It converts to a vector.
///
///     auto newest = repository.getTableQuerry().where("appid",
///     id).order_by_descending("add_time").take(5).to_vector();
template <class T>
class TableQuery {
public:
    using Predicate = std::function<bool(const T&)>;

    explicit TableQuery(std::weak_ptr<Database> database, Predicate predicate = {})
        : database_(std::move(database)), predicate_(std::move(predicate)) {}

    TableQuery where(std::string column, Compare compare, SqlValue value) const {
        auto narrowed = *this;
        narrowed.filter_.conditions.push_back({std::move(column), compare, std::move(value)});
        return narrowed;
    }
    TableQuery where(std::string column, SqlValue value) const {
        return where(std::move(column), Compare::Equal, std::move(value));
    }
    TableQuery order_by(std::string column, bool descending = false) const {
        auto ordered = *this;
        ordered.filter_.order.push_back({std::move(column), descending});
        return ordered;
    }
    TableQuery order_by_descending(std::string column) const { return order_by(std::move(column), true); }
    TableQuery take(int count) const {
        auto limited = *this;
        limited.filter_.limit = count;
        return limited;
    }

    std::vector<T> to_vector() const { return read(false); }
    operator std::vector<T>() const { return to_vector(); }
    std::optional<T> first() const {
        auto rows = read(true);
        if (rows.empty()) return std::nullopt;
        return std::move(rows.front());
    }

    auto begin() {
        walked_ = to_vector();
        return walked_.begin();
    }
    auto end() { return walked_.end(); }

private:
    std::vector<T> read(bool only_first) const {
        std::vector<T> rows;
        T row{};
        detail::open_connection(database_)->read(table_layout<T>(), filter_, &row, [&] {
            if (predicate_ && !predicate_(row)) return true;
            rows.push_back(std::move(row));
            return !only_first;
        });
        return rows;
    }

    std::weak_ptr<Database> database_;
    Predicate predicate_;
    RowFilter filter_;
    std::vector<T> walked_;
};

/// The table of the record type T in one database file. It needs no engine, and any one thread may use it.
/// A missing value reads as the empty text, 0 or no bytes. Failures are Errors. The connection ends with the object.
template <class T>
class DbRepository {
public:
    using Predicate = std::function<bool(const T&)>;

    DbRepository() = default;
    /// Works on the connection of another repository, so that one transaction can span several tables.
    explicit DbRepository(std::shared_ptr<Database> database) : database_(std::move(database)) {}

    /// Opens a file of the database folder, creating it when missing.
    void DataService(std::string_view DatabaseName, Sync sync = Sync::Wait) {
        CreateDb(database_path(DatabaseName), sync);
    }
    /// The same for a full path.
    void CreateDb(const std::string& dbPath, Sync sync = Sync::Wait) {
        database_ = std::make_shared<Database>(dbPath, sync);
    }
    /// Throws when the repository is not open.
    void Close() {
        database();
        database_.reset();
    }
    bool is_open() const { return database_ != nullptr; }
    std::shared_ptr<Database> database() const { return detail::open_connection(database_); }

    bool has_table() const { return database()->has_table(table()); }
    /// Creates the table, or adds the columns that it lacks.
    void CreateTable() { database()->create_table(table()); }
    void DropTable() { database()->drop_table(table()); }

    /// A key that the database makes is written back into a record that is not const.
    void Insert(T& instance) {
        const auto id = database()->insert(table(), &instance);
        if (table().auto_increment) detail::set_key(table(), &instance, id);
    }
    void Insert(const T& instance) { database()->insert(table(), &instance); }
    /// All rows or none.
    void InsertAll(std::vector<T>& rows) {
        const auto ids = database()->insert_all(table(), rows.data(), rows.size(), sizeof(T));
        for (std::size_t i = 0; i < ids.size(); ++i) detail::set_key(table(), &rows[i], ids[i]);
    }
    void InsertAll(const std::vector<T>& rows) { database()->insert_all(table(), rows.data(), rows.size(), sizeof(T)); }
    /// By key; without such a row nothing happens.
    void Update(const T& t) { database()->update(table(), &t); }
    void Delete(const T& instance) { database()->remove(table(), &instance); }
    /// Updates the row with the record's key, or inserts one.
    void upsert(const T& row) {
        if (!database()->update(table(), &row)) Insert(row);
    }
    void transaction(const std::function<void()>& work) { database()->transaction(work); }

    /// The rows that pass `func`, in storage order.
    TableQuery<T> Select(Predicate func = {}) const { return TableQuery<T>(database_, std::move(func)); }
    std::optional<T> SelectOne(Predicate func) const { return Select(std::move(func)).first(); }
    TableQuery<T> getTableQuerry() const { return Select(); }
    /// The row with that key, without reading the others.
    std::optional<T> find(SqlValue key) const { return Select().where(table().key, std::move(key)).first(); }

private:
    static const TableLayout& table() { return table_layout<T>(); }

    std::shared_ptr<Database> database_;
};

/// A repository on the file `name` of the database folder, whose table exists.
template <class T>
DbRepository<T> open_table(std::string_view name = kMainDatabase, Sync sync = Sync::Wait) {
    DbRepository<T> repository;
    repository.DataService(name, sync);
    repository.CreateTable();
    return repository;
}

/// The rows of T in the file `name` of the database folder that pass `func`; none if it has no such table.
template <class T>
std::vector<T> read_table(std::string_view name = kMainDatabase, typename DbRepository<T>::Predicate func = {}) {
    DbRepository<T> repository;
    repository.DataService(name);
    return repository.has_table() ? repository.Select(std::move(func)).to_vector() : std::vector<T>();
}

}  // namespace tamri
