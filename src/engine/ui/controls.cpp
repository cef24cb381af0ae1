/*
 * Turns the state of buttons, toggles, sliders and dropdowns into colours and child widgets, and
 * turns clicks and drags into new values. Setters of visible state compare old with new, then go
 * through restyle(), which recolours what exists; a signal comes last, because its slot may
 * destroy the widget. Toggle and Dropdown are buttons and reuse its face, while Slider draws
 * itself through a Track and maps screen points back along the same rectangle. The dropdown whose
 * list is open is kept in one handle for the whole program, so that the back key can find it.
 */
#include "engine/ui/controls.hpp"

#include <algorithm>

#include "engine/ui/kit.hpp"
#include "engine/ui/layout.hpp"

namespace tamri::ui {
namespace {

constexpr float kHoverLight = 0.07f, kPressLight = 0.18f;
constexpr float kTrackHeight = 10, kKnobSize = 44, kHaloSize = 76;
constexpr int kPopupOrder = 30000;
constexpr float kPopupLeastWidth = 320, kPopupRows = 6.5f;

/// `color` under a film of white.
Color lit(Color color, float light) {
    // White at `light` over the colour, divided by the joint alpha to give a plain colour again:
    // grey 0.5 at full alpha under 0.18 becomes 0.59. With an alpha of 0 there is nothing to
    // divide by.
    const float alpha = light + color.a * (1 - light);
    return alpha > 0 ? Color((light + Vec3(color) * color.a * (1 - light)) / alpha, alpha) : color;
}

/// Dark on a light surface, and light on a dark one.
Color ink_for(Color surface, Color usual) {
    constexpr float kLight = 0.55f;
    // Through a surface less than half opaque the background counts for more than its colour, so
    // the usual ink stays. Otherwise weighted brightness decides: yellow gives 0.89 and gets dark
    // ink, blue 0.11 and gets light ink.
    if (surface.a < 0.5f) return usual;
    return glm::dot(Vec3(surface), Vec3(0.3f, 0.59f, 0.11f)) > kLight ? theme::kOnAccent : theme::kText;
}

/// Draws a slider.
class Track : public Graphic {
public:
    explicit Track(const Slider& slider) : Graphic(theme::kAccent), slider_(slider) {}

    /// The way that the middle of the knob travels.
    static Rect way(const Rect& area) {
        // Half a knob is kept free at each end: an area 300 wide leaves a way of 256 that starts
        // at 22. move_to() uses this same rectangle, so the knob lands under the pointer.
        return {area.x + kKnobSize / 2, area.centre().y - kTrackHeight / 2, area.width - kKnobSize, kTrackHeight};
    }

    bool is_foreground() const override { return true; }

    void paint(Painter& painter) const override {
        Rect bar = way(painter.area());
        painter.draw({.rect = bar, .color = theme::kTrack, .corner_radius = Panel::kRound});
        const float range = slider_.max() - slider_.min();
        // A range may run downwards: from 10 to 0, a value of 4 fills -6 / -10 = 0.6 of the bar.
        // An empty range fills nothing.
        bar.width *= range != 0 ? (slider_.value() - slider_.min()) / range : 0;
        painter.draw({.rect = bar, .color = color(), .corner_radius = Panel::kRound});

        const auto disc = [&](float size, Color color) {
            // `bar` has been shortened to the filled part by now, so its right end is the place of
            // the knob.
            const Rect rect{bar.max().x - size / 2, bar.centre().y - size / 2, size, size};
            painter.draw({.rect = rect, .color = color, .corner_radius = Panel::kRound});
        };
        if (slider_.held() || slider_.hovered()) disc(kHaloSize, color() * Color(1, 1, 1, 0.25f));
        disc(kKnobSize, theme::kText);
    }

private:
    const Slider& slider_;
};

}  // namespace

// Control

void Control::set_interactable(bool interactable) {
    // A plain Control has an empty restyle() and so does not fade; the widgets below call
    // dim_if_disabled() from theirs.
    if (std::exchange(interactable_, interactable) != interactable) restyle();
}

void Control::dim_if_disabled() {
    Box& box = Box::of(node());
    if (std::exchange(box.dimmed_, !interactable_) != !interactable_) box.redraw();
}

float Control::pixels_per_unit() const {
    return std::abs(Layout::settle(Box::of(node())).scale.y);
}

bool Control::takes_drag(Vec2) const {
    return !drag_began.empty() || !dragged.empty() || !drag_ended.empty();
}

// Button

void Button::dress(const Look& look) {
    look_ = look;
    // The surface is made once and kept by later calls; restyle() then gives it the colour of the
    // new look.
    if (!surface_) {
        surface_ = node().add<Panel>(look.surface, look.radius);
        surface_->attach();
    }
    show_face();
}

void Button::set_face(Face face) {
    if (face == face_) return;
    face_ = std::move(face);
    show_face();
}

void Button::set_caption(Phrase caption) {
    if (caption == face_.caption) return;
    face_.caption = std::move(caption);
    show_face();
}

void Button::set_on(bool on) {
    if (std::exchange(face_.on, on) != on) show_face();
}

void Button::set_tint(std::optional<Color> tint) {
    if (std::exchange(tint_, tint) != tint) restyle();
}

// Children are made only when a face needs them, which keeps the rows of a long list small.
void Button::show_face() {
    if (look_.caption) {
        const bool captioned = look_.keeps_caption || face_.caption != Phrase();
        if (captioned && !caption_) {
            const auto caption = label(node(), "Text", {}, *look_.caption);
            caption.box().set_placement(look_.caption_placement);
            caption_ = caption;
            // restyle() colours the children only when the ink differs from the last one applied.
            // Forgetting that ink makes it colour the new child too.
            ink_.reset();
        }
        if (caption_) {
            caption_->set_text(face_.caption);
            // Once made, a caption is hidden rather than destroyed when its text goes.
            if (!look_.keeps_caption) caption_->node().set_active(captioned);
        }
        show_symbol();
    }
    restyle();
}

void Button::show_symbol() {
    const auto put_before_caption = [&](Node& symbol) {
        // show_face() makes the caption first, so a symbol made later has to be moved in front of
        // it.
        if (caption_) symbol.set_sibling_index(caption_->node().sibling_index());
        ink_.reset();
    };
    // A mark wins over the face's icon, and without a mark a picture suppresses the icon. An empty
    // name hides an icon that was made earlier.
    const std::string name = look_.mark ? (face_.on ? look_.mark_on : look_.mark) : face_.picture ? "" : face_.icon;
    if (!name.empty() && !icon_) {
        icon_ = icon(node(), "Icon", name, look_.icon_size).width(look_.icon_size);
        put_before_caption(icon_->node());
    }
    if (face_.picture && !picture_) {
        picture_ = picture(node(), "Picture").size(look_.picture_size, look_.picture_size);
        put_before_caption(picture_->node());
    }
    if (icon_) {
        icon_->set_icon(name);
        icon_->node().set_active(!name.empty());
    }
    if (picture_) {
        picture_->set_texture(face_.picture);
        picture_->node().set_active(face_.picture != nullptr);
    }
}

void Button::restyle() {
    dim_if_disabled();
    // A tint replaces the colours of both the on and the off state.
    const Color surface = tint_.value_or(face_.on ? look_.surface_on : look_.surface);
    const float light = !interactable() ? 0 : held() ? kPressLight : hovered() ? kHoverLight : 0;
    if (surface_) surface_->set_color(light > 0 ? lit(surface, light) : surface);

    const Color ink = tint_ ? ink_for(*tint_, look_.ink) : face_.on ? look_.ink_on : look_.ink;
    if (std::exchange(ink_, ink) != ink) {
        if (caption_) caption_->set_color(ink);
        if (icon_) icon_->set_color(ink);
    }
    // Must follow the ink above, which would otherwise leave its own colour on the mark.
    if (icon_ && look_.mark) icon_->set_color(face_.on ? theme::kAccent : theme::kMutedText);
}

// Toggle

void Toggle::set_value(bool on) {
    // Ends the recursion between toggles of a group as well: one that is already off does nothing.
    if (on == is_on()) return;
    set_on(on);
    if (on && group_) {
        // Goes over a copy, because a slot of another toggle's `changed` may alter the group or
        // destroy a toggle; hence also the test of each handle.
        for (const Handle<Toggle>& other : std::vector(group_->toggles_)) {
            if (other && other != this) other->set_value(false);
        }
    }
    // The others have reported "off" before this one reports "on", and one of their slots may have
    // destroyed it.
    if (alive()) changed(on);
}

void Toggle::set_group(ToggleGroup* group) {
    // Takes out dead handles along with this toggle, so the list does not fill up with them.
    const auto gone = [this](const Handle<Toggle>& toggle) { return !toggle || toggle == this; };
    if (group_) std::erase_if(group_->toggles_, gone);
    group_ = group;
    if (!group) return;
    std::erase_if(group->toggles_, gone);
    group->toggles_.emplace_back(this);
}

void Toggle::on_click(Vec2) {
    // In a group without `allow_none`, clicking the toggle that is on changes nothing.
    if (!is_on() || !group_ || group_->allow_none) set_value(!is_on());
}

// Slider

void Slider::awake() {
    track_ = node().add<Track>(*this);
}

void Slider::set_value(float value) {
    const float before = value_;
    set_value_quietly(value);
    // Compared after clamping: a slider at its maximum of 1 that is set to 3 raises nothing.
    if (value_ != before) changed(value_);
}

void Slider::set_value_quietly(float value) {
    // NaN would pass through the clamp and, being unequal to itself, would look like a new value
    // at every call.
    if (std::isnan(value)) return;
    // std::clamp needs its bounds in order, and the range may run downwards.
    value = std::clamp(value, std::min(min_, max_), std::max(min_, max_));
    if (std::exchange(value_, value) != value) restyle();
}

void Slider::set_range(float min, float max) {
    if (min == min_ && max == max_) return;
    min_ = min;
    max_ = max;
    // Clamps without a signal: a value of 8 becomes 5 when the range shrinks to 0–5, and `changed`
    // is not raised.
    set_value_quietly(value_);
    // The filled part depends on the range even when the value stays as it was.
    restyle();
}

void Slider::restyle() {
    dim_if_disabled();
    if (track_) track_->redraw();
}

// In a list, a press on a slider may yet turn out to be a scroll.
void Slider::on_hold(Vec2 point) {
    if (!node().first_upwards<ScrollView>()) move_to(point);
}

bool Slider::takes_drag(Vec2 direction) const {
    // Inside a scroll view only a drag that is at least as much sideways as up or down belongs to
    // the slider; elsewhere any drag does.
    return std::abs(direction.x) >= std::abs(direction.y) || !node().first_upwards<ScrollView>();
}

void Slider::move_to(Vec2 point) {
    Box& box = Box::of(node());
    const float x = Layout::settle(box).to_local(point).x;
    const Rect way = Track::way(Layout::inside(box));
    // With a way of 256 from 22, x = 150 gives 128 / 256, the middle of the range. Points beyond
    // the ends give the ends, and the least width of 1 avoids a division by 0.
    set_value(glm::mix(min_, max_, std::clamp((x - way.x) / std::max(way.width, 1.f), 0.f, 1.f)));
}

// Dropdown

namespace {

/// The one whose list is open.
Handle<Dropdown> open_dropdown;

bool back_pressed() {
    return std::ranges::any_of(input().typing(), [](const std::variant<Key, std::string>& typed) {
        const Key* key = std::get_if<Key>(&typed);
        return key && *key == Key::Escape;
    });
}

}  // namespace

bool Dropdown::close_on_back() {
    if (!open_dropdown || !open_dropdown->popup_ || !back_pressed()) return false;
    open_dropdown->close();
    return true;
}

void Dropdown::set_options(std::vector<Phrase> options) {
    if (options == options_) return;
    // The rows of an open list hold indices into the old options, so it must go first.
    close();
    options_ = std::move(options);
    // Falls back to the first option without raising `changed`.
    if (index_ >= std::ssize(options_)) index_ = 0;
    show_choice();
}

void Dropdown::set_index(int index) {
    // Without options the upper bound would be -1, below the lower one; the inner max makes it 0.
    index = std::clamp(index, 0, std::max(static_cast<int>(options_.size()) - 1, 0));
    if (std::exchange(index_, index) == index) return;
    show_choice();
    changed(index);
}

void Dropdown::show_choice() {
    set_caption(options_.empty() ? Phrase() : options_[index_]);
}

void Dropdown::close() {
    if (open_dropdown == this) open_dropdown = nullptr;
    if (Node* popup = std::exchange(popup_, nullptr)) {
        // Input is refused before destroy(), so that no press lands on the popup should its node
        // linger.
        Box::of(*popup).set_takes_input(false);
        popup->destroy();
    }
}

void Dropdown::on_click(Vec2) {
    const auto* home = node().first_upwards<Canvas>();
    if (options_.empty() || !home) return;
    close();
    // Shares the home canvas's scaling, so one `scale` converts between pixels and design units
    // for both.
    const auto popup = canvas(name() + "Popup", kPopupOrder, home->scaling());
    popup_ = popup;
    open_dropdown = this;
    // Made before the list and so lying behind it: a click that misses the list lands here and
    // closes it.
    auto& outside = group(popup, name() + "Outside").node().add<Control>();
    listen(outside.clicked, [this] { close(); });

    // The list opens to the side that has more room.
    const float scale = home->scale();
    const Rect screen = home->area();
    const Rect button = Box::of(node()).screen_rect();
    // y grows upwards, so the room below is measured from the screen's lower edge.
    const float below = button.y - screen.y, above = screen.max().y - button.max().y;
    const float tallest = std::min(kPopupRows * theme::kTouchSize, std::max(below, above) / scale - theme::kMargin);
    const float width = std::max(button.width / scale, kPopupLeastWidth);
    const auto list = scroll_view(popup, name() + "List").width(width).max_size(width, tallest).pad(theme::kTightGap);
    list.surface(theme::kPopup, theme::kSmallRadius);
    list.node().require<Panel>().set_style({.radius = theme::kSmallRadius, .shadow = true});
    widget(list->content()).gap(0);
    for (int index = 0; index < std::ssize(options_); ++index) {
        const auto choose = [self = Handle(this), index] {
            // Closes first, since a slot of `changed` may destroy the dropdown.
            self->close();
            self->set_index(index);
        };
        const auto row = list_row(list->content(), name() + "Option" + std::to_string(index),
                                  {"", options_[index], index == index_}, choose);
        // The chosen row keeps its "on" colour, while a clear tint hides the surface of the others
        // and leaves their usual ink.
        if (index != index_) row->set_tint(colors::kClear);
    }

    // Read only now, because the list's size follows from its rows.
    const Vec2 size = list.box().size() * scale;
    const float gap = theme::kTightGap * scale;
    // Moves left to fit: on a screen 1920 wide, a list of 320 for a button at 1700 starts at 1600.
    // The left edge of the screen wins if the list is too wide.
    const float left = std::max(std::min(button.x, screen.max().x - size.x), screen.x);
    // Below is preferred when the list and two gaps fit there: 400 + 2 * 10 goes into 500, but not
    // into 410, where it opens above.
    const float bottom = size.y + 2 * gap <= below ? button.y - gap - size.y : button.max().y + gap;
    list.box().move_to_screen(Vec2(left, bottom) + size / 2.f);
    list->reveal(list->content().child(index_));
}

}  // namespace tamri::ui
