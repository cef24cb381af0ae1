/*
 * Splits tagged text into plain bytes and the spans that style them, in one pass. Whatever stands
 * between angle brackets goes to read_tag, which opens a span at the present end of the plain text
 * or closes the latest open one of the same kind. Offsets thus count bytes of the output, and tags
 * or control characters that were dropped need no correction afterwards.
 */
#include "engine/ui/rich_text.hpp"

#include <algorithm>
#include <charconv>
#include <ranges>

#include "engine/base/text.hpp"

namespace tamri::ui {
namespace {

using Span = RichText::Span;

constexpr std::size_t kLongestTag = 32;
/// Closing and setting spans takes time that grows with the square of their number, so further tags have no effect.
constexpr std::size_t kMostSpans = 1000;
constexpr float kSmallestSize = 1, kLargestSize = 500;

constexpr std::pair<std::string_view, Span::Kind> kTags[] = {
    {"b", Span::Kind::Bold}, {"i", Span::Kind::Italic}, {"size", Span::Kind::Size}, {"color", Span::Kind::Color}};

constexpr std::pair<std::string_view, unsigned> kColorNames[] = {
    {"aqua", 0x00FFFF},   {"black", 0x000000},  {"blue", 0x0000FF},  {"brown", 0xA52A2A},  {"cyan", 0x00FFFF},
    {"gray", 0x808080},   {"green", 0x008000},  {"grey", 0x808080},  {"lime", 0x00FF00},   {"magenta", 0xFF00FF},
    {"maroon", 0x800000}, {"navy", 0x000080},   {"olive", 0x808000}, {"orange", 0xFFA500}, {"purple", 0x800080},
    {"red", 0xFF0000},    {"silver", 0xC0C0C0}, {"teal", 0x008080},  {"white", 0xFFFFFF},  {"yellow", 0xFFFF00}};

/// A colour's name, or #RGB, #RGBA, #RRGGBB or #RRGGBBAA.
std::optional<Color> read_color(std::string_view text) {
    for (const auto& [name, code] : kColorNames) {
        if (text == name) return rgb(code);
    }
    if (!text.starts_with('#')) return {};
    text.remove_prefix(1);
    // Up to four characters mean one digit a channel, more mean two: F80 gives 15/15, 8/15 and 0,
    // and FF8000 gives 1, 128/255 and 0. Without alpha digits, the alpha of kWhite stays.
    const std::size_t digits = text.size() > 4 ? 2 : 1;
    if (text.size() != 3 * digits && text.size() != 4 * digits) return {};
    Color color = colors::kWhite;
    for (int channel = 0; !text.empty(); ++channel, text.remove_prefix(digits)) {
        unsigned value = 0;
        // NOLINTNEXTLINE(bugprone-suspicious-stringview-data-usage): from_chars is given the end too
        if (std::from_chars(text.data(), text.data() + digits, value, 16).ptr != text.data() + digits) return {};
        color[channel] = value / (digits == 2 ? 255.f : 15.f);
    }
    return color;
}

void close_span(Span::Kind kind, RichText& rich) {
    // Only the kind has to match, so tags may cross: if bold opens before x, italic before y, bold
    // closes after y and italic after z, bold covers bytes 0 to 2 and italic 1 to 3.
    for (auto span = rich.spans.rbegin(); span != rich.spans.rend(); ++span) {
        if (span->kind != kind || span->end != std::string::npos) continue;
        span->end = rich.plain.size();
        return;
    }
}

/// Applies what stands between "<" and ">", and returns whether that was a tag.
bool read_tag(std::string_view inside, RichText& rich) {
    std::string tag = to_lower(inside);
    std::erase_if(tag, [](char c) { return c == '\'' || c == '"' || c == ' '; });
    const bool closes = tag.starts_with('/');
    const std::size_t equals = tag.find('=');
    const std::string name = tag.substr(0, equals).substr(closes ? 1 : 0);
    const std::string value = equals == tag.npos ? "" : tag.substr(equals + 1);

    const auto* known = std::ranges::find(kTags, name, [](const auto& entry) { return entry.first; });
    if (known == std::end(kTags)) return false;
    if (!closes && rich.spans.size() == kMostSpans) return true;
    Span span{known->second, rich.plain.size()};
    if (closes) {
        close_span(span.kind, rich);
        return true;
    }
    if (span.kind == Span::Kind::Size) {
        const auto size = parse_float(value);
        // A known tag with an unreadable value has no effect, but true keeps it from showing up as
        // text.
        if (!size) return true;
        span.size = std::clamp(*size, kSmallestSize, kLargestSize);
    } else if (span.kind == Span::Kind::Color) {
        const auto color = read_color(value);
        if (!color) return true;
        span.color = *color;
    }
    rich.spans.push_back(span);
    return true;
}

}  // namespace

RichText read_rich_text(std::string_view text, bool read_tags) {
    const std::string valid = valid_utf8(text);
    text = valid;
    RichText rich;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const unsigned char byte = text[at];
        if (byte == '<' && read_tags) {
            // The closing bracket must be among the next 32 bytes, which also keeps a text full of
            // opening brackets from being searched to its end each time.
            const std::size_t length = text.substr(at + 1, kLongestTag).find('>');
            if (length != text.npos && read_tag(text.substr(at + 1, length), rich)) {
                // This lands on the closing bracket, and the loop's own step goes past it: with a
                // length of 1, from 0 to 2 and then 3.
                at += length + 1;
                continue;
            }
        }
        // A lone carriage return becomes a line break; one before a line feed is dropped.
        if (byte == '\r' && !text.substr(at + 1).starts_with('\n')) rich.plain += '\n';
        if ((byte >= ' ' && byte != 0x7F) || byte == '\n' || byte == '\t') rich.plain += text[at];
    }
    // Spans that are still open end at npos, which this brings down to the end of the text.
    for (Span& span : rich.spans) span.end = std::min(span.end, rich.plain.size());
    return rich;
}

}  // namespace tamri::ui
