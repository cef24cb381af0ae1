// Motion anatomy: the timeline, the muscles and the camera of "MotorAnatomy".
#include "core/global_state.hpp"
#include "data/records/modules.hpp"
#include "data/repository.hpp"
#include "end_to_end/viewer_test.hpp"
#include "engine/base/text.hpp"
#include "engine/rays/collider.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "support/present.hpp"
#include "viewer/motion_start.hpp"

namespace tamri {
namespace {

constexpr const char *kElbow = "DA0100001", *kKnee = "DA0100002";
constexpr const char *kBiceps = "Moving_Biceps_Brachii_R", *kWristFlexor = "Moving_Extensor_Carpi_Radialis_Longus_R";
// The stage boundary is half of the timeline: the tests reach 2.5 s both by "Stage2" and by the
// slider at share 0.5, so the whole movement lasts 5 s.
constexpr double kStageBoundary = 2.5, kFrame = 1. / 60;

// Drives one movement through the screen as a user would, then reads the result from the live
// nodes and the timeline. The static readers look things up anew on each call, so they count on a
// movement being open.
class Motion : public ViewerTest {
protected:
    Motion() { options.settings.surface = "none"; }

    void open_movement(const char* id = kElbow) {
        open(id);
        // The checks need the muscles and the timeline in place, so opening ends only when the
        // loading film is gone.
        until([] { return !find_node("LoadingFilm"); });
    }
    // The cast drops a part frame, so a run may end slightly short; the checks on a running
    // timeline allow for that.
    void run_for(double seconds) { frames(static_cast<int>(seconds / kFrame)); }
    // The rect is x, y, width, height. A share of 0.25 on a slider at x 100, 800 wide, gives x
    // 300, at half its height.
    Vec2 on_slider(float share) {
        const Json rect = widget("AnimationSlide")["rect"];
        return {rect[0].get<float>() + share * rect[2].get<float>(), rect[1].get<float>() + rect[3].get<float>() / 2};
    }

    static double time() { return TimelineControll::instance->timeLine->time; }
    static const MuscleData& muscle(const char* name) { return find_node(name)->require<MuscleData>(); }
    static const MaterialPtr& material(const char* name) { return find_node(name)->require<MeshRenderer>().material(); }
    // These are the bounds of the mesh itself, not its world bounds, so a change here means that
    // the muscle was deformed and not just moved. The copy stays as it was when the mesh changes
    // later.
    static Bounds shape(const char* name) { return find_node(name)->require<MeshRenderer>().mesh()->bounds; }

    /// The screen rectangle of the movement's muscles as they are now, as the lowest and highest corner.
    static Bounds limb_on_screen(const char* id) {
        Bounds limb;
        for (const std::string& name : split(present(open_table<MotorAnatomy>().find(id)).MuscleName, ',')) {
            const Bounds world = find_node(name)->require<MeshRenderer>().world_bounds();
            // The three bits of the number choose the high or low side of x, y and z: corner 5 is
            // high x, low y, high z. All eight are projected because any of them may be outermost
            // on the screen.
            for (int corner = 0; corner < 8; ++corner) {
                const Vec3 point{corner & 1 ? world.max.x : world.min.x, corner & 2 ? world.max.y : world.min.y,
                                 corner & 4 ? world.max.z : world.min.z};
                // Depth is set to 0, which leaves a flat rectangle in screen pixels.
                limb.add(Vec3(Vec2(Camera::main()->world_to_screen(point)), 0));
            }
        }
        return limb;
    }
};

TEST_F(Motion, PlaysOnceThenLoopsAndKeepsToAStage) {
    open_movement();
    EXPECT_GT(time(), 0);
    // Nothing was tapped, so the movement started by itself; the play button returns when it has
    // run once, and the time is then back at the start.
    until([this] { return shows("PlayButton"); });
    EXPECT_EQ(time(), 0);

    tap("Stage2");
    EXPECT_NEAR(time(), kStageBoundary, 0.1);
    // The stage has 2.5 s to play, so 3 s take it past its end. It must then rest exactly at its
    // own start, not at 0.
    run_for(3);
    EXPECT_EQ(time(), kStageBoundary);
    EXPECT_TRUE(shows("PlayButton"));

    tap("CycleButton");
    tap("PlayButton");
    run_for(3);
    // With the cycle on, 2.5 s reach the end and the remaining 0.5 s run from the stage's start
    // again, which gives about 3.0.
    EXPECT_NEAR(time(), kStageBoundary + 0.5, 0.1);
    tap("Stage2");  // again: the whole timeline
    EXPECT_LT(time(), 0.1);
    EXPECT_TRUE(shows("PauseButton"));
}

TEST_F(Motion, TheSliderBendsTheJointAndATapFindsTheMuscleWhereItIsThen) {
    open_movement();
    tap_at(on_slider(0.01f));
    const Bounds relaxed = shape(kBiceps);
    const float hand_height = find_node("Moving_Capitate_R")->position().y;
    const Vec2 was_on_muscle = point_on(kWristFlexor);
    const Vec3 camera = Camera::main()->node().position();

    touch({on_slider(0.3f)});
    touch({on_slider(0.5f)});
    // The finger leaves the slider upwards but stays down. The slider must keep the touch: the
    // time holds at 2.5 through ten frames, although playing would add about 0.17 s, and the
    // camera must not turn.
    touch({on_slider(0.5f) + Vec2(0, 400)});
    frames(10);
    EXPECT_NEAR(time(), kStageBoundary, 0.01);
    touch({});
    EXPECT_EQ(Camera::main()->node().position(), camera);
    EXPECT_GT(find_node("Moving_Capitate_R")->position().y, hand_height + 0.3f);
    // The bent biceps must be shorter along y and thicker along z than the relaxed one.
    EXPECT_LT(shape(kBiceps).size().y, relaxed.size().y - 0.03f);
    EXPECT_GT(shape(kBiceps).size().z, relaxed.size().z);

    // The forearm has risen with the hand, so a tap below the muscle's earlier place must not
    // select it; the next tap aims at where it is now.
    tap_at(was_on_muscle - Vec2(0, 150));
    EXPECT_FALSE(muscle(kWristFlexor).isHighLight);
    tap_at(point_on(kWristFlexor));
    EXPECT_NE(material(kWristFlexor), muscle(kWristFlexor).localMaterial);
    EXPECT_EQ(widget("MuscleTitle")["text"], "右桡侧腕长伸肌");

    // A turn that ends on a muscle is no tap.
    const Vec2 on_biceps = point_on(kBiceps);
    drag(on_biceps + Vec2(0, 40), on_biceps);
    EXPECT_NE(Camera::main()->node().position(), camera);
    EXPECT_TRUE(muscle(kBiceps).isHighLight);
    // The biceps has been lit since the movement opened, and its button puts the light out, which
    // brings back its local material.
    tap(std::string(kBiceps) + "Button");
    EXPECT_EQ(material(kBiceps), muscle(kBiceps).localMaterial);
}

TEST_F(Motion, QuarterTurnsGoAllTheWayRound) {
    open_movement();
    const auto seen_from = [this](const char* button) {
        tap(button);
        // The turn needs time to finish before the camera is read. Rounding hides small errors but
        // not an unfinished turn: halfway, (0.71, 0, 0.71) becomes (1, 0, 1) and matches no side.
        run_for(1.1);
        return glm::ivec3(glm::round(glm::normalize(Camera::main()->node().position())));
    };
    using Sides = std::initializer_list<glm::ivec3>;
    // Each list starts from the front, (0, 0, 1), and ends there, so the upward turns depend on
    // the sideways ones having come full circle.
    for (auto side : Sides{{1, 0, 0}, {0, 0, -1}, {-1, 0, 0}, {0, 0, 1}}) EXPECT_EQ(seen_from("RotateRight"), side);
    for (auto side : Sides{{0, 1, 0}, {0, 0, -1}, {0, -1, 0}, {0, 0, 1}}) EXPECT_EQ(seen_from("RotateUp"), side);
    EXPECT_EQ(seen_from("ResetButton"), glm::ivec3(0, 0, 1));
}

// On a wide screen the limb is framed in the middle of the band between the bars, over the whole movement; upright,
// it stays on the screen.
TEST_F(Motion, TheMovingLimbIsFramedBetweenTheBars) {
    for (const char* id : {kElbow, kKnee}) {
        for (const bool wide : {true, false}) {
            SCOPED_TRACE(fmt::format("{} {}", id, wide ? "wide" : "upright"));
            options.settings.width = wide ? 1920 : 1080;
            options.settings.height = wide ? 1080 : 1920;
            // The new size is set before the start, so that each pass runs on its own screen
            // shape.
            start();
            open_movement(id);
            // Paused, the movement stays in the pose that each tap on the slider gives it.
            tap("PauseButton");
            // Screen y grows upwards: the band runs from the upper edge of the title to the lower
            // edge of the back button.
            const float top = widget("BackButton")["rect"][1].get<float>();
            const Json title = widget("MuscleTitle")["rect"];
            const float bottom = title[1].get<float>() + title[3].get<float>();
            float middles = 0;
            constexpr float kPoses[] = {0.01f, 0.25f, 0.5f};
            for (const float pose : kPoses) {
                tap_at(on_slider(pose));
                frames(2);
                const Bounds limb = limb_on_screen(id);
                // Adds a third of each pose's middle, so the sum is their mean. The limb may sit
                // off centre in a single pose; only the mean has to be within 6% of the band's
                // height, 48 pixels for a band of 800.
                middles += limb.centre().y / std::size(kPoses);
                EXPECT_GE(limb.min.y, 0);
                EXPECT_LE(limb.max.y, static_cast<float>(options.settings.height));
                if (wide) {
                    EXPECT_GE(limb.min.y, bottom - 1);
                    EXPECT_LE(limb.max.y, top + 1);
                }
            }
            if (wide) EXPECT_NEAR(middles, (top + bottom) / 2, 0.06f * (top - bottom));
        }
    }
}

TEST_F(Motion, OneMovementLeavesNothingToTheNext) {
    open_movement();
    // The bones are switched off and the message is opened so that there is changed state to carry
    // over; the last opening must show the humerus and the lit biceps again.
    tap("BoneSwitch");
    EXPECT_FALSE(find_node("Moving_Humerus_R"));
    tap("MessageButton");
    EXPECT_TRUE(shows_text("135°"));
    EXPECT_FALSE(shows("MuscleFold"));
    back();
    EXPECT_EQ(Interaction::AnimationRotateY, 1);

    open_movement(kKnee);
    EXPECT_TRUE(muscle("Moving_Biceps_Femoris_L").isHighLight);
    EXPECT_FALSE(find_node(kBiceps));
    key("Escape");
    until_event("back");
    until_scene("SceneSwitch");

    open_movement();
    EXPECT_TRUE(find_node("Moving_Humerus_R"));
    EXPECT_TRUE(muscle(kBiceps).isHighLight);
    EXPECT_NE(material(kBiceps), muscle(kBiceps).localMaterial);
}

TEST_F(Motion, BadContentIsReportedAndTheSceneCanBeLeft) {
    expects_exceptions = true;
    open_movement();
    back();
    const MotorAnatomy good = present(open_table<MotorAnatomy>().find(kElbow));
    // Makes a fault that writes the good row with one column replaced. Starting from the good row
    // each time means that a fault also undoes the one before it.
    const auto with = [&](std::string MotorAnatomy::* column, const char* value) {
        return [=] {
            MotorAnatomy row = good;
            row.*column = value;
            open_table<MotorAnatomy>().Update(row);
        };
    };
    const std::function<void()> faults[] = {with(&MotorAnatomy::StageFrame, "soon"),
                                            with(&MotorAnatomy::ModelPosition, "1,2"), [&] {
                                                // The good row goes back first, so that the damaged
                                                // timeline file is the only fault left.
                                                open_table<MotorAnatomy>().Update(good);
                                                write_file(PublicClass::TimelineFilePath + ".timeline", "damaged");
                                            }};
    for (const auto& fault : faults) {
        fault();
        open_movement();
        EXPECT_TRUE(shows("FailureText"));
        // The controls are tapped although the content failed to load; the scene must survive that
        // and still let the user go back.
        for (const char* control : {"PlayButton", "Stage2", "AnimationSlide"}) tap(control);
        back();
    }
}

}  // namespace
}  // namespace tamri
