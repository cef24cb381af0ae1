/*
 * Takes the app through its start against the test server: greeting, catalogue, downloads,
 * installation and the handing over of the resources. `offer` publishes a resource, `start` runs
 * one whole start, and the test then looks at the stored files, the opened tables and the number
 * of downloads. The data folder outlives a start, so a second start in the same test shows what
 * was kept and what is fetched again.
 */
#include "data/archive_store.hpp"
#include "frame/data_manager.hpp"
#include "frame/frame_test.hpp"
#include "frame/resource_step.hpp"
#include "frame/signals.hpp"
#include "support/present.hpp"

namespace tamri {
namespace {

using testing::Contains;
using testing::ElementsAre;

class StartUp : public FrameTest {
protected:
    StartUp() {
        // Stays empty, since `start` only asks whether this scene became active, which is its sign
        // that the app gave up.
        scenes().define("SceneSwitch", [] {});
        scenes().define("DownLoadCommonData", [] {
            Node& node = make_node("StartUp");
            node.add<DataManager>();
            node.add<LinkStart>().showProgress = make_loading_panel();
        });
        frame_signals().resources_ready.connect([this](const auto& catalogue) {
            // Set even for an empty catalogue, so that "nothing to hand over" differs from "not
            // handed over yet".
            handed.emplace();
            for (const auto& resource : catalogue) handed->push_back(resource.name);
        });
    }

    /// Adds a resource to the server's catalogue, or gives it a new version.
    void offer(const std::string& name, const std::string& type, const Bytes& bytes, const char* platform = "android") {
        // A known name keeps its row, and so its place in the catalogue. The tests compare names
        // in the order in which they were first offered.
        auto row = std::ranges::find(rows_, name, &CommonAssetLib::ab_name);
        if (row == rows_.end()) row = rows_.emplace(row);
        // One counter serves all resources and also names the file: after offers of a.dat and
        // content.update the server has r1 and r2. A new version therefore never reuses an
        // address.
        const std::string version = std::to_string(++edition_);
        *row = {edition_, name, serve("r" + version, bytes), version, type, platform, ""};
        write_file(content / "resources.json", json_text({{"maxVersion", version}, {"List", to_json_value(rows_)}}));
    }

    void create() {
        install_settings(given);
        // Requests and result are cleared before the scene loads, so that `downloads` counts this
        // start alone and `start` cannot end on the previous result.
        services.clear_requests();
        handed.reset();
        scenes().load("DownLoadCommonData");
        frames(2);
    }

    /// One whole start. False if the app gave up.
    bool start() {
        create();
        DataManager::instance->initStartFACE();
        // Both outcomes end the wait. Giving up is not a failed expectation here, as some tests
        // want it, but running out of frames is.
        EXPECT_TRUE(frames_until([this] { return handed || scenes().active() == "SceneSwitch"; }));
        return handed.has_value();
    }

    static std::string chinese_name(const char* structure) {
        // An unknown structure gives "" as well, which is how a test sees that an update has not
        // been merged.
        return open_table<GetSubModel>().find(structure).value_or(GetSubModel{}).chName;
    }

    std::optional<std::vector<std::string>> handed;

private:
    std::vector<CommonAssetLib> rows_;
    int edition_ = 0;
};

TEST_F(StartUp, GreetsTheHostAndWaitsForItsAnswer) {
    create();
    // The host never answers here, so even after 300 frames there is one event, no request and no
    // change of state.
    frames(300);
    EXPECT_THAT(events, ElementsAre("isStart"));
    EXPECT_EQ(PublicClass::DataManagerStatus, DataIntState::Null);
    EXPECT_TRUE(services.requests().empty());
}

TEST_F(StartUp, InstallsEveryKindOfResourceAndLaterOnlyWhatChanged) {
    offer("bones.assetbundle", "AB", archive("bones"));
    offer("walk.timeline", "ANIM_AB", archive("walk"));
    offer("Labels.dat", "db", text("labels"));
    offer("scripts.zip", "lua", zip({{"Lua-HotFix/new.lua", text("new")}}));
    offer("content.update", "update",
          zip({{"tamrii.db", database(GetSubModel{.name = "femur", .chName = "股骨"}, AbInfo{"bones", "femur,tibia"})},
               {"Model/SearchTree.xml", text("tree")},
               {"android_sign/a.png", text("sign")}}));
    // Neither of these two may be taken: one is for another platform, the other's name leads out
    // of the data folder. Seven offers thus make five downloads.
    offer("desktop.assetbundle", "AB", archive("desktop"), "pc");
    offer("../escape", "AB", text("out"));
    // Lies there before the start and must be gone after it: the scripts replace the folder's
    // content and do not just add to it.
    write_file(folder / "Lua-HotFix/old.lua", "old");

    ASSERT_TRUE(start());
    EXPECT_THAT(present(handed),
                ElementsAre("bones.assetbundle", "walk.timeline", "Labels.dat", "scripts.zip", "content.update"));
    EXPECT_EQ(downloads(), 5u);
    EXPECT_TRUE(is_archive_stored(folder / "bones.assetbundle"));
    // The update's folders are spelt differently from their targets: Model/ ends up in model/, and
    // android_sign/ in Android_sign/.
    for (const char* path : {"Anim_Timeline/walk.timeline", "db/Labels.dat", "Lua-HotFix/new.lua",
                             "model/SearchTree.xml", "Android_sign/a.png"}) {
        EXPECT_TRUE(has(path)) << path;
    }
    for (const char* path : {"Lua-HotFix/old.lua", "content.update", "Update", "db/temp.db"})
        EXPECT_FALSE(has(path)) << path;
    EXPECT_EQ(chinese_name("femur"), "股骨");
    // The row lists "femur,tibia" for bones, so each name between the commas becomes a key of its
    // own.
    EXPECT_EQ(PublicClass::Model_AB_dic["tibia"], "bones");

    ASSERT_TRUE(start());
    EXPECT_EQ(downloads(), 0u);

    offer("Labels.dat", "db", text("newer"));
    ASSERT_TRUE(start());
    EXPECT_EQ(downloads(), 1u);
    EXPECT_EQ(stored("db/Labels.dat"), "newer");
}

TEST_F(StartUp, WithoutAServerItOpensWhatIsThere) {
    offer("a.dat", "db", text("a"));
    ASSERT_TRUE(start());
    // Never arrives in this test. It is there so that the last check, which still expects "a",
    // would notice a download.
    offer("a.dat", "db", text("newer"));

    const std::pair<const char*, Fault> faults[] = {
        {"server", Fault::refused()}, {"server", Fault::garbage()}, {"getCode", Fault::status(500)}};
    for (const auto& [path, fault] : faults) {
        services.inject(path, fault);
        ASSERT_TRUE(start());
        EXPECT_FALSE(PublicClass::online_mode) << path;
        EXPECT_THAT(present(handed), ElementsAre("a.dat"));
        // Faults are removed after each round, so that the next one meets its own fault only.
        services.clear_faults();
    }
    // Unlike the faults above, this setting must keep the app from sending any request at all.
    given.online = false;
    ASSERT_TRUE(start());
    EXPECT_TRUE(services.requests().empty());
    EXPECT_EQ(stored("db/a.dat"), "a");
}

TEST_F(StartUp, GivesTheCatalogueThreeSeconds) {
    // The fixture sets 60 seconds, so the default has to be put back for this test.
    given.timeouts.catalogue = Settings().timeouts.catalogue;
    services.inject("getPublicFile", Fault::stalled());
    create();
    DataManager::instance->initStart();
    // The time is measured from this state on: after 2.9 seconds nothing is handed over, after 3.1
    // it is.
    ASSERT_TRUE(frames_until([] { return PublicClass::DataManagerStatus == DataIntState::FetchingDb; }));
    frames_for(2.9f);
    EXPECT_FALSE(handed);
    frames_for(0.2f);
    EXPECT_TRUE(handed);
    EXPECT_TRUE(logged("FetchDb 网络链接超时 "));
}

TEST_F(StartUp, TriesADownloadFourTimesAndThenEndsWithNothingLost) {
    offer("a.dat", "db", text("first"));
    // Three broken downloads leave the fourth try to succeed.
    services.inject("/files/", Fault::cut_short().times(3));
    ASSERT_TRUE(start());

    offer("a.dat", "db", text("second"));
    // Four use up every try, so the start fails and the old file must still be whole. The faults
    // are then spent, and the start after that gets the new file.
    services.inject("/files/", Fault::cut_short().times(4));
    EXPECT_FALSE(start());
    EXPECT_THAT(asked, Contains("quit:"));
    EXPECT_EQ(stored("db/a.dat"), "first");

    ASSERT_TRUE(start());
    EXPECT_EQ(stored("db/a.dat"), "second");
}

TEST_F(StartUp, FetchesAnUpdateAgainUntilItHasBeenMerged) {
    offer("a.dat", "db", text("a"));
    offer("content.update", "update", zip({{"tamrii.db", database(GetSubModel{.name = "femur", .chName = "股骨"})}}));
    const Bytes bad_database = zip({{"tamrii.db", text("this is no database, though it is long enough")}});
    // content.update was the second offer, so its file is r2. This start gets garbage for it and
    // still succeeds.
    services.inject("/files/r2", Fault::garbage().times(1));
    ASSERT_TRUE(start());
    // Now the zip itself can be read, but not the database in it. That must not count as installed
    // either.
    services.inject("/files/r2", Fault::answer(std::string(as_text(bad_database))).times(1));
    ASSERT_TRUE(start());
    EXPECT_EQ(chinese_name("femur"), "");

    ASSERT_TRUE(start());
    // Just the update is fetched, since a.dat was installed by the first start.
    EXPECT_EQ(downloads(), 1u);
    EXPECT_EQ(chinese_name("femur"), "股骨");
}

TEST_F(StartUp, MergesEachOfSeveralUpdatesAndOnlyTheTablesThatItLists) {
    offer("one.zip", "update", zip({{"Update/tamrii.db", database(GetSubModel{.name = "femur", .chName = "股骨"})}}));
    // FixTabs names AbInfo and a table that does not exist, but not GetSubModel, so the row
    // "unlisted" must not replace the name from one.zip. That package has no FixTabs, and its row
    // is merged all the same.
    offer("two.zip", "update",
          zip({{"Update/tamrii.db", database(FixTabs{"AbInfo"}, FixTabs{"Unknown"}, AbInfo{"bones", "femur"},
                                             GetSubModel{.name = "femur", .chName = "unlisted"})}}));
    ASSERT_TRUE(start());
    EXPECT_EQ(chinese_name("femur"), "股骨");
    EXPECT_EQ(PublicClass::Model_AB_dic["femur"], "bones");
}

TEST_F(StartUp, ALowMemoryDeviceTakesTheListedVariants) {
    given.memory_mb = 2000;
    create();
    auto table = open_table<CommonAssetLib>();
    table.Insert(CommonAssetLib{1, "b", "http://b/b.assetbundle?x", "1", "AB", "ios", ""});
    table.Insert(CommonAssetLib{2, "a", "http://h/a", "1", "db", "ios", ""});
    table.Insert(CommonAssetLib{3, "c", "http://c/c.zip", "1", "AB", "ios", ""});
    // Of the two names listed, only c is of type AB and gets the prefix, in its name and in the
    // file part of its address: c.zip becomes s_c.zip. The listed a is a db and stays as it is,
    // like b, which is not listed.
    PublicClass::low_res_ablist = "a, c";
    std::vector<std::string> got;
    for (const auto& resource : DataManager::GetStructInfo(asset_platform::ios))
        got.push_back(resource.name + " " + resource.url);
    EXPECT_THAT(got, ElementsAre("b http://b/b.assetbundle?x", "a http://h/a", "s_c http://c/s_c.zip"));
}

TEST_F(StartUp, CopiesThePackagesFilesOutWhenAskedTo) {
    given.package = content / "package";
    given.online = false;
    write_file(content / "package/filelist.txt", "model/a.xml,\n");
    write_file(content / "package/model/a.xml", "packaged");
    write_file(folder / "stale.txt", "stale");
    create();
    EXPECT_TRUE(DataManager::check_is_fist_runing());
    DataManager::instance->run(DataManager::instance->ReadCopyList());
    ASSERT_TRUE(frames_until([this] { return handed.has_value(); }));

    // Setting the state by hand is what asks for the copy, and the state goes back to Null when it
    // is done. Files that are not in the package, such as stale.txt, are gone by then.
    PublicClass::DataManagerStatus = DataIntState::StreamCopy;
    ASSERT_TRUE(frames_until([] { return PublicClass::DataManagerStatus == DataIntState::Null; }));
    EXPECT_EQ(stored("model/a.xml"), "packaged");
    EXPECT_FALSE(has("stale.txt"));
    EXPECT_FALSE(DataManager::check_is_fist_runing());
}

}  // namespace
}  // namespace tamri
