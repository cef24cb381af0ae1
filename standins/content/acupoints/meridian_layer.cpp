/*
 * Builds the node tree of the meridians: lines, points, needles and highlights. meridian_layer()
 * goes through the meridians and has add_point() fill the points and needles. A paired point is
 * described once, for the left side; its right side is mirrored with on_right(), while the search
 * for structures near the needle is made once and serves both. Lines, highlights, points and
 * needles start inactive, and have to be switched on to be seen.
 */
#include "content/acupoints/acupoint_parts.hpp"
#include "content/sample_body.hpp"
#include "core/json.hpp"
#include "data/records/camera_pose.hpp"
#include "engine/base/text.hpp"

namespace tamri::content {
namespace {

constexpr float kSphereRadius = 0.0052f, kSphereReach = 0.010f;
// A highlight follows the same course as its line, so it must be the thicker one to cover it.
constexpr float kLineRadius = 0.002f, kHighlightRadius = 0.0036f;
constexpr float kViewingDistance = 3.2f;

/// The way that the needle goes in: a slanted one leans along the body.
Vec3 needle_direction(const Acupoint& point, const SkinPlace& place) {
    const Vec3 along_skin = standing_on(place).rotation * Vec3(0, -1, 0);
    const float angle = glm::radians(point.needling.angle);
    // The angle is the one between needle and skin: 90 goes straight in, 30 gives 0.5 inwards and
    // 0.87 along the skin. The result has length 1, which near_needle() relies on.
    return -place.normal * std::sin(angle) + along_skin * std::cos(angle);
}

/// The structures that lie within `reach` of the needle's way through the left side.
Parts near_needle(const Acupoint& point, float reach) {
    const Vec3 entry = point.place.position, inward = needle_direction(point, point.place);
    const float depth = point.needling.depth * kCun;
    // A box round both ends of the needle, widened by `reach`, rules out distant parts before
    // their vertices are looked at.
    Bounds way{entry - reach, entry + reach};
    way.add(Bounds{entry + inward * depth - reach, entry + inward * depth + reach});
    return select(sample_parts(), [&](const Part& part) {
        if (part.system->key == "skin" || !part.bounds().overlaps(way)) return false;
        return std::ranges::any_of(part.mesh->positions, [&](Vec3 vertex) {
            const Vec3 offset = vertex + part.centre - entry;
            // The clamped projection gives the nearest point on the needle. With a depth of 0 that
            // is the entry itself, so a point without a needle still gets its surroundings.
            return glm::distance(offset, inward * std::clamp(glm::dot(offset, inward), 0.f, depth)) < reach;
        });
    });
}

/// With the other side's structures too, since both sides are needled together.
std::string on_both_sides(const Parts& parts, std::string_view system = {}) {
    std::vector<std::string> names;
    for (const Part* part : parts) {
        if (!system.empty() && part->system->key != system) continue;
        // The right-hand name is made from the left-hand one below, so leaving out _R here avoids
        // listing it twice.
        if (part->name.ends_with("_R")) continue;
        names.push_back(part->name);
        if (part->name.ends_with("_L")) names.push_back(part->name.substr(0, part->name.size() - 1) + "R");
    }
    return join(names, ",");
}

/// From outside, but drawn towards the front or back, where no limb is in the way, and never along the needle.
std::string view_of(const SkinPlace& place) {
    const Vec3 n = place.normal;
    // A point that hardly faces sideways is seen from its own side of the body; from 0.6 on, the
    // normal itself leads far enough aside.
    const float aside = std::abs(n.x) < 0.6f ? std::copysign(1.f, place.position.x) : 0;
    // A normal of (0, 0, 1) at an x below 0 gives (-1, 0.3, 1.6) before it is normalised. The push
    // of 0.6 keeps z at least 0.4 away from zero, so there is always a direction.
    const Vec3 towards =
        glm::normalize(Vec3(0.8f * n.x + aside, 0.5f * n.y + 0.3f, n.z + (n.z < -0.2f ? -0.6f : 0.6f)));
    return camera_pose_text(
        {place.position + towards * kViewingDistance, to_euler(look_rotation(towards)), place.position});
}

bool lies_under_the_arm(const SkinPlace& place) {
    // Tested on the left side's place, where outwards is -x, so that both sides of a point get the
    // same answer.
    return place.normal.x < -0.8f && place.position.x > -0.16f && place.position.y > 0.1f && place.position.y < 0.45f;
}

void add_point(const Meridian& meridian, const Acupoint& point, NodeTemplate& points, NodeTemplate& needles) {
    static const MeshPtr mesh = share_mesh(bead(kSphereRadius));
    const Parts around = near_needle(point, 0.012f);
    const std::vector<std::string> names = sphere_names(meridian, point);
    for (const std::string& name : names) {
        const SkinPlace place = name.ends_with("_R") ? on_right(point.place) : point.place;
        // An empty name stands for a point that must not be needled: "is_jinxue" becomes "1", and
        // the loop goes on before a needle is made.
        const std::string zhen = needle_name(point, name);
        const ComponentTemplate info{.kind = "AcuPointInfo",
                                     .texts = {{"tongwei", join(names, ",")},
                                               {"no", point.code},
                                               {"guijing", meridian.chinese},
                                               {"texing", point.category},
                                               {"code", point.code},
                                               {"zhouwei", on_both_sides(around)},
                                               {"dingwei", point.location},
                                               {"name", point.chinese},
                                               {"caozuo", point.needling.text},
                                               {"zhuzhi", point.indications},
                                               {"qiu", name},
                                               {"yincang_muscle", on_both_sides(around, "muscles")},
                                               {"zhen", zhen},
                                               {"yincang", lies_under_the_arm(point.place) ? kArmsRow : ""},
                                               {"acu_camera", view_of(place)},
                                               {"is_jinxue", zhen.empty() ? "1" : "0"}},
                                     .numbers = {{"reach", kSphereReach}}};
        NodeTemplate sphere{.name = name, .tag = "acu", .mesh = mesh, .components = {info}};
        // A board stands on the outer side of its point, as seen from where the point faces.
        NodeTemplate board = name_plate(name, point.chinese, point.code, place.position.x * place.normal.z <= 0.001f);
        board.children[0].tag = "acu_paizi";
        board.children[0].collision = NodeTemplate::Collision::Mesh;
        points.children.push_back({.name = name,
                                   .active = false,
                                   .transform = standing_on(place, kSphereRadius / 3),
                                   .children = {std::move(sphere), std::move(board)}});
        if (zhen.empty()) continue;
        // The needle hangs under its own group and not under the point, so each is switched on
        // separately. Its direction is worked out anew from the place, which may be the mirrored
        // one.
        needles.children.push_back(
            needle(zhen, place.position, needle_direction(point, place), point.needling.depth * kCun));
        needles.children.back().active = false;
    }
}

NodeTemplate line_of(const Meridian& meridian, std::string name, float radius, MaterialPtr material) {
    auto courses = meridian.courses;
    // Counts over the meridian's own courses, since `courses` grows by a mirrored one at each
    // pass: 2 become 4, all in one mesh.
    for (std::size_t i = 0; meridian.paired && i < meridian.courses.size(); ++i) {
        std::ranges::transform(meridian.courses[i], std::back_inserter(courses.emplace_back()), on_right);
    }
    return {.name = std::move(name),
            .active = false,
            .mesh = share_mesh(cords(courses, radius)),
            .material = std::move(material)};
}

}  // namespace

std::vector<std::string> sphere_names(const Meridian& meridian, const Acupoint& point) {
    if (!meridian.paired) return {point.code};
    // add_point() mirrors by the ending _R, so a different one here would leave both spheres on
    // the left.
    return {point.code + "_L", point.code + "_R"};
}

std::string needle_name(const Acupoint& point, const std::string& sphere) {
    return point.needling.depth > 0 ? "Needle_" + sphere : "";
}

std::string line_name(const Meridian& meridian) {
    return "Line_" + meridian.code;
}

NodeTemplate meridian_layer() {
    NodeTemplate lines{.name = "Lines"}, points{.name = "Points"}, needles{.name = "Needles"};
    NodeTemplate highlights{.name = "Highlights"};
    const MaterialPtr bright = make_material(rgb(0x00E0FF), Shader::Unlit);
    for (const Meridian& meridian : meridians()) {
        const std::string name = line_name(meridian);
        lines.children.push_back(line_of(meridian, name, kLineRadius, make_material(meridian.colour, Shader::Unlit)));
        // A line and its highlight are pushed in the same pass, so they share an index as well as
        // the start of their names.
        highlights.children.push_back(line_of(meridian, name + "_D", kHighlightRadius, bright));
        for (const Acupoint& point : meridian.points) add_point(meridian, point, points, needles);
    }
    return {.name = "Meridians",
            .children = {std::move(lines), std::move(points), std::move(needles), std::move(highlights)}};
}

}  // namespace tamri::content
