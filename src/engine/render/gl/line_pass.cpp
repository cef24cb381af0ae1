/*
 * Turns the points of each seen line into ribbons of two triangles a segment, laid out in pixels
 * of the whole picture, and lets the shader cut rounded, soft-edged capsules out of them. `gather`
 * must run before the draws: it fills the one vertex stream, first with lines tested for depth and
 * then with those on top, and keeps the two counts that the draws use as ranges. `depths` needs
 * none of this and reads the scene anew.
 */
#include "engine/render/gl/line_pass.hpp"

#include "engine/render/line_renderer.hpp"

namespace tamri::gl {
namespace {

// Each segment is a capsule on the screen. Its coordinates are pixels along and across it, from its start.
constexpr const char* kShader = R"(
VARYING vec2 place;
flat VARYING vec4 color;
flat VARYING vec4 shape;       // length, radius at the start, radius at the end, unused
flat VARYING vec4 neighbours;  // the point before the start and the one after the end

#ifdef VERTEX
layout(location = 0) in vec4 a_position;
layout(location = 1) in vec4 a_place;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_shape;
layout(location = 4) in vec4 a_neighbours;
uniform vec4 part;

void main() {
    gl_Position = vec4((a_position.xy - part.xy) / part.zw * 2.0 - 1.0, a_position.z, 1.0);
    place = a_place.xy;
    color = vec4(a_color.rgb * a_color.a, a_color.a);
    shape = a_shape;
    neighbours = a_neighbours;
}
#else
uniform float least_coverage;
const float kTie = 0.01;

float distance_to(vec2 from, vec2 to) {
    vec2 along = to - from;
    return length(place - from - along * clamp(dot(place - from, along) / max(dot(along, along), 1e-6), 0.0, 1.0));
}

void main() {
    vec2 end = vec2(shape.x, 0.0);
    float own = distance_to(vec2(0.0), end);
    float radius = mix(shape.y, shape.z, clamp(place.x / max(shape.x, 1e-3), 0.0, 1.0));
    float covered = clamp(radius + 0.5 - own, 0.0, min(1.0, 2.0 * radius));

    // At a joint each pixel belongs to the nearer segment, so that none is blended twice.
    bool taken_before = neighbours.xy != vec2(0.0) && distance_to(neighbours.xy, vec2(0.0)) < own + kTie;
    bool taken_after = distance_to(end, neighbours.zw) <= own - kTie;
    if (taken_before || taken_after || covered <= least_coverage) discard;
    fragment = color * covered;
}
#endif
)";

/// Points that lie closer than this on the screen count as one.
constexpr float kShortestSegment = 0.5f;

// The fields stand in the order of the shader's inputs 0 to 4. All but the position and place are
// the same in the six corners of a segment, as the shader reads them flat.
struct Vertex {
    Vec4 position;
    Vec4 place;
    Color color;
    Vec4 shape;
    Vec4 neighbours;
};

// A point in pixels of the whole picture; its radius is in pixels too, while its depth is that of
// the projection.
struct ScreenPoint {
    Vec2 at;
    float depth;
    float radius;
};

ScreenPoint on_screen(Vec3 seen, const LineRenderer::Style& style, const Viewpoint& viewpoint) {
    // How long a pixel is at that distance, in units of the view. A width of 0.1 where a pixel is
    // 0.01 gives a radius of 5 pixels.
    const float pixel = viewpoint.pixel_size(seen.z);
    const float radius = style.width / 2 / (style.width_in_pixels ? 1 : pixel);
    // The depth of the near side of a tube, so that a line that runs along a surface does not sink into it.
    const float lifted = std::max(seen.z - (radius + 1) * pixel, viewpoint.near_plane);
    // Rounding at the near plane could give a little less than -1, and the ribbon would be clipped
    // away.
    const float depth = std::max(viewpoint.project({0, 0, lifted}).z, -1.f);
    return {viewpoint.project(seen), depth, radius};
}

/// The stretches of the line that lie in front of the camera.
std::vector<std::vector<ScreenPoint>> visible_stretches(const LineRenderer& line, const Viewpoint& viewpoint) {
    const Mat4 to_view = line.style().local ? viewpoint.view * line.node().world_matrix() : viewpoint.view;
    const float near = viewpoint.near_plane;
    // The first stretch may stay empty, if the line starts behind the camera or has no points;
    // `add_lines` then makes no segment of it.
    std::vector<std::vector<ScreenPoint>> stretches(1);
    const auto add = [&](Vec3 seen) {
        const ScreenPoint point = on_screen(seen, line.style(), viewpoint);
        std::vector<ScreenPoint>& stretch = stretches.back();
        if (!std::isfinite(point.at.x + point.at.y)) return;
        // Measured from the last point kept, not the last one seen, so a run of tiny steps still
        // adds a point once they come to half a pixel.
        if (stretch.empty() || glm::distance(stretch.back().at, point.at) >= kShortestSegment) stretch.push_back(point);
    };
    std::optional<Vec3> last;
    for (const Vec3& point : line.points()) {
        const Vec3 seen = to_view * Vec4(point, 1);
        // The two depths lie on different sides of the plane, so the division below is never by
        // zero. With the plane at 0.1, going from -0.9 to 1.1 cuts at (0.1 + 0.9) / 2 = 0.5 of the
        // way.
        if (last && (last->z < near) != (seen.z < near)) {
            // Coming back into view starts a new stretch; otherwise the cut points would be joined
            // by a segment that the line does not have.
            if (last->z < near) stretches.emplace_back();
            add(glm::mix(*last, seen, (near - last->z) / (seen.z - last->z)));
        }
        if (seen.z >= near) add(seen);
        last = seen;
    }
    return stretches;
}

/// The segment from point `index` to the next. A stretch of one point is a dot.
void add_segment(const std::vector<ScreenPoint>& points, int index, Color color, std::vector<Vertex>& vertices) {
    // Clamped at both ends: before the first point comes the first itself, which gives the zero
    // offset that the shader reads as no neighbour.
    const auto point = [&](int offset) { return points[std::clamp<int>(index + offset, 0, points.size() - 1)]; };
    const ScreenPoint ends[] = {point(0), point(1)};
    const float length = glm::distance(ends[0].at, ends[1].at);
    const Vec2 along = length > 0 ? (ends[1].at - ends[0].at) / length : Vec2(1, 0);
    const glm::mat2 axes(along, Vec2(-along.y, along.x));
    // A vector times the matrix, not the reverse, is its transpose at work: it turns screen
    // offsets into distances along and across the segment.
    const Vec4 neighbours((point(-1).at - ends[0].at) * axes, (point(2).at - ends[0].at) * axes);

    for (const auto [end, side] : {std::pair(0, -1), {0, 1}, {1, 1}, {0, -1}, {1, 1}, {1, -1}}) {
        // A pixel beyond the radius leaves room for the soft edge, which ends half a pixel outside
        // it. A segment 10 long with radii of 2 spans -3 to 13 along and -3 to 3 across.
        const float reach = ends[end].radius + 1;
        const Vec2 place(end == 0 ? -reach : length + reach, side * reach);
        vertices.push_back({.position = {ends[0].at + axes * place, ends[end].depth, 1},
                            .place = {place, 0, 0},
                            .color = color,
                            .shape = {length, ends[0].radius, ends[1].radius, 0},
                            .neighbours = neighbours});
    }
}

void add_lines(const Viewpoint& viewpoint, bool on_top, std::vector<Vertex>& vertices) {
    for (const LineRenderer* line : LineRenderer::all()) {
        const LineRenderer::Style& style = line->style();
        if (style.on_top != on_top || style.color.a <= 0 || !viewpoint.sees(line->node())) continue;
        for (const auto& stretch : visible_stretches(*line, viewpoint)) {
            // Three points make two segments, one point makes a dot, and none makes nothing.
            const int segments = stretch.size() > 1 ? stretch.size() - 1 : stretch.size();
            for (int index = 0; index < segments; ++index) add_segment(stretch, index, style.color, vertices);
        }
    }
}

}  // namespace

// Takes the depths of the points themselves, without the width or the lift towards the camera.
// Between two points depth changes evenly, so the points in view and the cuts at the near plane
// bound the whole line.
Depths LinePass::depths(const Viewpoint& viewpoint) {
    Depths held;
    for (const LineRenderer* line : LineRenderer::all()) {
        const LineRenderer::Style& style = line->style();
        if (style.color.a <= 0 || !viewpoint.sees(line->node())) continue;
        const Mat4 to_view = style.local ? viewpoint.view * line->node().world_matrix() : viewpoint.view;
        const float near = viewpoint.near_plane;
        std::optional<float> last;
        for (const Vec3& point : line->points()) {
            const float z = Vec3(to_view * Vec4(point, 1)).z;
            if (z >= near) held.add(z, z);
            // Where a line passes the near plane, it is cut there.
            if (last && (*last < near) != (z < near)) held.add(near, near);
            last = z;
        }
    }
    return held;
}

Region LinePass::gather(const Viewpoint& viewpoint) {
    std::vector<Vertex> vertices;
    add_lines(viewpoint, false, vertices);
    // Everything before this index is tested for depth, everything from it on is drawn on top.
    vertices_in_depth_ = vertices.size();
    add_lines(viewpoint, true, vertices);
    vertices_on_top_ = vertices.size() - vertices_in_depth_;
    // Both counts are zero by now, so the draws that follow do nothing with what an earlier call
    // uploaded.
    if (vertices.empty()) return {};

    stream_.upload(vertices);
    Bounds touched;
    for (const Vertex& vertex : vertices) touched.add(Vec3(vertex.position));
    return viewpoint.pixels_of(touched);
}

// Draws the same vertices twice: first their colours without writing depth, then the depth alone
// of pixels more than half covered. It leaves both masks on and the depth test off.
void LinePass::draw_in_depth(const Region& part) {
    if (vertices_in_depth_ == 0) return;
    use_program(part, 0);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    stream_.draw(0, vertices_in_depth_);

    // The soft edges leave no depth: they would cut a halo out of what is drawn later.
    use_program(part, 0.5f);
    glDepthMask(GL_TRUE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    stream_.draw(0, vertices_in_depth_);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_DEPTH_TEST);
}

// Sets no depth state of its own, and so relies on the test being off, as `draw_in_depth` leaves
// it.
void LinePass::draw_on_top(const Region& part) {
    if (vertices_on_top_ == 0) return;
    use_program(part, 0);
    stream_.draw(vertices_in_depth_, vertices_on_top_);
}

// The program is built at the first draw. As the vertices are in pixels of the whole picture,
// `part` alone moves them into the viewport, and one `gather` serves several parts: with a part
// from 100 and 200 wide, pixel 200 lands at 0, the middle.
void LinePass::use_program(const Region& part, float least_coverage) {
    if (!program_) program_.emplace(kShader);
    program_->use();
    program_->set("part", Vec4(part.low, part.size()));
    program_->set("least_coverage", least_coverage);
}

}  // namespace tamri::gl
