/*
 * Edits one line of text from the frame's keys and typed strings, and draws it with its caret and
 * any unfinished composition. One handle for the whole program names the field with the focus;
 * focus() and drop_focus() change it together with the request for text input. take_typing() hands
 * events to press() and insert(), which both end in edit(), where text and caret are stored before
 * the signal goes out. The text is kept as UTF-8 but the caret counts code points, so each edit
 * converts the text, and the caret is held within its length.
 */
#include <algorithm>

#include "engine/base/log.hpp"
#include "engine/base/text.hpp"
#include "engine/os/host_requests.hpp"
#include "engine/ui/kit.hpp"
#include "engine/ui/layout.hpp"

namespace tamri::ui {
namespace {

constexpr float kCaretWidth = 3, kEdgeWidth = 3;
constexpr char32_t kDot = U'•';

Handle<Field> focused_field;

/// The characters that one line can hold.
std::u32string printable(std::string_view text) {
    std::u32string characters = to_code_points(text);
    // Drops control characters, so a pasted "a\nb" becomes "ab".
    std::erase_if(characters, [](char32_t character) { return character < ' ' || character == 0x7F; });
    return characters;
}

}  // namespace

/// Draws a field's text, moved so that the caret is in view. The caret does not blink, so a screen at rest stays so.
class Field::Line : public Graphic {
public:
    explicit Line(const Field& field) : Graphic(theme::kText), field_(field) {}

    float height_for(float) const override { return line_height(theme::kBodySize); }

    void paint(Painter& painter) const override {
        const Rect area = painter.area();
        // Text scrolled by `shift_` reaches past the area and has to be cut there.
        painter.clip_to(area);
        const TextBlock line = shown();
        const float top = area.centre().y + line_height(line.size) / 2;
        // The hint goes as soon as a composition begins, before any of it is part of the text.
        if (line.text.empty()) {
            const TextBlock hint{.text = field_.placeholder_.text(), .max_lines = 1, .width = area.width};
            painter.write(hint, {area.x, top}, theme::kMutedText);
        }
        if (field_.focused()) {
            // Must come before the text is written, because it works out `shift_` for this frame.
            paint_caret(painter, caret_places(line));
        } else {
            // Without the focus the line is shown from its start again.
            shift_ = 0;
        }
        painter.write(line, {area.x - shift_, top}, color());
    }

    /// The place between characters that is nearest to a screen point.
    std::size_t caret_at(Vec2 point) const {
        // Adding the shift of the last painting turns a place in the box into one along the text.
        // With places at 0, 10 and 22, an x of 14 gives index 1.
        const float x = Layout::settle(Box::of(node())).to_local(point).x + shift_;
        const std::vector<float> places = caret_places(shown());
        return std::ranges::min_element(places, {}, [x](float place) { return std::abs(place - x); }) - places.begin();
    }

private:
    TextBlock shown() const {
        std::u32string text = printable(field_.text_);
        text.insert(std::min(field_.caret_, text.size()), printable(field_.composition_));
        // Filled after the composition is inserted, so that it is hidden too. One dot stands for
        // one character, which keeps the caret's index right.
        if (field_.secret) std::ranges::fill(text, kDot);
        return {to_utf8(text)};
    }

    void paint_caret(Painter& painter, const std::vector<float>& places) const {
        // Needs at least one place, or the last index would wrap around.
        const auto place = [&](std::size_t index) { return places[std::min(index, places.size() - 1)]; };
        const float composition = place(field_.caret_);
        const float caret = place(field_.caret_ + printable(field_.composition_).size());
        const Rect area = painter.area();
        const float room = std::max(area.width - kCaretWidth, 0.f);
        // Scrolls no further than the caret needs and leaves no gap on the right. With room for
        // 200 and the caret at the end of a text 500 long, the shift goes from 0 to 300; when the
        // text shrinks to 350 it falls to 150.
        shift_ = std::max(std::clamp(std::min(shift_, places.back() - room), caret - room, caret), 0.f);

        const float left = area.x - shift_;
        const float height = theme::kBodySize * 1.25f;
        const float bottom = area.centre().y - height / 2;
        // Underlines the composition; without one its width is 0.
        painter.draw({.rect = {left + composition, bottom, caret - composition, kCaretWidth}, .color = theme::kAccent});
        painter.draw({.rect = {left + caret, bottom, kCaretWidth, height}, .color = theme::kAccent});
    }

    const Field& field_;
    // Mutable because painting is const, and kept so that caret_at() can read the view as last
    // drawn.
    mutable float shift_ = 0;
};

void Field::dress() {
    node().add<Panel>(theme::kRaised, theme::kSmallRadius).attach();
    edge_ = node().add<Panel>(theme::kHairline);
    edge_->set_style({.radius = theme::kSmallRadius, .outline = kEdgeWidth});
    edge_->attach();
    line_ = group(node(), "Text").grow().node().add<Line>(*this);
    line_->attach();
}

void Field::set_text(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    caret_ = printable(text_).size();
    restyle();
    changed(std::string(text_));  // a copy, since a slot may set the text again
}

void Field::set_placeholder(Phrase placeholder) {
    if (std::exchange(placeholder_, placeholder) != placeholder) restyle();
}

Field* Field::with_focus() {
    return focused_field;
}

bool Field::focused() const {
    return focused_field == this;
}

void Field::focus() {
    if (focused() || !interactable() || !node().active_in_hierarchy()) return;
    // The old field must let go first: its drop_focus() withdraws the request for text input that
    // is made again below.
    if (focused_field) focused_field->blur();
    focused_field = this;
    caret_ = printable(text_).size();
    input().capture_keys(true);
    os::request_text_input(true);
    restyle();
}

void Field::blur() {
    if (!focused()) return;
    // The focus goes before `finished` is raised, so a slot that focuses another field is not
    // undone. The slot gets a copy of the text, which it may change.
    drop_focus();
    finished(std::string(text_));
}

void Field::on_disable() {
    // Ends the editing without raising `finished`.
    if (focused()) drop_focus();
}

void Field::drop_focus() {
    focused_field = nullptr;
    // An unfinished composition is discarded, not added to the text.
    composition_.clear();
    os::request_text_input(false);
    restyle();
}

void Field::restyle() {
    dim_if_disabled();
    if (edge_) edge_->set_color(focused() ? theme::kAccent : theme::kHairline);
    if (line_) line_->redraw();
}

void Field::on_click(Vec2 point) {
    const bool had_focus = focused();
    focus();
    // The click that gives the focus leaves the caret at the end; only a later one places it.
    // During a composition the places on screen include its characters and would not match the
    // text.
    if (!had_focus || !line_ || !composition_.empty()) return;
    caret_ = static_cast<Line&>(*line_).caret_at(point);
    restyle();
}

void Field::take_typing() {
    if (!interactable()) return drop_focus();
    // While an input method is composing, the editing keys are its own.
    const bool composing = !composition_.empty();
    // `composing` reflects the previous frame, as `composition_` is renewed only after this loop.
    // A key that ends a composition is therefore not applied as an edit as well.
    for (const auto& typed : input().typing()) {
        // An earlier event may have ended the focus, as Return does; the rest of the frame's
        // typing is then dropped.
        if (!focused()) return;
        guarded("typing", [&] {
            if (const auto* text = std::get_if<std::string>(&typed)) {
                insert(*text);
            } else if (!composing) {
                press(std::get<Key>(typed));
            }
        });
    }
    if (focused() && std::exchange(composition_, input().composition()) != input().composition()) restyle();
}

void Field::press(Key key) {
    std::u32string text = printable(text_);
    const std::size_t caret = std::min(caret_, text.size());
    // Stays at 0 at the start of the text, where Backspace then erases nothing.
    const std::size_t before = caret > 0 ? caret - 1 : 0;
    switch (key) {
        case Key::Backspace:
            return edit(text.erase(before, caret - before), before);
        case Key::Delete:
            // At the end of the text this erases nothing, and edit() sees no change.
            return edit(text.erase(caret, 1), caret);
        case Key::Left:
            return edit(text, before);
        case Key::Right:
            return edit(text, std::min(caret + 1, text.size()));
        case Key::Home:
            return edit(text, 0);
        case Key::End:
            return edit(text, text.size());
        case Key::Return:
        case Key::Escape:
        case Key::Tab:
            // All three keep the text as it stands; Escape does not bring back the earlier one.
            return blur();
        default:
            return;
    }
}

void Field::insert(const std::string& typed) {
    std::u32string text = printable(text_);
    std::u32string added = printable(typed);
    // With a limit of 5 and 4 characters present, "ab" adds only "a". set_text() does not apply
    // the limit, so the difference can be negative; the floor of 0 keeps it from turning into a
    // huge unsigned length.
    if (max_length > 0) added = added.substr(0, std::max<std::ptrdiff_t>(max_length - std::ssize(text), 0));
    const std::size_t caret = std::min(caret_, text.size());
    edit(text.insert(caret, added), caret + added.size());
}

void Field::edit(const std::u32string& text, std::size_t caret) {
    const std::string edited = to_utf8(text);
    // Text and caret are both stored before restyle() and the signal, so a slot finds them in
    // agreement. A move of the caret alone redraws without raising `changed`.
    const bool moved = std::exchange(caret_, caret) != caret;
    const bool is_new = std::exchange(text_, edited) != edited;
    if (moved || is_new) restyle();
    // Passes the local string, which stays good if a slot sets the text again or destroys the
    // field.
    if (is_new) changed(edited);
}

}  // namespace tamri::ui
