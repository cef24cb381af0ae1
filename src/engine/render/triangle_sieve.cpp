#include "engine/render/triangle_sieve.hpp"

#include <algorithm>

namespace tamri {
namespace {

constexpr float kFarthest = 1;
/// The depth given to a point nearer than the near plane. Its triangles hide nothing and are never hidden.
constexpr float kTooNear = -1e9f;

struct Triangle {
    Triangle(const Vec3* points, const std::uint32_t* corners)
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

void keep_nearer(float& stored, float depth) {
    const std::atomic_ref shared(stored);
    float seen = shared.load(std::memory_order_relaxed);
    while (depth < seen && !shared.compare_exchange_weak(seen, depth, std::memory_order_relaxed)) {
    }
}

void draw(const Triangle& triangle, glm::ivec2 grid, float* depths) {
    const Vec3 low = triangle.low();
    const glm::ivec2 first = point_below(low, grid) + 1;
    const glm::ivec2 last = glm::min(point_below(triangle.high(), grid), grid - 1);
    if (first.x > last.x || first.y > last.y || low.z == kTooNear) return;

    // The weights of the corners b and c, and how they change from one point to the next.
    const Vec3 to_b = triangle.b - triangle.a, to_c = triangle.c - triangle.a;
    const float scale = 1 / triangle.area();
    const Vec2 per_x = Vec2(to_c.y, -to_b.y) * scale, per_y = Vec2(-to_c.x, to_b.x) * scale;
    Vec2 row_start = per_x * (first.x - triangle.a.x) + per_y * (first.y - triangle.a.y);
    for (int y = first.y; y <= last.y; ++y, row_start += per_y) {
        float* row = depths + y * grid.x;
        Vec2 weights = row_start;
        for (int x = first.x; x <= last.x; ++x, weights += per_x) {
            const bool inside = std::min(std::min(weights.x, weights.y), 1 - weights.x - weights.y) >= 0;
            if (inside) keep_nearer(row[x], triangle.a.z + weights.x * to_b.z + weights.y * to_c.z);
        }
    }
}

/// Whether something is in front of it at every grid point on and around it.
bool covered(const Triangle& triangle, float margin, glm::ivec2 grid, const float* depths) {
    const Vec3 low = triangle.low();
    if (low.z == kTooNear) return false;
    const glm::ivec2 first = glm::clamp(point_below(low, grid), glm::ivec2(0), grid - 1);
    const glm::ivec2 last = glm::min(point_below(triangle.high(), grid) + 1, grid - 1);
    for (int y = first.y; y <= last.y; ++y) {
        const float* row = depths + y * grid.x;
        float farthest = -1;
        for (int x = first.x; x <= last.x; ++x) farthest = std::max(farthest, row[x]);
        if (farthest >= low.z - margin) return false;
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
    const bool any_hides = std::ranges::any_of(pieces, &Piece::hides);
    if (any_hides) depths_.assign(static_cast<std::size_t>(grid_.x) * grid_.y, kFarthest);

    crew_.for_each(pieces.size(), [&](std::size_t index) {
        Share share = shares_[index];
        project(pieces[index], share);
        keep_facing(pieces[index], share);
        if (pieces[index].hides) draw_depth(pieces[index], share);
        shares_[index] = share;
    });
    if (any_hides)
        crew_.for_each(pieces.size(), [&](std::size_t index) { keep_uncovered(pieces[index], shares_[index]); });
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

void TriangleSieve::project(const Piece& piece, const Share& share) {
    const Vec2 half = Vec2(grid_) / 2.f;
    const Mat4 to_clip = piece.to_clip;
    Vec3* point = points_.data() + share.first_point;
    for (const Vec3& position : piece.positions) {
        const Vec4 clip = to_clip * Vec4(position, 1);
        const Vec3 cube = Vec3(clip) * (1 / clip.w);
        *point++ = clip.z >= -clip.w ? Vec3(Vec2(cube) * half + (half - 0.5f), cube.z) : Vec3(0, 0, kTooNear);
    }
}

void TriangleSieve::keep_facing(const Piece& piece, Share& share) {
    const Vec3* points = points_.data() + share.first_point;
    std::uint32_t* kept = triangles_.data() + share.first_triangle;
    const Vec2 grid = grid_;
    const float front = piece.mirrored ? 1 : -1;
    std::size_t count = 0;
    for (std::uint32_t first = 0; first < piece.indices.size(); first += 3) {
        const Triangle triangle(points, &piece.indices[first]);
        const Vec3 low = triangle.low(), high = triangle.high();
        // Without branches: which way a triangle faces cannot be foreseen.
        const int facing = int{triangle.area() * front > 0} | int{piece.two_sided};
        const int in_view = int{high.x >= -1} & int{high.y >= -1} & int{low.x <= grid.x} & int{low.y <= grid.y};
        kept[count] = first;
        count += low.z == kTooNear ? high.z != kTooNear : facing & in_view;
    }
    share.kept = count;
}

void TriangleSieve::draw_depth(const Piece& piece, const Share& share) {
    const Vec3* points = points_.data() + share.first_point;
    for (const std::uint32_t first : std::span(triangles_).subspan(share.first_triangle, share.kept)) {
        draw(Triangle(points, &piece.indices[first]), grid_, depths_.data());
    }
}

void TriangleSieve::keep_uncovered(const Piece& piece, Share& share) {
    const Vec3* points = points_.data() + share.first_point;
    const auto kept = std::span(triangles_).subspan(share.first_triangle, share.kept);
    const auto hidden = std::ranges::remove_if(kept, [&](std::uint32_t first) {
        return covered(Triangle(points, &piece.indices[first]), piece.depth_margin, grid_, depths_.data());
    });
    share.kept -= hidden.size();
}

}  // namespace tamri
