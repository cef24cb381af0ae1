#pragma once

#include <set>

#include "engine/assets/gltf/document.hpp"
#include "engine/assets/node_template.hpp"

namespace tamri::gltf {

/// As read_glb, from a file that need not be in memory.
NodeTemplate read_model(Source source, std::string root_name);

/// Null for points and lines, which are not drawn.
MeshPtr read_primitive(Document& document, const Json& primitive);

/// Reads a document's materials and textures, each when it is first asked for.
class MaterialReader {
public:
    explicit MaterialReader(Document& document) : document_(document) {}

    // Each gives null for a null index.
    MaterialPtr material(const Json& index);
    TexturePtr texture(const Json& index);

private:
    void read_standard(const Json& json, Material& material);
    void read_properties(const Json& extras, Material& material);
    Image read_image(const Json& index);

    Document& document_;
    std::map<std::size_t, MaterialPtr> materials_;
    std::map<std::pair<std::size_t, Texture::Filter>, TexturePtr> textures_;  ///< by image
    std::size_t pixel_bytes_ = 0;
};

/// Reads a document's skins and clips. glTF ties them to nodes by number and we by name, so it is told of every node.
class AnimationReader {
public:
    explicit AnimationReader(Document& document);

    /// Parents come first. A joint or animated node whose name would not find it gets one that does.
    void note_node(std::size_t index, std::string& name, bool is_root);
    /// Null for a null index. It stays empty until `finish`.
    std::shared_ptr<const Skin> skin(const Json& index);
    /// Fills in the skins and gives the clips, once all nodes have been noted.
    std::vector<ClipPtr> finish();

private:
    void read_skin(const Json& json, Skin& skin);
    ClipPtr read_clip(const Json& json);

    Document& document_;
    std::map<std::size_t, std::optional<std::string>> names_;  ///< of the joints and animated nodes
    std::set<std::string> taken_;
    std::map<std::size_t, std::shared_ptr<Skin>> skins_;
};

}  // namespace tamri::gltf
