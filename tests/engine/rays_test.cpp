/*
 * Casts rays at colliders and moves a trigger volume among them, and compares the results with
 * distances, normals and texture coordinates worked out by hand. A ray is answered from the state
 * of the nodes at that moment, so the tests change a node and cast again without stepping a frame.
 * The trigger volume differs: it reports through a signal, and frames have to run before the
 * answer is read.
 */
#include "engine/assets/archive.hpp"
#include "engine/rays/collider.hpp"
#include "engine/rays/triangle_tree.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/clock.hpp"
#include "support/engine_test.hpp"
#include "support/near.hpp"
#include "support/present.hpp"

namespace tamri {
namespace {

using namespace ::testing;

class RaysTest : public EngineTest {
protected:
    static Node& place(std::string name, Vec3 position) {
        Node& node = make_node(std::move(name));
        node.set_position(position);
        return node;
    }
    // Names the node that was hit, or gives an empty string for a miss, so that a test can expect
    // a miss in the same way as a hit.
    static std::string name_hit(const Ray& ray, LayerMask layers = kAllLayers, float reach = 100) {
        const auto hit = cast_ray(ray, layers, reach);
        return hit ? hit->node->name() : "";
    }
};

TEST_F(RaysTest, GivesPointNormalAndBothUvsOfATurnedAndScaledMesh) {
    Mesh quad = *quad_mesh({2, 2});
    for (const Vec2 uv : quad.uv) quad.uv2.push_back(uv / 2.f);
    Node& node = make_node("quad");
    node.set_local({{5, 0, 0}, from_euler({0, 90, 0}), {2, 1, 3}});
    node.add<MeshCollider>(share_mesh(quad));

    // The turn by 90 degrees lays the quad's x along -z. With the scale of 2, z = 1 is x = -0.5 on
    // a side from -1 to 1, so u is 0.5 / 2 = 0.25; y = 0.5 gives v = 1.5 / 2 = 0.75, and uv2 is
    // half of both.
    const RayHit hit = present(cast_ray({{0, 0.5f, 1}, {1, 0, 0}}));
    EXPECT_NEAR(hit.distance, 5, 1e-4);
    EXPECT_THAT(hit.point, IsAbout(Vec3(5, 0.5f, 1)));
    EXPECT_THAT(hit.normal, IsAbout(Vec3(-1, 0, 0)));
    EXPECT_THAT(hit.uv, IsAbout(Vec2(0.25f, 0.75f)));
    EXPECT_THAT(hit.uv2, IsAbout(Vec2(0.125f, 0.375f)));
    EXPECT_EQ(name_hit({{9, 0, 0}, {-1, 0, 0}}), "quad");
    EXPECT_EQ(name_hit({{9, 0, 0}, {1, 0, 0}}), "");
}

TEST_F(RaysTest, MeetsAMeshWhereItIsDrawnToTheStepOfItsPackedPositions) {
    // A sliver 65535 long makes a step of the packed positions one unit, so the square's sides at 10.4 lie at 10.
    const Mesh mesh{.positions = {Vec3(0), Vec3(10.4f, 0, 0), Vec3(10.4f, 10.4f, 0), Vec3(0, 10.4f, 0), Vec3(0, 0, 5),
                                  Vec3(65535, 0, 5), Vec3(65535, 1, 5)},
                    .indices = {0, 2, 1, 0, 3, 2, 4, 5, 6}};
    make_node("square").add<MeshCollider>(share_mesh(mesh));
    EXPECT_THAT(present(cast_ray({{9.8f, 9.8f, -1}})).point, IsAbout(Vec3(9.8f, 9.8f, 0)));
    EXPECT_EQ(name_hit({{10.2f, 5, -1}}), "");
    EXPECT_EQ(name_hit({{5, 10.2f, -1}}), "");
}

TEST_F(RaysTest, TakesTheNearestOfWhatIsThereNow) {
    Node &box = place("box", {0, 0, 3}), &ball = place("ball", {0, 0, 6}), &mesh = place("mesh", {0, 0, 9});
    auto& renderer = mesh.add<MeshRenderer>(box_mesh(Vec3(1)), make_material(colors::kWhite));
    mesh.add<MeshCollider>();
    ball.add<SphereCollider>(1);
    box.add<BoxCollider>(Vec3(2));
    box.set_layer(4);

    EXPECT_THAT(present(cast_ray(Ray{})), AllOf(Field(&RayHit::distance, 2), Field(&RayHit::normal, Vec3(0, 0, -1))));
    // Layer 0 leaves out the box, which is on layer 4. The ball of radius 1 is met 0.6 to the
    // side, where the normal's z is -sqrt(1 - 0.36) = -0.8.
    EXPECT_THAT(present(cast_ray({{0.6f, 0, 0}}, layer_bit(0))).normal, IsAbout(Vec3(0.6f, 0, -0.8f)));
    EXPECT_EQ(name_hit({}, kAllLayers, 1.9f), "");
    EXPECT_EQ(name_hit({{0, 0, 3}}), "ball") << "from inside the box";
    box.set_active(false);
    EXPECT_EQ(name_hit({}), "ball");
    // The ball's centre is now 1.13 from the ray, more than its radius of 1.
    ball.set_position({0.8f, 0.8f, 6});
    EXPECT_EQ(name_hit({}), "mesh");
    renderer.set_mesh(box_mesh(Vec3(8)));
    EXPECT_EQ(name_hit({{3, 0, 0}}), "mesh");
    mesh.set_local_scale(Vec3(0));
    EXPECT_EQ(name_hit({}), "");
    mesh.destroy_now();
    box.set_active(true);
    EXPECT_EQ(name_hit({}), "box");
}

TEST_F(RaysTest, BoxesBuiltAheadServeOnlyTheMeshTheyWereBuiltFor) {
    ArchiveWriter writer;
    writer.add_model({.name = "Ball",
                      .transform = {.position = {0, 0, 5}},
                      .mesh = sphere_mesh(1),
                      .collision = NodeTemplate::Collision::Mesh});
    const auto model = Archive::open(writer.finish())->model("Ball");
    ASSERT_TRUE(model && model->triangles);
    EXPECT_EQ(model->triangles->mesh(), model->mesh);

    Node& ball = instantiate(*model);
    EXPECT_NEAR(present(cast_ray(Ray{})).distance, 4, 0.02);
    ball.require<MeshRenderer>().set_mesh(box_mesh(Vec3(4)));
    EXPECT_NEAR(present(cast_ray(Ray{})).distance, 3, 1e-4) << "the boxes of the mesh that is shown now";
    // 1.9 to the side is outside the old ball of radius 1 and inside the box of half width 2.
    EXPECT_EQ(name_hit({{1.9f, 0, 0}}), "Ball");
    ball.require<MeshRenderer>().destroy_now();
    EXPECT_EQ(name_hit({}), "");
    ball.add<MeshRenderer>(box_mesh(Vec3(8)), make_material(colors::kWhite));
    EXPECT_EQ(name_hit({{3.9f, 0, 0}}), "Ball") << "the box of the renderer that came in its place";
}

TEST_F(RaysTest, NoRaySlipsThroughAClosedMesh) {
    const MeshPtr ball = sphere_mesh(1);
    make_node("ball").add<MeshCollider>(ball);
    // Rays through the vertices run where several triangles meet, the places where rounding could
    // let a ray pass between them. Vertices of the unit ball serve as directions of length 1, so a
    // start at -3 meets the surface after 2.
    for (const Vec3& vertex : ball->positions.unpacked()) {
        const Vec3 anywhere = glm::normalize(Vec3(random_float(-1, 1), random_float(-1, 1), random_float(-1, 1)));
        for (const Vec3 direction : {vertex, anywhere}) {
            EXPECT_NEAR(present(cast_ray({direction * -3.f, direction})).distance, 2, 0.02);
        }
    }
}

TEST_F(RaysTest, AVolumeIsTouchedByShapesAndNotByTheirBounds) {
    place("mesh", {0, 0, 0}).add<MeshCollider>(sphere_mesh(1));
    place("ball", {10, 0, 0}).add<SphereCollider>(1);
    Node& diamond = place("box", {20, 0, 0});
    diamond.add<BoxCollider>(Vec3(2));
    diamond.set_euler({0, 0, 45});
    Node& volume = make_node("volume");
    std::string touched;
    volume.add<TriggerVolume>(Vec3(1)).touched.connect([&](Collider& other) { touched = other.name(); });

    // Beside the ball mesh at (0.9, 0.9) the volume's nearest corner, (0.8, 0.8), is 1.13 from the
    // centre: within the bounds, outside the shape. The box turned by 45 degrees reaches 1.41
    // along x, so a volume that starts at 21.35 touches its tip. A volume of 5 encloses the mesh
    // and crosses none of its surface, and still counts.
    const struct {
        Transform volume;
        const char* touched;
    } cases[] = {
        {{{0.7f, 0.7f, 0}, kNoRotation, Vec3(0.2f)}, "mesh"},
        {{{0.9f, 0.9f, 0}, kNoRotation, Vec3(0.2f)}, ""},
        {{{0, 0, 0}, kNoRotation, Vec3(5)}, "mesh"},
        {{{1, 1, 0}, from_euler({0, 0, 45}), {3, 0.01f, 0}}, "mesh"},
        {{{1, 1, 0}, from_euler({0, 0, -45}), {3, 0.01f, 0}}, ""},
        {{{10.7f, 0.7f, 0}, kNoRotation, Vec3(0.2f)}, "ball"},
        {{{10.9f, 0.9f, 0}, kNoRotation, Vec3(0.2f)}, ""},
        {{{20, 0, 0}, kNoRotation, Vec3(0.2f)}, "box"},
        {{{21.45f, 0, 0}, kNoRotation, Vec3(0.2f)}, "box"},
        {{{21, 1, 0}, kNoRotation, Vec3(0.2f)}, ""},
    };
    for (const auto& [transform, expected] : cases) {
        volume.set_local(transform);
        touched.clear();
        frames(2);
        EXPECT_EQ(touched, expected) << PrintToString(transform.position);
    }
}

}  // namespace
}  // namespace tamri
