/*
 * Passes requests from scenes to the host, one as a bridge event and the others through the
 * host_requests signal, and repeats a control's pointer signals with the node as their argument.
 */
#include "core/host_components.hpp"

#include "core/debug_log.hpp"
#include "core/host_bridge.hpp"
#include "core/settings.hpp"
#include "engine/os/host_requests.hpp"
#include "engine/ui/controls.hpp"

namespace tamri {

void SendMessgeEvent::ShowRelationAppButton() {
    send_event("show");
}

void ToBrowser::OpenURLOnBrowser(const std::string& url) {
    DebugLog::DebugLogInfo("kaishi调用android函数");
    os::host_requests().emit("open_url", url);
    DebugLog::DebugLogInfo("调用wangcheng");
}

void ToBrowser::ToBrowserBtn() {
    OpenURLOnBrowser(settings().web_address);
}

void AppStatusBar::start() {
    os::host_requests().emit("status_bar", "translucent");
}

void UIEventListener::awake() {
    // A node without a control is given one here, so the signals below exist whatever the node
    // held before.
    auto& control = node().get_or_add<ui::Control>();
    listen(control.clicked, [this] { OnClick.emit(node()); });
    listen(control.entered, [this] { OnMouseEnter.emit(node()); });
    listen(control.left, [this] { OnMouseExit.emit(node()); });
}

}  // namespace tamri
