#include "data/repository.hpp"

#include "core/global_state.hpp"
#include "data/safe_path.hpp"
#include "engine/base/error.hpp"

namespace tamri {

std::string database_path(std::string_view name) {
    if (PublicClass::tamri_db_path.empty()) throw Error("There is no database folder for {} yet", name);
    return path_inside(PublicClass::tamri_db_path, name);
}

std::shared_ptr<Database> detail::open_connection(const std::weak_ptr<Database>& database) {
    if (auto open = database.lock()) return open;
    throw Error("The repository is not open");
}

void detail::set_key(const TableLayout& table, void* record, std::int64_t id) {
    const Column& key = *table.column(table.key);
    if (key.type == ColumnType::Integer) *static_cast<int*>(key.field_of(record)) = static_cast<int>(id);
    if (key.type == ColumnType::BigInteger) *static_cast<std::int64_t*>(key.field_of(record)) = id;
}

}  // namespace tamri
