#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/render/crew.hpp"
#include "engine/render/indices.hpp"

namespace tamri {

/// Finds the triangles of a picture that are worth drawing: those that face the camera, lie in view and are not hidden
/// behind others. It draws a coarse depth map of its own on all cores, from this frame alone, so nothing appears late.
class TriangleSieve {
public:
    /// Shares the work of each picture with `crew`.
    explicit TriangleSieve(Crew& crew) : crew_(crew) {}

    /// The triangles of one mesh.
    struct Piece {
        /// Packed as a shared mesh keeps them: `to_clip` takes them from there.
        std::span<const glm::u16vec3> positions;
        IndexView indices;
        Mat4 to_clip{1};
        bool mirrored = false;
        bool two_sided = false;
        bool hides = false;  ///< it is opaque
        /// A triangle is hidden only if it lies this much deeper than what covers it, for the map does not show the
        /// creases between its points. Depth runs from -1 to 1.
        float depth_margin = 2;
    };

    /// `grid` is the number of points across and up the depth map. It is quickest with the nearest pieces first.
    void sift(std::span<const Piece> pieces, glm::ivec2 grid);

    /// For each triangle of that piece that is left, the place of its first index.
    std::span<const std::uint32_t> kept(std::size_t piece) const {
        return {triangles_.data() + shares_[piece].first_triangle, shares_[piece].kept};
    }
    /// Whether the pieces that hide cover a box, given in points of the grid from its nearest depth on. Without sifting
    /// its triangles, that finds a small mesh hidden.
    bool covers(Vec3 low, Vec2 high) const;
    float depth(std::size_t piece, std::uint32_t vertex) const {
        return points_[shares_[piece].first_point + vertex].z;
    }
    /// Where a vertex of a piece is, in steps of the grid across and up; nothing if it is nearer than the near plane.
    std::optional<Vec2> place(std::size_t piece, std::uint32_t vertex) const {
        const Vec3 point = points_[shares_[piece].first_point + vertex];
        return point.z == kTooNear ? std::nullopt : std::optional(Vec2(point));
    }

    /// The depth of a point that is nearer than the near plane.
    static constexpr float kTooNear = -1e9f;

private:
    /// A piece's part of `points_` and `triangles_`.
    struct Share {
        std::size_t first_point = 0;
        std::size_t first_triangle = 0;
        std::size_t kept = 0;
        Bounds bounds;  ///< of its points
    };

    void make_room(std::span<const Piece> pieces);
    void project(const Piece& piece, Share& share);
    void keep_facing(const Piece& piece, Share& share);
    void draw_stripe(std::span<const Piece> pieces, int stripe);
    void keep_uncovered(const Piece& piece, Share& share);

    Crew& crew_;
    glm::ivec2 grid_{0};
    bool mapped_ = false;  ///< the depth map holds the pieces that hide
    std::vector<float> depths_;
    std::vector<Share> shares_;
    std::vector<Vec3> points_;  ///< x and y in steps of the grid, and the depth
    std::vector<std::uint32_t> triangles_;
};

}  // namespace tamri
