#pragma once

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

}  // namespace tamri::gltf
