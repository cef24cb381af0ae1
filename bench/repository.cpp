#include "data/repository.hpp"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "core/records.hpp"
#include "data/files.hpp"
#include "data/records/content.hpp"
#include "data/records/user.hpp"
#include "support/files.hpp"

namespace tamri {
namespace {

std::vector<CommonAssetLib> catalogue() {
    std::vector<CommonAssetLib> rows;
    for (int id = 0; id < 100'000; ++id) {
        const std::string name = fmt::format("archive{}.assetbundle", id);
        rows.push_back({id, name, "http://content.example/files/" + name, "12", "AB", "android", ""});
    }
    return rows;
}

template <class T>
DbRepository<T> table_at(const std::string& path, Sync sync = Sync::Wait) {
    DbRepository<T> table;
    table.CreateDb(path, sync);
    table.CreateTable();
    return table;
}

void insert_through_repository(const std::string& path, const std::vector<CommonAssetLib>& rows) {
    table_at<CommonAssetLib>(path).InsertAll(rows);
}

void insert_by_hand(const std::string& path, const std::vector<CommonAssetLib>& rows) {
    table_at<CommonAssetLib>(path);
    sqlite3* database = nullptr;
    sqlite3_stmt* insert = nullptr;
    sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_exec(database, "begin", nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(database, "insert into CommonAssetLib values (?, ?, ?, ?, ?, ?, ?)", -1, &insert, nullptr);
    for (const CommonAssetLib& row : rows) {
        int place = 1;
        sqlite3_bind_int(insert, place, row.id);
        for (const auto* text : {&row.ab_name, &row.url, &row.version, &row.type, &row.platform, &row.load_type}) {
            sqlite3_bind_text(insert, ++place, text->data(), std::ssize(*text), SQLITE_STATIC);
        }
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(database, "commit", nullptr, nullptr, nullptr);
    sqlite3_close(database);
}

/// The repository should take less than twice as long as the hand-written statement.
void Insert100000Rows(benchmark::State& state, decltype(insert_by_hand) insert) {
    const auto rows = catalogue();
    const TempFolder folder;
    for (auto _ : state) {
        std::filesystem::remove(folder / "rows.db");
        insert(folder / "rows.db", rows);
    }
    if (!table_at<CommonAssetLib>(folder / "rows.db").find(rows.back().id)) state.SkipWithError("rows are missing");
}
BENCHMARK_CAPTURE(Insert100000Rows, repository, insert_through_repository)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Insert100000Rows, by_hand, insert_by_hand)->Unit(benchmark::kMillisecond);

struct StructureState {
    std::string name;
    bool active = true, translucent = false, selected = false;
    vector3 position;
};
BOOST_DESCRIBE_STRUCT(StructureState, (), (name, active, translucent, selected, position))

/// What every operation on a whole body pays for its undo entry; it must stay well within a frame.
void StoreSnapshotOf2200Structures(benchmark::State& state) {
    const std::vector<StructureState> snapshot(2200, {"Left_flexor_digitorum_profundus"});
    const TempFolder folder;
    int id = 0;
    for (auto _ : state) {
        table_at<CommandList>(folder / "Command.db", Sync::Skip).Insert({++id, Tamri_DirFiles::Object2Bytes(snapshot)});
    }
}
BENCHMARK(StoreSnapshotOf2200Structures)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
}  // namespace tamri
