#include <algorithm>

#include "engine/scene/clock.hpp"
#include "engine/ui/kit.hpp"
#include "engine/ui/layout.hpp"

namespace tamri::ui {
namespace {

constexpr float kWheelStep = 130;
/// The part of its speed that a list has left after a second.
constexpr float kGlide = 0.06f;
// In design units a second.
constexpr float kRestingSpeed = 20, kRushingSpeed = 400, kTopSpeed = 12000;
/// How much the latest frame of a drag counts towards its speed.
constexpr float kSpeedResponse = 0.5f;
constexpr float kIndicatorWidth = 6, kIndicatorInset = 4, kShortestIndicator = 64;

/// Shows how much of the content is in view, and where.
class Indicator : public Graphic {
public:
    Indicator(const ScrollView& view, ScrollView::Axis axis) : Graphic(theme::kTrack), view_(view), axis_(axis) {}

    void paint(Painter& painter) const override {
        const float range = view_.range();
        if (range <= 0) return;
        const Rect area = painter.area();
        const bool vertical = axis_ == ScrollView::Axis::Vertical;
        const float way = (vertical ? area.height : area.width) - 2 * theme::kTightGap;
        const float length = std::min(std::max(way * way / (way + range), kShortestIndicator), way);
        const float start = theme::kTightGap + (way - length) * view_.offset() / range;
        const Rect bar = vertical
                             ? Rect{area.width + beyond_edge(), area.height - start - length, kIndicatorWidth, length}
                             : Rect{start, kIndicatorInset, length, kIndicatorWidth};
        painter.draw({.rect = bar, .color = color(), .corner_radius = Panel::kRound});
    }

private:
    /// It keeps off the rows by lying in the padding of a surface around the view, if there is one.
    float beyond_edge() const {
        constexpr float kInside = -kIndicatorWidth - kIndicatorInset;
        Box& own = Box::of(view_.node());
        if (own.arrangement().padding.right > 0) return kInside;
        for (Box* around = Layout::parent_of(own); around; around = Layout::parent_of(*around)) {
            const Arrangement& arrangement = around->arrangement();
            if (arrangement.kind != Arrangement::Kind::Column) break;
            if (arrangement.padding.right >= theme::kGap) return theme::kTightGap;
        }
        return kInside;
    }

    const ScrollView& view_;
    ScrollView::Axis axis_;
};

}  // namespace

void ScrollView::show(Node& content, Axis axis) {
    content_ = content;
    axis_ = axis;
    Box& box = Box::of(node());
    box.scroll_axis_ = axis == Axis::Vertical ? 1 : 0;
    box.set_clips(true);
    group(node(), "Indicator").floating().node().add<Indicator>(*this, axis);
}

float ScrollView::range() const {
    Box& box = Box::of(node());
    Layout::settle(box);
    Layout::arrange(box);
    return box.scroll_range_;
}

float ScrollView::offset() const {
    const float limit = range();
    return std::min(Box::of(node()).scroll_, limit);
}

void ScrollView::set_offset(float offset) {
    speed_ = 0;
    scroll_to(offset);
}

bool ScrollView::scroll_to(float offset) {
    // Going back to the start, as a list does whenever it is filled anew, needs no layout.
    offset = offset > 0 ? std::min(offset, range()) : 0;
    Box& box = Box::of(node());
    if (std::exchange(box.scroll_, offset) == offset) return false;
    box.redraw();
    return true;
}

void ScrollView::reveal(Node& row) {
    Box& box = Box::of(node());
    const Rect target = Box::of(row).screen_rect();
    const Frame frame = Layout::settle(box);
    const Rect window = frame.to_screen(Layout::inside(box));
    const bool vertical = axis_ == Axis::Vertical;
    const float before = vertical ? target.max().y - window.max().y : window.x - target.x;
    const float beyond = vertical ? window.y - target.y : target.max().x - window.max().x;
    // Of a row that is larger than the window, the start is shown.
    const float step = before > 0 ? -before : std::clamp(beyond, 0.f, -before);
    set_offset(offset() + step / pixels_per_unit());
}

void ScrollView::update() {
    if (dragging_ || speed_ == 0) return;
    const float seconds = frame_clock().real_delta;
    if (seconds <= 0) return;
    speed_ *= std::pow(kGlide, seconds);
    if (std::abs(speed_) < kRestingSpeed || !scroll_to(offset() + speed_ * seconds)) speed_ = 0;
}

bool ScrollView::takes_drag(Vec2 direction) const {
    const bool vertical = std::abs(direction.y) > std::abs(direction.x);
    return vertical == (axis_ == Axis::Vertical) && range() > 0;
}

void ScrollView::on_drag(Vec2, Vec2 step) {
    dragging_ = true;
    const float distance = (axis_ == Axis::Vertical ? step.y : -step.x) / pixels_per_unit();
    scroll_to(offset() + distance);
    const float seconds = frame_clock().real_delta;
    if (seconds > 0) speed_ = glm::mix(speed_, std::clamp(distance / seconds, -kTopSpeed, kTopSpeed), kSpeedResponse);
}

bool ScrollView::on_wheel(float notches) {
    speed_ = 0;
    return scroll_to(offset() - notches * kWheelStep);
}

// A finger that stops a rushing list does not mean the row that happens to be under it.
bool ScrollView::intercepts_press() {
    return std::abs(std::exchange(speed_, 0)) > kRushingSpeed;
}

}  // namespace tamri::ui
