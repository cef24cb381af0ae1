#pragma once

#include <functional>

#include "engine/ui/controls.hpp"

// Screens are put together from these, in the theme's look:
//
//     auto bar = ui::toolbar(canvas, "Tools").at(ui::anchor::kBottom, {0, ui::theme::kMargin});
//     undo = ui::icon_button(bar, "UndoButton", {"undo", {"撤销", "Undo"}}, [&stack] { stack.undo(); });
namespace tamri::ui {

/// A node that is being put together, with its main component. It converts to either; keep a Handle, not this.
template <class T = Box>
class Widget {
public:
    explicit Widget(T& component) : component_(&component) {}

    Node& node() const { return component_->node(); }
    Box& box() const { return node().template require<Box>(); }
    T* operator->() const { return component_; }
    T& operator*() const { return *component_; }
    operator Node&() const { return node(); }
    operator Handle<Node>() const { return node(); }
    template <class Base>
        requires std::derived_from<T, Base>
    operator Handle<Base>() const {
        return component_;
    }

    /// Changes the placement or the arrangement in ways for which there is no shorthand below.
    Widget place(const std::function<void(Placement&)>& change) const {
        Placement placement = box().placement();
        change(placement);
        box().set_placement(placement);
        return *this;
    }
    Widget arrange(const std::function<void(Arrangement&)>& change) const {
        Arrangement arrangement = box().arrangement();
        change(arrangement);
        box().set_arrangement(arrangement);
        return *this;
    }

    /// Puts the widget's `anchor` on its parent's, and moves it by `offset`.
    Widget at(Vec2 anchor, Vec2 offset = {0, 0}) const {
        node().set_local_position({offset, 0});
        return place([&](Placement& p) { p.anchor_min = p.anchor_max = p.pivot = anchor; });
    }
    /// Stretches between two anchors of the parent.
    Widget span(Vec2 from, Vec2 to, Insets margin = {}) const {
        node().set_local_position(Vec3(0));
        return place([&](Placement& p) {
            p.anchor_min = from;
            p.anchor_max = to;
            p.pivot = (from + to) / 2.f;
            p.margin = margin;
        });
    }
    Widget fill(Insets margin = {}) const { return span({0, 0}, {1, 1}, margin); }
    Widget size(float width, float height) const {
        return place([&](Placement& p) { p.size = {width, height}; });
    }
    Widget width(float width) const { return size(width, box().placement().size.y); }
    Widget height(float height) const { return size(box().placement().size.x, height); }
    Widget max_size(float width, float height) const {
        return place([&](Placement& p) { p.max_size = {width, height}; });
    }
    Widget grow(float share = 1) const {
        return place([&](Placement& p) { p.grow = share; });
    }
    Widget floating() const {
        return place([](Placement& p) { p.floating = true; });
    }
    Widget pad(Insets padding) const {
        return arrange([&](Arrangement& a) { a.padding = padding; });
    }
    Widget pad(float padding) const { return pad(Insets::all(padding)); }
    Widget gap(float gap) const {
        return arrange([&](Arrangement& a) { a.gap = {gap, gap}; });
    }
    Widget align(Align along, Align across) const {
        return arrange([&](Arrangement& a) {
            a.along = along;
            a.across = across;
        });
    }
    /// Gives it a background, which also keeps the pointer from what lies behind.
    Widget surface(Color color = theme::kSurface, float radius = theme::kRadius) const {
        node().template add<Panel>(color, radius).attach();
        return *this;
    }
    Widget hidden() const {
        node().set_active(false);
        return *this;
    }

private:
    T* component_;
};

/// To go on with a node that is already built.
inline Widget<> widget(Node& node) {
    return Widget<>(node.require<Box>());
}

using Action = std::function<void()>;

// Containers. Rows centre their children across; columns stretch them. All but `group` have the theme's gap.

Widget<Canvas> canvas(std::string name, int order = Canvas::kDefaultOrder,
                      Canvas::Scaling scaling = Canvas::Scaling::EitherWay);
/// An invisible node that fills its parent.
Widget<> group(Node& parent, std::string name);
Widget<> row(Node& parent, std::string name);
Widget<> column(Node& parent, std::string name);
Widget<> grid(Node& parent, std::string name, Vec2 cell, int columns = 0);
/// Takes the spare room of a row or column.
Widget<> spacer(Node& parent);
/// Its content is a column, or a row, which stretches across.
Widget<ScrollView> scroll_view(Node& parent, std::string name, ScrollView::Axis axis = ScrollView::Axis::Vertical);
/// A row of icon buttons on a surface.
Widget<> toolbar(Node& parent, std::string name);
/// A padded column on a surface.
Widget<> card(Node& parent, std::string name);
/// A row on glass, as large as what it holds: text over the 3D view stays legible on any colour behind it.
Widget<> plate(Node& parent, std::string name);

// Graphics

Widget<Panel> panel(Node& parent, std::string name, Color color = theme::kSurface, float radius = 0);
Widget<Label> label(Node& parent, std::string name, Phrase text = {}, TextStyle style = {});
Widget<Label> title(Node& parent, std::string name, Phrase text = {});
Widget<Icon> icon(Node& parent, std::string name, std::string icon, float size = theme::kIconSize,
                  Color color = theme::kText);
Widget<Picture> picture(Node& parent, std::string name, TexturePtr texture = nullptr,
                        Picture::Fit fit = Picture::Fit::Contain);
/// A track with a fill: show progress with `set_amount`.
Widget<Panel> progress_bar(Node& parent, std::string name);
/// Two labels of one parent that hold a name in Chinese and in English, the first in a heading's style: the one in
/// the interface's language leads in that style, and the other follows in the second one's. An empty English name
/// leaves the Chinese one leading.
void lead_in_language(Label& chinese, Label& english);

// Controls

enum class Emphasis { Primary, Normal, Quiet, Danger };

/// An icon over a caption, of theme::kIconButtonSize, on glass; without a caption it is round and finger-sized.
Widget<Button> icon_button(Node& parent, std::string name, Face face, Action action = {});
/// A caption, after the face's icon if it has one.
Widget<Button> text_button(Node& parent, std::string name, Face face, Action action = {},
                           Emphasis emphasis = Emphasis::Normal);
/// A row of a list: the face's icon or picture, and its caption (the child "Text"), which wraps. More may be added.
Widget<Button> list_row(Node& parent, std::string name, Face face, Action action = {});
/// An empty surface that behaves as a button, for content of the caller's own.
Widget<Button> tile(Node& parent, std::string name, Action action = {});
/// A row with a check box; with a group, a radio button.
Widget<Toggle> toggle(Node& parent, std::string name, Phrase caption, ToggleGroup* group = nullptr);
Widget<Slider> slider(Node& parent, std::string name, float min = 0, float max = 1);
Widget<Field> field(Node& parent, std::string name, Phrase placeholder = {});
Widget<Dropdown> dropdown(Node& parent, std::string name, std::vector<Phrase> options = {});

// Whole pieces

struct Window {
    Widget<> root;        ///< show and hide this
    Widget<Label> title;  ///< in the header row, to which more may be added
    Widget<> body;        ///< a column
    Widget<> actions;     ///< a row for buttons, below the body; it takes no room while it is empty
};

/// A card in the middle of a dimmed screen.
Window dialog(Node& parent, std::string name, Phrase title);
/// A tall card with a close button (named `name` + "Close"): along the bottom of an upright screen, and at the right of
/// a wide one. The rest of the screen stays usable.
Window sheet(Node& parent, const std::string& name, Phrase title, Action close);
/// A whole opaque screen with a back button (named `name` + "Back") in its header; on a wide screen its body is
/// centred.
Window page(Node& parent, const std::string& name, Phrase title, Action back);

/// Calls `lay_out` now, and again whenever the screen's size changes while `owner` lives.
void on_screen_shape(Node& owner, std::function<void(bool landscape)> lay_out);

}  // namespace tamri::ui
