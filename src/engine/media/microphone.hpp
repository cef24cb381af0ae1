#pragma once

#include <atomic>

#include "engine/media/encoding.hpp"
#include "engine/media/sound_device.hpp"

namespace tamri {

/// One recording from the default microphone, in mono. It starts when it is made. Main thread only.
class Microphone {
public:
    /// Records for at most `seconds`.
    Microphone(double seconds, int rate);

    /// False on a machine without a microphone, where the recording stays silent.
    bool present() const { return device_.present(); }
    /// The seconds recorded so far.
    double recorded() const { return static_cast<double>(filled_) / sound_.rate; }
    /// Ends the recording. It has its full length, silent after what was recorded; encode_sound makes a WAV file of it.
    const Samples& finish();

private:
    void take(std::span<const std::int16_t> values);

    Samples sound_;
    std::atomic<std::size_t> filled_ = 0;
    SoundDevice device_;
};

}  // namespace tamri
