/*
 * Draws small scenes and compares single pixels with colours worked out by hand, and also checks
 * the images and meshes that feed the drawing. A changed scene is first drawn as a quick draft;
 * after a while without a change a finer picture takes its place, and then drawing stops until
 * something changes again. Tests therefore either read the picture right after a change or let
 * time pass first. capture(true) gives the exact picture that drafts are measured against, and the
 * screen's statistics show how much work was saved.
 */
#include <GLES3/gl3.h>
#include <thread>

#include "engine/base/error.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/gl/offscreen_context.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/overlay.hpp"
#include "support/engine_test.hpp"

namespace tamri {
namespace {

using namespace colors;

// With the camera's half height of 1 unit, a point (x, y) falls on pixel (100 + 100x, 100 + 100y);
// many expected pixels below rest on this number.
constexpr int kSize = 200;
// Longer than the stillness after which a draft is refined. Tests that run frames for this long
// expect the picture at rest.
constexpr float kTimeToRefine = 0.4f;

// Compares the four channels as one distance, alpha included: a single channel may be off by about
// 7 steps of 255, several together by less each.
MATCHER_P(Shows, color, "shows " + fmt::format("{} {} {}", color.r, color.g, color.b)) {
    *result_listener << fmt::format("which is {:.2f} {:.2f} {:.2f} {:.2f}", arg.r, arg.g, arg.b, arg.a);
    return glm::distance(arg, Color(color)) < 0.03f;
}

// Both images need the same size and at least one pixel. Of a picture 200 pixels square, a share
// of 0.002 is 80 pixels; differences of up to 0.2 in colour do not count.
float share_that_differs(const Image& a, const Image& b) {
    int differing = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) differing += glm::distance(a.at(x, y), b.at(x, y)) > 0.2f;
    }
    return static_cast<float>(differing) / (a.width * a.height);
}

/// Four pixels: red and green below, blue and white above.
Image four_colors() {
    // Row 0 is the lowest. The pixel at (1, 1) keeps the white of the constructor.
    Image image(2, 2, kWhite);
    image.set(0, 0, kRed);
    image.set(1, 0, kGreen);
    image.set(0, 1, kBlue);
    return image;
}

// Nearest filtering keeps neighbouring pixels from mixing, so that a picture of 2 by 2 shows four
// flat areas with exact colours.
TexturePtr sharp(Image image) {
    return std::make_shared<Texture>(std::move(image), Texture::Filter::Nearest);
}

// Paints a list of quads that a test may change between frames. The order sets its place among
// cameras and other overlays: -1 comes out behind the fixture's camera, 100 in front.
struct Quads : Overlay {
    explicit Quads(std::vector<Quad> quads, int place = 100) : quads(std::move(quads)), place(place) {}
    int order() const override { return place; }
    void paint(std::vector<Quad>& painted) override { painted.insert(painted.end(), quads.begin(), quads.end()); }

    std::vector<Quad> quads;
    int place;
};

/// A camera on black that looks along +z, with the origin in the middle and 100 pixels to the unit.
class Render : public EngineTest {
protected:
    explicit Render(Surface surface = Surface::Offscreen)
        : EngineTest({.width = kSize, .height = kSize, .surface = surface}) {}

    static Camera& add_camera() {
        Camera& camera = make_node("Camera").add<Camera>();
        camera.node().set_position({0, 0, -4});
        camera.orthographic = true;
        camera.orthographic_size = 1;
        camera.backdrop = Backdrop{};
        return camera;
    }
    static MeshRenderer& add(MeshPtr mesh, Color color, Vec3 position = Vec3(0), Shader shader = Shader::Unlit) {
        Node& node = make_node("Shape");
        node.set_position(position);
        return node.add<MeshRenderer>(std::move(mesh), make_material(color, shader));
    }
    /// Small lit balls of many colours and with detail levels, in a cube.
    static std::vector<MeshRenderer*> add_balls(int per_side) {
        Mesh ball = *sphere_mesh(0.9f / per_side);
        add_detail_levels(ball);
        const MeshPtr mesh = share_mesh(std::move(ball));
        std::vector<MeshRenderer*> balls;
        // Reads n as three digits in base per_side: with 10 a side, ball 123 has x 3, y 2 and z 1.
        // Its place doubles as its colour, so a ball drawn in the wrong place or order shows up as
        // a wrong colour.
        for (int n = 0; n < per_side * per_side * per_side; ++n) {
            const Vec3 at =
                (Vec3(n % per_side, n / per_side % per_side, n / per_side / per_side) + 0.5f) / float(per_side);
            balls.push_back(&add(mesh, Color(at, 1), at * 1.4f - 0.7f, Shader::Lit));
        }
        return balls;
    }
    Image shot() {
        frames();
        return screen().capture();
    }
    Color middle() { return shot().at(kSize / 2, kSize / 2); }

    // The base class is built before this member, so the engine that nodes need is there by now.
    Camera& camera = add_camera();
};

class RenderNowhere : public Render {
protected:
    RenderNowhere() : Render(Surface::None) {}
};

TEST(Image, KeepsItsWayUpThroughFilesCropsAndScaling) {
    const Image large = four_colors().resized(32, 32);
    // PNG loses nothing and must give back equal bytes; JPEG does lose, even at quality 100, so
    // one pixel is compared with a tolerance.
    EXPECT_EQ(decode_image(encode_png(large)).pixels, large.pixels);
    EXPECT_THAT(decode_image(encode_jpeg(large, 100)).at(0, 0), Shows(kRed));
    // The crop spans x from -5 to 1 and y from 1 to 10 and is cut to the image: one pixel is left,
    // the blue one at (0, 1).
    const Image top_left = four_colors().cropped({-5, 1, 6, 9});
    EXPECT_EQ(top_left.pixels, (Bytes{0, 0, 255, 255}));
}

TEST(Image, RefusesBrokenAndHugePictures) {
    const Bytes whole = encode_png(four_colors());
    Bytes huge = whole;
    // A width of 2 becomes 0x3002, which is 12290. With the same height the tiny file claims 151
    // million pixels.
    huge[18] = huge[22] = 0x30;  // the second lowest bytes of width and height
    for (const Bytes& file : {Bytes{}, Bytes(99, 7), Bytes(whole.begin(), whole.begin() + 45), huge}) {
        EXPECT_THROW(decode_image(file), Error);
    }
}

TEST(Mesh, IsRefusedWhenItsPartsDoNotFit) {
    // Each case breaks one rule: an index past the last vertex, a triangle cut short, fewer uvs
    // than positions, a position that is no number, and a level that points past the vertices. In
    // the fifth the corners are finite, but their distance of 6e38 overflows a float.
    const std::vector<Vec3> three(3, Vec3(0));
    const Mesh cases[] = {{.positions = three, .indices = {0, 1, 3}},
                          {.positions = three, .indices = {0, 1}},
                          {.positions = three, .uv = {Vec2(0)}},
                          {.positions = {Vec3(NAN)}},
                          {.positions = {Vec3(-3e38f, 0, 0), Vec3(3e38f, 0, 0), Vec3(0)}},
                          {.positions = three, .levels = {{.indices = {0, 1, 9}}}}};
    for (const Mesh& mesh : cases) EXPECT_THROW(share_mesh(mesh), Error);
}

TEST(Mesh, ItsBoundsAreThoseOfItsPositionsAsKept) {
    // A step of one unit: 10.4 and 0.6 are kept as 10 and 1.
    const MeshPtr mesh = share_mesh({.positions = {Vec3(0), Vec3(10.4f, 0.6f, 0), Vec3(65535, 0, 5)}});
    Bounds kept;
    for (const Vec3 position : mesh->positions) kept.add(position);
    EXPECT_EQ(mesh->bounds.min, kept.min);
    EXPECT_EQ(mesh->bounds.max, kept.max);
    EXPECT_EQ(mesh->bounds.max, Vec3(65535, 1, 5));
}

TEST(Mesh, IndicesKeepTheirValuesInEitherWidth) {
    // 65535 is the largest index that fits 16 bits and 65536 the first that does not. In the
    // second list the 0 is pushed before 65536 asks for more room, so widening must carry over
    // what is already stored.
    const std::vector<std::uint32_t> cases[] = {{0, 1, 2, 65535, 7, 3}, {0, 65536, 2, 1, 70000, 4}, {}};
    for (const std::vector<std::uint32_t>& indices : cases) {
        IndexList pushed;
        for (const std::uint32_t index : indices) pushed.push_back(index);
        for (const IndexList& list : {IndexList(indices), pushed}) {
            EXPECT_EQ(list.wide(), indices);
            const IndexView view = list;
            ASSERT_EQ(view.size(), indices.size());
            for (std::size_t at = 0; at < indices.size(); ++at) EXPECT_EQ(view[at], indices[at]);
        }
        EXPECT_EQ(pushed, IndexList(indices));
    }
}

TEST(Mesh, PackedNormalsKeepTheirDirectionWithinATenthOfADegree) {
    // Directions spread evenly over the sphere, at several lengths.
    constexpr int kCount = 20000;
    float worst = 0;
    for (int i = 0; i < kCount; ++i) {
        const float height = 1 - (2 * i + 1) / float{kCount}, around = i * 2.39996323f;
        const float across = std::sqrt(1 - height * height);
        const Vec3 direction(across * std::cos(around), height, across * std::sin(around));
        const Vec3 kept = PackedNormal(direction * (0.01f + i % 7));
        ASSERT_NEAR(glm::length(kept), 1, 1e-5f);
        // Rounding can bring the dot product just over 1, where acos gives NaN, and std::max would
        // then pass over it.
        worst = std::max(worst, glm::degrees(std::acos(std::min(glm::dot(kept, direction), 1.f))));
    }
    EXPECT_LT(worst, 0.1f);
    EXPECT_EQ(Vec3(PackedNormal(Vec3(0))), Vec3(0));
    // As a GPU reads normalised signed ten-bit numbers, x lowest.
    const std::pair<Vec3, std::uint32_t> bits[] = {
        {{1, 0, 0}, 511}, {{0, -1, 0}, 513u << 10}, {{0, 0, 2}, 511u << 20}, {{-3, 0, 4}, 717 | 409u << 20}};
    // Ten bits hold 1 as 511 and -1 as -511, which is stored as 1024 - 511 = 513. (-3, 0, 4) is
    // first brought to length 1: -0.6 * 511 rounds to -307, stored as 717, and 0.8 * 511 rounds to
    // 409.
    for (const auto& [direction, expected] : bits) EXPECT_EQ(PackedNormal(direction).bits(), expected) << direction.x;
}

TEST(Mesh, ShapesFaceOutwardsAtEveryLevelOfDetail) {
    for (const MeshPtr& shape : {sphere_mesh(1), box_mesh({1, 2, 3})}) {
        Mesh mesh = *shape;
        add_detail_levels(mesh);
        mesh.levels.push_back({.indices = mesh.indices});
        for (const DetailLevel& level : mesh.levels) {
            for (std::size_t first = 0; first < level.indices.size(); first += 3) {
                const auto corner = [&](int n) { return mesh.positions[level.indices[first + n]]; };
                // Both shapes lie around the origin, so a triangle faces outwards when its normal
                // points the same way as its corner does. The small negative limit allows for
                // triangles with almost no area.
                ASSERT_GE(glm::dot(glm::cross(corner(1) - corner(0), corner(2) - corner(0)), corner(0)), -1e-4f);
                ASSERT_GT(glm::dot(Vec3(mesh.normals[level.indices[first]]), corner(0)), 0);
            }
        }
    }
}

TEST(Mesh, OnlyTrianglesThatCloseAroundABallStandForIt) {
    const Mesh sphere = *sphere_mesh(0.5f);
    const auto with_triangles = [&](const auto& keep, bool inside_out = false) {
        Mesh changed = sphere;
        std::vector<std::uint32_t> indices;
        for (std::size_t first = 0; first < sphere.indices.size(); first += 3) {
            if (!keep(sphere.positions[sphere.indices[first]])) continue;
            for (const int corner : inside_out ? std::array{0, 2, 1} : std::array{0, 1, 2})
                indices.push_back(sphere.indices[first + corner]);
        }
        // The vertices stay as they were. The half still has the points of the whole ball, and so
        // has the inside-out one, so the triangles have to be looked at to turn them down.
        changed.indices = indices;
        return changed;
    };
    Mesh moved = sphere;
    for (Vec3& position : moved.positions.edit()) position += Vec3(1, 2, 3);
    // A coarse ball, with a level of its own on four more vertices, which do not count.
    Mesh coarse = *sphere_mesh(0.5f);
    std::vector<Vec3>& coarse_positions = coarse.positions.edit();
    coarse_positions.insert(coarse_positions.end(), {Vec3(1), Vec3(-1), Vec3(1, -1, 1), Vec3(-1, 1, -1)});
    // These indices are right only while sphere_mesh makes 962 vertices, so that the four added
    // ones are 962 to 965. They lie 1.73 from the centre and would spoil the fit if they counted.
    coarse.levels.push_back({.indices = {962, 963, 964, 962, 964, 965}});
    const struct {
        const char* name;
        Mesh mesh;
        std::optional<Ball> ball;
    } cases[] = {
        {"ball", sphere, Ball{Vec3(0), 0.5f}},
        {"moved", moved, Ball{Vec3(1, 2, 3), 0.5f}},
        {"with a coarse level", coarse, Ball{Vec3(0), 0.5f}},
        {"half", with_triangles([](Vec3 corner) { return corner.y < 0.01f; }), std::nullopt},
        {"inside out", with_triangles([](Vec3) { return true; }, true), std::nullopt},
        {"box", *box_mesh(Vec3(1)), std::nullopt},
    };
    for (const auto& [name, mesh, ball] : cases) {
        // The corners of the cube are all 0.87 from its centre, as points on a ball would be, and
        // yet it must not pass for one.
        const std::optional<Ball> found = round_shape(mesh);
        ASSERT_EQ(found.has_value(), ball.has_value()) << name;
        if (!ball) continue;
        EXPECT_LT(glm::distance(found->centre, ball->centre), 1e-4f) << name;
        EXPECT_NEAR(found->radius, ball->radius, 1e-4f) << name;
    }
}

TEST_F(RenderNowhere, DrawsOnlyWhenSomethingSeenChanged) {
    MeshRenderer& shape = add(box_mesh(Vec3(1)), kRed);
    LineRenderer& line = make_node("Line").add<LineRenderer>();
    const TexturePtr texture = sharp(four_colors());
    // The steps build on each other. The texture is on the shape's material before its image
    // changes, so that change is seen. Setting the colour that is already there, or making a
    // material nobody uses, is no change. Once the shape has gone to layer 5 the camera no longer
    // sees it, and moving it draws nothing.
    const std::pair<std::function<void()>, bool> steps[] = {
        {[] {}, true},
        {[&] { camera.orthographic_size = 2; }, true},
        {[&] { shape.node().translate({1, 0, 0}); }, true},
        {[&] { shape.material()->set("_MainTex", texture); }, true},
        {[&] { texture->set_image(Image(1, 1)); }, true},
        {[&] { line.add_point(Vec3(1)); }, true},
        {[&] { shape.material()->set_color(kRed); }, false},
        {[&] { make_material(kBlue); }, false},
        {[&] { shape.node().set_layer(5); }, true},
        {[&] { shape.node().translate({1, 0, 0}); }, false},
    };
    for (int index = 0; const auto& [step, draws] : steps) {
        step();
        EXPECT_EQ(engine.frame(kFrame), draws) << "step " << index++;
        EXPECT_FALSE(engine.frame(kFrame));
    }
    EXPECT_THROW(screen().capture(), Error);
}

TEST_F(Render, ThingsAppearWhereTheCameraSaysTheyAre) {
    const Vec3 point(0.5f, 0.25f, 0);
    add(sphere_mesh(0.1f), kRed, point);
    EXPECT_LT(glm::distance(camera.world_to_screen(point), Vec3(150, 125, 4)), 0.01f);
    EXPECT_THAT(shot().at(150, 125), Shows(kRed));

    camera.orthographic = false;
    // The view takes the right half and the upper three quarters: x from 100 to 200, y from 50 to
    // 200. World and screen positions have to allow for that offset and for perspective.
    camera.viewport = {0.5f, 0.25f, 0.5f, 0.75f};
    camera.node().set_position({1, 1, -2});
    camera.node().look_at(Vec3(0));
    const Vec3 on_screen = camera.world_to_screen(point);
    EXPECT_THAT(shot().at(on_screen.x, on_screen.y), Shows(kRed));
    EXPECT_LT(glm::distance(camera.screen_to_world(on_screen), point), 1e-4f);
    const Ray ray = camera.screen_ray(on_screen);
    EXPECT_LT(glm::distance(ray.at(glm::distance(ray.origin, point)), point), 1e-3f);
}

TEST_F(Render, AMeshGoesWhereItsParentGoesAlsoWhileHidden) {
    Node& holder = make_node("Holder");
    MeshRenderer& ball = add(sphere_mesh(0.1f), kRed);
    ball.node().set_parent(&holder);
    EXPECT_THAT(middle(), Shows(kRed));
    holder.set_position({0.5f, 0, 0});
    EXPECT_THAT(shot().at(150, 100), Shows(kRed));
    ball.set_enabled(false);
    frames();
    // The parent moves while the ball is not drawn. On its return the ball must take the place its
    // parent has now, not the one it was last drawn at.
    holder.set_position({0, 0.5f, 0});
    ball.set_enabled(true);
    const Image moved = shot();
    EXPECT_THAT(moved.at(100, 150), Shows(kRed));
    EXPECT_THAT(moved.at(150, 100), Shows(kBlack));
}

TEST_F(Render, LightComesFromTheUpperLeftAlsoOnAMirroredMesh) {
    MeshRenderer& ball = add(sphere_mesh(0.9f), rgb(0xB0B0B0), Vec3(0), Shader::Lit);
    const Image plain = shot();
    EXPECT_GT(plain.at(65, 135).r, plain.at(135, 65).r + 0.2f);
    EXPECT_GT(plain.at(135, 65).r, 0.2f);

    // The mirroring turns the winding of the triangles round, which by itself would show the
    // ball's inside or light it from the wrong side. A ball looks the same mirrored, so the
    // picture must stay.
    ball.node().set_local_scale({-1, 1, 1});
    EXPECT_LT(share_that_differs(shot(), plain), 0.002f);

    ball.own_material().set("_Glow", kGreen);
    const Image glowing = shot();
    const auto greenness = [&](int x) { return glowing.at(x, 100).g - glowing.at(x, 100).r; };
    EXPECT_GT(greenness(100), 0.2f);
    EXPECT_GT(greenness(185), greenness(100) + 0.2f);
}

TEST_F(Render, AMeshKeepsItsShapeAndLightWhereverItsVerticesLie) {
    MeshRenderer& ball = add(sphere_mesh(0.9f), rgb(0xB0B0B0), Vec3(0), Shader::Lit);
    const Image plain = shot();
    // The same ball, 30 units off its origin, with a speck far along x that makes its bounds long and thin.
    Mesh moved = *sphere_mesh(0.9f);
    for (Vec3& position : moved.positions.edit()) position += Vec3(30, -2, 1);
    const auto first = static_cast<std::uint32_t>(moved.positions.size());
    // At x = 70 the speck lands 40 units right of the middle, out of sight, and stretches the
    // bounds to about 41 units. Positions are kept in 65535 steps of the longest side, which is
    // then 0.0006 units a step or 0.06 of a pixel.
    for (const Vec3 speck : {Vec3(70, 0, 0), Vec3(70, 0.01f, 0), Vec3(70, 0, 0.01f)})
        moved.positions.edit().push_back(speck);
    moved.normals.resize(moved.positions.size(), Vec3(0, 0, -1));
    moved.uv.resize(moved.positions.size());
    moved.indices.append({first, first + 1, first + 2});
    ball.set_mesh(share_mesh(std::move(moved)));
    ball.node().set_position({-30, 2, -1});
    EXPECT_LT(share_that_differs(shot(), plain), 0.002f);
}

TEST_F(Render, ADraftAfterAPictureAtRestStillHidesWhatLiesBehind) {
    // A red box in front of a green one, added in either order.
    for (const float x : {-0.5f, 0.5f}) {
        const Vec3 near(x, 0, -1), far(x, 0, 1);
        // On the left the near box is added first, on the right the far one, so a picture that
        // merely followed the order of adding would be wrong on one side.
        for (const bool is_near : {x < 0, x > 0})
            add(box_mesh(Vec3(is_near ? 0.6f : 0.8f)), is_near ? kRed : kGreen, is_near ? near : far);
    }
    const auto expect_red_in_front = [&](const Image& image) {
        for (const int x : {50, 150}) EXPECT_THAT(image.at(x, 100), Shows(kRed)) << x;
    };
    expect_red_in_front(shot());
    frames_for(kTimeToRefine);
    expect_red_in_front(screen().capture());
    camera.node().set_position({0.02f, 0, -4});
    expect_red_in_front(shot());
}

TEST_F(Render, LayersThatLieCloseDoNotFightFarFromTheCamera) {
    // As a body is seen: from afar, in a narrow field, with skin a fraction of a pixel above what it covers.
    camera.orthographic = false;
    camera.field_of_view = 10;
    camera.node().set_position({0, 0, -10});
    add(quad_mesh({2, 2}), kGreen);
    // The field of 10 degrees shows 1.75 units at a distance of 10, so the quads of 2 units fill
    // the picture, and a green pixel is one where the red layer lost.
    add(quad_mesh({2, 2}), kRed, {0, 0, -0.002f});
    const auto green_pixels = [](const Image& image) {
        int green = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) green += image.at(x, y).g > 0.5f;
        }
        return green;
    };
    // Then with a speck just in front of the camera, so that the depths span nearly all the way to it.
    for (const bool speck : {false, true}) {
        if (speck) add(sphere_mesh(0.002f), kBlue, {0.02f, 0.02f, -9.5f});
        camera.node().translate({0.001f, 0, 0});
        EXPECT_EQ(green_pixels(shot()), 0) << "a draft, speck " << speck;
        frames_for(kTimeToRefine);
        EXPECT_EQ(green_pixels(screen().capture()), 0) << "at rest, speck " << speck;
    }
}

TEST_F(Render, SeeThroughSurfacesBlendInOrderFromBothSides) {
    const MeshPtr slab = box_mesh({1, 1, 0.1f});
    add(slab, {1, 0, 0, 0.5f}, {0, 0, -0.5f});
    add(slab, {0, 1, 0, 0.5f}).material()->set("_MainTex", sharp(Image(1, 1, kWhite)));
    add(slab, {0, 0, 1, 0.5f}, {0, 0, 0.5f});
    // From back to front over black: blue leaves (0, 0, 0.5), green makes it (0, 0.5, 0.25), red
    // (0.5, 0.25, 0.125). Another order gives another colour. The texture on the middle slab sets
    // it apart from its neighbours, which must not break the order.
    EXPECT_THAT(middle(), Shows(Color(0.5f, 0.25f, 0.125f, 1)));

    camera.node().set_position({0, 0, 4});
    camera.node().look_at(Vec3(0));
    EXPECT_THAT(middle(), Shows(Color(0.125f, 0.25f, 0.5f, 1)));

    add(slab, kWhite, {0, 0, 0.25f});
    // The white slab at z = 0.25 lies behind the blue one as seen from here and hides the other
    // two, which leaves blue over white.
    EXPECT_THAT(middle(), Shows(Color(0.5f, 0.5f, 1, 1)));
    add(slab, kGreen, {0, 0, -2}).material()->set_options({.on_top = true});
    EXPECT_THAT(middle(), Shows(kGreen));
}

TEST_F(Render, TexturesStandUprightAndFadeIntoEachOther) {
    Material& material = add(quad_mesh({2, 2}), kWhite).own_material();
    material.set("_MainTex", sharp(four_colors()));
    EXPECT_THAT(shot().at(50, 50), Shows(kRed));
    EXPECT_THAT(shot().at(50, 150), Shows(kBlue));

    material.set_shader(Shader::Crossfade);
    material.set("_TargetTex", sharp(Image(1, 1, kGreen)));
    material.set("_Blend", 0.75f);
    const Color mixed = shot().at(50, 50);
    EXPECT_GT(mixed.g, mixed.r + 0.2f);
    EXPECT_GT(mixed.r, mixed.b + 0.05f);
}

TEST_F(Render, BumpsCatchTheLightAndCutOutsShowFromBehind) {
    // As a direction, 0.2 stands for 2 * 0.2 - 1 = -0.6 and 0.9 for 0.8, which together have
    // length 1. The right pixel has +0.6 and leans away.
    Image bumps(2, 1, {0.2f, 0.5f, 0.9f, 1});  // leaning left, towards the key light
    bumps.set(1, 0, {0.8f, 0.5f, 0.9f, 1});
    MeshRenderer& leaf = add(quad_mesh({2, 2}), kWhite, Vec3(0), Shader::Lit);
    leaf.material()->set("_BumpMap", sharp(bumps));
    EXPECT_GT(shot().at(50, 100).r, shot().at(150, 100).r + 0.1f);

    leaf.node().set_euler({0, 180, 0});
    EXPECT_THAT(middle(), Shows(kBlack));
    // Seen from behind, the picture's left half is on the right, so its clear pixel leaves column
    // 150 open and column 50 covered.
    Image cut_out(2, 1, kWhite);
    cut_out.set(0, 0, {1, 1, 1, 0});
    leaf.material()->set("_MainTex", sharp(cut_out));
    leaf.material()->set_options({.two_sided = true, .texture_alpha = true});
    EXPECT_GT(shot().at(50, 100).r, 0.5f);
    EXPECT_THAT(shot().at(150, 100), Shows(kBlack));
}

TEST_F(Render, MaskShowsOnlyTheRegionsOfExactlyTheChosenColours) {
    Mesh mesh = *quad_mesh({2, 2});
    // The second set of uvs is mirrored, so the mask's red, at its lower left, lands at the lower
    // right of the picture, and green at the lower left. A shader that read the first set would
    // swap them.
    for (const Vec2 uv : mesh.uv) mesh.uv2.emplace_back(1 - uv.x, uv.y);
    Image mask = four_colors();
    mask.set(1, 1, rgb(0xFE0000));
    Material& material = add(share_mesh(mesh), kWhite, Vec3(0), Shader::Mask).own_material();
    material.set("_MaskTex", std::make_shared<Texture>(mask));
    const Image unmarked = shot();

    material.set("_ChooseColor", kRed);
    material.set("_SelectedColor", kBlue);
    material.set("_ResponseColor", kGreen);
    material.set("_RespondingColor", kRed);
    const Image marked = shot();
    // Red is the chosen colour and its region turns to blue; green is the response and turns to
    // red. The upper half has neither, as 0xFE0000 is one step short of red, and stays as it was.
    EXPECT_GT(marked.at(150, 50).b, marked.at(150, 50).r + 0.4f);
    EXPECT_GT(marked.at(50, 50).r, marked.at(50, 50).b + 0.4f);
    for (const int x : {50, 150}) EXPECT_THAT(marked.at(x, 150), Shows(unmarked.at(x, 150)));
}

TEST_F(Render, AThousandMeshesTakeAFewCallsAndFewOfTheirTriangles) {
    const std::vector<MeshRenderer*> balls = add_balls(10);
    for (std::size_t index = 0; index < balls.size(); index += 7) balls[index]->material()->set("_AlphaScale", 0.3f);
    camera.orthographic = false;
    camera.field_of_view = 35;
    camera.allow_multisampling = false;
    // From before the cube, from beyond a corner of it, and from inside it, where balls come very
    // near and some lie behind the camera.
    for (const Vec3 position : {Vec3(0, 0, -4), Vec3(2, 2, 3), Vec3(0.05f, 0, -0.3f)}) {
        camera.node().set_position(position);
        camera.node().look_at(Vec3(0));
        const Image draft = shot();
        EXPECT_LE(screen().stats().draw_calls, 12);
        EXPECT_LT(screen().stats().triangles, balls.size() * balls[0]->mesh()->indices.size() / 3 / 10);
        const Image exact = screen().capture(true);
        EXPECT_LT(share_that_differs(draft, exact), 0.05f);
        frames_for(kTimeToRefine);
        EXPECT_LT(share_that_differs(screen().capture(), exact), 0.01f);
    }
}

TEST_F(Render, SmallBallsAreSetUpOnceEachInADraftAndLookAsTheirMeshesDo) {
    camera.orthographic = false;
    camera.field_of_view = 35;
    camera.allow_multisampling = false;
    add(quad_mesh({4, 4}), kWhite, {0, 0, 0.5f}, Shader::Lit);
    // Lit and unlit, before the wall and half sunk into it, some seen from aside.
    const MeshPtr ball = sphere_mesh(0.04f);
    constexpr int kPerSide = 8;
    for (int n = 0; n < kPerSide * kPerSide; ++n) {
        const Vec2 at = (Vec2(n % kPerSide, n / kPerSide) + 0.5f) / float(kPerSide);
        // Two balls of three have their centre in the plane of the wall, so half of each is hidden
        // and its outline depends on right depths within the ball.
        add(ball, Color(at, 0.5f, 1), Vec3(at * 2.f - 1.f, n % 3 == 0 ? 0.f : 0.5f),
            n % 2 ? Shader::Lit : Shader::Unlit);
    }
    const auto draft_against_exact = [&] {
        const Image draft = shot();
        return share_that_differs(draft, screen().capture(true));
    };
    EXPECT_LT(draft_against_exact(), 0.002f);
    // Two triangles a ball would already pass this limit of 128, as the wall counts too.
    EXPECT_LT(screen().stats().triangles, 2u * kPerSide * kPerSide);
    camera.node().set_position({1, 0.5f, -4});
    camera.node().look_at(Vec3(0));
    EXPECT_LT(draft_against_exact(), 0.002f);

    // Squashed, they are balls no more; cut by the edge of the picture, they are not left out.
    for (const float x : {-0.6f, -0.2f, 0.2f, 0.6f})
        add(ball, kRed, {x, 0.1f, 0}).node().set_local_scale({1.4f, 0.5f, 1});
    // The centre is 1.5 pixels outside the left edge and the radius a good 3 pixels, so a sliver
    // of the ball shows. The next one does the same at the top.
    add(ball, kRed, camera.screen_to_world({-1.5f, kSize / 2.f, 4}));
    add(ball, kRed, camera.screen_to_world({kSize / 2.f, kSize + 1.5f, 4}));
    EXPECT_LT(draft_against_exact(), 0.002f);
}

TEST_F(Render, ABallInADraftShowsItsRenderersNewLookAndPlaceAtOnce) {
    camera.orthographic = false;
    camera.field_of_view = 35;
    camera.allow_multisampling = false;
    MeshRenderer& bead = add(sphere_mesh(0.04f), kRed);
    EXPECT_THAT(middle(), Shows(kRed));
    EXPECT_LT(screen().stats().triangles, 100u) << "drawn as a ball, not as its thousand triangles";
    // The ball is changed in three ways, by another material, by another colour and by moving it,
    // and each must show in the next draft.
    bead.set_material(make_material(kGreen, Shader::Unlit));
    EXPECT_THAT(middle(), Shows(kGreen));
    bead.own_material().set_color(kBlue);
    EXPECT_THAT(middle(), Shows(kBlue));
    bead.node().set_position({0.5f, 0, 0});
    const Image moved = shot();
    EXPECT_THAT(moved.at(kSize / 2, kSize / 2), testing::Not(Shows(kBlue)));
    EXPECT_LT(share_that_differs(moved, screen().capture(true)), 0.001f);
    EXPECT_LT(screen().stats().triangles, 100u) << "still a ball";
}

TEST_F(Render, ADraftOfVeryManyTrianglesIsDrawnInHalvesThatMeetWithoutASeam) {
    camera.orthographic = false;
    camera.field_of_view = 35;
    camera.allow_multisampling = false;
    // A wavy wall of more triangles than a software driver sets up quickly on one thread, seen aslant.
    constexpr std::uint32_t kSide = 460;
    Mesh wall;
    for (std::uint32_t row = 0; row <= kSide; ++row) {
        for (std::uint32_t column = 0; column <= kSide; ++column) {
            const Vec2 at = Vec2(column, row) / float(kSide) * 3.f - 1.5f;
            wall.positions.edit().emplace_back(at, 0.05f * std::sin(20 * at.x) * std::cos(15 * at.y));
            // The last row and column have vertices but start no cell. The 460 * 460 cells make
            // 423200 triangles, and the 212521 vertices need indices wider than 16 bits.
            if (row == kSide || column == kSide) continue;
            const std::uint32_t here = row * (kSide + 1) + column, above = here + kSide + 1;
            wall.indices.append({here, above, above + 1, here, above + 1, here + 1});
        }
    }
    add(share_mesh(std::move(wall)), kWhite, {0, 0, 0.5f}, Shader::Lit);
    camera.node().set_position({0.3f, -0.6f, -4});
    camera.node().look_at(Vec3(0));
    // Across the middle, where the halves meet: a see-through slab, small boxes that are not sifted, and balls.
    add(box_mesh({2, 0.3f, 0.1f}), {1, 0, 0, 0.5f}, {0, 0, -0.3f}, Shader::Lit);
    for (int n = 0; n < 12; ++n) {
        const float x = n / 6.f - 1;
        add(n % 2 ? box_mesh(Vec3(0.05f)) : sphere_mesh(0.03f), Color(0, 1, n / 12.f, 1), {x, 0.02f * n - 0.1f, -0.5f},
            n % 3 ? Shader::Lit : Shader::Unlit);
    }
    const Image draft = shot();
    EXPECT_GT(screen().stats().triangles, kSide * kSide);  // what both halves drew
    EXPECT_LT(share_that_differs(draft, screen().capture(true)), 0.002f);
}

TEST_F(Render, WhatWasHiddenShowsInTheVeryFrameThatUncoversIt) {
    // Balls are sifted triangle by triangle; boxes of a few pixels and triangles are looked for whole.
    for (const bool boxes : {false, true}) {
        std::vector<Handle<Node>> shapes;
        if (boxes) {
            constexpr int kPerSide = 8;
            const MeshPtr box = box_mesh(Vec3(0.04f));
            for (int n = 0; n < kPerSide * kPerSide * kPerSide; ++n) {
                const Vec3 at = Vec3(n % kPerSide, n / kPerSide % kPerSide, n / kPerSide / kPerSide) / (kPerSide - 1.f);
                shapes.emplace_back(add(box, Color(at, 1), at * 1.4f - 0.7f).node());
            }
        } else {
            for (MeshRenderer* ball : add_balls(4)) shapes.emplace_back(ball->node());
        }
        const Image open = shot();
        // As large as the picture and in front of the shapes, so that next to nothing else need be
        // drawn.
        MeshRenderer& wall = add(quad_mesh({2, 2}), kWhite, {0, 0, -2});
        EXPECT_THAT(middle(), Shows(kWhite));
        EXPECT_LT(screen().stats().triangles, 20u) << (boxes ? "boxes" : "balls");
        wall.set_enabled(false);
        // Equal to the byte: what was skipped behind the wall has to be back at once, without
        // waiting for the picture at rest.
        EXPECT_EQ(shot().pixels, open.pixels);
        shapes.emplace_back(wall.node());
        for (const Handle<Node>& shape : shapes) shape->destroy();
    }
}

TEST_F(Render, EdgesTurnSmoothAtRestAndThenNothingIsDrawn) {
    screen().resize(1000, 1200);  // tall enough to be painted in several bands
    add(quad_mesh({0.5f, 4}), kWhite).node().set_euler({0, 0, 10});
    const auto soft_rows = [&] {
        const Image image = screen().capture();
        int rows = 0;
        for (int y = 0; y < image.height; ++y) {
            float width = 0;
            bool soft = false;
            for (int x = 0; x < image.width; ++x) {
                width += image.at(x, y).r;
                soft |= std::abs(image.at(x, y).r - 0.5f) < 0.4f;
            }
            // The quad is 0.5 * 600 = 300 pixels wide, and a row cuts it at 10 degrees: 300 /
            // cos(10) = 304.6. Summing red counts an edge pixel by the part of it that is covered,
            // so a band painted wrongly shows as a wrong width.
            if (std::abs(width - 304.6f) > 1.5f) ADD_FAILURE() << "row " << y << " is " << width << " wide";
            rows += soft;
        }
        return rows;
    };
    frames_for(kTimeToRefine);
    EXPECT_GT(soft_rows(), 600);
    // One draft and one refined picture; another second adds none.
    EXPECT_EQ(screen().stats().frames_drawn, 2u);
    frames_for(1);
    EXPECT_EQ(screen().stats().frames_drawn, 2u);

    screen().set_antialiasing(0);
    frames_for(kTimeToRefine);
    EXPECT_EQ(soft_rows(), 0);
}

TEST_F(Render, ANarrowViewBesideAWideOneIsPaintedWholeAtRest) {
    screen().resize(1000, 1200);  // the wide view's bands have fewer rows than the narrow one would have
    add(quad_mesh({20, 20}), kRed);
    Camera& narrow = add_camera();
    // Pixels 850 to 1000. The bar is 37.5 pixels wide and drifts 84 sideways over the full height,
    // about 122 in all, so it fits with room for the small steps below.
    narrow.viewport = {0.85f, 0, 0.15f, 1};
    narrow.layers = layer_bit(1);
    Node& bar = add(quad_mesh({0.0625f, 4}), kWhite).node();
    bar.set_euler({0, 0, 4});  // its edges stay within the narrow view
    bar.set_layer(1);
    // A row that was left as the draft had it has hard edges; the edges of a tilted bar miss the samples of a few.
    const auto most_hard_rows_in_a_row = [&] {
        const Image image = screen().capture();
        int most = 0;
        for (int y = 0, hard = 0; y < image.height; ++y) {
            bool soft = false;
            for (int x = 850; x < 1000; ++x) soft |= std::abs(image.at(x, y).g - 0.5f) < 0.4f;
            // At 4 degrees an edge moves by one pixel in about 14 rows, so a run of hard rows
            // should stay short; a band that was left out would make a long one.
            hard = soft ? 0 : hard + 1;
            most = std::max(most, hard);
        }
        return most;
    };
    // Either view may be painted first; after a change to the narrow one, it is painted after the wide one.
    for (int round = 0; round < 2; ++round) {
        frames_for(kTimeToRefine);
        EXPECT_LT(most_hard_rows_in_a_row(), 30) << "round " << round;
        bar.translate({0.01f, 0, 0});
    }
}

TEST_F(Render, AViewIsKeptWhileOnlyTheInterfaceOrAnotherViewChanges) {
    add(sphere_mesh(0.5f), kRed);
    Camera& second = add_camera();
    second.layers = layer_bit(1);
    second.backdrop.reset();
    Node& marker = add(quad_mesh({0.2f, 0.2f}), kGreen, {0, 0, 2}).node();
    marker.set_layer(1);
    // The marker lies behind the ball, yet it shows: the second camera has no backdrop and paints
    // its layer over the finished first view.
    EXPECT_THAT(middle(), Shows(kGreen));

    marker.translate({0.8f, 0, 0});
    make_node("Panel").add<Quads>(std::vector<Quad>{{.rect = {0, 0, 20, 20}}});
    EXPECT_THAT(middle(), Shows(kRed));
    // The ball has to come back from the kept view; drawing it again would take far more than 20
    // triangles.
    EXPECT_LT(screen().stats().triangles, 20u);
}

TEST_F(Render, LinesKeepTheirWidthAndDepthAndBlendOnceAtJoints) {
    const auto add_line = [](LineRenderer::Style style, std::vector<Vec3> points) {
        make_node("Line").add<LineRenderer>(style, std::move(points));
    };
    add(quad_mesh({0.4f, 2}), kBlue, {0, 0, -1});
    add_line({.color = {1, 0, 0, 0.5f}, .width = 0.2f}, {{-0.8f, 0, 0}, {0.6f, 0, 0}, {0.6f, 0.6f, 0}});
    add_line({.color = kGreen, .width = 6, .width_in_pixels = true, .on_top = true}, {{-1, -0.5f, 0}, {1, -0.5f, 0}});
    for (int dot = 0; dot < 100; ++dot) add_line({.width = 0.1f}, {{-0.8f, 0.8f, 0}});

    const Image image = shot();
    const Color half_red(0.5f, 0, 0, 1);
    // The line of 20 pixels covers rows 90 to 110. At the joint (160, 100) both parts overlap, and
    // (157, 103) still shows a single blend. The corner is round: (165, 95) is 7 from the joint
    // and inside, (169, 91) is 13 away and outside. The blue quad hides the line at (100, 100),
    // while the green one shows over the quad.
    const std::tuple<int, int, Color> expected[] = {{50, 108, half_red},  {50, 112, kBlack},   {100, 100, kBlue},
                                                    {157, 103, half_red}, {165, 95, half_red}, {169, 91, kBlack},
                                                    {100, 52, kGreen},    {100, 54, kBlue},    {20, 180, kWhite}};
    for (const auto& [x, y, color] : expected) EXPECT_THAT(image.at(x, y), Shows(color)) << x << ", " << y;
    EXPECT_LE(screen().stats().draw_calls, 9);
}

TEST_F(Render, QuadsHaveTheirShapes) {
    const Rect all{0, 0, kSize, kSize};
    struct Case {
        Quad quad;
        glm::ivec2 inside, outside;
    };
    // Edges are half open: a rect from 10 with a width of 20 covers 10 to 29. With a corner radius
    // of 50, (20, 20) is 42 from the centre of the corner's arc and inside, (10, 10) is 57 away
    // and outside. The uv of the last case picks the white quarter of the texture, and its clip
    // ends before column 9.
    const Case cases[] = {
        {{.rect = {10, 10, 20, 20}}, {10, 29}, {9, 29}},
        {{.rect = all, .corner_radius = 50}, {20, 20}, {10, 10}},
        {{.rect = all, .outline = 10}, {9, 100}, {10, 100}},
        {{.rect = all, .sweep = 0.25f}, {150, 150}, {150, 50}},
        {{.rect = {0, 90, kSize, 20}, .rotation = 45}, {150, 150}, {150, 50}},
        {{.rect = all, .clip = {50, 50, 10, 10}}, {59, 50}, {60, 50}},
        {{.rect = all, .texture = sharp(four_colors()), .uv = {0.5f, 0.5f, 0.5f, 0.5f}, .clip = {0, 0, 9, 9}},
         {5, 5},
         {9, 5}},
    };
    Quads& overlay = make_node("Panel").add<Quads>(std::vector<Quad>{});
    for (const auto& [quad, inside, outside] : cases) {
        overlay.quads = {quad};
        const Image image = screen().capture();
        EXPECT_THAT(image.at(inside.x, inside.y), Shows(kWhite)) << inside.x << ", " << inside.y;
        EXPECT_THAT(image.at(outside.x, outside.y), Shows(kBlack)) << outside.x << ", " << outside.y;
    }
}

TEST_F(Render, QuadsShareCallsWithoutLosingTheirOrder) {
    const TexturePtr icon = sharp(Image(1, 1, kGreen));
    std::vector<Quad> rows;
    for (int top = 0; top < kSize; top += 20) {
        const auto y = static_cast<float>(top);
        rows.push_back({.rect = {0, y, 100, 16}, .color = kRed});
        rows.push_back({.rect = {2, y + 2, 12, 12}, .texture = icon});
    }
    // Added last, it has to cover the red row and the icon in the corner, even though red quads
    // and icons are gathered into shared calls.
    rows.push_back({.rect = {0, 0, 20, 20}, .color = kBlue});
    make_node("List").add<Quads>(rows);
    // Painted before the camera, which then fills the lower half. There the white is covered;
    // above it stays.
    make_node("Behind the camera").add<Quads>(std::vector<Quad>{{.rect = {0, 0, kSize, kSize}}}, -1);
    camera.viewport = {0, 0, 1, 0.5f};

    const Image image = shot();
    EXPECT_THAT(image.at(8, 8), Shows(kBlue));
    EXPECT_THAT(image.at(8, 188), Shows(kGreen));
    EXPECT_THAT(image.at(150, 50), Shows(kBlack));
    EXPECT_THAT(image.at(150, 150), Shows(kWhite));
    EXPECT_LE(screen().stats().draw_calls, 5);

    icon->set_image(Image(2, 2, kBlue));
    EXPECT_TRUE(engine.frame(kFrame));
    EXPECT_THAT(shot().at(8, 188), Shows(kBlue));
}

TEST_F(Render, ATextureKeptOnlyOnTheGpuLooksTheSameEveryTimeItIsDrawn) {
    const auto texture =
        std::make_shared<Texture>(Image(2, 2, {1, 1, 1, 0.5f}), Texture::Filter::Nearest, Texture::Keep::OnGpu);
    make_node("Panel").add<Quads>(std::vector<Quad>{{.rect = {0, 0, kSize, kSize}, .texture = texture}});
    EXPECT_THAT(middle(), Shows(Color(0.5f, 0.5f, 0.5f, 1)));
    EXPECT_TRUE(texture->image().empty());
    // Draws the whole picture again when the pixels are no longer in memory, so what the GPU keeps
    // has to be enough.
    EXPECT_THAT(screen().capture(true).at(kSize / 2, kSize / 2), Shows(Color(0.5f, 0.5f, 0.5f, 1)));

    texture->set_image(Image(2, 2, kRed));
    EXPECT_THAT(middle(), Shows(kRed));
    EXPECT_TRUE(texture->image().empty());
}

TEST_F(Render, AWhitePictureOfOpacitiesIsTintedAndChangesColourAsAnyOther) {
    // Three pixels a row, so that the rows of one byte a pixel do not start on a word; each row another opacity.
    Image picture(3, 2, colors::kWhite);
    for (int x = 0; x < 3; ++x) picture.set(x, 0, {1, 1, 1, 0.25f});
    const auto texture = std::make_shared<Texture>(picture, Texture::Filter::Nearest);
    make_node("Panel").add<Quads>(std::vector<Quad>{{.rect = {0, 0, kSize, kSize}, .color = kRed, .texture = texture}});
    const Image image = screen().capture();
    for (const int x : {kSize / 6, kSize / 2, kSize * 5 / 6}) {
        EXPECT_THAT(image.at(x, kSize / 4), Shows(Color(0.25f, 0, 0, 1))) << x;
        EXPECT_THAT(image.at(x, kSize * 3 / 4), Shows(kRed)) << x;
    }

    // With one blue pixel the picture is no longer white with opacities. Tinted red, blue gives
    // black, while its white neighbour stays red; a format that kept opacity alone would show both
    // red.
    picture.set(1, 1, kBlue);
    texture->set_image(picture);
    EXPECT_TRUE(engine.frame(kFrame));
    EXPECT_THAT(screen().capture().at(kSize / 2, kSize * 3 / 4), Shows(kBlack));
    EXPECT_THAT(screen().capture().at(kSize / 6, kSize * 3 / 4), Shows(kRed));
}

TEST_F(Render, AViewportBeyondAllMeasureIsStillDrawnSafely) {
    camera.orthographic = false;
    // 3e38 is a finite float, but times a size of 200 pixels it overflows.
    for (const float size : {INFINITY, NAN, 3e38f}) {
        camera.viewport = {0, 0, size, size};
        EXPECT_TRUE(std::isfinite(camera.aspect())) << size;
        EXPECT_FALSE(shot().empty()) << size;
    }
}

TEST_F(Render, ACameraDrawsIntoATextureOrAnImage) {
    MeshRenderer& shape = add(quad_mesh({1, 1}), kRed, {-0.5f, 0.5f, 0});
    camera.target = std::make_shared<Texture>(64, 64);
    camera.backdrop = Backdrop{.top = kWhite, .bottom = kBlack};
    make_node("Panel").add<Quads>(std::vector<Quad>{{.rect = {100, 0, 100, 100}, .texture = camera.target}});
    EXPECT_THAT(shot().at(125, 75), Shows(kRed));
    EXPECT_THAT(shot().at(175, 25), Shows(Color(0.25f, 0.25f, 0.25f, 1)));
    EXPECT_THAT(shot().at(50, 150), Shows(kBlack));

    shape.material()->set_color({0, 1, 0, 0.5f});
    // Half of green over the backdrop's 0.75 at this height: 0.5 * 0.75 = 0.375 in red and blue,
    // and 0.5 more in green.
    EXPECT_THAT(shot().at(125, 75), Shows(Color(0.375f, 0.875f, 0.375f, 1)));
    frames_for(kTimeToRefine);
    // A texture drawn by a camera must not itself count as a change, or the panel that shows it
    // would keep the engine drawing for ever.
    EXPECT_FALSE(engine.frame(kFrame));

    camera.backdrop.reset();
    const Image alone = camera.capture(80, 40);
    // At 40 rows for 2 units a unit is 20 pixels, so the quad covers 20 to 40 both ways. Without a
    // backdrop its opacity survives in the image.
    EXPECT_THAT(alone.at(30, 30), Shows(Color(0, 1, 0, 0.5f)));
    EXPECT_THAT(alone.at(10, 30), Shows(kClear));
}

TEST_F(Render, ReplacedMeshesLeaveTheOthersAloneAndNothingStaysOnTheGpu) {
    frames();
    // Taken after a first frame, so that what the engine keeps for itself is already counted.
    const int objects_before = screen().stats().gpu_objects;
    TexturePtr texture = sharp(Image(1, 1, kGreen));
    MeshRenderer& changing = add(quad_mesh({1, 1}), kRed, {-0.5f, 0, 0});
    MeshRenderer& still = add(quad_mesh({1, 1}), kWhite, {0.5f, 0, 0});
    still.material()->set("_MainTex", texture);
    for (int round = 0; round < 6; ++round) {
        changing.set_mesh(round % 2 ? box_mesh(Vec3(0.1f)) : sphere_mesh(0.4f));
        const Image image = shot();
        EXPECT_THAT(image.at(50, 130), Shows(round % 2 ? kBlack : kRed));
        EXPECT_THAT(image.at(150, 100), Shows(kGreen));
    }
    changing.node().destroy();
    still.node().destroy();
    frames();
    // The nodes are gone, so this thread lets go of the last reference. A GL context is current on
    // one thread at a time, so the texture's GPU side has to wait for the engine's own thread, in
    // the frames below.
    std::jthread([last = std::move(texture)]() mutable { last.reset(); }).join();
    frames();
    EXPECT_EQ(screen().stats().gpu_objects, objects_before);
}

TEST_F(Render, OtherCodeDrawsIntoATextureAndMayLeaveAMess) {
    const auto texture = std::make_shared<Texture>(10, 10);
    make_node("Panel").add<Quads>(std::vector<Quad>{{.rect = {0, 0, kSize, kSize}, .texture = texture}});
    frames();
    screen().draw_into(texture, [] {
        glClearBufferfv(GL_COLOR, 0, &kGreen.r);
        // Left as it is, this mask would make what the engine draws next leave no trace, so the
        // engine has to set its own state again.
        glColorMask(false, false, false, false);
        return true;
    });
    EXPECT_TRUE(engine.frame(kFrame));
    EXPECT_THAT(middle(), Shows(kGreen));
}

TEST_F(Render, AScreenThatIsMendedInPlacesLooksLikeOneDrawnAnew) {
    MeshRenderer& box = add(box_mesh(Vec3(0.3f)), kRed);
    Camera& inset = add_camera();
    inset.order = 200;
    inset.viewport = {0.5f, 0.5f, 0.5f, 0.5f};
    inset.backdrop.reset();
    const TexturePtr texture = sharp(four_colors());
    std::vector<Quad> row;
    for (int x = 0; x < kSize; x += 20) {
        // Half opaque, so that a quad painted twice in a mended place gives 0.75 instead of 0.5,
        // more than the 0.2 that share_that_differs lets pass.
        row.push_back({.rect = {static_cast<float>(x), 90, 12, 20}, .color = {0, 1, 0, 0.5f}});
    }
    Quads& overlay = make_node("Overlay").add<Quads>(row);
    std::vector<Quad>& quads = overlay.quads;
    // Each change starts from the state the last one left. After the insertion, quads 3 and 4
    // overlap, so swapping them changes which is on top. The inset has order 200 and starts above
    // the overlay; moving the overlay to 300 lifts it over the inset.
    const std::function<void()> changes[] = {
        [] {},
        [&] { box.node().set_position({0.5f, 0, 0}); },
        [&] { quads.insert(quads.begin() + 3, {.rect = {50, 70, 60, 60}, .texture = texture}); },
        [&] { texture->set_image(Image(2, 2, kBlue)); },
        [&] { std::swap(quads[3], quads[4]); },
        [&] { std::ranges::for_each(quads, [](Quad& quad) { quad.rect.y += 30; }); },
        [&] { quads.erase(quads.begin() + 1); },
        [&] { inset.viewport.x = 0; },
        [&] { inset.backdrop = Backdrop{kWhite, kWhite}; },
        [&] { overlay.place = 300; },
        [&] { box.node().set_active(false); },
    };
    for (const auto& change : changes) {
        change();
        screen().request_redraw();
        engine.frame(0);
        engine.frame(kTimeToRefine);
        const Image mended = screen().capture();
        EXPECT_EQ(share_that_differs(mended, screen().capture(true)), 0) << "change " << &change - changes;
        EXPECT_EQ(share_that_differs(mended, screen().capture()), 0);
    }
}

TEST(HostSurface, DrawsIntoTheBoundFramebufferWhateverStateItFinds) {
    EXPECT_THROW(Engine({.surface = Surface::Host}), Error);

    // Declared before the engine and so destroyed after it: the engine's GL objects need the
    // context to the end.
    const gl::OffscreenContext context;
    GLuint framebuffer = 0, storage = 0;
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(1, &storage);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, storage);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 16, 16);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, storage);

    Engine engine({.width = 16, .height = 16, .surface = Surface::Host});
    make_node("Camera").add<Camera>().node().set_position({0, 0, -2});
    make_node("Box").add<MeshRenderer>(box_mesh(Vec3(1)), make_material(kRed, Shader::Unlit));
    // Discarding, culling both sides and a depth test that never passes would each be enough to
    // lose the box, if the engine took the state as it finds it.
    for (const GLenum capability : {GL_SCISSOR_TEST, GL_RASTERIZER_DISCARD, GL_CULL_FACE}) glEnable(capability);
    glCullFace(GL_FRONT_AND_BACK);
    glDepthFunc(GL_NEVER);
    engine.frame(0);

    glm::u8vec4 pixel{};
    glReadPixels(8, 8, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
    EXPECT_THAT(Color(pixel) / 255.f, Shows(kRed));
    EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
}

}  // namespace
}  // namespace tamri
