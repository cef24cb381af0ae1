#pragma once

#include "data/records/user.hpp"
#include "engine/render/texture.hpp"
#include "views/bookmarks/saved_view.hpp"

namespace tamri {

class GroupNodeManager;

enum class SaveBookmarkMode {
    fix,        ///< comes with a content, and cannot be renamed or deleted
    user,       ///< the learner's own
    first_pre,  ///< the start state: never listed, and restored when its content opens
};

/// The text that stands for `mode` in `bookmark::type`.
std::string type_text(SaveBookmarkMode mode);

/// The bookmarks of a model scene: it saves and restores them, keeps their table, and mirrors that on the server.
/// The local table is the reference; nothing that the server says or fails to say removes a row from it, except
/// that a newer start state of a member and content takes the place of the older one.
///
/// Its sides are in bookmarks.cpp, server_sync.cpp and icons.cpp.
class newSaveMark : public Component {
public:
    static inline Handle<newSaveMark> instance;
    static constexpr int kIconWidth = 180, kIconHeight = 240;

    // Set by the scene, as far as it has them.
    Handle<GroupNodeManager> NodeManager;
    Handle<Node> BookmarkPanel;
    Handle<Node> closeUI, littlemap;  ///< kept out of exported pictures
    Handle<Node> inputUI;             ///< asks before a save

    bool isStartTimer = false;  ///< a save has just been made, and another is refused
    float dateTime = 0;         ///< for how long

    /// Takes the baseline, and restores the start-state bookmark if there is one.
    void initModelMessage();
    /// Takes the view now, and stores it once this frame is drawn or the scene is left.
    void SaveBookMark(SaveBookmarkMode save_mode);
    /// A damaged one only resets the scene, and is logged.
    void LoadBookMark(const bookmark& book);
    /// Deletes the member's start-state bookmarks of this content.
    void ClearPreBookmark();

    /// Builds the list from the table.
    void CreateBookmarks();
    // These two act on the row with the record's key if it is the member's, and tell whether they did.
    bool UpdateLocalBookmark(const bookmark& oldData, const std::string& new_name);
    bool DeleteLocalBookmark(const bookmark& Data);

    void showInput();
    void ready();
    void console();

    // The server

    /// Builds the list; with `isUpdate`, after a pull.
    void InitBookmark(const std::string& user_id, bool isUpdate);
    /// Pulls that member's bookmarks into the table, in place of any pull that is under way.
    void UpdateDB(const std::string& user_id);
    // Each sends a record's JSON text once. A failure is not reported.
    static Task<> SaveBookMarkToWeb(std::string mark);
    static Task<> UpdateBookMark(std::string mark);
    static Task<> DeleteBookMark(std::string mark);

    // Icons

    /// Scales `tex` in place, sharing the rows among the processors.
    static Image& ThreadedScale(Image& tex, int newWidth, int newHeight, bool useBilinear);
    static std::string textureToBase64String(const Image& texture);
    /// Null if the text is no picture.
    static TexturePtr Base64ToImg(std::string_view text);

    void awake() override;
    void start() override;
    void update() override;

private:
    struct PendingSave {
        SaveBookmarkMode mode;
        bookmark row;
    };

    void SetFirstBookmark();
    Task<> SaveBookmarkToDB();
    void store_pending();
    void read_authoring_keys();
    Task<> export_pictures();

    /// Runs one of the three requests above for `row` once those pushed before have ended; it goes on when the scene
    /// is left.
    static void push(Task<> (*request)(std::string), const bookmark& row);
    static inline TaskHandle last_push_;
    Task<> pull(std::string user_id);
    static std::string take_icon();

    ViewBaseline baseline_;
    std::optional<PendingSave> pending_;
    TaskHandle pull_, export_;
};

}  // namespace tamri
