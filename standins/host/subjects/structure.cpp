/*
 * Shows the structure that was picked and offers commands for the selection and the view. The
 * labels follow the viewer's "model" event, while the commands are sent without any data from
 * here: the sheet does not track which structure is selected.
 */
#include "host/subjects/subjects.hpp"

namespace tamri::host {

/// The structure that was picked, and the commands that work on the selection or the view.
void fill_structure_sheet(Sheet& sheet) {
    const auto [name, note] =
        sheet.picked({"PickedName", "PickedNote"},
                     {{"未选择结构", "Nothing selected"}, {"点按人体上的任一结构。", "Tap any structure of the body."}},
                     {"ClickBlank", "reset", "MultiSelectionClose"});
    sheet.session.on("model", [=](const Event& picked) {
        const std::string chinese = picked.decoded("Chinese"), english = picked.text("English");
        // Both captions hold both names and differ in which comes first, the reader's own
        // language. The Chinese name and the note go through decoded(), the English name is read
        // as it is.
        name->set_text({chinese + "  " + english, english + "  " + chinese});
        note->set_text(picked.decoded("Note"));
    });

    sheet.heading({"所选结构", "Selection"});
    sheet.command("hideSel", {"visibility_off", {"隐藏", "Hide"}});
    sheet.command("alphaSel", {"opacity", {"透明", "Fade"}});
    sheet.command("singleShow", {"center_focus_strong", {"单独显示", "Isolate"}});
    sheet.command("hideOther", {"layers_clear", {"隐藏其他", "Hide others"}});
    sheet.command("alphaOther", {"blur_on", {"透明其他", "Fade others"}});
    sheet.command("sound", {"volume_up", {"发音", "Pronounce"}});

    sheet.heading({"视图", "View"});
    sheet.command("spin", {"360", {"自动旋转", "Spin"}});
    sheet.command("voiceReset", {"refresh", {"复位", "Reset"}});
    sheet.command("voicePaint", {"brush", {"画笔", "Pen"}});
}

}  // namespace tamri::host
