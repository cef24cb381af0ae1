/*
 * Opens a video asynchronously and shows it in a picture: initMovie only hands the address to the
 * player, and the prepared signal later attaches the texture and starts playback. A failure
 * reported by the player, or a local path that does not pass the checks, ends in give_up, which
 * stops first and then announces that there is no video.
 */
#include "controls/video_player.hpp"

#include <filesystem>

#include "core/global_state.hpp"
#include "data/safe_path.hpp"
#include "engine/base/text.hpp"
#include "engine/media/video.hpp"

namespace tamri {

void MovieControl::start() {
    vPlayer->loop = true;
    listen(vPlayer->prepared, [this] {
        image->set_texture(vPlayer->texture());
        vPlayer->play();
    });
    listen(vPlayer->failed, [this](const std::string&) { give_up(); });
}

void MovieControl::initMovie(const std::string& url) {
    const bool on_the_web = contains(url, "http");
    const std::string address = on_the_web ? url : PublicClass::filePath + url;
    std::error_code unreadable;
    if (!on_the_web && !(is_safe_relative_path(url) && std::filesystem::is_regular_file(address, unreadable))) {
        return give_up();
    }
    obj->set_active(true);
    // Takes the previous video's picture away until the new one is prepared.
    image->set_texture(nullptr);
    vPlayer->open(address);
}

void MovieControl::stop() {
    stopped();
    image->set_texture(nullptr);
    vPlayer->stop();
    obj->set_active(false);
}

void MovieControl::give_up() {
    stop();
    unavailable();
}

}  // namespace tamri
