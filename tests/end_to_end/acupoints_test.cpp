/*
 * Drives the acupoint scene as a learner and a host would, through widget taps, taps at projected
 * node positions and host messages, and then checks two sides of the result. One side is the
 * events sent to the host, which pile up in `events` until a test takes or clears them; the other
 * is the live scene, read from acuTEST, SceneModels and AcuAnatomy. Steps within a test build on
 * each other: the selected point, hidden meridians and camera pose carry over, so moving a step
 * changes what later ones expect.
 */
#include "modules/acupoints/acupoints.hpp"

#include "core/global_state.hpp"
#include "core/host_text.hpp"
#include "end_to_end/viewer_test.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "modules/acupoints/section_view.hpp"
#include "modules/acupoints/world_text.hpp"
#include "viewer/camera_poses.hpp"
#include "viewer/scene_models.hpp"

namespace tamri {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kAllMeridians = "AA0100000N";
constexpr const char* kGallbladder = "AA0101011N";
// Serves as a probe in several tests: it is hidden while needling or a section is open and must be
// back afterwards.
constexpr const char* kShin = "VADUDUD_XiaoTuiBu_L";
// Long enough for the camera to arrive at a found point; after this many frames the first test
// wants the pivot within 1e-3 of the sphere.
constexpr int kFocusFrames = 45;

struct Acupoints : ViewerTest {
    static acuTEST& points() { return *acuTEST::Instance; }
    // For names that the open content has; a test for absence asks first_named itself.
    static Node& sphere(const char* name) { return *Handle(first_named(points().qiu, name)); }
    // Judged by the sphere's material, so it tells what is drawn, not which point acuTEST holds as
    // current in thisacu.
    static bool selected(const char* name) {
        return sphere(name).require<MeshRenderer>().material() == points().selectSphere;
    }
    static bool on_view(const NodeList& nodes, const char* name) {
        return Handle(first_named(nodes, name))->active_in_hierarchy();
    }
    // False both for a structure that is not loaded and for one that is hidden, so a true result
    // also proves that it was loaded.
    static bool shown(const char* structure) {
        const Model* model = SceneModels::instance->GetModel(structure);
        return model && model->node().active_in_hierarchy();
    }
    static Vec2 on_screen(Node& node) { return Camera::main()->world_to_screen(bounds_of_tree(node).centre()); }

    void find(const char* name) {
        host("acu", name);
        frames(kFocusFrames);
    }
    // The tap only begins the change. Returning once Sartorius_L is on view and the state is
    // Running lets callers check the scene at once.
    void start_needling() {
        tap("NeedleButton");
        until([] { return shown("Sartorius_L") && PublicClass::appstate == App_State::Running; });
    }
    Json reported_point() { return parse_json(ToMyString(until_event("acu")["AcuMessage"].get<std::string>())); }
    // Also used for sections that cannot be read: the success event is awaited for those too, so
    // it marks the end of loading, not that a section exists.
    void open_section(const std::string& no, const std::string& pose) {
        host("ShuXueJiePou", json_text({{"no", no}, {"camera_params", pose}}));
        until_event("acuAnanomyJGLoad");
        // A section that cannot be read may end in the frame in which it began.
        const bool ended = std::ranges::any_of(
            events, [](const Json& event) { return event.value("name", "") == "acuAnanomyJGLoadSuccess"; });
        if (!ended) EXPECT_TRUE(shows("Percentage")) << "while the section is read";
        until_event("acuAnanomyJGLoadSuccess");
        EXPECT_FALSE(shows("Percentage"));
    }
};

TEST_F(Acupoints, TapsOnSpheresAndBoardsSelectBothSidesAndTellTheHost) {
    open(kAllMeridians);
    // No point is chosen yet; the button is tapped further down only after a sphere has been
    // selected.
    EXPECT_EQ(widget("NamesButton")["enabled"], false);
    tap_at(on_screen(sphere("ST25_L")));
    const Json point = reported_point();
    // The order of the members is checked as well as their presence, and it is not alphabetical,
    // so the message must keep them as they were written.
    std::vector<std::string> keys;
    for (const auto& member : point.items()) keys.push_back(member.key());
    EXPECT_THAT(keys,
                ElementsAre("no", "guijing", "texing", "code", "zhouwei", "dingwei", "name", "caozuo", "zhuzhi", "qiu",
                            "yincang_muscle", "zhen", "yincang", "pai_location", "acu_camera", "is_jinxue"));
    EXPECT_EQ(point["name"], "天枢");
    EXPECT_EQ(point["qiu"], "ST25_L");
    EXPECT_TRUE(selected("ST25_R"));
    EXPECT_TRUE(on_view(points().zhens, "Needle_ST25_R"));
    frames(kFocusFrames);
    EXPECT_TRUE(shows_text("前正中线旁开2寸"));
    EXPECT_LT(glm::distance(Vec3(current_camera_pose().camera_parent_pos), sphere("ST25_L").position()), 1e-3f);

    tap("NamesButton");
    EXPECT_FALSE(on_view(points().sbgs, "CV12")) << "only the selected point's meridian has its boards";
    const Vec3 pivot = current_camera_pose().camera_parent_pos;
    tap_at(on_screen(*first_named(points().sbgs, "ST21_L")));
    EXPECT_EQ(reported_point()["qiu"], "ST21_L");
    // Waits as long as a focus move takes, so that a move begun by mistake would show in the exact
    // comparison of the pivots.
    frames(kFocusFrames);
    EXPECT_EQ(Vec3(current_camera_pose().camera_parent_pos), pivot) << "a board does not move the camera";
    EXPECT_FALSE(selected("ST25_R"));
    EXPECT_FALSE(on_view(points().zhens, "Needle_ST25_R"));

    find("CV12");
    EXPECT_TRUE(on_view(points().sbgs, "CV4"));
    EXPECT_FALSE(on_view(points().sbgs, "ST21_L"));
    host("languageType", "en");
    EXPECT_EQ(first_named(points().sbgs, "CV12")->first_in_tree<WorldText>()->text().text(), "CV12");
    back();
}

TEST_F(Acupoints, TheHostFindsPointsAndHighlightsAndHidesMeridians) {
    open(kAllMeridians, {{"signModelName", "LI4_R"}});
    frames(2);
    EXPECT_THAT(take_event_names(), ElementsAre("acu", "acu"));
    EXPECT_TRUE(selected("LI4_R"));
    host("acu", "nowhere");
    EXPECT_THAT(take_event_names(), IsEmpty());
    // A find reports the point twice, as with LI4_R above; for CV8 each report is followed by
    // notPoint, whereas an unknown name gets no answer at all.
    host("acu", "CV8");
    EXPECT_THAT(take_event_names(), ElementsAre("acu", "notPoint", "acu", "notPoint"));

    host("jingluo", "BL");
    EXPECT_THAT(take_event_names(), ElementsAre("reset"));
    EXPECT_LT(Camera::main()->node().position().z, -1) << "the bladder meridian is seen from behind";
    find("BL23_L");
    // A highlighted meridian is drawn by its line in daAcuLine instead of the one in acuLine;
    // finding GV4 swaps them back.
    EXPECT_TRUE(on_view(points().daAcuLine, "Line_BL_D"));
    EXPECT_FALSE(on_view(points().acuLine, "Line_BL"));
    // Type is the text "false", not a JSON boolean. The line must stay hidden after another point
    // is found.
    host("showORHideJingMai", R"({"ID": "LU", "Type": "false"})");
    find("GV4");
    EXPECT_FALSE(on_view(points().daAcuLine, "Line_BL_D"));
    EXPECT_TRUE(on_view(points().acuLine, "Line_BL"));
    EXPECT_FALSE(on_view(points().acuLine, "Line_LU"));

    find("ST36_R");
    // Drops the events of the find, which would otherwise stand before the expected reset.
    events.clear();
    // Hiding the selected point's own meridian also drops the selection, and showing it again does
    // not bring the selection back.
    host("showORHideJingMai", R"({"ID": "ST", "Type": "false"})");
    EXPECT_THAT(take_event_names(), ElementsAre("reset"));
    EXPECT_FALSE(points().thisacu);
    EXPECT_FALSE(on_view(points().qiu, "ST25_L"));
    EXPECT_FALSE(on_view(points().zhens, "Needle_ST36_R"));
    host("showORHideJingMai", R"({"ID": "ST", "Type": "true"})");
    EXPECT_TRUE(on_view(points().acuLine, "Line_ST"));
    EXPECT_FALSE(selected("ST36_L"));
    host("jingluo", "none");
    EXPECT_FALSE(points().isshowjingluo);
}

TEST_F(Acupoints, NeedlingLoadsTheSecondStageAndTakesAwaySkinAndMuscles) {
    constexpr const char* kMuscle = "Tibialis_Anterior_L";
    open(kAllMeridians);
    find("LI11_L");
    find("ST36_L");
    events.clear();
    start_needling();
    EXPECT_THAT(take_event_names(), ElementsAre("openZhenJiu", "MultiSelectionOpen", "MultiSelectionClose"));
    EXPECT_FALSE(shown(kShin));
    EXPECT_FALSE(on_view(points().qiu, "ST36_R"));
    EXPECT_TRUE(points().rightMenu->active_in_hierarchy());
    host("hideRightMenu");
    EXPECT_FALSE(points().rightMenu->active_in_hierarchy());

    tap("MusclesButton");
    EXPECT_FALSE(shown(kMuscle));
    tap("NeedleButton");
    until_event("closeZhenJiu");
    EXPECT_TRUE(shown(kShin));
    EXPECT_TRUE(shown(kMuscle)) << "although they are not the previous point's";

    start_needling();
    tap_structure("Patella_L");
    EXPECT_EQ(until_event("model")["ModelName"], "Patella_L");
    // Finding another point ends needling without its button.
    find("ST17_L");
    until_event("closeZhenJiu");
    EXPECT_TRUE(on_view(points().qiu, "ST36_R"));

    tap("InnerButton");
    EXPECT_EQ(structure(kShin)["look"], "translucent");
    EXPECT_TRUE(shown("Liver"));
    EXPECT_FALSE(shown("Patella_L"));
    tap("InnerButton");
    EXPECT_EQ(structure(kShin)["look"], "normal");
}

TEST_F(Acupoints, OneMeridianHidesWhatCoversItAndResets) {
    open(kGallbladder);
    EXPECT_FALSE(shows("SwitchMeridianButton"));
    // Spheres of other meridians are absent from this content, not merely hidden.
    EXPECT_FALSE(first_named(points().qiu, "ST36_L"));
    tap("HideButton");
    EXPECT_FALSE(shown("Humerus_L"));
    find("GB25_L");
    start_needling();
    EXPECT_FALSE(shown("Deltoid_L")) << "it was loaded after the arms were hidden";
    events.clear();
    tap("HideButton");
    std::vector<std::string> names = take_event_names();
    // Leaves the needling events, whose order shows that the button closes needling and opens it
    // again.
    std::erase_if(names, [](const std::string& name) { return name.starts_with("MultiSelection"); });
    EXPECT_THAT(names, ElementsAre("closeZhenJiu", "openZhenJiu"));
    EXPECT_TRUE(shown("Humerus_L"));
    EXPECT_FALSE(shown("VADUDUD_JianBu_L"));

    host("jingluo", "GB");
    tap("NamesButton");
    EXPECT_TRUE(on_view(points().sbgs, "GB20_R"));
    events.clear();
    tap("ResetButton");
    EXPECT_THAT(take_event_names(), ElementsAre("reset"));
    EXPECT_TRUE(shown(kShin));
    EXPECT_FALSE(on_view(points().sbgs, "GB20_R"));
    EXPECT_FALSE(on_view(points().daAcuLine, "Line_GB_D"));
}

TEST_F(Acupoints, MeasuresAndLandmarksAreReportedUntilTheNextTap) {
    open(kAllMeridians);
    // A point must be selected first, because the tap that ends each case below is expected to
    // report it again.
    tap_at(on_screen(sphere("CV12")));
    frames(kFocusFrames);
    const std::tuple<const char*, const char*, const char*, std::string, Color> cases[] = {
        {"MeasuresButton", "boneSize", "boneSize", "肘横纹至腕横纹：12寸", colors::kWhite},
        {"LandmarksButton", "jiegou", "jiegoubiaozhi", "髂前上棘", colors::kBlue}};
    for (const auto& [button, event, key, name, usual] : cases) {
        tap(button);
        const auto& part = find_node(name)->require<MeshRenderer>();
        tap_at(Camera::main()->world_to_screen(part.world_bounds().centre()));
        // The name is wrapped in double quotes before it is encoded, so the host decodes a JSON
        // string. Event and key differ for landmarks: jiegou carries jiegoubiaozhi.
        EXPECT_EQ(until_event(event), Json({{key, ToSixteen('"' + name + '"')}}));
        EXPECT_EQ(part.material()->color(), colors::kGreen);
        tap_at({525, 450});
        EXPECT_EQ(reported_point()["qiu"], "CV12");
        EXPECT_EQ(part.material()->color(), usual);
    }
}

TEST_F(Acupoints, ASecondSectionReplacesTheFirstAndClosingReturnsToThePoint) {
    open(kAllMeridians);
    find("ST36_L");
    const camera_params before = current_camera_pose();
    const std::string pose = camera_pose_text({{0, 0, 10}, {}, {}});
    open_section("ST36", pose);
    // A handle turns false once its node is destroyed, which is how the replacement of the first
    // section is seen below.
    const Handle<Node> first = AcuAnatomy::instance->acuAnatomyObj;
    EXPECT_FALSE(shown(kShin));
    EXPECT_FALSE(shows("ResetButton"));
    tap("SectionLayerButton");
    EXPECT_FALSE(first->child(1).active());

    open_section("CV12", pose);
    EXPECT_FALSE(first);
    // The layer switched off in the first section must not stay off in the second.
    EXPECT_TRUE(AcuAnatomy::instance->acuAnatomyObj->child(1).active());
    EXPECT_NEAR(Camera::main()->node().position().z, 10, 1e-3);

    host("closeShuXueJiePou");
    EXPECT_EQ(reported_point()["qiu"], "ST36_L");
    EXPECT_FALSE(AcuAnatomy::instance->acuAnatomyObj);
    EXPECT_TRUE(shown(kShin));
    // The pose is the one from before the first section. Had the second section stored its own
    // starting pose, the camera would return to z = 10.
    EXPECT_LT(glm::distance(Vec3(current_camera_pose().camera_pos), Vec3(before.camera_pos)), 1e-4f);

    // Closed while the archive is still being read.
    const std::string request = json_text({{"no", "PC6"}, {"camera_params", ""}});
    // Both calls are made directly, one after the other, so the close overtakes the load. The end
    // event still comes, but no section may appear.
    AcuAnatomy::instance->LoadAcuAnatomy(request);
    AcuAnatomy::instance->ShutAcuAnatomy();
    until_event("acuAnanomyJGLoadSuccess");
    EXPECT_FALSE(AcuAnatomy::instance->acuAnatomyObj);
}

TEST_F(Acupoints, BadInputAndMissingArchivesLeaveTheSceneUsable) {
    expects_exceptions = true;
    open(kAllMeridians);
    host("showORHideJingMai", "{");
    host("ShuXueJiePou", "{");
    EXPECT_THAT(take_event_names(), IsEmpty());
    open_section("nowhere", "not a pose");
    EXPECT_TRUE(shows("NoSection"));
    // ST36 opened in an earlier test; here its archive is gone, and the empty pose must only be
    // logged.
    std::filesystem::remove(PublicClass::filePath + kSectionArchive);
    open_section("ST36", "");
    EXPECT_TRUE(logged("此个剖面结构没有摄像机参数"));
    back();

    // With the point archive gone too, finding a point, measuring and resetting must still leave a
    // working scene.
    std::filesystem::remove(PublicClass::filePath + kAcupointArchive);
    open(kAllMeridians);
    host("acu", "CV12");
    tap("MeasuresButton");
    tap("ResetButton");
    EXPECT_TRUE(shown(kShin)) << "also after a scene that was left with its section open";
    back();
}

}  // namespace
}  // namespace tamri
