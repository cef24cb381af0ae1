#pragma once

#include "viewer/gestures.hpp"
#include "viewer/orbit_rig.hpp"

namespace tamri {

/// The camera of motion anatomy, on the main camera's node: gestures by touch alone, and quarter turns.
class CameraCtl : public Component {
public:
    explicit CameraCtl(Interaction& rig) : interaction(rig) {}

    /// Gestures wait while a turn runs or the timeline's slider is held.
    bool isDragSlide = false;
    /// The pan of the movement's framing, to which a review returns.
    Vec2 framing{0};

    void Init();
    /// To the next multiple of a right angle, about the body's long axis.
    void rotateRight();
    /// The same over its head.
    void rotateUP();
    /// Back to the front, with the framing's pan.
    void review();

    void update() override;

private:
    Vec3 pivot_angles() const;
    void turn_to(Vec3 degrees);

    Handle<Interaction> interaction;
};

}  // namespace tamri
