/*
 * Keeps one sound in step with the page clock. `InitCompent` makes the player and begins the load,
 * which fills `tmpClip` whenever it is done; `Init` then clears what the last visit left. During
 * playback `Do` starts the clip at its appear time and drops it at its end, while `late_update`
 * steers the running sound towards `slideTime - started_at_`. While presenting, `Do` stands aside,
 * and the steps in `DoAnimation` and the buttons of the bar work the same player. Dropping the
 * clip takes it from the player but leaves it in `tmpClip` for the next visit.
 */
#include "courseware/elements/audio.hpp"

#include "core/debug_log.hpp"
#include "courseware/driver.hpp"
#include "engine/base/text.hpp"

namespace tamri {
namespace {

/// Every pause and every very slow frame moves the sound a little against the page clock.
constexpr double kWidestDrift = 0.025;

// Fractions are cut off and minutes are not wrapped into hours: 65.9 gives "01:05", and 3725 gives
// "62:05".
std::string minutes_and_seconds(double time) {
    const int seconds = static_cast<int>(time);
    return fmt::format("{:02}:{:02}", seconds / 60, seconds % 60);
}

}  // namespace

void AudioController::InitCompent(int page) {
    pageNum = page;
    source = node().add<SoundPlayer>();
    if (audioSlider) {
        audioSlider->init(*source);
        listen(audioSlider->playButton->clicked, [this] { togglePause(); });
    }
    run(load());
}

Task<> AudioController::load() {
    // Starts as the bare file name, so that the log has something to show if `page_file` itself
    // throws. After a failure `tmpClip` stays null.
    std::string path = currentAe->fileName;
    try {
        path = page_file(pageNum, replace_all(path, "\\", "/"));
        tmpClip = co_await load_sound(path);
    } catch (const std::exception& failure) {
        DebugLog::DebugLogInfo(fmt::format("{} file:///{}", failure.what(), path));
    }
}

void AudioController::Init() {
    BaseController::Init();
    currentAe->aniList.clear();
    drop_clip();
    started_at_.reset();
    missed_start_ = false;
    if (audioSlider) audioSlider->init(*source);
}

void AudioController::play() {
    if (!tmpClip) return;
    constexpr double kAllButOver = 0.99;
    if (source->clip() != tmpClip || source->time() > kAllButOver * tmpClip->duration) source->set_clip(tmpClip);
    DebugLog::DebugLogInfo("source end");
    source->play();
}

void AudioController::togglePause() {
    source->playing() ? source->pause() : play();
}

void AudioController::drop_clip() {
    // Without this, a later `Begin` would try to resume a sound that has been dropped.
    held_ = false;
    source->set_clip(nullptr);
}

void AudioController::Do(float slideTime) {
    if (presenting() || slideTime < currentAe->appearTime) return;
    // With an appear time of 10, a clip of 30 seconds and an end time of 60, the sound starts on
    // the first tick from 10 on and is dropped on the first tick after 40.
    if (slideTime >= currentAe->endTime) return drop_clip();
    if (!tmpClip) {
        missed_start_ = true;
    } else if (slideTime > currentAe->appearTime + tmpClip->duration) {
        if (source->clip()) DebugLog::DebugLogInfo(fmt::format("time end---------{}", currentAe->endTime));
        drop_clip();
    } else if (!started_at_) {
        // Normally the clock counts from the appear time, so a late tick is caught up by seeking.
        // If the load finished late, say at 14 instead of 10, it counts from 14, and the sound
        // begins at its beginning.
        started_at_ = missed_start_ ? slideTime : currentAe->appearTime;
        play();
    }
}

void AudioController::late_update() {
    if (!source || !source->playing()) return;
    if (PPTGlobal::pptStatus == PPTStatus::pause) return Pause();
    if (!started_at_) return;
    // At page time 12.5 with a start at 10, the sound is due at 2.5. A player at 2.52 is left
    // alone; one at 2.53 is moved. While presenting, `started_at_` stays empty and nothing is
    // corrected.
    const double due = PPTController::Instance->slideTime - *started_at_;
    if (std::abs(source->time() - due) > kWidestDrift) source->seek(due);
}

void AudioController::Pause() {
    // Adds to the flag instead of setting it, because a second `Pause` finds the player already
    // silent and would otherwise forget that it has to resume.
    held_ |= source->playing();
    source->pause();
}

void AudioController::Begin() {
    if (std::exchange(held_, false)) source->play();
}

void AudioController::GoDie(float) {
    drop_clip();
    show_bar(false);
}

void AudioController::show_bar(bool shown) {
    if (audioSlider) audioSlider->node().set_active(shown);
}

void AudioController::DoAnimation(const PPTAnimation& ani) {
    if (!take_step(*currentAe, ani)) return;
    if (ani.action == PPTAction::exit) return GoDie(ani.slideTime);
    if (ani.action != PPTAction::entr && ani.action != PPTAction::mediacall) return;
    if (ani.action == PPTAction::entr) show_bar(true);
    // An exit has returned before this and is not recorded as a step; `take_step` has already kept
    // its time as the end time.
    record_step(*currentAe, ani);
    switch (ani.call) {
        case PPTCall::stop:
            return source->stop();
        case PPTCall::togglePause:
            return source->pause();
        case PPTCall::play:
            return play();
    }
}

void AudioController::QuicklyComeIntoBowl(const pugi::xml_node& page) {
    write_times(page, "Audios/Audio", *currentAe, Attributes::TimesAndFile);
}

// AudioSlider

void AudioSlider::init(SoundPlayer& source) {
    audioSource = source;
    isStopping = false;
    ShowAudioTime(0);
}

void AudioSlider::start() {
    listen(audioTimeSlider->pressed, [this] {
        isStopping = true;
        audioSource->pause();
    });
    listen(audioTimeSlider->changed, [this](float share) { audioSource->seek(share * audioSource->duration()); });
    listen(audioTimeSlider->released, [this] {
        isStopping = false;
        audioSource->play();
    });
}

void AudioSlider::update() {
    node().set_local_scale(Vec3(PPTGlobal::pptStatus == PPTStatus::pause ? 0 : 1));
    if (!audioSource || !audioSource->clip()) return;
    // While the slider is held, the time shown comes from the slider itself, so the player cannot
    // pull it from under the hand.
    ShowAudioTime(isStopping ? audioTimeSlider->value() * audioSource->duration() : audioSource->time());
    playButton->set_face(audioSource->playing() ? pause : play);
}

void AudioSlider::ShowAudioTime(double time) {
    constexpr double kShortestClip = 0.000001;
    const double length = audioSource->duration();
    audioTimeText->set_text(minutes_and_seconds(time) + " / " + minutes_and_seconds(length));
    audioTimeSlider->set_value_quietly(static_cast<float>(time / std::max(length, kShortestClip)));
}

}  // namespace tamri
