/*
 * Checks that curves, clips and timelines move nodes, and that a skinned mesh follows them. Nearly
 * every test builds its model from arm(), whose one clip, flexion(), turns the elbow by 45 degrees
 * a second, so elapsed time can be read back as an angle through elbow_angle(). The tests that use
 * a model instantiate it in the scene of EngineTest and let frames pass before they look, since
 * the players work as frames run. Rays serve as the check on where the bent mesh really is.
 */
#include "engine/animation/players.hpp"
#include "engine/assets/archive.hpp"
#include "engine/base/error.hpp"
#include "engine/rays/collider.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "support/engine_test.hpp"
#include "support/near.hpp"
#include "support/present.hpp"

namespace tamri {
namespace {

/// Raises the forearm from +x to +y in two seconds.
ClipPtr flexion() {
    Curve curve{.target = "elbow"};
    curve.add_key(0, kNoRotation);
    curve.add_key(2, from_euler({0, 0, 90}));
    return std::make_shared<const AnimationClip>(AnimationClip{"flex", {curve}});
}

/// A strip from x = 0 to 2, whose far end follows an elbow at x = 1.
NodeTemplate arm() {
    Mesh strip = *quad_mesh({2, 0.2f});
    for (Vec3& position : strip.positions.edit()) {
        position.x += 1;
        strip.joints.emplace_back(0, 1, 0, 0);
        // The shift comes first, so x > 1 picks the far end's corners for joint 1, the elbow; the
        // near end stays with joint 0.
        strip.weights.push_back(position.x > 1 ? Vec4(0, 1, 0, 0) : Vec4(1, 0, 0, 0));
    }
    // The second matrix undoes the elbow's rest place at x = 1, so at rest the two cancel out and
    // the strip keeps its shape.
    const Skin skin{{"", "elbow"}, {Mat4(1), Transform{{-1, 0, 0}}.matrix()}};
    return {.name = "arm",
            .children = {{.name = "muscle",
                          .mesh = share_mesh(strip),
                          .collision = NodeTemplate::Collision::Mesh,
                          .skin = std::make_shared<const Skin>(skin)},
                         {.name = "elbow", .transform = {{1, 0, 0}}}},
            .clips = {flexion()}};
}

float elbow_angle() {
    return find_node("elbow")->local_euler().z;
}

using AnimationTest = EngineTest;

TEST(Curve, InterpolatesAsItsKindSays) {
    using enum Curve::Interpolation;
    // A cubic key takes three values: slope in, value, slope out. Halfway from 2 to 6 the values
    // give 4, and the slope of 4 out of the first key adds 4 * 2 s * 0.125 = 1, hence 5.
    const std::vector<Vec4> plain{Vec4(2), Vec4(6)}, sloped{Vec4(0), Vec4(2), Vec4(4), Vec4(0), Vec4(6), Vec4(0)};
    const std::tuple<Curve::Interpolation, float, float> cases[] = {
        {Linear, 0, 2}, {Linear, 1.5f, 3}, {Linear, 9, 6}, {Step, 2.9f, 2}, {Step, 3, 6}, {Cubic, 2, 5}, {Cubic, 3, 6}};
    for (const auto& [kind, time, expected] : cases) {
        Transform transform;
        Curve{"", Curve::Property::Position, kind, {1, 3}, kind == Cubic ? sloped : plain}.apply(time, transform);
        EXPECT_FLOAT_EQ(transform.position.x, expected) << time;
    }
    // Refused are times that go backwards, and a cubic curve with one value a key instead of
    // three.
    EXPECT_THROW((Curve{.times = {3, 1}, .values = plain}.check()), Error);
    EXPECT_THROW((Curve{.interpolation = Cubic, .times = {1, 3}, .values = plain}.check()), Error);
}

TEST_F(AnimationTest, AStoredSkinBendsAndIsHitWhereItIsNow) {
    // Goes through a file first, so the skin and the clip must survive writing and reading too.
    Node& model = instantiate(read_glb(write_glb(arm()), "renamed"));
    const Ray at_wrist{{1.9f, 0, -1}}, at_raised_wrist{{0.9f, 0.9f, -1}};
    EXPECT_TRUE(cast_ray(at_wrist) && !cast_ray(at_raised_wrist));

    ASSERT_TRUE(model.require<ClipPlayer>().play("flex"));
    frames_for(2.1f);
    EXPECT_TRUE(!cast_ray(at_wrist) && cast_ray(at_raised_wrist));
    const MeshPtr bent = find_component<MeshRenderer>("muscle")->mesh();
    // The corner (2, 0.1) lies (1, 0.1) from the elbow; a quarter turn makes that (-0.1, 1), which
    // puts it at (0.9, 1).
    EXPECT_THAT(bent->positions[2], IsAbout(Vec3(0.9f, 1, 0)));

    // Moving the whole model leaves the joints where they were relative to the mesh, so the same
    // mesh object must stay in use.
    model.set_local({{3, 1, 2}, from_euler({20, 30, 40})});
    frames();
    EXPECT_EQ(find_component<MeshRenderer>("muscle")->mesh(), bent) << "the pose has not changed";
}

TEST_F(AnimationTest, ASkinThatDoesNotFitLeavesTheMeshAtRest) {
    NodeTemplate model = arm();
    // The vertices still name joint 1, while this skin has joint 0 alone.
    model.children[0].skin = std::make_shared<const Skin>(Skin{{"elbow"}, {Mat4(1)}});
    instantiate(model);
    frames();
    EXPECT_TRUE(logged("no joint 1"));
    EXPECT_TRUE(cast_ray({{1.9f, 0, -1}}));
}

TEST_F(AnimationTest, AClipPlaysHoldsScrubsAndLoops) {
    auto& player = instantiate(arm()).require<ClipPlayer>();
    EXPECT_FALSE(player.play("extend"));
    player.play("flex");
    player.speed = 2;
    // Half a second at double speed is one second of the clip.
    frames_for(0.5f);
    EXPECT_NEAR(elbow_angle(), 45, 0.01);

    player.speed = 0;
    player.set_normalized_time(0.25f);
    frames(5);
    EXPECT_NEAR(elbow_angle(), 22.5, 0.01);

    player.speed = 1;
    player.loop = true;
    // Goes on from 0.5 s to 3 s, which is 1.5 lengths: the normalized time counts whole rounds,
    // while the pose is that of 1 s.
    frames_for(2.5f);
    EXPECT_NEAR(player.normalized_time(), 1.5, 0.001);
    EXPECT_NEAR(elbow_angle(), 45, 0.1);
    // Without the loop, 3 s lies past the end, so the next frame stops the clip in its last pose.
    player.loop = false;
    frames();
    EXPECT_FALSE(player.playing());
    EXPECT_NEAR(elbow_angle(), 90, 0.01);
}

TEST_F(AnimationTest, ATimelineFromAnArchiveMovesTheModelThatItIsBoundTo) {
    ArchiveWriter writer;
    writer.add_timeline("new timeline", {{flexion()}});
    const auto archive = Archive::open(writer.finish());
    EXPECT_FALSE(archive->timeline("other"));
    Node& model = instantiate(arm());
    auto& player = make_node("director").add<TimelinePlayer>();
    player.set_timeline(present(archive->timeline("New Timeline")));
    EXPECT_THROW(player.bind(1, model), Error);
    player.bind(0, model);
    EXPECT_EQ(player.duration(), 2);

    // Setting the time poses nothing until evaluate(), and the frames after it must not advance a
    // player that was not started.
    player.time = 1;
    player.evaluate();
    frames(5);
    EXPECT_NEAR(elbow_angle(), 45, 0.01);
    player.loop = true;
    player.play();
    // 1 s + 1.5 s wraps to 0.5 s of the two.
    frames_for(1.5f);
    EXPECT_NEAR(elbow_angle(), 22.5, 0.01);

    // The player outlives its model and must still run to its end.
    model.destroy_now();
    player.loop = false;
    frames_for(2);
    EXPECT_EQ(player.time, 2);
    EXPECT_FALSE(player.playing());
}

}  // namespace
}  // namespace tamri
