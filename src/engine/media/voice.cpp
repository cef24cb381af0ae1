/*
 * Keeps a sliding window of decoded samples and a cursor in it that the device moves on. follow()
 * compares the cursor with the viewer's clock, play() corrects small drift sample by sample, and
 * fill() extends the window ahead and trims it behind. One mutex guards the state, and fill()
 * gives it up while the reader works.
 */
#include "engine/media/voice.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tamri {
namespace {

std::int64_t samples_in(double seconds) {
    return std::llround(seconds * kMixRate);
}

// In seconds.
constexpr double kWidestGap = 0.045, kHarmlessGap = 0.004;
// Filling starts below 0.75 s ahead and goes on to 1.5 s, so that one job lasts for a good many
// frames.
constexpr double kLeastAhead = 0.75, kMostAhead = 1.5, kKeptBehind = 0.25;
/// Further ahead than this, seeking is quicker than decoding all that lies between.
constexpr double kLongestCatchUp = 2;
constexpr double kSmoothing = 0.05;

std::int16_t mixed(std::int16_t sum, std::int16_t sample, float volume) {
    // The sum is made in int and then clamped: 30000 + 10000 gives 32767 instead of wrapping round
    // to a negative value.
    return static_cast<std::int16_t>(std::clamp<int>(sum + static_cast<int>(sample * volume), INT16_MIN, INT16_MAX));
}

}  // namespace

void Voice::jump(double time) {
    const std::lock_guard lock(mutex_);
    cursor_ = samples_in(time);
    lead_ = 0;
}

void Voice::follow(double time) {
    const std::lock_guard lock(mutex_);
    const Position lead = cursor_ - samples_in(time);
    const bool far_off = std::abs(lead) > samples_in(kWidestGap);
    // One frame that came late is no reason to jump.
    if (std::exchange(was_far_off_, far_off) && far_off) {
        cursor_ -= lead;
        lead_ = 0;
        was_far_off_ = false;
    } else if (!far_off) {
        lead_ = std::lerp(lead_, lead, kSmoothing);
    }
}

void Voice::set_volume(float volume) {
    const std::lock_guard lock(mutex_);
    volume_ = volume > 0 ? std::min(volume, 1.f) : 0;
}

double Voice::time() const {
    const std::lock_guard lock(mutex_);
    return static_cast<double>(cursor_) / kMixRate;
}

bool Voice::out_of_reach() const {
    // Past the end of an exhausted sound there is nothing to seek for, so that does not count as
    // out of reach.
    return cursor_ < first_ || (!exhausted_ && cursor_ > end() + samples_in(kLongestCatchUp));
}

bool Voice::hungry() const {
    const std::lock_guard lock(mutex_);
    return out_of_reach() || (!exhausted_ && end() - cursor_ < samples_in(kLeastAhead));
}

void Voice::fill(SoundReader& reader) {
    std::unique_lock lock(mutex_);
    if (out_of_reach()) {
        window_.clear();
        first_ = cursor_;
        exhausted_ = placed_ = false;
        const double time = static_cast<double>(first_) / kMixRate;
        // Decoding without the lock keeps the device thread from waiting. The cursor may move
        // meanwhile, so the loop tests its place again after each piece; after a far jump it ends,
        // and the next fill seeks.
        lock.unlock();
        reader.seek(time);
        lock.lock();
    }
    while (!exhausted_ && !out_of_reach() && end() - cursor_ < samples_in(kMostAhead)) {
        lock.unlock();
        const std::optional<TimedSound> piece = reader.read();
        lock.lock();
        exhausted_ = !piece;
        if (piece) append(*piece);
    }
    const Position stale = std::clamp<Position>(cursor_ - samples_in(kKeptBehind) - first_, 0, std::ssize(window_));
    window_.erase(window_.begin(), window_.begin() + stale);
    first_ += stale;
}

/// Time stamps are often rounded, so they count only for the first piece after a seek, and for real gaps.
void Voice::append(const TimedSound& piece) {
    constexpr double kLongestSilence = 30;
    Position gap = samples_in(piece.time) - end();
    if (placed_ && gap < samples_in(kWidestGap)) gap = 0;
    // A negative gap is an overlap. If the window ends at 1000 and a first piece of 1152 samples
    // starts at 900, its first 100 are skipped; a piece that lies wholly before the end is
    // dropped.
    if (-gap >= std::ssize(piece.samples)) return;
    placed_ = true;
    window_.resize(window_.size() + std::clamp<Position>(gap, 0, samples_in(kLongestSilence)));
    window_.insert(window_.end(), piece.samples.begin() + std::max<Position>(-gap, 0), piece.samples.end());
}

void Voice::play(std::span<StereoSample> mix) {
    const std::lock_guard lock(mutex_);
    // After a jump back this voice adds nothing until fill() has caught up.
    if (cursor_ < first_) return;
    // Corrects by one sample per call: a step back repeats one, a step forward leaves one out.
    if (lead_ > samples_in(kHarmlessGap) && cursor_ > first_) --cursor_;
    if (lead_ < -samples_in(kHarmlessGap)) ++cursor_;
    for (StereoSample& sum : mix) {
        if (cursor_ >= end()) return;
        const StereoSample sample = window_[cursor_++ - first_];
        sum = {mixed(sum.left, sample.left, volume_), mixed(sum.right, sample.right, volume_)};
    }
}

}  // namespace tamri
