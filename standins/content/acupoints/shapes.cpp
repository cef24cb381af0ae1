// Cords, beads, needles and name plates.

#include "content/acupoints/acupoint_parts.hpp"
#include "content/sample_body.hpp"

namespace tamri::content {
namespace {

constexpr float kNeedleLength = 0.075f, kHandleLength = 0.028f;

/// About a pixel, when the whole body is on the screen.
constexpr float kDraftError = 0.0012f;

// In design pixels.
constexpr float kPlateType = 25, kPlateHeight = 36, kPlateWidth = 80, kPlateOffset = 14;

/// Drops the points that lie on the line between their neighbours.
void thin_out(std::span<const Vec3> line, float tolerance, std::vector<Vec3>& kept) {
    const Vec3 along = glm::normalize(line.back() - line.front());
    const auto stray = [&](Vec3 point) { return glm::length(glm::cross(point - line.front(), along)); };
    const auto furthest = std::ranges::max_element(line, {}, stray);
    if (line.size() <= 2 || stray(*furthest) < tolerance) return kept.push_back(line.back());
    // The furthest point ends the first part and begins the second. Only the first part pushes it,
    // so it comes once.
    thin_out({line.begin(), furthest + 1}, tolerance, kept);
    thin_out({furthest, line.end()}, tolerance, kept);
}

Mesh mesh_of(const figure::Shape& shape) {
    return {.positions = shape.positions, .normals = packed_normals(shape.normals), .indices = shape.indices};
}

/// Simplifying would make such thin shapes vanish, so their detail levels are built as shapes of their own.
Mesh with_coarse_level(const figure::Shape& fine, figure::Shape coarse, float error) {
    // Both levels share one list of points. The coarse points stand first, so these indices stay
    // valid after the append; the erase then leaves the fine ones as the main indices. For a bead,
    // the first 12 go.
    const DetailLevel level{.error = error, .indices = coarse.indices};
    append(coarse, fine);
    coarse.indices.erase(coarse.indices.begin(), coarse.indices.begin() + std::ssize(level.indices));
    Mesh mesh = mesh_of(coarse);
    mesh.levels = {level};
    return mesh;
}

figure::Shape tubes(const std::vector<std::vector<SkinPlace>>& courses, float radius, int sides, float tolerance) {
    constexpr float kLift = 0.0018f;
    figure::Shape all;
    for (const auto& course : courses) {
        std::vector<Vec3> line;
        line.reserve(course.size());
        for (const SkinPlace& place : course) line.push_back(place.position + place.normal * kLift);
        // thin_out never adds the first point of the line, so it is put in here. A course must not
        // be empty.
        std::vector kept{line.front()};
        thin_out(line, tolerance, kept);
        figure::Path path;
        for (const Vec3 point : kept) path.emplace_back(point, radius);
        append(all, figure::tube(path, sides, 1));
    }
    return all;
}

/// From its tip at the origin along +z.
MeshPtr needle_mesh() {
    figure::Shape shape =
        figure::tube({{0, 0, 0, 0.0003f}, {0, 0, 0.004f, 0.0007f}, {0, 0, kNeedleLength, 0.0007f}}, 6, 1);
    // Counted before the handle is appended, so that the first points get the steel colour and the
    // resize below fills the rest with the handle's.
    const std::size_t steel = shape.positions.size();
    append(shape, figure::tube({{0, 0, kNeedleLength, 0.0017f}, {0, 0, kNeedleLength + kHandleLength, 0.0017f}}, 8, 1));
    append(shape, figure::ellipsoid({0, 0, kNeedleLength + kHandleLength}, figure::vec3(0.0027f), 8));
    Mesh mesh = mesh_of(shape);
    mesh.colors.assign(steel, {228, 238, 248, 255});
    mesh.colors.resize(mesh.positions.size(), {240, 176, 70, 255});
    return share_mesh(std::move(mesh));
}

/// With round ends, readable along +z.
MeshPtr plate_mesh(float width) {
    constexpr int kSteps = 6;
    constexpr float kRadius = kPlateHeight / 2;
    Mesh mesh;
    // The first arc runs from top to bottom and the second, with x and y negated, from bottom to
    // top, so the 14 points follow one convex outline that a fan from point 0 can fill. With a
    // width of 80 the arcs are centred at x = 22 and -22.
    for (const float end : {1.f, -1.f}) {
        for (int step = 0; step <= kSteps; ++step) {
            const float angle = glm::pi<float>() * step / kSteps;
            mesh.positions.edit().push_back(
                end * Vec3(width / 2 - kRadius + kRadius * std::sin(angle), kRadius * std::cos(angle), 0));
        }
    }
    for (std::uint32_t i = 2; i < mesh.positions.size(); ++i) mesh.indices.append({0, i - 1, i});
    return share_mesh(std::move(mesh));
}

}  // namespace

Transform standing_on(const SkinPlace& place, float lift) {
    // The up direction must not run along the normal. Beyond 0.95, within about 18 degrees of the
    // vertical, z takes over from y.
    const Vec3 up = std::abs(place.normal.y) > 0.95f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    return {place.position + place.normal * lift, look_rotation(place.normal, up)};
}

Mesh cords(const std::vector<std::vector<SkinPlace>>& courses, float radius) {
    // A triangle fills less of its circle than a hexagon, so the coarse cord gets a larger radius.
    // It may also stray further from the course, 0.003 against 0.0005.
    return with_coarse_level(tubes(courses, radius, 6, 0.0005f), tubes(courses, 1.15f * radius, 3, 0.003f),
                             kDraftError);
}

Mesh bead(float radius) {
    // While the body turns, a bead is a dot of a few pixels, and the fewest triangles that close around it will do.
    const float reach = 1.5f * radius;
    figure::Shape coarse;
    // Every other corner of a cube gives a regular tetrahedron. Its corners are 1.5 radii from the
    // centre and its faces a third of that, half a radius.
    for (const figure::vec3 corner : {figure::vec3(1, 1, 1), {1, -1, -1}, {-1, 1, -1}, {-1, -1, 1}}) {
        coarse.normals.push_back(glm::normalize(corner));
        coarse.positions.push_back(reach * coarse.normals.back());
    }
    coarse.indices = {0, 1, 2, 0, 3, 1, 0, 2, 3, 1, 3, 2};
    figure::face_outward(coarse);
    return with_coarse_level(figure::ellipsoid(Vec3(0), Vec3(radius), 12), std::move(coarse), kDraftError);
}

// The opposite of inward serves as the normal, so the shaft points out of the skin and the
// negative lift takes the tip in. With the entry at z = 0.1, inward (0, 0, -1) and a depth of
// 0.02, the tip is at z = 0.08. inward must have length 1.
NodeTemplate needle(std::string name, Vec3 entry, Vec3 inward, float depth) {
    static const MeshPtr mesh = needle_mesh();
    return {.name = std::move(name),
            .transform = standing_on({entry, -inward}, -depth),
            .mesh = mesh,
            .material = tissue_material(colors::kWhite, 0.9f)};
}

NodeTemplate world_text(const std::string& chinese, const std::string& english, float height) {
    return {.name = "Text",
            .components = {{.kind = "WorldText",
                            .texts = {{"text", chinese}, {"english", english}},
                            .numbers = {{"height", height}}}}};
}

NodeTemplate name_plate(std::string name, const std::string& chinese, const std::string& english, bool to_the_right) {
    static const MaterialPtr slate = make_material(rgb(0x0B1219), Shader::Unlit);
    static const MeshPtr plate = plate_mesh(kPlateWidth);

    NodeTemplate front = world_text(chinese, english, kPlateType);
    front.components[0].numbers["max_width"] = 20;
    // Copied once the width is set and before the front is moved. The back then gets its own place
    // and a half turn, so the name can be read from either side.
    NodeTemplate back = front;
    front.transform.position.z = -4;
    back.transform = {{0, 0, 4}, from_euler({0, 180, 0})};
    // The near edge keeps 14 from the origin: the centre is at 14 + 80 / 2 = 54, or at -54 on the
    // left.
    NodeTemplate face{.name = "Face",
                      .transform = {{(to_the_right ? 1 : -1) * (kPlateOffset + kPlateWidth / 2), 0, 0}},
                      .mesh = plate,
                      .material = slate,
                      .children = {std::move(front), std::move(back)}};
    return {.name = std::move(name), .components = {{.kind = "NamePlate"}}, .children = {std::move(face)}};
}

}  // namespace tamri::content
