// Bones turn about the hinge. Blending a muscle between two bones would fold it into the crease of the joint, so each
// has a chain of joints of its own, which is laid along the muscle's path anew for every key of the clip.
#include "content/limb_rig.hpp"

#include <fmt/format.h>

#include "content/sample_body.hpp"

namespace tamri::content {
namespace {

constexpr int kKeys = 41;
constexpr int kStations = 16;
/// As shares of a muscle's greatest girth.
constexpr float kTendonGirth = 0.2f, kBellyGirth = 0.9f;

/// A cross-section of a muscle, which one joint carries.
struct Station {
    Vec3 centre{0};
    float radius = 0;
    float flesh = 0;  ///< 0 in a tendon, 1 in the belly
};
using Stations = std::array<Station, kStations>;
using Path = std::array<Vec3, kStations>;

Quat swing(float radians) {
    return glm::angleAxis(radians, Vec3(1, 0, 0));
}

/// The swing that takes one direction to another, as seen from the side.
float swing_between(Vec3 from, Vec3 to) {
    return std::atan2(from.y * to.z - from.z * to.y, from.y * to.y + from.z * to.z);
}

Vec3 turned(const Hinge& hinge, Vec3 point, float radians) {
    return hinge.pivot + swing(radians) * (point - hinge.pivot);
}

/// Calls `key` with each key's time, and how far the joint is bent then, from 0 to 1.
void for_each_key(const Hinge& hinge, const std::function<void(float time, float bent)>& key) {
    for (int i = 0; i < kKeys; ++i) {
        const float share = static_cast<float>(i) / (kKeys - 1);
        key(share * hinge.seconds, 0.5f - 0.5f * std::cos(glm::radians(360 * share)));
    }
}

/// Stations are evenly spaced from the top down; a vertex is shared between the two around it.
Mesh with_weights(Mesh mesh) {
    for (Vec3 position : mesh.positions) {
        const float place = (mesh.bounds.max.y - position.y) / mesh.bounds.size().y * (kStations - 1);
        const int upper = std::clamp(static_cast<int>(place), 0, kStations - 2);
        const float lower_share = std::clamp(place - static_cast<float>(upper), 0.f, 1.f);
        mesh.joints.emplace_back(upper, upper + 1, 0, 0);
        mesh.weights.emplace_back(1 - lower_share, lower_share, 0, 0);
    }
    return mesh;
}

/// In the world, for a mesh that lies about `centre`.
Stations measure(const Mesh& mesh, Vec3 centre) {
    std::array<Bounds, kStations> slices;
    for (std::size_t vertex = 0; vertex < mesh.positions.size(); ++vertex) {
        slices[mesh.joints[vertex][mesh.weights[vertex].x >= 0.5f ? 0 : 1]].add(mesh.positions[vertex]);
    }
    Stations stations;
    float widest = 0;
    for (int i = 0; i < kStations; ++i) {
        if (slices[i].empty()) slices[i] = slices[i - 1];  // the first holds the topmost vertex
        const float height = mesh.bounds.max.y - mesh.bounds.size().y * static_cast<float>(i) / (kStations - 1);
        stations[i].centre = centre + Vec3(slices[i].centre().x, height, slices[i].centre().z);
        stations[i].radius = std::sqrt(slices[i].size().x * slices[i].size().z) / 2;
        widest = std::max(widest, stations[i].radius);
    }
    for (Station& station : stations)
        station.flesh = glm::smoothstep(kTendonGirth, kBellyGirth, station.radius / widest);
    // Averaged along the muscle, or the belly would swell to a ridge.
    const Stations sharp = stations;
    for (int i = 1; i + 1 < kStations; ++i)
        stations[i].flesh = (sharp[i - 1].flesh + sharp[i].flesh + sharp[i + 1].flesh) / 3;
    return stations;
}

/// One muscle's chain of joints.
class Chain {
public:
    Chain(const Hinge& hinge, const Hinge::Muscle& muscle, const Stations& stations)
        : hinge_(hinge), muscle_(muscle), rest_(stations) {
        const auto above_joint = [&](int i) { return rest_[i].centre.y - hinge.pivot.y; };
        while (above_joint(first_ + 1) > muscle.free_above) ++first_;
        while (above_joint(last_ - 1) < -muscle.free_below) --last_;
    }

    /// The joints' places in the world while the hinge is `bent`.
    std::array<Transform, kStations> pose(float bent) const {
        const float angle = glm::radians(hinge_.degrees) * bent;
        const Path centres = path(angle);
        std::array<Transform, kStations> joints;
        for (int i = 0; i < kStations; ++i) {
            const int before = std::max(i - 1, 0), after = std::min(i + 1, kStations - 1);
            const Vec3 was = rest_[after].centre - rest_[before].centre, is = centres[after] - centres[before];
            const Quat rotation = swing(swing_between(was, is));
            const float girth = swelling(i, glm::length(is) / glm::length(was), bent);
            // The bone is in the way on one side, so the belly grows towards the other.
            const Vec3 outwards = rotation * Vec3(0, 0, -glm::sign(hinge_.degrees));
            joints[i] = {centres[i] + outwards * (girth - 1) * rest_[i].radius, rotation, {girth, 1, girth}};
        }
        return joints;
    }

private:
    /// The free span is drawn straight between its ends. Its flesh takes up the slack; tendons keep their length.
    Path path(float angle) const {
        const Vec3 top = rest_[first_].centre;
        const Vec3 was = rest_[last_].centre - top, is = turned(hinge_, rest_[last_].centre, angle) - top;
        const Quat lean = swing(swing_between(was, is));
        const Vec3 slack = is - lean * was;
        float all_flesh = 0, flesh_above = 0;
        for (int i = first_; i < last_; ++i) all_flesh += rest_[i].flesh + rest_[i + 1].flesh;

        Path centres;
        for (int i = 0; i < kStations; ++i) {
            const Vec3 centre = rest_[i].centre;
            if (i <= first_ || i >= last_) {
                centres[i] = i <= first_ ? centre : turned(hinge_, centre, angle);
                continue;
            }
            flesh_above += rest_[i - 1].flesh + rest_[i].flesh;
            const Vec3 straight = top + lean * (centre - top) + slack * flesh_above / all_flesh;
            const float reach = std::min(top.y - hinge_.pivot.y, hinge_.pivot.y - rest_[last_].centre.y);
            const float past_joint = glm::smoothstep(0.f, 1.f, 0.5f + (hinge_.pivot.y - centre.y) / (2 * reach));
            centres[i] = glm::mix(straight, turned(hinge_, centre, angle * past_joint), muscle_.held);
        }
        return centres;
    }

    /// A belly keeps its volume as it shortens. The two ends are fixed to bone.
    float swelling(int station, float stretch, float bent) const {
        constexpr float kShortest = 0.6f;
        if (station == 0 || station == kStations - 1) return 1;
        const float kept_volume = 1 / std::sqrt(std::clamp(stretch, kShortest, 1.f));
        return glm::mix(1.f, kept_volume + muscle_.bulge * bent, rest_[station].flesh);
    }

    const Hinge& hinge_;
    const Hinge::Muscle& muscle_;
    Stations rest_;
    int first_ = 0, last_ = kStations - 1;  ///< the ends of the free span
};

class Rigger {
public:
    explicit Rigger(const Hinge& hinge) : hinge_(hinge), clip_{.name = hinge.name} {}

    LimbRig build() && {
        for (const Part* bone : hinge_.still) add_bone(skeleton_, *bone, hinge_.centre);
        for (const Hinge::Link& link : hinge_.links) add_link(link);
        for (const Hinge::Muscle& muscle : hinge_.muscles) add_muscle(muscle);
        return {{.name = hinge_.name,
                 .transform = {.rotation = from_euler({0, hinge_.yaw, 0})},
                 .children = {std::move(skeleton_), std::move(muscles_), std::move(joints_)}},
                std::make_shared<AnimationClip>(std::move(clip_)),
                std::move(skeleton_names_)};
    }

private:
    void add_bone(NodeTemplate& parent, const Part& bone, Vec3 parent_place) {
        parent.children.push_back({.name = skeleton_names_.emplace_back(rigged_name(bone.name)),
                                   .transform = {.position = bone.centre - parent_place},
                                   .mesh = bone.mesh,
                                   .material = bone.material});
    }

    void add_link(const Hinge::Link& link) {
        NodeTemplate node{.name = skeleton_names_.emplace_back(rigged_name(link.bones.front()->name) + "_Hinge"),
                          .transform = {.position = hinge_.pivot - hinge_.centre}};
        for (const Part* bone : link.bones) add_bone(node, *bone, hinge_.pivot);
        Curve turn{.target = node.name};
        for_each_key(hinge_, [&](float time, float bent) {
            turn.add_key(time, swing(glm::radians(hinge_.degrees) * link.share * bent));
        });
        clip_.curves.push_back(std::move(turn));
        skeleton_.children.push_back(std::move(node));
    }

    void add_muscle(const Hinge::Muscle& muscle) {
        const Part& part = sample_part(muscle.name);
        Mesh mesh = with_weights(*part.mesh);
        const Stations stations = measure(mesh, part.centre);
        auto skin = std::make_shared<Skin>();
        for (const Station& station : stations) {
            skin->joints.push_back(fmt::format("{}_{}", rigged_name(part.name), skin->joints.size()));
            skin->inverse_binds.push_back(glm::translate(Mat4(1), part.centre - station.centre));
            joints_.children.push_back(
                {.name = skin->joints.back(), .transform = {.position = station.centre - hinge_.centre}});
        }
        animate(Chain(hinge_, muscle, stations), skin->joints);

        auto material = std::make_shared<Material>(*part.material);
        material->name = hinge_.muscle_material;
        muscles_.children.push_back({.name = rigged_name(part.name),
                                     .transform = {.position = part.centre - hinge_.centre},
                                     .mesh = share_mesh(std::move(mesh)),
                                     .material = std::move(material),
                                     .skin = std::move(skin)});
    }

    void animate(const Chain& chain, const std::vector<std::string>& joints) {
        using enum Curve::Property;
        const std::size_t first = clip_.curves.size();
        for (const std::string& joint : joints) {
            for (const auto property : {Position, Rotation, Scale}) clip_.curves.push_back({joint, property});
        }
        for_each_key(hinge_, [&](float time, float bent) {
            Curve* curve = &clip_.curves[first];
            for (const Transform& joint : chain.pose(bent)) {
                curve++->add_key(time, joint.position - hinge_.centre);
                curve++->add_key(time, joint.rotation);
                curve++->add_key(time, joint.scale);
            }
        });
    }

    const Hinge& hinge_;
    AnimationClip clip_;
    NodeTemplate skeleton_{.name = "Skeleton"}, muscles_{.name = "Muscles"}, joints_{.name = "Joints"};
    std::vector<std::string> skeleton_names_;
};

}  // namespace

LimbRig rig_limb(const Hinge& hinge) {
    return Rigger(hinge).build();
}

std::string rigged_name(std::string_view structure) {
    return fmt::format("Moving_{}", structure);
}

}  // namespace tamri::content
