// Pictures for the host, speech input, and the contents for augmented reality.
#include "core/host_text.hpp"
#include "data/http.hpp"
#include "end_to_end/viewer_test.hpp"
#include "engine/base/text.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/workers.hpp"
#include "engine/ui/controls.hpp"
#include "viewer/orbit_rig.hpp"
#include "views/turntable.hpp"

namespace tamri {
namespace {

using namespace ::testing;
namespace fs = std::filesystem;

/// Few triangles, so quick to film.
constexpr const char* kArm = "SA0107003";

// The suffix includes its dot, as in ".gif". The directory's order is unspecified, so the tests
// compare the result only where at most one file is expected. A missing folder throws.
std::vector<fs::path> files_in(const std::string& folder, const char* suffix) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == suffix) files.push_back(entry);
    }
    return files;
}

struct Capture : ViewerTest {
    // An upright window; the "bestQ" and "fasterQ" recordings both come out at twice this size.
    Capture() {
        options.settings.width = 270;
        options.settings.height = 480;
    }

    void request(const GIFConfig& config) { host("genGif", to_json_text(config)); }
    // The path arrives wrapped: ToMyString gives JSON text, and parsing that gives the path
    // without quotes around it.
    std::string until_gif() { return parse_json(ToMyString(until_event("gifOk")["saveUrl"].get<std::string>())); }
    static int pictures_in(std::string_view gif) {
        // Each picture's delay block, for a fifth of a second.
        int count = 0;
        for (auto at = gif.find("\x21\xF9\x04"); at != gif.npos; at = gif.find("\x21\xF9\x04", at + 1)) {
            // The delay stands four bytes into the block, low byte first and in hundredths of a
            // second, so 14 00 is 20, a fifth of a second. The length is given because a C string
            // would end at the zero byte. A chance match in the picture data with another delay is
            // not counted.
            count += gif.substr(at + 4, 2) == std::string_view("\x14\0", 2);
        }
        return count;
    }
};

TEST_F(Capture, AGifTurnsAsAskedAndReplacesTheLast) {
    open(kArm);
    const Node& pivot = *Interaction::instance->rotateAxis;
    // Turned beforehand, so that going back to the old rotation differs from going back to zero.
    Interaction::instance->RotateOpera(20, 10);
    const Quat before = pivot.rotation();
    struct Case {
        GIFConfig config;
        int pictures;
        int turning_axis;
    };
    // The last number is an index into euler(): "rotateY" is expected to move component 0 and
    // "rotateX" component 1. Eight pictures for "sideways" are as many as "loop" gives at the same
    // speed in a later test.
    const Case cases[] = {{{"bestQ", "quickS", "pingpong", "rotateY"}, 15, 0},
                          {{"fasterQ", "quickS", "sideways", "rotateX"}, 8, 1}};
    for (const auto& [config, pictures, axis] : cases) {
        request(config);
        frames(10);
        EXPECT_TRUE(shows_text("GIF录制中"));
        EXPECT_NEAR(pivot.euler()[axis], 40, 10);
        // An angle just below zero may read as nearly 360, so it is made signed first: 359.995
        // counts as -0.005.
        EXPECT_NEAR(signed_angle(pivot.euler()[1 - axis]), 0, 0.01);

        const std::string path = until_gif();
        EXPECT_THAT(path, MatchesRegex(".*/ShareGif1[0-9]{17}\\.gif"));
        // In the second round this also shows that the first GIF is gone.
        EXPECT_THAT(files_in(data / "data", ".gif"), ElementsAre(path));
        const std::string gif = read_text_file(path);
        // Width and height follow the signature, low byte first: 1C 02 is 0x021C, or 540, and C0
        // 03 is 0x03C0, or 960.
        EXPECT_EQ(gif.substr(0, 10), "GIF89a\x1C\x02\xC0\x03") << "540 by 960";
        EXPECT_EQ(pictures_in(gif), pictures);
        EXPECT_FALSE(shows("GifTip"));
        // The recording turns this very pivot, so it has to put the rotation back exactly.
        EXPECT_EQ(pivot.rotation(), before);
    }
}

TEST_F(Capture, TheProgressCardHidesNoControlWhileTheInfoPanelIsUp) {
    open(kSkeleton);
    tap_structure("Femur_L");
    frames(40);
    // A slow recording, as the card has to stay up through the resize and both rounds of
    // measuring.
    request({"midQ", "slowS", "loop", "rotateY"});
    const auto rect = [](const char* name) { return ui::Box::of(*find_node(name)).screen_rect(); };
    for (const bool landscape : {false, true}) {
        if (landscape) step({{"do", "resize"}, {"size", {480, 270}}});
        frames(5);
        const Rect card = rect("GifProgress/Card");
        for (const char* control : {"SelectionBar", "ExplainPanel", "BookmarkButton", "SearchButton", "ContentTitle"}) {
            EXPECT_TRUE(card.intersection(rect(control)).empty())
                << control << (landscape ? " on a wide screen" : " upright");
        }
    }
}

TEST_F(Capture, ARequestDuringARecordingTakesItsPlace) {
    // The request that is not JSON raises an exception in the viewer, which this test provokes.
    expects_exceptions = true;
    open(kArm);
    const GIFConfig slow{"midQ", "slowS", "loop", "rotateX"};
    request(slow);
    frames(5);
    // Even a request that cannot be read ends the recording under way.
    host("genGif", "not JSON");
    EXPECT_FALSE(shows("GifTip"));

    request(slow);
    frames(5);
    request({"midQ", "quickS", "loop", "rotateX"});
    // Eight pictures are what "quickS" gives, so the file comes from the second request and not
    // from the slow one.
    EXPECT_EQ(pictures_in(read_text_file(until_gif())), 8);
    // Time for the replaced recording to report as well, had it gone on; no further event may
    // come.
    frames(300);
    EXPECT_THAT(take_event_names(), IsEmpty());
    EXPECT_THAT(files_in(data / "data", ".gif"), SizeIs(1));

    request(slow);
    frames(5);
    back();
    // Workers may still be busy with the recording when the content closes, so the folder is read
    // after they end. Neither the one broken off nor the earlier GIF may remain.
    until([] { return !workers().busy(); });
    EXPECT_THAT(files_in(data / "data", ".gif"), IsEmpty());
}

TEST_F(Capture, ASharedPictureHasTheBodyAndNotTheTools) {
    open(kSkeleton);
    const Json button = widget("ResetButton")["rect"];
    const Vec2 skull = point_on("Mandible");
    for (const char* name : {"MoreButton", "ShareButton", "ShareConfirm"}) tap(name);
    EXPECT_EQ(until_event("share"), Json({{"PicturePath", data / "data/share.png"}}));
    EXPECT_TRUE(shows("ResetButton"));
    EXPECT_FALSE(shows("PenDoneButton") || shows("ShareLogo"));

    // The live screen has its tools back by now, so the two pictures should agree on the skull and
    // differ where the button stands.
    const Image shared = decode_image(read_file(data / "data/share.png")), live = screen().capture();
    ASSERT_EQ(shared.pixels.size(), live.pixels.size());
    EXPECT_NEAR(shared.at(skull.x, skull.y).r, live.at(skull.x, skull.y).r, 0.15);
    // The rectangle is x, y, width and height. The point lies four pixels in from the left edge
    // and halfway down, on the button's glass.
    const int x = button[0].get<float>() + 4, y = button[1].get<float>() + button[3].get<float>() / 2;
    EXPECT_GT(shared.at(x, y).b, live.at(x, y).b + 0.03f) << "the button's dark glass is not in the picture";
}

struct Speech : ViewerTest {
    Speech() {
        // The secret holds an ampersand, which has to be escaped in the address of the token
        // request, as s%26cret.
        options.settings.speech = {.api_id = "12345678", .api_key = "key", .secret_key = "s&cret"};
        options.settings.timeouts.speech = 60;
        // SDL's dummy driver needs no sound hardware. SDL reads the variable when audio starts, so
        // it is set before the viewer runs.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    // The talk button depends on a token, so the workers are waited for before a test reaches for
    // it.
    void open_search() {
        open(kSkeleton);
        tap("SearchButton");
        until([] { return !workers().busy(); });
        frames(2);
    }
    // Leaves the finger down. The caller lifts it with touch({}).
    void hold(int frame_count) {
        touch({find_component<ui::Box>("TalkButton")->screen_rect().centre()});
        frames(frame_count);
    }
    static std::string field() { return find_component<ui::Field>("SearchField")->text(); }
    std::string speak() {
        hold(30);
        EXPECT_EQ(field(), "录音中······");
        EXPECT_FALSE(shows("NothingFound"));
        touch({});
        // The field shows a text ending in these dots until the outcome is known, so their absence
        // marks the end, even when the result is empty.
        until([] { return !field().ends_with("······"); });
        return field();
    }
    auto recognitions() { return services().requests("pro_api"); }
};

TEST_F(Speech, AHeldButtonFillsTheSearch) {
    open_search();
    EXPECT_EQ(services().requests("oauth").at(0).target,
              "/oauth/2.0/token?grant_type=client_credentials&client_id=key&client_secret=s%26cret");
    // Two attempts that must not reach the service: a hold of 5 frames is too short, and one of
    // 330 runs into the time limit. The single request counted further down confirms both.
    hold(5);
    touch({});
    hold(330);
    touch({});
    frames(5);
    EXPECT_EQ(field(), "超时");
    EXPECT_THAT(files_in(data / "data/asrTemp", ".wav"), IsEmpty());

    EXPECT_EQ(speak(), "股骨");
    EXPECT_TRUE(shows_text("左股骨"));
    ASSERT_EQ(recognitions().size(), 1u);
    const Json sent = parse_json(recognitions()[0].body);
    const std::string token = sent["token"];
    // The token is taken from the request and put back into the pattern, so this checks the fields
    // and their order, not whether the token is the right one.
    EXPECT_THAT(json_text(sent),
                StartsWith(R"({"dev_pid":80001,"format":"wav","token":")" + token +
                           R"(","len":320044,"channel":1,"cuid":"12345678","rate":16000,"speech":"UklGR)"));
    // Looking for "cret" finds the secret in its escaped form too, where the ampersand reads %26.
    EXPECT_FALSE(logged(token) || logged("cret"));

    // The stand-in answers only a true token with a sound that is as described.
    for (const Json& change : {Json{{"token", "guess"}}, Json{{"rate", 8000}}, Json{{"speech", "AAAA"}, {"len", 3}}}) {
        // Each forgery starts from a request that was accepted and alters just the listed fields,
        // so a refusal must come from the change.
        Json forged = sent;
        forged.update(change);
        const auto request = WebRequest::post_json(services().base_address() + "pro_api", json_text(forged));
        EXPECT_THAT(fetch_blocking(request).Data, AllOf(HasSubstr("err_msg"), Not(HasSubstr("success."))));
    }
}

TEST_F(Speech, AFailingServiceEmptiesTheFieldAndNoMicrophoneDoesNoHarm) {
    setenv("SDL_AUDIODRIVER", "absent", 1);
    open_search();
    // The message decides before the result does: "too noisy" empties the field although a text
    // came along, and a success without a text empties it too. Of two texts the first is taken.
    const std::pair<Fault, const char*> cases[] = {
        {Fault::refused(), ""},
        {Fault::garbage(), ""},
        {Fault::answer(R"({"err_msg":"too noisy","result":["肱骨"]})"), ""},
        {Fault::answer(R"({"err_msg":"success.","result":[]})"), ""},
        {Fault::answer(R"({"err_msg":"success.","result":["肱骨","腓骨"]})"), "肱骨"}};
    for (const auto& [fault, text] : cases) {
        services().clear_faults();
        services().inject("pro_api", fault);
        EXPECT_EQ(speak(), text);
    }
}

TEST_F(Speech, NeitherSecretNorTokenIsLoggedWhenTheServiceFails) {
    // Services are known to quote what they were sent.
    const std::string echo = R"({"error":"s&cret","access_token":"t0ken","expires_in":1})";
    // Cut after 39 characters, the last answer ends right behind t0ken and before its closing
    // quote: no longer valid JSON, but it still contains both secret and token.
    const Fault faults[] = {Fault::refused(), Fault::answer(echo, 401), Fault::answer(echo.substr(0, 39))};
    start();
    for (const Fault& fault : faults) {
        services().inject("oauth", fault.times(1));
        open_search();
        back();
    }
    // Now the whole answer arrives as a success, so t0ken is in use while the speech requests
    // fail.
    services().inject("oauth", Fault::answer(echo));
    open_search();
    for (const Fault& fault : faults) {
        services().inject("pro_api", fault.times(1));
        speak();
    }
    // Shows that the token really was sent; otherwise its absence from the log would prove
    // nothing.
    ASSERT_THAT(recognitions().at(0).body, HasSubstr("t0ken"));
    EXPECT_FALSE(logged("t0ken") || logged("cret"));
    // The file on disk is searched as well as the messages that logged() sees.
    EXPECT_THAT(read_text_file(data / "data/temp/vorn.log"), Not(ContainsRegex("t0ken|cret")));
}

TEST_F(Speech, WithoutATokenThereIsNoButton) {
    // Without the secret no token can be had. The button stays away, but typing must still search.
    options.settings.speech.secret_key.clear();
    open_search();
    EXPECT_FALSE(shows("TalkButton"));
    tap("SearchField");
    type("股骨");
    EXPECT_TRUE(shows_text("左股骨"));
}

using AugmentedReality = ViewerTest;

TEST_F(AugmentedReality, OnlyItsContentGetsTheObjectOncePerEntry) {
    // The same content is opened twice, so an object left over from the first visit would make
    // two, and one made for the first visit only would make none.
    for (const auto& [content, objects] : {std::pair("TSXW01", 1), {"TSXW01", 1}, {kSkeleton, 0}}) {
        open(content);
        EXPECT_EQ(std::ranges::count(top_nodes(), "ARObject", &Node::name), objects) << content;
        back();
    }
}

TEST_F(AugmentedReality, ItsSceneIsLeftByItsOwnButtonForTheRecordThatWaits) {
    open("AR0100001");
    // Neither the host's back command nor a new record moves this scene. The record is kept until
    // BackButton is tapped, and then it opens.
    host("back");
    host("app", app_record(kSkeleton).dump());
    frames(5);
    EXPECT_EQ(look()["scene"], "ARscene");
    tap("BackButton");
    until_event("back");
    until_scene("UI2");
}

}  // namespace
}  // namespace tamri
