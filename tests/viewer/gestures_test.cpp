#include "viewer/mini_map.hpp"
#include "viewer/model_scene_test.hpp"

namespace tamri {
namespace {

class Gestures : public ModelSceneTest {
protected:
    void SetUp() override { open(); }

    static Vec2 front_of_body() { return rig().camera().world_to_screen({0.05f, 0, 0.3f}); }
    void touch(TouchPhase phase, Vec2 point) {
        input().push(TouchEvent{0, phase, point});
        frames();
    }
};

TEST_F(Gestures, TheBodyTurnsTheWayTheFingerGoes) {
    const Vec2 before = front_of_body();
    drag({100, 900}, {130, 950});
    EXPECT_GT(front_of_body().x, before.x);
    EXPECT_GT(front_of_body().y, before.y);
    EXPECT_THAT(Vec3(rig().x, rig().y, 0), IsNear(Vec3(30, -15, 0)));
}

TEST_F(Gestures, APinchIsJudgedByItsOwnFingersAndStaysWithinTheLimits) {
    rig().zoom_within_limits(10);
    gesture({{{300, 900}, {100, 900}}, {{700, 900}, {900, 900}}});
    EXPECT_FLOAT_EQ(rig().distance, 9.3f);
    gesture({{{490, 900}, {480, 900}}, {{510, 900}, {520, 900}}});
    EXPECT_FLOAT_EQ(rig().node().local_position().z, 9.3f * 0.93f);
    gesture({{{100, 900}, {400, 900}}, {{900, 900}, {600, 900}}}, 30);
    EXPECT_EQ(rig().distance, Interaction::maxDistance);
    input().push(WheelEvent{100});
    frames();
    EXPECT_EQ(rig().distance, Interaction::minDistance);
}

TEST_F(Gestures, APanFollowsTheFingersAndNeverJumps) {
    for (const char* kind : {"model", "animation"}) {
        PublicClass::app->app_type = kind;
        for (const float y : {300.f, 1200.f}) {
            const Vec2 before = on_screen("B");
            gesture({{{100, y}, {150, y + 100}}, {{300, y}, {350, y + 100}}}, 5);
            EXPECT_LT(glm::distance(on_screen("B") - before, Vec2(40, 80)), 0.1f) << kind;
        }
    }
}

TEST_F(Gestures, FourFingersExplodeOnceAndGather) {
    const std::vector<std::pair<Vec2, Vec2>> spread = {
        {{400, 900}, {200, 900}}, {{600, 900}, {800, 900}}, {{400, 700}, {200, 700}}, {{600, 700}, {800, 700}}};
    auto gather = spread;
    for (auto& [from, to] : gather) std::swap(from, to);
    for (const auto& [fingers, height] : {std::pair{gather, 0.6f}, {spread, 3.f}, {spread, 3.f}, {gather, 0.6f}}) {
        gesture(fingers);
        EXPECT_THAT(model("A").node().position(), IsNear(Vec3(0, height, 0)));
    }
}

TEST_F(Gestures, ALongPressOpensTheCursorForOnePick) {
    const Vec2 below_b = on_screen("B") - Vec2(0, 150);
    touch(TouchPhase::Began, below_b);
    frames_for(1.1f);
    EXPECT_FALSE(TouchCtrl::isCurMode);
    frames_for(0.2f);
    EXPECT_EQ(looks(), "nonn");
    touch(TouchPhase::Moved, on_screen("D") - Vec2(0, 150));
    touch(TouchPhase::Ended, on_screen("D") - Vec2(0, 150));
    EXPECT_EQ(looks(), "nnns");
    EXPECT_EQ(rig().x, 0);
    EXPECT_FALSE(TouchCtrl::isCurMode);

    TouchCtrl::instance->OpenOrCloseCursor();
    drag(below_b, {50, 50});  // over B, and let go over nothing
    EXPECT_EQ(looks(), "nnns");
    drag({50, 50}, below_b);
    EXPECT_EQ(looks(), "nsnn");
    EXPECT_TRUE(find_node("Cursor"));
}

TEST_F(Gestures, TheDragPointerNamesAndSelectsWhatIsUnderIt) {
    Node& widget = build_drag_pointer(*find_node("MainUICanvas"));
    const Vec2 way = on_screen("A") - centre_of("MouseUI");
    drag(centre_of("MouseGrip"), centre_of("MouseGrip") + way);
    EXPECT_EQ(looks(), "onnn");
    EXPECT_EQ(widget.require<DragMouseChoose>().modelName->text(), "结构A");
    tap(centre_of("ChooseBtn"));
    widget.destroy_now();
    EXPECT_EQ(looks(), "snnn");
}

TEST_F(Gestures, InSplitModeADragMovesTheStructureUnderTheFinger) {
    PublicClass::splitmode->OpenSplitMode();
    const Vec2 b = on_screen("B"), a = on_screen("A");
    drag(b + Vec2(10, 10), b + Vec2(210, 10));
    EXPECT_LT(glm::distance(on_screen("B"), b + Vec2(200, 0)), 0.1f);
    drag({50, 900}, a);  // a press on nothing takes nothing
    EXPECT_EQ(on_screen("A"), a);

    open();
    EXPECT_FALSE(SplitMode::isSpliteMode);
    EXPECT_THAT(model("B").node().position(), IsNear(Vec3(0, 0.2f, 0)));
}

TEST_F(Gestures, AGlideEndsInAPoseFromWhichADragGoesOn) {
    for (const Vec3 angles : {Vec3(30, 40, 0), Vec3(20, 10, 180)}) {
        SceneModels::SetSignPosition(nullptr, from_euler(angles) * Vec3(0, 0, 4), Vec3(0), angles);
        frames_for(1.2f);
        rig().RotateOpera();
        EXPECT_NEAR(std::abs(glm::dot(rig().rotateAxis->rotation(), from_euler(angles))), 1, 1e-4);
        EXPECT_NEAR(rig().distance, 4, 1e-2);
    }
}

TEST_F(Gestures, TheMiniMapLightsTheRegionsOfTheSelection) {
    auto& map = make_node("XiaoRen").add<CameraSynchronization>();
    map.littleMapTexture = {make_material(colors::kWhite), make_material(colors::kRed)};
    for (const char* region : {"A", "B", "C"}) {
        map.littleMap.emplace_back(make_node(region).add<MeshRenderer>(box_mesh(Vec3(1)), map.littleMapTexture[0]));
    }
    const auto lit = [&] {
        frames();
        std::string regions;
        for (const auto& part : map.littleMap)
            regions += part->material() == map.littleMapTexture[1] ? part->name() : "";
        return regions;
    };
    ModelSearch::instance->ModelSelectEvent("A,C");
    EXPECT_EQ(lit(), "AC");
    models().ChooseModelByName("A");
    EXPECT_EQ(lit(), "C");
    models().CancleSelect();
    EXPECT_EQ(lit(), "");
}

}  // namespace
}  // namespace tamri
