#pragma once

#include <array>

#include "engine/render/mesh_renderer.hpp"
#include "viewer/model.hpp"

namespace tamri {

/// The share of the screen's width and height that the mini-map's picture takes, in its bottom left corner.
inline constexpr Vec2 kMiniMapViewport{0.24f, 0.135f};

/// The mini-map: a small figure that is seen as the body is, and whose regions light up for the selected structures.
/// Its node turns with the pivot, and carries the mini-map's camera round the figure.
class CameraSynchronization : public Component {
public:
    static inline Handle<CameraSynchronization> instance;
    /// The region that the label mode marks; the module that loads a label model sets it.
    static std::optional<std::string> label_region;

    std::vector<Handle<MeshRenderer>> littleMap;  ///< each is named after its region
    std::array<MaterialPtr, 2> littleMapTexture;  ///< a region's look: normal, then lit
    Handle<Node> little_model;
    Handle<Node> stand;  ///< the figure's parent, which is kept still while this node turns

    void clear_regions();
    /// Also ends multi-select.
    void FlushLittleMapShow();
    /// Lays the figure on its side at the right of the screen, or stands it on its head at the left.
    void Rotate_screen();

    void start() override { instance = this; }
    void update() override;

private:
    void follow_pivot();
    void follow_selection();
    void light_only(const std::vector<std::string>& regions);

    Quat followed_rotation_ = kNoRotation;
};

/// Gives a camera's target the size of the screen.
class ChangeRenderTexture : public Component {
public:
    TexturePtr renderTexture;

    void start() override;
};

}  // namespace tamri
