#include "views/sharing.hpp"

#include "controls/toolbar.hpp"
#include "core/debug_log.hpp"
#include "core/global_state.hpp"
#include "core/host_bridge.hpp"
#include "data/files.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/workers.hpp"

namespace tamri {

KeptOutOfPicture::KeptOutOfPicture(std::vector<Handle<Node>> nodes) : hidden_(std::move(nodes)) {
    std::erase_if(hidden_, [](const Node* node) { return !node || !node->active(); });
    for (Node* node : hidden_) node->set_active(false);
}

void KeptOutOfPicture::bring_back() {
    for (Node* node : std::exchange(hidden_, {})) show_if_present(node, true);
}

std::string ShareController::picture_path() {
    return PublicClass::filePath + "share.png";
}

void ShareController::SetSharePanel(bool open) {
    show_if_present(SharePanel, open);
}

void ShareController::StartShot() {
    latest_ = run(shoot(latest_));
}

Task<> ShareController::shoot(TaskHandle earlier) {
    co_await earlier;  // both write the same file
    const std::string path = picture_path();
    Tamri_DirFiles::DelFile(path);

    auto tools = other_tools;
    tools.push_back(DrawLinePanel);
    KeptOutOfPicture hidden(std::move(tools));
    show_if_present(ShareUsed, true);
    co_await end_of_frame();
    Image shot;
    const bool taken = guarded("taking a picture to share", [&] { shot = screen().capture(); });
    hidden.bring_back();
    show_if_present(ShareUsed, false);
    if (!taken) co_return;

    co_await on_worker([path, shot = std::move(shot)] { write_file(path, encode_png(shot)); });
    DebugLog::DebugLogInfo("截屏完成 shot completed" + path);
    send_event("share", {{"PicturePath", path}});
}

}  // namespace tamri
