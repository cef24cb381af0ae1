#pragma once

#include <sigc++/signal.h>
#include <optional>

#include "engine/render/camera.hpp"
#include "engine/render/mesh.hpp"
#include "engine/scene/node.hpp"

namespace tamri {

class MeshRenderer;
class TriangleTree;
struct OrientedBox;

struct RayHit {
    Handle<Node> node;
    float distance = 0;
    Vec3 point{0};
    Vec3 normal{0};
    Vec2 uv{0};  ///< both are zero unless the mesh that was hit has that set
    Vec2 uv2{0};
};

/// A shape at its node that rays can hit while the component runs. Moving or hiding one rebuilds nothing large.
class Collider : public Component {
public:
    virtual Bounds local_bounds() const = 0;
    const Bounds& world_bounds() const;

    /// The nearest hit within `limit` lengths of the ray's direction. Of it only the distance, the normal (in the
    /// node's own space, like the ray) and the texture coordinates are filled in. A ray from inside a box or sphere
    /// misses it.
    virtual std::optional<RayHit> hit(const Ray& local_ray, float limit) const = 0;
    virtual bool touches(const OrientedBox& box) const = 0;

    void on_enable() override;
    void on_disable() override;
    void on_transform_changed() override;

private:
    std::size_t place_ = 0;  ///< among the running colliders
    mutable bool moved_ = true;
    mutable Bounds known_local_, known_world_;
};

/// The triangles of a mesh at full detail, hit from either side.
class MeshCollider : public Collider {
public:
    /// Without a mesh of its own it takes, whenever a ray is cast, the one that its node's MeshRenderer shows then.
    /// `triangles`, if given, are the boxes of that mesh, built ahead.
    explicit MeshCollider(MeshPtr mesh = nullptr, std::shared_ptr<const TriangleTree> triangles = nullptr);
    ~MeshCollider() override;

    const MeshPtr& mesh() const;
    Bounds local_bounds() const override;
    std::optional<RayHit> hit(const Ray& local_ray, float limit) const override;
    bool touches(const OrientedBox& box) const override;

private:
    const TriangleTree& tree() const;

    MeshPtr mesh_;
    mutable Handle<MeshRenderer> renderer_;
    mutable std::shared_ptr<const TriangleTree> tree_;
};

class BoxCollider : public Collider {
public:
    explicit BoxCollider(Vec3 size, Vec3 centre = Vec3(0));
    Bounds local_bounds() const override { return box_; }
    std::optional<RayHit> hit(const Ray& local_ray, float limit) const override;
    bool touches(const OrientedBox& box) const override;

private:
    Bounds box_;
};

class SphereCollider : public Collider {
public:
    explicit SphereCollider(float radius, Vec3 centre = Vec3(0));
    Bounds local_bounds() const override;
    std::optional<RayHit> hit(const Ray& local_ray, float limit) const override;
    bool touches(const OrientedBox& box) const override;

private:
    float radius_;
    Vec3 centre_;
};

/// A box at its node that reports, in every fixed step, each collider that reaches into it. Rays pass through it.
class TriggerVolume : public Component {
public:
    explicit TriggerVolume(Vec3 size) : size_(size) {}
    sigc::signal<void(Collider&)> touched;

    void fixed_update() override;

private:
    Vec3 size_;
};

/// The nearest hit on a collider whose node is in one of `layers`.
std::optional<RayHit> cast_ray(const Ray& ray, LayerMask layers = kAllLayers, float max_distance = 1e9f);
/// The nearest hit among what `camera` sees at a screen point.
inline std::optional<RayHit> cast_ray(const Camera& camera, Vec2 screen_point) {
    return cast_ray(camera.screen_ray(screen_point), camera.layers, camera.far_plane);
}

}  // namespace tamri
