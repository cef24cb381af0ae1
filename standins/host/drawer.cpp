/*
 * A panel with one tab and one sheet for each subject, of which one sheet shows at a time. All
 * pages are built once in the constructor; later changes only show or hide them. When the
 * session's stage changes to anything but viewing, the tabs are chosen anew for the open content
 * and the drawer closes. A sheet can ask to be shown, which turns to its page and opens the
 * drawer.
 */
#include "host/drawer.hpp"

#include <fmt/format.h>

#include "host/subjects/subjects.hpp"

namespace tamri::host {

using namespace ui::theme;

Drawer::Drawer(Node& parent, Session& session)
    : session_(session),
      root_(ui::column(parent, "Drawer").surface(Color(Vec3(kSurface), 1), 0).pad(kMargin).gap(kMargin)) {
    const auto tabs = ui::scroll_view(root_, "Tabs", ui::ScrollView::Axis::Horizontal).height(kIconButtonSize.y);
    ui::widget(tabs->content()).gap(kTightGap);
    for (Subject& subject : subjects()) add_page(tabs->content(), std::move(subject));
    session.stage_changed.connect([this] {
        if (session_.stage() == Session::Stage::Viewing) return;
        offer_pages();
        set_open(false);
    });
    offer_pages();
    root_.hidden();
}

void Drawer::set_open(bool open) {
    // Keeps `toggled` to real changes, so listeners aren't called when nothing moved.
    if (open == is_open()) return;
    root_.node().set_active(open);
    toggled();
}

void Drawer::add_page(Node& tabs, Subject subject) {
    const auto tab = ui::icon_button(tabs, fmt::format("{}Tab", subject.name), subject.tab);
    const auto view = ui::scroll_view(root_, fmt::format("{}Sheet", subject.name)).height(0).grow();
    ui::widget(view->content()).gap(kGap);
    // The handlers below keep a reference to this page, so pages_ must not move its elements as it
    // grows. `subject` is moved from here on; use page.subject.
    Page& page = pages_.emplace_back(std::move(subject), tab, view, Sheet(session_, view->content()));
    tab->clicked.connect([this, &page] { turn_to(page); });
    page.sheet.show.connect([this, &page] {
        if (!page.tab->node().active()) return;  // an event that several kinds send is for the open one
        turn_to(page);
        set_open(true);
    });
    page.sheet.notify.connect(notified.make_slot());
    // Comes last, so that whatever the sheet sends while it is being filled finds its handlers
    // connected.
    page.subject.fill(page.sheet);
}

void Drawer::turn_to(const Page& page) {
    for (const Page& other : pages_) {
        other.tab->set_on(&other == &page);
        other.view->set_active(&other == &page);
    }
}

/// Shows the tabs that suit the open content, and turns to the first of them.
void Drawer::offer_pages() {
    const std::string kind = session_.content() ? session_.content()->kind() : "";
    // Goes backwards and turns to each page that suits, so the first one wins: if A and C suit, it
    // turns to C, then to A. If none does, the sheet in view stays.
    for (const Page& page : pages_ | std::views::reverse) {
        const bool suits = page.subject.kinds.empty() || std::ranges::count(page.subject.kinds, kind);
        page.tab->node().set_active(suits);
        if (suits) turn_to(page);
    }
}

}  // namespace tamri::host
