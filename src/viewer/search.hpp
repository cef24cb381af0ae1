#pragma once

#include <unordered_map>
#include <unordered_set>

#include "engine/ui/controls.hpp"

namespace tamri {

class MenuControl;

/// Whether `text` has a Chinese character, which tells a group's label from a structure's name.
bool has_chinese(std::string_view text);

/// The scene's catalogue: the search tree file, matched to the structures that are registered when it is first shown.
class LoadModel : public Component {
public:
    static inline Handle<LoadModel> instance;

    /// One node of the tree. A label is a structure's name, or the text of a group.
    struct Entry {
        int level = 0;  ///< 1 for the root
        std::vector<std::string> children;
    };

    // Set by the scene.
    Handle<Node> tree_panel;
    Handle<Node> tree_panel_parent;  ///< the column of rows

    std::unordered_map<std::string, std::string> named;    ///< Chinese name to structure name
    std::unordered_map<std::string, std::string> english;  ///< structure name to Chinese name
    std::unordered_map<std::string, Entry> menuMessage;    ///< by label; the root's is "allmenu"
    /// The English texts of the groups that have one (the attribute "en"), by label.
    std::unordered_map<std::string, std::string> group_translations;
    std::unordered_set<std::string> models;  ///< the names of the registered structures

    void OpenSearchTreePanel();
    /// The names of the structures at or below `label`, in the order of the file.
    std::vector<std::string> leaves_under(const std::string& label) const;

    void awake() override { instance = this; }
    void start() override;

private:
    void read_names();
    void read_tree();
    void collect_leaves(const std::string& label, std::unordered_set<std::string>& seen,
                        std::vector<std::string>& leaves) const;
};

/// The search field and its results, on a child of the search panel.
class SearchStructTree : public Component {
public:
    static inline Handle<SearchStructTree> instance;

    // Set by the scene.
    Handle<Node> panel;                ///< by default the parent of this node
    Handle<Node> oldSearch;            ///< the tree view
    Handle<ui::ScrollView> newSearch;  ///< the result view
    Handle<Node> nothing_found;        ///< shown with an empty result, if there is one

    bool isEnterSearch = false;
    bool RFS = false;  ///< the result view is on

    /// Lists the structures whose name holds the field's text, or shows those of the content whose id it is.
    void OnTextChange(const ui::Field& inputField);
    /// Closes the panel. It also arrives as a named message.
    void SearchCompleteClick();
    /// From the results back to the tree, and from there out.
    void CloseSearchTreePanel();
    void RealSearchClick() { show_results(true); }
    void FakerSearchClick() { show_results(false); }
    void RealFakerSwitch();

    /// The names of the structures found.
    const std::vector<std::string>& results() const { return results_; }

    void awake() override { instance = this; }
    void update() override;
    bool receive(std::string_view message, const std::any& argument) override;

private:
    void show_results(bool shown);
    void fill_visible_rows();

    std::vector<std::string> results_;
    /// Only a screenful of rows exists, however long the list: result i is shown by row i modulo their number.
    std::vector<Handle<MenuControl>> rows_;
};

/// Through the toolbar's multi-select, isolates `names` with whatever is selected, and leaves nothing selected.
void isolate_together(const std::vector<std::string>& names);

/// The host's commands that select, isolate or hide structures by name. Names are separated by commas.
class ModelSearch : public Component {
public:
    static inline Handle<ModelSearch> instance;

    Handle<ui::Button> reset;  ///< the scene's reset button

    /// "modelList": shows these alone, with nothing selected.
    void ModelSearchEvent(const std::string& names);
    /// "muscleAttachment": the same for the JSON member "nameList", and selects "muscleName".
    void MuscleAttachment(const std::string& namelist);
    /// "selectModels"
    void ModelSelectEvent(const std::string& names);
    /// "hideModels"
    void ModelHideEvent(const std::string& names);

    void awake() override { instance = this; }
};

}  // namespace tamri
