/*
 * Starts the viewer in its several flavours and checks what each adds around the common scenes:
 * display requests, the demo's registration by name, the development console, and the socket links
 * to a launcher or sibling. Flavours sets the options before the viewer is created, then plays the
 * host's half of the start. In the socket tests the test itself is the other end: accept_from and
 * receive_from block for up to a minute, while until waits for the viewer to react. Options must
 * be set before start_as, start or create, which build the viewer from them.
 */
#include <future>

#include "core/global_state.hpp"
#include "core/screen_console.hpp"
#include "data/records/content.hpp"
#include "data/repository.hpp"
#include "end_to_end/viewer_test.hpp"
#include "engine/base/error.hpp"
#include "engine/os/host_requests.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/scenes.hpp"
#include "frame/desktop/launcher_link.hpp"
#include "frame/desktop/sibling_listener.hpp"
#include "frame/dispatcher.hpp"
#include "frame/harness.hpp"
#include "support/present.hpp"

namespace tamri {
namespace {

using namespace std::chrono_literals;
using namespace tamri_network;
using ::testing::ElementsAre;

struct Flavours : ViewerTest {
    // Port 0 lets the system pick a free port, so a run does not depend on a fixed one. A test
    // that needs the number asks the listener for it.
    Flavours() { options.settings.desktop.listener_port = 0; }

    // The viewer reports isStart and goes on to its first scene only when the host answers with
    // initStart, so the order of these calls matters.
    void start_as(const char* flavour, const char* first_scene) {
        options.settings.flavour = flavour;
        create();
        until_event("isStart");
        host("initStart");
        until_scene(first_scene);
        frames(2);
    }
};

// Waits for a caller first, since accept is then expected to return a connection at once.
os::Socket accept_from(os::Socket& listener) {
    EXPECT_TRUE(listener.readable(60s));
    return present(listener.accept());
}

// Takes a single read of at most 256 bytes. An empty string means that the peer has closed or that
// nothing could be read.
std::string receive_from(os::Socket& peer) {
    std::array<std::uint8_t, 256> buffer;
    EXPECT_TRUE(peer.readable(60s));
    return std::string(as_text(std::span(buffer).first(peer.receive(buffer).value_or(0))));
}

TEST_F(Flavours, EveryViewerFlavourStartsAndOpensABody) {
    for (const char* flavour : {"plugin", "LumeoPlayer", "ios", "pc"}) {
        SCOPED_TRACE(flavour);
        start_as(flavour, "SceneSwitch");
        open(kSkeleton);
        EXPECT_GT(shown_count(), 90);
    }
}

TEST_F(Flavours, TheDesktopViewerTurnsItsDisplayAndMaximises) {
    start_as("pc", "SceneSwitch");
    open(kSkeleton);
    std::vector<std::string> requests;
    os::host_requests().connect(
        [&](const std::string& name, const std::string& value) { requests.push_back(name + " " + value); });
    tap("MoreButton");
    // The button may lie outside the visible part of the list, so it is scrolled into view before
    // the tap.
    find_component<ui::ScrollView>("MoreScroll")->reveal(*find_node("MaximiseButton"));
    // Two turns go to portrait and back to landscape, hence the two window sizes expected below.
    for (const char* name : {"RotateDisplayButton", "RotateDisplayButton", "MaximiseButton"}) tap(name);
    EXPECT_THAT(requests, ::testing::IsSupersetOf(
                              {"window_size 1080x1920", "window_size 1920x1080", "full_screen on", "window maximise"}));
}

TEST_F(Flavours, TheSmallKindsShowTheirModelsAndHaveAWayBack) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"DEMO0001", "UIInternal", "Demo_Right_Ventricle"},
        {"GA0100001", "Block_UI", "Mandible"},
        {"PT0100001", "ppt", "Liver"},
        {"DEMO0001", "UIInternal", "Demo_Right_Ventricle"}};
    for (const auto& [id, scene, name] : cases) {
        open(id);
        EXPECT_EQ(scenes().active(), scene);
        tap_structure(name);
        EXPECT_EQ(until_event("model")["ModelName"], name);
        tap("BackButton");
        until_scene("SceneSwitch");
    }
    // DEMO0001 was opened first and again last. A count of 1 shows that the second opening left no
    // duplicate under the shared parent.
    EXPECT_EQ(std::ranges::count(PublicClass::Transform_parent->children(), "DEMO0001", &Node::name), 1);
}

TEST_F(Flavours, TheDesktopDemoRegistersAnArchiveByName) {
    start_as("demo_pc", "SceneSwitchInteral");
    // Puts a real archive outside the model folder, for the name with "../" that must be turned
    // down below.
    std::filesystem::copy(PublicClass::ModelPath + "DEMO0001.assetbundle",
                          PublicClass::filePath + "outside.assetbundle");
    auto contents = open_table<GetStructList>();
    // Without its record the archive is unknown, so opening it by name has to register it afresh.
    contents.Delete(present(contents.find("DEMO0001")));
    // The file gets a lower-case name, yet the record is expected under DEMO0001 in capitals.
    std::filesystem::rename(PublicClass::ModelPath + "DEMO0001.assetbundle",
                            PublicClass::ModelPath + "demo0001.assetbundle");
    for (const auto& [field, text] : {std::pair("InputField", "../outside"), {"InputField", "missing"}}) {
        tap(field);
        type(text);
        tap("DemoOpen");
        // A name that is turned down empties the field, ready for the next try.
        EXPECT_EQ(find_component<ui::Field>(field)->text(), "");
    }
    for (const auto& [field, text] : {std::pair("InputField", "demo0001"), {"InputName", "心"}}) {
        tap(field);
        type(text);
    }
    tap("DemoOpen");
    until_event("title");
    EXPECT_EQ(shown_count(), 9);
    EXPECT_EQ(present(contents.find("DEMO0001")).nounName, "心");
    EXPECT_TRUE(present(contents.find("DEMO0001")).submodelList.starts_with(R"({"Demo_Left_Ventricle":-1,)"));

    tap("MoreButton");
    tap("Background_white");
    EXPECT_EQ(present(Camera::main()->backdrop).top, colors::kWhite);
    tap("BackButton");
    until_scene("SceneSwitchInteral");
    std::vector<std::string> requests;
    // Connected only now, so that the list holds nothing but what the last button asks for.
    os::host_requests().connect([&](const std::string& name, const std::string&) { requests.push_back(name); });
    tap("DemoPageBack");
    EXPECT_THAT(requests, ElementsAre("quit"));
}

TEST_F(Flavours, TheHarnessFindsARecordAndTheConsoleShowsTheLog) {
    options.settings.development = true;
    start();
    // The id is typed in lower case and must still find the record of kSkeleton.
    App_tool::testMethod("2", "model", "sa0101047", [](App app) { AppOpera::Instance->Get_app(std::move(app)); });
    until_event("title");
    EXPECT_EQ(PublicClass::app->app_id, kSkeleton);
    frames(2);
    EXPECT_TRUE(shows_text("message : "));
    // The console lies under the scene's dialogs, and a tap goes through it.
    Node& overlay = *find_node("DevelopmentCanvas");
    EXPECT_LT(overlay.require<ui::Canvas>().order(), find_node("Windows")->require<ui::Canvas>().order());
    const Node* under = ui::hit(ui::Box::of(*find_node("Console")).screen_rect().centre());
    // The name is streamed only when the check fails, and then under is not null.
    EXPECT_TRUE(!under || !under->is_within(overlay)) << under->name();
    key("Backspace");
    EXPECT_FALSE(shows("ConsoleText"));

    back();
    key("W");
    // The start has made the first request and the key makes the second, which is why index 1 is
    // examined.
    until([&] { return services().requests("initMyStruct").size() == 2; });
    EXPECT_EQ(services().requests("initMyStruct")[1].parameter("appVersion"), "3.4.3");
    EXPECT_THAT(PublicClass::id_list, ElementsAre("RA0801012N", "RA0801013N"));
}

TEST_F(Flavours, TheListenerTakesFramesHoweverTheyAreCutAndDropsBadPeers) {
    start_as("LumeoPlayer", "SceneSwitch");
    // Gives the scene a second listener. Its node must be gone after the load, as one listener
    // already serves the process.
    scenes().define("LumeoPlayer", [] { make_node("Second").add<ProccessSocketListener>(); });
    const std::uint16_t port = ProccessSocketListener::proccessLisen->port();

    // A header is the command byte and a two-byte length, high byte first. The lengths here are 0
    // and 0x3A99 = 15001, one more than a frame may carry; both make the listener close the
    // connection.
    for (const Bytes& header : {Bytes{MSG_CMD, 0, 0}, Bytes{MSG_CMD, 0x3A, 0x99}}) {
        auto peer = present(os::Socket::connect(port));
        peer.send(header);
        until([&] { return peer.readable(); });
        EXPECT_EQ(receive_from(peer), "");
    }
    // Announces nine bytes, sends one and closes at once, as the temporary socket ends with the
    // statement.
    present(os::Socket::connect(port)).send(Bytes{MSG_CMD, 0, 9, 'l'});
    until([&] { return logged("the peer has closed"); });

    Bytes stream = packet::create_output_from_string(CTRL_CMD, "loadScene");
    std::ranges::copy(packet::create_output_from_string(MSG_CMD, "loadScene"), std::back_inserter(stream));
    auto peer = present(os::Socket::connect(port));
    // The cuts fall inside the first header and before the last byte of the second frame. So the
    // first frame is complete after the second send, while the loadScene of the second must wait
    // for its final byte.
    peer.send(ByteView(stream).first(2));
    frames(5);
    peer.send(ByteView(stream).subspan(2, stream.size() - 3));
    until([&] { return logged("get pack 4:loadScene"); });
    frames(10);
    EXPECT_EQ(scenes().active(), "SceneSwitch");
    peer.send(ByteView(stream).last(1));
    until_scene("LumeoPlayer");
    EXPECT_EQ(find_node("Second"), nullptr);
    EXPECT_THROW(packet::create_output_from_string(MSG_CMD, std::string(15001, 'x')), Error);
}

TEST_F(Flavours, ABusyPortCostsOnlyTheListener) {
    // Holds the port for the whole test, so the viewer's own listen fails and the start has to
    // succeed without it.
    const auto taken = present(os::Socket::listen(0));
    options.settings.desktop.listener_port = taken.port();
    start_as("LumeoPlayer", "SceneSwitch");
    EXPECT_TRUE(logged("listen failed"));
}

TEST_F(Flavours, EveryTextOfTheLauncherArrivesAndItsEndStopsTheThread) {
    auto launcher = present(os::Socket::listen(0));
    options.settings.package = data / "package/";
    // The viewer learns the launcher's port from this file, so it must be there before the start.
    write_file(data / "package/port.txt", fmt::format("{}\n", launcher.port()));
    start_as("pc", "SceneSwitch");
    auto peer = accept_from(launcher);
    for (const char* text : {"股骨", "second"}) {
        peer.send(as_bytes(text));
        // Each text is awaited before the next is sent, as two sends could otherwise arrive as one
        // piece.
        until([&] { return testScript::rcvMessage() == text; });
    }
    testScript::Back_platform();
    EXPECT_EQ(receive_from(peer), "hide");
    EXPECT_EQ(testScript::rcvMessage(), "");
    peer.send(as_bytes("quit"));
    until([] { return !testScript::is_open(); });

    // With the link closed, sending opens a new one, which the launcher accepts below.
    testScript::Send_message("hello");
    {
        // The socket lives only in this block; its end closes the connection, and the viewer has
        // to notice.
        auto vanishing = accept_from(launcher);
        EXPECT_EQ(receive_from(vanishing), "hello");
    }
    until([] { return !testScript::is_open(); });
    EXPECT_TRUE(logged("linsten"));

    write_file(data / "package/port.txt", "99999");
    // 99999 is above the highest port, 65535, so the caller's fallback is returned. A file that is
    // absent gives 8900 whatever the fallback.
    EXPECT_EQ(read_launcher_port(7), 7);
    std::filesystem::remove(data / "package/port.txt");
    EXPECT_EQ(read_launcher_port(7), 8900);
}

TEST_F(Flavours, TheLauncherClientWaitsForOneFrameOrItsTimeOut) {
    create();
    frames();
    auto launcher = present(os::Socket::listen(0));
    const LauncherClient client{launcher.port()};
    packet answer;
    // The call blocks until the answer comes, so it is handed to std::async while this thread
    // plays the launcher.
    auto asked = std::async([&] { return client.send_cmd_and_wait_response(MSG_CMD, "hide", answer, 60000); });
    tamri_socket peer(accept_from(launcher));
    // A frame may come in pieces: recv_packet is repeated until it has a whole one or nothing
    // arrives for a minute.
    packet question;
    while (peer.readable(60s) && !peer.recv_packet(question)) continue;
    peer.send_confirm();
    ASSERT_TRUE(asked.get());
    EXPECT_EQ(as_text(question._data), "hide");
    EXPECT_EQ(as_text(answer._data), "ok");
    // The launcher still listens but answers nothing, so the call must give up when its short time
    // is over.
    EXPECT_FALSE(client.send_cmd_and_wait_response(MSG_CMD, "hide", answer, 5));
}

}  // namespace
}  // namespace tamri
