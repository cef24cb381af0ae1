/*
 * Builds a small human figure from stacked ellipses, shows it through a camera of its own, and
 * measures how far up the screen that view reaches. Each part of the figure is a list of sections;
 * a skin is stretched over them, and the skins with the same region name are gathered in one mesh.
 * Every region then becomes a node with a renderer, which is handed to `CameraSynchronization`
 * together with a plain and a glowing material. The camera has to be the first child of the root,
 * because the measuring function looks for it there.
 */
#include "app/scenes/mini_map.hpp"

#include <numbers>

#include "engine/render/screen.hpp"
#include "engine/ui/box.hpp"
#include "engine/ui/theme.hpp"
#include "viewer/mini_map.hpp"

namespace tamri {

namespace {

constexpr int kLayer = 8;
constexpr int kSides = 16;
constexpr int kCapRings = 4;
constexpr float kPi = std::numbers::pi_v<float>;

/// A level cut through a part of the figure: an ellipse with radii along x and z.
struct Section {
    Vec3 centre;
    // `x` is the half width; `y` is the half depth, along the z axis.
    Vec2 radii;
};

// Front is the half towards +z, at angles from 0 to 180 degrees, and Back is the rest. Both
// include the two edges at 0 and 180, so the halves meet without a gap.
enum class Side { Whole, Front, Back };

struct Part {
    // Not unique: parts that name the same region end up in one mesh.
    const char* region;
    std::vector<Section> sections;  ///< from the bottom up
    Side side = Side::Whole;
    // The part is given for positive x, and a second copy is made at negative x.
    bool paired = false;
};

/// The sections of a limb between two balls.
std::vector<Section> limb(Vec3 low, float low_radius, Vec3 high, float high_radius) {
    std::vector<Section> sections;
    // Adds a quarter turn of a ball as five rings, from `first_angle` up. At ring 2 of the lower
    // cap the angle is -45 degrees, so a radius of 0.06 gives a ring of about 0.042, as far below
    // the centre.
    const auto add_cap = [&](Vec3 centre, float radius, float first_angle) {
        for (int ring = 0; ring <= kCapRings; ++ring) {
            const float angle = first_angle + kPi / 2 * static_cast<float>(ring) / kCapRings;
            // The small addition keeps the ring at a pole from shrinking to a point or, by
            // rounding, to a slightly negative radius.
            sections.push_back({centre + Vec3(0, radius * std::sin(angle), 0), Vec2(radius * std::cos(angle) + 1e-4f)});
        }
    };
    // The lower cap ends at its widest ring and the upper one begins at its widest; the skin
    // between those two is the side of the limb. `low` must lie below `high` to keep the sections
    // in rising order.
    add_cap(low, low_radius, -kPi / 2);
    add_cap(high, high_radius, 0);
    return sections;
}

Section trunk(float y, float half_width, float half_depth) {
    return {{0, y, 0}, {half_width, half_depth}};
}

/// A figure 1.8 tall that faces +z, around the origin.
std::vector<Part> figure_parts() {
    const std::vector chest{trunk(0.27f, 0.148f, 0.1f), trunk(0.38f, 0.172f, 0.115f), trunk(0.48f, 0.185f, 0.108f),
                            trunk(0.54f, 0.17f, 0.08f), trunk(0.58f, 0.09f, 0.055f),  trunk(0.59f, 0.01f, 0.01f)};
    // The belly ends in the chest's lowest section, and the hips end in the belly's, so that
    // neighbouring regions share an outline and no seam opens. Change the shared section in one
    // place only.
    const std::vector belly{trunk(0.08f, 0.15f, 0.1f), trunk(0.18f, 0.135f, 0.092f), chest.front()};
    const std::vector hips{trunk(-0.1f, 0.01f, 0.01f), trunk(-0.08f, 0.12f, 0.08f), trunk(-0.01f, 0.168f, 0.11f),
                           belly.front()};
    // Chest and belly are each used twice, the front half under a name of its own and the back
    // half as "back".
    return {
        {"head", limb({0, 0.74f, 0.015f}, 0.085f, {0, 0.79f, 0}, 0.105f)},
        {"head", limb({0, 0.745f, 0.1f}, 0.02f, {0, 0.775f, 0.095f}, 0.012f)},
        {"neck", limb({0, 0.58f, 0}, 0.055f, {0, 0.68f, 0}, 0.048f)},
        {"thorax", chest, Side::Front},
        {"abdomen", belly, Side::Front},
        {"back", chest, Side::Back},
        {"back", belly, Side::Back},
        {"pelvis", hips},
        {"upper_limb", limb({0.265f, 0.23f, 0}, 0.043f, {0.21f, 0.495f, 0}, 0.06f), Side::Whole, true},
        {"upper_limb", limb({0.32f, 0, 0.02f}, 0.03f, {0.265f, 0.23f, 0}, 0.044f), Side::Whole, true},
        {"upper_limb", limb({0.34f, -0.09f, 0.03f}, 0.028f, {0.328f, -0.04f, 0.025f}, 0.038f), Side::Whole, true},
        {"lower_limb", limb({0.1f, -0.43f, 0.01f}, 0.057f, {0.088f, -0.08f, 0}, 0.084f), Side::Whole, true},
        {"lower_limb", limb({0.105f, -0.82f, 0}, 0.036f, {0.1f, -0.47f, 0}, 0.06f), Side::Whole, true},
        {"lower_limb",
         {{{0.11f, -0.9f, 0.04f}, {0.001f, 0.001f}},
          {{0.11f, -0.895f, 0.04f}, {0.048f, 0.1f}},
          {{0.11f, -0.865f, 0.035f}, {0.044f, 0.085f}},
          {{0.105f, -0.82f, 0}, {0.034f, 0.036f}}},
         Side::Whole,
         true},
    };
}

/// Adds a skin over the part's sections; `mirror` is -1 for the other of a pair.
void add_skin(Mesh& mesh, const Part& part, float mirror) {
    const int first = part.side == Side::Back ? kSides / 2 : 0;
    // A whole ring has 16 columns and closes on itself. A half has 9, since it needs a column at
    // both edges: Front runs over steps 0 to 8, Back over 8 to 16.
    const int columns = part.side == Side::Whole ? kSides : kSides / 2 + 1;
    // The mesh may already hold other parts, so the indices start after their vertices.
    const auto base = static_cast<std::uint32_t>(mesh.positions.size());
    for (const auto& [centre, radii] : part.sections) {
        for (int column = 0; column < columns; ++column) {
            const float angle = 2 * kPi * static_cast<float>(first + column) / kSides;
            // Only the centre is mirrored. An ellipse is symmetrical in x, so the other limb comes
            // out right and its triangles keep their winding.
            mesh.positions.edit().emplace_back(centre.x * mirror + radii.x * std::cos(angle), centre.y,
                                               centre.z + radii.y * std::sin(angle));
        }
    }
    const int quads = part.side == Side::Whole ? columns : columns - 1;
    for (int ring = 0; ring + 1 < std::ssize(part.sections); ++ring) {
        for (int column = 0; column < quads; ++column) {
            const std::uint32_t here = base + ring * columns + column;
            // The remainder joins column 15 to column 0 in a whole ring. In a half the last quad
            // starts at column 7, so it never wraps.
            const std::uint32_t next = base + ring * columns + (column + 1) % columns;
            // Two triangles for each quad, wound to face outwards as long as the sections go from
            // the bottom up.
            mesh.indices.append({here, here + columns, next, next, here + columns, next + columns});
        }
    }
}

std::map<std::string, Mesh> region_meshes() {
    std::map<std::string, Mesh> meshes;
    for (const Part& part : figure_parts()) {
        // `meshes[...]` makes an empty mesh the first time a region is met and extends it after
        // that.
        add_skin(meshes[part.region], part, 1);
        if (part.paired) add_skin(meshes[part.region], part, -1);
    }
    return meshes;
}

void add_camera(Node& map) {
    Node& eye = map.add_child("MiniMapCamera");
    // In front of the figure, which faces +z, and turned round to look back at it.
    eye.set_local_position({0, 0, 3});
    eye.set_local_euler({0, 180, 0});
    auto& camera = eye.add<Camera>();
    camera.orthographic = true;
    camera.orthographic_size = 1;
    camera.far_plane = 6;
    // The same layer as the root's, so that this camera draws the figure and not the body.
    camera.layers = layer_bit(kLayer);
    camera.order = 1;
    camera.viewport = {0, 0, kMiniMapViewport.x, kMiniMapViewport.y};
}

}  // namespace

Node& build_mini_map() {
    Node& root = make_node("XiaoRen");
    root.set_layer(kLayer);
    // Before any other child, since `mini_map_top` takes child 0 for the camera.
    add_camera(root);

    auto& map = root.add<CameraSynchronization>();
    // Entry 0 is the material that all parts start with; entry 1 is the accent one, which gets the
    // glow.
    map.littleMapTexture = {make_material(rgb(0x8496A8)), make_material(ui::theme::kAccent)};
    map.littleMapTexture[1]->set("_Glow", rgb(0x9BEBFF, 0.7f));
    map.stand = root.add_child("Stand");
    map.little_model = map.stand->add_child("Figure");
    for (auto& [region, mesh] : region_meshes()) {
        Node& part = map.little_model->add_child(region);
        // The mesh is moved out of the temporary map. Regions come in the order of their names,
        // not in that of `figure_parts`.
        map.littleMap.emplace_back(part.add<MeshRenderer>(share_mesh(std::move(mesh)), map.littleMapTexture[0]));
    }
    return root;
}

float mini_map_top(const Handle<Node>& map, Node& beside) {
    const auto* canvas = beside.first_upwards<ui::Canvas>();
    // Also 0 for a map without children, or when `beside` is not in a canvas.
    if (!map || map->child_count() == 0 || !canvas) return 0;
    const Rect viewport = map->child(0).require<Camera>().viewport;
    // The viewport is a fraction of the screen. If it ended at 0.25 on a screen 1200 pixels high
    // with a canvas scale of 2, the result would be 150 units.
    return (viewport.y + viewport.height) * screen().size().y / canvas->scale();
}

}  // namespace tamri
