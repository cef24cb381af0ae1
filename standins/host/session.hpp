#pragma once

#include "host/viewer_link.hpp"
#include "services/catalogue.hpp"

namespace tamri::host {

using services::CatalogueEntry;

/// The kind of the entry that the session adds to the catalogue, for the class room.
inline constexpr const char* kClassRoomKind = "class";

/// The host's side of the conversation, without any interface: the greeting, who is signed in, and what is open.
class Session : public sigc::trackable {
public:
    enum class Stage {
        Choosing,  ///< in the catalogue
        Opening,   ///< a record was sent, and the viewer has not yet said "title"
        Viewing,
    };

    Session(ViewerLink& viewer, std::vector<CatalogueEntry> catalogue);

    void send(const std::string& command, const std::string& data = "") { viewer_.send(command, data); }
    /// Calls `handler` for each event of that name, for as long as the session lasts.
    void on(std::string event, std::function<void(const Event&)> handler);
    ViewerLink& viewer() const { return viewer_; }

    const std::vector<CatalogueEntry>& catalogue() const { return catalogue_; }
    Stage stage() const { return stage_; }
    /// Null in the catalogue, and in a scene that the viewer opened by itself.
    const CatalogueEntry* content() const { return content_ ? &*content_ : nullptr; }
    sigc::signal<void()> stage_changed;

    /// Sends the entry's record. It may be a changed copy, say with a structure to select.
    void open(CatalogueEntry entry);
    void back();

    void use_english(bool english);
    const std::string& member_id() const { return member_id_; }
    void sign_in(std::string member_id);

private:
    void greet();
    void enter(Stage stage);

    ViewerLink& viewer_;
    std::vector<CatalogueEntry> catalogue_;
    std::optional<CatalogueEntry> content_;
    Stage stage_ = Stage::Choosing;
    std::string member_id_ = "1001";
    bool greeted_ = false;
    bool asked_for_member_ = false;  ///< by the scene that is open
    bool replacing_ = false;         ///< the viewer says "back" when a new record makes it leave a scene
    /// What the learner left while it was opening, which the viewer cannot be told.
    std::optional<CatalogueEntry> abandoned_;
};

}  // namespace tamri::host
