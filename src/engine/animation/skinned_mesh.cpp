/*
 * Bends a mesh on the CPU to follow its joints. The constructor checks that mesh, skin and model
 * fit, and keeps only the joints that have weight on some vertex. bend runs update_pose, and only
 * when a matrix has changed is a new mesh built, from the mesh at rest and not from the last
 * result, so rounding does not pile up.
 */
#include "engine/animation/skinned_mesh.hpp"

#include <set>

#include "engine/animation/players.hpp"
#include "engine/base/error.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace tamri {
namespace {

constexpr int kJointsPerVertex = 4;

/// Moving the whole model changes a joint's matrix by rounding alone. One that is no number counts as unchanged.
bool differs(const Mat4& a, const Mat4& b) {
    constexpr float kRounding = 1e-5f;
    for (int column = 0; column < 4; ++column) {
        if (glm::length(a[column] - b[column]) > kRounding * (1 + glm::length(a[column]))) return true;
    }
    return false;
}

/// A vertex without weights stays where it is.
Mat4 blend(const std::vector<Mat4>& pose, glm::u16vec4 joints, Vec4 weights) {
    Mat4 sum(0);
    float total = 0;
    for (int i = 0; i < kJointsPerVertex; ++i) {
        // This must come before pose is indexed, as the constructor checks only the places that
        // have weight.
        if (weights[i] <= 0) continue;
        sum += pose[joints[i]] * weights[i];
        total += weights[i];
    }
    // The weights need not add up to 1: with 0.5 and 0.3 the sum is divided by 0.8.
    return total > 0 ? sum / total : Mat4(1);
}

MeshPtr bent(const Mesh& rest, const std::vector<Mat4>& pose) {
    std::vector<Vec3> positions(rest.positions.size());
    Mesh mesh{.normals = rest.normals,
              .uv = rest.uv,
              .uv2 = rest.uv2,
              .colors = rest.colors,
              .indices = rest.indices,
              .levels = rest.levels};
    for (std::size_t vertex = 0; vertex < positions.size(); ++vertex) {
        const Mat4 matrix = blend(pose, rest.joints[vertex], rest.weights[vertex]);
        positions[vertex] = matrix * Vec4(rest.positions[vertex], 1);
        // With w = 0 a joint's shift leaves the normal alone. One that comes out with no length
        // keeps its value from the rest mesh.
        const Vec3 normal = matrix * Vec4(Vec3(rest.normals[vertex]), 0);
        if (const float length = glm::length(normal); length > 0) mesh.normals[vertex] = normal / length;
    }
    mesh.positions = std::move(positions);
    return share_mesh(std::move(mesh));
}

}  // namespace

// pose_ starts as the identity, which stands for the shape at rest. If the joints are still in
// that pose, bend sets no mesh, so the renderer must already have one.
SkinnedMesh::SkinnedMesh(MeshPtr rest, std::shared_ptr<const Skin> skin, Node& model)
    : rest_(std::move(rest)), skin_(std::move(skin)), pose_(skin_->joints.size(), Mat4(1)) {
    if (rest_->joints.empty() || rest_->weights.empty()) throw Error("The mesh has no joints or no weights");
    if (skin_->inverse_binds.size() < pose_.size()) throw Error("The skin has fewer matrices than joints");
    std::set<std::size_t> used;
    for (std::size_t vertex = 0; vertex < rest_->joints.size(); ++vertex) {
        for (int i = 0; i < kJointsPerVertex; ++i) {
            if (rest_->weights[vertex][i] > 0) used.insert(rest_->joints[vertex][i]);
        }
    }
    for (const std::size_t place : used) {
        if (place >= pose_.size()) throw Error("The skin has no joint {}", place);
        Node* joint = find_target(model, skin_->joints[place]);
        if (!joint) throw Error("\"{}\" has no joint \"{}\"", model.name(), skin_->joints[place]);
        joints_.push_back({place, joint});
    }
}

bool SkinnedMesh::update_pose() {
    const Mat4 to_local = glm::inverse(node().world_matrix());
    bool changed = false;
    for (const auto& [place, joint] : joints_) {
        if (!joint) continue;
        // Read from the right: from the mesh at rest into the joint's space, then the world, then
        // this node's space, which cancels the movement of the whole model.
        const Mat4 matrix = to_local * joint->world_matrix() * skin_->inverse_binds[place];
        // The old matrix stays when the change is too small, so slow movement adds up against it
        // until it counts.
        if (!differs(matrix, pose_[place])) continue;
        pose_[place] = matrix;
        changed = true;
    }
    return changed;
}

void SkinnedMesh::bend() {
    if (update_pose()) node().require<MeshRenderer>().set_mesh(bent(*rest_, pose_));
}

}  // namespace tamri
