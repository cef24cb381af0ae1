#pragma once

#include "courseware/elements/element.hpp"
#include "engine/media/sound.hpp"
#include "engine/ui/controls.hpp"

namespace tamri {

/// The presenter's bar for one sound: play or pause, the place, and the time.
class AudioSlider : public Component {
public:
    Handle<ui::Slider> audioTimeSlider;
    Handle<ui::Label> audioTimeText;
    Handle<ui::Button> playButton;
    ui::Face play, pause;

    void init(SoundPlayer& source);
    /// As "01:05 / 03:20", and on the slider.
    void ShowAudioTime(double time);

    void start() override;
    void update() override;

private:
    Handle<SoundPlayer> audioSource;
    bool isStopping = false;  ///< the slider is held
};

/// Plays a sound from its appear time, once, and not past its end time. It is kept in step with the page clock.
class AudioController : public BaseController {
public:
    AudioElement* currentAe = nullptr;
    Handle<AudioSlider> audioSlider;  ///< only while presenting
    Handle<SoundPlayer> source;

    void play();
    void togglePause();

    void InitCompent(int page) override;
    void Init() override;
    void Do(float slideTime) override;
    void Pause() override;
    void Begin() override;
    void GoDie(float slideTime) override;
    void DoAnimation(const PPTAnimation& ani) override;
    void DoSort() override { sortAniList(*currentAe); }
    void QuicklyComeIntoBowl(const pugi::xml_node& page) override;

    void late_update() override;

private:
    Task<> load();
    void drop_clip();
    void show_bar(bool shown);

    SoundClipPtr tmpClip;
    std::optional<float> started_at_;  ///< the page time of the clip's beginning, once it has started on this visit
    bool missed_start_ = false;        ///< its time came while it was still loading
    bool held_ = false;                ///< by the lesson's pause
};

}  // namespace tamri
