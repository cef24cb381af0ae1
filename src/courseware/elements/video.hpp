#pragma once

#include "courseware/elements/element.hpp"
#include "engine/media/video.hpp"
#include "engine/ui/controls.hpp"

namespace tamri {

/// Plays a film from its appear time: once, or over and over until its end time.
class VideoController : public BaseController {
public:
    VideoElement* ve = nullptr;
    Handle<ui::Picture> image;
    Handle<ui::Button> PlayButton;  ///< with which the presenter starts it
    Handle<VideoPlayer> player;

    void Play();

    void InitCompent(int page) override;
    void Init() override;
    void Do(float slideTime) override;
    void Pause() override { player->pause(); }
    void Begin() override;
    void GoDie(float slideTime) override;
    void DoAnimation(const PPTAnimation& ani) override;
    void DoSort() override { sortAniList(*ve); }
    void QuicklyComeIntoBowl(const pugi::xml_node& page) override { write_times(page, "Videos/Video", *ve); }

    void update() override;

private:
    void loadVideo();
    void stop();
    void call(const PPTAnimation& ani);

    bool isPlaying = false;       ///< also while it is paused
    bool isPlayed = false;        ///< since the page was entered
    bool isEnterAniDown = false;  ///< the presenter has brought it in
    bool unplayable_ = false;
};

}  // namespace tamri
