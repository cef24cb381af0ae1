#include "engine/ui/box.hpp"

#include "engine/render/screen.hpp"
#include "engine/ui/layout.hpp"

namespace tamri::ui {

Box& Box::of(Node& node) {
    if (Box* box = node.get<Box>()) return *box;
    Box& box = node.add<Box>();
    box.placement_.anchor_min = anchor::kBottomLeft;
    box.placement_.anchor_max = anchor::kTopRight;
    return box;
}

void Box::set_placement(const Placement& placement) {
    if (std::exchange(placement_, placement) != placement) invalidate();
}

void Box::set_size(Vec2 size) {
    if (std::exchange(placement_.size, size) != size) invalidate();
}

void Box::set_arrangement(const Arrangement& arrangement) {
    if (std::exchange(arrangement_, arrangement) != arrangement) invalidate();
}

void Box::set_opacity(float opacity) {
    if (std::exchange(opacity_, opacity) != opacity) redraw();
}

void Box::set_clips(bool clips) {
    if (std::exchange(clips_, clips) != clips) redraw();
}

void Box::set_takes_input(bool takes_input) {
    takes_input_ = takes_input;
}

// Layout only fills in what the box remembers, so asking for it leaves the box as it was.

Vec2 Box::size() const {
    Layout::settle(const_cast<Box&>(*this));
    return rect_.size();
}

Rect Box::screen_rect() const {
    const Frame frame = Layout::settle(const_cast<Box&>(*this));
    return frame.to_screen(Rect{0, 0, rect_.width, rect_.height});
}

void Box::move_to_screen(Vec2 point) {
    Box* parent = Layout::parent_of(*this);
    if (!parent) return;
    const Frame frame = Layout::settle(*this);
    const Frame around = Layout::settle(*parent);
    const Vec2 step = around.to_local(point) - around.to_local(frame.to_screen(rect_.size() * placement_.pivot));
    // Something that follows a point at rest must not keep the screen busy with rounding errors.
    constexpr float kLeastStep = 0.01f;
    const float distance = glm::length(step);
    if (std::isfinite(distance) && distance > kLeastStep)
        node().set_local_position(node().local_position() + Vec3(step, 0));
}

void Box::on_transform_changed() {
    const Transform& now = node().local();
    const Transform seen = std::exchange(seen_transform_, now);
    if (seen.position != now.position || seen.rotation != now.rotation || seen.scale != now.scale) redraw();
}

void Box::on_children_changed() {
    children_known_ = false;
    invalidate();
}

void Box::redraw() const {
    if (node().active_in_hierarchy()) screen().request_redraw();
}

void Box::invalidate() {
    redraw();
    for (Box* box = this; box; box = box->parent_) {
        box->natural_width_.reset();
        box->measured_.reset();
        box->arranged_ = false;
        // A parent that has not yet seen this child, or has lost it, was told so.
        if (!box->node().active() || !box->parent_ || &box->parent_->node() != box->node().parent()) break;
    }
}

}  // namespace tamri::ui
