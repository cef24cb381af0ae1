/*
 * Gathers structure names in one text field and sends them with commands that work on a list. The
 * field is the sole store: typing and tapping both change its text, and the commands derive their
 * data from it when they are used.
 */
#include "engine/base/text.hpp"
#include "host/subjects/subjects.hpp"

namespace tamri::host {

/// The commands that take a list of structures. A real host gets such lists from a search of its own.
void fill_search_sheet(Sheet& sheet) {
    sheet.note("SearchHint", {"点按结构即可加入列表，也可输入模型名，以逗号分隔。",
                              "Tap structures to add them to the list, or type their model names between commas."});
    const Handle<ui::Field> field = sheet.field("StructureNames", "Femur_L,Femur_R");
    // Splits the text afresh at each call and drops blanks, so " Femur_L, ,Femur_R" gives Femur_L
    // and Femur_R.
    const auto names = [=] {
        std::vector<std::string> list = split(field->text(), ',');
        std::ranges::transform(list, list.begin(), trim);
        std::erase(list, "");
        return list;
    };
    const auto joined = [=] { return join(names(), ","); };
    sheet.session.on("clickSearch", [&sheet](const Event&) { sheet.show(); });
    // Any change of stage empties the field, so names do not carry over to another content.
    sheet.session.stage_changed.connect([=] { field->set_text(""); });
    sheet.session.on("model", [=](const Event& picked) {
        std::vector<std::string> list = names();
        const std::string name = picked.text("ModelName");
        // A name already in the list is not added again. A tap also adds nothing while the field
        // is not running.
        if (!field->running() || std::ranges::count(list, name)) return;
        list.push_back(name);
        field->set_text(join(list, ","));
    });

    sheet.command("selectModels", {"done_all", {"选中", "Select"}}, joined);
    sheet.command("modelList", {"filter_center_focus", {"只看这些", "Only these"}}, joined);
    sheet.command("hideModels", {"visibility_off", {"隐藏", "Hide"}}, joined);
    // The first name counts as the muscle but stays in "nameList" too, which is why the hint below
    // asks for the muscle first.
    sheet.command("muscleAttachment", {"link", {"肌肉附着", "Attachments"}},
                  [=] { return Json{{"nameList", joined()}, {"muscleName", split(joined(), ',').front()}}.dump(); });
    sheet.button("ClearNames", {"backspace", {"清空", "Clear"}}, [=] { field->set_text(""); });
    sheet.command("hideSearch", {"close", {"关闭搜索", "Close search"}});
    sheet.note("AttachmentHint", {"肌肉附着：先列出肌肉，再列出它所附着的骨。",
                                  "Attachments: list the muscle first, then the bones that it is fixed to."});
}

}  // namespace tamri::host
