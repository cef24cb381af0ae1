/*
 * Records sound into a buffer of fixed length, zeroed beforehand, which the device's callback
 * fills from the front.
 */
#include "engine/media/microphone.hpp"

#include <algorithm>

namespace tamri {

Microphone::Microphone(double seconds, int rate)
    : sound_{.rate = rate, .values = std::vector<std::int16_t>(std::llround(seconds * rate))},
      device_(SoundDevice::Direction::Input, rate, sound_.channels, [this](auto values) { take(values); }) {
    device_.set_running(true);
}

void Microphone::take(std::span<const std::int16_t> values) {
    // Whatever exceeds the remaining room is dropped, so the buffer never grows.
    const std::size_t count = std::min(values.size(), sound_.values.size() - filled_);
    std::copy_n(values.begin(), count, sound_.values.begin() + filled_);
    filled_ += count;
}

const Samples& Microphone::finish() {
    device_.set_running(false);
    return sound_;
}

}  // namespace tamri
