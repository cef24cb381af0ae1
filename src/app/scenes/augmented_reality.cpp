// The host does its own augmented reality. The viewer has a marker for the one content that is made for it, and a scene
// to wait in.
#include <glm/gtc/constants.hpp>

#include "app/scenes/model_scene.hpp"
#include "app/scenes/scenes.hpp"
#include "core/host_bridge.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/scenes.hpp"
#include "frame/leaving.hpp"
#include "views/ar_loader.hpp"

namespace tamri {
namespace {

using namespace ui::theme;

/// Just under the soles of a body, which stands centred on the origin.
constexpr float kFloor = -0.87f;
constexpr float kEmblemSize = 240;

/// A flat ring with a low outer wall, so that it also shows from the side.
MeshPtr ring_mesh(float inner, float outer) {
    constexpr std::uint32_t kSegments = 96, kPoints = 3;
    constexpr float kWall = 0.008f;
    Mesh ring;
    for (std::uint32_t i = 0; i < kSegments; ++i) {
        const float angle = glm::two_pi<float>() * i / kSegments;
        const Vec3 outwards(std::cos(angle), 0, std::sin(angle));
        std::vector<Vec3>& positions = ring.positions.edit();
        positions.insert(positions.end(), {outwards * inner, outwards * outer, outwards * outer - Vec3(0, kWall, 0)});
        for (std::uint32_t band = 0; band < kPoints - 1; ++band) {
            const std::uint32_t here = i * kPoints + band, next = (i + 1) % kSegments * kPoints + band;
            ring.indices.append({here, next, here + 1, here + 1, next, next + 1});
        }
    }
    return share_mesh(std::move(ring));
}

/// The rings that mark where the body will stand in the room, and the button that hands over to the host.
Node& build_ar_object(XT_AllButton& toolbar, Node& tools) {
    Node& object = make_node("ARObject");
    object.set_position({0, kFloor, 0});
    const MaterialPtr look = make_material(kAccent, Shader::Unlit);
    look->set_options({.two_sided = true});
    object.add_child("OuterRing").add<MeshRenderer>(ring_mesh(0.33f, 0.345f), look);
    object.add_child("InnerRing").add<MeshRenderer>(ring_mesh(0.24f, 0.246f), look);

    const auto button = ui::icon_button(tools, "ARButton", {"camera_enhance", "AR"}, [&] { toolbar.ClickAR(); });
    button.node().set_sibling_index(0);
    return object;
}

/// The back key of a scene without a toolbar.
class BackKey : public Component {
public:
    static void leave() {
        Vorn_Tools::ui_return_sceneSwitch();
        send_event("back");
    }

    void start() override { send_event("title"); }
    void update() override {
        if (input().key_pressed(Key::Escape) || input().key_pressed(Key::Home)) leave();
    }
};

void build_ar_scene() {
    Node& canvas = ui::canvas("ARCanvas");
    canvas.add<BackKey>();
    const ui::Window page =
        ui::page(canvas, "ARPage", PublicClass::app ? PublicClass::app->struct_name : "", BackKey::leave);
    Node& body = page.body.align(ui::Align::Centre, ui::Align::Stretch).gap(kMargin);
    ui::icon(body, "Emblem", "camera_enhance", kEmblemSize, kAccent);
    ui::label(body, "ARHeading", {"增强现实", "Augmented reality"},
              {.size = kHeadlineSize, .bold = true, .align = ui::Align::Centre});
    ui::label(body, "ARHint",
              {"相机画面由所在的应用提供。\n如果它没有出现，说明此设备不支持。",
               "The app shows the camera's view here.\nIf none appears, this device does not support it."},
              {.color = kMutedText, .align = ui::Align::Centre});
    Node& below = ui::row(body, "Buttons").align(ui::Align::Centre, ui::Align::Centre);
    ui::text_button(below, "BackButton", {"arrow_back", {"返回", "Back"}}, BackKey::leave, ui::Emphasis::Primary);
}

}  // namespace

void add_ar_loader(ModelScene& scene) {
    auto& loader = make_node("ARLoader").add<loadARModel>();
    loader.object_template = [&toolbar = scene.toolbar, &tools = *scene.more_tools]() -> Node& {
        return build_ar_object(toolbar, tools);
    };
    loader.listen(ChooseModel::signals.ar_object_wanted, [&] { loader.loadit(); });
}

void define_ar_scene() {
    scenes().define("ARscene", build_ar_scene);
}

}  // namespace tamri
