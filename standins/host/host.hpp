#pragma once

#include <set>

#include "engine/engine.hpp"
#include "host/shell.hpp"

namespace tamri::host {

struct HostOptions {
    Json settings;  ///< for the viewer
    std::filesystem::path data_folder;
    std::vector<CatalogueEntry> catalogue;
    std::optional<CatalogueEntry> open;
    bool english = false;
    bool trace = false;  ///< prints the name of each event, and of each screen once it is drawn

    /// Whether the viewer is the presenter, which chooses its lessons by itself and is worked with a mouse.
    bool presents() const { return settings.value("flavour", "") == "PPTPlayer"; }
};

/// The whole host but its window: its own interface with the viewer inside, both drawn in one OpenGL context.
class Host {
public:
    /// With Surface::Host that context must be current. Throws Error.
    Host(const HostOptions& options, Surface surface, glm::ivec2 size);

    /// Gives the event to the host's interface and, where it is meant for the viewer, to that as well.
    void input(const InputEvent& event);
    /// Runs a frame of both, and returns whether the screen was drawn.
    bool frame(float seconds);
    /// Whether work is under way that goes faster with more frames, drawn or not.
    bool busy() const;

    Session& session() { return session_; }
    const Shell& shell() const { return shell_; }

    /// What only the window can do, for the viewer or the host's interface; tamri.h lists the names.
    sigc::signal<void(const std::string& name, const std::string& argument)> requested;

private:
    bool over_viewer(Vec2 point) const { return shell_.shows_viewer() && shell_.viewer_rect().contains(point); }
    void pass_on(const MouseMoveEvent& event);
    void pass_on(const MouseButtonEvent& event);
    void pass_on(const WheelEvent& event);
    void pass_on(const TouchEvent& event);
    void pass_on(const KeyEvent& event);
    void pass_on(const auto& typing);
    void forward_request(bool& typing, const std::string& name, const std::string& argument);
    void trace_screen();

    Engine engine_;
    ViewerLink viewer_;
    Session session_;
    Shell shell_;

    Vec2 pointer_{0};
    std::set<int> fingers_;  ///< those that went down on the viewer; so did these:
    std::set<int> buttons_;
    bool host_typing_ = false;
    bool viewer_typing_ = false;
    bool viewer_drew_ = false;
    float opening_seconds_ = 0;
    bool mouse_is_finger_;
    bool trace_;
    std::string traced_screen_;
};

}  // namespace tamri::host
