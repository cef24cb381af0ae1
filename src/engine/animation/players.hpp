#pragma once

#include "engine/animation/clip.hpp"
#include "engine/scene/node.hpp"

namespace tamri {

/// The node that `name` means in a clip or skin of `model`, or null.
inline Node* find_target(Node& model, std::string_view name) {
    return name.empty() ? &model : model.find_below(name);
}

/// A clip, tied to the nodes of one model. Curves whose nodes the model lacks, or has lost, are passed over.
class BoundClip {
public:
    /// Throws Error if a curve is unsound.
    BoundClip(ClipPtr clip, Node& model);

    const AnimationClip& clip() const { return *clip_; }
    void pose(float time) const;

private:
    ClipPtr clip_;
    std::vector<Handle<Node>> targets_;
};

/// Plays a model's named clips, one at a time, in scaled time. It is on the model's root, and starts none by itself.
class ClipPlayer : public Component {
public:
    explicit ClipPlayer(std::vector<ClipPtr> clips) : clips_(std::move(clips)) {}

    float speed = 1;    ///< at 0 it holds the pose of `time`
    bool loop = false;  ///< `play` takes it from the clip

    const std::vector<ClipPtr>& clips() const { return clips_; }
    /// Starts that clip from its beginning. Returns false, and changes nothing, if there is none of that name.
    bool play(std::string_view name);
    /// Leaves the model as it stands.
    void stop() { playing_ = false; }
    /// Until it is stopped, or a clip that does not loop has run to its end.
    bool playing() const { return playing_; }
    /// The clip that was last started, or null.
    const AnimationClip* clip() const { return bound_ ? &bound_->clip() : nullptr; }
    float duration() const { return duration_; }

    /// In seconds. While it loops it goes on past the duration, so that whole passes can be counted.
    float time() const { return time_; }
    /// Poses the model at once.
    void set_time(float time);
    /// The same in passes of the clip.
    float normalized_time() const { return duration_ > 0 ? time_ / duration_ : 0; }
    void set_normalized_time(float passes) { set_time(passes * duration_); }

    void update() override;

private:
    std::vector<ClipPtr> clips_;
    std::optional<BoundClip> bound_;
    float duration_ = 0;
    float time_ = 0;
    bool playing_ = false;
};

/// Poses models by a timeline: by itself in scaled time after `play`, or as its user sets `time` and calls `evaluate`.
class TimelinePlayer : public Component {
public:
    double time = 0;
    bool loop = false;

    const Timeline& timeline() const { return timeline_; }
    /// Pauses at the start, with no track bound.
    void set_timeline(Timeline timeline);
    /// Says which model a track moves. Throws Error if there is no such track.
    void bind(std::size_t track, Node& model);
    double duration() const { return duration_; }

    void play() { playing_ = true; }
    void pause() { playing_ = false; }
    bool playing() const { return playing_; }
    /// Poses the bound models as they are at `time`.
    void evaluate() const;

    void update() override;

private:
    Timeline timeline_;
    std::vector<std::optional<BoundClip>> bound_;
    double duration_ = 0;
    bool playing_ = false;
};

}  // namespace tamri
