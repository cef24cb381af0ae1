#pragma once

#include "engine/ui/box.hpp"
#include "engine/ui/phrase.hpp"
#include "engine/ui/theme.hpp"

namespace tamri::ui {

/// Something visible that fills its node's Box. A node's graphics are drawn in the order in which they were added.
class Graphic : public Component {
public:
    Color color() const { return color_; }
    void set_color(Color color);

    /// Whether it keeps the pointer from what lies behind it. Panels do by default, the others do not.
    bool blocks_input = false;

protected:
    explicit Graphic(Color color) : color_(color) {}

private:
    Color color_;
};

/// A plain or rounded surface; also a bar or ring that fills up.
class Panel : public Graphic {
public:
    /// A radius that makes a pill or a circle.
    static constexpr float kRound = 1e4f;

    enum class Fill { FromLeft, FromBottom, Clockwise };
    struct Style {
        float radius = 0;
        float outline = 0;  ///< above 0, only the edge is drawn
        bool shadow = false;
        Fill fill = Fill::FromLeft;
        bool operator==(const Style&) const = default;
    };

    explicit Panel(Color color = theme::kSurface, float radius = 0);

    const Style& style() const { return style_; }
    void set_style(const Style& style);
    /// How much of it is drawn, from 0 to 1.
    float amount() const { return amount_; }
    void set_amount(float amount);

private:
    Style style_;
    float amount_ = 1;
};

/// A texture, tinted by the colour. Nothing is drawn without one.
class Picture : public Graphic {
public:
    enum class Fit { Contain, Cover, Stretch };

    explicit Picture(TexturePtr texture = nullptr, Fit fit = Fit::Contain, float radius = 0);

    const TexturePtr& texture() const { return texture_; }
    void set_texture(TexturePtr texture);

private:
    TexturePtr texture_;
    Fit fit_;
    float radius_;
};

/// One Material icon, centred.
class Icon : public Graphic {
public:
    explicit Icon(std::string icon, float size = theme::kIconSize, Color color = theme::kText);

    const std::string& icon() const { return icon_; }
    void set_icon(std::string icon);

private:
    std::string icon_;
    float size_;
};

struct TextStyle {
    float size = theme::kBodySize;
    Color color = theme::kText;
    bool bold = false;
    Align align = Align::Start;
    Align vertical = Align::Centre;
    /// Above 0, the text ends in an ellipsis after this many lines.
    int max_lines = 0;
    /// Rather than be cut, the text gets smaller until it fits its box.
    bool shrink = false;
    /// Reads <size=N>, <color=#RRGGBB[AA]>, <b> and <i>. A tag that is unknown or unbalanced does no harm.
    bool rich = true;

    bool operator==(const TextStyle&) const = default;
};

/// Text in Chinese and English, wrapped to the width of its box.
class Label : public Graphic {
public:
    explicit Label(Phrase phrase = {}, TextStyle style = {});

    /// In the current language, with its tags.
    const std::string& text() const { return phrase_.text(); }
    void set_text(Phrase phrase);
    const TextStyle& style() const { return style_; }
    void set_style(const TextStyle& style);

private:
    Phrase phrase_;
    TextStyle style_;
};

/// `text` as a picture just large enough for it, with sizes in pixels. It needs no engine; any thread may call it.
Image render_text(const std::string& text, const TextStyle& style, float max_width = 1e4f);
Image render_icon(const std::string& icon, int size, Color color);

}  // namespace tamri::ui
