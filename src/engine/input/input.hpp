#pragma once

#include <bitset>
#include <deque>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/base/math.hpp"

namespace tamri {

// clang-format off
enum class Key {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Escape, Return, Space, Tab, Backspace, Delete, Home, End, PageUp, PageDown, Left, Right, Up, Down,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    Count
};
// clang-format on

/// The key of that name: "A", "7", "F1", "Escape", "LeftShift" and so on.
std::optional<Key> key_named(std::string_view name);
const char* key_name(Key key);

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{0};
    Vec2 delta{0};  ///< since the last frame

    bool over() const { return phase == TouchPhase::Ended || phase == TouchPhase::Cancelled; }
};

// What the host reports.
// clang-format off
struct MouseMoveEvent { Vec2 position; };
struct MouseButtonEvent { int button; bool down; };
struct WheelEvent { float notches; };
struct TouchEvent { int id; TouchPhase phase; Vec2 position; };
struct KeyEvent { Key key; bool down; };
struct TextEvent { std::string text; };
struct CompositionEvent { std::string text; };
// clang-format on
using InputEvent =
    std::variant<MouseMoveEvent, MouseButtonEvent, WheelEvent, TouchEvent, KeyEvent, TextEvent, CompositionEvent>;

/// Pointer, fingers and keys as they stand in this frame. The pointer and button 0 mirror the first touch.
class Input {
public:
    static constexpr int kButtons = 3;
    /// What `mouse_axes` gives for one pixel of movement, and `wheel_axis` for one notch.
    static constexpr float kAxisPerPixel = 0.25f, kAxisPerNotch = 0.1f;

    /// Queues an event. A press and its release never fall into one frame, so that behaviour sees both.
    void push(InputEvent event) { queue_.push_back(std::move(event)); }

    Vec2 pointer() const { return pointer_; }
    Vec2 pointer_delta() const { return pointer_delta_; }
    Vec2 mouse_axes() const { return pointer_delta_ * kAxisPerPixel; }
    float wheel_notches() const { return wheel_; }
    float wheel_axis() const { return wheel_ * kAxisPerNotch; }

    /// Buttons: 0 left, 1 right, 2 middle.
    bool button_held(int button) const { return buttons_[button]; }
    bool button_pressed(int button) const { return buttons_[button] && !last_buttons_[button]; }
    bool button_released(int button) const { return !buttons_[button] && last_buttons_[button]; }

    /// In the order in which they began, with those that ended in this frame.
    const std::vector<Touch>& touches() const { return touches_; }

    // All three are false while a text field has the focus.
    bool key_held(Key key) const { return !keys_captured_ && keys_[index(key)]; }
    bool key_pressed(Key key) const { return key_held(key) && !last_keys_[index(key)]; }
    bool key_released(Key key) const { return !keys_captured_ && !keys_[index(key)] && last_keys_[index(key)]; }

    /// Whether the pointer is over an interface element that takes input. During a press, and in the frame of its
    /// release, it says where the press began.
    bool over_interface() const { return over_interface_; }

    // For the interface kit.

    /// This frame's key presses (repeats included) and typed texts, in order.
    const std::vector<std::variant<Key, std::string>>& typing() const { return typing_; }
    /// What an input method is putting together and has not yet typed.
    const std::string& composition() const { return composition_; }
    void capture_keys(bool captured) { keys_captured_ = captured; }
    void set_over_interface(bool over) { over_interface_ = over; }

private:
    friend class Engine;
    using Keys = std::bitset<static_cast<std::size_t>(Key::Count)>;
    static std::size_t index(Key key) { return static_cast<std::size_t>(key); }

    void begin_frame();
    void age_touches();
    void mirror_first_touch();
    // Each returns false if the event has to wait for the next frame.
    bool apply(const MouseMoveEvent& event);
    bool apply(const MouseButtonEvent& event);
    bool apply(const WheelEvent& event);
    bool apply(const TouchEvent& event);
    bool apply(const KeyEvent& event);
    bool apply(const TextEvent& event);
    bool apply(const CompositionEvent& event);

    std::deque<InputEvent> queue_;
    Vec2 pointer_{0};
    Vec2 pointer_delta_{0};
    float wheel_ = 0;
    std::bitset<kButtons> mouse_buttons_, buttons_, last_buttons_;
    std::vector<Touch> touches_;
    Keys keys_, last_keys_;
    std::vector<std::variant<Key, std::string>> typing_;
    std::string composition_;
    bool keys_captured_ = false;
    bool over_interface_ = false;
};

Input& input();

}  // namespace tamri
