#pragma once

#include <list>

#include "host/sheet.hpp"

namespace tamri::host {

/// A row of tabs over the sheet of one subject. Its owner places it.
class Drawer {
public:
    Drawer(Node& parent, Session& session);

    ui::Widget<> root() const { return root_; }
    bool is_open() const { return root_.node().active(); }
    void set_open(bool open);

    sigc::signal<void()> toggled;
    sigc::signal<void(const ui::Phrase&)> notified;

private:
    struct Page {
        Subject subject;
        Handle<ui::Button> tab;
        Handle<Node> view;
        Sheet sheet;
    };

    void add_page(Node& tabs, Subject subject);
    void turn_to(const Page& page);
    void offer_pages();

    Session& session_;
    ui::Widget<> root_;
    std::list<Page> pages_;
};

}  // namespace tamri::host
