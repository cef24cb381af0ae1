/*
 * Keeps a running log of what passes between host and viewer, and sends commands typed by hand.
 * Both signals of the viewer link feed one recorder, which rewrites the log label after each
 * message.
 */
#include "engine/base/text.hpp"
#include "host/subjects/subjects.hpp"

namespace tamri::host {
namespace {

constexpr std::size_t kLines = 30;
// Counted in code points, not bytes: a Chinese character takes three bytes in UTF-8, and a cut at
// a byte could split it. A line of 121 is cut to 120 and gets an ellipsis.
constexpr std::size_t kLineLength = 120;

std::string shortened(const std::string& line) {
    const std::u32string letters = to_code_points(line);
    return letters.size() <= kLineLength ? line : to_utf8(letters.substr(0, kLineLength)) + "…";
}

}  // namespace

/// Every message in both directions, and a way to send any command at all.
void fill_messages_sheet(Sheet& sheet) {
    const Handle<ui::Field> name = sheet.field("CommandName", {"命令，如 spin", "Command, such as spin"});
    const Handle<ui::Field> data = sheet.field("CommandData", {"数据", "Data"});
    ui::text_button(sheet.body, "SendCommand", {"send", {"发送", "Send"}},
                    [&sheet, name, data] { sheet.session.send(trim(name->text()), data->text()); });

    sheet.heading({"最近的消息（→ 命令，← 事件）", "Latest first (→ command, ← event)"});
    // Shared, because the recorder is copied into both handlers and they must add to the same
    // lines.
    const auto lines = std::make_shared<std::vector<std::string>>();
    const auto record = [lines, log = sheet.note("MessageLog")](const std::string& line) {
        // The newest goes in front, so the one dropped beyond 30 is the oldest.
        lines->insert(lines->begin(), shortened(line));
        if (lines->size() > kLines) lines->pop_back();
        log->set_text(join(*lines, "\n"));
    };
    ViewerLink& viewer = sheet.session.viewer();
    viewer.sent.connect(
        [=](const std::string& command, const std::string& text) { record("→ " + command + " " + text); });
    // An event without data is logged by its name, not with the word "null".
    viewer.told.connect(
        [=](const Event& event) { record("← " + event.name + " " + (event.data.is_null() ? "" : event.data.dump())); });
    sheet.session.on("netError", [&sheet](const Event&) {
        sheet.notify({"网络不可用，内容无法下载", "There is no network, so this content cannot be downloaded"});
    });
}

}  // namespace tamri::host
