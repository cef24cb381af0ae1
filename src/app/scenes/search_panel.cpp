/*
 * Builds a sheet in which the structure tree and the result list take turns. The search and the
 * catalogue are two components on the sheet's body that share its panel and the tree. Text reaches
 * the search through the field's `changed` signal: an empty text calls `FakerSearchClick`, any
 * other calls `OnTextChange`.
 */
#include "app/scenes/search_panel.hpp"

#include "engine/ui/kit.hpp"
#include "viewer/search.hpp"
#include "views/speech.hpp"

namespace tamri {

Node& build_search_panel(Node& canvas) {
    // Lasts until the function returns, and so covers the components added below while their
    // fields are still being filled in.
    const WakeLater wake_later;
    // The search component does not exist yet, so the closing action looks it up through
    // `instance` when it runs.
    const auto sheet = ui::sheet(canvas, "SearchPanel", {"结构搜索", "Find a structure"},
                                 [] { SearchStructTree::instance->SearchCompleteClick(); });
    auto& search = sheet.body.node().add<SearchStructTree>();
    auto& catalogue = sheet.body.node().add<LoadModel>();

    Node& entry = ui::row(sheet.body, "SearchEntry");
    auto field = ui::field(entry, "SearchField", {"输入结构名称", "Type a name"}).grow();
    auto& speech = entry.add<ASRTools>();
    speech.inputField = field;
    speech.button = ui::text_button(entry, "TalkButton", {"mic", {"按住说话", "Hold to talk"}}).hidden();
    auto tree = ui::scroll_view(sheet.body, "TreeView").grow();
    auto nothing = ui::label(sheet.body, "NothingFound", {"没有找到相关结构", "No structure has that name"},
                             {.color = ui::theme::kMutedText, .align = ui::Align::Centre});
    auto results = ui::scroll_view(sheet.body, "ResultView").grow();
    ui::widget(tree->content()).gap(0);

    // At first the tree is the visible view inside the hidden sheet; the results and the "nothing
    // found" line start switched off.
    catalogue.tree_panel = search.panel = sheet.root.hidden();
    catalogue.tree_panel_parent = tree->content();
    search.oldSearch = tree;
    search.newSearch = results.hidden();
    search.nothing_found = nothing.height(ui::theme::kTouchSize).hidden();
    search.listen(field->changed, [&search, field](const std::string& text) {
        text.empty() ? search.FakerSearchClick() : search.OnTextChange(*field);
    });
    return sheet.root;
}

}  // namespace tamri
