/*
 * Builds the rows of the structure tree and of the search results, and answers their taps. A row
 * is built empty and then filled as a tree node or as a result, which decides whether a tap opens
 * it or shows its structures. Since the rows of the tree are siblings in one column, opening one
 * inserts its children right after it, and closing has to walk down `childs` to hide the deeper
 * rows too.
 */
#include "controls/structure_tree.hpp"

#include <algorithm>

#include "core/debug_log.hpp"
#include "engine/ui/kit.hpp"
#include "viewer/registry.hpp"
#include "viewer/scene_models.hpp"
#include "viewer/search.hpp"

namespace tamri {

namespace {

namespace theme = ui::theme;

constexpr float kIndent = 43;
constexpr float kLargestFontSize = 42, kFontSizeStep = 2;
constexpr float kArrowWidth = 80;

/// Puts the arrow at `indent`, and the text after `lead`.
void lay_out(MenuControl& row, float indent, float lead) {
    // The text gives up room on the right only while the eye is active, so the eye must be
    // switched before this runs.
    ui::widget(*row.arrow).at(ui::anchor::kLeft, {indent, 0});
    ui::widget(row.text->node()).fill({.left = indent + lead, .right = row.eye->active() ? MenuControl::kHeight : 0});
}

}  // namespace

// A label found in none of the catalogue's maps becomes a row without children, captioned with the
// label itself in both languages.
void MenuControl::show_tree_node(const std::string& label) {
    const LoadModel& catalogue = *LoadModel::instance;
    LabelName = label;
    node().set_name(label);
    if (const auto entry = catalogue.menuMessage.find(label); entry != catalogue.menuMessage.end()) {
        pos = entry->second.level;
        nameList = entry->second.children;
    }
    if (const auto structure = catalogue.named.find(label); structure != catalogue.named.end()) {
        modelName = structure->second;
    }
    if (catalogue.english.contains(label)) {
        text->set_text(structure_caption(label));
    } else {
        const auto translation = catalogue.group_translations.find(label);
        text->set_text({label, translation == catalogue.group_translations.end() ? label : translation->second});
    }
    IsCreateMenu = !nameList.empty();
    arrow->set_active(IsCreateMenu);
    eye->set_active(IsCreateMenu);
    lay_out(*this, 0, kArrowWidth);
}

// The eye stays as it was built; `is_result_` is what makes a tap select instead of open.
void MenuControl::show_result(const std::string& structure) {
    const ui::Phrase caption = structure_caption(structure);
    is_result_ = true;
    LabelName = structure;
    node().set_name(caption.chinese);
    text->set_text(caption);
    arrow->set_active(false);
    lay_out(*this, 0, theme::kMargin);
}

void MenuControl::set_font_size(float size) {
    ui::TextStyle style = text->style();
    style.size = std::max(size, theme::kCaptionSize);
    text->set_style(style);
}

void MenuControl::tap() {
    is_result_ ? OnSelectModels() : MenuSwitch();
}

void MenuControl::MenuSwitch() {
    if (nameList.empty()) {
        console_line(modelName);
    } else if (IsCreateMenu) {
        OnCreateClick();
    } else {
        switchMenu ? PickUpTheMenu() : ExpandTheMenu();
    }
}

void MenuControl::OnCreateClick() {
    const LoadModel& catalogue = *LoadModel::instance;
    const auto in_scene = [&](const std::string& name) { return catalogue.models.contains(name); };
    // Counts up only for labels that have a structure in the scene, so no gaps arise: if the row
    // stands at 4 and the second of its three labels has none, the new rows go to 5 and 6.
    int place = node().sibling_index();
    console_line(fmt::format("当前条目位置 {}", place));
    for (const std::string& label : nameList) {
        if (std::ranges::any_of(catalogue.leaves_under(label), in_scene)) add_child_row(label, ++place);
    }
    IsCreateMenu = false;
    ExpandTheMenu();
}

void MenuControl::add_child_row(const std::string& label, int sibling_index) {
    const LoadModel& catalogue = *LoadModel::instance;
    MenuControl& row = build_tree_row(*catalogue.tree_panel_parent);
    row.node().set_sibling_index(sibling_index);
    row.show_tree_node(label);
    // `pos` is the level of the row being opened, not of the new one. Under a row of level 2 the
    // text gets size 42 - 2 * 2 = 38, and the arrow an indent of 43 * (2 - 1) = 43.
    row.set_font_size(kLargestFontSize - kFontSizeStep * static_cast<float>(pos));
    row.line->set_active(false);
    // Needed again, as `show_tree_node` has just laid the row out without an indent.
    lay_out(row, kIndent * static_cast<float>(pos - 1), kArrowWidth);

    const auto chinese = catalogue.english.find(label);
    const std::string& shown = chinese == catalogue.english.end() ? label : chinese->second;
    // A row without a Chinese name stays out of `childs`, so that `ExpandTheMenu` does not bring
    // it back. It still takes its place in the column.
    if (has_chinese(shown)) {
        childs.emplace_back(row);
    } else {
        DebugLog::DebugLogInfo(shown + " 模型未找到中文");
        row.node().set_active(false);
    }
}

// Closes the whole branch, so that opening the row again shows only its direct children, each of
// them closed.
void MenuControl::PickUpTheMenu() {
    for (const auto& child : childs) {
        child->node().set_active(false);
        child->PickUpTheMenu();
    }
    set_open(false);
}

void MenuControl::ExpandTheMenu() {
    for (const auto& child : childs) child->node().set_active(true);
    set_open(true);
}

void MenuControl::set_open(bool open) {
    switchMenu = open;
    arrow->child(0).set_local_euler({0, 0, open ? -90 : 0});
}

void MenuControl::OnSelectModels() {
    const auto modelNameList = LoadModel::instance->leaves_under(LabelName);
    console_line("-><color=#F0FF02>SearchCompleteClick  </color>");
    SceneModels::instance->DisplayModels(modelNameList);
    node().send_upwards("SearchCompleteClick");
}

MenuControl& build_tree_row(Node& parent) {
    auto surface = ui::tile(parent, "Row").height(MenuControl::kHeight);
    surface.arrange([](ui::Arrangement& a) { a = {}; }).place([](ui::Placement& p) { p.min_size = {0, 0}; });
    surface->set_tint(colors::kClear);
    auto& row = surface.node().add<MenuControl>();
    surface->clicked.connect([&row] { row.tap(); });

    auto arrow = ui::group(surface, "Arrow").size(kArrowWidth, MenuControl::kHeight);
    ui::icon(arrow, "Icon", "chevron_right", theme::kIconSize, theme::kMutedText).at(ui::anchor::kCentre);
    row.arrow = arrow;
    // A fixed height and a text that fills it: nothing has to be measured to lay out a long list.
    row.text = ui::label(surface, "Text", {}, {.max_lines = 2, .shrink = true, .rich = false}).fill();

    auto eye = ui::icon(surface, "Eye", "visibility", theme::kTitleSize, theme::kAccent);
    row.eye = eye.at(ui::anchor::kRight).size(MenuControl::kHeight, MenuControl::kHeight);
    // The eye has a control of its own, which selects directly instead of going through `tap`.
    eye.node().add<ui::Control>().clicked.connect([&row] { row.OnSelectModels(); });
    row.line =
        ui::panel(surface, "Line", theme::kHairline).span(ui::anchor::kBottomLeft, ui::anchor::kBottomRight).height(2);
    return row;
}

}  // namespace tamri
