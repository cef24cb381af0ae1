#pragma once

#include "engine/ui/kit.hpp"
#include "host/session.hpp"

namespace tamri::host {

/// The two labels that show what was picked in the viewer.
struct Picked {
    struct Names {
        std::string name, note;
    };
    struct Texts {
        ui::Phrase name, note;
    };
    Handle<ui::Label> name;
    Handle<ui::Label> note;
};

/// One page of the drawer, for the host's side of one subject. It is filled once, from top to bottom, and lives as
/// long as the session, so handlers may keep a reference to it.
class Sheet {
public:
    Sheet(Session& session, Node& body) : session(session), body(body) {}

    Session& session;
    Node& body;  ///< a column

    /// Opens the drawer at this sheet.
    sigc::signal<void()> show;
    /// Shows a short notice, whether or not the drawer is open.
    sigc::signal<void(const ui::Phrase&)> notify;

    void heading(ui::Phrase text);
    Handle<ui::Label> note(std::string name, ui::Phrase text = {});
    /// What was picked: a bold name over a note, which say `nothing` again whenever the stage changes or one of
    /// the `clearing` events comes.
    Picked picked(const Picked::Names& names, const Picked::Texts& nothing,
                  std::initializer_list<const char*> clearing);
    Handle<ui::Field> field(std::string name, ui::Phrase placeholder);
    /// Buttons that follow one another share a grid.
    Handle<ui::Button> button(std::string name, ui::Face face, ui::Action action);
    /// A button, named like the command, that sends it with what `data` then gives.
    Handle<ui::Button> command(const std::string& name, ui::Face face, const std::function<std::string()>& data = {});

private:
    Handle<Node> grid_;
};

/// What the drawer needs to know of a subject.
struct Subject {
    const char* name;
    ui::Face tab;
    std::vector<std::string> kinds;  ///< of the contents in which its tab shows; none for everywhere
    void (*fill)(Sheet& sheet);
};

}  // namespace tamri::host
