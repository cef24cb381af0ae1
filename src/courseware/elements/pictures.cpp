/*
 * Loads picture files and shows them, either as an element on the page or as the background behind
 * it. Loading starts on a worker when the page is set up, and whoever needs the picture first, the
 * finished worker or a caller of picture(), empties the stored path and so settles who delivers
 * it. In the timed player, Do compares the slide time with the appear and end times; in the
 * presenter, DoAnimation shows and hides in answer to steps. The page's backgrounds share one
 * node, so each takes care to clear only its own picture.
 */
#include "courseware/elements/pictures.hpp"

#include "engine/base/log.hpp"
#include "engine/scene/workers.hpp"

namespace tamri {
namespace {

// A path that is not a regular file gives null without a word; a file that cannot be read or
// decoded gives null and a warning.
TexturePtr read_picture(const std::string& path) try {
    return std::filesystem::is_regular_file(path) ? load_texture(read_file(path)) : nullptr;
} catch (const std::exception& failure) {
    console_warning(path + ": " + failure.what());
    return nullptr;
}

}  // namespace

void PictureController::initImage(const std::string& fileName) {
    guarded("finding a picture", [&] { path_ = page_file(pageNum, fileName); });
    // Still empty if page_file threw, and then there is nothing to load.
    if (path_.empty()) return;
    run([this]() -> Task<> {
        // The worker gets its own copy of the path, because picture() may empty the member while
        // the file is being read.
        TexturePtr decoded = co_await on_worker([path = path_] { return read_picture(path); });
        // An empty path means picture() has already read the file itself, so the worker's result
        // is dropped.
        if (!std::exchange(path_, {}).empty()) picture_ = std::move(decoded);
    });
}

const TexturePtr& PictureController::picture() {
    // The path is emptied with the first read, so a picture that failed stays null and is not read
    // again.
    if (!path_.empty()) picture_ = read_picture(std::exchange(path_, {}));
    return picture_;
}

// ImageController

void ImageController::InitCompent(int page) {
    pageNum = page;
    InitRect(copy(*ie));
    initImage(ie->fileName);
    show(false);
}

void ImageController::Init() {
    BaseController::Init();
    if (!presenting()) ie->aniList.clear();
    show(false);
}

void ImageController::show(bool shown) {
    isShowing = shown;
    // The picture is asked for only when it is to be seen, which leaves the worker time to finish.
    if (shown) img->set_texture(picture());
    img->set_enabled(shown);
}

void ImageController::Do(float slideTime) {
    if (presenting()) return;
    // With times 5 and 9, the call at 5 shows the picture, later calls run its animations, and
    // from 9 it is disabled. isShowing stays true then, or the next call would show it again.
    if (!isShowing) {
        if (slideTime >= ie->appearTime) show(true);
    } else if (slideTime >= ie->endTime) {
        img->set_enabled(false);
    } else {
        runAni(*ie, slideTime);
    }
}

void ImageController::GoDie(float) {
    img->set_enabled(false);
}

void ImageController::DoAnimation(const PPTAnimation& ani) {
    log_step(ani);
    if (!take_step(*ie, ani)) return;
    record_step(*ie, ani);
    // Cleared for each step taken; an emphasis sets it to its own id as shake begins.
    lastAniId = -1;
    if (ani.action == PPTAction::entr) show(true);
    if (ani.action == PPTAction::exit) show(false);
    if (ani.action == PPTAction::emph) run(shake(ani.id));
}

Task<> ImageController::shake(int step_id) {
    constexpr int kShakes = 5;
    // The turns add up to 0, so each round ends at the rotation it began with. Five rounds of
    // three turns, held 0.1 s each, take about 1.5 s.
    constexpr float kTurns[] = {10, -20, 10};
    constexpr float kHold = 0.1f;
    lastAniId = step_id;
    for (int i = 0; i < kShakes; ++i) {
        for (const float degrees : kTurns) {
            node().set_local_rotation(node().local_rotation() * from_euler({0, 0, degrees}));
            co_await real_seconds(kHold);
        }
    }
    lastAniId = -1;
}

// BgController

void BgController::InitCompent(int page) {
    pageNum = page;
    initImage(currentBge->fileName);
}

void BgController::Init() {
    BaseController::Init();
    if (presenting()) currentBge->aniList.clear();
    isBgShowing = false;
    currentBge->isEnd = false;
    // Shown at once, without waiting for the first Do.
    if (currentBge->appearTime == 0) {
        // Another background's picture on the shared node is not touched; only this one's own is
        // removed.
        show();
    } else if (img().texture() && img().texture() == picture()) {
        img().set_texture(nullptr);  // left over from the last visit
    }
}

void BgController::show() {
    isBgShowing = true;
    // If the picture is missing, the one already behind the page stays.
    if (picture()) img().set_texture(picture());
}

void BgController::Do(float slideTime) {
    if (presenting() || currentBge->isEnd) return;
    if (slideTime >= currentBge->endTime) {
        // The picture itself is left in place; isEnd only keeps later calls from showing it again.
        isBgShowing = false;
        currentBge->isEnd = true;
    } else if (!isBgShowing && slideTime >= currentBge->appearTime) {
        show();
    }
}

void BgController::GoDie(float slideTime) {
    // An end time of 0 counts as not set, so the first leaving of the page fills it in and later
    // ones keep it.
    if (presenting() && currentBge->endTime == 0) currentBge->endTime = slideTime;
}

void BgController::DoAnimation(const PPTAnimation& ani) {
    if (!take_step(*currentBge, ani)) return;
    record_step(*currentBge, ani);
    if (ani.action == PPTAction::entr) show();
    if (ani.action == PPTAction::exit) img().set_texture(nullptr);
}

void BgController::QuicklyComeIntoBowl(const pugi::xml_node& page) {
    write_times(page, "BackGrounds/BackGround", *currentBge, Attributes::TimesAndFile);
}

}  // namespace tamri
