/*
 * Files bookmark tiles under the first letter of their names, with an index button for each group.
 * InitNodeManager creates every group of kGroups, even the empty ones, so one number serves as the
 * place in kGroups and in GroupNodeData. Later changes add or remove single tiles and go through
 * RefrashNode, which hides empty groups and makes late_update decide anew which tiles are in view.
 * Before the list is built, those changes do nothing.
 */
#include "views/bookmarks/grouped_list.hpp"

#include "controls/toolbar.hpp"
#include "data/files.hpp"
#include "engine/base/text.hpp"

namespace tamri {
namespace {

constexpr std::string_view kGroups = GroupNodeManager::nodeNames;

/// What is no letter goes under "#".
std::size_t group_of_letter(std::string_view first) {
    // The place in kGroups is the group's number: "C" gives 3, while "7" is not found and gives 0.
    const std::size_t place = kGroups.find(first);
    return place == kGroups.npos ? 0 : place;
}

std::size_t group_of(const bookmark& record) {
    // A rename stores the letter. That spares loading the pinyin table, which takes longer than the whole list.
    const bool needs_table = !record.name.empty() && static_cast<unsigned char>(record.name.front()) > '~';
    // The stored letter counts only if it is exactly one byte long and the name starts beyond
    // ASCII. Otherwise the letter is worked out from the name.
    if (needs_table && record.first.size() == 1) return group_of_letter(record.first);
    return group_of_letter(to_upper(Tamri_DirFiles::GetFirstPY(record.name)));
}

}  // namespace

void RightItem::ClickBtn() {
    GroupNodeManager::Instance->SetScrollViewPosition(label);
}

// One group

void NodeItem::CreateListChild(std::vector<bookmark> rows) {
    for (bookmark& row : rows) CreateNodeChild(std::move(row));
}

void NodeItem::CreateNodeChild(bookmark record) {
    auto& tile = T_instance(*tiles).require<BookMark>();
    // Each new tile goes to the front, so rows that come oldest first are shown newest first.
    // ChildList keeps the order of creation instead.
    tile.node().set_sibling_index(0);
    tile.InitBookMark(std::move(record));
    ChildList.emplace_back(tile);
}

void NodeItem::RemoveChild(const bookmark& record) {
    // Tiles are matched by add_time alone, so a record whose name has changed still finds its tile
    // within this group.
    const auto tile = std::ranges::find(ChildList, record.add_time, [](BookMark* one) { return one->mark.add_time; });
    if (tile == ChildList.end()) return;
    (*tile)->dismiss();
    ChildList.erase(tile);
}

// Links group and button both ways. It has to run before RefrashNode, which follows rightItem
// without a check.
void NodeItem::CreateNodeItem(RightItem& button) {
    rightItem = button;
    button.nodelItem = this;
}

float NodeItem::GetNodelItemHeight() const {
    return ui::Box::of(node()).size().y;
}

// The list

void GroupNodeManager::InitNodeManager(std::vector<bookmark> rows) {
    std::array<std::vector<bookmark>, kGroups.size()> pinyinGroups;
    for (bookmark& row : rows) {
        const std::size_t group = group_of(row);
        // Stores the letter as a text of length one, the form that group_of accepts, so that
        // filing this record again can skip the pinyin table.
        row.first = kGroups[group];
        pinyinGroups[group].push_back(std::move(row));
    }

    GroupNodeData.clear();
    ManagerParent->destroy_children_now();
    RightItemParent->destroy_children_now();
    for (std::size_t i = 0; i < kGroups.size(); ++i) {
        auto& button = rightItem(*RightItemParent).require<RightItem>();
        button.label = kGroups[i];
        button.node().set_name("BookmarkIndex" + button.label);
        button.node().require<ui::Button>().set_caption(button.label);

        auto& group = nodeItem(*ManagerParent).require<NodeItem>();
        group.Label->set_text(button.label);
        group.CreateListChild(std::move(pinyinGroups[i]));
        group.CreateNodeItem(button);
        GroupNodeData.emplace_back(group);
    }
    RefrashNode();
}

void GroupNodeManager::Create_T(bookmark record) {
    if (!built()) return;
    // Nothing lies above the "#" group, so this scrolls to the very top.
    SetScrollViewPosition("#");
    // The group is looked up before the record is moved from, since group_of reads its name.
    NodeItem& group = *GroupNodeData[group_of(record)];
    group.CreateNodeChild(std::move(record));
    RefrashNode();
}

void GroupNodeManager::DeleteItem(const bookmark& record) {
    if (!built()) return;
    GroupNodeData[group_of(record)]->RemoveChild(record);
    RefrashNode();
}

// The old record must still carry the old name, because DeleteItem searches only the group which
// that name leads to. Renaming "Arm" to "Leg" takes the tile from group 1 to group 12.
void GroupNodeManager::ChangeNodel(const bookmark& old_record, const bookmark& new_record) {
    DeleteItem(old_record);
    Create_T(new_record);
    SetScrollViewPosition(new_record.first);
}

void GroupNodeManager::SetScrollViewPosition(std::string_view first) {
    if (!built()) return;
    float above = 0;
    // Adds up the groups before the wanted one and leaves out the hidden ones. For "C", with "#"
    // 100 high, "A" empty and "B" 250 high, the offset is 350.
    for (const NodeItem* group : std::span(GroupNodeData).first(group_of_letter(first))) {
        if (!group->ChildList.empty()) above += group->GetNodelItemHeight();
    }
    contentFrame->set_offset(above);
}

void GroupNodeManager::RefrashNode() {
    bool any = false;
    for (NodeItem* group : GroupNodeData) {
        const bool filled = !group->ChildList.empty();
        group->node().set_active(filled);
        group->rightItem->node().set_active(filled);
        any |= filled;
    }
    any_in_groups_ = any;
    show_hint();
    // Forces a new pass in late_update, as tiles may have changed while offset and height stayed
    // the same.
    pictured_.reset();
}

/// Tiles of the older stores stand beside the groups, and count as much.
void GroupNodeManager::show_hint() {
    if (!empty_hint || !ManagerParent) return;
    bool any = any_in_groups_;
    for (const Node* beside : ManagerParent->parent()->children()) {
        // The hint must not count itself, or showing it would hide it again on the next call. The
        // groups' column is left out because any_in_groups_ already speaks for it.
        any |= beside != ManagerParent.get() && beside != empty_hint.get() && beside->active();
    }
    if (empty_hint->active() == any) empty_hint->set_active(!any);
}

void GroupNodeManager::late_update() {
    show_hint();
    const Rect window = ui::Box::of(contentFrame->node()).screen_rect();
    const Vec2 in_view(contentFrame->offset(), window.height);
    // Stores the new view and compares it with the last one. An empty pictured_ equals no view, so
    // the pass then runs.
    if (std::exchange(pictured_, in_view) == in_view) return;

    const auto shows = [&](const Component& part) {
        const Rect rect = ui::Box::of(part.node()).screen_rect();
        // Touching edges do not count: in a window from 100 to 500, a tile from 40 to 100 is out
        // and one from 60 to 120 is in.
        return rect.y < window.max().y && rect.max().y > window.y;
    };
    for (const NodeItem* group : GroupNodeData) {
        // Tiles of an empty or scrolled-out group are not measured one by one.
        const bool group_shows = !group->ChildList.empty() && shows(*group);
        for (BookMark* tile : group->ChildList) tile->set_in_view(group_shows && shows(*tile));
    }
}

}  // namespace tamri
