#include "engine/rays/triangle_tree.hpp"

namespace tamri {

TriangleTree::TriangleTree(MeshPtr mesh) : mesh_(std::move(mesh)) {
    constexpr std::size_t kCornersPerBox = kTrianglesPerBox * 3;
    const IndexView corners = mesh_->indices;
    std::vector<Bounds>& finest = levels_.emplace_back();
    finest.reserve(corners.size() / kCornersPerBox + 1);
    for (std::size_t first = 0; first < corners.size(); first += kCornersPerBox) {
        Bounds box;
        const std::size_t end = std::min(first + kCornersPerBox, corners.size());
        for (std::size_t corner = first; corner < end; ++corner) box.add(mesh_->positions[corners[corner]]);
        finest.push_back(padded(box));
    }
    while (levels_.back().size() > kBoxesPerBox) {
        const std::vector<Bounds>& finer = levels_.back();
        std::vector<Bounds> coarser((finer.size() + kBoxesPerBox - 1) / kBoxesPerBox);
        for (std::size_t box = 0; box < finer.size(); ++box) coarser[box / kBoxesPerBox].add(finer[box]);
        levels_.push_back(std::move(coarser));
    }
}

}  // namespace tamri
