/*
 * Builds the parts of a drawer page by appending them to its column, so the order of the calls is
 * the order on screen. Handlers made here use the sheet or its session later, when a button is
 * pressed or an event comes.
 */
#include "host/sheet.hpp"

#include "host/even_grid.hpp"

namespace tamri::host {

using namespace ui::theme;

void Sheet::heading(ui::Phrase text) {
    ui::label(body, "Heading", std::move(text), {.size = kSmallSize, .color = kAccent, .bold = true});
}

Handle<ui::Label> Sheet::note(std::string name, ui::Phrase text) {
    return ui::label(body, std::move(name), std::move(text), {.size = kSmallSize, .color = kMutedText, .rich = false});
}

Picked Sheet::picked(const Picked::Names& names, const Picked::Texts& nothing,
                     std::initializer_list<const char*> clearing) {
    const Picked shown{ui::label(body, names.name, {}, {.bold = true, .rich = false}), note(names.note)};
    // Copies the handles and texts, since it runs long after this call has returned.
    const auto clear = [shown, nothing] {
        shown.name->set_text(nothing.name);
        shown.note->set_text(nothing.note);
    };
    clear();
    session.stage_changed.connect(clear);
    for (const char* event : clearing) session.on(event, [clear](const Event&) { clear(); });
    return shown;
}

Handle<ui::Field> Sheet::field(std::string name, ui::Phrase placeholder) {
    return ui::field(body, std::move(name), std::move(placeholder));
}

Handle<ui::Button> Sheet::button(std::string name, ui::Face face, ui::Action action) {
    // The last grid is reused only while it is still the last child: two buttons, a note and a
    // third button make two grids, with the note between them.
    if (!grid_ || grid_->sibling_index() != body.child_count() - 1) {
        constexpr int kUprightColumns = 5, kWideColumns = 3;
        grid_ = even_grid(body, "Buttons", kIconButtonSize.y, kUprightColumns, kWideColumns);
    }
    const auto made = ui::icon_button(*grid_, std::move(name), std::move(face), std::move(action));
    made->set_tint(kRaised);
    return made;
}

Handle<ui::Button> Sheet::command(const std::string& name, ui::Face face, const std::function<std::string()>& data) {
    // `data` is called at each press, so it gives the state of that moment; without it the command
    // goes out with empty data.
    return button(name, std::move(face), [this, name, data] { session.send(name, data ? data() : ""); });
}

}  // namespace tamri::host
