#include "core/global_state.hpp"
#include "end_to_end/viewer_test.hpp"

namespace tamri {
namespace {

class HostCommands : public ViewerTest {};

TEST_F(HostCommands, AreRefusedInTheWrongSceneAloudOrInSilence) {
    start();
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
    host("mb_id", "42");
    host("languageType", "en");
    EXPECT_TRUE(shows_text("Starting"));
    host("app", json_text(app_record(kWholeBody)));
    host("app", json_text(app_record(kSkeleton)));
    host("initStart");
    until_event("title");
    EXPECT_EQ(PublicClass::app->app_id, kSkeleton);

    start();
    EXPECT_EQ(PublicClass::UserID, "42");
}

TEST_F(HostCommands, AContentThatCannotOpenLeavesAWayBack) {
    start();
    host("app", R"({"app_id":"X","app_type":"unheard of"})");
    frames(2);
    EXPECT_TRUE(shows_text("无法打开"));
    tap("Back_btn");
    until_event("exit");
    EXPECT_FALSE(shows_text("无法打开"));
    EXPECT_FALSE(shows("Back_btn"));

    host("app", R"({"app_id":"X","app_type":"exam","app_version":"1","ab_path":"no address"})");
    until([this] { return shows_text("网络下载异常"); });
    tap("NoticeClose");
    until_event("exit");
}

}  // namespace
}  // namespace tamri
