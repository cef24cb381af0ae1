#pragma once

#include <deque>
#include <mutex>

#include "engine/media/codecs.hpp"

namespace tamri {

/// A second or two of one sound around the place where it is heard. Three threads meet here: the main thread says
/// where the sound should be, a worker decodes ahead of that, and the sound device takes the samples.
///
/// The viewer's clock leads. A device that runs a little fast or slow is kept in step by repeating or leaving out one
/// sample in a few hundred, which cannot be heard; only a wide gap is closed by a jump.
class Voice {
public:
    // The main thread

    /// Goes to `time` at once.
    void jump(double time);
    /// Says, once a frame, what the viewer's clock shows.
    void follow(double time);
    /// At 0 it goes on unheard.
    void set_volume(float volume);
    /// The place that the device has reached.
    double time() const;
    bool hungry() const;

    // The worker

    /// Reads until there is enough ahead, seeking if need be.
    void fill(SoundReader& reader);

    // The sound device

    /// Adds the next samples to `mix`.
    void play(std::span<StereoSample> mix);

private:
    using Position = std::int64_t;  ///< in samples from the start

    Position end() const { return first_ + std::ssize(window_); }
    bool out_of_reach() const;
    void append(const TimedSound& piece);

    mutable std::mutex mutex_;
    std::deque<StereoSample> window_;
    Position first_ = 0;
    Position cursor_ = 0;
    double lead_ = 0;  ///< over the viewer's clock, in samples, smoothed
    bool was_far_off_ = false;
    bool placed_ = false;  ///< something has been read since the last seek
    bool exhausted_ = false;
    float volume_ = 1;
};

}  // namespace tamri
