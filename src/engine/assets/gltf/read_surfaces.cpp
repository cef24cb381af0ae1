/*
 * Turns primitives, materials and textures of a document into engine objects. `read_primitive`
 * gathers the vertex attributes, brings strips and fans to plain triangle lists, and mirrors the
 * geometry together with its winding. `MaterialReader` creates a material or texture on first
 * request and hands out the same object after that. A material takes either the engine's own
 * properties from `extras` or the standard glTF fields, and asks `texture` for its pictures.
 */
#include <numeric>

#include "engine/assets/gltf/reader.hpp"

namespace tamri::gltf {
namespace {

using Indices = std::vector<std::uint32_t>;

// 512 << 20 is 536870912 bytes, or 512 MiB, and limits the sum over the pictures that one
// `MaterialReader` decodes.
constexpr std::size_t kMostPixelBytes = 512 << 20;

template <class T>
std::vector<T> attribute(Document& document, const Json& primitive, std::string_view name) {
    const Json& accessor = member(member(primitive, "attributes"), name);
    return accessor.is_null() ? std::vector<T>() : document.floats<T>(accessor);
}

std::vector<glm::u8vec4> read_colors(Document& document, const Json& primitive) {
    const Json& accessor = member(member(primitive, "attributes"), "COLOR_0");
    if (accessor.is_null()) return {};
    std::vector<glm::u8vec4> colors;
    // The conversion to bytes truncates, so adding half rounds to the nearest: a converted 0.5
    // becomes 128, and 1 gives 255.5, hence 255.
    const auto add = [&](Color linear) { colors.emplace_back(from_linear(linear) * 255.f + 0.5f); };
    if (text(document.element("accessors", accessor), "type") == accessor_type(3)) {
        for (const Vec3& color : document.floats<Vec3>(accessor)) add({color, 1});
    } else {
        for (const Vec4& color : document.floats<Vec4>(accessor)) add(color);
    }
    colors.shrink_to_fit();
    return colors;
}

Indices as_triangles(Indices corners, std::size_t mode) {
    if (mode == kTriangles) return corners;
    Indices triangles;
    // Comparing `i + 2` with the size avoids an unsigned subtraction that would wrap for fewer
    // than two corners; too short a list gives no triangles.
    for (std::size_t i = 0; i + 2 < corners.size(); ++i) {
        if (mode == kTriangleFan) {
            triangles.insert(triangles.end(), {corners[0], corners[i + 1], corners[i + 2]});
        } else {
            // Every second triangle of a strip runs the other way, so its last two corners are
            // swapped: corners 0 1 2 3 give 0 1 2 and then 1 3 2.
            triangles.insert(triangles.end(), {corners[i], corners[i + 1 + i % 2], corners[i + 2 - i % 2]});
        }
    }
    return triangles;
}

Indices read_corners(Document& document, const Json& primitive, std::size_t vertex_count) {
    if (primitive.contains("indices")) return document.indices(primitive["indices"]);
    Indices corners(vertex_count);
    std::iota(corners.begin(), corners.end(), 0);
    return corners;
}

/// All levels lie one after the other in one accessor.
std::vector<DetailLevel> read_levels(Document& document, const Json& json) {
    if (json.is_null()) return {};
    Indices all = document.indices(member(json, "indices"));
    reverse_winding(all);
    std::span<const std::uint32_t> rest = all;
    std::vector<DetailLevel> levels;
    for (const Json& count : member(json, "counts")) {
        // Each count takes its share from the front of `rest`: with 9 indices, counts 6 and 3 take
        // the first six and the last three. Checking before the slice keeps it inside the
        // accessor.
        if (whole(count) == 0 || whole(count) > rest.size()) throw Error("a detail level does not fit its accessor");
        // The level is pushed afterwards, so `levels.size()` is its own position here, and errors
        // pair with counts by position.
        const float error = finite(member(json, "errors").at(levels.size()));
        levels.push_back({error, Indices(rest.begin(), rest.begin() + whole(count))});
        rest = rest.subspan(whole(count));
    }
    return levels;
}

Texture::Filter filter_of(const Json& sampler) {
    if (whole(sampler, "magFilter", kLinear) == kNearest) return Texture::Filter::Nearest;
    return whole(sampler, "minFilter", kMipmapped) == kLinear ? Texture::Filter::Linear : Texture::Filter::Mipmapped;
}

}  // namespace

MeshPtr read_primitive(Document& document, const Json& primitive) {
    const std::size_t mode = whole(primitive, "mode", kTriangles);
    if (mode < kTriangles || mode > kTriangleFan) return nullptr;
    Mesh mesh{.positions = mirrored(attribute<Vec3>(document, primitive, "POSITION")),
              .normals = packed_normals(mirrored(attribute<Vec3>(document, primitive, "NORMAL"))),
              .uv = mirrored(attribute<Vec2>(document, primitive, "TEXCOORD_0")),
              .uv2 = mirrored(attribute<Vec2>(document, primitive, "TEXCOORD_1")),
              .colors = read_colors(document, primitive)};
    if (mesh.positions.empty()) return nullptr;
    for (const Vec4& joints : attribute<Vec4>(document, primitive, "JOINTS_0")) {
        // Clamping comes first because converting a float outside the range of the integer type is
        // undefined.
        mesh.joints.emplace_back(glm::clamp(joints, 0.f, float{UINT16_MAX}));
    }
    mesh.weights = attribute<Vec4>(document, primitive, "WEIGHTS_0");
    Indices corners = as_triangles(read_corners(document, primitive, mesh.positions.size()), mode);
    // Mirroring the positions turns the triangles inside out, and reversing the winding makes up
    // for it. Strips and fans must have become lists by then.
    reverse_winding(corners);
    mesh.indices = corners;
    mesh.levels = read_levels(document, member(member(primitive, "extras"), "levels"));
    return share_loaded_mesh(std::move(mesh));
}

MaterialPtr MaterialReader::material(const Json& index) {
    if (index.is_null()) return nullptr;
    MaterialPtr& material = materials_[whole(index)];
    if (material) return material;
    const Json& json = document_.element("materials", index);
    const Json& extras = member(json, "extras");
    material = std::make_shared<Material>();
    material->name = text(json, "name");
    if (extras.contains("properties")) {
        read_properties(extras, *material);
    } else {
        read_standard(json, *material);
    }
    // `texture_alpha` falls back on the value that `read_standard` may just have set, so these
    // options must be set after it.
    material->set_options({.two_sided = flag(json, "doubleSided"),
                           .on_top = flag(extras, "onTop"),
                           .texture_alpha = flag(extras, "textureAlpha", material->options().texture_alpha)});
    return material;
}

void MaterialReader::read_standard(const Json& json, Material& material) {
    const Json& surface = member(json, "pbrMetallicRoughness");
    const bool opaque = !json.contains("alphaMode") || text(json, "alphaMode") == "OPAQUE";
    const Color color = from_linear(vector_or(member(surface, "baseColorFactor"), colors::kWhite));
    // In opaque mode, which is also the default, the alpha of the factor is ignored: 0.4 becomes
    // 1.
    material.set_color({Vec3(color), opaque ? 1 : color.a});
    // Gloss is the reverse of roughness: 0.3 gives 0.7, and a missing factor counts as 1 and gives
    // 0.
    material.set("_Gloss", std::clamp(1 - finite(surface, "roughnessFactor", 1), 0.f, 1.f));
    if (member(json, "extensions").contains("KHR_materials_unlit")) material.set_shader(Shader::Unlit);
    if (const TexturePtr picture = texture(member(member(surface, "baseColorTexture"), "index"))) {
        material.set("_MainTex", picture);
        material.set_options({.texture_alpha = !opaque});
    }
    if (const TexturePtr bumps = texture(member(member(json, "normalTexture"), "index")))
        material.set("_BumpMap", bumps);
}

void MaterialReader::read_properties(const Json& extras, Material& material) {
    material.set_shader(named(kShaderNames, member(extras, "shader"), Shader::Lit));
    for (const auto& [name, value] : member(extras, "properties").items()) {
        if (value.is_number()) {
            material.set(name, finite(value));
        } else if (value.is_array()) {
            // These colours are taken as they stand, unlike `baseColorFactor`, which is converted
            // from linear.
            material.set(name, vector_or(value, colors::kWhite));
        } else {
            material.set(name, texture(member(value, "index")));
        }
    }
}

TexturePtr MaterialReader::texture(const Json& index) {
    if (index.is_null()) return nullptr;
    const Json& json = document_.element("textures", index);
    const Json& image = member(json, "source");
    const auto filter = json.contains("sampler") ? filter_of(document_.element("samplers", json["sampler"]))
                                                 : Texture::Filter::Mipmapped;
    // The key is the image with its filter, so two textures that agree in both share one object,
    // while the same image under another filter is decoded again.
    TexturePtr& texture = textures_[{whole(image), filter}];
    if (!texture) texture = std::make_shared<Texture>(read_image(image), filter);
    return texture;
}

Image MaterialReader::read_image(const Json& index) {
    const Json& json = document_.element("images", index);
    const std::string address = text(json, "uri");
    if (!address.empty() && !address.starts_with("data:")) throw Error("it keeps a picture in another file");
    // The picture lies either in a buffer view or in a data URI, whose text after the first comma
    // is decoded as base64.
    Image image = decode_image(address.empty() ? document_.view_bytes(member(json, "bufferView"))
                                               : from_base64(address.substr(address.find(',') + 1)));
    pixel_bytes_ += image.pixels.size();
    if (pixel_bytes_ > kMostPixelBytes) throw Error("its pictures are too large");
    return image;
}

}  // namespace tamri::gltf
