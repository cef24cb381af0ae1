/*
 * Builds the levels bottom up, in the order of the index list: each run of 16 triangles is boxed
 * in packed steps, then every 8 boxes are merged into one. A box's number divided by 8 is its
 * parent's, so search needs no stored links.
 */
#include "engine/rays/triangle_tree.hpp"

namespace tamri {

TriangleTree::TriangleTree(MeshPtr mesh) : mesh_(std::move(mesh)) {
    constexpr std::size_t kCornersPerBox = kTrianglesPerBox * 3;
    const IndexView corners = mesh_->indices;
    const Positions& positions = mesh_->positions;
    const std::span<const Positions::Steps> steps = positions.steps();
    std::vector<Bounds>& finest = levels_.emplace_back();
    finest.reserve(corners.size() / kCornersPerBox + 1);
    for (std::size_t first = 0; first < corners.size(); first += kCornersPerBox) {
        // In whole steps, which is quicker than unpacking every corner.
        Positions::Steps low(UINT16_MAX), high(0);
        const std::size_t end = std::min(first + kCornersPerBox, corners.size());
        for (std::size_t corner = first; corner < end; ++corner) {
            const Positions::Steps at = steps[corners[corner]];
            low = glm::min(low, at);
            high = glm::max(high, at);
        }
        finest.push_back(padded({positions.unpack(low), positions.unpack(high)}));
    }
    // search visits at most 8 boxes of the top level, so a longer one would lose triangles. 1000
    // triangles give 63 boxes, then 8, and the loop ends.
    while (levels_.back().size() > kBoxesPerBox) {
        const std::vector<Bounds>& finer = levels_.back();
        std::vector<Bounds> coarser((finer.size() + kBoxesPerBox - 1) / kBoxesPerBox);
        for (std::size_t box = 0; box < finer.size(); ++box) coarser[box / kBoxesPerBox].add(finer[box]);
        levels_.push_back(std::move(coarser));
    }
}

}  // namespace tamri
