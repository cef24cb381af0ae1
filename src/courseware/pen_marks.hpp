#pragma once

#include "engine/ui/graphics.hpp"

// What the pen leaves on a page. Points lie in a frame of kPenFrame, from its bottom left, which is stretched over the
// node's box.
namespace tamri {

inline constexpr Vec2 kPenFrame{1920, 1080};

/// A line through points, with round joints.
class PenLine : public ui::Graphic {
public:
    PenLine();

    const std::vector<Vec2>& points() const { return points_; }
    void add_point(Vec2 point);
    void paint(ui::Painter& painter) const override;

private:
    std::vector<Vec2> points_;
};

/// Sparks that an emitter sheds along its way. They drift, shrink and fade; once the last is gone nothing is redrawn.
class SparkTrail : public ui::Graphic {
public:
    SparkTrail();

    /// While false the sparks stand still.
    bool playing = true;

    void move_to(Vec2 point);
    std::size_t spark_count() const { return sparks_.size(); }

    void update() override;
    void paint(ui::Painter& painter) const override;

private:
    struct Spark {
        Vec2 position;
        Vec2 velocity;
        float size;
        float life;  ///< seconds left
    };

    std::optional<Vec2> emitter_;
    std::vector<Spark> sparks_;
};

}  // namespace tamri
