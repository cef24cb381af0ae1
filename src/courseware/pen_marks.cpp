/*
 * Keeps and paints the pen's two marks, a solid line and a trail of sparks. Points are stored in
 * the pen frame and scaled in `in_area` at painting, so a mark follows its box when that changes
 * size. Both marks are built from `capsule` quads, and each change to their data asks for a
 * redraw.
 */
#include "courseware/pen_marks.hpp"

#include "engine/scene/clock.hpp"
#include "engine/ui/painter.hpp"

namespace tamri {
namespace {

constexpr Color kInk = rgb(0xF0364A), kSpark = rgb(0xFF9F1C), kSparkCore = rgb(0xFFF1B8);
constexpr float kLineWidth = 8;
constexpr float kSparkSpacing = 5, kSparkSpeed = 22, kSparkLife = 1.4f, kSmallestSpark = 8, kLargestSpark = 22;
constexpr std::size_t kMostSparks = 1500;

// Scales both axes on their own: (960, 540) lands in the middle of the area whatever its shape.
Vec2 in_area(const ui::Painter& painter, Vec2 point) {
    return painter.area().min() + point / kPenFrame * painter.area().size();
}

Quad capsule(Vec2 centre, Vec2 size, Color color) {
    const Vec2 corner = centre - size / 2.f;
    return {.rect = {corner.x, corner.y, size.x, size.y}, .color = color, .corner_radius = size.y / 2};
}

}  // namespace

PenLine::PenLine() : Graphic(kInk) {}

void PenLine::add_point(Vec2 point) {
    points_.push_back(point);
    redraw();
}

void PenLine::paint(ui::Painter& painter) const {
    for (std::size_t i = 0; i < points_.size(); ++i) {
        // Repeated points add nothing to see. The first point is always painted, from itself to
        // itself, so a line of one point shows as a round dot.
        if (i > 0 && points_[i] == points_[i - 1]) continue;
        const Vec2 from = in_area(painter, points_[i > 0 ? i - 1 : 0]), to = in_area(painter, points_[i]);
        // Longer by one line width, so that the round ends are centred on the points and
        // neighbouring segments overlap in a joint. Points 30 apart give a piece of 38 by 8.
        Quad segment = capsule((from + to) / 2.f, {glm::distance(from, to) + kLineWidth, kLineWidth}, color());
        segment.rotation = glm::degrees(std::atan2(to.y - from.y, to.x - from.x));
        painter.draw(segment);
    }
}

SparkTrail::SparkTrail() : Graphic(kSpark) {}

void SparkTrail::move_to(Vec2 point) {
    // The first call has no earlier place, so it sheds a single spark at the point itself.
    const Vec2 from = std::exchange(emitter_, point).value_or(point);
    // A way of 12 gives floor(12 / 5) + 1 = 3 sparks, at a third, two thirds and the end. At
    // `kMostSparks` the rest are dropped, though the emitter still moves.
    const float count = std::floor(glm::distance(from, point) / kSparkSpacing) + 1;
    for (float i = 1; i <= count && sparks_.size() < kMostSparks; ++i) {
        sparks_.push_back({glm::mix(from, point, i / count),
                           Vec2{random_float(-1, 1), random_float(-1, 1)} * kSparkSpeed,
                           random_float(kSmallestSpark, kLargestSpark), kSparkLife * random_float(0.6f, 1)});
    }
    redraw();
}

void SparkTrail::update() {
    if (!playing || sparks_.empty()) return;
    const float step = frame_clock().delta;
    for (Spark& spark : sparks_) {
        spark.position += spark.velocity * step;
        spark.life -= step;
    }
    // Also keeps `paint` from taking the root of a negative life.
    std::erase_if(sparks_, [](const Spark& spark) { return spark.life <= 0; });
    redraw();
}

void SparkTrail::paint(ui::Painter& painter) const {
    for (const Spark& spark : sparks_) {
        const float youth = spark.life / kSparkLife, size = spark.size * std::sqrt(youth);
        const Vec2 centre = in_area(painter, spark.position);
        // The glow holds its opacity of 0.9 until `youth` falls below 0.45, then fades; the core
        // fades from the start.
        Quad glow = capsule(centre, Vec2(size), {Vec3(color()), std::min(2 * youth, 0.9f)});
        glow.softness = size / 3;
        painter.draw(glow);
        painter.draw(capsule(centre, Vec2(size / 3), {Vec3(kSparkCore), youth}));
    }
}

}  // namespace tamri
