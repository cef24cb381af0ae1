#pragma once

#include <sigc++/signal.h>

#include "engine/media/encoding.hpp"
#include "engine/scene/node.hpp"

namespace tamri {

class SoundStream;

/// A sound, kept as the bytes of its file and decoded as it plays. Any thread may make or read one.
struct SoundClip {
    std::shared_ptr<const Bytes> file;
    double duration = 0;
};

using SoundClipPtr = std::shared_ptr<const SoundClip>;

/// From the bytes of a WAV, MP3 or Ogg file. Throws Error.
SoundClipPtr make_sound(Bytes file);
SoundClipPtr make_sound(const Samples& samples);
/// The same from a file, on a worker.
Task<SoundClipPtr> load_sound(std::filesystem::path path);

/// Plays one clip at a time. Its time goes by the viewer's frames, whatever the time scale, and what is heard is kept
/// to that; so it behaves the same on a machine without a sound device. It stops when it is switched off.
class SoundPlayer : public Component {
public:
    SoundPlayer();
    ~SoundPlayer() override;

    bool loop = false;
    float volume = 1;
    /// A clip that does not loop has played to its end, and the player has stopped.
    sigc::signal<void()> ended;

    const SoundClipPtr& clip() const { return clip_; }
    /// Stops what was playing. `clip` may be null.
    void set_clip(SoundClipPtr clip);
    double duration() const { return clip_ ? clip_->duration : 0; }

    /// Goes on from `time`. Does nothing without a clip, or while the player is switched off.
    void play();
    /// Plays `clip` from its start.
    void play(SoundClipPtr clip);
    void pause();
    /// Pauses, and goes back to the start.
    void stop();
    bool playing() const { return playing_; }

    double time() const { return time_; }
    void seek(double time);

    void update() override;
    void on_disable() override { stop(); }

private:
    SoundClipPtr clip_;
    std::unique_ptr<SoundStream> stream_;
    double time_ = 0;
    std::uint64_t timed_frame_ = 0;  ///< the frame that `time_` belongs to
    bool playing_ = false;
};

}  // namespace tamri
