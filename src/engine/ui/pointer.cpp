/*
 * Turns the state of the mouse or the first finger into hover, press, hold, drag, click and wheel
 * events, one round for each call of dispatch_input. A round finds the node under the point,
 * collects the running controls from there up through its ancestors, and then handles hover,
 * press, movement, release and wheel in that order. A press keeps those controls as candidates,
 * and the first one that accepts the movement takes the drag and ends another control's press.
 * Controls are held by handles that are tested again before an event, because an earlier event may
 * have destroyed them.
 */
#include <algorithm>

#include "engine/base/log.hpp"
#include "engine/base/per_run.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/interface.hpp"

namespace tamri::ui {
namespace {

/// How far a press moves before it is a drag, in design units.
constexpr float kDragThreshold = 20;

/// The controls of `node` and its ancestors, nearest first.
std::vector<Handle<Control>> controls_from(Node* node) {
    std::vector<Handle<Control>> controls;
    for (; node; node = node->parent()) {
        if (auto* control = node->get<Control>(); control && control->running()) controls.emplace_back(control);
    }
    return controls;
}

bool usable(const Handle<Control>& control) {
    return control && control->running() && control->interactable();
}

/// Runs one event of a control, unless an earlier one has destroyed it.
template <class Event>
void tell(const Handle<Control>& control, Event&& event) {
    if (Control* alive = control) guarded("an interface event", [&] { event(*alive); });
}

bool any_button(bool (Input::*state)(int) const) {
    for (int button = 0; button < Input::kButtons; ++button) {
        if ((input().*state)(button)) return true;
    }
    return false;
}

}  // namespace

/// Follows the mouse or the first finger from frame to frame, and turns what it does into the events of controls.
class Pointer {
public:
    void dispatch() {
        const Input& in = input();
        const Vec2 point = in.pointer();
        // After the last touch is gone, finger_ stays set until the point moves or a button goes
        // down, so a lifted finger leaves no hover behind.
        if (!in.touches().empty()) {
            finger_ = true;
        } else if (point != last_point_ || any_button(&Input::button_pressed)) {
            finger_ = false;
        }

        const Handle<Node> under = hit(point);
        // in_press_ still tells of the previous frame here. A press therefore keeps the answer
        // from the frame it began in, even when it slides on or off the interface.
        if (!in_press_) over_interface_ = under != nullptr;
        in_press_ = any_button(&Input::button_held);
        input().set_over_interface(over_interface_);

        const auto controls = controls_from(under);
        const Handle<Control> nearest = controls.empty() ? nullptr : controls.front();
        hover(finger_ && !in.button_held(0) ? nullptr : nearest);
        // A tap that begins and ends within one frame passes through all three steps, so their
        // order matters.
        if (in.button_pressed(0)) press(under, controls, point);
        if (in.button_held(0) || in.button_released(0)) move(point);
        if (in.button_released(0)) lift(nearest, point);
        if (in.wheel_notches() != 0) turn_wheel(controls, in.wheel_notches());
        last_point_ = point;
    }

private:
    void hover(const Handle<Control>& control) {
        if (control.get() == hovered_.get()) return;
        tell(std::exchange(hovered_, control), [](Control& left) {
            left.hovered_ = false;
            left.restyle();
            left.left();
        });
        tell(control, [&](Control& entered) {
            entered.hovered_ = !finger_;
            entered.restyle();
            entered.entered();
        });
    }

    void press(const Handle<Node>& under, const std::vector<Handle<Control>>& controls, Vec2 point) {
        if (Field* field = Field::with_focus(); field && !(under && under->is_within(field->node()))) {
            guarded("leaving a field", [&] { field->blur(); });
        }
        // With last_point_ moved here too, the jump from wherever the pointer was before does not
        // count as a step.
        start_ = last_point_ = point;
        candidates_ = controls;
        if (controls.empty()) return;
        Handle<Control> target = controls.front();
        // The last match wins, so the outermost control that intercepts gets the press. If none
        // does and the nearest is disabled, nothing is pressed, but its ancestors stay candidates
        // for a drag.
        for (const auto& control : controls) {
            if (usable(control) && control->intercepts_press()) target = control;
        }
        if (!usable(target)) return;
        pressed_ = target;
        tell(pressed_, [](Control& control) {
            control.held_ = true;
            control.restyle();
            control.pressed();
        });
    }

    void move(Vec2 point) {
        if (pressed_ && !usable(pressed_)) release();
        if (dragged_ && !usable(dragged_)) end_drag(point);
        tell(pressed_, [&](Control& control) { control.on_hold(point); });
        if (!dragged_) begin_drag(point);
        const Vec2 step = point - last_point_;
        // Lifting a finger takes a frame, in which it has not come to rest.
        if (step != Vec2(0) || input().button_held(0)) {
            tell(dragged_, [&](Control& control) { control.on_drag(point, step); });
        }
        if (step != Vec2(0)) tell(dragged_, [&](Control& control) { control.dragged(point); });
    }

    void begin_drag(Vec2 point) {
        const Vec2 way = point - start_;
        // The threshold grows with the scale: at half a pixel per unit, a way of more than 10
        // pixels is enough.
        const auto taker = std::ranges::find_if(candidates_, [&](const Handle<Control>& control) {
            return usable(control) && glm::length(way) > kDragThreshold * control->pixels_per_unit() &&
                   control->takes_drag(way);
        });
        if (taker == candidates_.end()) return;
        dragged_ = *taker;
        // Emptied so that a press starts one drag at most: if the dragged control becomes
        // unusable, no other takes over.
        candidates_.clear();
        // The first step then covers the whole way since the press, and the content catches up
        // with the finger.
        last_point_ = start_;
        if (dragged_.get() != pressed_.get()) release();
        tell(dragged_, [&](Control& control) { control.drag_began(start_); });
    }

    void end_drag(Vec2 point) {
        tell(std::exchange(dragged_, nullptr), [&](Control& control) {
            control.on_drag_end();
            control.drag_ended(point);
        });
    }

    void release() {
        tell(std::exchange(pressed_, nullptr), [](Control& control) {
            control.held_ = false;
            control.restyle();
            control.released();
        });
    }

    void lift(const Handle<Control>& under, Vec2 point) {
        const auto& touches = input().touches();
        const bool cancelled = !touches.empty() && touches.front().phase == TouchPhase::Cancelled;
        // Settled before end_drag and release empty the handles it compares. An ancestor that
        // intercepted the press is not the nearest control here, so it gets no click.
        const Handle<Control> clicked = !cancelled && !dragged_ && under.get() == pressed_.get() ? pressed_ : nullptr;
        candidates_.clear();
        end_drag(point);
        release();
        // The handlers for the release may have disabled or destroyed the control.
        if (!usable(clicked)) return;
        tell(clicked, [&](Control& control) { control.on_click(point); });
        tell(clicked, [](Control& control) { control.clicked(); });
    }

    static void turn_wheel(const std::vector<Handle<Control>>& controls, float notches) {
        // A control that returns false passes the wheel on, as a ScrollView does at its end, so an
        // outer list can scroll instead.
        for (const auto& control : controls) {
            if (usable(control) && control->on_wheel(notches)) return;
        }
    }

    Handle<Control> hovered_, pressed_, dragged_;
    std::vector<Handle<Control>> candidates_;  ///< for the drag that this press may become
    Vec2 start_{0};
    Vec2 last_point_{0};
    bool finger_ = true;  ///< a finger hovers over nothing, and nor does a mouse that has never moved
    bool in_press_ = false;
    bool over_interface_ = false;
};

namespace {

Pointer pointer;
const PerRun kPointer{pointer};

}  // namespace

void dispatch_input() {
    pointer.dispatch();
    // Read after the dispatch, as a press outside the field takes its focus away.
    Field* field = Field::with_focus();
    // Set before typing, so that the key which ends the editing, or closes a list, does not reach the scene either.
    const bool list_closed = Dropdown::close_on_back();
    input().capture_keys(field != nullptr || list_closed);
    if (field) field->take_typing();
}

}  // namespace tamri::ui
