/*
 * Builds a catalogue from the registered structures and the search tree file, and runs the search
 * field over the same structures. LoadModel waits until the state is Running, then reads the names
 * before the tree, because the tree walk turns Chinese names into structure names through the map
 * that the first step fills. SearchStructTree does not use that catalogue: a change of the text
 * searches the registered structures anew and puts their names into `results_`. A small pool of
 * rows is then laid over the visible part of that list, and laid again in each update while the
 * results are on.
 */
#include "viewer/search.hpp"

#include <algorithm>

#include "controls/structure_tree.hpp"
#include "core/debug_log.hpp"
#include "core/global_state.hpp"
#include "data/xml.hpp"
#include "engine/base/text.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/kit.hpp"
#include "viewer/scene_models.hpp"

namespace tamri {

namespace {

constexpr int kDeepestLevel = 64;
constexpr float kMainPartFontSize = 40;
constexpr std::size_t kContentIdLength = 9;

// The label is claimed before the children are walked, so of two nodes with the same label the
// outer or earlier one gives the entry. The later one's child list is dropped, but its children
// are still walked and can add labels of their own.
void walk(LoadModel& catalogue, pugi::xml_node element, const std::string& label, int level) {
    // Bounds the recursion, whose depth the file decides. The root is level 1, so level 64 still
    // passes and level 65 throws.
    if (level > kDeepestLevel) throw Error("the search tree is deeper than {} levels", kDeepestLevel);
    const bool first_of_its_label = catalogue.menuMessage.try_emplace(label).second;
    LoadModel::Entry entry{.level = level};
    for (const pugi::xml_node child : element.children()) {
        if (child.type() != pugi::node_element) continue;
        const std::string name = child.attribute("name").value();
        const auto structure = catalogue.named.find(name);
        // A child that matches a registered structure's Chinese name is listed under the
        // structure's name, and any other under its own text. The English text is kept under the
        // text of the file in both cases.
        entry.children.push_back(structure == catalogue.named.end() ? name : structure->second);
        if (const auto english = child.attribute("en")) catalogue.group_translations.emplace(name, english.value());
        walk(catalogue, child, entry.children.back(), level + 1);
    }
    if (first_of_its_label) catalogue.menuMessage[label] = std::move(entry);
}

// The case counts: "SA0000001" is an id, "sa0000001" is searched as a name.
bool is_content_id(const std::string& text) {
    return text.size() == kContentIdLength && (text.starts_with("SA") || text.starts_with("RA"));
}

/// In the English interface the English names are searched too, in any letter case.
std::vector<std::string> structures_matching(const std::string& text) {
    const std::string lower = to_lower(text);
    std::vector<std::string> names;
    for (const Model* model : SceneModels::instance->Get_scope_models()) {
        const ModelInfo* info = PublicClass::info_of(model->name());
        if (!info) continue;
        if (contains(info->Chinese, text) || (ui::uses_english() && contains(to_lower(info->English), lower))) {
            names.push_back(model->name());
        }
    }
    return names;
}

}  // namespace

bool has_chinese(std::string_view text) {
    return std::ranges::any_of(to_code_points(text), [](char32_t c) { return c >= U'一' && c <= U'龻'; });
}

// The catalogue

void LoadModel::OpenSearchTreePanel() {
    tree_panel->set_active(true);
}

void LoadModel::start() {
    run([this]() -> Task<> {
        // Opened during loading, it would know only some of the structures.
        co_await until([] { return SceneModels::instance && PublicClass::appstate == App_State::Running; });
        read_names();
        read_tree();
    });
}

// When two structures share a Chinese name, the first keeps it. The second is logged and gets no
// Chinese name here, but it is still in `models`, so the tree functions know it as a structure.
void LoadModel::read_names() {
    for (const Model* model : SceneModels::instance->Get_scope_models()) {
        models.insert(model->name());
        const ModelInfo* info = PublicClass::info_of(model->name());
        if (!info) continue;
        if (named.emplace(info->Chinese, model->name()).second) {
            english.emplace(model->name(), info->Chinese);
        } else {
            DebugLog::DebugLogInfo(info->Chinese + "  异常");
        }
    }
    DebugLog::DebugLogInfo("chinese 字典赋值");
}

void LoadModel::read_tree() {
    const pugi::xml_document document = read_xml_file(PublicClass::ModelPath + "SearchTree.xml");
    walk(*this, document.document_element(), "allmenu", 1);
    DebugLog::DebugLogInfo("初始化递归：");
    for (const pugi::xpath_node part : document.select_nodes("//mainpart")) {
        const std::string name = part.node().attribute("name").value();
        DebugLog::DebugLogInfo("主节点：" + name);
        MenuControl& row = build_tree_row(*tree_panel_parent);
        row.show_tree_node(name);
        row.set_font_size(kMainPartFontSize);
        // Replaces the text that show_tree_node has just set, so it has to come after it.
        if (PublicClass::app && !PublicClass::app->struct_name.empty())
            row.text->set_text(PublicClass::app->struct_name);
    }
}

std::vector<std::string> LoadModel::leaves_under(const std::string& label) const {
    std::unordered_set<std::string> seen;
    std::vector<std::string> leaves;
    collect_leaves(label, seen, leaves);
    return leaves;
}

void LoadModel::collect_leaves(const std::string& label, std::unordered_set<std::string>& seen,
                               std::vector<std::string>& leaves) const {
    if (!seen.insert(label).second) return;  // labels repeat, so a group may seem to hold itself
    // A leaf is a registered structure or a label without Chinese characters, so a structure name
    // that is not registered is returned too. If group A holds x and B, and B holds x and A, the
    // result for A is x, once.
    if (models.contains(label) || !has_chinese(label)) return leaves.push_back(label);
    const auto entry = menuMessage.find(label);
    if (entry == menuMessage.end()) return DebugLog::DebugLogInfo("树形名称不存在");
    for (const std::string& child : entry->second.children) collect_leaves(child, seen, leaves);
}

// The search field

void SearchStructTree::OnTextChange(const ui::Field& inputField) {
    const std::string& text = inputField.text();
    if (text.empty() || !SceneModels::instance) return;
    // An id for which no structures are listed is not an error: it falls through and is searched
    // as a name.
    if (const auto names = is_content_id(text) ? SceneModels::getListByNo(text) : SceneModels::Names();
        !names.empty()) {
        SearchCompleteClick();
        SceneModels::instance->DisplayModels(names);
        return;
    }
    results_ = structures_matching(text);
    show_results(true);
    if (nothing_found) nothing_found->set_active(results_.empty());
    // The content is as high as the whole list, though few rows exist, so that scrolling covers
    // all results. The offset goes back to 0 because the old one may lie beyond the end of a
    // shorter list.
    ui::widget(newSearch->content()).height(static_cast<float>(results_.size()) * MenuControl::kHeight);
    newSearch->set_offset(0);
    fill_visible_rows();
}

void SearchStructTree::update() {
    if (RFS) fill_visible_rows();
}

// With a view ten rows high and 200 results, the pool grows to 12 rows. Scrolled by 3.5 rows,
// `first` is 3 and the results 3 to 14 are laid out; result 12 falls to row 0, which has just left
// the top.
void SearchStructTree::fill_visible_rows() {
    const auto screenful =
        static_cast<std::size_t>(newSearch->node().require<ui::Box>().size().y / MenuControl::kHeight);
    // The two extra rows cover those cut at the top and bottom edges. The pool never shrinks; with
    // no row yet and no results, the loop below does not run, so its modulo never meets zero.
    while (rows_.size() < std::min(screenful + 2, results_.size())) {
        rows_.emplace_back(build_tree_row(newSearch->content()));
        ui::widget(rows_.back()->node()).floating().span(ui::anchor::kTopLeft, ui::anchor::kTopRight);
    }
    // A negative offset counts as the top, since it could not be converted to an unsigned index.
    const auto first = static_cast<std::size_t>(std::max(newSearch->offset(), 0.f) / MenuControl::kHeight);
    for (std::size_t index = first; index < first + rows_.size(); ++index) {
        MenuControl& row = *rows_[index % rows_.size()];
        // After a shorter search the pool has rows to spare, which are hidden here.
        row.node().set_active(index < results_.size());
        if (index >= results_.size()) continue;
        const Vec3 place(0, -static_cast<float>(index) * MenuControl::kHeight, 0);
        // This runs in each frame while the results are on, so position and text are written only
        // when they differ.
        if (row.node().local_position() != place) row.node().set_local_position(place);
        if (row.LabelName != results_[index]) row.show_result(results_[index]);
    }
}

void SearchStructTree::show_results(bool shown) {
    RFS = shown;
    newSearch->node().set_active(shown);
    oldSearch->set_active(!shown);
    // Only hides the notice. Showing it is left to OnTextChange, which knows whether the result is
    // empty.
    if (nothing_found && !shown) nothing_found->set_active(false);
}

void SearchStructTree::SearchCompleteClick() {
    isEnterSearch = false;
    (panel ? panel.get() : node().parent())->set_active(false);
}

void SearchStructTree::CloseSearchTreePanel() {
    RFS ? show_results(false) : SearchCompleteClick();
}

void SearchStructTree::RealFakerSwitch() {
    DebugLog::DebugLogInfo(RFS ? "True" : "False");
    show_results(!RFS);
}

bool SearchStructTree::receive(std::string_view message, const std::any&) {
    if (message != "SearchCompleteClick") return false;
    SearchCompleteClick();
    return true;
}

}  // namespace tamri
