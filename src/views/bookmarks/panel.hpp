#pragma once

#include "views/bookmarks/tile.hpp"

namespace tamri {

/// The bookmark panel: opening it, its edit mode, and the tiles of the older stores.
class BookMarkManager : public Component {
public:
    static inline Handle<BookMarkManager> instance;

    // Set by the scene, as far as it has them.
    Handle<Node> BookmarkPanel;
    Handle<Node> BookmarkParent;  ///< all tiles lie somewhere below it
    Handle<Node> EditorSprite, EditorComplieSprite, AddBookmarkSprite;
    Handle<Node> RotateUI;  ///< hidden while the panel is open
    Prefab tile_template;
    std::vector<std::string> BookmarkEditorProtect;  ///< names whose tiles `ExitEditorModel` leaves alone
    bool CloseBookMarkComponet = false;              ///< the scene does without the older stores

    void SetBookmarkPanel(bool switchpanel);
    void SaveOneBookmark();
    void SaveFixBookmark();

    // Edit mode

    void ExitEditorModel(bool isDone);
    void DeleteBookmarkList() { set_editing(true); }
    void CompleteDeleteBookmarkList() { set_editing(false); }
    void EditorBookmarkList() { set_editing(!EditorComplieSprite->active()); }
    void OperaEditorBookmark(bool isOpen);
    /// Whether the panel is in edit mode, showing its done button.
    bool editing() const { return EditorComplieSprite && EditorComplieSprite->active(); }

    // The older stores

    /// Whether they have a row for this content.
    static bool has_older_bookmarks();
    /// Lists their rows, in place of those that it listed before.
    void ReadBookMark();
    static void DeleteBookmark(const BookMarkInfo& row, std::string_view database);

    void awake() override;
    void start() override;

private:
    void set_editing(bool editing);
    void show_edit_buttons(bool editing);
    std::vector<BookMark*> tiles() const;
    void add_older_tile(BookMarkInfo row, const char* database);
};

}  // namespace tamri
