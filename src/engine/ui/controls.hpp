#pragma once

#include <sigc++/signal.h>

#include "engine/input/input.hpp"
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

    bool held() const { return held_; }
    /// Whether a mouse rests on it.
    bool hovered() const { return hovered_; }

protected:
    /// Shows the present state.
    virtual void restyle() {}
    /// Fades the widget while it is not interactable.
    void dim_if_disabled();
    /// Screen pixels per design unit.
    float pixels_per_unit() const;

    /// Every frame of a press, from its first.
    virtual void on_hold(Vec2 /*point*/) {}
    /// Before `clicked` is raised.
    virtual void on_click(Vec2 /*point*/) {}
    virtual bool takes_drag(Vec2 direction) const;
    virtual void on_drag(Vec2 /*point*/, Vec2 /*step*/) {}
    virtual void on_drag_end() {}
    /// Returns whether it used the wheel.
    virtual bool on_wheel(float /*notches*/) { return false; }
    /// A press began on it or below it. Returns whether it keeps that press from the controls below.
    virtual bool intercepts_press() { return false; }

private:
    friend class Pointer;

    bool interactable_ = true;
    bool held_ = false;
    bool hovered_ = false;
};

/// A surface with a face, which raises `clicked`.
class Button : public Control {
public:
    const Face& face() const { return face_; }
    void set_face(Face face);
    void set_caption(Phrase caption);
    void set_on(bool on);
    /// Replaces the theme's colour for the button's surface; nothing goes back to it.
    void set_tint(std::optional<Color> tint);
    const std::optional<Color>& tint() const { return tint_; }

    /// How the kit dresses a button. A colour without alpha leaves the surface invisible.
    struct Look {
        Color surface = theme::kRaised;
        Color ink = theme::kText;
        Color surface_on = theme::kAccent;
        Color ink_on = theme::kOnAccent;
        float radius = theme::kSmallRadius;
        float icon_size = theme::kIconSize;
        float picture_size = theme::kIconSize;
        /// Nothing for a button that does not show its face.
        std::optional<TextStyle> caption;
        Placement caption_placement;
        /// Whether the child "Text" is there even while the caption is empty.
        bool keeps_caption = false;
        /// Shown in place of the face's icon: a check box or a radio button.
        const char* mark = nullptr;
        const char* mark_on = nullptr;
    };
    void dress(const Look& look);

protected:
    void restyle() override;

private:
    void show_face();
    void show_symbol();

    Face face_;
    Look look_;
    std::optional<Color> tint_;
    std::optional<Color> ink_;  ///< as last applied, so that a colour given to the caption outlasts a press
    Handle<Panel> surface_;
    Handle<Icon> icon_;
    Handle<Picture> picture_;
    Handle<Label> caption_;
};

class Toggle;

/// Keeps at most one of its toggles on.
class ToggleGroup : public Component {
public:
    /// Whether a click may switch off the one that is on.
    bool allow_none = false;

private:
    friend class Toggle;
    std::vector<Handle<Toggle>> toggles_;
};

/// A button that a click switches on or off.
class Toggle : public Button {
public:
    bool is_on() const { return face().on; }
    /// Like a click: it raises `changed` if the value is new, and switches the group's others off.
    void set_value(bool on);
    void set_group(ToggleGroup* group);

    sigc::signal<void(bool on)> changed;

protected:
    void on_click(Vec2 point) override;

private:
    Handle<ToggleGroup> group_;
};

/// A value chosen along a track.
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

    void awake() override;

protected:
    void restyle() override;
    void on_hold(Vec2 point) override;
    void on_click(Vec2 point) override { move_to(point); }
    bool takes_drag(Vec2 direction) const override;
    void on_drag(Vec2 point, Vec2) override { move_to(point); }

private:
    void move_to(Vec2 point);

    Handle<Graphic> track_;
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
    /// Gives up the focus, if it has it.
    void blur();

    bool secret = false;  ///< shows dots
    int max_length = 0;   ///< in characters; 0 for no limit

    sigc::signal<void(const std::string& text)> changed;
    /// Return was pressed, or the focus went.
    sigc::signal<void(const std::string& text)> finished;

    /// Builds its surface and its line of text.
    void dress();
    const Phrase& placeholder() const { return placeholder_; }
    void on_disable() override;

    /// The one that has the focus, or null.
    static Field* with_focus();
    /// Applies this frame's keys and typed text.
    void take_typing();

protected:
    void restyle() override;
    void on_click(Vec2 point) override;

private:
    class Line;

    void press(Key key);
    void insert(const std::string& typed);
    void edit(const std::u32string& text, std::size_t caret);
    void drop_focus();

    std::string text_;
    Phrase placeholder_;
    std::size_t caret_ = 0;  ///< in characters
    std::string composition_;
    Handle<Graphic> line_;
    Handle<Panel> edge_;
};

/// One choice of a few, from a list that opens over everything else.
class Dropdown : public Button {
public:
    const std::vector<Phrase>& options() const { return options_; }
    void set_options(std::vector<Phrase> options);
    int index() const { return index_; }
    /// Raises `changed` if the index is new.
    void set_index(int index);
    /// The back key pressed in this frame closes the list that is open, if any. Answers whether it did.
    static bool close_on_back();

    sigc::signal<void(int index)> changed;

    void on_disable() override { close(); }

protected:
    void on_click(Vec2 point) override;

private:
    void show_choice();
    void close();

    Handle<Node> popup_;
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
    float offset() const;
    void set_offset(float offset);
    /// Scrolls just enough to show a node of the content.
    void reveal(Node& row);

    /// The largest offset; 0 when all of the content is in view.
    float range() const;

    /// Makes its node a window on `content`, a child of it.
    void show(Node& content, Axis axis);
    void update() override;

protected:
    bool takes_drag(Vec2 direction) const override;
    void on_drag(Vec2 point, Vec2 step) override;
    void on_drag_end() override { dragging_ = false; }
    bool on_wheel(float notches) override;
    bool intercepts_press() override;

private:
    /// Returns whether it moved.
    bool scroll_to(float offset);

    Handle<Node> content_;
    Axis axis_ = Axis::Vertical;
    float speed_ = 0;  ///< design units a second
    bool dragging_ = false;
};

}  // namespace tamri::ui
