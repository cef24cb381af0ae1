/*
 * Builds the controls of the acupoint scene and keeps their texts in step with the viewer. Presses
 * go out through the session as commands, most of them with a code or a JSON text as data; what
 * the viewer answers comes back as events, whose handlers rewrite labels, raise notices or show
 * the sheet. These handlers run long after the filling is over, so what they share is held by
 * handles, copies or a shared pointer, and the sheet itself must outlive them.
 */
#include <fmt/format.h>

#include "engine/base/text.hpp"
#include "engine/render/screen.hpp"
#include "host/subjects/subjects.hpp"

namespace tamri::host {
namespace {

// A real host has its own lists of meridians and sections.
const std::pair<const char*, ui::Phrase> kMeridians[] = {
    {"LU", {"肺经", "Lung"}},          {"LI", {"大肠经", "Large intestine"}},
    {"ST", {"胃经", "Stomach"}},       {"SP", {"脾经", "Spleen"}},
    {"HT", {"心经", "Heart"}},         {"SI", {"小肠经", "Small intestine"}},
    {"BL", {"膀胱经", "Bladder"}},     {"KI", {"肾经", "Kidney"}},
    {"PC", {"心包经", "Pericardium"}}, {"TE", {"三焦经", "Triple energizer"}},
    {"GB", {"胆经", "Gallbladder"}},   {"LR", {"肝经", "Liver"}},
    {"GV", {"督脉", "Governor"}},      {"CV", {"任脉", "Conception"}}};
// Code first, then the Chinese name. The button takes the name as its Chinese caption and the code
// as its English one.
const std::pair<const char*, const char*> kSections[] = {{"LI11", "曲池"},  {"PC6", "内关"},  {"ST36", "足三里"},
                                                         {"SP6", "三阴交"}, {"BL23", "肾俞"}, {"BL40", "委中"},
                                                         {"ST32", "伏兔"},  {"CV12", "中脘"}};

/// Every section stands at the origin and faces +z.
std::string section_request(const char* code) {
    // Just z varies: the camera's distance is 6.6 on a landscape screen and 10.4 on any other,
    // while the parent's rotation and position stay zero.
    const auto vector = [](float z) { return Json{{"x", 0}, {"y", 0}, {"z", z}}; };
    const Json pose{{"camera_pos", vector(screen().landscape() ? 6.6f : 10.4f)},
                    {"camera_parent_rot", vector(0)},
                    {"camera_parent_pos", vector(0)}};
    // The pose is dumped before it goes in, so "camera_params" holds a string of JSON and not a
    // nested object. A reader has to parse twice.
    return Json{{"no", code}, {"camera_params", pose.dump()}}.dump();
}

// Shows the name and the details of the point that the viewer reports. Both events carry the same
// kind of message, so one handler serves them.
void show_picked_point(Sheet& sheet) {
    const auto [name, note] = sheet.picked(
        {"PickedPoint", "PickedPointNote"},
        {{"未选择腧穴", "No point selected"}, {"点按人体上的任一腧穴。", "Tap any point on the body."}}, {"reset"});
    for (const char* event : {"acu", "notPoint"}) {
        sheet.session.on(event, [=](const Event& picked) {
            // The message is itself JSON text. Wrapping the parsed value in a new Event lets its
            // members be read with text(), like those of any event. The last argument makes a
            // failed parse give a discarded value instead of throwing.
            const Event point{picked.name, Json::parse(picked.decoded("AcuMessage"), nullptr, false)};
            name->set_text(fmt::format("{}  {}  {}", point.text("name"), point.text("code"), point.text("guijing")));
            // Fills the same three details into a Chinese and an English form. Taking a
            // format_string has each literal checked against three strings while compiling, so a
            // form with a fourth placeholder does not build.
            const auto texts = [&](fmt::format_string<std::string, std::string, std::string> form) {
                return fmt::format(form, point.text("dingwei"), point.text("zhuzhi"), point.text("caozuo"));
            };
            note->set_text({texts("定位：{}\n主治：{}\n操作：{}"), texts("Location: {}\nUses: {}\nMethod: {}")});
        });
    }
}

// Turns events into passing notices, and others into a state line that is hidden while there is
// nothing to say.
void pass_on_notices(Sheet& sheet) {
    // Event name, and the member that holds its text. The quotation marks are stripped below, so a
    // decoded "12" in quotes is shown as plain 12.
    for (const auto& [event, member] : {std::pair("boneSize", "boneSize"), {"jiegou", "jiegoubiaozhi"}}) {
        sheet.session.on(event, [&sheet, member](const Event& tapped) {
            sheet.notify(replace_all(tapped.decoded(member), "\"", ""));
        });
    }
    const Handle<ui::Label> state = sheet.note("PointState");
    // An empty phrase means that the event hides the line: "openZhenJiu" shows the needling text,
    // and "closeZhenJiu" takes it away.
    const std::pair<const char*, ui::Phrase> kStates[] = {
        {"openZhenJiu", {"针灸模式", "Needling"}},
        {"acuAnanomyJGLoad", {"正在加载断面…", "Loading the section…"}},
        {"acuAnanomyJGLoadSuccess", {}},
        {"closeZhenJiu", {}},
        {"reset", {}}};
    state->node().set_active(false);
    for (const auto& [event, text] : kStates) {
        // The text is captured by value because the table is local and gone by the time an event
        // arrives.
        sheet.session.on(event, [state, text](const Event&) {
            state->set_text(text);
            state->node().set_active(!text.chinese.empty());
        });
    }
}

// One button for each meridian, and two that hide or show the one pressed last. A shared string
// joins them: the meridian buttons write it, the other two read it.
void offer_meridians(Sheet& sheet) {
    sheet.heading({"经脉", "Meridians"});
    // Starts at the first entry, "LU", so hiding works before any meridian has been pressed.
    const auto chosen = std::make_shared<std::string>(kMeridians[0].first);
    for (const auto& [id, name] : kMeridians) {
        sheet.button(fmt::format("Meridian{}", id), {"timeline", name},
                     [&sheet, chosen, id] { sheet.session.send("jingluo", *chosen = id); });
    }
    sheet.heading({"最近所选的经脉", "The meridian chosen last"});
    const auto show = [&sheet, chosen](const char* type) {
        // The id is read when the button is pressed, not when it is made. "Type" is sent as the
        // string "true" or "false", not as a JSON boolean: hiding at the start sends ID "LU" and
        // Type "false".
        return [=, &sheet] { sheet.session.send("showORHideJingMai", Json{{"ID", *chosen}, {"Type", type}}.dump()); };
    };
    sheet.button("HideMeridian", {"visibility_off", {"隐藏", "Hide"}}, show("false"));
    sheet.button("ShowMeridian", {"visibility", {"显示", "Show"}}, show("true"));
    sheet.session.on("changeJingMai", [&sheet](const Event&) { sheet.show(); });
}

}  // namespace

/// The point that was picked, and the commands of the acupoint scene.
void fill_acupoint_sheet(Sheet& sheet) {
    show_picked_point(sheet);
    pass_on_notices(sheet);
    offer_meridians(sheet);

    sheet.heading({"查找腧穴", "Find a point"});
    const Handle<ui::Field> field = sheet.field("PointName", "LI4_L");
    sheet.command("acu", {"search", {"查找", "Find"}}, [=] {
        // Trimmed and in capitals first, so that the tests below need to know one spelling.
        const std::string name = to_upper(trim(field->text()));
        // GV and CV run along the midline and have no left or right, so their codes are complete
        // without a suffix.
        const bool whole =
            name.ends_with("_L") || name.ends_with("_R") || name.starts_with("GV") || name.starts_with("CV");
        // Without a side the left one is meant: " li4 " becomes "LI4_L", while "ST36_R" and "GV20"
        // stay as they are. An empty field asks for "LI4_L".
        return name.empty() ? "LI4_L" : whole ? name : name + "_L";
    });

    sheet.heading({"腧穴断面", "Sections"});
    // The request is built at the press, so the camera's distance follows the screen's shape at
    // that moment.
    for (const auto& [code, name] : kSections) {
        sheet.button(fmt::format("Section{}", code), {"donut_large", {name, code}},
                     [&sheet, code] { sheet.session.send("ShuXueJiePou", section_request(code)); });
    }
    sheet.command("closeShuXueJiePou", {"close", {"关闭断面", "Close"}});

    sheet.heading({"针灸时的分层菜单", "Layer menu while needling"});
    sheet.command("showRightMenu", {"layers", {"显示", "Show"}});
    sheet.command("hideRightMenu", {"layers_clear", {"隐藏", "Hide"}});
}

}  // namespace tamri::host
