/*
 * Lets a node's visible parts join its Box, be measured for layout and be painted as quads or
 * text. A change takes one of two paths: redraw() where only the look differs, remeasure() where
 * the wanted size may differ too; both do nothing until attach() has found the box. The helpers at
 * the top turn a text into a TextBlock and a zoom, and Label paints and reports through the same
 * set_in(), so the two agree. The y axis points up: a rectangle's y is its lower edge.
 */
#include "engine/ui/graphics.hpp"

#include <algorithm>
#include <optional>

#include "engine/ui/layout.hpp"
#include "engine/ui/painter.hpp"
#include "engine/ui/rich_text.hpp"

namespace tamri::ui {
namespace {

// The spread is the growth in total, so 18 units on each side.
constexpr float kShadowSpread = 36, kShadowDrop = 8;
constexpr Color kShadowColor{0, 0, 0, 0.22f};
constexpr float kShrinkStep = 0.94f, kSmallestZoom = 0.45f;
/// How much smaller a balanced text may get to stay on one line.
constexpr float kOneLineZoom = 0.85f;

Rect centred_in(const Rect& area, Vec2 size) {
    const Vec2 corner = area.centre() - size / 2.f;
    return {corner.x, corner.y, size.x, size.y};
}

/// The narrowest width at which `block` still breaks into as many lines as at its own: lines of about equal length.
void balance(TextBlock& block) {
    constexpr int kSteps = 10;
    const int lines = measure_text(block).lines;
    if (lines < 2) return;
    // A binary search: `fits` keeps the line count, `too_narrow` is taken not to, without
    // measuring. A block 600 wide in 3 lines starts between about 200 and 600, and 9 halvings
    // bring that gap below 1.
    float fits = block.width, too_narrow = block.width / static_cast<float>(lines) - Layout::kTolerance;
    for (int step = 0; step < kSteps && fits - too_narrow > 1; ++step) {
        TextBlock trial = block;
        trial.width = (fits + too_narrow) / 2;
        (measure_text(trial).lines == lines ? fits : too_narrow) = trial.width;
    }
    block.width = fits;
}

/// A text that fits the width as it is does not depend on it, and so is measured and rasterised once for all widths.
TextBlock block_of(const std::string& text, const TextStyle& style, float width = TextBlock::kUnbounded) {
    TextBlock block{text, style.size, style.bold, style.rich, style.align};
    const TextExtent natural = measure_text(block);
    const bool too_many_lines = style.max_lines > 0 && natural.lines > style.max_lines;
    // The tolerance keeps a rounding error from wrapping a text whose box is just as wide as its
    // natural width.
    if (natural.size.x > width + Layout::kTolerance || too_many_lines) {
        block.width = width;
        block.max_lines = style.max_lines;
        if (style.balanced) balance(block);
    }
    return block;
}

/// The largest zoom, down to kOneLineZoom, at which a balanced text fits `room` on one line.
std::optional<float> one_line_zoom(const std::string& text, const TextStyle& style, Vec2 room) {
    if (!style.balanced) return std::nullopt;
    const TextExtent natural = measure_text({text, style.size, style.bold, style.rich, style.align});
    if (natural.lines != 1) return std::nullopt;
    // For a text 500 wide, a room 450 wide gives 0.9, which is accepted; one 400 wide gives 0.8,
    // below kOneLineZoom, and the text has to wrap.
    const float zoom = std::min({1.f, room.x / natural.size.x, room.y / std::min(natural.size.y, style.size)});
    if (zoom < kOneLineZoom) return std::nullopt;
    return zoom;
}

/// The largest zoom at which the whole text fits `room`; failing that, the smallest with an ellipsis.
std::pair<TextBlock, float> shrunk_to(const std::string& text, const TextStyle& style, Vec2 room) {
    if (const auto zoom = one_line_zoom(text, style, room)) return {block_of(text, style), *zoom};
    TextStyle uncut = style;
    // With no limit in the block, the lines counted are those of the whole text; `few_lines` holds
    // them against the style's own limit.
    uncut.max_lines = 0;
    uncut.balanced = false;  // the lines are balanced once they are tight
    // NOLINTNEXTLINE(clang-analyzer-security.FloatLoopCounter): a zoom that shrinks until small enough, not a count
    for (float zoom = 1; zoom > kSmallestZoom; zoom *= kShrinkStep) {
        // The text is laid out at full size in a room enlarged by 1 / zoom, and scaled only when
        // drawn: 300 units at zoom 0.94 give about 319 to wrap in. Thirteen zooms are tried, from
        // 1 down to about 0.476.
        const Vec2 limit = room / zoom + 2 * Layout::kTolerance;
        TextBlock block = block_of(text, uncut, room.x / zoom);
        block.tight = block.width < TextBlock::kUnbounded;
        if (style.balanced && block.tight) balance(block);
        const TextExtent extent = measure_text(block);
        // One line may lose the blank space above and below its letters.
        const float height = extent.lines == 1 ? std::min(extent.size.y, style.size) : extent.size.y;
        const bool few_lines = style.max_lines <= 0 || extent.lines <= style.max_lines;
        if (few_lines && extent.size.x <= limit.x && height <= limit.y) return {block, zoom};
    }
    // Nothing fitted, so the text is cut. A style without a line limit gets as many lines as the
    // height holds at the smallest zoom, but at least one, because 0 would mean no limit.
    TextStyle cut = style;
    if (cut.max_lines <= 0)
        cut.max_lines = std::max(1, static_cast<int>(room.y / line_height(style.size * kSmallestZoom)));
    return {block_of(text, cut, room.x / kSmallestZoom), kSmallestZoom};
}

std::pair<TextBlock, float> set_in(const std::string& text, const TextStyle& style, Vec2 room) {
    return style.shrink ? shrunk_to(text, style, room) : std::pair(block_of(text, style, room.x), 1.f);
}

}  // namespace

// One that never woke gets no `on_destroy`.
Graphic::~Graphic() {
    // The box lists plain pointers, so one attached before it woke must still be taken out here.
    if (box_) std::erase(box_->graphics_, this);
}

// Does nothing the second time, so a builder may call it ahead of awake(). Background graphics go
// in before the first foreground one: a panel added to [panel, icon] lands between the two.
// is_foreground() is virtual, so this must not run from a constructor, where a label would count
// as background.
void Graphic::attach() {
    if (box_) return;
    box_ = Box::of(node());
    auto& graphics = box_->graphics_;
    graphics.insert(is_foreground() ? graphics.end() : std::ranges::find_if(graphics, &Graphic::is_foreground), this);
    remeasure();
}

void Graphic::on_destroy() {
    if (!box_) return;
    std::erase(box_->graphics_, this);
    remeasure();
}

void Graphic::set_color(Color color) {
    if (std::exchange(color_, color) != color) redraw();
}

void Graphic::redraw() const {
    if (box_) box_->redraw();
}

// Changes made before attach() are not lost, since attach() ends by measuring.
void Graphic::remeasure() const {
    if (box_) box_->invalidate();
}

Panel::Panel(Color color, float radius) : Graphic(color), style_{.radius = radius} {
    blocks_input = true;
}

// A panel asks for no room of its own, whatever its style, so drawing again is enough.
void Panel::set_style(const Style& style) {
    if (std::exchange(style_, style) != style) redraw();
}

void Panel::set_amount(float amount) {
    // Written so that NaN, which fails the comparison, becomes 0 as negative amounts do.
    amount = amount > 0 ? std::min(amount, 1.f) : 0;
    if (std::exchange(amount_, amount) != amount) redraw();
}

void Panel::paint(Painter& painter) const {
    if (amount_ <= 0) return;
    // At an amount of 0.25 a panel 400 wide filled from the left is drawn 100 wide; Clockwise
    // keeps the whole rectangle and passes the share on as the sweep.
    Quad quad{.rect = painter.area(), .color = color(), .corner_radius = style_.radius, .outline = style_.outline};
    switch (style_.fill) {
        case Fill::FromLeft:
            quad.rect.width *= amount_;
            break;
        case Fill::FromBottom:
            quad.rect.height *= amount_;
            break;
        case Fill::Clockwise:
            quad.sweep = amount_;
            break;
    }
    if (style_.shadow) {
        // Follows the filled part rather than the whole area, and is drawn first so that it lies
        // behind. A quad of 200 by 100 gets a shadow of 236 by 136.
        Rect shadow = centred_in(quad.rect, quad.rect.size() + kShadowSpread);
        shadow.y -= kShadowDrop;
        painter.draw({.rect = shadow,
                      .color = kShadowColor,
                      .corner_radius = style_.radius + kShadowSpread / 2,
                      .softness = kShadowSpread});
    }
    painter.draw(quad);
}

Picture::Picture(TexturePtr texture, Fit fit, float radius)
    : Graphic(colors::kWhite), texture_(std::move(texture)), fit_(fit), radius_(radius) {}

void Picture::set_texture(TexturePtr texture) {
    if (texture == texture_) return;
    texture_ = std::move(texture);
    remeasure();
}

// With a fixed height in the placement, the width follows the texture's proportions: 800 by 400 at
// a height of 100 wants 200. It reads the box, so the picture must be attached by then.
float Picture::natural_width() const {
    if (!texture_ || texture_->height() == 0) return 0;
    const float height = box()->placement().size.y;
    return height == kFit ? texture_->width() : height * texture_->width() / texture_->height();
}

float Picture::height_for(float width) const {
    return texture_ && texture_->width() > 0 ? width * texture_->height() / texture_->width() : 0;
}

void Picture::paint(Painter& painter) const {
    if (!texture_ || texture_->width() == 0 || texture_->height() == 0) return;
    Quad quad{.rect = painter.area(), .color = color(), .texture = texture_, .corner_radius = radius_};
    const Vec2 size(texture_->width(), texture_->height());
    const Vec2 zoom = quad.rect.size() / size;
    // For a texture of 800 by 400 in an area of 400 by 400, zoom is (0.5, 1). Contain draws it 400
    // by 200 in the middle; Cover fills the area with the middle half of the texture's width.
    // Stretch changes neither rectangle.
    if (fit_ == Fit::Contain) quad.rect = centred_in(quad.rect, size * std::min(zoom.x, zoom.y));
    if (fit_ == Fit::Cover) quad.uv = centred_in(quad.uv, zoom / std::max(zoom.x, zoom.y));
    painter.draw(std::move(quad));
}

Icon::Icon(std::string icon, float size, Color color) : Graphic(color), icon_(std::move(icon)), size_(size) {}

// The wanted size is size_ whichever icon is shown, so nothing is measured again.
void Icon::set_icon(std::string icon) {
    if (icon == icon_) return;
    icon_ = std::move(icon);
    redraw();
}

void Icon::paint(Painter& painter) const {
    const Vec2 top_left = painter.area().centre() + Vec2(-size_, size_) / 2.f;
    painter.write({.text = icon_, .size = size_, .icon = true}, top_left, color());
}

Label::Label(Phrase phrase, TextStyle style) : Graphic(style.color), phrase_(std::move(phrase)), style_(style) {}

void Label::set_text(Phrase phrase) {
    // The phrase is replaced even if it reads the same now, as it may differ in the other
    // language.
    const bool looks_new = phrase.text() != text();
    phrase_ = std::move(phrase);
    if (looks_new) remeasure();
}

void Label::set_style(const TextStyle& style) {
    if (style == style_) return;
    // Only a change of the style's own colour is applied, so one given through set_color()
    // outlives a change of, say, the size.
    if (style.color != style_.color) set_color(style.color);
    style_ = style;
    remeasure();
}

std::string Label::plain_text() const {
    return read_rich_text(text(), style_.rich).plain;
}

float Label::natural_width() const {
    return measure_text({text(), style_.size, style_.bold, style_.rich, style_.align}).size.x;
}

// Asks for the height at full size even with `shrink`; the text gets smaller only if the box ends
// up with less room.
float Label::height_for(float width) const {
    return text_height(block_of(text(), style_, width));
}

void Label::paint(Painter& painter) const {
    const Rect& area = painter.area();
    if (text().empty()) return;
    const auto [block, zoom] = set_in(text(), style_, area.size());
    // The block is measured unscaled, hence the zoom; what is left over is shared out by the two
    // alignments.
    const Vec2 spare = area.size() - measure_text(block).size * zoom;
    const Vec2 top_left(area.x + spare.x * share_before(style_.align),
                        area.max().y - spare.y * share_before(style_.vertical));
    painter.write(block, top_left, color(), zoom);
}

Label::Setting Label::setting(Vec2 room) const {
    if (text().empty()) return {};
    const auto [block, zoom] = set_in(text(), style_, room);
    const TextExtent extent = measure_text(block);
    // As in shrinking, one line may lose the blank space above and below its letters.
    const float height = extent.lines == 1 ? std::min(extent.size.y, block.size) : extent.size.y;
    TextLines set = set_lines(block);
    const Vec2 limit = room + 2 * Layout::kTolerance;
    // Twice the tolerance, as in shrunk_to(), so that a text accepted there is not reported as
    // cut.
    const bool larger = extent.size.x * zoom > limit.x || height * zoom > limit.y;
    return {std::move(set.lines), block.size * zoom, set.ellipsized || larger};
}

}  // namespace tamri::ui
