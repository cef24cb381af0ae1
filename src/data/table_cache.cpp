#include "data/table_cache.hpp"

#include "core/global_state.hpp"
#include "core/settings.hpp"
#include "data/records/content.hpp"

namespace tamri {

GetStruct detail::table_query(const TableLayout& table) {
    const auto held = open_table<TableVersions>().find(table.name);
    return {.Version = held ? held->version : "-1",
            .device = settings().device_id,
            .os = platform_name(PublicClass::platform),
            .level = std::to_string(static_cast<int>(PublicClass::Quality)),
            .softVersion = PublicClass::get_version()};
}

bool detail::announce_rows(std::size_t count) {
    DebugLog::DebugLogInfo(count == 0
                               ? "Struct List data is null "
                               : "============读取数据库缓存更新，从远程拉取数据，更新版本号=================== ");
    return count > 0;
}

void detail::store_table_version(const std::shared_ptr<Database>& database, const TableLayout& table,
                                 const std::string& version) {
    DbRepository<TableVersions> ledger(database);
    ledger.CreateTable();
    ledger.upsert({table.name, version});
}

void detail::count_fetched_table() {
    ++PublicClass::data_list_count;
}

}  // namespace tamri
