#include "engine/rays/collider.hpp"

#include <algorithm>
#include <array>
#include <ranges>

#include "engine/rays/triangle_tree.hpp"
#include "engine/render/changes.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace tamri {
namespace {

/// A collider with a copy of its box, so that a ray reads one array and not thousands of scattered objects.
///
/// Only a mesh that replaces another can change a box that was copied: a renderer that is made later can only give a
/// shape to a collider that had none, and such a box is never kept.
struct Running {
    Collider* collider;
    Bounds box;
    /// The latest replaced mesh then; nothing once the collider has moved, or while it has no shape.
    std::optional<std::uint32_t> copied_at;

    const Bounds& box_now(std::uint32_t replaced_mesh) {
        if (copied_at != replaced_mesh) {
            const bool shaped = !collider->local_bounds().empty();
            *this = {collider, collider->world_bounds(), shaped ? std::optional(replaced_mesh) : std::nullopt};
        }
        return box;
    }
};

/// Each takes itself off when it stops, so the list is empty again when an engine has ended. Trying the boxes of a few
/// thousand one by one takes microseconds, and leaves nothing to rebuild when one moves.
std::vector<Running> running_colliders;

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
    place_ = running_colliders.size();
    running_colliders.push_back({this});
    // Now, while a model is set up, rather than all at once in the first ray.
    running_colliders.back().box_now(latest_replaced_mesh());
}

void Collider::on_disable() {
    running_colliders[place_] = running_colliders.back();
    running_colliders[place_].collider->place_ = place_;
    running_colliders.pop_back();
}

void Collider::on_transform_changed() {
    moved_ = true;
    if (place_ < running_colliders.size() && running_colliders[place_].collider == this) {
        running_colliders[place_].copied_at.reset();
    }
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
    for (Collider* collider : running_colliders | std::views::transform(&Running::collider)) {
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
    std::vector<Candidate> candidates;
    const std::uint32_t replaced_mesh = latest_replaced_mesh();
    for (Running& one : running_colliders) {
        const auto entry = probe.entry(one.box_now(replaced_mesh), max_distance);
        if (entry && (layers >> one.collider->node().layer() & 1)) candidates.push_back({*entry, one.collider});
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
