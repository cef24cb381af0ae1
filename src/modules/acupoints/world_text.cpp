/*
 * Draws phrases as textured quads in the 3D world and keeps name plates turned to the camera.
 * WorldText builds its mesh and material in show(), which is reached on enabling, on a new text
 * while running and on a change of language, and does nothing if the wording is still the same.
 * NamePlate then reads that mesh in late_update to fit the plate around it.
 */
#include "modules/acupoints/world_text.hpp"

#include "core/language.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/graphics.hpp"

namespace tamri {
namespace {

constexpr float kTypePixels = 48;
constexpr float kDesignShortSide = 1080;
/// A plate is brought this far towards the camera, so that the curve of the body does not cut into it.
constexpr float kClearance = 0.12f;
constexpr float kLeastFacing = -0.1f;

/// Equal texts share a material, and so a draw call, for as long as one of them exists.
MaterialPtr lettering(const std::string& text, const WorldText::Style& style) {
    // The key leaves out the height of the style, which only scales the quad, so texts that differ
    // in height alone share a texture. The weak pointers keep the map from holding on to a
    // material that nobody uses any more.
    static std::map<std::tuple<std::string, float, float>, std::weak_ptr<Material>> known;
    std::erase_if(known, [](const auto& entry) { return entry.second.expired(); });
    std::weak_ptr<Material>& entry = known[{text, style.max_width, style.pivot}];
    if (MaterialPtr material = entry.lock()) return material;

    const ui::TextStyle type{
        .size = kTypePixels, .align = style.pivot > 0.5f ? ui::Align::End : ui::Align::Start, .rich = false};
    const MaterialPtr material = make_material(colors::kWhite, Shader::Unlit);
    material->set("_MainTex", std::make_shared<Texture>(ui::render_text(text, type, style.max_width * kTypePixels)));
    material->set_options({.texture_alpha = true});
    entry = material;
    return material;
}

/// Stretches the middle of a plate's face until it suits the text on it. The end by its anchor stays where it is.
void fit_to_text(Node& face) {
    constexpr float kMargin = 12;
    auto* plate = face.get<MeshRenderer>();
    const auto* text = face.child_count() > 0 ? face.child(0).get<MeshRenderer>() : nullptr;
    if (!plate || !text) return;
    // With a plate from -100 to 100 at x = 150 and a text that ends at 130, growth is 42. The
    // plate then spans -142 to 142 at x = 192, so its inner end is still at 50. The next frame
    // finds a growth of 0 and makes no new mesh.
    const float growth = text->mesh()->bounds.max.x + kMargin - plate->mesh()->bounds.max.x;
    if (std::abs(growth) < 1) return;
    Mesh fitted = *plate->mesh();
    for (Vec3& corner : fitted.positions.edit()) corner.x += glm::sign(corner.x) * growth;
    plate->set_mesh(share_mesh(std::move(fitted)));
    face.set_local_position(face.local_position() + Vec3(glm::sign(face.local_position().x) * growth, 0, 0));
}

}  // namespace

void WorldText::awake() {
    listen(LanguageControll::changed, [this] { set_text(text_); });
}

void WorldText::set_text(ui::Phrase text) {
    text_ = std::move(text);
    if (running()) show();
}

void WorldText::show() {
    if (text_.text() == shown_) return;
    shown_ = text_.text();
    if (auto* old = node().get<MeshRenderer>()) old->destroy_now();
    if (shown_.empty()) return;

    const MaterialPtr material = lettering(shown_, style_);
    const Texture& letters = *material->texture();
    const Vec2 size = Vec2(letters.width(), letters.height()) * (style_.height / kTypePixels);
    Mesh quad = *quad_mesh(size);
    // A pivot of 0 moves the quad right by half its width, so that it starts at the node; a pivot
    // of 1 moves it left, so that it ends there.
    for (Vec3& corner : quad.positions.edit()) corner.x += (0.5f - style_.pivot) * size.x;
    node().add<MeshRenderer>(share_mesh(std::move(quad)), material);
}

void NamePlate::late_update() {
    const Camera* camera = Camera::main();
    if (!camera) return;
    const Node& anchor = *node().parent();
    const Vec3 to_eye = camera->node().position() - anchor.position();
    const Vec3 towards = glm::normalize(to_eye);
    const bool in_view = glm::dot(anchor.forward(), towards) > kLeastFacing;
    // The children are switched and not the node, so that this component stays active and can show
    // them again.
    for (int i = 0; i < node().child_count(); ++i) node().child(i).set_active(in_view);
    if (!in_view || node().child_count() == 0) return;
    fit_to_text(node().child(0));

    // At a distance of 2.12 and a field of view of 60 degrees, the view at the plate is 2 * 2 *
    // 0.577 = 2.31 units high. On a screen of 1920 by 1080 a design pixel is one pixel, which
    // gives a scale of 2.31 / 1080 = 0.00214.
    const float view_height =
        2 * (glm::length(to_eye) - kClearance) * std::tan(glm::radians(camera->field_of_view / 2));
    const float design_pixel = std::min(screen().size().x, screen().size().y) / kDesignShortSide;
    const Transform wanted{anchor.to_local(anchor.position() + towards * kClearance),
                           glm::inverse(anchor.rotation()) * camera->node().rotation(),
                           Vec3(view_height / screen().size().y * design_pixel)};
    const Transform& now = node().local();
    if (now.position != wanted.position || now.rotation != wanted.rotation || now.scale != wanted.scale) {
        node().set_local(wanted);
    }
}

}  // namespace tamri
