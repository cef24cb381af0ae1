/*
 * Makes sound clips and plays them in step with the frame clock. SoundPlayer keeps the time
 * itself, and each update tells the stream which time and volume to follow.
 */
#include "engine/media/sound.hpp"

#include <algorithm>

#include "engine/media/sound_stream.hpp"
#include "engine/scene/clock.hpp"
#include "engine/scene/workers.hpp"

namespace tamri {

SoundClipPtr make_sound(Bytes file) {
    const auto bytes = std::make_shared<const Bytes>(std::move(file));
    // Opens the file once to learn its length, so unreadable data already fails here.
    return std::make_shared<const SoundClip>(bytes, codecs().open_sound({.bytes = bytes}, {})->duration());
}

SoundClipPtr make_sound(const Samples& samples) {
    const auto bytes = std::make_shared<const Bytes>(encode_sound(samples, SoundFormat::Wav));
    return std::make_shared<const SoundClip>(bytes, samples.duration());
}

Task<SoundClipPtr> load_sound(std::filesystem::path path) {
    return on_worker([path = std::move(path)] { return make_sound(read_file(path)); });
}

SoundPlayer::SoundPlayer() = default;
SoundPlayer::~SoundPlayer() = default;

void SoundPlayer::set_clip(SoundClipPtr clip) {
    stop();
    clip_ = std::move(clip);
}

void SoundPlayer::play() {
    if (playing_ || !clip_ || !enabled() || !node().active_in_hierarchy()) return;
    playing_ = true;
    if (!stream_) stream_ = std::make_unique<SoundStream>(MediaSource{.bytes = clip_->file});
    seek(time_);
    // Sets time and volume before the sound starts running.
    stream_->follow(time_, volume);
    stream_->set_playing(true);
}

void SoundPlayer::play(SoundClipPtr clip) {
    set_clip(std::move(clip));
    play();
}

void SoundPlayer::pause() {
    playing_ = false;
    if (stream_) stream_->set_playing(false);
}

void SoundPlayer::stop() {
    playing_ = false;
    stream_.reset();
    time_ = 0;
}

void SoundPlayer::seek(double time) {
    // The comparison also turns a NaN into 0.
    time_ = time > 0 ? std::min(time, duration()) : 0;
    timed_frame_ = frame_clock().frame;
    if (stream_) stream_->jump(time_);
}

void SoundPlayer::update() {
    if (!playing_) return;
    // A seek in this frame has already set its time, so adding the delta would run ahead.
    if (timed_frame_ != frame_clock().frame) time_ += media_delta();
    if (time_ < duration()) {
        stream_->follow(time_, volume);
    } else if (loop && duration() > 0) {
        // Keeps the overshoot: 10.3 s in a clip of 10 s goes on at 0.3 s.
        seek(std::fmod(time_, duration()));
    } else {
        // Stops before the signal, so that a listener can call play again.
        stop();
        ended.emit();
    }
}

}  // namespace tamri
