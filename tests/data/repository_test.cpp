/*
 * Tests the table layer on real SQLite files: layouts, queries, failures, threads, the merging of
 * update tables into the main database, and the authoring tools that fill tables. Most tests write
 * through open_table and then look at the file through sql(), which has a connection of its own
 * and so sees what was really stored. Expected rows stand in storage order, so they also tell
 * whether a row was changed in place or put in anew.
 */
#include "data/repository.hpp"

#include <sqlite3.h>
#include <thread>

#include "data/authoring.hpp"
#include "data/data_test.hpp"
#include "data/records/content.hpp"
#include "data/records/modules.hpp"
#include "data/records/user.hpp"
#include "support/present.hpp"

namespace tamri {
namespace {

using testing::ElementsAre;
using testing::FloatEq;
using testing::IsEmpty;

/// Runs SQL on a file of the database folder as another program would, and gives each row as one text.
std::vector<std::string> sql(const char* file, const char* statements) {
    sqlite3* database = nullptr;
    // Creates the file if it is absent, so a test may begin with sql() and make a table by hand.
    sqlite3_open(database_path(file).c_str(), &database);
    std::vector<std::string> rows;
    // Captures nothing, because only then does a lambda convert to the plain function pointer that
    // SQLite takes. The vector comes in through the void pointer instead, and returning 0 asks for
    // the next row.
    const auto add_row = [](void* rows, int count, char** values, char**) {
        auto& row = static_cast<std::vector<std::string>*>(rows)->emplace_back();
        // A row of 'x' and null becomes "x|NULL". A stored text "NULL" would look the same.
        for (int i = 0; i < count; ++i) row += fmt::format("{}{}", i ? "|" : "", values[i] ? values[i] : "NULL");
        return 0;
    };
    // EXPECT rather than ASSERT, so that the connection is closed after a failure too. The message
    // must be fetched before that, as it belongs to the connection.
    EXPECT_EQ(sqlite3_exec(database, statements, add_row, &rows, nullptr), SQLITE_OK) << sqlite3_errmsg(database);
    sqlite3_close(database);
    return rows;
}

std::vector<std::string> names(const std::vector<AbInfo>& rows) {
    std::vector<std::string> all;
    all.reserve(rows.size());
    for (const AbInfo& row : rows) all.push_back(row.ab_name);
    return all;
}

using Repository = DataTest;

/// The columns of a table in order: a key is marked "*", and a type other than varchar follows its name.
std::string layout_of(const std::string& table) {
    // An integer key rm_id comes out as "rm_id:integer*". The aggregate gives one row even for a
    // table that does not exist, whose layout then reads "NULL", so front() has a row to take.
    constexpr const char* kColumns =
        "select group_concat(name || iif(type = 'varchar', '', ':' || lower(type)) || iif(pk, '*', ''), ' ') "
        "from pragma_table_info('{}')";
    return sql(kMainDatabase, fmt::format(kColumns, table).c_str()).front();
}

// Opens the tables one after the other, in the order of the type arguments; opening is what
// creates them.
template <class... Records>
void create_tables() {
    (open_table<Records>(), ...);
}

TEST_F(Repository, LaysTablesOutAsTheServerDoes) {
    create_tables<GetStructList, GetSubModel, GetStructAbList, GetTextureModelList, noun_no_info, LayserSubModel,
                  RightMenuModel, RightMenuLayerModel, ModelRelationModel, CommonAssetLib, AbInfo, Abfiles,
                  TableVersions, FixTabs, SignNewInfo, StartStopInfo, StartStopTex, texture_mask, AcupointInfo,
                  AcuListInfo, AcuNounSubmodel, AcuSubmodel, AcuLine, MotorAnatomy, MotorAnatomy_submodel, MarkNoun,
                  Sheet2, Sheet1, TriggerSubmodel, skin, binglicamera, bookmark, BookMarkInfo, CommandList>();
    // The content server makes these files too, so every name, order and type is fixed.
    const std::pair<const char*, const char*> tables[] = {
        {"GetStructList",
         "nounNo* camPos camParentRot camParentPos nounName rm_list collection_b nounType submodelList cameraDistance"},
        {"GetSubModel", "name* enName description submodelId chName partitionName"},
        {"GetStructAbList", "ab_list id* plat replace_app_id app_id level"},
        {"GetTextureModelList", "tex_name* model_list"},
        {"noun_no_info", "sn_id* noun_no sign_new_ids text_pair_list"},
        {"LayserSubModel", "id* layer_id sm_id sm_Name"},
        {"RightMenuModel",
         "rm_id:integer* rm_name add_img remove_img normal_img disable_img add_img_en remove_img_en normal_img_en "
         "disable_img_en"},
        {"RightMenuLayerModel", "layer:integer layer_id* rm_id:integer"},
        {"ModelRelationModel", "id:integer* name ch_name hide_id"},
        {"CommonAssetLib", "id:integer* ab_name url version type platform load_type"},
        {"AbInfo", "ab_name* submodel_list"},
        {"Abfiles", "file_name* head"},
        {"TableVersions", "table_name* version"},
        {"FixTabs", "tab_name*"},
        {"SignNewInfo", "id* sm_name sm_ch_name sm_en_name r g b description camera_params high_r high_g high_b"},
        {"StartStopInfo", "mod_name* ch_name en_name qr qb qg zr zb zg start_desc stop_desc camera_params"},
        {"StartStopTex", "bone_name main_tex mask_tex"},
        {"texture_mask", "id:integer* name tex_data:blob"},
        {"AcupointInfo",
         "sm_type transparency sm_em_name handle id* sm_name position cure iso_code partition_name sm_ch_name "
         "camera_params"},
        {"AcuListInfo", "noun_no line_list camera_params ids"},
        {"AcuNounSubmodel", "no id* qiu zhen"},
        {"AcuSubmodel",
         "no guijing texing code zhouwei dingwei name caozuo zhuzhi qiu yincang_muscle zhen* yincang pai_location "
         "acu_camera is_jinxue"},
        {"AcuLine", "id* line no"},
        {"MotorAnatomy",
         "ID* NameEng NameCng Details ModelName MuscleName MuscleNameCng SecondaryMuscleName StageFrame ModelPosition "
         "MainMuscleName JointName MaxAngle"},
        {"MotorAnatomy_submodel", "ID* ChineseName ModelName EnglishName"},
        {"MarkNoun", "mark_noun_no* fy_name map_name mark_id sm_name_list camera_params nail_model_name"},
        {"Sheet2", "nail_id* nail_no camera_params nail_name"},
        {"Sheet1", "id cn_name"},
        {"TriggerSubmodel",
         "trigger_id* en_name ch_name tenton_quyu camera_params trigger_no noun_no hide_muscle height_muscle "
         "hide_showsolo"},
        {"skin", "cn_name name cfd"},
        {"binglicamera", "bingliname* camera_params"},
        {"bookmark", "id mb_id add_time* name icon appid mark first type"},
        {"BookMarkInfo",
         "id:integer* bookmarkName bookmarkType cameraParams:blob modelState:blob btnState:blob bookmarkPicture:blob "
         "type"},
        {"CommandList", "id:integer* modelInfo:blob"},
    };
    for (const auto& [table, columns] : tables) EXPECT_EQ(layout_of(table), columns) << table;
    // With autoincrement SQLite does not give out the key of a deleted row again. The other
    // integer keys must do without it, as the word would change the stored table definition.
    EXPECT_THAT(sql(kMainDatabase, "select name from sqlite_master where sql like '%autoincrement%'"),
                ElementsAre("BookMarkInfo"));
}

TEST_F(Repository, StoresEveryKindOfValueAndWritesMadeKeysBack) {
    auto table = open_table<BookMarkInfo>("Command.db");
    // The quote would end the string if the name were pasted into the statement, and the zero
    // bytes would cut the blob short if it were handled as C text. The id of 40 is not kept, as
    // the database makes this key.
    BookMarkInfo first{.id = 40, .bookmarkName = "股骨'); drop table BookMarkInfo; --", .modelState = {0, 1, 255, 0}};
    table.Insert(first);
    // Finds the row by the key that Insert wrote back into `first`, so it would miss if the 40
    // were still there.
    table.Delete(first);
    table.Insert(first);
    std::vector<BookMarkInfo> more(2);
    table.InsertAll(more);
    // The first insert got 1 and was deleted. Since 1 is not given out again, the second insert
    // gets 2 and the batch 3 and 4.
    EXPECT_THAT((std::array{first.id, more[0].id, more[1].id}), ElementsAre(2, 3, 4));

    const auto stored = table.getTableQuerry().where("bookmarkName", first.bookmarkName).to_vector();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].modelState, first.modelState);
    // Row 3 was stored with an empty blob and must read back as empty.
    EXPECT_THAT(present(table.find(3)).modelState, IsEmpty());
}

TEST_F(Repository, ReadsAndExtendsForeignTables) {
    // A table as another program might make it: a column of its own, one name in other capitals,
    // an integer where the record has text, and three columns missing.
    sql(kMainDatabase,
        "create table GetSubModel (extra, name, ENNAME, submodelId integer);"
        "insert into GetSubModel values ('x', 'Femur', 'thigh bone', 12), ('y', 'Tibia', 'shin', null)");
    // Reading takes the table as it is. ENNAME, however, is not matched here: enName comes out
    // empty.
    const auto rows = read_table<GetSubModel>();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(to_json_text(rows[0]),
              R"({"name":"Femur","enName":"","description":"","submodelId":"12","chName":"","partitionName":""})");
    // A null reads as empty text, just as a missing column does.
    EXPECT_EQ(rows[1].submodelId, "");

    // Opening for writing adds what is missing at the end and keeps the rows. Column names in
    // SQLite ignore case, so ENNAME already serves as enName and only description, chName and
    // partitionName are added, which makes seven values.
    open_table<GetSubModel>();
    EXPECT_THAT(sql(kMainDatabase, "select * from GetSubModel limit 1"),
                ElementsAre("x|Femur|thigh bone|12|NULL|NULL|NULL"));
}

TEST_F(Repository, QueriesKeepStorageOrderAndReadAnewOnEachWalk) {
    auto table = open_table<AbInfo>();
    table.InsertAll({{"c", "1"}, {"a", "2"}, {"b", "1"}});
    // Holds the question and not the rows: each use below walks the table again.
    const auto ones = table.Select([](const AbInfo& row) { return row.submodel_list == "1"; });
    EXPECT_THAT(names(ones), ElementsAre("c", "b"));
    table.Update({"a", "1"});
    // An update whose key is not there adds no row and is no error.
    table.Update({"absent", "1"});
    // "a" now fits as well and appears in its old place between the others, since an update does
    // not move a row.
    EXPECT_THAT(names(ones), ElementsAre("c", "a", "b"));
    // The first fit in storage order: "c" is not below "c", and "a" comes before "b".
    EXPECT_EQ(present(table.SelectOne([](const AbInfo& row) { return row.ab_name < "c"; })).ab_name, "a");

    const auto query = table.getTableQuerry();
    // A filter alone does not sort, so "c" stays before "b".
    EXPECT_THAT(names(query.where("ab_name", Compare::Greater, "a")), ElementsAre("c", "b"));
    EXPECT_THAT(names(query.order_by_descending("ab_name").take(2)), ElementsAre("c", "b"));
    // SQL cannot take a column name as a bound value, so a name that is not a column has to be
    // refused before it gets into a statement.
    EXPECT_THAT([&] { query.order_by("1; drop table AbInfo").first(); }, FailsWith("no column"));

    // The query still depends on the open table, so using it after Close is an error and not an
    // empty result.
    table.Close();
    EXPECT_THAT([&] { ones.first(); }, FailsWith("not open"));
}

TEST_F(Repository, FailuresCarryTheirReasonAndChangeNothing) {
    auto table = open_table<AbInfo>();
    table.Insert({"a", "old"});
    EXPECT_THAT([&] { table.Insert({"a", "new"}); }, FailsWith("UNIQUE constraint"));
    // "b" goes in before "a" collides with the stored row. The whole batch is undone, so "b" must
    // not be found below.
    EXPECT_THAT(([&] { table.InsertAll({{"b"}, {"a"}}); }), FailsWith("UNIQUE constraint"));
    EXPECT_THAT(sql(kMainDatabase, "select * from AbInfo"), ElementsAre("a|old"));

    // The layout of skin marks no key, so there is nothing to tell which row is meant.
    EXPECT_THAT([] { open_table<skin>().Update({}); }, FailsWith("Cannot update skin: it has no PK"));
    EXPECT_THAT([] { open_table<skin>().Delete({}); }, FailsWith("Cannot delete skin: it has no PK"));
    EXPECT_THAT([] { DbRepository<skin>().Close(); }, FailsWith("not open"));
    EXPECT_THAT([&] { table.CreateDb(""); }, FailsWith("Must be specified"));
    EXPECT_THAT([&] { table.DataService("absent/x.db"); }, FailsWith("Could not open database file: "));
    // A name may not climb out of the database folder.
    EXPECT_THAT([&] { table.DataService("../x.db"); }, FailsWith("leads out"));
    // SQLite looks at the header of a file only when it first reads, so the refusal is expected
    // from reading a table.
    write_file(database_path("noise.db"), noise(5000));
    EXPECT_THAT([] { read_table<skin>("noise.db"); }, FailsWith("not a database"));
}

TEST_F(Repository, ConnectionsOnSeveralThreadsTakeTurns) {
    {
        constexpr int kWriters = 4;
        // Leaving the block joins the threads, so the count below is taken after the last insert.
        std::vector<std::jthread> writers;
        writers.reserve(kWriters);
        for (int writer = 0; writer < kWriters; ++writer) {
            // Takes `writer` by value, since the loop changes it while the thread runs. Each
            // insert opens a connection of its own, and the ids do not meet: writer 3 uses 150 to
            // 199. An insert that gave up on a locked file would throw, and an exception leaving a
            // thread ends the program.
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
    // "changed" exists on both sides, "new" only here, and the row with an empty key must be left
    // out.
    open_table<AbInfo>("temp.db").InsertAll({{"new", "Femur,Ulna"}, {"changed", "Tibia"}, {"", "no key"}});
    // A null key is not an empty one: this row is merged. SQLite allows several null keys in such
    // a table, so the second round could add it again.
    sql("temp.db", "insert into AbInfo values (null, null)");
    // Of the two ids only 0 is taken over; the negative one is left out.
    open_table<ModelRelationModel>("temp.db").InsertAll({{-1, "ignored"}, {0, "taken"}});

    // The second round must change nothing.
    for (int round = 0; round < 2; ++round) PublicTools::update_ab_info_db("temp.db");
    PublicTools::update_ModelRelationModel_db("temp.db");
    // temp.db has no such table, which must pass without an error.
    PublicTools::update_SignNewInfo_db("temp.db");
    // "changed" keeps its place before "new", so the merge alters the row where it stands instead
    // of deleting it and adding it again.
    EXPECT_THAT(sql(kMainDatabase, "select * from AbInfo"),
                ElementsAre("kept|Femur,", "changed|Tibia", "new|Femur,Ulna", "NULL|NULL"));
    EXPECT_THAT(sql(kMainDatabase, "select name from ModelRelationModel"), ElementsAre("taken"));

    // Turns the rows round, from submodel to bundle, and the first bundle to name a submodel keeps
    // it. "Femur," splits into "Femur" and "", both from "kept"; "Femur,Ulna" then adds only
    // "Ulna".
    PublicTools::Model_AB_dic_update(kMainDatabase);
    EXPECT_EQ(PublicClass::Model_AB_dic, (PublicClass::ByName<std::string>{
                                             {"Femur", "kept"}, {"", "kept"}, {"Tibia", "changed"}, {"Ulna", "new"}}));

    // No FixTabs table yet, which gives an empty list. Later the empty name is dropped and the
    // others keep their storage order.
    EXPECT_THAT(PublicTools::get_table_list("temp.db"), IsEmpty());
    open_table<FixTabs>("temp.db").InsertAll({{"Z"}, {""}, {"A"}});
    EXPECT_THAT(PublicTools::get_table_list("temp.db"), ElementsAre("Z", "A"));
}

TEST_F(TableMerge, AFailureMergesNoRow) {
    // Made by hand for its check: "a" passes and "b" fails, so an "a" left behind would show a
    // merge that was not undone.
    sql(kMainDatabase, "create table AbInfo (ab_name primary key, submodel_list check (submodel_list <> 'bad'))");
    open_table<AbInfo>("temp.db").InsertAll({{"a", "good"}, {"b", "bad"}});
    EXPECT_THAT([] { PublicTools::update_ab_info_db("temp.db"); }, FailsWith("CHECK constraint"));
    EXPECT_THAT(read_table<AbInfo>(), IsEmpty());
}

TEST_F(TableMerge, TheTaskMergesARowAFrame) {
    std::vector<float> reports;
    const auto merge = [&] {
        // The lambda runs more than once, and each run must see only its own reports.
        reports.clear();
        return finish(
            UpdateDb<AbInfo>::Update_db("medical/P1.db", "ab_name", [&](float share) { reports.push_back(share); }));
    };
    // With nothing to merge, the task still reports its start and its end.
    merge();
    EXPECT_THAT(reports, ElementsAre(0, 1));

    open_table<AbInfo>().Insert({"b", "old"});
    open_table<AbInfo>("medical/P1.db").InsertAll({{"a", "1"}, {"", "no key"}, {"b", "2"}, {"c", "3"}});
    EXPECT_GE(merge(), 4);
    // The row without a key does not count. The other three share 0.9, so each adds 0.3, and 1
    // comes at the end.
    EXPECT_THAT(reports, ElementsAre(0, FloatEq(0.3f), FloatEq(0.6f), FloatEq(0.9f), 1));
    // "b" was there before and keeps its place; "a" and "c" join behind it.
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
    // The row of a picture that is gone stays, and the changed one keeps its id, so ids noted
    // elsewhere still lead to the same name.
    std::filesystem::remove(folder / "masks/a.png");
    write_file(folder / "masks/b.png", "new B");
    store();
    EXPECT_THAT(sql("s.db", "select * from texture_mask"), ElementsAre("1|a.png|A", "2|b.png|new B"));
}

TEST_F(Authoring, BookmarksGetThePictureOfTheirName) {
    open_table<bookmark>().InsertAll(
        {{.add_time = "1", .name = "knee"}, {.add_time = "2", .name = "hip", .icon = "old"}});
    // The texture is found by its key, which equals the name of the bookmark. Nothing has the key
    // "hip", so that row keeps its icon and is named in the log.
    make_node("Tool").add<SaveBase64ToDb>().textures["knee"] = std::make_shared<Texture>(Image(3, 2, colors::kRed));
    // The component works as frames pass, so the table is read only after this.
    frames();
    const auto rows = read_table<bookmark>();
    // Decodes the icon and compares its width of 3, so the test does not depend on the exact bytes
    // of the encoder.
    EXPECT_EQ(decode_image(from_base64(rows[0].icon)).width, 3);
    EXPECT_EQ(rows[1].icon, "old");
    EXPECT_TRUE(logged("not replace hip"));
}

}  // namespace
}  // namespace tamri
