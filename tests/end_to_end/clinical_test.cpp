/*
 * Drives the running viewer through its clinical content: trigger points, skin regions,
 * pathologies, specimens, bone landmarks, section boards and spoken names. A case opens a content,
 * then acts as the host, by named messages, or as a user, by taps and keys. It judges the outcome
 * from the nodes shown, their colours, the camera and the events sent back. Loading runs over
 * several frames, so a case waits for an event, a log line or a controller's field before it goes
 * on. The recorded events are shared by the steps of a case, which is why they are emptied before
 * a check that some event did not come.
 */
#include <filesystem>

#include "core/global_state.hpp"
#include "core/host_text.hpp"
#include "data/repository.hpp"
#include "end_to_end/viewer_test.hpp"
#include "engine/assets/archive.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "modules/landmarks/bone_landmarks.hpp"
#include "modules/pathology/pathology.hpp"
#include "modules/pronunciation/english_speak.hpp"
#include "modules/sections/clinical_sections.hpp"
#include "modules/trigger_points/trigger_points.hpp"
#include "support/present.hpp"
#include "viewer/camera_poses.hpp"
#include "viewer/gestures.hpp"
#include "viewer/model.hpp"
#include "viewer/registry.hpp"

namespace tamri {
namespace {

using ::testing::Contains;
using ::testing::Not;

class Clinical : public ViewerTest {
protected:
    static constexpr const char* kByName = "CF0100001";
    static constexpr const char* kByRegion = "CF0100002";
    static constexpr const char* kInjuries = "BL0100001";
    static constexpr const char* kAbdomen = "BL0100002";
    // Text, because the host's messages carry a pose in that form; `camera_is_at` reads it back
    // for the comparison.
    static inline const std::string kPose = camera_pose_text({{0.1f, 0.2f, -3}, {0, 180, 0}, {0.1f, 0.2f, 0}});

    // Waits for `qiuP` because the content's opening does not yet mean that its points are there;
    // a search or tap that follows relies on them.
    void open_points(const char* id, const Json& changes = Json::object()) {
        open(id, changes);
        until([] { return bool(CFDControll::instance->qiuP); });
        frames();
    }
    // With `nail` left null the whole set is shown, otherwise just the marker named. It waits for
    // the success event, so cases with an unknown set or a missing archive send `initMark`
    // themselves.
    void open_landmarks(const std::string& set, const Json& nail = nullptr) {
        host("initMark", Json{{"mark_noun_no", set}, {"nail_no", nail}, {"nail_camera_params", kPose}}.dump());
        until_event("boneLoadSuccess");
    }

    // A hidden node and one that was never loaded both count as off.
    static bool on(const std::string& node) { return find_node(node) != nullptr; }
    /// Holds one finger still for longer than the press that opens the cursor.
    bool long_press_opens_cursor(Vec2 point) {
        constexpr int kLongPressFrames = 120;
        touch({point});
        frames(kLongPressFrames);
        // Read while the finger is still down. The empty touch then lifts it, and two frames let
        // the release be handled before the next gesture.
        const bool opened = TouchCtrl::isCurMode;
        touch({});
        frames(2);
        return opened;
    }
    static Color colour_of(const Node& node) { return node.require<MeshRenderer>().material()->color(); }
    // Compares two positions, the camera's and its parent's, each to within 0.001, so the rounding
    // of a pose written as text does not matter. Rotation is not compared.
    static bool camera_is_at(const std::string& pose) {
        const camera_params wanted = present(read_camera_pose(pose)), now = current_camera_pose();
        return glm::distance(Vec3(wanted.camera_pos), Vec3(now.camera_pos)) < 1e-3f &&
               glm::distance(Vec3(wanted.camera_parent_pos), Vec3(now.camera_parent_pos)) < 1e-3f;
    }
    // Inactive markers stay in `qiu` and are skipped here, so an empty result means that none is
    // visible, not that none was loaded.
    static std::vector<std::string> markers_shown() {
        std::vector<std::string> names;
        for (const Node* marker : NewBone::instance->qiu) {
            if (marker->active()) names.push_back(marker->name());
        }
        return names;
    }
};

TEST_F(Clinical, ASearchShowsATriggerPointWhoseViewsGoRound) {
    open(kWholeBody);  // whose "body_skin" must not pass for this content's "skin"
    back();
    // Opening and leaving the whole body may have sent events of their own; the check for "reset"
    // must see only what comes from here on.
    events.clear();
    open_points(kByName);
    host("search", "TrP_Piriformis_L");
    EXPECT_THAT(events, Not(Contains(::testing::Truly([](const Json& event) { return event["name"] == "reset"; }))));
    // The event holds the row as a string, which `ToMyString` turns into JSON text. Parsed, it
    // must equal the row read straight from the table.
    const Json record = parse_json(ToMyString(until_event("cfd").at("CFDMessage").get<std::string>()));
    EXPECT_EQ(record, to_json_value(present(open_table<TriggerSubmodel>().find("TrP_Piriformis_L"))));
    EXPECT_TRUE(camera_is_at(record["camera_params"]));
    EXPECT_EQ(structure("Piriformis_L")["look"], "selected");

    // The skin, a muscle that covers the point, and any other; from the view that a search leaves.
    const std::array<bool, 3> views[] = {
        {false, false, false}, {false, false, true}, {true, false, true}, {false, false, true}, {false, false, false}};
    // A view is checked before the tap that leads to the next. Four taps go from the point's
    // muscle alone out to the skin and back, so the fifth entry equals the first. The covering
    // muscle stays hidden throughout, even with the skin on. On a failure `&view - views` prints
    // the index of the view.
    for (const auto& view : views) {
        EXPECT_EQ((std::array{on("skin"), on("Gluteus_Maximus_L"), on("Soleus_R")}), view) << &view - views;
        tap("MuscleStepButton");
    }
    EXPECT_TRUE(on("TrP_Piriformis_L/Pain"));
    tap("PainAreaButton");
    EXPECT_FALSE(on("TrP_Piriformis_L/Pain"));

    events.clear();
    // A search that finds nothing drops the previous point and brings back the skin and the
    // muscles it had hidden, without telling the host of a point.
    host("search", "nowhere");
    EXPECT_TRUE(on("skin") && on("Gluteus_Maximus_L") && !on("TrP_Piriformis_L"));
    EXPECT_THAT(take_event_names(), Not(Contains("cfd")));

    back();
    open(kSkeleton);
    // The skin belongs to the content just left and must not linger in the next one.
    EXPECT_FALSE(on("skin"));
}

TEST_F(Clinical, TheHostIsToldNullForWhatATriggerPointsRowLacks) {
    open_points(kByName);
    auto table = open_table<TriggerSubmodel>();
    table.DropTable();
    // A table from elsewhere, with only some of the columns.
    TableLayout fewer = table_layout<TriggerSubmodel>();
    // Takes out `hide_muscle`, `height_muscle` and `hide_showsolo`, the three that must reach the
    // host as null. Columns that exist but are empty in the row, such as `en_name`, arrive as ""
    // instead.
    std::erase_if(fewer.columns, [](const Column& column) { return column.name.starts_with("h"); });
    const TriggerSubmodel row{.trigger_id = "7", .ch_name = "肌", .trigger_no = "TrP_Piriformis_L"};
    table.database()->create_table(fewer);
    table.database()->insert(fewer, &row);

    host("search", row.trigger_no);
    // Compared as text rather than parsed, so the order of the keys counts too.
    EXPECT_EQ(ToMyString(until_event("cfd").at("CFDMessage").get<std::string>()),
              R"({"trigger_id":"7","en_name":"","ch_name":"肌","tenton_quyu":"","camera_params":"",)"
              R"("trigger_no":"TrP_Piriformis_L","noun_no":"","hide_muscle":null,"height_muscle":null,)"
              R"("hide_showsolo":null})");
}

TEST_F(Clinical, AContentOpensAtTheTriggerPointThatTheHostNames) {
    open_points(kByName, {{"signModelName", "TrP_Masseter_R"}});
    // Runs on well past the opening, so that a second "cfd" would have time to arrive and spoil
    // the count of one.
    frames(30);
    EXPECT_EQ(std::ranges::count(take_event_names(), "cfd"), 1);
    EXPECT_TRUE(on("TrP_Masseter_R") && !on("skin") && !shows("SearchButton"));
    EXPECT_TRUE(camera_is_at(present(open_table<TriggerSubmodel>().find("TrP_Masseter_R")).camera_params));
}

TEST_F(Clinical, ASkinRegionLeadsToItsPointsAndBack) {
    options.settings.development = true;  // for the authoring keys
    start();
    key("Backspace");  // the console would cover the regions
    open_points(kByRegion);
    for (const char* region : {"Region_Thigh_R", "Region_Head_L"}) {
        tap_at(point_on(region));
        EXPECT_EQ(until_event("skinName"), (Json{{"skinName", region}}));
        EXPECT_EQ(colour_of(*find_node(region)), colors::kRed);
    }
    // Tapping the second region has taken the mark off the first.
    EXPECT_EQ(colour_of(*find_node("Region_Thigh_R")), colors::kWhite);

    // In this content a search sends no "cfd", unlike in the one opened with `kByName`. It also
    // hides the regions and leaves other muscles off until the button asks for them.
    host("search", "TrP_Masseter_L");
    EXPECT_THAT(take_event_names(), Not(Contains("cfd")));
    EXPECT_FALSE(on("Region_Head_L") || on("Temporalis_L"));
    tap("MuscleButton");
    EXPECT_TRUE(on("Temporalis_L"));

    // The way back names the region to mark, and must clear away the point and its buttons.
    host("backCFDskin", "Region_Head_L");
    EXPECT_EQ(colour_of(*find_node("Region_Head_L")), colors::kRed);
    EXPECT_FALSE(on("TrP_Masseter_L") || shows("MuscleButton") || shows("PainAreaButton"));

    // An author steps back from the region's first point to its last, and stores a pose for that.
    for (const char* name : {"H", "L"}) key(name);
    EXPECT_TRUE(on("TrP_Masseter_L"));
    // The camera is moved before the keys are pressed, since the pose stored is the one it has
    // then. The table is read anew afterwards to show that the row has changed.
    apply_camera_pose(present(read_camera_pose(kPose)));
    for (const char* name : {"B", "S"}) key(name);
    EXPECT_TRUE(camera_is_at(present(open_table<TriggerSubmodel>().find("TrP_Masseter_L")).camera_params));
}

TEST_F(Clinical, TheHostShowsAndLeavesPathologies) {
    open(kInjuries);
    EXPECT_FALSE(shows("SplitButton"));
    // Sent with no pathology open; the button must still work after it.
    host("backMedical");
    tap("PathologyButton");
    until_event("clickPathology");

    // `hide_model` is a list separated by commas. "Unknown" names no structure and must not keep
    // `Patella_L` before it from being hidden.
    const auto show = [&](const char* closed, const char* opened) {
        host("showPathology", to_json_text(pathology{.close_model = closed,
                                                     .open_model = opened,
                                                     .camera_params = kPose,
                                                     .hide_model = "Patella_L,Unknown"}));
    };
    show("Femur_L", "Femoral_Neck_Fracture");
    EXPECT_TRUE(on("Femoral_Neck_Fracture") && camera_is_at(kPose));
    EXPECT_FALSE(on("Femur_L") || on("Patella_L") || shows("ResetButton"));
    // While a pathology is shown, structures neither answer a tap nor open the cursor on a long
    // press.
    events.clear();
    tap_at(point_on("Sacrum"));
    EXPECT_THAT(take_event_names(), Not(Contains("model")));
    EXPECT_FALSE(long_press_opens_cursor(point_on("Sacrum")));

    // A second pathology replaces the first without `backMedical` between them, so the femur
    // closed for the first must return, with its `isIgnore` cleared as well.
    show("Clavicle_L", "Clavicle_Fracture");
    EXPECT_TRUE(on("Femur_L") && !on("Femoral_Neck_Fracture"));
    EXPECT_FALSE(find_registered("Femur_L")->isIgnore);
    // Text that cannot be parsed must leave the state alone, so that `backMedical` still restores
    // the body from the clavicle's pathology.
    host("showPathology", "{not a record");
    host("backMedical");
    EXPECT_TRUE(on("Clavicle_L") && on("Patella_L") && !on("Clavicle_Fracture") && shows("ResetButton"));
    frames(40);
    tap_structure("Femur_R");
    until_event("model");
    // The same press that failed during the pathology now succeeds, which shows that the block was
    // lifted.
    EXPECT_TRUE(long_press_opens_cursor(point_on("Sacrum")));
}

TEST_F(Clinical, ASpecimenTakesTheBodysPlaceUntilItIsClosed) {
    open(kAbdomen);
    EXPECT_TRUE(shows("PartSearchButton") && shows("SplitButton") && !shows("PathologyButton"));
    const std::string before = camera_pose_text(current_camera_pose());
    tap("MoreButton");
    EXPECT_FALSE(shows("HostVideoButton"));
    tap("SpecimenButton");
    until([] { return bool(PathologyControll::instance->pathologyModel); });
    EXPECT_FALSE(on("Liver") || camera_is_at(before));

    // One that is still loading must not appear afterwards.
    PathologyControll::instance->showModel(Json{{"pat_no", kAbdomen}}.dump());
    // Follows the request with no frame between, so the load is still under way. The 30 frames
    // after it give a late specimen time to turn up.
    PathologyControll::instance->ShowMainModel();
    frames(30);
    EXPECT_TRUE(on("Liver") && !on(kAbdomen) && camera_is_at(before) && shows("ResetButton"));
}

TEST_F(Clinical, LandmarksAreShownTogetherAndOneByOne) {
    open(kSkeleton);
    const std::string before = camera_pose_text(current_camera_pose());
    open_landmarks("MK_Femur_L");
    EXPECT_EQ(markers_shown().size(), 8u);
    EXPECT_FALSE(on("Sternum") || shows("SearchButton"));

    host("singleNail", Json{{"nail_no", "MK_Femur_L_3"}, {"nail_camera_params", kPose}}.dump());
    EXPECT_THAT(markers_shown(), ::testing::ElementsAre("MK_Femur_L_3"));
    EXPECT_TRUE(shows_text("大转子") && camera_is_at(kPose));
    // Neither value is usable: no marker has that name, so none is shown, and the pose cannot be
    // read, so the camera stays where it was.
    host("singleNail", R"({"nail_no": "none", "nail_camera_params": "{"})");
    EXPECT_TRUE(markers_shown().empty() && camera_is_at(kPose));
    // With no marker chosen, stepping back wraps round to the last of the eight.
    tap("LastLandmark");
    EXPECT_THAT(markers_shown(), ::testing::ElementsAre("MK_Femur_L_8"));

    tap("FractureButton");
    until([] { return on("bingli_Femur_L"); });
    EXPECT_FALSE(NewBone::instance->dingzi->active());

    // Opening another set while the fracture is shown must remove the fracture, and naming a
    // marker shows that one alone.
    open_landmarks("MK_Scapula_L", "MK_Scapula_L_1");
    EXPECT_THAT(markers_shown(), ::testing::ElementsAre("MK_Scapula_L_1"));
    EXPECT_FALSE(on("bingli_Femur_L"));
    host("initMark", R"({"mark_noun_no": "unknown"})");
    // Must lead back to the view from before the first set, although a second set and an unknown
    // one came in between.
    host("markBack");
    EXPECT_TRUE(on("Sternum") && shows("SearchButton") && camera_is_at(before));
}

TEST_F(Clinical, AMarkedBoneOfSeveralPartsIsCentredOnThem) {
    open(kSkeleton);
    NodeTemplate bone{.name = "bone"};
    for (const Vec3 place : {Vec3(1, 0, 0), Vec3(3, 0, 0), Vec3(2, 3, 0)}) {
        bone.children.push_back({.name = "part", .transform = {.position = place}});
    }
    ArchiveWriter archive;
    archive.add_model({.name = "Femur_L", .children = {{.name = "7 head"}, bone}});
    // Replaces the markers' archive before `open_landmarks` asks for a set from it. The marker
    // stored as "7 head" is requested, and listed, as "7".
    write_file(PublicClass::filePath + "MarkBone/markmodel", archive.finish());

    open_landmarks("MK_Femur_L", "7");
    // The bone moves by the negated mean of its parts: x is (1 + 3 + 2) / 3 = 2 and y is (0 + 0 +
    // 3) / 3 = 1. The middle of their extent would give 1.5 for y, so the two methods cannot be
    // confused.
    EXPECT_EQ(NewBone::instance->dingzi->position(), Vec3(-2, -1, 0));
    EXPECT_THAT(markers_shown(), ::testing::ElementsAre("7"));
}

TEST_F(Clinical, ASectionsBoardsAreMarkedOneAtATime) {
    open(kSkeleton);
    tap("MoreButton");
    tap("SectionsButton");
    auto& sections = *find_component<ClinicalControll>("ClinicalControll");
    until([&] { return sections.is_open(); });
    key("P");
    EXPECT_EQ(sections.rightUIParent->child_count(), 3);
    EXPECT_FALSE(on("Sternum"));

    Node &first = *sections.PaiZi[0], &second = *sections.PaiZi[1];
    for (const Node* board : {&first, &second}) {
        // The board stands in the 3D scene, so its position is projected to find where to tap.
        tap_at(Vec2(Camera::main()->world_to_screen(board->position())));
        EXPECT_EQ(until_event("cfd"), (Json{{"PouMianQiu", board->parent()->name()}}));
    }
    EXPECT_EQ(std::pair(colour_of(first), colour_of(second)), std::pair(colors::kWhite, colors::kRed));
    // The letters read on either plate: white on the red one, and as they were on the white one.
    const Color dark = colour_of(*first.find("Letters"));
    EXPECT_LT(dark.r + dark.g + dark.b, 1);
    EXPECT_EQ(colour_of(*second.find("Letters")), colors::kWhite);
    // Choosing a section by its button also clears the mark from the board. The button's name is
    // the index into `modelS`, counted from 0.
    tap("2");
    EXPECT_EQ(colour_of(second), colors::kWhite);
    EXPECT_EQ(colour_of(*second.find("Letters")), dark);
    EXPECT_TRUE(sections.modelS[2]->active() && !sections.modelS[0]->active());

    tap("SectionsClose");
    tap_structure("Femur_R");
    until_event("model");
}

TEST_F(Clinical, TheSelectedStructuresNameIsSpoken) {
    open(kSkeleton);
    EnglishSpeak& speaker = *EnglishSpeak::instance;
    const SoundPlayer& player = *speaker.curAudioSound;
    // Nothing is selected yet, so the request must end in a log line instead of a sound.
    host("sound");
    until([&] { return logged("音频不存在"); });

    tap_structure("Femur_R");
    host("sound");
    // Lets the clip advance, as the check for a restart needs a playing time above zero to fall
    // below.
    frames(20);
    EXPECT_TRUE(player.playing());
    // A copy of the bytes, since the player's clip is replaced further down.
    const Bytes femur = *player.clip()->file;
    const double played = player.time();
    tap("SpeakButton");
    EXPECT_LT(player.time(), played);

    speaker.PlayAssetClip("Left femur_L");
    EXPECT_NE(*player.clip()->file, femur);
}

TEST_F(Clinical, MissingArchivesLeaveEverySceneUsable) {
    start();
    for (const char* file : {"chufadian", "MarkBone", "clinical", "mp3.assetbundle"}) {
        // `remove_all` gives the number of entries removed. Zero would mean that the archive was
        // not there under this name, and the rest of the case would prove nothing.
        ASSERT_GT(std::filesystem::remove_all(PublicClass::filePath + file), 0u) << file;
    }
    open(kByName);
    until([&] { return logged("chufadian/cfdmodel: "); });
    host("search", "TrP_Masseter_L");
    EXPECT_TRUE(on("skin") && !shows("MuscleStepButton"));
    back();

    open(kSkeleton);
    tap("MoreButton");
    tap("SectionsButton");
    until([&] { return logged("clinical/sections: "); });
    host("sound");
    host("initMark", R"({"mark_noun_no": "MK_Femur_L"})");
    // Once both failures are logged the landmarks' load is over, so the absence of
    // "boneLoadSuccess" is final and not just early.
    until([&] { return logged("MarkBone/markmodel: ") && logged("mp3.assetbundle null"); });
    EXPECT_THAT(take_event_names(), Not(Contains("boneLoadSuccess")));
    tap("LandmarksClose");
    EXPECT_TRUE(on("Sternum"));
    back();
}

}  // namespace
}  // namespace tamri
