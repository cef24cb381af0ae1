/*
 * Lays text out with Pango, measures it, and draws it into pictures with Cairo. A call of typeset
 * builds a new layout from a block, and exact sizes, lines, caret places and pictures are read
 * from that. As this is slow, measure_text and text_height first try to add up remembered
 * character widths, and set the text only where the sum could be wrong. The Pango context, the
 * widths, the line height and the remembered extents belong to each thread separately, so a new
 * thread starts by measuring them again.
 */
#include "engine/ui/typesetting.hpp"

#include <pango/pangocairo.h>

#include "engine/base/log.hpp"
#include "engine/base/text.hpp"
#include "engine/ui/recent_cache.hpp"
#include "engine/ui/rich_text.hpp"

namespace tamri::ui {
namespace {

// Widths and the line height are measured once at this size and then scaled, which holds only
// because make_context turns hinting off.
constexpr float kReferenceSize = 100;
constexpr double kTightLines = 0.78;
/// Rounding must not wrap a text that was given exactly the width that it asked for.
constexpr float kWidthSlack = 0.5f;
constexpr std::size_t kRememberedBytes = 2 << 20;
constexpr int kLargestPicture = 8192;
constexpr const char* kUnknownIcon = "help_outline";

// The function is part of the type, so an Owned has no deleter to store or to be given.
template <auto release>
struct Release {
    void operator()(auto* object) const { release(object); }
};
template <class T, auto release>
using Owned = std::unique_ptr<T, Release<release>>;
using PangoText = Owned<PangoLayout, g_object_unref>;

// Pango counts in 1024ths of a unit: 12.5 becomes 12800.
int to_pango(float length) {
    return pango_units_from_double(length);
}
float from_pango(int length) {
    return static_cast<float>(pango_units_to_double(length));
}

/// Without hinting, so that metrics scale exactly.
Owned<PangoContext, g_object_unref> make_context() {
    PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
    const Owned<cairo_font_options_t, cairo_font_options_destroy> options(cairo_font_options_create());
    cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context, options.get());
    // Positions rounded to whole units would add an error that differs from size to size, and the
    // scaled widths would no longer fit.
    pango_context_set_round_glyph_positions(context, false);
    pango_context_set_language(context, pango_language_from_string("zh-cn"));
    return Owned<PangoContext, g_object_unref>(context);
}

void add_span(PangoAttrList* list, const RichText::Span& span) {
    const auto add = [&](PangoAttribute* attribute) {
        attribute->start_index = span.begin;
        attribute->end_index = span.end;
        // The list takes ownership of the attribute and replaces others of its type in that range.
        // Red over bytes 0 to 10 and then blue over 3 to 6 leave red, blue, red, which is how
        // later spans come to lie over earlier ones.
        pango_attr_list_change(list, attribute);
    };
    const glm::u16vec4 color(span.color * 65535.f);
    switch (span.kind) {
        case RichText::Span::Kind::Bold:
            return add(pango_attr_weight_new(PANGO_WEIGHT_BOLD));
        case RichText::Span::Kind::Italic:
            return add(pango_attr_style_new(PANGO_STYLE_ITALIC));
        case RichText::Span::Kind::Size:
            return add(pango_attr_size_new_absolute(to_pango(span.size)));
        case RichText::Span::Kind::Color:
            add(pango_attr_foreground_new(color.r, color.g, color.b));
            return add(pango_attr_foreground_alpha_new(std::max<guint16>(color.a, 1)));  // 0 would mean "not set"
    }
}

void set_font(PangoLayout* layout, const TextBlock& block) {
    const Owned<PangoFontDescription, pango_font_description_free> font(pango_font_description_new());
    pango_font_description_set_family_static(font.get(), block.icon ? theme::kIconFont : theme::kFont);
    // An absolute size is not converted from points, so the resolution set for the fonts does not
    // change it.
    pango_font_description_set_absolute_size(font.get(), to_pango(std::max(block.size, 1.f)));
    pango_font_description_set_weight(font.get(), block.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(layout, font.get());
}

void set_limits(PangoLayout* layout, const TextBlock& block, bool several_paragraphs) {
    // Pango shortens a text only if the layout has a width, so a limit on lines sets one even for
    // an unbounded block.
    if (block.width < TextBlock::kUnbounded || block.max_lines > 0) {
        pango_layout_set_width(layout, to_pango(std::clamp(block.width, 1.f, TextBlock::kUnbounded) + kWidthSlack));
    }
    pango_layout_set_wrap(layout, block.tight ? PANGO_WRAP_WORD : PANGO_WRAP_WORD_CHAR);
    if (block.align == Align::Centre) pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
    if (block.align == Align::End) pango_layout_set_alignment(layout, PANGO_ALIGN_RIGHT);
    if (block.max_lines <= 0) return;
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    // A count of lines would hold for each paragraph by itself.
    const float height = (block.max_lines + 0.5f) * line_height(block.size);
    // A positive height limits the whole layout, a negative one counts lines in each paragraph.
    // The spare half line leaves room for rounding but not for a further line: two lines of 50
    // give 125.
    pango_layout_set_height(layout, several_paragraphs ? to_pango(height) : -block.max_lines);
}

PangoText typeset(const TextBlock& block) {
    thread_local const auto context = make_context();
    PangoText layout(pango_layout_new(context.get()));
    const RichText rich = read_rich_text(block.text, block.rich);
    const Owned<PangoAttrList, pango_attr_list_unref> attributes(pango_attr_list_new());
    // Pango would otherwise add a hyphen where it breaks a line inside a word.
    pango_attr_list_insert(attributes.get(), pango_attr_insert_hyphens_new(false));
    if (block.tight) pango_attr_list_insert(attributes.get(), pango_attr_line_height_new(kTightLines));
    for (const auto& span : rich.spans) add_span(attributes.get(), span);

    set_font(layout.get(), block);
    // This looks at the cleaned text, where a lone carriage return has already become a line break
    // and the tags are gone.
    set_limits(layout.get(), block, contains(rich.plain, "\n"));
    pango_layout_set_attributes(layout.get(), attributes.get());
    // With -1 Pango reads up to the terminating null; read_rich_text has dropped any null inside
    // the text.
    pango_layout_set_text(layout.get(), rich.plain.c_str(), -1);
    return layout;
}

/// With y measured down.
Rect bounds_of(const PangoText& layout) {
    PangoRectangle bounds;
    // The logical rectangle, not that of the ink, so the height of a line does not depend on which
    // letters stand in it.
    pango_layout_get_extents(layout.get(), nullptr, &bounds);
    return {from_pango(bounds.x), from_pango(bounds.y), from_pango(bounds.width), from_pango(bounds.height)};
}

/// A name that the font has no ligature for would come out as a row of blanks.
PangoText typeset_icon(TextBlock block) {
    PangoText layout = typeset(block);
    // A ligature is one glyph about as wide as its size, a name spelled out is far wider: at size
    // 54 the line is drawn at 81.
    if (bounds_of(layout).width < block.size * 1.5f) return layout;
    console_warning("There is no icon named \"" + block.text + "\"");
    block.text = kUnknownIcon;
    return typeset(block);
}

/// The width of a character as a fraction of the size, for those that neither combine nor start a tag.
/// The advance of a printable ASCII character.
float advance_of_ascii(char character, bool bold) {
    thread_local float advances[2][128] = {};
    // Zero marks a width that is not measured yet. Callers pass only printable ASCII, which keeps
    // the index below 128.
    float& advance = advances[bold][static_cast<unsigned char>(character)];
    if (advance == 0) {
        const TextBlock alone{std::string(1, character), kReferenceSize, bold};
        advance = bounds_of(typeset(alone)).width / kReferenceSize;
    }
    return advance;
}

std::optional<float> advance_of(char32_t character, bool bold) {
    const bool ideograph = character >= 0x4E00 && character <= 0x9FEF;
    const bool full_width =
        (character >= 0x3001 && character <= 0x3011) || (character >= 0xFF01 && character <= 0xFF5E);
    // These fill a full square, so their width equals the size.
    if (ideograph || full_width) return 1;
    // No value means that the character cannot be judged by itself, and the caller has to set the
    // whole text.
    if (character < ' ' || character > '~' || character == '<') return {};
    return advance_of_ascii(static_cast<char>(character), bold);
}

/// Kerning aside, which hardly ever makes a line wider.
std::optional<float> width_as_one_line(const TextBlock& block) {
    float width = 0;
    for (const char32_t character : to_code_points(block.text)) {
        const auto advance = advance_of(character, block.bold);
        if (!advance) return {};
        width += *advance * block.size;
    }
    return width;
}

/// How many lines of `width` a text of plain words takes; nothing for a text that may break anywhere but at a space.
std::optional<int> lines_of_words(const TextBlock& block, float width) {
    const float space = advance_of_ascii(' ', block.bold) * block.size;
    int lines = 1;
    // Makes up for the space that is added before the first word. With a space of 10, a width of
    // 100 and words of 50, 40 and 60, used goes to 50, then 100, which still fits, then 170, so
    // the third word starts line two at 60.
    float used = -space;
    for (const std::string& word : split(block.text, ' ')) {
        float length = 0;
        for (const char character : word) {
            if (!g_ascii_isalnum(character) && !contains(",()", {&character, 1})) return {};
            length += advance_of_ascii(character, block.bold) * block.size;
        }
        // Left to Pango: an empty word, a word too long for a line, which would be broken inside,
        // and one that starts with a comma or a closing bracket.
        if (word.empty() || length > width || !(g_ascii_isalnum(word[0]) || word[0] == '(')) return {};
        used += space + length;
        if (used <= width) continue;
        used = length;
        ++lines;
    }
    return lines;
}

/// Cairo's pixels are premultiplied. Empty ones get the text's colour, so that filtering adds no dark fringe.
Image to_image(cairo_surface_t* surface, Color color) {
    cairo_surface_flush(surface);
    Image image(cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface), {Vec3(color), 0});
    auto* out = reinterpret_cast<unsigned char*>(image.pixels.data());
    for (int y = 0; y < image.height; ++y) {
        // Rows are found by the stride, since Cairo may pad them beyond the width.
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            cairo_image_surface_get_data(surface) + std::ptrdiff_t{y} * cairo_image_surface_get_stride(surface));
        for (int x = 0; x < image.width; ++x, out += 4) {
            // A pixel is one 32-bit number with alpha in the top byte, so shifting finds the
            // channels whatever the byte order of the machine.
            const std::uint32_t alpha = row[x] >> 24;
            if (alpha == 0) continue;
            for (int channel = 0; channel < 3; ++channel) {
                // Undoes the multiplication by alpha: a stored 64 at alpha 128 gives 64 * 255 /
                // 128 = 127. Pixels with alpha 0 were skipped above, or this would divide by zero.
                out[channel] = (row[x] >> (16 - 8 * channel) & 255) * 255 / alpha;
            }
            out[3] = alpha;
        }
    }
    return image;
}

}  // namespace

std::size_t TextBlock::hash() const {
    // Blocks that differ only in other fields, such as bold, share a hash and are told apart by
    // comparison. The absolute value is needed because converting a negative float to an unsigned
    // type is undefined.
    return std::hash<std::string>()(text) ^ static_cast<std::size_t>(std::abs(size * 8191 + width * 31));
}

float line_height(float size) {
    thread_local const float ratio = bounds_of(typeset({"x", kReferenceSize})).height / kReferenceSize;
    return size * ratio;
}

TextExtent measure_text(const TextBlock& block) {
    if (block.icon) return {Vec2(block.size)};
    // A line break, a tag or a character of unknown width yields no sum and goes on to the layout.
    // A tight block does too, because its lines are lower than line_height says.
    if (const auto width = width_as_one_line(block); width && *width <= block.width + kWidthSlack && !block.tight) {
        return {{*width, line_height(block.size)}};
    }
    thread_local RecentCache<TextBlock, TextExtent> extents(kRememberedBytes);
    const auto measure = [&] {
        const PangoText layout = typeset(block);
        return TextExtent{bounds_of(layout).size(), pango_layout_get_line_count(layout.get())};
    };
    // The cost is in bytes and counts the text as well, so long texts use up the budget sooner.
    return extents.get(block, measure, [&](const TextExtent&) { return sizeof block + block.text.size(); });
}

float text_height(const TextBlock& block) {
    // Adding up knows nothing of kerning, so its count is trusted only if it holds for somewhat more and less room.
    constexpr float kLess = 0.99f, kMore = 1.05f;
    if (block.width < TextBlock::kUnbounded && block.max_lines <= 0 && !block.tight) {
        // For a width of 400 the words are counted at 396 and at 420. If both give 3 lines, the
        // height is that of 3 lines; if they differ, the text is set.
        const auto lines = lines_of_words(block, block.width * kLess);
        if (lines && lines == lines_of_words(block, block.width * kMore)) return *lines * line_height(block.size);
    }
    return measure_text(block).size.y;
}

TextLines set_lines(const TextBlock& block) {
    const PangoText layout = typeset(block);
    const std::string_view text = pango_layout_get_text(layout.get());
    TextLines set{.ellipsized = pango_layout_is_ellipsized(layout.get()) != 0};
    for (const GSList* line = pango_layout_get_lines_readonly(layout.get()); line; line = line->next) {
        const auto* part = static_cast<const PangoLayoutLine*>(line->data);
        // The indices count bytes of the layout's own text, from which tags are gone, so they must
        // not be applied to block.text.
        set.lines.emplace_back(text.substr(part->start_index, part->length));
    }
    return set;
}

std::vector<float> caret_places(const TextBlock& line) {
    const PangoText layout = typeset(line);
    const char* const text = pango_layout_get_text(layout.get());
    std::vector<float> places;
    for (const char* at = text;; at = g_utf8_next_char(at)) {
        PangoRectangle caret;
        pango_layout_get_cursor_pos(layout.get(), static_cast<int>(at - text), &caret, nullptr);
        places.push_back(from_pango(caret.x));
        // Tested after the place is stored, so the end of the text gets one too: three characters
        // give four places, an empty line gives one.
        if (*at == '\0') return places;
    }
}

Image rasterise_text(const TextBlock& block, float scale, Color color, const Rect& part) {
    // At least one pixel each way, so that an empty text still makes a valid picture.
    const glm::ivec2 pixels(glm::clamp(part.size(), 1.f, static_cast<float>(kLargestPicture)));
    const Owned<cairo_surface_t, cairo_surface_destroy> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels.x, pixels.y));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) throw std::bad_alloc();
    const Owned<cairo_t, cairo_destroy> cairo(cairo_create(surface.get()));

    const PangoText layout = block.icon ? typeset_icon(block) : typeset(block);
    const Rect bounds = bounds_of(layout);
    // An icon is centred in a square of its size, so with a size of 54 and a height of 80 it
    // starts at -13. Other text starts at the top of its bounds.
    const float top = block.icon ? (block.size - bounds.height) / 2 : -bounds.y;
    // A baseline between two rows of pixels would blur every horizontal stroke.
    const float baseline = (top + from_pango(pango_layout_get_baseline(layout.get()))) * scale;
    // Set before the scale, so these shifts are in pixels, as `part` is. A baseline at 40.6 moves
    // down by 0.4 to 41.
    cairo_translate(cairo.get(), -part.x, std::round(baseline) - baseline - part.y);
    // The layout itself stays in unscaled units, so lines break at the same words at every zoom.
    cairo_scale(cairo.get(), scale, scale);
    // Centred or right-aligned text begins some way into the layout's width; this brings its left
    // edge to 0.
    cairo_move_to(cairo.get(), -bounds.x, top);
    cairo_set_source_rgba(cairo.get(), color.r, color.g, color.b, color.a);
    pango_cairo_show_layout(cairo.get(), layout.get());
    return to_image(surface.get(), color);
}

Image render_text(const std::string& text, const TextStyle& style, float max_width) {
    const TextBlock block{text, style.size, style.bold, style.rich, style.align, style.max_lines, max_width};
    // Rounded up, or the last part of a pixel would be cut off: a width of 80.2 needs 81 columns.
    const Vec2 size = glm::ceil(bounds_of(typeset(block)).size());
    return rasterise_text(block, 1, style.color, {0, 0, size.x, size.y});
}

}  // namespace tamri::ui
