#pragma once

#include "data/records/user.hpp"
#include "engine/ui/controls.hpp"
#include "views/scene_command.hpp"

namespace tamri {

/// The tile of one bookmark, of the current kind (`InitBookMark`) or the older one (`SetMarkData`).
class BookMark : public Component {
public:
    // Set by the template.
    Handle<ui::Button> thisBtn;
    Handle<ui::Picture> rawimage;
    Handle<ui::Label> name_label;
    Handle<ui::Field> nameText;  ///< takes the label's place while the name is edited
    Handle<Node> Pre_image;      ///< marks a fixed bookmark
    Handle<Node> WriteIcon;      ///< the pencil
    Handle<Node> delete_button;

    bool is_fix = false;
    bookmark mark;

    // Of the older kind only.
    BookMarkInfo markInfo;
    std::string database;  ///< the file that the row came from
    std::optional<PlayerCommand> playRecord;

    void InitBookMark(bookmark record);
    /// Throws Error if the row's snapshots cannot be read. With `pc_image` only the middle of the picture is shown.
    void SetMarkData(BookMarkInfo row, bool pc_image);
    bool is_older() const { return playRecord.has_value(); }
    const std::string& shown_name() const { return is_older() ? markInfo.bookmarkName : mark.name; }
    /// A long list decodes only the pictures that are in view, and lets the others go.
    void set_in_view(bool in_view);

    void LoadBookMark();
    void edit_name();
    void NewChangeName(const ui::Field& field);
    void Delete();
    void DeleteThis();
    void OpenDeleteUI(bool open);
    void DisableWireIcon();

    /// Takes the tile off the screen now, and destroys it once its handlers have returned.
    void dismiss();

private:
    void show_record();
    void show_name_field(bool editing);
    void ShowUI(bool pc_image);

    bool in_view_ = false;
};

}  // namespace tamri
