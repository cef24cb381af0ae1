#pragma once

#include <string>

#include "engine/ui/graphics.hpp"

// Text measured and turned into pixels by Pango. It is set in design units and only then scaled, so lines break at the
// same places on every screen. Any thread may call these; each has its own fonts.
namespace tamri::ui {

/// A text and everything that decides its shape.
struct TextBlock {
    static constexpr float kUnbounded = 1e5f;

    std::string text;
    float size = theme::kBodySize;
    bool bold = false;
    bool rich = false;
    Align align = Align::Start;
    int max_lines = 0;
    float width = kUnbounded;
    bool tight = false;  ///< close lines, and no break inside a word
    bool icon = false;   ///< `text` names an icon

    bool operator==(const TextBlock&) const = default;
    std::size_t hash() const;
};

struct TextExtent {
    Vec2 size{0};
    int lines = 1;
};

float line_height(float size);
/// Remembered; a plain text that fits one line is added up from its characters, which is much faster than setting it.
TextExtent measure_text(const TextBlock& block);
/// The height alone, which for most wrapped English names can also be had without setting them.
float text_height(const TextBlock& block);
/// The lines of a text as it is set; `ellipsized` if it had to be cut short.
struct TextLines {
    std::vector<std::string> lines;
    bool ellipsized = false;
};
TextLines set_lines(const TextBlock& block);
/// Where the caret stands before each character of a plain line, and after the last.
std::vector<float> caret_places(const TextBlock& line);

/// The pixels of `part` (measured right and down from the text's top left) at `scale` pixels a unit.
Image rasterise_text(const TextBlock& block, float scale, Color color, const Rect& part);

}  // namespace tamri::ui
