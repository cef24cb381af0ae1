/*
 * Lays out the host's interface around the viewer's picture: a bar on one side, the drawer on the
 * opposite one, and the catalogue in place of the picture while nothing is open. A change of
 * screen shape or a toggled drawer leads to lay_out(), which also works out the viewer's rectangle
 * in pixels. A change of stage leads to follow_stage(), which only shows and hides.
 */
#include "host/shell.hpp"

#include "engine/render/screen.hpp"
#include "host/catalogue_page.hpp"

namespace tamri::host {
namespace {

using namespace ui::theme;

constexpr float kBarThickness = kTouchSize + kTightGap;
constexpr float kDrawerWidth = 728;   // on a wide screen
constexpr float kDrawerHeight = 640;  // on an upright one
constexpr float kNoticeSeconds = 4;
constexpr Color kBar = rgb(0x0C1219);

}  // namespace

Shell::Shell(Session& session)
    : session_(session),
      canvas_(ui::canvas("Host")),
      viewer_picture_(ui::picture(canvas_, "Viewer", std::make_shared<Texture>(1, 1), ui::Picture::Fit::Stretch)),
      catalogue_(catalogue_page(canvas_, session)),
      drawer_(canvas_, session),
      bar_(ui::row(canvas_, "Bar").surface(kBar, 0).gap(kTightGap)) {
    // Comes first because lay_out() and follow_stage() use the handles that it fills in.
    build_bar();
    drawer_.toggled.connect([this] { lay_out(); });
    drawer_.notified.connect([this](const ui::Phrase& text) { notify(text); });
    session.stage_changed.connect([this] { follow_stage(); });
    ui::on_screen_shape(canvas_, [this](bool) { lay_out(); });
    // The signal reports later changes only, so the present stage is applied by hand.
    follow_stage();
}

void Shell::build_bar() {
    const auto button = [this](const char* name, const char* icon, ui::Action action) {
        return ui::icon_button(bar_, name, {icon}, std::move(action));
    };
    back_ = button("HostBack", "apps", [this] { session_.back(); });
    logo_ = ui::icon(bar_, "Logo", "accessibility_new", kHeadlineSize, kAccent).size(kTouchSize, kTouchSize);
    title_ = ui::label(bar_, "HostTitle", kAppName, {.size = 40, .bold = true, .max_lines = 1, .rich = false});
    ui::spacer(bar_);
    button("HostLanguage", "translate", [this] { session_.use_english(!ui::uses_english()); });
    button("HostOrientation", "screen_rotation", [this] {
        // The viewer is told before the window is asked to turn, as the listener in Host reads the
        // screen's shape too and both must see the old one.
        session_.send(screen().landscape() ? "portrait" : "landscape");
        turn_wanted();
    });
    drawer_button_ = button("HostDrawer", "tune", [this] { drawer_.set_open(!drawer_.is_open()); });
}

/// The bar runs along the top of an upright screen and down the left of a wide one; the drawer lies opposite.
void Shell::lay_out() {
    const bool wide = screen().landscape();
    // Whole pixels, so that the viewer's picture is shown as it was drawn.
    const float scale = canvas_->scale();
    // Rounds in pixels and converts back to canvas units. At a scale of 0.55 a drawer of 728 would
    // cover 400.4 pixels; it gets 400, which is about 727.3 units.
    const float bar = std::round(kBarThickness * scale) / scale;
    const float drawer = drawer_.is_open() ? std::round((wide ? kDrawerWidth : kDrawerHeight) * scale) / scale : 0;
    // The margins that the bar and the drawer take from the picture; a closed drawer takes 0.
    const ui::Insets room = wide ? ui::Insets{.left = bar, .right = drawer} : ui::Insets{.top = bar, .bottom = drawer};

    bar_.arrange([&](ui::Arrangement& line) {
            line.kind = wide ? ui::Arrangement::Kind::Column : ui::Arrangement::Kind::Row;
        })
        .pad(wide ? ui::Insets::sides(0, kGap) : ui::Insets::sides(kGap, 0));
    if (wide) {
        bar_.span({0, 0}, {0, 1}).size(bar, ui::kFit);
        drawer_.root().span({1, 0}, {1, 1}).size(drawer, ui::kFit);
    } else {
        bar_.span({0, 1}, {1, 1}).size(ui::kFit, bar);
        drawer_.root().span({0, 0}, {1, 0}).size(ui::kFit, drawer);
    }
    // On a wide screen the bar is a narrow column with no room for the title.
    title_->node().set_active(!wide);
    drawer_button_->set_on(drawer_.is_open());
    // Keeps clear of the bar only, so an open drawer does not make the catalogue narrower or
    // shorter.
    catalogue_.fill({.left = room.left, .top = room.top});
    viewer_picture_.fill(room);

    // Measured from the lower left: on an upright 1080x1920 screen at scale 1, an open drawer puts
    // the corner at (0, 640), and the height is 1920 less 640 and the bar.
    const Vec2 corner = glm::round(Vec2(room.left, room.bottom) * scale);
    // At least one pixel each way, because Host::frame sizes a texture by it even when the bar and
    // drawer leave no room.
    const Vec2 size = glm::max(screen().size() - corner - glm::round(Vec2(room.right, room.top) * scale), 1.f);
    viewer_rect_ = {corner.x, corner.y, size.x, size.y};
}

void Shell::follow_stage() {
    viewer_picture_.node().set_active(shows_viewer());
    catalogue_.node().set_active(!shows_viewer());
    back_->set_active(shows_viewer());
    logo_->set_active(!shows_viewer());
}

void Shell::notify(const ui::Phrase& text) {
    // A new notice replaces the previous one, so that two do not lie on top of each other.
    if (notice_) notice_->destroy();
    const auto notice = ui::row(canvas_, "Notice")
                            .surface(kText)
                            .pad(ui::Insets::sides(kPadding, kMargin))
                            .max_size(960, 400)
                            .at(ui::anchor::kTop, {0, -2 * kBarThickness});
    ui::label(notice, "Text", text, {.size = kSmallSize, .color = kPage, .rich = false}).grow();
    // Touches go through the notice to what lies beneath it.
    notice.box().set_takes_input(false);
    notice_ = notice;
    notice_->destroy_after(kNoticeSeconds);
}

}  // namespace tamri::host
