/*
 * Builds the interface's ready-made pieces, from bare boxes up to whole windows. Most builders add
 * a named child under the given parent, set up its box and components, and return a Widget that
 * the caller can go on adjusting by chained calls. Graphics are attached as they are built, so
 * their order within a node is the order of the code here. Larger pieces are put together from
 * smaller ones: a window is a column or card that fill_window() divides into header, body and
 * actions. Layouts that depend on the screen's shape go through on_screen_shape(), which runs them
 * at once and again after each resize.
 */
#include "engine/ui/kit.hpp"

#include "engine/base/log.hpp"
#include "engine/render/screen.hpp"

namespace tamri::ui {
namespace {

using Kind = Arrangement::Kind;
using namespace theme;

constexpr float kIconCaptionHeight = 44, kInlineIconSize = 46, kRowPictureSize = 76;
constexpr float kLeastButtonWidth = 200, kLeastInputWidth = 240, kProgressHeight = 14;
constexpr float kDialogWidth = 920, kPageWidth = 1400, kSideSheetWidth = 760;
/// Of an upright screen: it ends below the column of six tools that a screen has down its left edge, whose captions it
/// would otherwise cut.
constexpr float kSheetShare = 0.43f;

/// Keeps a connection for as long as its node lives.
class Subscriber : public Component {};

/// Marks a toolbar, whose buttons lie on its surface and need no glass of their own.
class Bar : public Component {};

/// Puts the name in the interface's language first, in the heading's style.
class LeadingName : public Component {
public:
    Handle<Label> chinese, english;
    TextStyle heading, follower;

    // Looks at the language every frame, so a switch needs no signal, but acts only when the
    // leader changes. An empty English name never leads. The remembered state starts as Chinese
    // first, so the labels must be built in that order and with those styles. On a switch the
    // styles change places and the new leader takes the other's place among the siblings.
    void late_update() override {
        if (!chinese || !english) return;
        const bool english_leads = uses_english() && !english->text().empty();
        if (std::exchange(english_leads_, english_leads) == english_leads) return;
        Label& leader = english_leads ? *english : *chinese;
        Label& other = english_leads ? *chinese : *english;
        leader.set_style(heading);
        other.set_style(follower);
        leader.node().set_sibling_index(other.node().sibling_index());
    }

private:
    bool english_leads_ = false;
};

// `arrangement` says how the box lays out its children, `placement` how it lies in its parent. The
// result also converts to a Node&, which is how other builders use it as a parent.
Widget<> box(Node& parent, std::string name, const Arrangement& arrangement = {}, const Placement& placement = {}) {
    Box& box = parent.add_child(std::move(name)).add<Box>();
    box.set_arrangement(arrangement);
    box.set_placement(placement);
    return Widget<>(box);
}

template <class T, class... Arguments>
Widget<T> graphic(Node& parent, std::string name, Arguments&&... arguments) {
    T& added = box(parent, std::move(name)).node().add<T>(std::forward<Arguments>(arguments)...);
    // Attached now rather than on waking, so that it is measured from the start and drawn in the
    // order of building.
    added.attach();
    return Widget<T>(added);
}

// Turns an existing node into a button of type T, which needs Button's set_face(), dress() and
// `clicked`. An empty action is not connected.
template <class T = Button>
// NOLINTNEXTLINE(performance-unnecessary-value-param): every caller hands over its own action, which the signal keeps
Widget<T> button(Node& node, const Button::Look& look, Face face, Action action = {}) {
    T& added = node.add<T>();
    added.set_face(std::move(face));
    added.dress(look);
    if (action) added.clicked.connect(std::move(action));
    return Widget<T>(added);
}

/// A finger-high row with padding: the shape of most controls.
Widget<> control_row(Node& parent, std::string name, float least_width = 0) {
    return box(parent, std::move(name),
               {.kind = Kind::Row, .padding = Insets::sides(kMargin, kGap), .gap = Vec2(kGap), .across = Align::Centre},
               {.least_fit = {least_width, kTouchSize}});
}

// The look shared by list rows, toggles and dropdowns; each call returns a fresh copy, which the
// latter two adjust. The caption grows to take the width that the icon or picture leaves.
Button::Look row_look() {
    return {.surface_on = kSelected,
            .ink_on = kAccentText,
            .icon_size = kInlineIconSize,
            .picture_size = kRowPictureSize,
            .caption = TextStyle{},
            .caption_placement = {.grow = 1},
            .keeps_caption = true};
}

/// The header, body and actions of a window, in the column `frame`.
Window fill_window(Widget<> root, Node& frame, Phrase heading) {
    const auto text = title(row(frame, "Header"), "Title", std::move(heading)).grow();
    const auto body = column(frame, "Body").grow();
    return {root, text, body, row(frame, "Actions").align(Align::End, Align::Centre)};
}

// Finds the header as the title's parent and adds the button at its end, so a button meant for the
// left has to be moved afterwards, as page() does.
Widget<Button> header_button(const Window& window, std::string name, Face face, Action action) {
    const auto added = icon_button(*window.title.node().parent(), std::move(name), std::move(face), std::move(action));
    added->set_tint(colors::kClear);
    return added;
}

}  // namespace

// Containers

Widget<Canvas> canvas(std::string name, int order, Canvas::Scaling scaling) {
    Node& node = make_node(std::move(name));
    Box::of(node);
    return Widget(node.add<Canvas>(order, scaling));
}

Widget<> group(Node& parent, std::string name) {
    return Widget<>(Box::of(parent.add_child(std::move(name))));
}

Widget<> row(Node& parent, std::string name) {
    return box(parent, std::move(name), {.kind = Kind::Row, .gap = Vec2(kGap), .across = Align::Centre});
}

Widget<> column(Node& parent, std::string name) {
    return box(parent, std::move(name), {.kind = Kind::Column, .gap = Vec2(kGap)});
}

Widget<> grid(Node& parent, std::string name, Vec2 cell, int columns) {
    return box(parent, std::move(name), {.kind = Kind::Grid, .gap = Vec2(kGap), .cell = cell, .columns = columns});
}

// Draws nothing and takes up the spare room, which pushes the siblings after it to the far end.
Widget<> spacer(Node& parent) {
    return box(parent, "Spacer").grow();
}

Widget<ScrollView> scroll_view(Node& parent, std::string name, ScrollView::Axis axis) {
    Node& node = box(parent, std::move(name));
    // The content is pinned along one edge and free in the direction of scrolling: a vertical one
    // is as wide as the view and hangs from its top, a horizontal one is as high as the view and
    // starts at its left. What is to scroll belongs under "Content".
    const auto content = axis == ScrollView::Axis::Vertical
                             ? column(node, "Content").span(anchor::kTopLeft, anchor::kTopRight).gap(kTightGap)
                             : row(node, "Content").span(anchor::kBottomLeft, anchor::kTopLeft);
    auto& view = node.add<ScrollView>();
    view.show(content, axis);
    return Widget(view);
}

Widget<> toolbar(Node& parent, std::string name) {
    const auto bar = row(parent, std::move(name)).gap(kTightGap).pad(kRadius - kSmallRadius).surface();
    // icon_button() looks for this mark on its direct parent while it builds, so the mark has to
    // be there before the first button; a button in a row nested inside the bar still gets glass.
    bar.node().add<Bar>();
    return bar.align(Align::Centre, Align::Centre);
}

Widget<> card(Node& parent, std::string name) {
    const auto card = column(parent, std::move(name)).pad(kPadding).surface();
    // The whole style is replaced, so the radius is given again along with the shadow. It needs
    // the panel that surface() has put on the node.
    card.node().require<Panel>().set_style({.radius = kRadius, .shadow = true});
    return card;
}

Widget<> plate(Node& parent, std::string name) {
    return row(parent, std::move(name)).pad(Insets::sides(kMargin, kTightGap)).surface(kGlass, kSmallRadius);
}

// Graphics

Widget<Panel> panel(Node& parent, std::string name, Color color, float radius) {
    return graphic<Panel>(parent, std::move(name), color, radius);
}

Widget<Label> label(Node& parent, std::string name, Phrase text, TextStyle style) {
    return graphic<Label>(parent, std::move(name), std::move(text), style);
}

// `balanced` without `shrink`: a long title wraps into lines of similar length but keeps its size.
Widget<Label> title(Node& parent, std::string name, Phrase text) {
    return label(parent, std::move(name), std::move(text), {.size = kTitleSize, .bold = true, .balanced = true});
}

Widget<Icon> icon(Node& parent, std::string name, std::string icon, float size, Color color) {
    return graphic<Icon>(parent, std::move(name), std::move(icon), size, color);
}

Widget<Picture> picture(Node& parent, std::string name, TexturePtr texture, Picture::Fit fit) {
    return graphic<Picture>(parent, std::move(name), std::move(texture), fit);
}

Widget<Panel> progress_bar(Node& parent, std::string name) {
    // Track and fill are two panels on one node, so both cover the same box, and the fill,
    // attached second, is drawn over the track.
    const auto track = panel(parent, std::move(name), kTrack, Panel::kRound).height(kProgressHeight);
    auto& fill = track.node().add<Panel>(kAccent, Panel::kRound);
    fill.attach();
    fill.set_amount(0);
    // Panels block input by default; a bar that only shows something should let the pointer
    // through.
    fill.blocks_input = track->blocks_input = false;
    // The fill is returned, not the track, so that the caller's set_amount() moves the bar.
    return Widget(fill);
}

// Both labels must be children of the same node, since they trade sibling places. Their styles are
// copied now: a style given to either one later is overwritten at the next change of leader.
void lead_in_language(Label& chinese, Label& english) {
    auto& look = chinese.node().parent()->add<LeadingName>();
    look.chinese = chinese;
    look.english = english;
    look.heading = chinese.style();
    look.follower = english.style();
}

// Controls

Widget<Button> icon_button(Node& parent, std::string name, Face face, Action action) {
    // Without a caption the button is a circle of touch size, with one a larger rounded tile. This
    // is settled here once; a caption given later does not change the shape.
    const bool round = face.caption == Phrase();
    const Insets padding = round ? Insets{} : Insets{.left = 4, .right = 4, .top = 12, .bottom = 4};
    Node& node = box(parent, std::move(name), {.kind = Kind::Column, .padding = padding, .along = Align::Centre},
                     {.size = round ? Vec2(kTouchSize) : kIconButtonSize});
    // The caption has a box of fixed height and shrinks to fit it in at most two lines, so the
    // icon above does not move with the caption's length.
    const TextStyle caption{.size = kCaptionSize, .align = Align::Centre, .max_lines = 2, .shrink = true};
    return button(node,
                  {.surface = parent.get<Bar>() ? colors::kClear : kGlass,
                   .radius = round ? Panel::kRound : kSmallRadius,
                   .caption = caption,
                   .caption_placement = {.size = {kFit, kIconCaptionHeight}}},
                  std::move(face), std::move(action));
}

// The emphasis sets only colours and boldness; Normal keeps the colours that Look starts with. The
// caption stays on one line and shrinks if it is too long for the button.
Widget<Button> text_button(Node& parent, std::string name, Face face, Action action, Emphasis emphasis) {
    Button::Look look{.icon_size = kInlineIconSize, .picture_size = kInlineIconSize};
    look.caption = {.bold = emphasis == Emphasis::Primary, .align = Align::Centre, .max_lines = 1, .shrink = true};
    switch (emphasis) {
        case Emphasis::Primary:
            look.surface = kAccent, look.ink = kOnAccent;
            break;
        case Emphasis::Quiet:
            look.surface = colors::kClear, look.ink = kAccentText;
            break;
        case Emphasis::Danger:
            // The same red-flag colour twice: at 18 percent opacity behind, in full for the
            // caption and icon.
            look.surface = Color(Vec3(kBad), 0.18f), look.ink = kBad;
            break;
        case Emphasis::Normal:
            break;
    }
    const auto node = control_row(parent, std::move(name), kLeastButtonWidth).align(Align::Centre, Align::Centre);
    return button(node, look, std::move(face), std::move(action));
}

Widget<Button> list_row(Node& parent, std::string name, Face face, Action action) {
    return button(control_row(parent, std::move(name)), row_look(), std::move(face), std::move(action));
}

// Has no face and no arrangement, so the caller fills the node with content of its own.
Widget<Button> tile(Node& parent, std::string name, Action action) {
    return button(box(parent, std::move(name)), {.surface_on = kSelected}, {}, std::move(action));
}

Widget<Toggle> toggle(Node& parent, std::string name, Phrase caption, ToggleGroup* group) {
    Button::Look look = row_look();
    // The mark already tells whether it is on, so the caption keeps the plain text colour instead
    // of the accent from row_look().
    look.ink_on = kText;
    // A toggle in a group gets radio marks, one on its own gets check boxes.
    look.mark = group ? "radio_button_unchecked" : "check_box_outline_blank";
    look.mark_on = group ? "radio_button_checked" : "check_box";
    const auto added = button<Toggle>(control_row(parent, std::move(name)), look, {"", std::move(caption)});
    added->set_group(group);
    return added;
}

Widget<Slider> slider(Node& parent, std::string name, float min, float max) {
    auto& added = box(parent, std::move(name), {}, {.least_fit = {kLeastInputWidth, kTouchSize}}).node().add<Slider>();
    // The range goes first, so that `min` lies within it when it becomes the starting value.
    added.set_range(min, max);
    added.set_value_quietly(min);
    return Widget(added);
}

Widget<Field> field(Node& parent, std::string name, Phrase placeholder) {
    auto& added = control_row(parent, std::move(name), kLeastInputWidth).node().add<Field>();
    added.dress();
    added.set_placeholder(std::move(placeholder));
    return Widget(added);
}

Widget<Dropdown> dropdown(Node& parent, std::string name, std::vector<Phrase> options) {
    Button::Look look = row_look();
    // The choice stays on one line and gets smaller if need be, so a long option does not make the
    // row higher.
    look.caption = TextStyle{.max_lines = 1, .shrink = true};
    const auto added = button<Dropdown>(control_row(parent, std::move(name), kLeastInputWidth), look, {});
    icon(added, "Arrow", "expand_more", kInlineIconSize, kMutedText);
    added->set_options(std::move(options));
    return added;
}

// Whole pieces

Window dialog(Node& parent, std::string name, Phrase title) {
    const auto root = group(parent, std::move(name)).floating().surface(kScrim, 0);
    // The card leaves twice kMargin free at either side and stops growing at kDialogWidth.
    const auto frame = card(root, "Card").span(anchor::kLeft, anchor::kRight, Insets::all(2 * kMargin)).gap(kMargin);
    frame.place([](Placement& placement) { placement.max_size.x = kDialogWidth; });
    // The theme's surface colour with its opacity raised to 1, so that the scrim does not show
    // through the card.
    frame.node().require<Panel>().set_color(Color(Vec3(kSurface), 1));
    return fill_window(root, frame, std::move(title));
}

Window sheet(Node& parent, const std::string& name, Phrase title, Action close) {
    const auto root = card(parent, name).floating().pad({kMargin, kMargin, kGap, kMargin});
    const Window window = fill_window(root, root, std::move(title));
    header_button(window, name + "Close", {"close"}, std::move(close));
    // The lambda is kept after this function returns, so it holds its own copy of `root`; a
    // reference would dangle.
    on_screen_shape(root, [root](bool landscape) {
        if (landscape) {
            // In landscape the sheet stands along the right edge at a fixed width of 760, and the
            // shift below holds it off that edge by kGap.
            root.span(anchor::kBottomRight, anchor::kTopRight, Insets::all(kGap)).width(kSideSheetWidth);
            root.node().set_local_position({-kGap, 0, 0});
        } else {
            // Upright, it covers the lower 43 percent, about 826 of 1920 units before the insets.
            // kFit takes back the fixed width that landscape may have left.
            root.span(anchor::kBottomLeft, {1, kSheetShare}, Insets::all(kGap)).width(kFit);
        }
    });
    return window;
}

Window page(Node& parent, const std::string& name, Phrase title, Action back) {
    const auto root = column(parent, name).fill().floating().pad(kMargin).surface(kPage, 0);
    const Window window = fill_window(root, root, std::move(title));
    // At the screen's edge, as the back button of every other screen.
    header_button(window, name + "Back", {"arrow_back", {"返回", "Back"}}, std::move(back)).node().set_sibling_index(0);
    // Only these two are capped at kPageWidth; the header keeps the full width, which leaves the
    // back button at the edge on a wide screen.
    for (const Widget<>& part : {window.body, window.actions}) {
        part.place([](Placement& placement) { placement.max_size.x = kPageWidth; });
    }
    return window;
}

// Runs `lay_out` before returning, then after every resize, even one that keeps the shape, so it
// must give the same result when repeated and set again whatever its other branch changes. The
// connection belongs to a component on `owner` and ends with that node. Anything the first call
// throws reaches the caller, as only the later ones run inside guarded().
void on_screen_shape(Node& owner, std::function<void(bool landscape)> lay_out) {
    lay_out(screen().landscape());
    owner.add<Subscriber>().listen(screen().resized, [lay_out = std::move(lay_out)] {
        guarded("laying out for a new screen", [&] { lay_out(screen().landscape()); });
    });
}

}  // namespace tamri::ui
