/*
 * Puts mask textures on structures and reads the same masks in memory to tell which region a ray
 * hit. Dressing files a mask under the structure's name, and a pick can answer only for names
 * filed that way. The lit colours are kept in lit_: a change is stored there and broadcast, while
 * a structure dressed later gets the stored colours written onto its own material.
 */
#include "modules/labels/mask_picking.hpp"

#include "core/global_state.hpp"
#include "engine/base/log.hpp"
#include "engine/base/text.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "viewer/model.hpp"

namespace tamri {
namespace {

// One 8-bit step is 1/255, about 1.5e-5 when squared, so neighbouring colours stay apart while
// rounding errors pass.
constexpr float kLeastDifference = 1e-10f;  // squared
constexpr float kBoneGloss = 0.3f;

MaterialPtr make_mask_material() {
    auto material = make_material(colors::kWhite, Shader::Mask);
    material->name = "MyShader/SignSelect";
    material->set("_Gloss", kBoneGloss);
    material->set("_ChooseColor", colors::kMagenta);
    material->set("_ResponseColor", colors::kMagenta);
    material->set("_SelectedColor", kChosenRegionLook);
    material->set("_RespondingColor", kAnsweringRegionLook);
    return material;
}

/// Texture coordinates come from an archive, and may be anything.
int texel_of(float coordinate, int size) {
    return coordinate > 0 ? static_cast<int>(std::min(coordinate, 1.f) * static_cast<float>(size)) : 0;
}

}  // namespace

std::optional<Color> read_region_color(const std::string& r, const std::string& g, const std::string& b) {
    const auto red = parse_float(r), green = parse_float(g), blue = parse_float(b);
    if (!red || !green || !blue) return std::nullopt;
    return Color(Vec3(*red, *green, *blue) / 255.f, 1);
}

bool same_color(Color a, Color b) {
    return glm::dot(a - b, a - b) < kLeastDifference;
}

bool same_rgb(Vec3 a, Vec3 b) {
    return same_color({a, 1}, {b, 1});
}

void MaskPicker::dress(Model& structure, TexturePtr picture, TexturePtr mask) {
    auto* renderer = structure.node().get<MeshRenderer>();
    if (!renderer) return;
    if (!mymat) mymat = make_mask_material();
    // Stored before the move below gives the pointer away. A later mask under the same name does
    // not replace the first for picking.
    if (mask) masks_.try_emplace(structure.name(), mask);

    // Taken before the swap, since the relief texture has to be carried over from the old
    // material.
    const MaterialPtr before = renderer->material();
    structure.ChangeMaterial(mymat);
    structure.ChangeShader(std::move(picture), std::move(mask));
    Material& own = renderer->own_material();
    own.set("_ChooseColor", lit_.chosen);
    own.set("_ResponseColor", lit_.answer);
    own.set("_SelectedColor", lit_.look);
    if (!before) return;
    // A structure dressed twice running already has the mask shader, which keeps its relief under
    // another name.
    const char* relief = before->shader() == Shader::Mask ? "_NormalMap" : "_BumpMap";
    own.set("_NormalMap", before->texture(relief));
}

std::optional<Color> MaskPicker::region_at(const RayHit& hit) const {
    const auto found = hit.node->get<Model>() ? masks_.find(hit.node->name()) : masks_.end();
    if (found == masks_.end()) return std::nullopt;
    const Image& mask = found->second->image();
    const Color sample = mask.at(texel_of(hit.uv2.x, mask.width), texel_of(hit.uv2.y, mask.height));
    if (same_rgb(sample, colors::kBlack)) return std::nullopt;
    return sample;
}

// Black is the mask's background, so it must not go out as a choice.
Color MaskPicker::or_magenta(Vec3 region) {
    return same_rgb(region, colors::kBlack) ? colors::kMagenta : Color(region, 1);
}

void MaskPicker::broadcast(const char* message, Color color) {
    if (!PublicClass::Transform_parent->broadcast(message, color)) {
        console_error(fmt::format("no structure received {}", message));
    }
}

}  // namespace tamri
