/*
 * Runs a film in two modes. Outside presenting, `Do` compares the page's time with the appear and
 * end times and starts or stops the player. While presenting, `Do` is idle: an entry step arms the
 * play button, `update` shows it, and a click calls `Play`. Media steps reach the player through
 * `call` in both modes, and each stop goes through `stop`, which also hides the picture.
 */
#include "courseware/elements/video.hpp"

#include "core/debug_log.hpp"

namespace tamri {

void VideoController::InitCompent(int page) {
    pageNum = page;
    InitRect(copy(*ve));
    player = node().get_or_add<VideoPlayer>();
    player->with_sound = ve->isPlayAudio;
    player->loop = ve->isLoop;
    image->set_texture(player->texture());
    image->set_enabled(false);
    PlayButton->node().set_active(false);

    listen(PlayButton->clicked, [this] { Play(); });
    listen(player->ended, [this] {
        if (!player->loop) stop();
    });
    listen(player->failed, [this](const std::string&) {
        unplayable_ = true;
        stop();
    });
}

void VideoController::Init() {
    if (!presenting()) ve->aniList.clear();
    BaseController::Init();
    stop();
    // `Do` starts a film without loop while `isPlayed` is false, so it must be cleared here for
    // the film to run again on re-entry.
    isPlayed = isEnterAniDown = false;
    loadVideo();
}

void VideoController::loadVideo() {
    // Set anew at each `Init`, so a film that failed earlier gets another try.
    unplayable_ = !guarded("finding a video", [this] { player->open(page_file(pageNum, ve->fileName)); });
}

void VideoController::Play() {
    if (unplayable_) return;
    isPlaying = isPlayed = true;
    image->set_enabled(true);
    player->play();
}

void VideoController::stop() {
    isPlaying = false;
    player->stop();
    image->set_enabled(false);
}

void VideoController::Do(float slideTime) {
    if (presenting()) return;
    // The end is tested first, so no film starts at or past it. With appear time 2, end time 10
    // and a film of 3 seconds, `Play` runs at 2 and `ended` stops it near 5; `isPlayed` then bars
    // a second start unless the element loops.
    if (slideTime >= ve->endTime) {
        stop();
    } else if (slideTime >= ve->appearTime && !isPlaying && (!isPlayed || ve->isLoop)) {
        Play();
    }
}

void VideoController::Begin() {
    // `isPlaying` stays true through `Pause`, so this resumes a paused film and leaves a stopped
    // one alone.
    if (isPlaying) player->play();
}

void VideoController::GoDie(float) {
    stop();
    isEnterAniDown = false;
}

void VideoController::update() {
    if (!player || PPTGlobal::pptStatus != PPTStatus::play) return;
    PlayButton->node().set_active(isEnterAniDown && !unplayable_ && !player->playing());
}

void VideoController::DoAnimation(const PPTAnimation& ani) {
    log_step(ani);
    if (!take_step(*ve, ani)) return;
    if (ani.action == PPTAction::entr) {
        DebugLog::DebugLogInfo("video enter");
        isEnterAniDown = presenting();
        if (!presenting()) Play();
    } else if (ani.action == PPTAction::exit) {
        // `Do` reads this time. Without the change a looping film would start again at the next
        // call.
        ve->endTime = ani.slideTime;
        GoDie(ani.slideTime);
    } else if (ani.action == PPTAction::mediacall) {
        record_step(*ve, ani);
        call(ani);
    }
}

void VideoController::call(const PPTAnimation& ani) {
    switch (ani.call) {
        case PPTCall::stop:
            return stop();
        case PPTCall::togglePause:
            return Pause();
        case PPTCall::play:
            Play();
            if (ani.playfrom != 0) player->seek(ani.playfrom);
    }
}

}  // namespace tamri
