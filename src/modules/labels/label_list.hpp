#pragma once

#include <algorithm>
#include <optional>
#include <span>

#include "data/records/camera_pose.hpp"
#include "data/repository.hpp"
#include "engine/base/log.hpp"
#include "engine/ui/controls.hpp"

// What the lists of acupoints, of mask labels and of muscles have in common.
namespace tamri {

/// A row of a label list. Its node has a ui::Button.
class LabelRow : public Component {
public:
    /// Where the camera goes when the row is clicked; without it the camera stays.
    std::optional<camera_params> m_params;

    virtual void OnClick() = 0;

protected:
    /// A malformed pose is logged, and leaves `m_params` empty.
    void read_pose(const std::string& text);
    /// Lets both the pivot and the camera glide to `m_params`.
    void glide_to_pose() const;
};

/// A controller with rows, of which the one clicked last is coloured.
class LabelList : public Component {
public:
    static constexpr Color kPlainRow{0, 0, 0, 1.f / 3};
    static constexpr Color kChosenRow = rgb(0x21A7D4, 1.f / 3);

    void mark_row(LabelRow& row);

protected:
    /// A copy of `row_template` under `parent`, named by the Chinese caption, that belongs to `owner`.
    template <class Row, class Owner>
    static Row& add_row(Owner& owner, const Prefab& row_template, Node& parent, ui::Phrase caption) {
        Row& row = make_row(row_template, parent, std::move(caption)).require<Row>();
        row.test = owner;
        return row;
    }

    /// What the host asks for on entry: clicks the first row of that name, if any, and shows `explanation`.
    template <class Row>
    static void preselect(const std::vector<Handle<Row>>& rows, const std::string& name, Node& explanation) {
        const auto found = std::ranges::find_if(rows, [&](const Row* row) { return row->name() == name; });
        if (found == rows.end()) return console_warning("the label list has no row " + name);
        (*found)->OnClick();
        explanation.set_active(true);
        reveal((*found)->node());
    }

    /// Hides the viewer's own tools, which a label list has no use for. It stops at one that the scene lacks.
    static void hide_tools(std::initializer_list<const char*> names);
    /// Whether the primary pointer went down in this frame, not on the label canvas and not to draw with the pen.
    static bool model_view_pressed();

private:
    static Node& make_row(const Prefab& row_template, Node& parent, ui::Phrase caption);
    static void reveal(Node& row);

    Handle<ui::Button> lastLabel;
};

/// A heading and its text.
using Section = std::pair<std::string_view, std::string_view>;
/// Shows the sections in an explanation panel, from their beginning.
void show_sections(ui::Label& label, std::initializer_list<Section> sections);

/// The table of T in a content's own database. A missing or damaged file is logged, and gives no rows.
template <class T>
std::vector<T> read_label_table(const std::string& db_path) {
    std::vector<T> rows;
    try {
        if (!std::filesystem::is_regular_file(db_path)) throw Error("there is no such file");
        DbRepository<T> table;
        table.CreateDb(db_path);
        rows = table.Select().to_vector();
    } catch (const Error& failure) {
        console_error(db_path + ": " + failure.what());
    }
    return rows;
}

}  // namespace tamri
