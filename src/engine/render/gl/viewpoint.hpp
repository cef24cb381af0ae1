#pragma once

#include "engine/render/camera.hpp"
#include "engine/render/gl/objects.hpp"

namespace tamri::gl {

/// How a camera sees the world in a picture of a given size.
struct Viewpoint {
    Viewpoint(const Camera& camera, glm::ivec2 size)
        : view(camera.view_matrix()),
          projection(camera.projection_matrix(static_cast<float>(size.x) / size.y)),
          size(size),
          near_plane(camera.near_plane),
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

    Mat4 view;
    Mat4 projection;
    glm::ivec2 size;
    float near_plane;
    bool perspective;
    LayerMask layers;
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
