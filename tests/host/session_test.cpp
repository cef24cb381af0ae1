/*
 * Runs the host and the viewer inside the test process and drives them frame by frame, since the
 * tests call `host.frame` themselves. Clicks go through the host's input at the place where a
 * named widget lies. What the viewer tells is collected in `events`, what it is sent is caught by
 * the tests that need it, and the session's stage shows where the user would be. A local server
 * with sample content answers the requests.
 */
#include <gmock/gmock.h>
#include <thread>

#include "engine/ui/interface.hpp"
#include "host/host.hpp"
#include "services/services.hpp"
#include "support/files.hpp"

namespace tamri::host {
namespace {

using Stage = Session::Stage;

/// The host with the real viewer inside, off screen.
class SessionTest : public ::testing::Test {
protected:
    SessionTest() {
        session.viewer().told.connect([this](const Event& event) { events.push_back(event.name); });
        session.on("model", [this](const Event& event) { picked = event.decoded("Chinese"); });
    }

    // The limit is 90 seconds of real time, while each frame moves the app on by a thousandth of a
    // second. The condition is asked once more at the end, so that success in the last frame
    // counts.
    [[nodiscard]] bool run_until(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            host.frame(0.001f);
            std::this_thread::yield();
        }
        return done();
    }
    [[nodiscard]] bool reaches(Stage stage) {
        return run_until([&] { return session.stage() == stage; });
    }

    void click(const std::string& name) {
        // Brings the widgets up to date before they are looked up. Only visible ones are found, so
        // a drawer has to be opened before a click on something inside it.
        host.frame(0);
        const auto widgets = ui::visible_widgets();
        const auto found = std::ranges::find(widgets, name, [](const auto& widget) { return widget.node->name(); });
        ASSERT_NE(found, widgets.end()) << name;
        host.input(MouseMoveEvent{found->rect.centre()});
        // Press and release each get a frame of their own, with no time passing, so the click
        // cannot turn into a long press.
        for (bool down : {true, false}) {
            host.input(MouseButtonEvent{0, down});
            host.frame(0);
        }
    }

    // The order of these members matters: the settings need the server's address, and the host
    // needs the settings, the folder and the catalogue. They are destroyed in reverse, so the host
    // goes before the server and the folder.
    TempFolder folder;
    Services services{sample_content_folder()};
    // Other tests run beside this one, and must not make it start offline.
    Json settings{{"server", services.base_address()},
                  {"timeouts", {{"blocking", 60}, {"catalogue", 60}, {"download_stall", 60}, {"bookmarks", 60}}}};
    Host host{{settings, folder.path(), services.catalogue()}, Surface::Offscreen, {270, 480}};
    Session& session = host.session();
    std::vector<std::string> events;
    std::string picked;
};

TEST_F(SessionTest, AContentLeftWhileOpeningDoesNotComeUpLater) {
    click("SA0101047");
    click("HostBack");
    EXPECT_EQ(session.stage(), Stage::Choosing);
    // The viewer's answer comes only after the session is back at the catalogue. The stage is
    // checked again after it, because a late event must not bring the content up.
    ASSERT_TRUE(run_until([&] { return std::ranges::count(events, "back") == 1; }));
    EXPECT_EQ(session.stage(), Stage::Choosing);

    click("SA0103041");
    ASSERT_TRUE(reaches(Stage::Viewing));
    // The viewer says "back" as it leaves one content for the next, which is no wish for the catalogue.
    session.open(session.catalogue().at(1));
    EXPECT_EQ(session.stage(), Stage::Opening);
    EXPECT_TRUE(reaches(Stage::Viewing));
}

TEST_F(SessionTest, BackLeadsOutOfAnExamAndOfTheClassRoom) {
    const auto entry = [&](const char* kind) {
        // Used without a check for the end, so the sample catalogue must have an entry of each
        // kind asked for.
        return *std::ranges::find(session.catalogue(), kind, &CatalogueEntry::kind);
    };
    const auto leave = [&] {
        session.back();
        // The viewer's widgets cannot be looked up from here, so this presses where the dialog's right button is.
        for (const auto phase : {TouchPhase::Began, TouchPhase::Ended}) {
            // A frame before each touch gives the dialog time to appear and then to take the
            // press.
            host.frame(0.001f);
            // The point is relative to the viewer's own area: in one of 270x480 it would be about
            // (216, 211).
            session.viewer().input(TouchEvent{0, phase, host.shell().viewer_rect().size() * Vec2(0.8f, 0.44f)});
        }
        return reaches(Stage::Choosing);
    };
    session.open(entry(kClassRoomKind));
    ASSERT_TRUE(run_until([&] { return !services.requests("isStudentExists").empty(); }));
    EXPECT_EQ(services.requests("isStudentExists").front().parameter("uuid"), session.member_id());
    ASSERT_TRUE(leave());
    host.frame(0.001f);  // in which the viewer changes its scene

    // An exam that was left while it opened cannot be sent back, so it is shown after all.
    session.open(entry("exam"));
    // Comes while the exam is still opening. The exam must reach Viewing nevertheless, and only
    // then can `leave` close it.
    session.back();
    ASSERT_TRUE(reaches(Stage::Viewing));
    EXPECT_TRUE(leave());
}

TEST_F(SessionTest, ASheetSendsItsCommandAndTheDrawerLeavesTheViewerUncovered) {
    click("SA0101047");
    ASSERT_TRUE(reaches(Stage::Viewing));
    click("HostDrawer");
    click("SearchTab");
    // The y axis points up: the drawer's upper edge has to meet the viewer's lower edge, to within
    // half a point.
    EXPECT_NEAR(find_component<ui::Box>("Drawer")->screen_rect().max().y, host.shell().viewer_rect().y, 0.5);
    find_component<ui::Field>("StructureNames")->set_text("Femur_L, Tibia_L");
    click("muscleAttachment");
    ASSERT_TRUE(run_until([&] { return !picked.empty(); }));
    EXPECT_EQ(picked, "左股骨");
}

TEST_F(SessionTest, TheMembersBookmarksAreFetchedAndTheSheetSaysWhereAGifIs) {
    // Signing in comes before the opening, so that the request for the bookmarks carries this
    // member's number.
    session.sign_in("2002");
    click("SA0101047");
    ASSERT_TRUE(reaches(Stage::Viewing));
    ASSERT_TRUE(run_until([&] { return !services.requests("listByMb").empty(); }));
    EXPECT_EQ(services.requests("listByMb")[0].parameter("mb_id"), "2002");

    // Told by hand in place of a real recording. The address arrives encoded, and the label must
    // show it as a plain path.
    session.viewer().told(Event{"gifOk", {{"saveUrl", "22_2F_61_22"}}});
    EXPECT_THAT(find_component<ui::Label>("SharedGif")->text(), ::testing::EndsWith("：/a"));
    click("save_bookmark");
    EXPECT_TRUE(run_until([&] { return std::ranges::count(events, "OpenMark") == 1; }));
}

TEST_F(SessionTest, TheLabelsSheetOpensTheContentAgainAtALabel) {
    session.open(*std::ranges::find(session.catalogue(), "SN0100001", &CatalogueEntry::id));
    ASSERT_TRUE(reaches(Stage::Viewing));
    click("HostDrawer");
    click("LabelsTab");
    find_component<ui::Field>("EntryLabel")->set_text("大转子");
    std::string record;
    // Connected before the click, because the record is sent during the click and is checked
    // without another frame.
    session.viewer().sent.connect([&](const std::string& name, const std::string& data) {
        if (name == "app") record = data;
    });
    click("OpenAtLabel");
    EXPECT_THAT(record, ::testing::HasSubstr(R"("signModelName":"大转子")"));
    // The first title belongs to the first opening, so the second one proves that the content was
    // opened again.
    EXPECT_TRUE(run_until([&] { return std::ranges::count(events, "title") == 2; }));
    EXPECT_EQ(session.stage(), Stage::Viewing);
}

TEST_F(SessionTest, TheClinicalSheetsSendTheRecordsThatTheServicesList) {
    const auto open = [&](const char* id) {
        session.open(*std::ranges::find(session.catalogue(), id, &CatalogueEntry::id));
        return reaches(Stage::Viewing);
    };
    // Holds the latest message only, as its name, a space and its data, so each check must follow
    // its click directly.
    std::string sent;
    session.viewer().sent.connect([&](const std::string& name, const std::string& data) { sent = name + " " + data; });

    ASSERT_TRUE(open("CF0100002"));
    // Stands in for a touch on the skin. The sheet remembers the region, and the back button below
    // sends it along.
    session.viewer().told(Event{"skinName", {{"skinName", "Region_Head_L"}}});
    click("TrP_UpperTrapezius_L");
    EXPECT_EQ(sent, "search TrP_UpperTrapezius_L");
    click("backCFDskin");
    EXPECT_EQ(sent, "backCFDskin Region_Head_L");

    ASSERT_TRUE(open("BL0100001"));
    session.viewer().told(Event{"clickPathology"});
    click("Femoral_Shaft_Fracture");
    EXPECT_THAT(sent, ::testing::StartsWith(R"(showPathology {"pat_no":"Femoral_Shaft_Fracture")"));

    ASSERT_TRUE(open("SA0101047"));
    // The drawer may still be open from the content before, and then the tab is already there and
    // needs no click on the drawer's button.
    if (!find_node("LandmarksTab")) click("HostDrawer");
    click("LandmarksTab");
    click("MK_Femur_L");
    EXPECT_TRUE(run_until([] { return find_node("MK_Femur_L_1") != nullptr; }));
}

}  // namespace
}  // namespace tamri::host
