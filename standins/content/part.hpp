#pragma once

#include <functional>
#include <string>
#include <vector>

#include "content/systems.hpp"
#include "engine/assets/node_template.hpp"

namespace tamri::content {

class Content;

/// Every body is this tall and stands centred on the origin. It faces +z, and its left is at -x.
inline constexpr float kBodyHeight = 1.73f;

/// One structure as the viewer gets it, from the sample figure or from an atlas.
struct Part {
    std::string name;
    std::string chinese;
    std::string english;
    std::string note;
    std::string id;
    std::string archive;  ///< the name of the common archive that holds it
    const BodySystem* system = &body_system("other");
    const BodyRegion* region = nullptr;
    int layer = 1;  ///< in its group of the layer menu, from the deepest

    Vec3 centre{0};  ///< of its bounds
    MeshPtr mesh;    ///< about the centre
    MaterialPtr material;

    /// Takes a mesh in the world's axes whose points count from `origin`, moves it to lie about its centre, and gives
    /// it detail levels.
    void set_mesh(Mesh in_world, Vec3 origin = Vec3(0));
    Bounds bounds() const { return {centre + mesh->bounds.min, centre + mesh->bounds.max}; }
    /// A structure that the viewer registers and can pick.
    NodeTemplate node() const;
};

/// A choice of parts, which belong to someone else.
using Parts = std::vector<const Part*>;

Parts select(const std::vector<Part>& parts, const std::function<bool(const Part&)>& wanted = {});
Bounds bounds_of(const Parts& parts);
/// The archives that hold them, each once.
std::vector<std::string> archives_of(const Parts& parts);
/// The model of an archive.
NodeTemplate model_of(std::string name, const Parts& parts);
MaterialPtr tissue_material(Color colour, float gloss);

/// Gives the parts their archives, their texts, and their places in the layer menu and the search tree.
void add_parts(Content& content, const std::vector<Part>& parts);

}  // namespace tamri::content
