/*
 * Drives the viewer through the contents with mask labels, muscle attachments, acupoints and
 * numbered labels, and checks what a learner would then see. Each test opens a content by id, acts
 * by row, button or tap, and reads back panel texts, material colours, drawn pixels or the log.
 * Screen positions come from the live camera, so a test lets a glide end before it takes a point
 * that it will tap later. Several tests also spoil a database, picture or folder and open the
 * content again, to see that loading copes.
 */
#include "core/global_state.hpp"
#include "end_to_end/viewer_test.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/screen.hpp"
#include "modules/labels/acupoint_labels.hpp"
#include "modules/labels/mask_labels.hpp"
#include "modules/labels/muscle_attachments.hpp"
#include "modules/labels/numbered_labels.hpp"
#include "viewer/mini_map.hpp"
#include "viewer/orbit_rig.hpp"

namespace tamri {
namespace {

namespace fs = std::filesystem;

constexpr const char *kFemur = "SN0100001", *kArm = "SS0100001", *kSkull = "SG0100001";
constexpr const char *kMeridians = "AA0100000", *kArmPoints = "AA0100001";
// In pixels, with y growing upwards. The tests rely on neither a model nor a panel lying here.
constexpr Vec2 kBlank{20, 700};
// To be waited out after a choice that turns the camera; a point projected earlier would belong to
// a view that is still moving.
constexpr int kGlideFrames = 65;

// Helpers shared by the tests of all four kinds of label; the lookups by name expect the node to
// exist.
struct Labels : ViewerTest {
    // The changes go in with the opening, as signModelName does to name the label chosen on entry.
    void open_labels(const char* id, const Json& changes = Json::object()) {
        open(id, changes);
        frames(3);
    }
    std::string text_of(const char* name) { return widget(name).value("text", ""); }
    // Hidden nodes count too, so a structure's material can be read while it is not shown. The
    // reference is to the live material, so a colour set later shows through it.
    static Material& look_of(const char* name) {
        return *find_node(name, Inactive::Include)->first_in_tree<MeshRenderer>(Inactive::Include)->material();
    }
    static Vec2 on_screen(Vec3 point) { return Camera::main()->world_to_screen(point); }
    /// A row's pose turns the camera to its label, which is then under the pivot.
    static Vec2 pivot_on_screen() { return on_screen(Interaction::instance->rotateAxis->position()); }
    static Color drawn_at(Vec2 point) {
        return screen().capture().at(static_cast<int>(point.x), static_cast<int>(point.y));
    }
    // Compares two channels rather than matching one colour, so the shading of the surface matters
    // less: red 0.3 with green 0.6 is lit, red 0.8 with green 0.9 is not.
    static bool is_lit(Color pixel) { return pixel.g > pixel.r + 0.25f; }

    // Passes each row of the table to the change and writes it back. To take effect it must run
    // after start() and before the content that reads the table is opened.
    template <class Record>
    static void change_rows(const std::string& path, const std::function<void(Record&)>& change) {
        DbRepository<Record> table;
        table.CreateDb(path);
        for (Record& row : table.Select().to_vector()) {
            change(row);
            table.Update(row);
        }
    }
};

TEST_F(Labels, MaskLabelsAreChosenOnEntryByRowAndByTap) {
    open_labels(kFemur, {{"signModelName", "大转子"}});
    frames(kGlideFrames);
    EXPECT_EQ(text_of("LabelSubtitle"), "Greater trochanter");
    const Vec2 trochanter = pivot_on_screen();
    // The pivot sits on the trochanter after the glide, so this offset gives a point lower on the
    // same bone, outside the chosen region.
    const Vec2 shaft = on_screen(Interaction::instance->rotateAxis->position() + Vec3(0.014f, -0.07f, 0.008f));
    // Without a hit here, the check below that the shaft is unlit would also pass on bare
    // background.
    ASSERT_TRUE(cast_ray(*Camera::main(), shaft));
    EXPECT_TRUE(is_lit(drawn_at(trochanter)));
    EXPECT_FALSE(is_lit(drawn_at(shaft))) << "only the chosen region lights up";

    tap("股骨头凹");
    EXPECT_EQ(text_of("LabelName"), "股骨头凹");
    EXPECT_EQ(find_node("大转子")->require<ui::Panel>().color(), LabelList::kPlainRow);
    frames(kGlideFrames);
    const Vec2 fovea = pivot_on_screen();
    const Vec3 eye = Camera::main()->node().position();

    tap_at(kBlank);
    EXPECT_FALSE(shows("LabelName"));
    EXPECT_FALSE(shows("大转子"));
    tap("ListButton");
    EXPECT_TRUE(shows("大转子")) << "one press brings back the list that a tap closed";

    // Forty pixels above the fovea lies the head, a region of its own that surrounds it; choosing
    // it must put the fovea out.
    tap_at(fovea + Vec2(0, 40));
    EXPECT_EQ(text_of("LabelName"), "股骨头");
    EXPECT_FALSE(is_lit(drawn_at(fovea)));
    EXPECT_FALSE(shows("大转子"));
    EXPECT_LT(glm::distance(Camera::main()->node().position(), eye), 1e-3f) << "a tap does not move the camera";

    tap("ResetButton");
    EXPECT_EQ(look_of("Femur_L_Labelled").shader(), Shader::Mask);
    // Time for the reset to settle; after that, 30 idle frames must leave the count of what is
    // drawn unchanged.
    frames(90);
    const int before = step({{"do", "stats"}})["drawn"];
    frames(30);
    EXPECT_EQ(step({{"do", "stats"}})["drawn"], before);
}

TEST_F(Labels, FaultyMaskLabelsAreSkipped) {
    start();
    change_rows<SignNewInfo>(database_path(kMainDatabase), [](SignNewInfo& row) {
        // Three kinds of fault: a label without a pose, one whose pose and green value cannot be
        // read (both assignments belong to the if), and two regions that share a name.
        if (row.sm_ch_name == "股骨头凹") row.camera_params = "";
        if (row.sm_ch_name == "股骨头") row.camera_params = "{oops", row.g = "green";
        if (row.sm_ch_name == "转子间嵴") row.sm_ch_name = "转子间线";
    });
    open_labels(kFemur, {{"signModelName", "no such label"}});
    EXPECT_FALSE(shows("LabelName"));
    EXPECT_FALSE(shows("股骨头凹"));
    // One row is missing for the empty pose and one for the repeated name. The label with the
    // unreadable pose keeps its row, which is tapped next.
    EXPECT_EQ(SignNewTest::instance->sgnEleList.size(), SignNewTest::instance->sgnInfoList.size() - 2);
    const Json camera = look()["camera"];
    tap("股骨头");
    frames(10);
    EXPECT_EQ(look()["camera"], camera);
    // Magenta stands for no region: a colour that cannot be read lights nothing, just as the
    // broken pose left the camera still.
    EXPECT_EQ(look_of("Femur_L_Labelled").color("_ChooseColor"), colors::kMagenta);
    back();

    // Spoiled between two openings, so that the next one meets it: the bone falls back to the
    // plain lit shader, and a tap on it names nothing.
    write_file(PublicClass::sign_texture_path + "femur_mask.png", "not a picture");
    open_labels(kFemur);
    EXPECT_TRUE(logged("femur_mask"));
    EXPECT_EQ(look_of("Femur_L_Labelled").shader(), Shader::Lit);
    tap_structure("Femur_L_Labelled");
    EXPECT_FALSE(shows("LabelName"));
    back();
}

struct Attachments : Labels {
    // Looks the muscle up by its structure name, not its Chinese one; it must be in the open
    // scene's list.
    static StartStopPoint ends_of(const std::string& muscle) {
        return StartStopPoint(
            *std::ranges::find(StartStopTest::instance->sspInfoList, muscle, &StartStopInfo::mod_name));
    }
    // Reads the mask where the ray lands: uv2 times the picture's size, so 0.25 across 1024 texels
    // is column 256. The structure hit must wear a mask.
    static bool on_area(Vec2 point, Vec3 colour) {
        const auto hit = cast_ray(*Camera::main(), point);
        if (!hit) return false;
        const Image& mask = hit->node->require<MeshRenderer>().material()->texture("_MaskTex")->image();
        const glm::ivec2 texel = hit->uv2 * Vec2(mask.width, mask.height);
        return same_rgb(mask.at(texel.x, texel.y), colour);
    }
    /// Just below the area, so that only the second ray of a tap finds it.
    static Vec2 beside_area(Vec3 colour) {
        // Scans from the bottom row upwards, so the first match lies under the lower edge: for an
        // area that starts at row 300, the point is on row 298.
        for (Vec2 point(0); point.y < screen().size().y; ++point.y) {
            for (point.x = 0; point.x < screen().size().x; point.x += 2) {
                // The point itself must still hit a structure, so that a tap's first ray lands on
                // the model but off the area.
                if (on_area(point + Vec2(0, 2), colour) && cast_ray(*Camera::main(), point)) return point;
            }
        }
        throw Error("the area is not in view");
    }
};

TEST_F(Attachments, EitherEndShowsTheMuscleAndLightsBoth) {
    const std::string brachialis = "Brachialis_L_Attached", subscapularis = "Subscapularis_L_Attached";
    // Fetches the material anew at each use, so no check reads one kept from before the scene
    // changed.
    const auto humerus = []() -> const Material& { return look_of("Humerus_L_Attachments"); };
    options.settings.development = true;  // for the key that stores the pictures
    start();
    key("Backspace");  // the console would cover the model
    open_labels(kArm);
    EXPECT_EQ(shown_count(), 5);
    tap("ListButton");

    const Vec2 origin = beside_area(ends_of(brachialis).startCol);
    // The scan does not promise this: two pixels below an area the ray may miss the model, and
    // then a point inside the area can be the first match.
    ASSERT_FALSE(on_area(origin, ends_of(brachialis).startCol));
    tap_at(origin);
    EXPECT_EQ(text_of("LabelName"), "肱肌");
    // Tapped at its origin, the muscle is still described with its insertion on the ulna.
    EXPECT_TRUE(shows_text("尺骨粗隆"));
    tap("ExpPanelClose");
    tap_at(beside_area(ends_of(subscapularis).stopCol));
    EXPECT_EQ(shown_count(), 7) << "tapped muscles add up";
    // This muscle was tapped at its insertion, yet the origin goes to the one colour and the
    // insertion to the other, whichever end was tapped.
    EXPECT_EQ(Vec3(humerus().color("_ChooseColor")), ends_of(subscapularis).startCol);
    EXPECT_EQ(Vec3(humerus().color("_ResponseColor")), ends_of(subscapularis).stopCol);

    tap("ListButton");
    tap("三角肌");
    // A row replaces the muscles shown instead of adding to them: the five structures of the
    // opening and the deltoid.
    EXPECT_EQ(shown_count(), 6);
    EXPECT_EQ(structure("Deltoid_L_Attached")["shown"], true);
    // Two areas have been tapped since the start, not one, so this Clear also puts out the
    // highlight.
    tap("ClearMuscleBtn");
    EXPECT_EQ(humerus().color("_ResponseColor"), colors::kMagenta);

    frames(kGlideFrames);
    // The origin's pixel was found in the opening view and is good again only because the reset
    // brings that view back.
    tap("ResetButton");
    tap_at(origin);
    tap("ClearMuscleBtn");
    EXPECT_EQ(shown_count(), 5);
    EXPECT_TRUE(shows("LabelName")) << "after exactly one tap, the first Clear only hides the muscle";
    tap("ClearMuscleBtn");
    EXPECT_FALSE(shows("LabelName"));

    // Only the name is checked after the import, so the content need not be a picture.
    write_file(PublicClass::filePath + "StartStop/a.png", "pixels");
    key("T");
    EXPECT_EQ(read_label_table<texture_mask>(StartStopTest::instance->db_path).at(0).name, "a.png");
    back();

    // With the mask gone, the same tap in the opening view finds no area, and the count stays at
    // the five structures.
    fs::remove(PublicClass::sign_texture_path + "humerus_l_attachments_mask.png");
    open_labels(kArm);
    EXPECT_TRUE(logged("无贴图数据：humerus_l_attachments_mask.png"));
    tap_at(origin);
    EXPECT_EQ(shown_count(), 5);
    back();
}

TEST_F(Labels, AcupointsAreMarkedOnEntryByTapAndByMeridian) {
    open_labels(kArmPoints, {{"signModelName", "尺泽"}});
    frames(kGlideFrames);
    EXPECT_EQ(text_of("showTxt"), "尺泽");
    EXPECT_EQ(look_of("LeftLU_LU5_L").color(), colors::kRed);
    EXPECT_FALSE(find_node("ST")) << "other contents' meridians are hidden";
    const Vec2 bubble = find_node("showinfoBG")->require<ui::Box>().screen_rect().centre();
    // The bubble stands beside its point, 50 pixels right and 25 up, within 3 pixels.
    EXPECT_LT(glm::distance(bubble, pivot_on_screen() + Vec2(50, 25)), 3);

    tap_at(on_screen(find_node("LeftLU_LU6_L")->position()));
    EXPECT_EQ(text_of("LabelName"), "孔最");
    EXPECT_TRUE(shows_text("主治"));
    // The choice moves: the earlier point goes back to yellow as the new one turns red.
    EXPECT_EQ(look_of("LeftLU_LU5_L").color(), colors::kYellow);
    EXPECT_EQ(look_of("LeftLU_LU6_L").color(), colors::kRed);
    back();

    open_labels(kMeridians, {{"signModelName", "手太阴肺经"}});
    EXPECT_EQ(text_of("LabelName"), "手太阴肺经");
    EXPECT_TRUE(shows("ii") && !shows("i"));
    // Choosing a meridian reddens its points, where the content above marked a single one.
    EXPECT_EQ(look_of("LU_LU5_R").color(), colors::kRed);
    tap("手阳明大肠经");
    EXPECT_EQ(look_of("LU_LU5_R").color(), colors::kYellow);
    EXPECT_EQ(look_of("LI_LI4_L").color(), colors::kRed);
    frames(kGlideFrames);
    tap_at({20, 850});
    EXPECT_EQ(look_of("LI_LI4_L").color(), colors::kYellow);
    EXPECT_FALSE(shows("LabelName") || shows("手太阴肺经"));

    // The path comes from the open scene's instance, so the file is spoiled before going back; the
    // next opening reads it and must end with an empty list.
    write_file(AcupointTest::instance->db_path, "not a database");
    back();
    open_labels(kMeridians, {{"signModelName", "手太阴肺经"}});
    EXPECT_TRUE(AcupointTest::instance->merEleList.empty());
    back();
}

TEST_F(Labels, NumberedLabelsAreChosenByRowAndByTap) {
    open_labels(kSkull);
    EXPECT_EQ(look()["scene"], "UI_sign");
    EXPECT_EQ(CameraSynchronization::label_region, "head");
    Node& model = *PublicClass::showSignModel->CurrentObj;
    EXPECT_FALSE(model.find("Mandible")->get<MeshCollider>());
    EXPECT_TRUE(model.find("Frontal_Bone")->require<MeshRenderer>().material()->texture());

    tap_at(on_screen(find_node("PS_Skull_07")->position()));
    EXPECT_EQ(text_of("LabelName"), "颏隆凸");
    EXPECT_EQ(PublicClass::ThisSignElement->Label->color(), SignElement::blue);
    frames(kGlideFrames);
    // Unlike a tap on a mask label, a tap on a number brings the pivot to it.
    EXPECT_LT(glm::distance(pivot_on_screen(), on_screen(find_node("PS_Skull_07")->position())), 5);

    tap("ListButton");
    EXPECT_TRUE(shows_text("2.眶上缘"));
    tap("Sign2");
    frames(kGlideFrames);
    EXPECT_EQ(text_of("LabelSubtitle"), "Supra-orbital margin");
    EXPECT_EQ(look_of("PS_Skull_02").color(), colors::kMagenta);
    EXPECT_NE(look_of("PS_Skull_07").color(), colors::kMagenta);
    // The number's disc stands for its plane, and shows the tint wherever the number has moved.
    const auto disc_of = [](const char* plane) -> MeshRenderer& {
        return find_node(plane)->find_below("Disc")->require<MeshRenderer>();
    };
    EXPECT_EQ(disc_of("PS_Skull_02").material()->color(), colors::kMagenta);
    EXPECT_EQ(disc_of("PS_Skull_07").material()->color(), look_of("PS_Skull_07").color());
    // Camera and number face each other: a dot product below -0.99 allows about 8 degrees of tilt.
    EXPECT_LT(glm::dot(Camera::main()->node().forward(), find_node("PS_Skull_02")->forward()), -0.99f);

    const int rows = PublicClass::showSignModel->SignElement_parent->child_count();
    // Loads an unknown structure over the open scene: the failure is logged, and the rows already
    // there stay.
    PublicClass::app->struct_name = "nowhere";
    PublicClass::showSignModel->Load_ps();
    EXPECT_TRUE(logged("标注 nowhere  异常"));
    EXPECT_EQ(PublicClass::showSignModel->SignElement_parent->child_count(), rows) << "the earlier rows have gone";
    back();

    expects_exceptions = true;
    // Even without the folder of labels, the scene must open far enough for its frame button and
    // the way back to work.
    fs::remove_all(PublicClass::SignPath);
    open_labels(kSkull);
    tap("FrameButton");
    back();
}

TEST_F(Labels, NumberedMarkersStayLegibleAndApartOnALowScreen) {
    // The size must be set before the content is opened, which starts the viewer.
    options.settings.width = 960;
    options.settings.height = 540;
    open_labels(kSkull);
    const Camera& camera = *Camera::main();
    struct Seen {
        Vec2 centre;
        float height;
    };
    std::vector<Seen> markers;
    for (TextureIcon* icon : PublicClass::showSignModel->CurrentObj->all_in_tree<TextureIcon>()) {
        const Node& node = icon->node();
        // The marker's width in the world: the mesh's own width times the length of the matrix's
        // first column, which is the scale along x.
        const float side =
            node.require<MeshRenderer>().mesh()->bounds.size().x * glm::length(Vec3(node.world_matrix()[0]));
        const Vec2 centre = on_screen(node.position());
        // Stepping that width along the camera's up gives the height in pixels as if the marker
        // faced the viewer, however it is turned.
        markers.push_back({centre, glm::distance(centre, on_screen(node.position() + camera.node().up() * side))});
    }
    // With no markers found, the loops below would pass without checking anything.
    ASSERT_GT(markers.size(), 10u);
    constexpr float kReadable = 20;
    for (std::size_t one = 0; one < markers.size(); ++one) {
        EXPECT_GE(markers[one].height, kReadable) << "marker " << one + 1;
        // Stops short of the marker itself, so each pair is compared once.
        for (std::size_t other = 0; other < one; ++other) {
            // Each is a disc as wide as it is high, and the discs do not touch.
            const float touching = (markers[one].height + markers[other].height) / 2;
            // Discs 24 and 20 pixels high touch at 22 between centres, so they must be more than
            // 23.1 apart.
            EXPECT_GT(glm::distance(markers[one].centre, markers[other].centre), 1.05f * touching)
                << "markers " << other + 1 << " and " << one + 1;
        }
    }
}

}  // namespace
}  // namespace tamri
