#pragma once

#include "engine/ui/controls.hpp"

namespace tamri {

/// One row of the structure tree or of the search results. All rows of the tree stand in one column; a row makes those
/// of its children, directly below itself, when it is first opened.
class MenuControl : public Component {
public:
    static constexpr float kHeight = ui::theme::kTouchSize;

    // The row's parts.
    Handle<ui::Label> text;
    Handle<Node> arrow, line, eye;

    std::string LabelName;
    std::string modelName;
    int pos = 0;                        ///< its level in the tree
    std::vector<std::string> nameList;  ///< the labels of its children
    std::vector<Handle<MenuControl>> childs;
    bool IsCreateMenu = false;  ///< the children are still to be made
    bool switchMenu = true;     ///< it counts as open

    /// Makes this the row of a node of the catalogue's tree.
    void show_tree_node(const std::string& label);
    /// Makes this the row of one structure that a search found.
    void show_result(const std::string& structure);
    void set_font_size(float size);

    /// A tap beside the eye: a group opens or closes, and a search result is shown.
    void tap();
    /// Opens or closes the row.
    void MenuSwitch();
    /// Shows the structures under the row and no others, and closes the search panel.
    void OnSelectModels();

private:
    void OnCreateClick();
    void add_child_row(const std::string& label, int sibling_index);
    void PickUpTheMenu();
    void ExpandTheMenu();
    void set_open(bool open);

    bool is_result_ = false;
};

/// An empty row at the end of `parent`.
MenuControl& build_tree_row(Node& parent);

}  // namespace tamri
