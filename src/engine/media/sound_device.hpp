#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace tamri {

/// The default loudspeaker or microphone, open and paused. Main thread only.
class SoundDevice {
public:
    enum class Direction { Output, Input };
    /// Called on the device's own thread with samples to fill in or to take, the channels interleaved.
    using Exchange = std::function<void(std::span<std::int16_t>)>;

    SoundDevice(Direction direction, int rate, int channels, Exchange exchange);
    ~SoundDevice();
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    /// False if the machine has no such device; nothing is exchanged then.
    bool present() const { return id_ != 0; }
    /// Once paused, no exchange is under way.
    void set_running(bool running);

private:
    Exchange exchange_;
    bool initialised_;
    std::uint32_t id_ = 0;
};

}  // namespace tamri
