#pragma once

#include <algorithm>

#include "engine/rays/geometry.hpp"
#include "engine/render/mesh.hpp"

namespace tamri {

/// Boxes around runs of a mesh's triangles, and around runs of those boxes.
///
/// It sorts nothing: triangles in an order that draws well already lie beside their neighbours. So it is built in one
/// pass, as fast as one ray would be without it, and takes two bytes a triangle. That makes it cheap enough to build
/// when a ray first comes near the mesh, and again whenever a skinned mesh has moved. It reads the packed positions of
/// the shared mesh as they are.
class TriangleTree {
public:
    explicit TriangleTree(MeshPtr mesh);

    const MeshPtr& mesh() const { return mesh_; }
    Triangle triangle(std::size_t index) const {
        const IndexView corners = mesh_->indices;
        const Positions& positions = mesh_->positions;
        const std::span<const Positions::Steps> steps = positions.steps();
        const std::size_t first = index * 3;
        return {positions.unpack(steps[corners[first]]), positions.unpack(steps[corners[first + 1]]),
                positions.unpack(steps[corners[first + 2]])};
    }

    /// Calls `visit` with the index of each triangle whose boxes all pass `enter`.
    template <class Enter, class Visit>
    void search(const Enter& enter, const Visit& visit) const {
        search(levels_.size(), 0, enter, visit);
    }

private:
    static constexpr std::size_t kTrianglesPerBox = 16, kBoxesPerBox = 8;

    template <class Enter, class Visit>
    void search(std::size_t level, std::size_t box, const Enter& enter, const Visit& visit) const {
        if (level == 0) {
            const std::size_t end = std::min((box + 1) * kTrianglesPerBox, mesh_->indices.size() / 3);
            for (std::size_t index = box * kTrianglesPerBox; index < end; ++index) visit(index);
            return;
        }
        const std::vector<Bounds>& below = levels_[level - 1];
        const std::size_t end = std::min((box + 1) * kBoxesPerBox, below.size());
        for (std::size_t child = box * kBoxesPerBox; child < end; ++child) {
            if (enter(below[child])) search(level - 1, child, enter, visit);
        }
    }

    MeshPtr mesh_;
    std::vector<std::vector<Bounds>> levels_;  ///< the finest first
};

}  // namespace tamri
