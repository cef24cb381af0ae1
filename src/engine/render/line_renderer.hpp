#pragma once

#include <vector>

#include "engine/render/material.hpp"
#include "engine/scene/node.hpp"

namespace tamri {

/// Draws an unlit line through points, as a ribbon that faces the camera, with round joints and ends.
class LineRenderer : public Component {
public:
    struct Style {
        Color color = colors::kWhite;
        float width = 0.01f;
        bool width_in_pixels = false;  ///< otherwise in world units
        bool local = false;            ///< the points move with the node; otherwise they are in the world
        bool on_top = false;           ///< drawn over what lies in front of it
        bool operator==(const Style&) const = default;
    };

    LineRenderer() = default;
    explicit LineRenderer(Style style, std::vector<Vec3> points = {});
    /// The running line renderers, in the order in which they are drawn.
    static const std::vector<LineRenderer*>& all();

    const Style& style() const { return style_; }
    void set_style(const Style& style);
    const std::vector<Vec3>& points() const { return points_; }
    void set_points(std::vector<Vec3> points);
    void add_point(Vec3 point);
    /// Grows with every change of style or points.
    std::uint32_t revision() const { return revision_; }

    void on_enable() override;
    void on_disable() override;
    void on_transform_changed() override;

private:
    Style style_;
    std::vector<Vec3> points_;
    std::uint32_t revision_ = 0;
};

}  // namespace tamri
