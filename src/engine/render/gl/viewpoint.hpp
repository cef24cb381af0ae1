#pragma once

#include <algorithm>
#include <limits>

#include "engine/render/camera.hpp"
#include "engine/render/gl/objects.hpp"

namespace tamri::gl {

/// Distances in front of a camera, from the nearest to the farthest.
struct Depths {
    float nearest = std::numeric_limits<float>::max();
    float farthest = std::numeric_limits<float>::lowest();

    bool empty() const { return nearest > farthest; }
    void add(float near, float far) {
        nearest = std::min(nearest, near);
        farthest = std::max(farthest, far);
    }
    void add(const Depths& other) { add(other.nearest, other.farthest); }
};

/// How a camera sees the world in a picture of a given size.
struct Viewpoint {
    Viewpoint(const Camera& camera, glm::ivec2 size)
        : view(camera.view_matrix()),
          projection(camera.projection_matrix(static_cast<float>(size.x) / size.y)),
          size(size),
          near_plane(camera.near_plane),
          far_plane(camera.far_plane),
          depths{camera.near_plane, camera.far_plane},
          perspective(!camera.orthographic),
          layers(camera.layers) {}

    bool sees(const Node& node) const { return (layers & layer_bit(node.layer())) != 0; }

    /// The size in the world of one pixel, `distance` in front of the camera.
    float pixel_size(float distance) const { return (perspective ? distance : 1) * 2 / (projection[1][1] * size.y); }

    /// For a point along the camera's axes: pixels in x and y, and in z the depth, from -1 to 1.
    Vec3 project(Vec3 seen) const {
        const Vec4 clip = projection * Vec4(seen, 1);
        return {(Vec2(clip) / clip.w + 1.f) / 2.f * Vec2(size), clip.z / clip.w};
    }

    /// The pixels of the picture that a box of projected points touches.
    Region pixels_of(const Bounds& projected) const {
        const auto within = [&](Vec2 point) { return glm::clamp(point, Vec2(0), Vec2(size)); };
        return {within(glm::floor(Vec2(projected.min))), within(glm::ceil(Vec2(projected.max)))};
    }

    /// The same view, narrowed to a part of the picture.
    Viewpoint cropped(const Region& region) const {
        const Vec2 part = region.size();
        Mat4 crop(1);
        crop[0].x = size.x / part.x;
        crop[1].y = size.y / part.y;
        crop[3] = Vec4(Vec2(size - region.low - region.high) / part, 0, 1);
        Viewpoint narrowed = *this;
        narrowed.projection = crop * projection;
        narrowed.size = region.size();
        return narrowed;
    }

    /// The same view, with the values of a depth buffer spread over what lies within `held` alone, and a little more,
    /// as far as the camera's planes reach. What a picture holds often spans a small part of the distance from one
    /// plane to the other, and then 16 bits tell apart layers that lie close.
    Viewpoint fitted(const Depths& held) const {
        if (held.empty()) return *this;
        // Bounds are rounded, and even a flat picture needs some room.
        const float room = std::max((held.farthest - held.nearest) / 64, std::abs(held.farthest) * 1e-4f);
        const float near = std::max(held.nearest - room, near_plane);
        const float far = std::min(held.farthest + room, far_plane);
        if (!(near < far)) return *this;
        Viewpoint narrowed = *this;
        narrowed.depths = {near, far};
        // Only the row that gives the depth changes: a cropped projection scales and moves x and y alone.
        narrowed.projection[2][2] = perspective ? (far + near) / (far - near) : 2 / (far - near);
        narrowed.projection[3][2] = perspective ? -2 * far * near / (far - near) : -(far + near) / (far - near);
        return narrowed;
    }

    /// The bits that the depth buffer needs: 16 if neighbouring values at the far end of its depths lie no farther
    /// apart than an eighth of a pixel, or than they would in 24 bits spread from the camera's near plane to its far.
    int depth_bits() const {
        const float far = depths.farthest;
        const float enough = std::max(depth_step({near_plane, far_plane}, 24, far), pixel_size(far) / 8);
        return depth_step(depths, 16, far) <= enough ? 16 : 24;
    }

    Mat4 view;
    Mat4 projection;
    glm::ivec2 size;
    float near_plane;
    float far_plane;
    Depths depths;  ///< that the projection spreads over the values of a depth buffer
    bool perspective;
    LayerMask layers;

private:
    /// How far apart, `distance` in front of the camera, neighbouring values of a depth buffer of `bits` lie when
    /// spread over `spread`.
    float depth_step(const Depths& spread, int bits, float distance) const {
        const float range = spread.farthest - spread.nearest;
        const float across = perspective ? distance * distance * range / (spread.farthest * spread.nearest) : range;
        return across / static_cast<float>((1 << bits) - 1);
    }
};

/// Which shortcuts a picture may take.
struct Quality {
    float tolerance = 0;     ///< how many pixels a detail level may be off
    int samples = 0;         ///< per pixel
    int occlusion_cell = 0;  ///< hidden triangles are looked for on a grid of so many pixels; 0 leaves them in
    int portions = 1;  ///< a software driver fills the pixels of one portion of triangles while it sets up the next
    /// Round meshes of one colour are drawn as balls, a point each, with no triangles to set up. Only for pictures of
    /// one sample to the pixel: the edge of a ball is not smoothed.
    bool balls = false;
    /// A picture of one sample to the pixel and many triangles is drawn in two halves at once, by two contexts: a
    /// software driver sets triangles up on the thread that calls it.
    bool halves = false;
};

}  // namespace tamri::gl
