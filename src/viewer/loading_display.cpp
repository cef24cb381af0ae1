/*
 * Shows a panel with text and bar while models load, and keeps other nodes out of sight for that
 * time. build_loading_display creates the panel hidden and hands its parts to AsyncLoadModel,
 * whose show methods bring it up. toggleOther(true) ends the loading: it brings the other nodes
 * back and destroys the panel, so showing progress belongs before it.
 */
#include "viewer/loading_display.hpp"

#include "core/global_state.hpp"
#include "engine/ui/kit.hpp"

namespace tamri {

namespace {

/// The rest is for registering and framing, which report nothing.
constexpr float kMostShown = 0.9f;
constexpr float kPanelWidth = 620;

}  // namespace

void AsyncLoadModel::show_message(ui::Phrase message) {
    // `showInfo` stands for the whole panel: where it is set, `text` must be too, since that is
    // not tested.
    if (!showInfo) return;
    showInfo->set_active(true);
    text->set_text(std::move(message));
}

void AsyncLoadModel::show_progress(float fraction) {
    fraction = std::min(fraction, kMostShown);
    // At least two digits: 0.05 reads "05%". A fraction of 1 has been cut to 0.9 and reads "90%".
    const std::string percent = fmt::format("{:02}%", std::lround(fraction * 100));
    show_message({"<size=26>正在加载模型，请稍等...</size>\r\n<size=30>已经完成</size>" + percent,
                  "<size=26>Loading models, please wait...</size>\r\n<size=30>Completed </size>" + percent});
    if (img) img->set_amount(fraction);
}

void AsyncLoadModel::close_message() {
    if (!showInfo) return;
    showInfo->set_active(false);
    text->set_text({});
}

void AsyncLoadModel::toggleOther(bool flag) {
    for (Node* other : needCloseWhenAsyncLoad) {
        if (other) other->set_active(flag);
    }
    // Runs after the loop so that the menu ends up off even if the loop has just turned it on.
    // isfirst stays true through toggleOther(false) and falls with the first toggleOther(true);
    // later calls leave the menu alone.
    if (PublicClass::kind_is("acu") && isfirst) {
        if (Node* menu = find_node("RightMenuManager")) menu->set_active(false);
        isfirst = !flag;
    }
    if (!flag) return;
    close_message();
    if (showInfo) showInfo->destroy_now();
}

bool AsyncLoadModel::receive(std::string_view message, const std::any& argument) {
    if (message != "toggleOther") return false;
    // The argument must hold exactly a bool, or any_cast throws.
    toggleOther(std::any_cast<bool>(argument));
    return true;
}

void build_loading_display(AsyncLoadModel& display, Node& canvas) {
    auto panel = ui::card(canvas, "LoadingPanel").at(ui::anchor::kCentre).width(kPanelWidth).gap(ui::theme::kMargin);
    display.text = ui::label(panel, "LoadingText", {}, {.align = ui::Align::Centre});
    display.img = ui::progress_bar(panel, "LoadingBar");
    display.showInfo = panel.hidden();

    auto notice = ui::card(canvas, "MissingNotice").at(ui::anchor::kCentre).width(kPanelWidth).gap(ui::theme::kMargin);
    ui::label(notice, "MissingText",
              {"此内容尚未下载完整。请检查网络和存储空间，然后重新启动应用。",
               "This content is not fully downloaded. Please check the network and the storage, and restart the app."},
              {.align = ui::Align::Centre});
    ui::text_button(notice, "MissingClose", {.caption = {"知道了", "OK"}},
                    [notice] { notice.node().set_active(false); });
    // Kept apart from the loading panel, so the notice outlasts the destruction of `showInfo`.
    display.missing_notice = notice.hidden();
}

}  // namespace tamri
