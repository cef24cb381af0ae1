#pragma once

#include <optional>

#include "engine/render/gl/viewpoint.hpp"

namespace tamri::gl {

/// Draws all the lines that a camera sees, in up to three calls.
class LinePass {
public:
    /// Lays out the ribbons for the draws that follow, and gives the part of the picture that they touch.
    /// How far in front of the camera the lines that it sees lie.
    static Depths depths(const Viewpoint& viewpoint);
    Region gather(const Viewpoint& viewpoint);

    // Each draws `part` of the picture into the viewport.
    /// Tested against what is there; they leave their depth, for see-through surfaces to be tested against.
    void draw_in_depth(const Region& part);
    void draw_on_top(const Region& part);

private:
    void use_program(const Region& part, float least_coverage);

    TriangleStream stream_;
    std::optional<Program> program_;
    std::size_t vertices_in_depth_ = 0;
    std::size_t vertices_on_top_ = 0;
};

}  // namespace tamri::gl
