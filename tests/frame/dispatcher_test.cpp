/*
 * Feeds records as JSON text to AppOpera and checks which scene opens, what is downloaded and what
 * is left on disk. A local service stands in for the network and most scenes are empty, because
 * only the name of the active one matters. A test usually calls open(), which returns to
 * SceneSwitch, clears the counters, hands over the record and runs frames until another scene is
 * active or a notice appears. Much of the state is static, in PublicClass and AppOpera, so the
 * fixture sets it up before the first scene loads.
 */
#include "frame/dispatcher.hpp"

#include "core/flavour.hpp"
#include "data/archive_store.hpp"
#include "data/files.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/workers.hpp"
#include "frame/frame_test.hpp"
#include "frame/leaving.hpp"
#include "frame/signals.hpp"
#include "support/present.hpp"

namespace tamri {
namespace {

using testing::Contains;
using testing::ElementsAre;
using enum AppOperState;

class Dispatcher : public FrameTest {
protected:
    // The settings come first, then the static data and folders, then the scenes, and last the
    // switch to the start scene, whose AppOpera the tests talk to.
    Dispatcher() {
        install_settings(given);
        PublicClass::InitStaticData();
        PublicClass::InitDirFiles();
        // Archives are hung under these two nodes. They are persistent so that they outlive the
        // scene changes.
        for (auto* root : {&PublicClass::Transform_parent, &PublicClass::Transform_temp}) {
            *root = make_node("Root");
            (*root)->make_persistent();
        }
        for (const char* name : {"UI2", "NewACU", "UI_sign", "Block_UI", "UI_sign_all", "Medical", "totalScence",
                                 "LumeoPlayer", "UIInternal", "CFD", "ARscene", "ppt", "MyClass"}) {
            scenes().define(name, [] {});
        }
        scenes().define("MotorAnatomy", [] { make_node("Functions").add<UIFunction>(); });
        // Each visit builds a new AppOpera, so its signal is connected here, inside the scene, and
        // not once in the constructor.
        scenes().define("SceneSwitch", [this] {
            make_loading_panel();
            make_node("Dispatcher").add<AppOpera>().noticed.connect([this](const auto& text) {
                notice = text.chinese;
            });
        });
        frame_signals().archive_loaded.connect([this](Node& instance) { registered.push_back(instance.name()); });
        leave();
    }

    void leave() {
        // The frames let the scene change take place, so that AppOpera::Instance belongs to the
        // new scene when this returns.
        Vorn_Tools::ui_return_sceneSwitch();
        frames(2);
    }

    // With the default empty address there is nothing to download, and only what is on disk can be
    // opened.
    static App record(std::string type, std::string id, std::string version = "1", std::string address = "") {
        return {.ab_path = std::move(address),
                .app_type = std::move(type),
                .app_id = std::move(id),
                .app_version = std::move(version)};
    }

    /// The scene in which it ends: "SceneSwitch" if the content did not open.
    std::string open(const App& app) {
        leave();
        // Cleared after leaving, so that the counts cover this one record.
        services.clear_requests();
        registered.clear();
        AppOpera::Instance->Get_app(to_json_text(app));
        return open_scene_or_notice();
    }

    std::string open_scene_or_notice() {
        // Without the check for a notice, a failed record would keep the test waiting until the
        // time runs out.
        EXPECT_TRUE(frames_until([this] { return scenes().active() != "SceneSwitch" || !notice.empty(); }));
        return scenes().active();
    }

    // Puts archives on disk, stores them and enters them in the load list in the given order,
    // which is also the order in which the loading tests expect them.
    void store_common(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            write_file(folder / (name + ".assetbundle"), archive(name));
            Tamri_DirFiles::SaveAbfile(folder / (name + ".assetbundle"), false);
            PublicClass::total_load_list.push_back({.name = name + ".assetbundle"});
        }
    }

    void make(std::initializer_list<const char*> files) {
        for (const char* file : files) write_file(folder / file, "old");
    }

    // The smallest complete pathology package: a database that names the archive and one
    // structure, plus the archive itself. The title makes it possible to tell which package's
    // database was installed.
    Bytes pathology(const std::string& title) {
        return zip({{"tamrii.db", database(AbInfo{"tumour", "mass"}, GetStructList{.nounNo = "P1", .nounName = title})},
                    {"tumour.AssetBundle", archive("tumour")}});
    }

    std::string notice;
    std::vector<std::string> registered;
};

TEST_F(Dispatcher, OpensEveryKindAndDownloadsItsResourceOnce) {
    const std::string plain = serve("plain", archive("plain"));
    const std::string table = serve("table", database(AbInfo{"bones", "femur"}));
    const std::string package = serve("package", zip({{"acupoint.assetbundle", archive("acupoint")}}));
    const std::string disease = serve("disease", pathology("Tumour"));
    serve("lesson/control.xml", text("<lesson/>"));
    // Already on disk, for the record of type "demo" with the id L.
    write_file(folder / "model/L.assetbundle", archive("L"));
    // A resource is the file that must exist after opening; without one, no download may happen.
    // Most paths carry id and version, so record K with version 4 ends up in microlesson/K_4. An
    // unknown type is still downloaded but opens no scene.
    const struct {
        App app;
        const char* scene;
        const char* resource = nullptr;
    } cases[] = {
        {record("model", "A", "1", plain), "UI2"},
        {record("acu", "B", "1", plain), "NewACU"},
        {record("sign", "C", "1", plain), "UI_sign"},
        {record("game", "D", "1", plain), "Block_UI"},
        {record("sign_new", "E", "1", plain), "UI_sign_all"},
        {record("sign_ssp", "F", "2", table), "UI_sign_all", "sign_ssp_path/StartStop_2.db"},
        {record("sign_acu", "G", "7", package), "UI_sign_all", "acu_path/SignAcu_7/acupoint.assetbundle"},
        {record("medical", "H", "1", disease), "Medical", "db/medical/H.db"},
        {record("medical_part", "I", "1", disease), "Medical", "db/medical/I.db"},
        {record("exam", "J", "3", package), "totalScence", "qa/J_3/acupoint.assetbundle"},
        {record("microlesson", "K", "4", services.file_address("lesson")), "LumeoPlayer",
         "microlesson/K_4/control.xml"},
        {record("demo", "L", "1", plain), "UIInternal"},
        {record("animation", "M", "1", plain), "MotorAnatomy", "Anim_Timeline/M_1.timeline"},
        {record("cfd", "N", "1", plain), "CFD", "model/N_1.N"},
        {record("new_cfd", "O"), "CFD"},
        {record("ARscene", "P", "1", plain), "ARscene", "model/P_1.P"},
        {record("ppt", "Q", "1", plain), "ppt", "model/Q_1.Q"},
        {record("unheard of", "R", "2", plain), "SceneSwitch", "model/R_2.R"},
    };
    for (const auto& [app, scene, resource] : cases) {
        EXPECT_EQ(open(app), scene) << app.app_type;
        EXPECT_EQ(downloads(), resource ? 1u : 0u) << app.app_type;
        EXPECT_TRUE(!resource || has(resource)) << resource;
    }
    // Second pass without a network and in reverse order: everything has to open from what the
    // first pass left on disk.
    given.online = false;
    install_settings(given);
    for (const auto& [app, scene, resource] : cases | std::views::reverse) EXPECT_EQ(open(app), scene) << app.app_type;
    EXPECT_THAT(events, ElementsAre());
    EXPECT_THAT(asked, ElementsAre("orientation:portrait", "orientation:portrait"));
    EXPECT_EQ(PPTGlobal::PPTPath, folder / "microlesson/K_4");
}

TEST_F(Dispatcher, ANewVersionReplacesOnlyItsOwnOlderOnes) {
    // Names close to the ones to be replaced: another id that begins alike (B2), a second number
    // (B_1_1, K_2_3), no version at all (K), and versions on either side of the new one.
    make({"qa/B_1/x", "qa/B_2.zip", "qa/B_2000000001/x", "qa/B2_1/x", "qa/B2_1.zip", "qa/B_1_1.zip",
          "microlesson/K_3/x", "microlesson/K_5/x", "microlesson/K/x", "microlesson/K_2_3/x", "microlesson/L_3/x"});
    ASSERT_EQ(open(record("exam", "B", "2000000000", serve("bank", zip({{"a", text("a")}})))), "totalScence");
    EXPECT_EQ(PublicClass::app->ab_path, "B_2000000000.zip");
    EXPECT_EQ(PublicClass::app->xml_path, folder / "qa/B_2000000000.zip");
    EXPECT_EQ(PublicClass::TimelineFilePath, folder / "qa/B_2000000000");
    serve("lesson/control.xml", text("<lesson/>"));
    ASSERT_EQ(open(record("microlesson", "K", "4", services.file_address("lesson"))), "LumeoPlayer");

    // For the exam bank 2000000001 is newer than 2000000000 and stays, which needs a comparison as
    // numbers. For the lesson every other version goes, so K_5 is removed although 5 is greater
    // than 4.
    for (const char* gone : {"qa/B_1", "qa/B_2.zip", "microlesson/K_3", "microlesson/K_5"})
        EXPECT_FALSE(has(gone)) << gone;
    for (const char* kept : {"qa/B_2000000001", "qa/B2_1", "qa/B2_1.zip", "qa/B_1_1.zip", "microlesson/K",
                             "microlesson/K_2_3", "microlesson/L_3"}) {
        EXPECT_TRUE(has(kept)) << kept;
    }
}

TEST_F(Dispatcher, OpeningAnInstalledContentClearsThePackageThatAKillLeft) {
    make({"qa/E_1/bank.xml", "qa/E_1.zip.temp"});
    // Dated a day back, like a package left by an earlier run rather than by a download in
    // progress.
    const auto yesterday = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    std::filesystem::last_write_time(folder / "qa/E_1.zip.temp", yesterday);
    // Nothing is served at this address, so the scene opens only because the installed folder is
    // used.
    EXPECT_EQ(open(record("exam", "E", "1", services.file_address("bank"))), "totalScence");
    EXPECT_FALSE(has("qa/E_1.zip.temp"));
}

TEST_F(Dispatcher, ABadRecordStartsNothing) {
    const std::string address = serve("plain", text("plain"));
    // Id and version become part of a path, so anything that climbs out of its folder is refused,
    // and so is a version that is no number. The exception comes out of Get_app itself, before any
    // request.
    for (const App& app : {record("exam", "../../x", "1", address), record("microlesson", "..", "1", address),
                           record("medical", "H", "1/../../x", address), record("exam", "E", "new", address)}) {
        EXPECT_THROW(AppOpera::Instance->Get_app(to_json_text(app)), Error) << app.app_id;
    }
    EXPECT_THROW(AppOpera::Instance->Get_app(std::string("{")), Error);
    // A record without an id does not throw but is ignored. The last check shows that a good one
    // still opens after all of these.
    AppOpera::Instance->Get_app(std::string(R"({"app_type":"model"})"));
    frames(5);
    EXPECT_EQ(scenes().active(), "SceneSwitch");
    EXPECT_TRUE(services.requests().empty());
    EXPECT_EQ(open(record("model", "A")), "UI2");
}

TEST_F(Dispatcher, AFailedDownloadLosesNothingAndCanBeTriedAgain) {
    make({"qa/E_1/bank.xml"});
    const App exam = record("exam", "E", "2", serve("bank", zip({{"bank.xml", text("new")}})));
    // The connection check says no once, so the download is not even tried.
    services.inject("checkNet", Fault::answer("false").times(1));
    EXPECT_EQ(open(exam), "SceneSwitch");
    EXPECT_EQ(downloads(), 0u);

    // An error status, a body that ends early and one with wrong content. After each the state is
    // back to Loop, or the next record would not be taken.
    for (const Fault& fault : {Fault::status(404), Fault::cut_short(), Fault::garbage()}) {
        services.inject("/files/", fault.times(1));
        EXPECT_EQ(open(exam), "SceneSwitch");
        EXPECT_EQ(AppOpera::OperaStatus, Loop);
    }
    EXPECT_EQ(open(record("exam", "E", "2", "no address")), "SceneSwitch");
    EXPECT_EQ(notice, "网络下载异常，请重试。");
    // The old version is removed only once the new one is in place, so five failures in a row
    // leave it intact.
    EXPECT_TRUE(has("qa/E_1/bank.xml"));
    EXPECT_THAT(events, ElementsAre("netError"));

    EXPECT_EQ(open(exam), "totalScence");
    EXPECT_EQ(stored("qa/E_2/bank.xml"), "new");
}

TEST_F(Dispatcher, ANewRecordOrACancelEndsTheRunningDownload) {
    const App slow = record("animation", "M", "1", serve("plain", text("plain")));
    // The answer is held back for half a second, which leaves time to interrupt the download while
    // it runs.
    services.inject("/files/", Fault::stalled(0.5f));
    AppOpera::Instance->Get_app(slow);
    ASSERT_TRUE(frames_until([this] { return downloads() == 1; }));
    AppOpera::Instance->CancelDownload();
    // Waits for the worker to finish, so that a late result would show up in the checks. A cancel
    // clears the record and stays silent.
    ASSERT_TRUE(frames_until([] { return !workers().busy(); }));
    EXPECT_FALSE(PublicClass::app);
    EXPECT_EQ(AppOpera::OperaStatus, Loop);
    EXPECT_EQ(notice, "");

    AppOpera::Instance->Get_app(slow);
    ASSERT_TRUE(frames_until([this] { return downloads() == 2; }));
    // The second record takes over while the first still loads. The file of the first must not
    // appear even after its worker is done.
    AppOpera::Instance->Get_app(record("acu", "B"));
    ASSERT_TRUE(frames_until([] { return !workers().busy() && scenes().active() != "SceneSwitch"; }));
    EXPECT_EQ(scenes().active(), "NewACU");
    EXPECT_FALSE(has("Anim_Timeline/M_1.timeline"));
}

TEST_F(Dispatcher, APathologyPackageIsInstalledOnlyWithItsDatabase) {
    std::string texts;
    frame_signals().texts_installed.connect([&](const std::string& db_name) { texts = db_name; });
    ASSERT_EQ(open(record("medical", "P1", "1", serve("good", pathology("Tumour")))), "Medical");
    EXPECT_TRUE(is_archive_stored(folder / "tumour.AssetBundle"));
    EXPECT_EQ(present(open_table<GetStructList>().find("P1")).nounName, "Tumour");
    EXPECT_EQ(PublicClass::Model_AB_dic["mass"], "tumour");
    EXPECT_EQ(texts, "medical/P1.db");

    // One package without a database, and one whose database is just text. Both must fail as a
    // whole.
    for (const char* entry : {"readme.txt", "tamrii.db"}) {
        // A valid database in the shared folder from before must not be taken for the one that the
        // package lacks.
        write_file(folder / "Mediacl/tamrii.db", database(AbInfo{"stale", ""}));
        const std::string address = serve("bad", zip({{entry, text("this is no database, though it is long enough")}}));
        EXPECT_EQ(open(record("medical", "P1", "2", address)), "SceneSwitch") << entry;
        EXPECT_EQ(AppOpera::OperaStatus, Loop);
        EXPECT_FALSE(has("Mediacl/P1_2"));
        // The database of version 1 still has its row, so the failed update changed nothing.
        EXPECT_EQ(read_table<GetStructList>("medical/P1.db").size(), 1u);
    }
}

TEST_F(Dispatcher, TheSameRecordAgainWhileItLoadsStillOpensIt) {
    // With this many archives the first install is still moving them when the second package has arrived.
    constexpr int kArchives = 300;
    std::vector<ZipEntry> package{{"tamrii.db", database(GetStructList{.nounNo = "P1", .nounName = "Tumour"})}};
    for (int i = 0; i < kArchives; ++i) {
        const std::string name = fmt::format("part{}", i);
        package.push_back({name + ".AssetBundle", archive(name)});
    }
    const App app = record("medical", "P1", "1", serve("disease", zip(package)));
    // At once, while the package arrives, while it is installed, and while the scene is about to change.
    const std::optional<AppOperState> moments[] = {std::nullopt, Downloading, UpdataDating, LoadScene};
    for (const std::optional<AppOperState> moment : moments) {
        leave();
        // Removes the installed package, so that each round downloads and installs it anew and
        // passes through the state it waits for.
        std::filesystem::remove_all(folder / "Mediacl/P1_1");
        AppOpera::Instance->Get_app(app);
        if (moment) ASSERT_TRUE(frames_until([&] { return AppOpera::OperaStatus == *moment; }));
        AppOpera::Instance->Get_app(app);
        EXPECT_EQ(open_scene_or_notice(), "Medical") << int(moment.value_or(Init)) << " " << notice;
        EXPECT_EQ(open_table<GetStructList>().find("P1").value().nounName, "Tumour");
    }
}

TEST_F(Dispatcher, LoadsEachArchiveOnceByItsWholeName) {
    store_common({"ab_x", "a", "xb", "b", "rest"});
    const auto loaded_for = [this](const char* ab_list) {
        App app = record("sign", "S");
        app.ab_list = ab_list;
        EXPECT_EQ(open(app), "UI_sign");
        return registered;
    };
    // Duplicates, the empty entry and the unknown name are skipped, and "a" does not bring in
    // ab_x.
    EXPECT_THAT(loaded_for("a,missing,xb,a,"), ElementsAre("a", "xb"));
    // "a" is loaded already and is not registered again; "b_" brings in ab_x, whose name contains
    // it, but not the archive b.
    EXPECT_THAT(loaded_for("a,b_"), ElementsAre("ab_x"));
    // A blank list means everything not loaded yet. That makes five archives under the parent,
    // each there once.
    EXPECT_THAT(loaded_for(" "), ElementsAre("b", "rest"));
    EXPECT_EQ(PublicClass::Transform_parent->child_count(), 5);
    EXPECT_FALSE(PublicClass::Transform_parent->active());
}

TEST_F(Dispatcher, StopsAtAnArchiveThatDoesNotLoad) {
    store_common({"a", "b", "c"});
    // The entry stays in the load list while its file is gone. Loading stops there, so c is not
    // tried and only a counts as loaded.
    std::filesystem::remove(folder / "b.assetbundle");
    EXPECT_EQ(open(record("game", "G")), "SceneSwitch");
    EXPECT_EQ(AppOpera::OperaStatus, Loop);
    EXPECT_THAT(registered, ElementsAre("a"));
    EXPECT_EQ(PublicClass::Asset_loaded_list.size(), 1u);
    EXPECT_TRUE(logged("load error b.assetbundle"));
}

TEST_F(Dispatcher, TheAcupointArchiveFallsBackOnTheFixedVersionAndIsTemporary) {
    // The package for version 2 holds no acupoint archive, so the one in SignAcu_5 is used. It
    // goes under the temporary root and is neither registered nor entered among the loaded ones.
    write_file(folder / "acu_path/SignAcu_5/acupoint.assetbundle", archive("acupoint"));
    EXPECT_EQ(open(record("sign_acu", "G", "2", serve("labels", zip({{"SignAcu.db", text("")}})))), "UI_sign_all");
    EXPECT_NE(PublicClass::Transform_temp->find("acupoint"), nullptr);
    EXPECT_THAT(registered, ElementsAre());
    EXPECT_TRUE(PublicClass::Asset_loaded_list.empty());
}

TEST_F(Dispatcher, AMembersRecordOpensTheClassRoom) {
    // Without a type, the member's number makes this a class room record, even though the id is
    // empty.
    AppOpera::Instance->Get_app(std::string(R"({"app_id":"","quvoMemberId":"7","mbTell":"123"})"));
    frames(4);
    EXPECT_EQ(scenes().active(), "MyClass");
    EXPECT_EQ(present(AppOpera::myClass).mbTell, "123");
}

TEST_F(Dispatcher, EscapeLeavesTheMotionSceneForTheWaitingRecord) {
    ASSERT_EQ(open(record("animation", "M")), "MotorAnatomy");
    // The flag and the text belong together: on leaving, the waiting record is opened and the flag
    // cleared, so it does not open twice.
    PublicClass::is_has_app_buff = true;
    VornMessageManager::app_buffur = to_json_text(record("cfd", "N"));
    input().push(KeyEvent{Key::Escape, true});
    ASSERT_TRUE(frames_until([] { return scenes().active() == "CFD"; }));
    EXPECT_THAT(events, Contains("back").Times(1));
    EXPECT_FALSE(PublicClass::is_has_app_buff);
}

TEST_F(Dispatcher, TheOlderHostEntryKeepsItsTextAndLeavesOnlyAFeatureScene) {
    scenes().define("DownLoadCommonData", [] {});
    // The text is kept in both cases, but only UI2 is left for SceneSwitch; the scene that loads
    // the common data stays.
    for (const auto& [from, to] : {std::pair("DownLoadCommonData", "DownLoadCommonData"), {"UI2", "SceneSwitch"}}) {
        scenes().load(from);
        frames(2);
        GetMessage::GetAppAssets("menu");
        frames(2);
        EXPECT_EQ(scenes().active(), to) << from;
        EXPECT_EQ(GetMessage::temp_msg, "menu") << from;
    }
    EXPECT_FALSE(GetMessage::isVornPlaying());
    // The older loading call empties the stored text.
    GetMessage::LoadReasource("first");
    EXPECT_EQ(GetMessage::temp_msg, "");
}

}  // namespace
}  // namespace tamri
