#include "engine/rays/collider.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <span>

#include "engine/rays/triangle_tree.hpp"
#include "engine/render/changes.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace tamri {
namespace {

/// The running colliders, with a copy of each one's box kept axis by axis, so that a ray tries all the boxes in one
/// pass over a few arrays, several at once, and not thousands of scattered objects. Trying a few thousand that way
/// takes a few microseconds, and leaves nothing to rebuild when one moves.
///
/// Only a mesh that replaces another can change a box that was copied: a renderer that is made later can only give a
/// shape to a collider that had none, and such a box is never kept. Each collider takes itself off when it stops, so
/// the list is empty again when an engine has ended.
class RunningColliders {
public:
    const std::vector<Collider*>& colliders() const { return colliders_; }

    std::size_t add(Collider* collider) {
        colliders_.push_back(collider);
        copied_at_.push_back(kNotCopied);
        for (int axis = 0; axis < 3; ++axis) {
            low_[axis].push_back(0);
            high_[axis].push_back(0);
        }
        closed_.push_back(0);
        copy(colliders_.size() - 1, latest_replaced_mesh());
        return colliders_.size() - 1;
    }

    /// Fills the place with the last collider.
    void remove(std::size_t place) {
        const auto move_last = [place](auto& values) {
            values[place] = values.back();
            values.pop_back();
        };
        move_last(colliders_);
        move_last(copied_at_);
        move_last(closed_);
        for (int axis = 0; axis < 3; ++axis) {
            move_last(low_[axis]);
            move_last(high_[axis]);
        }
    }

    /// The collider at `place` is `collider`, whose box is to be copied again.
    void forget_box(std::size_t place, const Collider* collider) {
        if (place < colliders_.size() && colliders_[place] == collider) copied_at_[place] = kNotCopied;
    }

    /// Copies again the boxes that may have changed.
    void update(std::uint32_t replaced_mesh) {
        // Mostly none is, which a pass without branches finds soonest.
        std::uint64_t differing = 0;
        for (const std::uint64_t copied_at : copied_at_) differing |= copied_at ^ replaced_mesh;
        if (differing == 0) return;
        for (std::size_t place = 0; place < colliders_.size(); ++place) {
            if (copied_at_[place] != replaced_mesh) copy(place, replaced_mesh);
        }
    }

    /// The places of the boxes that `probe` enters within `limit`, and at what distance. The boxes must be up to date.
    std::span<const std::uint32_t> entered(const BoxProbe& probe, float limit) {
        entries_.resize(colliders_.size());
        entered_.resize(colliders_.size());
        const Vec3 origin = probe.origin(), slopes = probe.slopes();
        const float x0 = origin.x, y0 = origin.y, z0 = origin.z, sx = slopes.x, sy = slopes.y, sz = slopes.z;
        const float *low_x = low_[0].data(), *low_y = low_[1].data(), *low_z = low_[2].data();
        const float *high_x = high_[0].data(), *high_y = high_[1].data(), *high_z = high_[2].data();
        const float* closed = closed_.data();
        float* entries = entries_.data();
        // Written without branches, for the compiler to take several boxes in each step.
        for (std::size_t place = 0; place < entries_.size(); ++place) {
            const float ax = (low_x[place] - x0) * sx, bx = (high_x[place] - x0) * sx;
            const float ay = (low_y[place] - y0) * sy, by = (high_y[place] - y0) * sy;
            const float az = (low_z[place] - z0) * sz, bz = (high_z[place] - z0) * sz;
            const float in = std::max(std::max(std::min(ax, bx), std::min(ay, by)), std::min(az, bz)) + closed[place];
            const float out = std::min(std::min(std::max(ax, bx), std::max(ay, by)), std::max(az, bz));
            entries[place] = BoxProbe::enters(in, out, limit) ? in : kMissed;
        }
        // Which boxes a ray enters cannot be foreseen either.
        std::size_t count = 0;
        for (std::size_t place = 0; place < entries_.size(); ++place) {
            entered_[count] = static_cast<std::uint32_t>(place);
            count += entries[place] <= limit;
        }
        return {entered_.data(), count};
    }

    float entry(std::uint32_t place) const { return entries_[place]; }

private:
    static constexpr std::uint64_t kNotCopied = ~std::uint64_t{0};
    static constexpr float kMissed = std::numeric_limits<float>::infinity();

    void copy(std::size_t place, std::uint32_t replaced_mesh) {
        const Collider& collider = *colliders_[place];
        const Bounds& box = collider.world_bounds();
        for (int axis = 0; axis < 3; ++axis) {
            low_[axis][place] = box.empty() ? 0 : box.min[axis];
            high_[axis][place] = box.empty() ? 0 : box.max[axis];
        }
        // Adding infinity to the entry distance lets no ray in.
        closed_[place] = box.empty() ? kMissed : 0;
        copied_at_[place] = collider.local_bounds().empty() ? kNotCopied : replaced_mesh;
    }

    std::vector<Collider*> colliders_;
    /// The latest replaced mesh when the box was copied; never while the collider has no shape.
    std::vector<std::uint64_t> copied_at_;
    std::array<std::vector<float>, 3> low_, high_;
    std::vector<float> closed_;  ///< infinity for an empty box, else 0
    std::vector<float> entries_;
    std::vector<std::uint32_t> entered_;
};

RunningColliders running_colliders;

Vec3 scale_of(const Mat4& matrix) {
    return {glm::length(matrix[0]), glm::length(matrix[1]), glm::length(matrix[2])};
}

template <class T>
T blend(const std::vector<T>& attribute, const std::array<std::uint32_t, 3>& corners, Vec3 weights) {
    if (attribute.empty()) return T(0);
    return attribute[corners[0]] * weights[0] + attribute[corners[1]] * weights[1] + attribute[corners[2]] * weights[2];
}

bool surface_touches(const TriangleTree& tree, const Mat4& to_world, const OrientedBox& box) {
    const Mat4 to_box = glm::inverse(box.to_world) * to_world;
    const Bounds volume{-box.half_size, box.half_size};
    bool touching = false;
    tree.search([&](const Bounds& run) { return !touching && run.transformed(to_box).overlaps(volume); },
                [&](std::size_t index) {
                    touching |= triangle_touches_box(transformed(tree.triangle(index), to_box), box.half_size);
                });
    return touching;
}

std::optional<RayHit> hit_in_world(const Collider& collider, const Ray& ray, float limit) {
    const Mat4 to_local = glm::inverse(collider.node().world_matrix());
    auto hit = collider.hit({to_local * Vec4(ray.origin, 1), to_local * Vec4(ray.direction, 0)}, limit);
    if (!hit) return std::nullopt;
    hit->node = collider.node();
    hit->point = ray.at(hit->distance);
    hit->normal = glm::normalize(glm::transpose(glm::mat3(to_local)) * hit->normal);
    return hit;
}

}  // namespace

const Bounds& Collider::world_bounds() const {
    const Bounds local = local_bounds();
    if (std::exchange(moved_, false) || local.min != known_local_.min || local.max != known_local_.max) {
        known_local_ = local;
        known_world_ = padded(local.transformed(node().world_matrix()));
    }
    return known_world_;
}

void Collider::on_enable() {
    // The box is copied now, while a model is set up, rather than all at once in the first ray.
    place_ = running_colliders.add(this);
}

void Collider::on_disable() {
    running_colliders.remove(place_);
    if (place_ < running_colliders.colliders().size()) running_colliders.colliders()[place_]->place_ = place_;
}

void Collider::on_transform_changed() {
    moved_ = true;
    running_colliders.forget_box(place_, this);
}

MeshCollider::MeshCollider(MeshPtr mesh, std::shared_ptr<const TriangleTree> triangles)
    : mesh_(std::move(mesh)), tree_(std::move(triangles)) {}
MeshCollider::~MeshCollider() = default;

const MeshPtr& MeshCollider::mesh() const {
    if (!mesh_ && !renderer_) renderer_ = node().get<MeshRenderer>();
    return renderer_ ? renderer_->mesh() : mesh_;
}

Bounds MeshCollider::local_bounds() const {
    const MeshPtr& shape = mesh();
    return shape ? shape->bounds : Bounds{};
}

const TriangleTree& MeshCollider::tree() const {
    if (!tree_ || tree_->mesh() != mesh()) tree_ = std::make_shared<const TriangleTree>(mesh());
    return *tree_;
}

std::optional<RayHit> MeshCollider::hit(const Ray& local_ray, float limit) const {
    if (!mesh()) return std::nullopt;
    const TriangleTree& triangles = tree();
    const BoxProbe probe(local_ray);
    std::optional<std::size_t> nearest;
    Vec3 weights(0);
    triangles.search([&](const Bounds& run) { return probe.entry(run, limit).has_value(); },
                     [&](std::size_t index) {
                         const auto hit = hit_triangle(local_ray, triangles.triangle(index));
                         if (!hit || hit->distance > limit) return;
                         nearest = index;
                         limit = hit->distance;
                         weights = hit->weights;
                     });
    if (!nearest) return std::nullopt;

    const auto [a, b, c] = triangles.triangle(*nearest);
    const IndexView indices = mesh()->indices;
    const std::size_t first = *nearest * 3;
    const std::array corners{indices[first], indices[first + 1], indices[first + 2]};
    return RayHit{.distance = limit,
                  .normal = glm::cross(b - a, c - a),
                  .uv = blend(mesh()->uv, corners, weights),
                  .uv2 = blend(mesh()->uv2, corners, weights)};
}

bool MeshCollider::touches(const OrientedBox& box) const {
    return mesh() && surface_touches(tree(), node().world_matrix(), box);
}

BoxCollider::BoxCollider(Vec3 size, Vec3 centre) : box_{centre - glm::abs(size) / 2.f, centre + glm::abs(size) / 2.f} {}

std::optional<RayHit> BoxCollider::hit(const Ray& local_ray, float limit) const {
    const auto distance = BoxProbe(local_ray).entry(box_, limit);
    if (!distance || *distance < 0) return std::nullopt;
    const Vec3 outside = glm::abs(local_ray.at(*distance) - box_.centre()) - box_.size() / 2.f;
    const int axis = outside.x >= outside.y && outside.x >= outside.z ? 0 : outside.y >= outside.z ? 1 : 2;
    RayHit hit{.distance = *distance};
    hit.normal[axis] = local_ray.direction[axis] > 0 ? -1 : 1;
    return hit;
}

bool BoxCollider::touches(const OrientedBox& box) const {
    const Vec3 centre = node().to_local(box.to_world[3]);
    if (box_.overlaps({centre, centre})) return true;
    static const TriangleTree kUnitCube(box_mesh(Vec3(1)));
    const Transform placing{.position = box_.centre(), .scale = box_.size()};
    return surface_touches(kUnitCube, node().world_matrix() * placing.matrix(), box);
}

SphereCollider::SphereCollider(float radius, Vec3 centre) : radius_(std::abs(radius)), centre_(centre) {}

Bounds SphereCollider::local_bounds() const {
    return {centre_ - radius_, centre_ + radius_};
}

/// Measured from the ray's closest approach, which stays exact for a small sphere that is far away.
std::optional<RayHit> SphereCollider::hit(const Ray& local_ray, float limit) const {
    const float pace_squared = glm::dot(local_ray.direction, local_ray.direction);
    const float closest = glm::dot(centre_ - local_ray.origin, local_ray.direction) / pace_squared;
    const Vec3 gap = local_ray.at(closest) - centre_;
    const float depth_squared = radius_ * radius_ - glm::dot(gap, gap);
    if (!(depth_squared > 0)) return std::nullopt;
    const float distance = closest - std::sqrt(depth_squared / pace_squared);
    if (distance < 0 || distance > limit) return std::nullopt;
    return RayHit{.distance = distance, .normal = local_ray.at(distance) - centre_};
}

bool SphereCollider::touches(const OrientedBox& box) const {
    const Vec3 centre = glm::inverse(box.to_world) * Vec4(node().to_world(centre_), 1);
    const Vec3 scale = scale_of(node().world_matrix());
    return glm::distance(centre, glm::clamp(centre, -box.half_size, box.half_size)) <=
           radius_ * std::max({scale.x, scale.y, scale.z});
}

void TriggerVolume::fixed_update() {
    const OrientedBox box{Transform{node().position(), node().rotation()}.matrix(),
                          glm::abs(size_) * scale_of(node().world_matrix()) / 2.f};
    const Bounds reach = Bounds{-box.half_size, box.half_size}.transformed(box.to_world);
    std::vector<Handle<Collider>> touching;
    for (Collider* collider : running_colliders.colliders()) {
        if (&collider->node() == &node() || !collider->world_bounds().overlaps(reach)) continue;
        if (collider->touches(box)) touching.emplace_back(collider);
    }
    // A listener may hide or destroy anything.
    for (const Handle<Collider>& collider : touching) {
        if (running() && collider && collider->running()) touched.emit(*collider);
    }
}

std::optional<RayHit> cast_ray(const Ray& ray, LayerMask layers, float max_distance) {
    struct Candidate {
        float entry;
        const Collider* collider;
    };
    const BoxProbe probe(ray);
    running_colliders.update(latest_replaced_mesh());
    std::vector<Candidate> candidates;
    for (const std::uint32_t place : running_colliders.entered(probe, max_distance)) {
        const Collider* collider = running_colliders.colliders()[place];
        if (layers >> collider->node().layer() & 1) candidates.push_back({running_colliders.entry(place), collider});
    }
    std::ranges::sort(candidates, {}, &Candidate::entry);

    std::optional<RayHit> nearest;
    for (const auto& [entry, collider] : candidates) {
        if (entry > max_distance) break;
        if (const auto hit = hit_in_world(*collider, ray, max_distance)) {
            nearest = hit;
            max_distance = hit->distance;
        }
    }
    return nearest;
}

}  // namespace tamri
