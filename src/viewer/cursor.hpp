#pragma once

#include "engine/ui/controls.hpp"
#include "viewer/model.hpp"

// Two ways to pick a small structure without covering it with a finger.
namespace tamri {

/// Keeps the hover look on one structure at a time.
class Hover {
public:
    Model* current() const { return current_; }
    /// Moves the look to the structure at a screen point, or takes it away. Returns whether anything lies there.
    bool point_at(Vec2 screen_point);
    void clear();

private:
    Handle<Model> current_;
};

/// A cursor that follows the pointer and picks above it. It is on the cursor's node, which is on while it is open.
class CursorMode : public Component {
public:
    Vec2 offset{0, 150};  ///< from the pointer to the point that picks, in pixels
    bool enable_play = false;
    bool click_enable_play = false;
    Handle<ui::Box> sight;  ///< marks the point that picks

    /// Opens it for one pick.
    void PlayByLongClick();
    /// Opens it until it is closed.
    void PlayByButton();
    void CloseCursor();
    /// Hovers over what lies under the cursor.
    void SelectModel();
    /// Applies the selection rule to that.
    void Select();

    void update() override;
    void on_destroy() override { hover_.clear(); }

private:
    void move_to(Vec2 point);

    Hover hover_;
};

/// The hidden node "Cursor", for TouchCtrl::cursor.
Node& build_cursor(Node& canvas);

/// A sight that stays where it is dragged to, and names the structure under it.
class DragMouseChoose : public Component {
public:
    bool OnlyDray = true;  ///< it only moves
    float a = 0.75f;       ///< a speed from the field "InputField_move"
    Handle<ui::Button> ChooseBtn;
    Handle<ui::Label> modelName;  ///< its parent is the name panel

    /// `press` is where the drag began, on the screen.
    void BeginDrag(Vec2 press);
    void OnDrag();
    void EndDrag();
    void getValueInput();
    /// Applies the selection rule to the structure under the sight.
    void select_hovered();
    /// The screen point that it looks at.
    Vec3 offsetv() const { return {aim_, 0}; }

    void on_destroy() override { hover_.clear(); }

private:
    Vec2 grip_{0};  ///< from the pointer to the widget, during a drag
    Vec2 aim_{0};
    Hover hover_;
};

/// The box-select widget "MouseUI", in the middle of `canvas`.
Node& build_drag_pointer(Node& canvas);

}  // namespace tamri
