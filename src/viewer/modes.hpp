#pragma once

#include <array>

#include "engine/ui/controls.hpp"

// The modes that move structures or the camera. Those that point at structures are in cursor.hpp.
namespace tamri {

class Collider;

/// Split mode, in which a drag moves the touched structure and its relations instead of the view.
class SplitMode : public Component {
public:
    static bool isSpliteMode;
    /// The split button got another face; other buttons for the mode, such as the quiz's, follow.
    static sigc::signal<void(const ui::Face& face)> face_changed;

    Handle<ui::Button> split;  ///< set by the scene, if it has one
    /// Its faces: on, then off.
    std::array<ui::Face, 2> splits{ui::Face{"open_with", {"拆分", "Split"}, true},
                                   ui::Face{"open_with", {"拆分", "Split"}, false}};

    /// Switches the mode on or off; nothing happens in multi-select.
    void OpenSplitMode();
    void closeMode();
    void ResetPosition() { closeMode(); }
    /// Puts the dragged structure at the screen point and depth `v`, plus `os`.
    void SpliteMove(Vec3 v, Vec3 os);

    void awake() override;
    void late_update() override;

private:
    void show_state(bool on);
    void grab(Vec2 point);
    bool stays_clear(Vec2 point) const;

    Handle<Node> target;
    Vec3 screenPoint{0};
    Vec3 offset{0};
};

/// The zoom that follows isolation: the camera flies in while an unseen frame closes around the structures, until a bar
/// of the frame touches one or they fill the view.
class BoxControll : public Component {
public:
    static inline Handle<BoxControll> instance;

    bool isclickBox = false;  ///< a zoom runs

    /// Starts with the frame around the world point (x, y).
    void StartTrigger(float x, float y);
    void moveTrigger(float distance);
    void EndTrigger();

    void awake() override { instance = this; }
    void update() override;

private:
    Handle<Node> go;  ///< the frame
    Handle<Node> lift, right, up, down;
    float nearest_ = 0;  ///< any closer, and the view would cut the structures off
};

/// A bar of the zoom frame.
class boxTrigger : public Component {
public:
    void triggerModel();
    void awake() override;

private:
    void touched(const Collider& other);
};

/// The exploded view, in which every structure moves away from the world's origin.
class boom : public Component {
public:
    static inline Handle<boom> instance;

    float num = 5;  ///< the factor
    bool isboom = false;

    void Boom();
    void ClearBoom();
    /// Spreads or gathers the structures, and has the camera step back as far as it may to keep more of the scattered
    /// ones in view, or return to the distance of the last framing. The button and the fingers both come here.
    void Switch(bool spread);

    void awake() override { instance = this; }
    void update() override;
};

}  // namespace tamri
