/*
 * Turns a scene into the content row that opens it, and works out where the camera must stand. The
 * row lists every part with its display code, the menu groups they belong to, and a camera given
 * as a pivot, a turn about it and a distance. The distance follows from the framed box and the
 * field of view.
 */
#include "content/scene_row.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <set>

#include "data/records/camera_pose.hpp"

namespace tamri::content {
namespace {

constexpr int kShown = -1, kHidden = 0, kTranslucent = -2;
constexpr float kUprightAspect = 9.f / 16;
/// The screen's width is filled less than its height, since columns of buttons stand at its sides.
constexpr float kSidewaysShare = 0.78f;

/// The viewer reads a pivot at the origin as none given, and works out one of its own.
Vec3 pivot_at(Vec3 centre) {
    constexpr float kNudge = 0.001f;
    return glm::length(centre) < kNudge ? Vec3(0, 0, kNudge) : centre;
}

}  // namespace

// Shown parts come first, then translucent, then hidden; a part in two lists appears twice.
Parts Scene::scope() const {
    Parts all = shown;
    all.insert(all.end(), translucent.begin(), translucent.end());
    all.insert(all.end(), hidden.begin(), hidden.end());
    return all;
}

Bounds Scene::frame() const {
    // An explicit frame wins. Otherwise hidden parts do not count, so bringing one out later may
    // reach beyond the view.
    if (!framed.empty()) return framed;
    Bounds bounds = bounds_of(shown);
    bounds.add(bounds_of(translucent));
    return bounds;
}

std::string vector_text(Vec3 vector) {
    return fmt::format("({:.4f}, {:.4f}, {:.4f})", vector.x, vector.y, vector.z);
}

float framing_distance(const Bounds& box, float fill) {
    // Width decides once it exceeds about 0.44 of the height (0.78 * 9 / 16). For a box 1.73 high
    // and 0.5 wide the height decides: 1.73 / 0.8 = 2.16, and half of that over tan 5° gives a
    // distance of about 12.4.
    const float view_height = std::max(box.size().y, box.size().x / (kSidewaysShare * kUprightAspect)) / fill;
    return view_height / 2 / std::tan(glm::radians(kFieldOfView / 2));
}

std::string pose_looking_at(Vec3 target, float yaw, float height) {
    const Vec3 angles{0, yaw, 0};
    // A box without width and a fill of 1 make the height alone set the distance.
    const float distance = framing_distance({Vec3(0), Vec3(0, height, 0)}, 1);
    return camera_pose_text({target + from_euler(angles) * Vec3(0, 0, distance), angles, target});
}

GetStructList scene_row(const std::string& id, const std::string& name, const Scene& scene) {
    auto displays = nlohmann::ordered_json::object();
    std::set<int> groups;
    for (const auto& [parts, display] :
         {std::pair{&scene.shown, kShown}, {&scene.translucent, kTranslucent}, {&scene.hidden, kHidden}}) {
        for (const Part* part : *parts) {
            // emplace leaves an existing key alone, so a name in several lists keeps its first
            // code: shown before translucent before hidden.
            displays.emplace(part->name, display);
            groups.insert(static_cast<int>(part->system->group));
        }
    }
    const Bounds frame = scene.frame();
    return {.nounNo = id,
            .camPos = vector_text({0, 0, framing_distance(frame, scene.fill)}),
            .camParentRot = vector_text({0, scene.yaw, 0}),
            .camParentPos = vector_text(pivot_at(frame.centre())),
            .nounName = name,
            .rm_list = fmt::format("{}", fmt::join(groups, ",")),
            .collection_b = id,
            .nounType = "0",
            .submodelList = displays.dump()};
}

}  // namespace tamri::content
