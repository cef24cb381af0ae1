/*
 * Turns the host's queued events into one steady state per frame. begin_frame keeps the previous
 * state, then applies events from the front until an apply overload refuses one; that event and
 * those behind it wait for the next frame, which preserves their order. Presses and releases show
 * as differences between the current and last bitsets. Touches have their own list, whose first
 * entry then overrides the pointer and button 0.
 */
#include "engine/input/input.hpp"

#include <algorithm>

#include "engine/base/text.hpp"

namespace tamri {
namespace {

/// In the order of Key.
const std::vector<std::string>& key_names() {
    // A name's position is its Key value, so both lists must change together. The space that ends
    // a literal keeps its last name apart from the next line's first.
    static const std::vector<std::string> names = split(
        "A B C D E F G H I J K L M N O P Q R S T U V W X Y Z 0 1 2 3 4 5 6 7 8 9 "
        "F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 F11 F12 "
        "Escape Return Space Tab Backspace Delete Home End PageUp PageDown Left Right Up Down "
        "LeftShift RightShift LeftControl RightControl LeftAlt RightAlt",
        ' ');
    return names;
}

}  // namespace

std::optional<Key> key_named(std::string_view name) {
    // Both sides are lowered, so "leftshift" finds LeftShift. "7" is found at position 26 + 7 =
    // 33, which is Digit7.
    const auto found = std::ranges::find(key_names(), to_lower(name), to_lower);
    if (found == key_names().end()) return std::nullopt;
    return static_cast<Key>(found - key_names().begin());
}

const char* key_name(Key key) {
    return key_names().at(static_cast<std::size_t>(key)).c_str();
}

void Input::begin_frame() {
    const Vec2 last_pointer = pointer_;
    // Copies the mirrored buttons, not mouse_buttons_, so a finger's press also counts as held in
    // the next frame.
    last_buttons_ = buttons_;
    last_keys_ = keys_;
    wheel_ = 0;
    typing_.clear();
    age_touches();

    while (!queue_.empty() && std::visit([this](const auto& event) { return apply(event); }, queue_.front())) {
        queue_.pop_front();
    }

    buttons_ = mouse_buttons_;
    // The way to where a press begins is no part of its drag.
    pointer_delta_ = (buttons_ & ~last_buttons_).any() ? Vec2(0) : pointer_ - last_pointer;
    mirror_first_touch();
}

// Runs before new events are applied, so a touch that ended stays visible for one frame and its id
// can then begin again.
void Input::age_touches() {
    std::erase_if(touches_, [](const Touch& touch) { return touch.over(); });
    for (Touch& touch : touches_) {
        touch.phase = TouchPhase::Stationary;
        touch.delta = Vec2(0);
    }
}

// When the first finger lifts, button 0 is released; the next finger takes over the pointer a
// frame later with its own delta, so the jump between them is not reported as movement.
void Input::mirror_first_touch() {
    if (touches_.empty()) return;
    const Touch& first = touches_.front();
    pointer_ = first.position;
    pointer_delta_ = first.delta;
    // A finger that is left over from a gesture does not press the button anew.
    buttons_[0] = !first.over() && (first.phase == TouchPhase::Began || last_buttons_[0]);
}

bool Input::apply(const MouseMoveEvent& event) {
    // With a finger down, last_buttons_ holds the mirrored press and would differ from the mouse's
    // own state in every frame, blocking the queue; hence the test for touches.
    if (mouse_buttons_ != last_buttons_ && touches_.empty()) return false;  // a click counts where it happened
    pointer_ = event.position;
    return true;
}

bool Input::apply(const MouseButtonEvent& event) {
    if (event.button < 0 || event.button >= kButtons) return true;
    // A button changes once per frame: after a press in this frame, its release waits for the
    // next.
    if (mouse_buttons_[event.button] != last_buttons_[event.button] && touches_.empty()) return false;
    mouse_buttons_[event.button] = event.down;
    return true;
}

bool Input::apply(const WheelEvent& event) {
    wheel_ += event.notches;
    return true;
}

bool Input::apply(const TouchEvent& event) {
    const auto touch = std::ranges::find(touches_, event.id, &Touch::id);
    if (touch == touches_.end()) {
        if (event.phase == TouchPhase::Began) touches_.push_back({event.id, TouchPhase::Began, event.position});
        return true;
    }
    // A tap that begins and ends in one batch is spread over two frames, the end waiting until
    // age_touches has made the touch Stationary.
    if (touch->phase == TouchPhase::Began || touch->over()) return false;

    // Several moves in one frame add up: 3 and then 4 pixels give a delta of 7.
    touch->delta += event.position - touch->position;
    touch->position = event.position;
    if (event.phase == TouchPhase::Ended || event.phase == TouchPhase::Cancelled) {
        touch->phase = event.phase;
    } else if (touch->delta != Vec2(0)) {
        touch->phase = TouchPhase::Moved;
    }
    return true;
}

bool Input::apply(const KeyEvent& event) {
    const std::size_t key = index(event.key);
    // A repeated down in the frame of the press still passes and is typed again; only the opposite
    // change waits.
    if (keys_[key] != last_keys_[key] && keys_[key] != event.down) return false;
    keys_[key] = event.down;
    if (event.down) typing_.emplace_back(event.key);
    return true;
}

bool Input::apply(const TextEvent& event) {
    composition_.clear();
    typing_.emplace_back(valid_utf8(event.text));
    return true;
}

bool Input::apply(const CompositionEvent& event) {
    composition_ = valid_utf8(event.text);
    return true;
}

}  // namespace tamri
