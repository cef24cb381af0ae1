#pragma once

#include "engine/media/codecs.hpp"

namespace tamri {

/// Makes the sound of a source heard at the time that its player gives. It decodes on workers, a little ahead; on a
/// machine without a sound device it does nothing at all. Main thread only.
class SoundStream {
public:
    explicit SoundStream(MediaSource source);
    ~SoundStream();
    SoundStream(const SoundStream&) = delete;
    SoundStream& operator=(const SoundStream&) = delete;

    void set_playing(bool playing);
    void jump(double time);
    /// Once a frame while it plays.
    void follow(double time, float volume);

private:
    struct Shared;
    void feed();

    std::shared_ptr<Shared> shared_;
};

/// How far sound and video move on in this frame: as the viewer's time does, but whatever its scale.
double media_delta();

}  // namespace tamri
