/*
 * Sends the viewer commands as its host would and checks the scene, the log and the events that
 * come back. The tests cover commands that come in the wrong scene or before the start is
 * finished, contents that cannot open, and the commands of the model view. Commands go in through
 * host, while logged, shows_text and until_event tell what became of them.
 */
#include "core/global_state.hpp"
#include "end_to_end/viewer_test.hpp"
#include "engine/os/host_requests.hpp"
#include "viewer/orbit_rig.hpp"

namespace tamri {
namespace {

class HostCommands : public ViewerTest {};

TEST_F(HostCommands, AreRefusedInTheWrongSceneAloudOrInSilence) {
    start();
    // Out of their scene these five are dropped without a log entry, unlike "back" below, which is
    // reported.
    for (const char* silent : {"showRightMenu", "initStart", "nextTest", "voicePaint", "voiceReset"}) host(silent);
    EXPECT_FALSE(logged("react message exception!"));
    EXPECT_EQ(PublicClass::DataManagerStatus, DataIntState::Null);
    host("unheard of");
    EXPECT_TRUE(logged("SceneManager.GetActiveScene().name :SceneSwitch"));
    host("back");
    EXPECT_TRUE(logged("react message exception!"));
}

TEST_F(HostCommands, WhatComesDuringTheStartIsKept) {
    create();
    until_event("isStart");
    // These come between isStart and initStart, so they are held until the start is done. Of the
    // two contents the later one wins.
    host("mb_id", "42");
    host("languageType", "en");
    EXPECT_TRUE(shows_text("Starting"));
    host("app", json_text(app_record(kWholeBody)));
    host("app", json_text(app_record(kSkeleton)));
    host("initStart");
    until_event("title");
    EXPECT_EQ(PublicClass::app->app_id, kSkeleton);

    // The user's id has to survive a new start, although the host does not send it again.
    start();
    EXPECT_EQ(PublicClass::UserID, "42");
}

TEST_F(HostCommands, AContentThatCannotOpenLeavesAWayBack) {
    start();
    host("app", R"({"app_id":"X","app_type":"unheard of"})");
    frames(2);
    EXPECT_TRUE(shows_text("无法打开"));
    EXPECT_FALSE(shows("Percentage")) << "nothing is loading";
    tap("Back_btn");
    until_event("exit");
    EXPECT_FALSE(shows_text("无法打开"));
    EXPECT_FALSE(shows("Back_btn"));

    // The type is known this time, but the download fails, so the way out is the notice's close
    // button.
    host("app", R"({"app_id":"X","app_type":"exam","app_version":"1","ab_path":"no address"})");
    until([this] { return shows_text("网络下载异常"); });
    tap("NoticeClose");
    until_event("exit");
}

TEST_F(HostCommands, TheToolbarsCommandsActOnTheSelection) {
    struct Case {
        // Each row gives the look of the tapped femur and of the untouched humerus after one
        // command; false stands for hidden.
        const char* command;
        Json picked;  ///< how the picked structure is shown afterwards: its look, or false when hidden
        Json other;
    };
    const Case cases[] = {{"alphaSel", "translucent", "normal"},
                          {"alphaOther", "selected", "translucent"},
                          {"hideSel", false, "normal"},
                          {"hideOther", "selected", false},
                          {"singleShow", "selected", false}};
    open(kSkeleton);
    const auto shown_as = [this](const char* name) {
        const Json entry = structure(name);
        // A hidden structure yields false whatever its look, so one comparison covers both columns
        // of the table.
        return entry["shown"] == true ? entry["look"] : Json(false);
    };
    for (const auto& [command, picked, other] : cases) {
        tap_structure(kFemur);
        host(command);
        EXPECT_EQ(shown_as(kFemur), picked) << command;
        EXPECT_EQ(shown_as(kHumerus), other) << command;
        EXPECT_TRUE(logged(command));
        // Shows and restores everything, so that the next case starts from the same state.
        tap("ResetButton");
    }
}

TEST_F(HostCommands, TheModelViewsOtherCommandsReachTheirTargets) {
    open(kSkeleton);
    const float yaw = Interaction::instance->x;
    host("autoRot");
    frames(30);
    EXPECT_NE(Interaction::instance->x, yaw);

    // Leaves just the two listed structures on show and selects the one given as the muscle.
    host("muscleAttachment",
         json_text(Json{{"nameList", std::string(kFemur) + "," + kHumerus}, {"muscleName", kFemur}}));
    EXPECT_EQ(until_event("model")["ModelName"], kFemur);
    EXPECT_EQ(structure(kFemur)["look"], "selected");
    EXPECT_EQ(shown_count(), 2);

    host("hideSearch");
    EXPECT_EQ(widget("SearchButton")["enabled"], false);

    // These need no visible effect here; it is enough that they are taken without the exception
    // entry.
    for (const char* told : {"closeAR", "ARSupport", "ARSupportHuawei"}) host(told);
    EXPECT_FALSE(logged("react message exception!"));
    for (const auto& [command, orientation] :
         {std::pair("landscape", os::Orientation::Landscape), {"portrait", os::Orientation::Portrait}}) {
        host(command);
        EXPECT_EQ(os::requested_orientation(), orientation) << command;
    }
}

}  // namespace
}  // namespace tamri
