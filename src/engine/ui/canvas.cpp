/*
 * Paints canvases, finds the node under a point and reports the widgets in view, all with one
 * recursive walk down a tree of boxes. Each step of the walk is a small value holding the frame,
 * clip and opacity inherited from above, and enter() makes the step for a child or leaves the
 * child out. Painting and reporting go from back to front, hits from front to back.
 * update_layout() settles and arranges the trees, and the walk asks Layout for the same
 * arrangement as it goes down.
 */
#include <algorithm>

#include "engine/base/per_run.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/interface.hpp"
#include "engine/ui/layout.hpp"

namespace tamri::ui {
namespace {

constexpr Vec2 kUpright{1080, 1920}, kWide{1920, 1080};
constexpr Rect kEverywhere{-1e6f, -1e6f, 2e6f, 2e6f};

// The language of the last layout, which update_layout() compares with the present one.
bool drawn_in_english = false;
const PerRun kDrawnLanguage{drawn_in_english};

/// From back to front.
std::vector<Canvas*> running_canvases() {
    std::vector<Canvas*> canvases;
    for (Overlay* overlay : Overlay::all()) {
        auto* canvas = dynamic_cast<Canvas*>(overlay);
        // upper_bound places a canvas after those of equal order: orders 0, 5, 0 become 0, 0, 5,
        // with the later 0 in front of the earlier one.
        if (canvas) canvases.insert(std::ranges::upper_bound(canvases, canvas->order(), {}, &Canvas::order), canvas);
    }
    return canvases;
}

// A disabled component counts as no control at all. One that is enabled but not interactable still
// counts, so it is hit and reported.
Control* control_of(const Node& node) {
    auto* control = node.get<Control>();
    return control && control->enabled() ? control : nullptr;
}

/// What a control says: its own text, or that of its labels.
std::string text_of(Control& control) {
    // A secret field that holds text yields an empty string; while it is empty its placeholder is
    // given, as for other fields.
    if (const auto* field = dynamic_cast<const Field*>(&control)) {
        return field->text().empty() ? field->placeholder().text() : field->secret ? "" : field->text();
    }
    std::string text;
    if (!dynamic_cast<const Button*>(&control)) return text;
    for (const Label* label : control.node().all_in_tree<Label>()) {
        // A label that belongs to a control nested in this one is left to that control. The rest
        // are joined by spaces, so "Buy" and "5" give "Buy 5".
        if (label->text().empty() || label->node().first_upwards<Control>() != &control) continue;
        text += (text.empty() ? "" : " ") + label->plain_text();
    }
    return text;
}

/// Within a pixel.
bool close(const Rect& a, const Rect& b) {
    return glm::all(glm::lessThan(glm::abs(a.min() - b.min()), Vec2(1))) &&
           glm::all(glm::lessThan(glm::abs(a.max() - b.max()), Vec2(1)));
}

}  // namespace

/// One box on the way down a canvas, with all that it inherits. Rows that are scrolled out of sight are passed by.
class Walk {
public:
    explicit Walk(Canvas& canvas)
        : Walk(Box::of(canvas.node()), Layout::settle(Box::of(canvas.node())), canvas.area(), 1) {}

    void paint(std::vector<Quad>& quads) const {
        // Opacity is multiplied on the way down, so nothing below a box at 0 can show. hit() makes
        // no such test: an invisible surface can still block input.
        if (opacity_ <= 0) return;
        for (const Graphic* graphic : box_.graphics_) {
            if (!graphic->enabled()) continue;
            Painter painter(quads, frame_, graphic->is_foreground() ? Layout::inside(box_) : whole(), clip_, opacity_);
            graphic->paint(painter);
        }
        for (Box* child : Layout::arrange(box_)) {
            if (const auto below = enter(*child)) below->paint(quads);
        }
    }

    Node* hit(Vec2 point) const {
        // Refusing input shuts off the whole subtree, not just this box.
        if (!box_.takes_input_ || !clip_.contains(point)) return nullptr;
        const auto& children = Layout::arrange(box_);
        // The reverse of the painting order, so that the topmost child wins.
        for (auto child = children.rbegin(); child != children.rend(); ++child) {
            const auto below = enter(**child);
            if (Node* node = below ? below->hit(point) : nullptr) return node;
        }
        // Tested after the children, since a child may reach outside its parent.
        if (!whole().contains(frame_.to_local(point))) return nullptr;
        const auto blocks = [](const Graphic* graphic) { return graphic->blocks_input && graphic->enabled(); };
        // A box with neither a blocking graphic nor an enabled control answers null, which lets
        // the point through to whatever lies behind.
        return std::ranges::any_of(box_.graphics_, blocks) || control_of(box_.node()) ? &box_.node() : nullptr;
    }

    /// The surfaces of the boxes above, and how many have been met.
    struct Surfaces {
        std::vector<int> above;
        int count = 0;
    };

    // `holder` is the index in `reports` of the nearest box above that was reported, or -1; an
    // index stays good while the vector grows. `in_button` keeps a button's labels from being
    // reported a second time, as text_of() has already read them.
    void report(std::vector<WidgetReport>& reports, Surfaces& surfaces, int holder = -1, bool in_button = false,
                bool takes_input = true) const {
        if (opacity_ <= 0) return;
        Node& node = box_.node();
        Control* control = control_of(node);
        takes_input = takes_input && box_.takes_input_;
        const Rect laid_out = frame_.to_screen(whole());
        if (const Rect seen = laid_out.intersection(clip_); !seen.empty()) {
            const auto* label = node.get<Label>();
            const bool shown = label && label->enabled();
            if (control) {
                const std::string text = label ? label->plain_text() : text_of(*control);
                reports.push_back({node, text, seen, control->interactable() && takes_input, holder});
                if (const auto* button = dynamic_cast<const Button*>(control)) reports.back().on = button->face().on;
            } else if (shown && !in_button) {
                reports.push_back({node, label->plain_text(), seen, true, holder});
            }
            const bool reported = control || (shown && !in_button);
            if (reported) {
                reports.back().whole = laid_out.intersection(scrolled_);
                // Taken before this box adds its own surface below, so a widget lists only the
                // surfaces of the boxes above it.
                reports.back().surfaces = surfaces.above;
            }
            if (shown && !label->text().empty() && (reported || holder >= 0)) {
                Label::Setting setting = label->setting(Layout::inside(box_).size());
                // Brings the size to the canvas's design units: text of 20 in a box drawn at 3
                // pixels a unit, on a canvas at 1.5, is reported as 40.
                setting.size *= frame_.scale.y / unit_;
                // Cut by a box that holds it, or by the edge of the screen, is cut all the same.
                setting.cut = setting.cut || !close(seen, laid_out.intersection(scrolled_));
                // `holder` must still be the one from above here: a caption inside a button adds
                // its setting to the button's report.
                reports[reported ? reports.size() - 1 : holder].texts.push_back(std::move(setting));
            }
            if (reported) holder = static_cast<int>(reports.size()) - 1;
        }
        // A control of another kind inside a button resets this, so its labels are reported again.
        if (control) in_button = dynamic_cast<Button*>(control) != nullptr;
        const auto blocks = [](const Graphic* graphic) { return graphic->blocks_input && graphic->enabled(); };
        const bool surface = std::ranges::any_of(box_.graphics_, blocks);
        // Numbers run on across canvases, because visible_widgets() shares one Surfaces among
        // them. The pop below must match this push, or siblings would inherit the surface.
        if (surface) surfaces.above.push_back(surfaces.count++);
        for (Box* child : Layout::arrange(box_)) {
            if (const auto below = enter(*child)) below->report(reports, surfaces, holder, in_button, takes_input);
        }
        if (surface) surfaces.above.pop_back();
    }

private:
    Walk(Box& box, const Frame& frame, const Rect& clip, float opacity)
        : Walk(box, frame, clip, kEverywhere, frame.scale.y, opacity) {}
    Walk(Box& box, const Frame& frame, const Rect& clip, const Rect& scrolled, float unit, float opacity)
        : box_(box),
          frame_(frame),
          clip_(clip),
          scrolled_(scrolled),
          unit_(unit),
          opacity_(opacity * box.opacity_ * (box.dimmed_ ? theme::kDisabledOpacity : 1)) {}

    Rect whole() const { return {0, 0, box_.rect_.width, box_.rect_.height}; }

    // The step down to a child, or nothing if no part of it can show.
    std::optional<Walk> enter(Box& child) const {
        // What floats over a scroll view, as its indicator does, may lie beside it.
        const bool clipped = box_.clips_ && !(box_.scroll_axis_ >= 0 && child.placement_.floating);
        const Rect clip = clipped ? clip_.intersection(frame_.to_screen(whole())) : clip_;
        if (clip.empty()) return {};
        const Rect scrolled =
            clipped && box_.scroll_axis_ >= 0 ? scrolled_.intersection(frame_.to_screen(whole())) : scrolled_;
        const Walk below(child, Layout::frame_of(child, box_, frame_), clip, scrolled, unit_, opacity_);
        // The children of a free box may lie anywhere, so only a box that is part of a run can be judged by its place.
        const bool in_run = box_.arrangement_.kind != Arrangement::Kind::Free && !child.placement_.floating;
        const Rect rect = below.frame_.to_screen(below.whole());
        // A box without size is still entered, since its children may have one.
        if (in_run && !rect.empty() && rect.intersection(clip).empty()) return {};
        return below;
    }

    Box& box_;
    Frame frame_;
    Rect clip_;
    Rect scrolled_;  ///< the clip of the scroll views alone
    float unit_;     ///< screen pixels to a design unit
    float opacity_;
};

Canvas::Canvas(int order, Scaling scaling) : order_(order), scaling_(scaling) {}

float Canvas::scale() const {
    if (scaling_ == Scaling::Pixels) return 1;
    const bool upright = scaling_ == Scaling::EitherWay && !screen().landscape();
    // The smaller ratio makes the whole design fit: a wide canvas on a 1280 by 720 screen gets
    // 2/3. The floor of 1 pixel keeps the scale above 0 when the screen has no size.
    const Vec2 ratio = glm::max(screen().size(), 1.f) / (upright ? kUpright : kWide);
    return std::min(ratio.x, ratio.y);
}

Rect Canvas::area() const {
    // On a screen of 2400 by 1080 a letterboxed canvas has scale 1 and is 1920 wide, starting at x
    // = 240. The other kinds fill the screen.
    const Vec2 size = scaling_ == Scaling::Letterbox ? kWide * scale() : screen().size();
    const Vec2 corner = (screen().size() - size) / 2.f;
    return {corner.x, corner.y, size.x, size.y};
}

void Canvas::set_order(int order) {
    if (std::exchange(order_, order) != order) screen().request_redraw();
}

void Canvas::paint(std::vector<Quad>& quads) {
    Walk(*this).paint(quads);
}

Node* Canvas::hit(Vec2 point) {
    return Walk(*this).hit(point);
}

Node* hit(Vec2 point) {
    const std::vector<Canvas*> canvases = running_canvases();
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        if (Node* node = (*canvas)->hit(point)) return node;
    }
    return nullptr;
}

void update_layout() {
    // A change of language asks for a redraw by itself, even if no box has changed.
    if (std::exchange(drawn_in_english, uses_english()) != uses_english()) screen().request_redraw();
    for (Canvas* canvas : running_canvases()) {
        Box& root = Box::of(canvas->node());
        Layout::settle(root);
        Layout::arrange(root);
    }
}

std::vector<WidgetReport> visible_widgets() {
    std::vector<WidgetReport> reports;
    Walk::Surfaces surfaces;
    for (Canvas* canvas : running_canvases()) Walk(*canvas).report(reports, surfaces);
    return reports;
}

}  // namespace tamri::ui
