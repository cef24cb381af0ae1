#include "data/repository.hpp"

#include <sqlite3.h>
#include <thread>

#include "data/authoring.hpp"
#include "data/data_test.hpp"
#include "data/records/content.hpp"
#include "data/records/modules.hpp"
#include "data/records/user.hpp"

namespace tamri {
namespace {

using testing::ElementsAre;
using testing::FloatEq;
using testing::IsEmpty;

/// Runs SQL on a file of the database folder as another program would, and gives each row as one text.
std::vector<std::string> sql(const char* file, const char* statements) {
    sqlite3* database = nullptr;
    sqlite3_open(database_path(file).c_str(), &database);
    std::vector<std::string> rows;
    const auto add_row = [](void* rows, int count, char** values, char**) {
        auto& row = static_cast<std::vector<std::string>*>(rows)->emplace_back();
        for (int i = 0; i < count; ++i) row += fmt::format("{}{}", i ? "|" : "", values[i] ? values[i] : "NULL");
        return 0;
    };
    EXPECT_EQ(sqlite3_exec(database, statements, add_row, &rows, nullptr), SQLITE_OK) << sqlite3_errmsg(database);
    sqlite3_close(database);
    return rows;
}

std::vector<std::string> names(const std::vector<AbInfo>& rows) {
    std::vector<std::string> all;
    for (const AbInfo& row : rows) all.push_back(row.ab_name);
    return all;
}

using Repository = DataTest;

TEST_F(Repository, LaysTablesOutAsTheServerDoes) {
    open_table<RightMenuLayerModel>();
    open_table<CommandList>();
    EXPECT_THAT(sql(kMainDatabase, "select name, lower(type), pk from pragma_table_info('RightMenuLayerModel')"),
                ElementsAre("layer|integer|0", "layer_id|varchar|1", "rm_id|integer|0"));
    EXPECT_THAT(sql(kMainDatabase, "select name, lower(type), pk from pragma_table_info('CommandList')"),
                ElementsAre("id|integer|1", "modelInfo|blob|0"));
}

TEST_F(Repository, StoresEveryKindOfValueAndWritesMadeKeysBack) {
    auto table = open_table<BookMarkInfo>("Command.db");
    BookMarkInfo first{.id = 40, .bookmarkName = "股骨'); drop table BookMarkInfo; --", .modelState = {0, 1, 255, 0}};
    table.Insert(first);
    table.Delete(first);
    table.Insert(first);
    std::vector<BookMarkInfo> more(2);
    table.InsertAll(more);
    EXPECT_THAT((std::array{first.id, more[0].id, more[1].id}), ElementsAre(2, 3, 4));

    const auto stored = table.getTableQuerry().where("bookmarkName", first.bookmarkName).to_vector();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].modelState, first.modelState);
    EXPECT_THAT(table.find(3)->modelState, IsEmpty());
}

TEST_F(Repository, ReadsAndExtendsForeignTables) {
    sql(kMainDatabase,
        "create table GetSubModel (extra, name, ENNAME, submodelId integer);"
        "insert into GetSubModel values ('x', 'Femur', 'thigh bone', 12), ('y', 'Tibia', 'shin', null)");
    const auto rows = read_table<GetSubModel>();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(to_json_text(rows[0]),
              R"({"name":"Femur","enName":"","description":"","submodelId":"12","chName":"","partitionName":""})");
    EXPECT_EQ(rows[1].submodelId, "");

    open_table<GetSubModel>();
    EXPECT_THAT(sql(kMainDatabase, "select * from GetSubModel limit 1"),
                ElementsAre("x|Femur|thigh bone|12|NULL|NULL|NULL"));
}

TEST_F(Repository, QueriesKeepStorageOrderAndReadAnewOnEachWalk) {
    auto table = open_table<AbInfo>();
    table.InsertAll({{"c", "1"}, {"a", "2"}, {"b", "1"}});
    const auto ones = table.Select([](const AbInfo& row) { return row.submodel_list == "1"; });
    EXPECT_THAT(names(ones), ElementsAre("c", "b"));
    table.Update({"a", "1"});
    table.Update({"absent", "1"});
    EXPECT_THAT(names(ones), ElementsAre("c", "a", "b"));
    EXPECT_EQ(table.SelectOne([](const AbInfo& row) { return row.ab_name < "c"; })->ab_name, "a");

    const auto query = table.getTableQuerry();
    EXPECT_THAT(names(query.where("ab_name", Compare::Greater, "a")), ElementsAre("c", "b"));
    EXPECT_THAT(names(query.order_by_descending("ab_name").take(2)), ElementsAre("c", "b"));
    EXPECT_THAT([&] { query.order_by("1; drop table AbInfo").first(); }, FailsWith("no column"));

    table.Close();
    EXPECT_THAT([&] { ones.first(); }, FailsWith("not open"));
}

TEST_F(Repository, FailuresCarryTheirReasonAndChangeNothing) {
    auto table = open_table<AbInfo>();
    table.Insert({"a", "old"});
    EXPECT_THAT([&] { table.Insert({"a", "new"}); }, FailsWith("UNIQUE constraint"));
    EXPECT_THAT(([&] { table.InsertAll({{"b"}, {"a"}}); }), FailsWith("UNIQUE constraint"));
    EXPECT_THAT(sql(kMainDatabase, "select * from AbInfo"), ElementsAre("a|old"));

    EXPECT_THAT([] { open_table<skin>().Update({}); }, FailsWith("Cannot update skin: it has no PK"));
    EXPECT_THAT([] { open_table<skin>().Delete({}); }, FailsWith("Cannot delete skin: it has no PK"));
    EXPECT_THAT([] { DbRepository<skin>().Close(); }, FailsWith("not open"));
    EXPECT_THAT([&] { table.CreateDb(""); }, FailsWith("Must be specified"));
    EXPECT_THAT([&] { table.DataService("absent/x.db"); }, FailsWith("Could not open database file: "));
    EXPECT_THAT([&] { table.DataService("../x.db"); }, FailsWith("leads out"));
    write_file(database_path("noise.db"), noise(5000));
    EXPECT_THAT([] { read_table<skin>("noise.db"); }, FailsWith("not a database"));
}

TEST_F(Repository, ConnectionsOnSeveralThreadsTakeTurns) {
    {
        std::vector<std::jthread> writers;
        for (int writer = 0; writer < 4; ++writer) {
            writers.emplace_back([writer] {
                for (int i = 0; i < 50; ++i)
                    open_table<CommandList>("Command.db", Sync::Skip).Insert({writer * 50 + i});
            });
        }
    }
    EXPECT_EQ(read_table<CommandList>("Command.db").size(), 200u);
}

using TableMerge = DataTest;

TEST_F(TableMerge, UpdateRowsReplaceOrJoinTheMainOnes) {
    open_table<AbInfo>().InsertAll({{"kept", "Femur,"}, {"changed", "old"}});
    open_table<AbInfo>("temp.db").InsertAll({{"new", "Femur,Ulna"}, {"changed", "Tibia"}, {"", "no key"}});
    sql("temp.db", "insert into AbInfo values (null, null)");
    open_table<ModelRelationModel>("temp.db").InsertAll({{-1, "ignored"}, {0, "taken"}});

    for (int round = 0; round < 2; ++round) PublicTools::update_ab_info_db("temp.db");
    PublicTools::update_ModelRelationModel_db("temp.db");
    PublicTools::update_SignNewInfo_db("temp.db");
    EXPECT_THAT(sql(kMainDatabase, "select * from AbInfo"),
                ElementsAre("kept|Femur,", "changed|Tibia", "new|Femur,Ulna", "NULL|NULL"));
    EXPECT_THAT(sql(kMainDatabase, "select name from ModelRelationModel"), ElementsAre("taken"));

    PublicTools::Model_AB_dic_update(kMainDatabase);
    EXPECT_EQ(PublicClass::Model_AB_dic, (PublicClass::ByName<std::string>{
                                             {"Femur", "kept"}, {"", "kept"}, {"Tibia", "changed"}, {"Ulna", "new"}}));

    EXPECT_THAT(PublicTools::get_table_list("temp.db"), IsEmpty());
    open_table<FixTabs>("temp.db").InsertAll({{"Z"}, {""}, {"A"}});
    EXPECT_THAT(PublicTools::get_table_list("temp.db"), ElementsAre("Z", "A"));
}

TEST_F(TableMerge, AFailureMergesNoRow) {
    sql(kMainDatabase, "create table AbInfo (ab_name primary key, submodel_list check (submodel_list <> 'bad'))");
    open_table<AbInfo>("temp.db").InsertAll({{"a", "good"}, {"b", "bad"}});
    EXPECT_THAT([] { PublicTools::update_ab_info_db("temp.db"); }, FailsWith("CHECK constraint"));
    EXPECT_THAT(read_table<AbInfo>(), IsEmpty());
}

TEST_F(TableMerge, TheTaskMergesARowAFrame) {
    std::vector<float> reports;
    const auto merge = [&] {
        reports.clear();
        return finish(
            UpdateDb<AbInfo>::Update_db("medical/P1.db", "ab_name", [&](float share) { reports.push_back(share); }));
    };
    merge();
    EXPECT_THAT(reports, ElementsAre(0, 1));

    open_table<AbInfo>().Insert({"b", "old"});
    open_table<AbInfo>("medical/P1.db").InsertAll({{"a", "1"}, {"", "no key"}, {"b", "2"}, {"c", "3"}});
    EXPECT_GE(merge(), 4);
    EXPECT_THAT(reports, ElementsAre(0, FloatEq(0.3f), FloatEq(0.6f), FloatEq(0.9f), 1));
    EXPECT_THAT(sql(kMainDatabase, "select * from AbInfo"), ElementsAre("b|2", "a|1", "c|3"));
}

using Authoring = DataTest;

TEST_F(Authoring, MaskTexturesKeepTheirRowsWhenStoredAgain) {
    const auto store = [&] {
        MakeStaticDBTable<StartStopInfo>::SetTextureDataToDB(folder / "masks", database_path("s.db"));
    };
    write_file(folder / "masks/a.png", "A");
    write_file(folder / "masks/b.png", "B");
    store();
    std::filesystem::remove(folder / "masks/a.png");
    write_file(folder / "masks/b.png", "new B");
    store();
    EXPECT_THAT(sql("s.db", "select * from texture_mask"), ElementsAre("1|a.png|A", "2|b.png|new B"));
}

TEST_F(Authoring, BookmarksGetThePictureOfTheirName) {
    open_table<bookmark>().InsertAll(
        {{.add_time = "1", .name = "knee"}, {.add_time = "2", .name = "hip", .icon = "old"}});
    make_node("Tool").add<SaveBase64ToDb>().textures["knee"] = std::make_shared<Texture>(Image(3, 2, colors::kRed));
    frames();
    const auto rows = read_table<bookmark>();
    EXPECT_EQ(decode_image(from_base64(rows[0].icon)).width, 3);
    EXPECT_EQ(rows[1].icon, "old");
    EXPECT_TRUE(logged("not replace hip"));
}

}  // namespace
}  // namespace tamri
