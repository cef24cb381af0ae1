#pragma once

#include "engine/animation/clip.hpp"
#include "engine/render/mesh.hpp"
#include "engine/scene/node.hpp"

namespace tamri {

/// Bends a mesh with its joints, four to a vertex, and gives each new shape to its node's MeshRenderer; so a
/// MeshCollider on the node is hit where the mesh is at that moment. While the pose stands still it makes nothing.
class SkinnedMesh : public Component {
public:
    /// Looks the joints up in `model`. Throws Error if one is missing, or if mesh and skin do not fit each other.
    SkinnedMesh(MeshPtr rest, std::shared_ptr<const Skin> skin, Node& model);

    /// Brings the shape up to date now, and not only before the frame is drawn.
    void bend();

    void on_enable() override { bend(); }
    void late_update() override { bend(); }

private:
    bool update_pose();

    MeshPtr rest_;
    std::shared_ptr<const Skin> skin_;
    struct Joint {
        std::size_t place;  ///< in the skin
        Handle<Node> node;
    };
    std::vector<Joint> joints_;  ///< those that move this mesh
    std::vector<Mat4> pose_;     ///< for each joint of the skin, from the mesh at rest to the mesh as last bent
};

}  // namespace tamri
