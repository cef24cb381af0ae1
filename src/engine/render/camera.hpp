#pragma once

#include <cstdint>
#include <optional>

#include "engine/render/texture.hpp"
#include "engine/scene/node.hpp"

namespace tamri {

/// A set of node layers, one bit each.
using LayerMask = std::uint32_t;
inline constexpr LayerMask kAllLayers = ~LayerMask{0};
constexpr LayerMask layer_bit(int layer) {
    return LayerMask{1} << layer;
}

/// A soft vertical gradient behind what a camera sees.
struct Backdrop {
    Color top = colors::kBlack;
    Color bottom = colors::kBlack;
    bool operator==(const Backdrop&) const = default;
};

/// Draws the world as seen along its node's +z. The lights travel with it.
///
/// Its fields may be written at any time: the renderer notices the change.
class Camera : public Component {
public:
    static constexpr const char* kMainTag = "MainCamera";
    /// The first running camera whose node has the tag kMainTag, or null.
    static Camera* main();
    /// The running cameras.
    static const std::vector<Camera*>& all();

    float field_of_view = 60;  ///< vertical, in degrees
    bool orthographic = false;
    float orthographic_size = 5;  ///< half the height that it sees
    float near_plane = 0.05f;
    float far_plane = 200;

    Rect viewport{0, 0, 1, 1};  ///< in fractions of the screen or target
    /// Cameras and overlays are drawn in ascending order. Canvases start at 100.
    int order = 0;
    LayerMask layers = layer_bit(0);
    /// Without one, the camera draws over what was drawn before it.
    std::optional<Backdrop> backdrop;
    bool allow_multisampling = true;
    /// Drawn into instead of the screen, before everything that goes to the screen.
    TexturePtr target;

    /// The viewport in pixels.
    Rect pixel_rect() const;
    float aspect() const;
    /// From the world to the camera's own axes. The scale of its node has no effect.
    Mat4 view_matrix() const;
    /// From the camera's own axes to a cube from -1 to 1, for a picture `aspect` times as wide as it is high.
    Mat4 projection_matrix(float aspect) const;

    /// Pixels in x and y, and the distance in front of the camera in z.
    Vec3 world_to_screen(Vec3 point) const;
    Vec3 screen_to_world(Vec3 point) const;
    Ray screen_ray(Vec2 point) const;

    /// What this camera alone sees now, at any size, in full quality.
    Image capture(int width, int height);

    void on_enable() override;
    void on_disable() override;
};

}  // namespace tamri
