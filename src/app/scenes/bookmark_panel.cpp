// The bookmark button of a model scene, and the sheet that it opens.
#include "app/scenes/model_scene.hpp"
#include "core/settings.hpp"
#include "engine/base/log.hpp"
#include "viewer/search.hpp"
#include "views/bookmarks/bookmarks.hpp"
#include "views/bookmarks/fixed_state.hpp"
#include "views/bookmarks/grouped_list.hpp"
#include "views/bookmarks/panel.hpp"

namespace tamri {
namespace {

using namespace ui::theme;

constexpr Vec2 kPictureSize{132, 176};
constexpr float kPictureInset = 10, kPictureRadius = 12, kIndexWidth = 84, kIndexHeight = 76;
constexpr int kLongestName = 60;

/// Greys the add button while another save would be refused.
class CoolDownLamp : public Component {
public:
    // Reads the flag on each update, so the button comes back by itself when the timer ends. The
    // instance is used without a null check: the `newSaveMark` component has to exist for as long
    // as this button does.
    void late_update() override { node().require<ui::Button>().set_interactable(!newSaveMark::instance->isStartTimer); }
};

// An icon button with its background cleared. It returns the widget so that a caller can tint it
// afterwards, as the delete button of a tile does.
ui::Widget<ui::Button> plain_button(Node& parent, std::string name, const char* icon, ui::Action action) {
    const auto button = ui::icon_button(parent, std::move(name), {icon}, std::move(action));
    button->set_tint(colors::kClear);
    return button;
}

// Makes an empty tile: the face with picture and name, then the lock marker, the rename button and
// the delete button. The widgets are stored in the `BookMark` component on the row, which fills
// and switches them later. The function serves both the grouped list and the panel's own list.
Node& build_tile(Node& parent) {
    const auto row = ui::row(parent, "BookMark").gap(kTightGap);
    auto& tile = row.node().add<BookMark>();

    // The button lies behind the picture and the name, which so stay readable while edit mode greys it.
    Node& face = ui::row(row, "Face").grow().pad({kPictureInset, kGap, kPictureInset, kPictureInset}).gap(kMargin);
    tile.thisBtn = ui::tile(face, "BookmarkTile", [&] { tile.LoadBookMark(); }).floating().fill();
    const auto frame = ui::panel(face, "Picture", kPage, kPictureRadius).size(kPictureSize.x, kPictureSize.y);
    // The picture lies over the tile's button, so it has to let touches through; otherwise a tap
    // on the picture would not load the bookmark.
    frame->blocks_input = false;
    tile.rawimage = frame.node().add<ui::Picture>(nullptr, ui::Picture::Fit::Cover, kPictureRadius);
    tile.name_label = ui::label(face, "BookmarkName", {}, {.max_lines = 3, .rich = false}).grow();
    // The field shares the face with the name label and starts hidden, so a new tile shows its
    // name as plain text.
    tile.nameText = ui::field(face, "BookmarkNameField", {"书签名称", "Name"}).grow().hidden();
    tile.nameText->max_length = kLongestName;
    tile.nameText->finished.connect([&](const std::string&) { tile.NewChangeName(*tile.nameText); });

    tile.Pre_image = ui::icon(row, "FixedMarker", "lock", kIconSize, kMutedText).size(kTouchSize, kTouchSize);
    tile.WriteIcon = plain_button(row, "BookmarkRename", "edit", [&] { tile.edit_name(); });
    // Which deletion applies is asked at the click, not here, because the tile has no bookmark yet
    // while it is being built.
    const auto bin =
        plain_button(row, "BookmarkDelete", "delete", [&] { tile.is_older() ? tile.DeleteThis() : tile.Delete(); });
    bin->set_tint(kBad);
    tile.delete_button = bin;
    return row;
}

// One letter heading with a column for its tiles. The group makes its tiles through `T_instance`,
// so the list needs to know only this function, not the tile builder.
Node& build_group(Node& parent) {
    const auto column = ui::column(parent, "BookmarkGroup").gap(kTightGap).pad({.bottom = kGap});
    auto& group = column.node().add<NodeItem>();
    group.Label = ui::label(column, "BookmarkLetter", {}, {.size = kSmallSize, .color = kAccentText, .bold = true})
                      .pad({.left = kPictureInset});
    group.tiles = ui::column(column, "Tiles").gap(kTightGap);
    group.T_instance = build_tile;
    return column;
}

Node& build_index_button(Node& parent) {
    const auto button = ui::text_button(parent, "BookmarkIndex", {}, {}, ui::Emphasis::Quiet);
    button.size(kIndexWidth, kIndexHeight).pad(0);
    // The capture is evaluated as the handler is connected, so the `RightItem` is on the button
    // from the start and not added at the first click.
    button->clicked.connect([&item = button.node().add<RightItem>()] { item.ClickBtn(); });
    return button;
}

// Puts two scroll views side by side: the groups, which take the free width, and the narrow strip
// of letters. Both are filled later through the builder functions stored in the list.
GroupNodeManager& build_list(Node& body, BookMarkManager& panel) {
    const auto sides = ui::row(body, "BookmarkList").grow().align(ui::Align::Start, ui::Align::Stretch).gap(0);
    auto& list = sides.node().add<GroupNodeManager>();
    list.contentFrame = ui::scroll_view(sides, "BookmarkScroll").grow();
    Node& content = ui::widget(list.contentFrame->content()).pad({.right = kGap});
    list.ManagerParent = ui::column(content, "BookmarkGroups").gap(0);
    list.empty_hint =
        ui::label(content, "NoBookmarks",
                  {"还没有书签。调整好视图，再点“保存视图”。", "No bookmarks yet. Set up a view, and save it."},
                  {.color = kMutedText, .align = ui::Align::Centre})
            .pad(kPadding);

    const auto index = ui::scroll_view(sides, "BookmarkLetters").width(kIndexWidth);
    index.node().add<RightListMenu>();
    list.RightItemParent = ui::widget(index->content()).gap(0);
    list.nodeItem = build_group;
    list.rightItem = build_index_button;
    // The panel gets the whole scroll content as its parent, while the grouped list fills the
    // "BookmarkGroups" column inside it. Both kinds of tiles therefore scroll in the same view,
    // but under different parents.
    panel.BookmarkParent = content;
    panel.tile_template = build_tile;
    return list;
}

// Manage and Save are visible at first and Done is hidden, which matches a panel that is not in
// edit mode.
void add_actions(Node& actions, BookMarkManager& panel) {
    panel.EditorSprite =
        ui::text_button(actions, "BookmarkEdit", {"delete", {"管理", "Manage"}}, [&] { panel.DeleteBookmarkList(); });
    panel.AddBookmarkSprite = ui::text_button(
        actions, "BookmarkAdd", {"add", {"保存视图", "Save view"}}, [&] { panel.SaveOneBookmark(); },
        ui::Emphasis::Primary);
    panel.AddBookmarkSprite->add<CoolDownLamp>();
    const ui::Action done = [&] { panel.CompleteDeleteBookmarkList(); };
    panel.EditorComplieSprite =
        ui::text_button(actions, "BookmarkDone", {"check", {"完成", "Done"}}, done, ui::Emphasis::Primary).hidden();
}

/// Only a device that has rows in the older stores offers them, and only an author writes a fixed state.
void add_older_stores(ModelScene& scene, Node& header, BookMarkManager& panel) {
    // Set up before the early return further down, so that a request for a saved state is answered
    // for every user, not just for authors.
    auto& fixed_state = panel.node().add<saveSate>();
    fixed_state.listen(ChooseModel::signals.saved_state_wanted,
                       [&](const std::string& path) { fixed_state.SetMarkData(path); });
    // The `return` inside leaves only this lambda. With no older bookmarks the button is skipped,
    // but the author's tools below are still considered.
    guarded("looking for older bookmarks", [&] {
        if (!BookMarkManager::has_older_bookmarks()) return;
        ui::text_button(
            header, "OlderBookmarks", {"history", {"旧书签", "Older"}}, [&] { panel.ReadBookMark(); },
            ui::Emphasis::Quiet)
            .node()
            .set_sibling_index(1);
    });
    // Either switch is enough: with `development` off and `isSaveFixBookmarkMode` on, the two
    // tools are still added.
    if (!settings().development && !MainConfig::isSaveFixBookmarkMode) return;
    scene.add_more_tool("SaveFixedState", {"save", {"存固定视图", "Fix state"}}, [&] { panel.SaveFixBookmark(); });
    scene.add_more_tool("LoadFixedState", {"restore", {"读固定视图", "Fixed state"}},
                        [] { ChooseModel::LoadBookmark(saveSate::file_path()); });
}

}  // namespace

void add_bookmarks(ModelScene& scene) {
    XT_AllButton& toolbar = scene.toolbar;
    Node& holder = make_node("Bookmarks");
    auto& marks = holder.add<newSaveMark>();
    auto& panel = holder.add<BookMarkManager>();
    marks.listen(ChooseModel::signals.bookmark_baseline_wanted, [&] { marks.initModelMessage(); });

    // Closing the sheet ends edit mode first and then tells the toolbar, so the sheet does not
    // come back in edit mode.
    const ui::Window sheet = ui::sheet(scene.windows, "BookmarkPanel", {"书签", "Bookmarks"}, [&] {
        panel.ExitEditorModel(true);
        toolbar.BookMarkPanelCompleteClick();
    });
    // The toolbar, the panel and the save component all point at this one root, so a change of its
    // active state by one of them is seen by the others.
    toolbar.BookMarkPanel = panel.BookmarkPanel = marks.BookmarkPanel = sheet.root.hidden();
    sheet.root.node().set_sibling_index(0);  // the other sheets open over it
    marks.NodeManager = build_list(sheet.body, panel);
    marks.closeUI = scene.canvas;
    marks.littlemap = toolbar.littlemapObject;
    add_actions(sheet.actions, panel);
    add_older_stores(scene, *sheet.title.node().parent(), panel);

    // Closes the settings and the search before opening the sheet, so that they do not lie over
    // it. The search may not exist, hence the null check.
    ui::icon_button(scene.left, "BookmarkButton", {"bookmark", {"书签", "Saved"}}, [&] {
        toolbar.OpenOrCloseSettingPanel(false);
        if (SearchStructTree::instance) SearchStructTree::instance->SearchCompleteClick();
        toolbar.BookMarkPanelClick();
        panel.SetBookmarkPanel(true);
    });
    // The return value tells whether this handler used the back key. The state is read before
    // closing, because afterwards the panel would no longer count as open and the key would seem
    // unused.
    scene.keys.closes_on_back.emplace_back([&panel] {
        const bool open = panel.BookmarkPanel->active();
        if (open) panel.SetBookmarkPanel(false);
        return open;
    });
}

}  // namespace tamri
