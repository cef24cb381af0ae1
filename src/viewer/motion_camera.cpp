#include "viewer/motion_camera.hpp"

#include "engine/input/input.hpp"
#include "engine/scene/tween.hpp"

namespace tamri {
namespace {

constexpr float kFarthest = 18;
constexpr float kVerticalDragFactor = 0.5f;
constexpr float kQuarter = 90;
constexpr float kTurnSeconds = 1;

float next_quarter(float degrees) {
    return kQuarter * std::trunc((degrees + kQuarter) / kQuarter);
}

float previous_quarter(float degrees) {
    return kQuarter * (std::ceil(degrees / kQuarter) - 1);
}

}  // namespace

void CameraCtl::Init() {
    Interaction::maxDistance = kFarthest;
    interaction->setParamValue2();
    Interaction::AnimationRotateY = kVerticalDragFactor;
}

void CameraCtl::update() {
    const std::size_t fingers = input().touches().size();
    if (fingers == 0 || isDragSlide || input().over_interface()) return;
    fingers == 1 ? TouchCtrl::instance->TouchOneFinger() : TouchCtrl::instance->TouchTwoFinger();
}

/// To a tenth of a degree: a right angle that reads back a hair short must not count as not yet reached.
Vec3 CameraCtl::pivot_angles() const {
    return glm::mod(glm::round(interaction->rotateAxis->euler() * 10.f) / 10.f, 360.f);
}

void CameraCtl::rotateRight() {
    turn_to({0, next_quarter(pivot_angles().y), 0});
}

void CameraCtl::rotateUP() {
    // The camera rises: a turn of the pivot to less pitch brings it over the head first, then behind, then below.
    // Half a turn over the head reads back as no pitch, seen from behind.
    const Vec3 angles = pivot_angles();
    turn_to({previous_quarter(angles.x == 0 && angles.y == 180 ? 180 : angles.x), 0, 0});
}

void CameraCtl::review() {
    interaction->TranslateOpera({framing, interaction->node().local_position().z});
    turn_to(Vec3(0));
}

void CameraCtl::turn_to(Vec3 degrees) {
    isDragSlide = true;
    const auto arrive = [self = Handle(this), degrees] {
        self->interaction->RotateOpera(degrees.y, -degrees.x);
        self->isDragSlide = false;
    };
    tween_rotation(*interaction->rotateAxis, degrees, {.seconds = kTurnSeconds, .done = arrive});
}

}  // namespace tamri
