#pragma once

#include "engine/ui/box.hpp"
#include "engine/ui/phrase.hpp"
#include "engine/ui/theme.hpp"

namespace tamri::ui {

/// Something visible that fills its node's Box. A node's graphics are drawn in the order in which they were added,
/// except that text and icons come last.
class Graphic : public Component {
public:
    ~Graphic() override;

    Color color() const { return color_; }
    void set_color(Color color);

    /// Whether it keeps the pointer from what lies behind it. Panels do by default, the others do not.
    bool blocks_input = false;

    /// Joins the node's box, as it does by itself when it wakes; from then on it is measured.
    void attach();
    void awake() override { attach(); }
    void on_enable() override { redraw(); }
    void on_disable() override { redraw(); }
    void on_destroy() override;

    /// The room that it would like, in design units.
    virtual float natural_width() const { return 0; }
    virtual float height_for(float /*width*/) const { return 0; }
    virtual void paint(Painter& painter) const = 0;
    /// Text and icons keep inside the box's padding, and lie over the node's other graphics.
    virtual bool is_foreground() const { return false; }

    void redraw() const;

protected:
    explicit Graphic(Color color) : color_(color) {}
    void remeasure() const;
    const Box* box() const { return box_; }

private:
    Color color_;
    Handle<Box> box_;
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

    void paint(Painter& painter) const override;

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

    float natural_width() const override;
    float height_for(float width) const override;
    void paint(Painter& painter) const override;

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

    float natural_width() const override { return size_; }
    float height_for(float) const override { return size_; }
    void paint(Painter& painter) const override;
    bool is_foreground() const override { return true; }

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
    /// A title: with `shrink`, it gets a little smaller rather than wrap, and when it must wrap its lines are made
    /// about as long as each other, so that none ends in a word or a character alone.
    bool balanced = false;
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
    /// In the current language, without tags.
    std::string plain_text() const;

    float natural_width() const override;
    float height_for(float width) const override;
    void paint(Painter& painter) const override;
    bool is_foreground() const override { return true; }

    /// How the text is set in `room`, as `paint` sets it.
    struct Setting {
        std::vector<std::string> lines;
        float size = 0;    ///< after any shrinking
        bool cut = false;  ///< it ends in an ellipsis, or is larger than the room
    };
    Setting setting(Vec2 room) const;

private:
    Phrase phrase_;
    TextStyle style_;
};

/// `text` as a picture just large enough for it, with sizes in pixels. It needs no engine; any thread may call it.
Image render_text(const std::string& text, const TextStyle& style, float max_width = 1e4f);

}  // namespace tamri::ui
