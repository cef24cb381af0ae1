/*
 * Drives an engine frame by frame and checks what its scene graph does: the order of component
 * hooks, destruction, refusal of misuse, transforms, tasks, worker jobs, tweens and input. Tests
 * on the SceneGraph fixture build nodes, call frames() to let simulated time pass at 60 frames a
 * second, then check state, log or trace. Probe components append their hooks to the fixture's one
 * trace, and take() empties it so that the next check sees later hooks alone. Handles are used
 * where a node or component may die during the test, since they can be asked whether it still
 * exists.
 */
#include <future>

#include "engine/base/error.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/clock.hpp"
#include "engine/scene/scenes.hpp"
#include "engine/scene/tween.hpp"
#include "engine/scene/workers.hpp"
#include "support/engine_test.hpp"
#include "support/present.hpp"

namespace tamri {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using Trace = std::vector<std::string>;

// Matches within a distance of 0.002. Euler angles are compared as plain numbers, so 360 does not
// match 0, and a NaN never matches because its comparison is false.
MATCHER_P3(IsNear, x, y, z, "") {
    *result_listener << fmt::format("({}, {}, {})", arg.x, arg.y, arg.z);
    return glm::distance(arg, Vec3(x, y, z)) < 2e-3f;
}

/// Writes down its hooks, and can do something in each of them.
struct Probe : Component {
    explicit Probe(Trace& trace) : trace(trace) {}

    // The hook is recorded before act runs, so it is in the trace even when act throws or destroys
    // the node. Nothing here touches the probe after act.
    void note(const std::string& hook) {
        trace.push_back(name() + " " + hook);
        if (hook == act_in) act();
    }
    void awake() override { note("awake"); }
    void on_enable() override { note("enable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void late_update() override { note("late"); }
    void on_disable() override { note("disable"); }
    void on_destroy() override { note("destroy"); }
    // The argument must hold exactly a std::string; a string literal passed as it is would make
    // any_cast throw. Message "Do" with "2" is recorded as "child Do2".
    bool receive(std::string_view message, const std::any& argument) override {
        note(std::string(message) + std::any_cast<std::string>(argument));
        return true;
    }

    Trace& trace;
    std::string act_in;
    std::function<void()> act;
};

struct Plain : Component {};

// A base of its own, listed before EngineTest, so that trace is built first and destroyed last.
// Probes that write their last hooks while EngineTest is torn down still have a trace to write to.
struct HasTrace {
    Trace trace;
};

struct SceneGraph : HasTrace, EngineTest {
    Trace take() { return std::exchange(trace, {}); }
};

TEST_F(SceneGraph, HooksRunInTheirOrder) {
    scenes().define("A", [&] {
        make_node("a").add<Probe>(trace);
        make_node("b").add<Probe>(trace);
        trace.push_back("built");
    });
    scenes().load("Scenes/A");
    frames();
    // Building finishes before the first awake. Awake and enable then run as a pair for each
    // component, while start, update and late each go through both components before the next
    // begins.
    EXPECT_THAT(take(), ElementsAre("built", "a awake", "a enable", "b awake", "b enable", "a start", "b start",
                                    "a update", "b update", "a late", "b late"));

    find_node("a")->set_active(false);
    find_node("b")->destroy();
    frames();
    // destroy() waits for the end of the frame, so b still gets its update and late. The inactive
    // a is skipped by a plain find_node.
    EXPECT_THAT(take(), ElementsAre("a disable", "b update", "b late", "b disable", "b destroy"));
    EXPECT_EQ(find_node("a"), nullptr);

    find_node("a", Inactive::Include)->set_active(true);
    frames();
    // Start runs once in a component's life, so enabling it again does not repeat it.
    EXPECT_THAT(take(), ElementsAre("a enable", "a update", "a late"));
}

TEST_F(SceneGraph, AComponentUnderAnInactiveNodeWaits) {
    Node& parent = make_node("parent");
    parent.set_active(false);
    Node& child = parent.add_child("child");
    child.add<Probe>(trace);
    frames();
    // No active component takes the message, so broadcast returns false.
    EXPECT_FALSE(parent.broadcast("Do", std::string("1")));
    EXPECT_THAT(trace, IsEmpty());
    EXPECT_EQ(find_node("parent/child"), nullptr);

    parent.set_active(true);
    EXPECT_TRUE(parent.broadcast("Do", std::string("2")));
    // Waking happens inside set_active: no frame has run since, yet the child is already able to
    // receive.
    EXPECT_THAT(trace, ElementsAre("child awake", "child enable", "child Do2"));
    EXPECT_EQ(find_node("parent/child"), &child);
}

TEST_F(SceneGraph, AnyHookMayThrowOrDestroyItsOwnTree) {
    for (const char* hook : {"awake", "enable", "start", "update", "late", "disable", "destroy"}) {
        SCOPED_TRACE(hook);
        const Handle parent = make_node("parent");
        Handle<Probe> probe;
        {
            // Holds back awake until the end of this block. Otherwise act_in and act would be set
            // too late for the awake and enable cases.
            const WakeLater later;
            probe = parent->add_child("child").add<Probe>(trace);
            probe->act_in = hook;
            probe->act = [&] {
                parent->destroy_now();
                throw Error("thrown in {}", hook);
            };
        }
        frames(2);
        // In the disable and destroy cases nothing has ended the probe yet, so it is destroyed
        // here and its act destroys the parent from within that destruction. Each case must still
        // record a single destroy.
        if (probe) probe->node().destroy_now();
        frames();
        EXPECT_FALSE(parent);
        EXPECT_EQ(std::ranges::count(take(), "child destroy"), 1);
        EXPECT_TRUE(logged(fmt::format("thrown in {}", hook)));
        EXPECT_EQ(engine.node_count(), 0);
        EXPECT_THROW(probe->name(), Misuse);
    }
}

TEST_F(SceneGraph, AMisuseIsRefusedWithTheCallAndItsReason) {
    Node& parent = make_node("parent");
    Node& child = parent.add_child("child");
    Node& doomed = make_node("doomed");
    const Handle<Plain> gone = doomed.add<Plain>();
    doomed.destroy_now();
    struct Case {
        const char* call;
        const char* reason;
        std::function<void()> misuse;
    };
    const Case cases[] = {
        {"Handle<(anonymous namespace)::Plain>::operator*()", "missing or has been destroyed",
         [&] { gone->enabled(); }},
        {"Node::child(int)", "\"parent\" has no child 1", [&] { parent.child(1); }},
        {"Node::child(int)", "\"parent\" has no child -1", [&] { parent.child(-1); }},
        {"Node::require() const [T = (anonymous namespace)::Probe]", "\"child\" lacks a component",
         [&] { child.require<Probe>(); }},
        {"Node::set_layer(int)", "there is no layer 32", [&] { child.set_layer(kLayerCount); }},
        {"Node::set_layer(int)", "there is no layer -1", [&] { child.set_layer(-1); }},
        {"Node::set_parent", "\"parent\" cannot go under \"child\"", [&] { parent.set_parent(&child); }},
    };
    // The call is matched as a part, because call() gives the full signature, such as "Node
    // &Node::child(int) const".
    for (const auto& [call, reason, misuse] : cases) {
        SCOPED_TRACE(call);
        try {
            misuse();
            ADD_FAILURE() << "not refused";
        } catch (const Misuse& refused) {
            EXPECT_THAT(refused.call(), HasSubstr(call));
            EXPECT_THAT(refused.what(), HasSubstr(reason));
        }
    }
    // The refused calls must leave the nodes as they were.
    EXPECT_EQ(child.layer(), 0);
    EXPECT_EQ(parent.child_count(), 1);
}

TEST_F(SceneGraph, AMisuseInAHookPassesHandlersOfBadDataAndIsLoggedAsOne) {
    auto& probe = make_node("walker").add<Probe>(trace);
    probe.act_in = "update";
    bool taken_for_bad_data = false;
    probe.act = [&] {
        try {
            // Misuse is not an Error, so the handler below lets it through to the engine, which
            // logs it and still updates the probe in the next frame.
            probe.node().child(3);
        } catch (const Error&) {
            taken_for_bad_data = true;
        }
    };
    frames(2);
    EXPECT_FALSE(taken_for_bad_data);
    EXPECT_TRUE(logged("failed: misuse of Node &Node::child(int) const: \"walker\" has no child 3"));
    EXPECT_EQ(std::ranges::count(take(), "walker update"), 2);
}

// Uses TEST rather than the fixture, so no engine exists when frame_clock() is called.
TEST(Misuse, OfTheEngineWithoutOneNamesTheCall) {
    try {
        frame_clock();
        ADD_FAILURE() << "not refused";
    } catch (const Misuse& refused) {
        EXPECT_THAT(refused.call(), HasSubstr("frame_clock()"));
        EXPECT_THAT(refused.what(), HasSubstr("this needs an Engine"));
    }
}

TEST_F(SceneGraph, OnlyPersistentNodesOutliveADelayedChangeOfScene) {
    scenes().define("B", [] {});
    const Handle kept = make_node("kept"), dropped = make_node("dropped");
    kept->make_persistent();
    const auto request = scenes().load_async("B");
    // Loading stops at kReady and the old scene lives on until activation is allowed.
    request->allow_activation = false;
    frames(5);
    EXPECT_EQ(request->progress, SceneRequest::kReady);
    EXPECT_TRUE(dropped);

    request->allow_activation = true;
    frames();
    EXPECT_EQ(scenes().active(), "B");
    EXPECT_TRUE(request->done && kept && !dropped);
    EXPECT_THROW(scenes().load("C"), Error);
}

TEST_F(SceneGraph, RotationsAreLeftHandedAndAppliedZThenXThenY) {
    EXPECT_THAT(from_euler({0, 90, 0}) * Vec3(0, 0, 1), IsNear(1, 0, 0));
    EXPECT_THAT(from_euler({90, 0, 0}) * Vec3(0, 0, 1), IsNear(0, -1, 0));
    // Z turns +X to +Y, X turns that to +Z, and Y turns that to +X. Another order would give
    // another axis.
    EXPECT_THAT(from_euler({90, 90, 90}) * Vec3(1, 0, 0), IsNear(1, 0, 0));
    EXPECT_THAT(to_euler(from_euler({-30, 400, 10})), IsNear(330, 40, 10));
    // Pitch comes back within 90 degrees of level: 170 becomes 180 - 170 = 10, and yaw and roll
    // each gain 180, giving 190 and 360, which is 0.
    EXPECT_THAT(to_euler(from_euler({170, 10, 180})), IsNear(10, 190, 0));
    // Looking straight down, yaw and roll turn about the same axis, so roll is folded into yaw: 50
    // - 20 = 30.
    EXPECT_THAT(to_euler(from_euler({90, 50, 20})), IsNear(90, 30, 0));
    EXPECT_THAT(to_euler(from_euler({0, 360, 0})), IsNear(0, 0, 0));
    EXPECT_THAT(look_rotation({0, 2, 0}) * Vec3(0, 0, 1), IsNear(0, 1, 0));
}

TEST_F(SceneGraph, AnotherParentKeepsTheWorldTransform) {
    Node& pivot = make_node("pivot");
    pivot.set_local({{1, 0, 0}, from_euler({0, 90, 0}), Vec3(2)});
    Node& child = pivot.add_child("child");
    child.set_local_position({0, 0, 3});
    // Scale 2 makes the offset (0, 0, 6), the turn makes it (6, 0, 0), and the pivot's position
    // adds 1.
    EXPECT_THAT(child.position(), IsNear(7, 0, 0));

    child.set_parent(nullptr);
    EXPECT_THAT(child.local_position(), IsNear(7, 0, 0));
    EXPECT_THAT(child.local_euler(), IsNear(0, 90, 0));
    EXPECT_THAT(child.local_scale(), IsNear(2, 2, 2));
    // A NaN position is ignored; had it been stored, the local position below could not come back
    // as (0, 0, 3).
    child.set_position(Vec3(NAN));
    child.set_parent(&pivot);
    EXPECT_THAT(child.local_position(), IsNear(0, 0, 3));
    EXPECT_THROW(pivot.set_parent(&child), Misuse);
}

TEST_F(SceneGraph, TasksWaitForFramesTimeAndEachOther) {
    auto& owner = make_node("owner").add<Plain>();
    std::vector<int> at;
    const auto mark = [&] { at.push_back(static_cast<int>(frame_clock().frame)); };
    const TaskHandle first = owner.run([&]() -> Task<> {
        mark();
        co_await next_frame();
        mark();
        co_await end_of_frame();
        mark();
        co_await seconds(1);
        mark();
        frame_clock().scale = 0;
        co_await real_seconds(0.5f);
        mark();
    });
    owner.run([&]() -> Task<> {
        co_await first;
        mark();
        co_await seconds(0.1f);
        ADD_FAILURE() << "scaled time stands still";
    });
    frames(200);
    // The task starts at once in frame 0, and end_of_frame resumes within frame 1. One second is
    // 60 frames, up to 61; half a real second adds 30 although the scale is 0. The second task,
    // waiting on the first, resumes in that same frame 91.
    EXPECT_THAT(at, ElementsAre(0, 1, 1, 61, 91, 91));
}

TEST_F(SceneGraph, TasksEndWithTheirComponentAndFailAlone) {
    const Handle owner = make_node("owner").add<Plain>();
    int ticks = 0;
    const auto witness = std::make_shared<int>();
    owner->repeat(0.1f, 0.1f, [&ticks, witness] { ++ticks; });
    owner->run([]() -> Task<> {
        // The error crosses from the inner task to the outer one, is logged there, and leaves the
        // owner's other tasks running.
        co_await []() -> Task<int> {
            co_await next_frame();
            throw Error("deep inside");
        }();
    });
    owner->run([&]() -> Task<> {
        co_await seconds(1.05f);
        owner->node().destroy_now();
        co_await next_frame();
        ADD_FAILURE() << "went on after its owner";
    });
    frames_for(2);
    // Ticks fall at 0.1 to 1.0 seconds. The owner dies at 1.05, between two ticks, so frame
    // rounding cannot change the count.
    EXPECT_EQ(ticks, 10);
    EXPECT_TRUE(logged("deep inside"));
    // The repeating task's copy of the pointer must have been released along with its owner.
    EXPECT_EQ(witness.use_count(), 1);
    EXPECT_EQ(engine.task_count(), 0);
}

TEST_F(SceneGraph, WorkersHandBackResultsAndStopWhenTheirTaskIsCancelled) {
    auto& owner = make_node("owner").add<Plain>();
    int result = 0;
    owner.run([&]() -> Task<> {
        result = co_await on_worker([] { return 42; });
        co_await on_worker([] { throw Error("on the worker"); });
    });
    ASSERT_TRUE(frames_until([&] { return logged("on the worker"); }));
    EXPECT_EQ(result, 42);

    owner.run(on_worker([](const std::stop_token& stop) {
        std::promise<void> stopped;
        // If stop was already requested, the callback runs right here and the wait returns at
        // once. Declared after stopped, wake is destroyed first, and its destructor waits for a
        // callback running on another thread, so the promise outlives set_value().
        const std::stop_callback wake(stop, [&] { stopped.set_value(); });
        stopped.get_future().wait();
    }));
    EXPECT_TRUE(workers().busy());
    owner.destroy_now();
    EXPECT_TRUE(frames_until([] { return !workers().busy(); }));
}

TEST_F(SceneGraph, ATweenReplacesTheLastOfItsKindAndEndsOnItsTarget) {
    const Handle node = make_node("node");
    // Replaced by the next position tween, so its done must not be called. Rotation and scale are
    // other kinds and run alongside.
    tween_position(*node, {9, 9, 9}, {.done = [] { ADD_FAILURE() << "was replaced"; }});
    tween_position(*node, {2, 0, 0}, {.seconds = 1, .ease = Ease::Linear});
    tween_rotation(*node, {0, 270, 0}, {.seconds = 1, .ease = Ease::Linear});
    tween_scale(*node, Vec3(2), {.seconds = 1.5f, .done = [&] { node->destroy_now(); }});
    frames(30);
    EXPECT_THAT(node->position(), IsNear(1, 0, 0));
    // The turn takes the short way, from 360 down to 270, and is at 315 halfway.
    EXPECT_THAT(node->euler(), IsNear(0, 315, 0));
    frames(30);
    EXPECT_EQ(node->position(), Vec3(2, 0, 0));
    frames(30);
    EXPECT_FALSE(node);
}

TEST_F(SceneGraph, AQuickTapOrKeyPressIsSeenAsPressThenRelease) {
    input().push(TouchEvent{7, TouchPhase::Began, {10, 20}});
    input().push(KeyEvent{present(key_named("Escape")), true});
    input().push(TouchEvent{7, TouchPhase::Ended, {12, 20}});
    input().push(KeyEvent{Key::Escape, false});
    // Press and release were queued before the same frame, so the release is held over to the next
    // one; otherwise the tap could be missed. Its delta is 12 - 10 = 2.
    frames();
    EXPECT_TRUE(input().button_pressed(0) && input().key_pressed(Key::Escape));
    EXPECT_EQ(input().pointer(), Vec2(10, 20));
    frames();
    EXPECT_TRUE(input().button_released(0) && input().key_released(Key::Escape));
    EXPECT_EQ(input().touches().at(0).delta, Vec2(2, 0));
    frames();
    EXPECT_THAT(input().touches(), IsEmpty());
    EXPECT_EQ(key_named("RightAlt"), Key::RightAlt);
}

TEST_F(SceneGraph, TheFingerLeftOverFromAPinchPressesNothing) {
    input().push(TouchEvent{0, TouchPhase::Began, {0, 0}});
    input().push(TouchEvent{1, TouchPhase::Began, {50, 0}});
    frames();
    input().push(TouchEvent{0, TouchPhase::Ended, {0, 0}});
    // A lifted touch is still listed in the frame that reports its end, so a second frame is
    // needed before one touch remains.
    frames(2);
    EXPECT_EQ(input().touches().size(), 1u);
    EXPECT_FALSE(input().button_held(0));
}

}  // namespace
}  // namespace tamri
