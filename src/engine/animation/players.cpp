/*
 * Ties clips to a model's nodes and poses them as time passes. Binding checks each curve and looks
 * its node up once; pose then reads, changes and writes back the local transform, so that curves
 * for different parts of one node add up. While looping, ClipPlayer lets its time run on, and
 * TimelinePlayer folds it back.
 */
#include "engine/animation/players.hpp"

#include <algorithm>

#include "engine/base/error.hpp"
#include "engine/scene/clock.hpp"

namespace tamri {

BoundClip::BoundClip(ClipPtr clip, Node& model) : clip_(std::move(clip)) {
    for (const Curve& curve : clip_->curves) {
        curve.check();
        // Missing nodes are stored too, since pose pairs targets_ with the curves by index.
        targets_.emplace_back(find_target(model, curve.target));
    }
}

void BoundClip::pose(float time) const {
    for (std::size_t curve = 0; curve < targets_.size(); ++curve) {
        Node* target = targets_[curve];
        if (!target) continue;
        Transform transform = target->local();
        clip_->curves[curve].apply(time, transform);
        target->set_local(transform);
    }
}

bool ClipPlayer::play(std::string_view name) {
    const auto clip = std::ranges::find_if(clips_, [&](const ClipPtr& clip) { return clip->name == name; });
    if (clip == clips_.end()) return false;
    bound_ = BoundClip(*clip, node());
    duration_ = (*clip)->duration();
    loop = (*clip)->loop;
    playing_ = true;
    set_time(0);
    return true;
}

void ClipPlayer::set_time(float time) {
    if (!bound_ || !std::isfinite(time)) return;
    const bool wraps = loop && duration_ > 0;
    // With a duration of 2, a looping clip keeps time 5 and is posed at 1; otherwise 5 is clamped
    // to 2. glm::mod rounds down, so when looping -0.5 is posed at 1.5.
    time_ = wraps ? time : std::clamp(time, 0.f, duration_);
    bound_->pose(wraps ? glm::mod(time_, duration_) : time_);
}

void ClipPlayer::update() {
    if (!playing_ || speed == 0) return;
    set_time(time_ + frame_clock().delta * speed);
    playing_ = loop || (speed > 0 ? time_ < duration_ : time_ > 0);
}

void TimelinePlayer::set_timeline(Timeline timeline) {
    timeline_ = std::move(timeline);
    bound_.assign(timeline_.tracks.size(), std::nullopt);
    duration_ = timeline_.duration();
    time = 0;
    playing_ = false;
}

void TimelinePlayer::bind(std::size_t track, Node& model) {
    if (track >= bound_.size()) throw Error("The timeline has no track {}", track);
    bound_[track] = BoundClip(timeline_.tracks[track], model);
}

void TimelinePlayer::evaluate() const {
    for (const std::optional<BoundClip>& track : bound_) {
        if (track) track->pose(static_cast<float>(time));
    }
}

void TimelinePlayer::update() {
    if (!playing_) return;
    time += frame_clock().delta;
    if (time >= duration_) {
        playing_ = loop && duration_ > 0;
        // fmod keeps what ran past the end: 2.5 in a timeline of 2 goes on at 0.5. Without a loop
        // the time stops at the duration, and evaluate still sets that last pose.
        time = playing_ ? std::fmod(time, duration_) : duration_;
    }
    evaluate();
}

}  // namespace tamri
