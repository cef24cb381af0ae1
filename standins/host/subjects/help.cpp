/*
 * Fills the help sheet with a row of icon and text for each tip, followed by a disclaimer, and
 * shows the sheet when the viewer sends "help".
 */
#include "host/subjects/subjects.hpp"

namespace tamri::host {

void fill_help_sheet(Sheet& sheet) {
    // Each entry is an icon's name and its caption in both languages. The loop below makes the
    // rows from this table, so a further tip needs a further entry and nothing else.
    const ui::Face tips[] = {
        {"3d_rotation", {"按住左键拖动：旋转", "Drag with the left button to turn"}},
        {"zoom_in", {"滚轮或双指捏合：缩放", "Use the wheel, or pinch, to zoom"}},
        {"open_with", {"按住右键或双指拖动：平移", "Drag with the right button, or two fingers, to pan"}},
        {"touch_app", {"单击选择结构，双击移到近处", "Click to select a structure, twice to go close"}},
        {"layers", {"右侧按钮逐层移去或显示一个系统", "The buttons at the right peel a system off, layer by layer"}},
        {"keyboard", {"Esc：离开当前内容", "Esc leaves the content"}},
    };
    for (const ui::Face& tip : tips) {
        const auto line = ui::row(sheet.body, "Tip").gap(ui::theme::kMargin);
        ui::icon(line, "Icon", tip.icon, ui::theme::kIconSize, ui::theme::kAccent);
        ui::label(line, "Text", tip.caption, {.size = ui::theme::kSmallSize}).grow();
    }
    sheet.note("Disclaimer",
               {"示例人体为示意模型，不可用于诊疗。", "The sample body is schematic, and not for clinical use."});
    sheet.session.on("help", [&sheet](const Event&) { sheet.show(); });
}

}  // namespace tamri::host
