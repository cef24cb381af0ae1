#pragma once

#include "views/bookmarks/tile.hpp"

namespace tamri {

class NodeItem;

/// The index button of one group.
class RightItem : public Component {
public:
    std::string label;
    Handle<NodeItem> nodelItem;

    void ClickBtn();
};

/// The tiles that are filed under one letter, newest first.
class NodeItem : public Component {
public:
    // Set by the template.
    Handle<ui::Label> Label;
    Handle<Node> tiles;
    Prefab T_instance;

    std::vector<Handle<BookMark>> ChildList;
    Handle<RightItem> rightItem;

    void CreateListChild(std::vector<bookmark> rows);
    void CreateNodeChild(bookmark record);
    /// Removes the tile with the record's key.
    void RemoveChild(const bookmark& record);
    void CreateNodeItem(RightItem& button);
    float GetNodelItemHeight() const;
};

/// The index column, which scrolls when it has more letters than room.
class RightListMenu : public Component {
public:
    void SetScrollViewPosition(float y) { node().require<ui::ScrollView>().set_offset(y); }
};

/// The list of bookmarks, in groups by the first letter of their names. Until it is built it takes no tile.
class GroupNodeManager : public Component {
public:
    static inline Handle<GroupNodeManager> Instance;
    static constexpr std::string_view nodeNames = "#ABCDEFGHIJKLMNOPQRSTUVWXYZ";

    // Set by the scene.
    Handle<ui::ScrollView> contentFrame;
    Handle<Node> ManagerParent;  ///< a column without gaps, at the top of the scrolled content
    Handle<Node> RightItemParent;
    Prefab nodeItem, rightItem;
    Handle<Node> empty_hint;

    /// One for each of `nodeNames`.
    std::vector<Handle<NodeItem>> GroupNodeData;

    bool built() const { return !GroupNodeData.empty(); }
    /// Replaces what the list held.
    void InitNodeManager(std::vector<bookmark> rows);
    void Create_T(bookmark record);
    void DeleteItem(const bookmark& record);
    void ChangeNodel(const bookmark& old_record, const bookmark& new_record);
    /// Brings the group of that letter to the top, as far as the list scrolls.
    void SetScrollViewPosition(std::string_view first);
    /// Shows the groups that have tiles, with their index buttons.
    void RefrashNode();

    void awake() override { Instance = this; }
    void late_update() override;

private:
    /// Shown while the content holds no tile, in a group or beside them.
    void show_hint();

    /// The part of the content for which pictures were last loaded: its offset and its height.
    std::optional<Vec2> pictured_;
    bool any_in_groups_ = false;
};

}  // namespace tamri
