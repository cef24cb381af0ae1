/*
 * Converts between the world, a camera's own axes and pixels, and keeps the list of running
 * cameras. pixel_rect gives the shape, aspect follows from it, and half_extent turns that into the
 * visible size at a distance, on which both point conversions rest. screen_ray in turn is laid
 * through two points from screen_to_world.
 */
#include "engine/render/camera.hpp"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/base/error.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/screen.hpp"

namespace tamri {
namespace {

std::vector<Camera*> running_cameras;

/// Half the width and height of what `camera` sees at `distance`.
Vec2 half_extent(const Camera& camera, float distance) {
    // In perspective this grows with distance: 60 degrees at distance 10 give 10 * tan(30°) =
    // 5.77. An orthographic view has one size at every depth.
    const float half_height =
        camera.orthographic ? camera.orthographic_size : distance * std::tan(glm::radians(camera.field_of_view) / 2);
    return {half_height * camera.aspect(), half_height};
}

/// A viewport may be worked out from a document's numbers, and so be endless or no number at all.
Vec2 within_reach(Vec2 corner) {
    static constexpr float kReach = 16;
    // NaN compares false with both limits, so clamp alone would let it through.
    const auto limit = [](float share) { return std::isnan(share) ? 0 : std::clamp(share, -kReach, kReach); };
    return {limit(corner.x), limit(corner.y)};
}

}  // namespace

Camera* Camera::main() {
    const auto found =
        std::ranges::find_if(running_cameras, [](const Camera* camera) { return camera->node().tag() == kMainTag; });
    return found == running_cameras.end() ? nullptr : *found;
}

const std::vector<Camera*>& Camera::all() {
    return running_cameras;
}

Rect Camera::pixel_rect() const {
    const Vec2 whole = target ? Vec2(target->width(), target->height()) : screen().size();
    // Rounding the corners, not the size, makes adjoining viewports share an edge: split at 1/3,
    // 100 pixels become 33 and 67.
    const Vec2 low = glm::round(within_reach(viewport.min()) * whole);
    const Vec2 high = glm::round(within_reach(viewport.max()) * whole);
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

float Camera::aspect() const {
    const Rect rect = pixel_rect();
    return rect.empty() ? 1 : rect.width / rect.height;
}

Mat4 Camera::view_matrix() const {
    return glm::translate(glm::mat4_cast(glm::conjugate(node().rotation())), -node().position());
}

Mat4 Camera::projection_matrix(float aspect) const {
    if (!orthographic) return glm::perspectiveLH_NO(glm::radians(field_of_view), aspect, near_plane, far_plane);
    const float half_width = orthographic_size * aspect;
    return glm::orthoLH_NO(-half_width, half_width, -orthographic_size, orthographic_size, near_plane, far_plane);
}

Vec3 Camera::world_to_screen(Vec3 point) const {
    const Vec3 seen = glm::conjugate(node().rotation()) * (point - node().position());
    const Vec2 extent = half_extent(*this, seen.z);
    const Rect rect = pixel_rect();
    // In perspective the extent is zero at the camera's own depth, where there is nothing to
    // divide by. Behind the camera it is negative, which mirrors the point; its negative z tells
    // the caller.
    if (extent.y == 0) return {rect.centre(), seen.z};
    return {rect.centre() + Vec2(seen) / extent * rect.size() / 2.f, seen.z};
}

Vec3 Camera::screen_to_world(Vec3 point) const {
    const Rect rect = pixel_rect();
    // At least one pixel, so that an empty viewport does not divide by zero.
    const Vec2 from_centre = (Vec2(point) - rect.centre()) * 2.f / glm::max(rect.size(), 1.f);
    return node().position() + node().rotation() * Vec3(from_centre * half_extent(*this, point.z), point.z);
}

Ray Camera::screen_ray(Vec2 point) const {
    const Vec3 origin = screen_to_world({point, near_plane});
    // Points one unit deeper spread out in perspective and stay parallel in an orthographic view,
    // so neither needs a case of its own.
    return {origin, glm::normalize(screen_to_world({point, near_plane + 1}) - origin)};
}

Image Camera::capture(int width, int height) {
    Renderer* renderer = screen().renderer();
    if (!renderer) throw Error("Nothing can be captured without a surface");
    return renderer->capture(*this, {width, height});
}

void Camera::on_enable() {
    running_cameras.push_back(this);
}

void Camera::on_disable() {
    std::erase(running_cameras, this);
}

}  // namespace tamri
