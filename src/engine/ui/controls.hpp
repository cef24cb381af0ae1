#pragma once

#include <sigc++/signal.h>

#include "engine/ui/graphics.hpp"

// Widgets that take input. Each shows its pressed, on and disabled states by itself; kit.hpp builds them.
// An exception in a signal's slot ends that one event, and a slot may destroy the widget.
namespace tamri::ui {

/// Takes the pointer over its node's Box. All points are screen points.
///
/// A drag goes to the nearest control, from the pressed one upwards, that takes drags in that direction; a press that
/// becomes another control's drag is released without a click.
class Control : public Component {
public:
    bool interactable() const { return interactable_; }
    void set_interactable(bool interactable);

    sigc::signal<void()> clicked;
    sigc::signal<void()> pressed;
    sigc::signal<void()> released;
    sigc::signal<void()> entered;
    sigc::signal<void()> left;

    /// A plain control takes drags if one of these is connected.
    sigc::signal<void(Vec2 point)> drag_began;
    sigc::signal<void(Vec2 point)> dragged;
    sigc::signal<void(Vec2 point)> drag_ended;

private:
    bool interactable_ = true;
};

class Button : public Control {
public:
    const Face& face() const { return face_; }
    void set_face(Face face);
    void set_caption(Phrase caption);
    void set_on(bool on);
    /// Replaces the theme's colour for the button's surface; nothing goes back to it.
    void set_tint(std::optional<Color> tint);

private:
    Face face_;
};

class ToggleGroup;

/// A button that a click switches on or off.
class Toggle : public Button {
public:
    bool is_on() const { return face().on; }
    /// Like a click: it raises `changed` if the value is new, and switches the group's others off.
    void set_value(bool on);
    void set_group(ToggleGroup* group);

    sigc::signal<void(bool on)> changed;
};

/// Keeps at most one of its toggles on.
class ToggleGroup : public Component {
public:
    /// Whether a click may switch off the one that is on.
    bool allow_none = false;
};

class Slider : public Control {
public:
    float value() const { return value_; }
    /// Raises `changed` if the value is new.
    void set_value(float value);
    void set_value_quietly(float value);
    float min() const { return min_; }
    float max() const { return max_; }
    void set_range(float min, float max);

    sigc::signal<void(float value)> changed;

private:
    float value_ = 0;
    float min_ = 0;
    float max_ = 1;
};

/// One line of editable text. Keys do not reach the scene while it has the focus.
class Field : public Control {
public:
    const std::string& text() const { return text_; }
    /// Raises `changed` if the text is new.
    void set_text(std::string text);
    void set_placeholder(Phrase placeholder);
    bool focused() const;
    void focus();

    bool secret = false;  ///< shows dots
    int max_length = 0;   ///< in characters; 0 for no limit

    sigc::signal<void(const std::string& text)> changed;
    /// Return was pressed, or the focus went.
    sigc::signal<void(const std::string& text)> finished;

private:
    std::string text_;
};

class Dropdown : public Button {
public:
    const std::vector<Phrase>& options() const { return options_; }
    void set_options(std::vector<Phrase> options);
    int index() const { return index_; }
    /// Raises `changed` if the index is new.
    void set_index(int index);

    sigc::signal<void(int index)> changed;

private:
    std::vector<Phrase> options_;
    int index_ = 0;
};

/// Shows part of a larger content, moved by drag (with inertia) or wheel. Rows outside it cost nothing to draw.
/// With a size of kFit it is as large as its content, up to its `max_size`.
class ScrollView : public Control {
public:
    enum class Axis { Vertical, Horizontal };

    Node& content() const { return *content_; }
    /// Design units from the top or the left.
    float offset() const { return offset_; }
    void set_offset(float offset);
    /// Scrolls just enough to show a node of the content.
    void reveal(Node& row);

private:
    Handle<Node> content_;
    float offset_ = 0;
};

}  // namespace tamri::ui
