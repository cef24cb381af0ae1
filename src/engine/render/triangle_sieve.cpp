#include "engine/render/triangle_sieve.hpp"

#include <algorithm>
#include <cstring>

namespace tamri {
namespace {

constexpr float kFarthest = 1;
/// The depth given to a point nearer than the near plane. Its triangles hide nothing and are never hidden.
constexpr float kTooNear = TriangleSieve::kTooNear;

/// The depth map is drawn in stripes of so many rows, each by one thread.
constexpr int kStripeRows = 24;

/// Neighbouring points of a row, worked on at once.
constexpr int kLanes = 4;
using Lanes = float __attribute__((vector_size(kLanes * sizeof(float))));
constexpr Lanes kLaneNumbers{0, 1, 2, 3};

struct Triangle {
    template <class Index>
    Triangle(const Vec3* points, const Index* corners)
        : a(points[corners[0]]), b(points[corners[1]]), c(points[corners[2]]) {}

    Vec3 low() const { return glm::min(glm::min(a, b), c); }
    Vec3 high() const { return glm::max(glm::max(a, b), c); }
    /// Twice its area; negative when it runs clockwise.
    float area() const { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

    Vec3 a, b, c;
};

/// The grid point at or below `point`, from one before the grid's first to one after its last.
glm::ivec2 point_below(Vec2 point, glm::ivec2 grid) {
    // Truncating what is not negative is much quicker than floor().
    return glm::ivec2(glm::min(Vec2(grid) + 1.f, glm::max(Vec2(0), point + 1.f))) - 1;
}

Lanes load(const float* from) {
    Lanes lanes;
    std::memcpy(&lanes, from, sizeof lanes);
    return lanes;
}

/// Some whole rows of the depth map, to draw into if `Depth` is not const. A row may be read and written a little past
/// its end.
template <class Depth>
struct RowsOf {
    Depth* at(int x, int y) const { return depths + std::ptrdiff_t{y} * (grid.x + kLanes) + x; }

    void draw(const Triangle& triangle) const;
    bool cover(Vec3 low, Vec2 high) const;

    Depth* depths;
    glm::ivec2 grid;
    int first_row;
    int last_row;
};

using Rows = RowsOf<float>;

template <class Depth>
void RowsOf<Depth>::draw(const Triangle& triangle) const {
    const Vec3 low = triangle.low();
    const glm::ivec2 first = glm::max(point_below(low, grid) + 1, {0, first_row});
    const glm::ivec2 last = glm::min(point_below(triangle.high(), grid), {grid.x - 1, last_row});
    if (int{first.x > last.x} | int{first.y > last.y} | int{low.z == kTooNear}) return;

    // The weights of the corners b and c, and how they change from one point to the next.
    const Vec3 to_b = triangle.b - triangle.a, to_c = triangle.c - triangle.a;
    const float scale = 1 / triangle.area();
    const Vec2 per_x = Vec2(to_c.y, -to_b.y) * scale, per_y = Vec2(-to_c.x, to_b.x) * scale;
    const float down = first.y - triangle.a.y;
    for (int x = first.x; x <= last.x; x += kLanes) {
        const Lanes across = kLaneNumbers + (x - triangle.a.x);
        Lanes b = across * per_x.x + down * per_y.x, c = across * per_x.y + down * per_y.y;
        for (int y = first.y; y <= last.y; ++y, b += per_y.x, c += per_y.y) {
            const Lanes depth = triangle.a.z + b * to_b.z + c * to_c.z;
            const Lanes before = load(at(x, y));
            const auto nearer_here = (b >= 0) & (c >= 0) & (b + c <= 1) & (depth < before);
            const Lanes after = nearer_here ? depth : before;
            std::memcpy(at(x, y), &after, sizeof after);
        }
    }
}

/// Whether something is nearer than `low.z` at every point of these rows on and around a rectangle.
template <class Depth>
bool RowsOf<Depth>::cover(Vec3 low, Vec2 high) const {
    if (low.z <= kTooNear) return false;
    const glm::ivec2 least(0, first_row), most(grid.x - 1, last_row);
    const glm::ivec2 first = glm::clamp(point_below(low, grid), least, most);
    const glm::ivec2 last = glm::clamp(point_below(high, grid) + 1, least, most);
    for (int x = first.x; x <= last.x; x += kLanes) {
        Lanes farthest = load(at(x, first.y));
        for (int y = first.y + 1; y <= last.y; ++y) farthest = __builtin_elementwise_max(farthest, load(at(x, y)));
        if (__builtin_reduce_or((farthest >= low.z) & (kLaneNumbers <= static_cast<float>(last.x - x)))) return false;
    }
    return true;
}

/// Makes `scratch` at least `size` long. What it holds is of no use afterwards.
template <class T>
void fit(std::vector<T>& scratch, std::size_t size) {
    if (size <= scratch.size()) return;
    scratch = std::vector<T>();
    scratch.resize(size + size / 8);
}

}  // namespace

void TriangleSieve::sift(std::span<const Piece> pieces, glm::ivec2 grid) {
    grid_ = glm::max(grid, 1);
    make_room(pieces);
    crew_.for_each(pieces.size(), [&](std::size_t index) {
        project(pieces[index], shares_[index]);
        keep_facing(pieces[index], shares_[index]);
    });
    mapped_ = std::ranges::any_of(pieces, &Piece::hides);
    if (!mapped_) return;

    fit(depths_, static_cast<std::size_t>(grid_.x + kLanes) * grid_.y);
    crew_.for_each((grid_.y + kStripeRows - 1) / kStripeRows, [&](std::size_t stripe) { draw_stripe(pieces, stripe); });
    crew_.for_each(pieces.size(), [&](std::size_t index) { keep_uncovered(pieces[index], shares_[index]); });
}

bool TriangleSieve::covers(Vec3 low, Vec2 high) const {
    return mapped_ && RowsOf<const float>{depths_.data(), grid_, 0, grid_.y - 1}.cover(low, high);
}

void TriangleSieve::make_room(std::span<const Piece> pieces) {
    shares_.clear();
    Share next;
    for (const Piece& piece : pieces) {
        shares_.push_back(next);
        next.first_point += piece.positions.size();
        next.first_triangle += piece.indices.size() / 3;
    }
    fit(points_, next.first_point);
    fit(triangles_, next.first_triangle);
}

void TriangleSieve::project(const Piece& piece, Share& share) {
    const Vec2 half = Vec2(grid_) / 2.f;
    const Mat4 to_clip = piece.to_clip;
    Vec3* point = points_.data() + share.first_point;
    Bounds bounds;
    for (const glm::u16vec3 position : piece.positions) {
        const Vec4 clip = to_clip * Vec4(Vec3(position), 1);
        const Vec3 cube = Vec3(clip) * (1 / clip.w);
        *point = clip.z >= -clip.w ? Vec3(Vec2(cube) * half + (half - 0.5f), cube.z) : Vec3(0, 0, kTooNear);
        bounds.add(*point++);
    }
    share.bounds = bounds;
}

void TriangleSieve::keep_facing(const Piece& piece, Share& share) {
    const Vec3* points = points_.data() + share.first_point;
    std::uint32_t* kept = triangles_.data() + share.first_triangle;
    const Vec2 grid = grid_;
    const float front = piece.mirrored ? 1 : -1;
    share.kept = piece.indices.visit([&](auto indices) {
        std::size_t count = 0;
        for (std::uint32_t first = 0; first < indices.size(); first += 3) {
            const Triangle triangle(points, &indices[first]);
            const Vec3 low = triangle.low(), high = triangle.high();
            // Without branches: which way a triangle faces cannot be foreseen.
            const int facing = int{triangle.area() * front > 0} | int{piece.two_sided};
            const int in_view = int{high.x >= -1} & int{high.y >= -1} & int{low.x <= grid.x} & int{low.y <= grid.y};
            kept[count] = first;
            count += low.z == kTooNear ? high.z != kTooNear : facing & in_view;
        }
        return count;
    });
}

void TriangleSieve::draw_stripe(std::span<const Piece> pieces, int stripe) {
    const Rows rows{depths_.data(), grid_, stripe * kStripeRows, std::min((stripe + 1) * kStripeRows, grid_.y) - 1};
    std::fill(rows.at(0, rows.first_row), rows.at(0, rows.last_row + 1), kFarthest);
    const float bottom = rows.first_row, top = rows.last_row;
    std::vector<std::uint32_t> within;
    for (std::size_t index = 0; index < pieces.size(); ++index) {
        const Bounds& bounds = shares_[index].bounds;
        if (bounds.max.y < bottom || bounds.min.y > top || !pieces[index].hides) continue;
        if (rows.cover(bounds.min, bounds.max)) continue;

        const Vec3* points = points_.data() + shares_[index].first_point;
        fit(within, shares_[index].kept);
        pieces[index].indices.visit([&](auto indices) {
            std::size_t count = 0;
            for (const std::uint32_t first : kept(index)) {
                const Triangle triangle(points, &indices[first]);
                within[count] = first;
                count += int{triangle.high().y >= bottom} & int{triangle.low().y <= top};
            }
            for (const std::uint32_t first : std::span(within).first(count)) {
                rows.draw(Triangle(points, &indices[first]));
            }
        });
    }
}

void TriangleSieve::keep_uncovered(const Piece& piece, Share& share) {
    const Rows map{depths_.data(), grid_, 0, grid_.y - 1};
    const Vec3 margin(0, 0, piece.depth_margin);
    if (map.cover(share.bounds.min - margin, share.bounds.max)) share.kept = 0;

    const Vec3* points = points_.data() + share.first_point;
    const auto kept = std::span(triangles_).subspan(share.first_triangle, share.kept);
    share.kept -= piece.indices.visit([&](auto indices) {
        return std::ranges::remove_if(kept,
                                      [&](std::uint32_t first) {
                                          const Triangle triangle(points, &indices[first]);
                                          return map.cover(triangle.low() - margin, triangle.high());
                                      })
            .size();
    });
}

}  // namespace tamri
