#pragma once

#include <optional>

#include "engine/render/overlay.hpp"
#include "engine/scene/node.hpp"

// Where interface nodes lie. Lengths are design units, y goes up, and later siblings are drawn over earlier ones.
namespace tamri::ui {

class Graphic;
class Painter;

/// A length that the content decides.
inline constexpr float kFit = -1;

/// A place in a rectangle, in fractions from its bottom left.
namespace anchor {
inline constexpr Vec2 kTopLeft{0, 1}, kTop{0.5f, 1}, kTopRight{1, 1};
inline constexpr Vec2 kLeft{0, 0.5f}, kCentre{0.5f, 0.5f}, kRight{1, 0.5f};
inline constexpr Vec2 kBottomLeft{0, 0}, kBottom{0.5f, 0}, kBottomRight{1, 0};
}  // namespace anchor

struct Insets {
    float left = 0, right = 0, top = 0, bottom = 0;

    static constexpr Insets all(float inset) { return {inset, inset, inset, inset}; }
    static constexpr Insets sides(float x, float y) { return {x, x, y, y}; }
    bool operator==(const Insets&) const = default;
};

enum class Align { Start, Centre, End, Stretch };  ///< Start is the left, or the top

/// How a box sits in its parent.
///
/// On an axis where the two anchors are equal, the box has its `size` and its pivot lies on the anchor. Where they
/// differ it stretches between them, less `margin`. The node's local position is then added, its local scale and its
/// rotation about z apply about the pivot; so tweens work on widgets as on anything else.
/// In a parent that arranges its children, only `size`, the two limits and `grow` count, unless the box is `floating`.
struct Placement {
    Vec2 anchor_min = anchor::kCentre;
    Vec2 anchor_max = anchor::kCentre;
    Vec2 pivot = anchor::kCentre;
    Vec2 size{kFit, kFit};
    Insets margin;
    Vec2 min_size{0, 0};
    Vec2 max_size{1e6f, 1e6f};  ///< a stretched box that reaches it keeps to its pivot
    /// Its share of the spare room in a row or column. A growing box also gives way when room is short.
    float grow = 0;
    bool floating = false;
    /// The least that a size of kFit asks for. Unlike `min_size`, it yields to a given size and to lack of room.
    Vec2 least_fit{0, 0};

    bool operator==(const Placement&) const = default;
};

/// How a box places its active children.
struct Arrangement {
    enum class Kind { Free, Row, Column, Grid };

    Kind kind = Kind::Free;
    Insets padding;
    Vec2 gap{0, 0};
    Align along = Align::Start;     ///< of the whole run of a row or column, or of a grid's columns
    Align across = Align::Stretch;  ///< of each child of a row or column, or of a grid's rows
    Vec2 cell{100, 100};            ///< of a grid; a width of kFit shares the room among `columns`
    int columns = 0;                ///< of a grid; 0 for as many as fit
    bool from_right = false;        ///< a grid's rows start at the right

    bool operator==(const Arrangement&) const = default;
};

/// The rectangle of an interface node. Every node under a Canvas has one: a plain node is given one that fills its
/// parent. Layout is lazy: a box places its children when it is next drawn, hit or asked, and only if they changed.
class Box : public Component {
public:
    const Placement& placement() const { return placement_; }
    void set_placement(const Placement& placement);
    void set_size(Vec2 size);
    const Arrangement& arrangement() const { return arrangement_; }
    void set_arrangement(const Arrangement& arrangement);

    /// Multiplies the alpha of this node and all below it.
    float opacity() const { return opacity_; }
    void set_opacity(float opacity);
    /// Whether nodes below are cut off at this box's edge.
    void set_clips(bool clips);
    /// When false, nothing here or below takes input, and input passes through.
    void set_takes_input(bool takes_input);

    // These bring the layout up to date first.
    Vec2 size() const;
    Rect screen_rect() const;
    /// Sets the node's local position so that the pivot lies at a screen point.
    void move_to_screen(Vec2 point);

    void on_transform_changed() override;
    void on_children_changed() override;

    /// The node's box; a plain node is given one.
    static Box& of(Node& node);

private:
    friend class Canvas;
    friend class Control;
    friend class Graphic;
    friend class Layout;
    friend class ScrollView;
    friend class Walk;

    void redraw() const;
    /// Forgets the measures of this box and of those around it.
    void invalidate();

    Placement placement_;
    Arrangement arrangement_;
    float opacity_ = 1;
    bool clips_ = false;
    bool takes_input_ = true;
    bool dimmed_ = false;
    int scroll_axis_ = -1;  ///< 0 or 1 in a scroll view
    float scroll_ = 0;
    std::vector<Graphic*> graphics_;
    Transform seen_transform_;

    // What Layout worked out.
    Handle<Box> parent_;
    std::vector<Box*> children_;  ///< the active ones
    Rect rect_;                   ///< in the parent's box, before the node's own transform
    float scroll_range_ = 0;
    std::optional<float> natural_width_;
    std::optional<Vec2> measured_;  ///< a width, and the height that it needs
    bool children_known_ = false;
    bool arranged_ = false;
    bool english_ = false;  ///< the language in which it was measured
};

/// The root of a tree of widgets, as large as the screen (or, with Scaling::Letterbox, as its design size).
class Canvas : public Overlay {
public:
    static constexpr int kDefaultOrder = 100;

    enum class Scaling {
        EitherWay,  ///< at least 1080 by 1920 units upright, and at least 1920 by 1080 on its side
        Wide,       ///< at least 1920 by 1080 units, however the screen is turned
        Letterbox,  ///< exactly 1920 by 1080 units, centred
        Pixels,     ///< a unit is a pixel
    };

    explicit Canvas(int order = kDefaultOrder, Scaling scaling = Scaling::EitherWay);

    /// Pixels per design unit.
    float scale() const;
    int order() const override { return order_; }
    void set_order(int order);
    void paint(std::vector<Quad>& quads) override;

    /// The topmost node of this canvas that takes input at a screen point, or null.
    Node* hit(Vec2 point);

    Scaling scaling() const { return scaling_; }
    /// The part of the screen that it covers.
    Rect area() const;

private:
    int order_;
    Scaling scaling_;
};

/// The topmost node of any canvas that takes input at a screen point, or null.
Node* hit(Vec2 point);

}  // namespace tamri::ui
