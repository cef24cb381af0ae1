#pragma once

#include "host/drawer.hpp"

namespace tamri::host {

/// The host's screen: a slim bar, the drawer, and in the room that they leave either the catalogue or the viewer.
/// Nothing of the host lies over the viewer but a passing notice.
class Shell {
public:
    explicit Shell(Session& session);

    /// What the viewer draws into.
    const TexturePtr& viewer_picture() const { return viewer_picture_->texture(); }
    /// Where that lies on the screen, in whole pixels, also while it is not shown.
    Rect viewer_rect() const { return viewer_rect_; }
    bool shows_viewer() const { return session_.stage() != Session::Stage::Choosing; }

    /// The learner wants the screen turned the other way.
    sigc::signal<void()> turn_wanted;

private:
    void build_bar();
    void lay_out();
    void follow_stage();
    void notify(const ui::Phrase& text);

    Session& session_;
    ui::Widget<ui::Canvas> canvas_;
    ui::Widget<ui::Picture> viewer_picture_;
    ui::Widget<> catalogue_;
    Drawer drawer_;
    ui::Widget<> bar_;
    Handle<Node> back_, logo_, notice_;
    Handle<ui::Label> title_;
    Handle<ui::Button> drawer_button_;
    Rect viewer_rect_;
};

}  // namespace tamri::host
