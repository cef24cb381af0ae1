/*
 * Writes a tree of templates in the form that `read_glb` takes back. `add_node` walks the tree and
 * describes each node in `json_`, while vertices, pictures and curves are appended to `binary_`
 * and referred to by index. Maps keyed by pointer remember what has been written, so shared
 * objects get one entry. Skins and clips name their nodes, so they are written after the whole
 * tree, and `pack` joins the description and the binary data at the end.
 */
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/assets/archive.hpp"
#include "engine/assets/gltf/format.hpp"
#include "engine/base/error.hpp"

namespace tamri {
namespace gltf {
namespace {

/// Its numbers are floats, which print with half the digits.
using Json = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;
using Indices = std::vector<std::uint32_t>;

constexpr std::size_t kAlignment = 4;

// Rounds up to a multiple of 4: 5 becomes 8, and 8 stays 8.
constexpr std::size_t aligned(std::size_t size) {
    return (size + kAlignment - 1) / kAlignment * kAlignment;
}

template <class Vector>
Json list_of(Vector vector) {
    Json list;
    for (int i = 0; i < Vector::length(); ++i) list.push_back(vector[i] + 0.f);  // without negative zeros
    return list;
}

Vec4 stored(Quat rotation) {
    const Quat turn = mirrored(rotation);
    return {turn.x, turn.y, turn.z, turn.w};
}

Json sampler_of(Texture::Filter filter) {
    const int near = filter == Texture::Filter::Nearest ? kNearest : kLinear;
    // Minification alone tells a mipmapped texture from a linear one, as both magnify linearly.
    // `filter_of` relies on this pairing when it reads the sampler.
    return {{"magFilter", near}, {"minFilter", filter == Texture::Filter::Mipmapped ? kMipmapped : near}};
}

Json line_json(const NodeTemplate::Line& line) {
    // An explicit array, so that a line without points gives an empty list and not null.
    Json points = Json::array();
    for (const Vec3& point : line.points) points.push_back(list_of(mirrored(point)));
    return {{"color", list_of(line.style.color)},
            {"width", line.style.width},
            {"widthInPixels", line.style.width_in_pixels},
            {"local", line.style.local},
            {"onTop", line.style.on_top},
            {"points", std::move(points)}};
}

/// Writes a tree of templates as one glTF binary. What nodes share is written once.
class Writer {
public:
    Bytes write(const NodeTemplate& model) {
        json_["asset"] = {{"version", "2.0"}, {"generator", "Tamri"}};
        const std::size_t root = add_node(model, true);
        // `add_node` replaces the entire entry of a node when it ends, so the skin is put in
        // afterwards. Joints may also lie anywhere in the tree, and `target` has to know them by
        // now.
        for (const auto& [node, skin] : skinned_) json_["nodes"][node]["skin"] = add_skin(*skin);
        for (const ClipPtr& clip : model.clips) add_clip(*clip);
        // `rooted` tells `SceneReader` to take the top node as the root and not to put it under
        // another one.
        json_["scene"] = add("scenes", {{"nodes", {root}}, {"extras", {{"rooted", true}}}});
        // The length is final only when nothing more is appended. glTF allows no buffer of zero
        // bytes, so a model without binary data has none.
        if (!binary_.empty()) add("buffers", {{"byteLength", binary_.size()}});
        return pack();
    }

private:
    Bytes pack() {
        // Text with invalid UTF-8 would make `dump` throw by default; `replace` writes a
        // replacement character for it.
        std::string description = json_.dump(-1, ' ', false, Json::error_handler_t::replace);
        // The length of a chunk must be a multiple of four, and JSON is padded with spaces.
        // `add_view` has already padded `binary_`.
        description.resize(aligned(description.size()), ' ');
        // `FileHeader` includes the header of the JSON chunk and takes 20 bytes. A description of
        // 10 bytes, padded to 12, with 8 binary bytes makes 20 + 12 + 8 + 8 = 48.
        const std::size_t size =
            sizeof(FileHeader) + description.size() + (binary_.empty() ? 0 : sizeof(ChunkHeader) + binary_.size());
        // The headers hold sizes in 32 bits, so this check must come before the casts.
        if (size > UINT32_MAX) throw Error("The model is too large for a glTF binary");
        const FileHeader header{kMagic, kVersion, std::uint32_t(size), std::uint32_t(description.size()), kJsonChunk};
        const ChunkHeader chunk{std::uint32_t(binary_.size()), kBinaryChunk};

        Bytes file;
        file.reserve(size);
        append(file, std::span(&header, 1));
        append(file, std::span(description));
        if (binary_.empty()) return file;
        append(file, std::span(&chunk, 1));
        append(file, std::span(binary_));
        return file;
    }

    template <class T>
    static void append(Bytes& bytes, std::span<T> values) {
        // Values are copied as they lie in memory, so `T` must be trivially copyable and free of
        // padding, with the little-endian byte order of glTF.
        const auto* first = reinterpret_cast<const std::uint8_t*>(values.data());
        bytes.insert(bytes.end(), first, first + values.size_bytes());
    }

    /// Appends to one of the top-level lists, and gives the new element's index.
    std::size_t add(const char* list, Json element) {
        json_[list].push_back(std::move(element));
        return json_[list].size() - 1;
    }

    template <class T>
    std::size_t add_view(const std::vector<T>& values) {
        // Each view ends by padding the buffer, so the next offset is a multiple of four.
        // `byteLength` leaves the padding out: three 16-bit indices count 6 bytes, while the
        // buffer grows by 8.
        const std::size_t offset = binary_.size();
        append(binary_, std::span(values));
        binary_.resize(aligned(binary_.size()));
        return add("bufferViews", {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", values.size() * sizeof(T)}});
    }

    template <class T>
    std::size_t add_accessor(const std::vector<T>& values, Json accessor = {}, ComponentType type = kFloat) {
        accessor["bufferView"] = add_view(values);
        accessor["componentType"] = type;
        accessor["count"] = values.size();
        // The number of components follows from the size of `T`: a Vec3 has 12 / 4 = 3, a 16-bit
        // vec4 has 8 / 2 = 4. `type` must therefore be the component type that `T` is made of.
        accessor["type"] = accessor_type(sizeof(T) / (type == kUint16 ? 2 : 4));
        return add("accessors", std::move(accessor));
    }

    std::size_t add_triangles(Indices indices, std::size_t vertex_count) {
        reverse_winding(indices);
        // With up to 65535 vertices the highest index is 65534, which fits 16 bits and leaves
        // 65535 unused; glTF forbids that value because it can restart primitives.
        if (vertex_count > UINT16_MAX) return add_accessor(indices, {}, kUint32);
        return add_accessor(std::vector<std::uint16_t>(indices.begin(), indices.end()), {}, kUint16);
    }

    /// Linear colours need 16 bits to keep the 8 of the colours as shown.
    std::size_t add_colors(const std::vector<glm::u8vec4>& colors) {
        std::vector<glm::u16vec4> linear;
        linear.reserve(colors.size());
        // Half is added because the conversion truncates: 1 gives 65535.5 and so 65535.
        // `normalized` makes a reader divide by 65535 again.
        for (const glm::u8vec4 color : colors) linear.emplace_back(to_linear(Color(color) / 255.f) * 65535.f + 0.5f);
        return add_accessor(linear, {{"normalized", true}}, kUint16);
    }

    Json attributes_json(const Mesh& mesh) {
        Bounds bounds;
        // Mirroring swaps the lower and upper limit along a flipped axis: 1 to 3 becomes -1 to -3.
        // Adding both corners to fresh bounds sorts them again, since glTF requires true limits
        // for positions.
        bounds.add(mirrored(mesh.bounds.min));
        bounds.add(mirrored(mesh.bounds.max));
        Json json;
        json["POSITION"] = add_accessor(mirrored(mesh.positions.unpacked()),
                                        {{"min", list_of(bounds.min)}, {"max", list_of(bounds.max)}});
        if (!mesh.normals.empty()) json["NORMAL"] = add_accessor(mirrored(unpacked_normals(mesh.normals)));
        if (!mesh.uv.empty()) json["TEXCOORD_0"] = add_accessor(mirrored(mesh.uv));
        if (!mesh.uv2.empty()) json["TEXCOORD_1"] = add_accessor(mirrored(mesh.uv2));
        if (!mesh.colors.empty()) json["COLOR_0"] = add_colors(mesh.colors);
        if (!mesh.joints.empty()) json["JOINTS_0"] = add_accessor(mesh.joints, {}, kUint16);
        if (!mesh.weights.empty()) json["WEIGHTS_0"] = add_accessor(mesh.weights);
        return json;
    }

    Json levels_json(const Mesh& mesh) {
        Json json;
        Indices all;
        for (const DetailLevel& level : mesh.levels) {
            json["counts"].push_back(level.indices.size());
            json["errors"].push_back(level.error);
            level.indices.visit([&](auto indices) { all.insert(all.end(), indices.begin(), indices.end()); });
        }
        json["indices"] = add_triangles(std::move(all), mesh.positions.size());
        return json;
    }

    std::size_t add_mesh(const Mesh& mesh, const MaterialPtr& material) {
        // The same mesh in another material is another glTF mesh, yet it reuses the accessors kept
        // in `shapes_`, so the vertex data is not written twice.
        const auto [index, is_new] = meshes_.try_emplace({&mesh, material.get()});
        if (!is_new) return index->second;
        Json& shape = shapes_[&mesh];
        if (shape.is_null()) {
            shape["attributes"] = attributes_json(mesh);
            shape["indices"] = add_triangles(mesh.indices.wide(), mesh.positions.size());
            if (!mesh.levels.empty()) shape["extras"]["levels"] = levels_json(mesh);
        }
        Json primitive = shape;
        if (material) primitive["material"] = add_material(material);
        return index->second = add("meshes", {{"primitives", Json::array({std::move(primitive)})}});
    }

    /// Its index, or null for none.
    Json add_texture(const TexturePtr& texture) {
        if (!texture) return {};
        const auto [index, is_new] = textures_.try_emplace(texture.get());
        if (!is_new) return index->second;
        const std::size_t view = add_view(encode_png(texture->image()));
        const std::size_t image = add("images", {{"bufferView", view}, {"mimeType", "image/png"}});
        const std::size_t sampler = add("samplers", sampler_of(texture->filter()));
        return index->second = add("textures", {{"source", image}, {"sampler", sampler}});
    }

    /// Its index, or null for none.
    Json add_material(const MaterialPtr& material) {
        if (!material) return {};
        const auto [index, is_new] = materials_.try_emplace(material.get());
        if (!is_new) return index->second;
        Json json = standard_material_json(*material);
        Json& extras = json["extras"];
        extras["shader"] = kShaderNames[static_cast<int>(material->shader())];
        if (material->options().on_top) extras["onTop"] = true;
        if (material->options().texture_alpha) extras["textureAlpha"] = true;
        // Once `properties` is there, `MaterialReader` reads it and the shader in place of the
        // standard surface fields, so the exact values survive.
        for (const auto& [name, value] : material->properties()) extras["properties"][name] = property_json(value);
        return index->second = add("materials", std::move(json));
    }

    /// The nearest look that other tools can show.
    Json standard_material_json(const Material& material) {
        // A missing `metallicFactor` means 1 in glTF, so the 0 is written out. Roughness is the
        // reverse of gloss, as in `read_standard`.
        Json surface{{"baseColorFactor", list_of(to_linear(material.color()))},
                     {"metallicFactor", 0},
                     {"roughnessFactor", std::clamp(1 - material.number("_Gloss"), 0.f, 1.f)}};
        if (material.texture()) surface["baseColorTexture"]["index"] = add_texture(material.texture());
        Json json{{"pbrMetallicRoughness", std::move(surface)}};
        if (!material.name.empty()) json["name"] = material.name;
        if (material.options().two_sided) json["doubleSided"] = true;
        if (material.color().a < 1 || material.options().texture_alpha) json["alphaMode"] = "BLEND";
        return json;
    }

    Json property_json(const Material::Value& value) {
        if (const auto* number = std::get_if<float>(&value)) return *number;
        // Colours go out unconverted here, and `read_properties` takes them in the same way.
        if (const auto* color = std::get_if<Color>(&value)) return list_of(*color);
        return {{"index", add_texture(std::get<TexturePtr>(value))}};
    }

    Json component_json(const ComponentTemplate& component) {
        Json json{{"kind", component.kind}};
        for (const auto& [name, text] : component.texts) json["texts"][name] = text;
        for (const auto& [name, number] : component.numbers) json["numbers"][name] = number;
        for (const auto& [name, material] : component.materials) json["materials"][name] = add_material(material);
        for (const auto& [name, textures] : component.textures) {
            Json& list = json["textures"][name] = Json::array();
            for (const TexturePtr& texture : textures) list.push_back(add_texture(texture));
        }
        return json;
    }

    Json extras_json(const NodeTemplate& node) {
        // Values that equal the reader's defaults are left out. With nothing to say the result
        // stays null, which lets `add_node` drop the key.
        Json extras;
        if (!node.tag.empty()) extras["tag"] = node.tag;
        if (node.layer != 0) extras["layer"] = node.layer;
        if (!node.active) extras["active"] = false;
        if (node.mesh && node.collision != NodeTemplate::Collision::Mesh) {
            extras["collision"] = kCollisionNames[static_cast<int>(node.collision)];
        }
        if (node.material && !node.mesh) extras["material"] = add_material(node.material);
        if (node.line) extras["line"] = line_json(*node.line);
        for (const ComponentTemplate& component : node.components)
            extras["components"].push_back(component_json(component));
        return extras;
    }

    /// Parents come before their children, as they do in a search by name.
    std::size_t add_node(const NodeTemplate& node, bool is_root = false) {
        if (!is_root && !node.clips.empty()) throw Error("\"{}\" has clips, but is not the model's root", node.name);
        // An empty entry takes the number before the children are added, so parents get lower
        // numbers. It is filled at the end by index, since a reference into the list might not
        // survive the growth of the list.
        const std::size_t index = add("nodes", {});
        // `try_emplace` keeps the first node of a name, and the root answers to the empty name, as
        // in `note_node`.
        targets_.try_emplace(is_root ? "" : node.name, index);
        if (node.skin && node.mesh) skinned_.emplace_back(index, node.skin.get());

        Json json{{"name", node.name}};
        const auto& [position, rotation, scale] = node.transform;
        if (position != Vec3(0)) json["translation"] = list_of(mirrored(position));
        if (rotation != kNoRotation) json["rotation"] = list_of(stored(rotation));
        if (scale != Vec3(1)) json["scale"] = list_of(scale);
        if (node.mesh && !node.mesh->indices.empty()) json["mesh"] = add_mesh(*node.mesh, node.material);
        if (Json extras = extras_json(node); !extras.is_null()) json["extras"] = std::move(extras);
        for (const NodeTemplate& child : node.children) json["children"].push_back(add_node(child));
        json_["nodes"][index] = std::move(json);
        return index;
    }

    std::size_t target(const std::string& name) const {
        const auto found = targets_.find(name);
        if (found == targets_.end()) throw Error("The model has no node \"{}\" for its skin or clip", name);
        return found->second;
    }

    std::size_t add_skin(const Skin& skin) {
        const auto [index, is_new] = skins_.try_emplace(&skin);
        if (!is_new) return index->second;
        Json json{{"inverseBindMatrices", add_accessor(mirrored(skin.inverse_binds))}};
        for (const std::string& joint : skin.joints) json["joints"].push_back(target(joint));
        return index->second = add("skins", std::move(json));
    }

    Json curve_json(const Curve& curve) {
        curve.check();
        std::vector<Vec4> values = curve.values;
        for (Vec4& value : values) value = mirrored(value, curve.property);
        // Rotations keep four components; other properties drop the fourth, which `read_values`
        // sets to 0 again.
        const bool turns = curve.property == Curve::Property::Rotation;
        // glTF requires the limits of the input times. Using the first and last takes the times as
        // ascending.
        return {
            {"input", add_accessor(curve.times, {{"min", {curve.times.front()}}, {"max", {curve.times.back()}}})},
            {"output", turns ? add_accessor(values) : add_accessor(std::vector<Vec3>(values.begin(), values.end()))},
            {"interpolation", kInterpolationNames[static_cast<int>(curve.interpolation)]}};
    }

    void add_clip(const AnimationClip& clip) {
        Json json{{"name", clip.name}};
        if (clip.loop) json["extras"]["loop"] = true;
        for (const Curve& curve : clip.curves) {
            const Json aim{{"node", target(curve.target)}, {"path", kPropertyNames[static_cast<int>(curve.property)]}};
            const std::size_t sampler = json["samplers"].size();
            json["samplers"].push_back(curve_json(curve));
            json["channels"].push_back({{"sampler", sampler}, {"target", aim}});
        }
        add("animations", std::move(json));
    }

    Json json_;
    Bytes binary_;
    // The keys are addresses: equal meshes at two addresses are written twice, and the model must
    // stay in place while the writer runs.
    std::map<const Mesh*, Json> shapes_;
    std::map<std::pair<const Mesh*, const Material*>, std::size_t> meshes_;
    std::map<const Material*, std::size_t> materials_;
    std::map<const Texture*, std::size_t> textures_;
    std::map<const Skin*, std::size_t> skins_;
    std::map<std::string, std::size_t> targets_;
    std::vector<std::pair<std::size_t, const Skin*>> skinned_;
};

}  // namespace
}  // namespace gltf

Bytes write_glb(const NodeTemplate& model) {
    // Each call needs a fresh writer, because the maps hold indices into a single output.
    return gltf::Writer().write(model);
}

}  // namespace tamri
