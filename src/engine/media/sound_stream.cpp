/*
 * Connects a source to the loudspeaker through a Voice, which the main thread positions, a worker
 * job fills and the device thread empties into the mix. One mixer serves all streams and is made
 * with the first of them. What a job needs lies in Shared, which the job co-owns, so a stream can
 * be destroyed while its job still runs.
 */
#include "engine/media/sound_stream.hpp"

#include <algorithm>
#include <atomic>

#include "engine/base/log.hpp"
#include "engine/base/per_run.hpp"
#include "engine/media/sound_device.hpp"
#include "engine/media/voice.hpp"
#include "engine/scene/clock.hpp"
#include "engine/scene/workers.hpp"

namespace tamri {
namespace {

/// Sums the voices that play into the loudspeaker, which rests while there are none.
class Mixer {
public:
    bool audible() const { return device_.present(); }

    void set_playing(Voice& voice, bool playing) {
        std::unique_lock lock(mutex_);
        // Erasing first keeps a voice from being listed, and so heard, twice when it is set
        // playing again.
        std::erase(voices_, &voice);
        if (playing) voices_.push_back(&voice);
        // Pausing the device waits for a running callback, and that callback takes this mutex in
        // mix(). Holding the lock across set_running could therefore block both threads for good.
        lock.unlock();
        device_.set_running(!voices_.empty());
    }

private:
    void mix(std::span<std::int16_t> values) {
        std::ranges::fill(values, 0);
        const std::lock_guard lock(mutex_);
        for (Voice* voice : voices_) voice->play({reinterpret_cast<StereoSample*>(values.data()), values.size() / 2});
    }

    std::mutex mutex_;
    std::vector<Voice*> voices_;
    // Declared last, so it is destroyed first: the callback has ended before the voices and the
    // mutex go.
    SoundDevice device_{SoundDevice::Direction::Output, kMixRate, 2, [this](auto values) { mix(values); }};
};

std::optional<Mixer> mixer;
const PerRun kCloseMixer{[] { mixer.reset(); }};

}  // namespace

struct SoundStream::Shared {
    MediaSource source;
    Voice voice;
    std::stop_source stop;
    std::unique_ptr<SoundReader> reader;  ///< belongs to the one job that feeds
    std::atomic<bool> feeding = false;    ///< stays set after a failure
};

SoundStream::SoundStream(MediaSource source) {
    if (!mixer) mixer.emplace();
    // Without a device shared_ stays null, which turns the other methods into no-ops.
    if (!mixer->audible()) return;
    shared_ = std::make_shared<Shared>(std::move(source));
    feed();
}

SoundStream::~SoundStream() {
    if (!shared_) return;
    // The mixer holds a bare pointer to the voice, so it must let go before shared_ does.
    set_playing(false);
    shared_->stop.request_stop();
}

void SoundStream::set_playing(bool playing) {
    if (shared_ && mixer) mixer->set_playing(shared_->voice, playing);
}

void SoundStream::jump(double time) {
    if (!shared_) return;
    shared_->voice.jump(time);
    feed();
}

void SoundStream::follow(double time, float volume) {
    if (!shared_) return;
    shared_->voice.set_volume(volume);
    shared_->voice.follow(time);
    feed();
}

void SoundStream::feed() {
    // The exchange lets one job in at a time. Hunger is tested first, as otherwise the flag would
    // be set with no job to clear it.
    if (!shared_->voice.hungry() || shared_->feeding.exchange(true)) return;
    workers().submit([shared = shared_](const std::stop_token&) {
        try {
            if (!shared->reader) shared->reader = codecs().open_sound(shared->source, shared->stop.get_token());
            shared->voice.fill(*shared->reader);
            shared->feeding = false;
        } catch (const std::exception&) {
            if (!shared->stop.stop_requested()) report_exception("playing a sound");
        }
    });
}

double media_delta() {
    return std::min(frame_clock().real_delta, FrameClock::kLongestDelta);
}

}  // namespace tamri
