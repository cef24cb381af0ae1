#pragma once

#include <vector>

#include "engine/render/texture.hpp"
#include "engine/scene/component.hpp"

namespace tamri {

/// A flat rectangle on the screen: everything in the interface is made of these. All lengths are pixels.
struct Quad {
    Rect rect;
    Color color = colors::kWhite;  ///< multiplies the texture
    TexturePtr texture;
    Rect uv{0, 0, 1, 1};
    float corner_radius = 0;
    float outline = 0;   ///< above 0, only a band of this width along the edge is drawn
    float softness = 0;  ///< the edge fades over this width, for shadows
    float sweep = 1;     ///< below 1, only this fraction of a turn is drawn, clockwise from the top
    float rotation = 0;  ///< degrees counter-clockwise about the centre
    Rect clip{0, 0, 1e6f, 1e6f};
};

/// Something flat that is drawn on the screen among the cameras. It calls Screen::request_redraw when it changes.
class Overlay : public Component {
public:
    /// The running overlays.
    static const std::vector<Overlay*>& all();

    /// See Camera::order.
    virtual int order() const = 0;
    /// Appends its quads, from back to front.
    virtual void paint(std::vector<Quad>& quads) = 0;

    void on_enable() override;
    void on_disable() override;
};

}  // namespace tamri
