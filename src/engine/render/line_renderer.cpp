/*
 * Keeps the enabled line renderers in the order of enabling, which is their drawing order, and
 * calls note_change when one comes, goes, moves or changes. A new style or new points also take
 * its result as the revision; a moved node leaves that alone, since the line's own data are the
 * same.
 */
#include "engine/render/line_renderer.hpp"

#include "engine/render/changes.hpp"

namespace tamri {
namespace {

std::vector<LineRenderer*> running_lines;

}  // namespace

LineRenderer::LineRenderer(Style style, std::vector<Vec3> points)
    : style_(style), points_(std::move(points)), revision_(note_change()) {}

const std::vector<LineRenderer*>& LineRenderer::all() {
    return running_lines;
}

void LineRenderer::set_style(const Style& style) {
    if (style == style_) return;
    style_ = style;
    revision_ = note_change();
}

void LineRenderer::set_points(std::vector<Vec3> points) {
    if (points == points_) return;
    points_ = std::move(points);
    revision_ = note_change();
}

void LineRenderer::add_point(Vec3 point) {
    points_.push_back(point);
    revision_ = note_change();
}

void LineRenderer::on_enable() {
    running_lines.push_back(this);
    note_change();
}

void LineRenderer::on_disable() {
    std::erase(running_lines, this);
    note_change();
}

void LineRenderer::on_transform_changed() {
    note_change();
}

}  // namespace tamri
