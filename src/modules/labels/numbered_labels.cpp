#include "modules/labels/numbered_labels.hpp"

#include <algorithm>
#include <vector>

#include "core/debug_log.hpp"
#include "core/host_bridge.hpp"
#include "data/files.hpp"
#include "data/records/label_textures.hpp"
#include "data/safe_path.hpp"
#include "data/xml.hpp"
#include "engine/base/per_run.hpp"
#include "engine/base/text.hpp"
#include "engine/render/screen.hpp"
#include "frame/archive_loading.hpp"
#include "modules/labels/label_list.hpp"
#include "viewer/camera_presets.hpp"
#include "viewer/mini_map.hpp"
#include "viewer/orbit_rig.hpp"
#include "viewer/registry.hpp"
#include "viewer/scene_models.hpp"
#include "viewer/scene_start.hpp"

namespace tamri {

std::map<std::string, ModelInfo> ShowSignModel::sign_info_dic;
std::optional<ModelInfo> ShowSignModel::littleMapInfo;

namespace {

const PerRun kTexts{ShowSignModel::sign_info_dic, ShowSignModel::littleMapInfo};

constexpr const char* kFallbackModel = "15";
/// A model with a mesh scaled below this was made in other units, and is enlarged.
constexpr float kTinyScale = 0.2f, kEnlargement = 10;

/// Meshes that label models name otherwise than the body does.
const std::map<std::string, std::string> kRenamed = {
    {"DuanNao_L", "DongNao_L"}, {"DuanNao_R", "DongNao_R"}, {"NaoGan_L", "NaoGan"}, {"NaoGan_R", "NaoGan"}};

constexpr int kNumberPixels = 128;
/// However small the model stands on the screen, a marker is at least this share of the screen's shorter side high,
/// so that its number can be read.
constexpr float kLeastScreenShare = 0.05f;
/// A change of scale or place smaller than this share of a marker is not worth a new picture.
constexpr float kScaleSlack = 0.01f;
/// A marker pushed away from one neighbour may meet another; a few more looks settle nearly all.
constexpr int kClearingPasses = 3;
/// Markers' centres stay this many markers apart, so that their discs do not touch.
constexpr float kClearance = 1.2f;
/// Towards the camera, as shares of the marker's side: the digits in front of their disc.
constexpr float kDigitsLift = 0.51f, kDiscLift = 0.505f;
constexpr Color kNumberInk = colors::kWhite, kVisitedInk = rgb(0xFFE27A);
constexpr Color kPlainRow = rgb(0xD5DFE8);

bool is_plane(const Node& mesh) {
    return contains(mesh.name(), "PS");
}

/// A dark rim round the digits keeps a number legible where it stands off its plane, over bone or background.
constexpr int kHaloPixels = 7;
constexpr float kHaloOpacity = 0.75f;

/// The ink of a picture, with a clear margin of kHaloPixels all round, so that a rim can be read off without bounds.
class Ink {
public:
    Ink(const Image& picture, int left, int bottom) : values_(std::size_t{kSide} * kSide) {
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const int from_x = x - kHaloPixels + left, from_y = y - kHaloPixels + bottom;
                const bool inside = from_x >= 0 && from_y >= 0 && from_x < picture.width && from_y < picture.height;
                if (inside) values_[std::size_t{kSide} * y + x] = picture.at(from_x, from_y).a;
            }
        }
    }

    /// At a pixel of the square, or up to kHaloPixels outside it.
    float at(int x, int y) const { return values_[std::size_t{kSide} * (y + kHaloPixels) + x + kHaloPixels]; }

    /// The most ink within kHaloPixels of a pixel.
    float halo_at(int x, int y) const {
        float most = 0;
        for (int dy = -kHaloPixels; dy <= kHaloPixels; ++dy) {
            for (int dx = -kHaloPixels; dx <= kHaloPixels; ++dx) {
                if (dx * dx + dy * dy <= kHaloPixels * kHaloPixels) most = std::max(most, at(x + dx, y + dy));
            }
        }
        return most;
    }

private:
    static constexpr int kSide = kNumberPixels + 2 * kHaloPixels;
    std::vector<float> values_;
};

/// White digits over their dark rim. The material's colour tints the digits; the rim stays dark.
Color with_halo(float digit, float halo) {
    const float alpha = digit + (1 - digit) * halo * kHaloOpacity;
    const float white = alpha > 0 ? digit / alpha : 0;
    return {white, white, white, alpha};
}

/// White on a clear square.
TexturePtr number_picture(const std::string& number) {
    const float size = kNumberPixels * (number.size() > 2 ? 0.42f : 0.6f);
    const Image digits = ui::render_text(number, {.size = size, .color = colors::kWhite, .bold = true, .rich = false});
    const Ink ink(digits, (digits.width - kNumberPixels) / 2, (digits.height - kNumberPixels) / 2);
    Image square(kNumberPixels, kNumberPixels, {1, 1, 1, 0});
    for (int y = 0; y < kNumberPixels; ++y) {
        for (int x = 0; x < kNumberPixels; ++x) square.set(x, y, with_halo(ink.at(x, y), ink.halo_at(x, y)));
    }
    return std::make_shared<Texture>(std::move(square));
}

/// A round disc, white, on a clear square of the number's size.
TexturePtr disc_picture() {
    static const TexturePtr kDisc = [] {
        constexpr float kRadius = kNumberPixels / 2.f;
        Image square(kNumberPixels, kNumberPixels, {1, 1, 1, 0});
        for (int y = 0; y < kNumberPixels; ++y) {
            for (int x = 0; x < kNumberPixels; ++x) {
                const float from_centre = glm::length(Vec2(x, y) + 0.5f - kRadius);
                square.set(x, y, {1, 1, 1, std::clamp(kRadius - from_centre, 0.f, 1.f)});
            }
        }
        return std::make_shared<Texture>(std::move(square));
    }();
    return kDisc;
}

/// The icons' materials are drawn when they are asked for. A name ends in the label's index, one below its number.
MaterialPtr icon_material(const std::string& name, Color ink) {
    const auto index = parse_int(name.substr(name.find_last_not_of("0123456789") + 1));
    auto material = make_material(ink, Shader::Unlit);
    material->name = name;
    material->set_options({.two_sided = true, .texture_alpha = true});
    material->set("_MainTex", number_picture(index ? fmt::to_string(*index + 1L) : ""));
    return material;
}

std::string model_id_for(const std::string& struct_name) {
    const auto map = read_xml_file(PublicClass::SignPath + "SAToSignId.xml");
    for (const pugi::xml_node atlas : elements_named(map, "Atlas")) {
        if (struct_name != atlas.attribute("signName").value()) continue;
        const std::string signId = atlas.attribute("signId").value();
        DebugLog::DebugLogInfo("查询 sa " + signId);
        return signId;
    }
    console_error("标注 " + struct_name + "  异常");
    return kFallbackModel;
}

}  // namespace

// TextureIcon

void TextureIcon::start() {
    Node& plane = *node().parent();
    const Vec3 bounds = plane.require<MeshCollider>().local_bounds().size();
    size_ = std::max({bounds.x, bounds.y, bounds.z});
    // Towards the camera by half its size, it clears its plane from every side.
    const auto facing_quad = [this](float lift) {
        Mesh quad = *quad_mesh(Vec2(size_));
        for (Vec3& corner : quad.positions.edit()) corner.z -= size_ * lift;
        return share_mesh(std::move(quad));
    };
    node().require<MeshRenderer>().set_mesh(facing_quad(kDigitsLift));
    NormalMaterial();
    // The disc behind the digits stands for the plane, in its colour, and goes where the number goes: the plane itself
    // would be left behind where the number moves aside for a neighbour. It still takes the taps.
    plane_look_ = plane.get<MeshRenderer>();
    if (!plane_look_) return;
    plane_look_->set_enabled(false);
    auto disc =
        make_material(plane_look_->material() ? plane_look_->material()->color() : colors::kWhite, Shader::Unlit);
    disc->set_options({.two_sided = true, .texture_alpha = true});
    disc->set("_MainTex", disc_picture());
    disc_ = node().add_child("Disc").add<MeshRenderer>(facing_quad(kDiscLift), std::move(disc));
}

void TextureIcon::late_update() {
    const Camera* camera = Camera::main();
    if (!camera) return;
    const Quat view = camera->node().rotation();
    if (std::exchange(faced_, view) != view) node().set_rotation(view);
    // The picker tints the plane, so the disc shows the tint.
    if (disc_ && plane_look_ && plane_look_->material() &&
        disc_->material()->color() != plane_look_->material()->color())
        disc_->own_material().set_color(plane_look_->material()->color());
    if (was_clicked()) PointerClick();
}

void TextureIcon::on_destroy() {
    if (plane_look_) plane_look_->set_enabled(true);
}

/// Grows the marker while it would stand too small on the screen for its number to be read, and moves it off its
/// plane's centre just far enough to clear the markers placed before it (their centres on the screen and their sizes
/// there, in `placed`),
/// so that neighbours do not hide each other's numbers.
void TextureIcon::stand_clear(const Camera& camera, std::vector<Vec3>& placed) {
    const Vec3 centre = node().parent()->position();
    const float side = size_ * glm::length(Vec3(node().parent()->world_matrix()[0]));
    const Vec3 middle = camera.world_to_screen(centre);
    const float pixels = glm::distance(Vec2(middle), Vec2(camera.world_to_screen(centre + camera.node().up() * side)));
    if (middle.z <= 0 || pixels <= 0) return;
    const Vec2 shape = screen().size();
    const float shown = std::max(pixels, kLeastScreenShare * std::min(shape.x, shape.y));
    const float scale = shown / pixels;
    if (std::abs(node().local_scale().x - scale) > kScaleSlack * scale) node().set_local_scale(Vec3(scale));

    Vec2 at(middle);
    for (int pass = 0; pass < kClearingPasses; ++pass) {
        for (const Vec3 other : placed) {
            const float least = (shown + other.z) / 2 * kClearance;
            const Vec2 apart = at - Vec2(other);
            const float distance = glm::length(apart);
            if (distance >= least) continue;
            at = Vec2(other) + (distance > 0 ? apart / distance : Vec2(1, 0)) * least;
        }
    }
    placed.emplace_back(at, shown);
    const Vec2 shift = (at - Vec2(middle)) * (side / pixels);
    const Vec3 place = centre + camera.node().right() * shift.x + camera.node().up() * shift.y;
    if (glm::distance(place, node().position()) > kScaleSlack * side) node().set_position(place);
}

/// The icon covers its plane, so a tap that the picker has just taken for the plane is a click on the icon.
bool TextureIcon::was_clicked() const {
    const Node* plane = node().parent();
    if (!input().button_released(0) || input().over_interface() || PublicClass::currentGameobject != plane)
        return false;
    const auto hit = cast_ray(*Camera::main(), input().pointer());
    return hit && hit->node == plane;
}

void TextureIcon::PointerClick() {
    whichSign->IsChoosed(true);
    PublicClass::ThisSignElement = whichSign;
    if (PublicClass::LastSignElement) PublicClass::LastSignElement->IsChoosed(false);
    PublicClass::LastSignElement = whichSign;
    HightMaterial("hight" + name());
    CameraPresets::instance->SetTarget(node());
}

void TextureIcon::HightMaterial(const std::string& name) {
    node().require<MeshRenderer>().set_material(icon_material("SignMaterials/SignHight/" + name, kVisitedInk));
}

void TextureIcon::NormalMaterial() {
    node().require<MeshRenderer>().set_material(icon_material("SignMaterials/" + name(), kNumberInk));
}

// SignElement

void SignElement::start() {
    Label->set_text(num + "." + _name);
}

void SignElement::OnClick() {
    Node& plane = *whichSignIcon->node().parent();
    XT_TouchContorl::Instance->ChooseSignModel(plane, TouchRotationModel::signTouch);
    console_line(plane.name());
}

void SignElement::IsChoosed(bool chosen) {
    for (ui::Label* text : {&*Text, &*Label}) text->set_color(chosen ? blue : colors::kBlack);
    // No one surface suits both inks.
    node().require<ui::Button>().set_tint(chosen ? ui::theme::kSelected : kPlainRow);
}

void SignElement::ChangeTextureUI(const std::string& name) {
    image->set_texture(number_picture(name));
}

// ShowSignModel

void ShowSignModel::late_update() {
    const Camera* camera = Camera::main();
    if (!camera || !SignElement_parent) return;
    std::vector<Vec3> placed;
    for (Node* row : SignElement_parent->children()) {
        const auto* element = row->get<SignElement>();
        if (element && element->whichSignIcon) element->whichSignIcon->stand_clear(*camera, placed);
    }
}

void ShowSignModel::awake() {
    PublicClass::showSignModel = this;
    listen(ChooseModel::signals.label_model_wanted, sigc::mem_fun(*this, &ShowSignModel::Load_ps));
}

void ShowSignModel::Load_ps(const std::string&, const std::string&) {
    DestroyCurrentSign();
    guarded("reading the label models' textures", [this] { read_textures(); });
    guarded("loading the label model", [this] {
        load_model(model_id_for(PublicClass::app->struct_name));
        collect_texts();
        share_materials();
    });
    CreateSignList();
}

void ShowSignModel::DestroyCurrentSign() {
    if (CurrentObj) CurrentObj->destroy_now();
    psmodel.clear();
    // Its rows would point at nothing.
    if (SignElement_parent) SignElement_parent->destroy_children_now();
}

void ShowSignModel::read_textures() {
    for (texture_table& row : read_label_table<texture_table>(PublicClass::SignPath + "Sign_old.db")) {
        name_texture_dic.try_emplace(std::move(row.model_name), std::move(row.tex_name));
    }
    DebugLog::DebugLogInfo(fmt::to_string(name_texture_dic.size()));

    const auto archive = open_optional_archive(PublicClass::SignPath + "bonetex.android");
    if (!archive) return;
    for (const std::string& entry : archive->entries()) {
        const std::string name = Tamri_DirFiles::remove_name_suffix(entry);
        if (texture_list.contains(name)) continue;
        if (TexturePtr texture = archive->texture(name)) texture_list.emplace(name, std::move(texture));
    }
    DebugLog::DebugLogInfo(fmt::to_string(texture_list.size()));
}

void ShowSignModel::load_model(const std::string& signId) {
    const auto archive = open_optional_archive(path_inside(PublicClass::SignPath, signId + ".assetbundle"));
    const auto source = archive ? archive->model(signId) : nullptr;
    if (!source) throw Error("there is no label model {}", signId);
    CurrentObj = instantiate(*source);
    CurrentObj->set_name("temp_parent");

    const auto is_tiny = [](const MeshRenderer* mesh) { return mesh->node().local_scale().x < kTinyScale; };
    if (std::ranges::any_of(CurrentObj->all_in_tree<MeshRenderer>(), is_tiny)) {
        CurrentObj->set_local_scale(Vec3(kEnlargement));
    }
    frame_model();
}

/// The usual framing goes by the view's height, and a label can turn the model's long side across a narrow screen.
void ShowSignModel::frame_model() const {
    if (!CurrentObj) return;
    const Bounds box = bounds_of_tree(*CurrentObj);
    const Vec3 pivot = SceneModels::initGmPos(CurrentObj);
    const Vec3 reach = box.empty() ? Vec3(0) : glm::max(box.max - pivot, pivot - box.min);
    const float to_fit_width =
        SceneModels::GetCorners(std::max(reach.x, reach.z) / Interaction::instance->camera().aspect(), 1);
    SceneModels::SetCameraPosition(CurrentObj, Vec3(0),
                                   std::max(SceneModels::calculateFitDis(CurrentObj), to_fit_width));
}

void ShowSignModel::collect_texts() {
    for (MeshCollider* collider : CurrentObj->all_in_tree<MeshCollider>()) {
        psmodel.emplace_back(collider);
        const ModelInfo* info = PublicClass::info_of(collider->name());
        if (!info || !sign_info_dic.emplace(collider->name(), *info).second) console_line(collider->name());
    }
    DebugLog::DebugLogInfo(fmt::to_string(sign_info_dic.size()));
}

void ShowSignModel::share_materials() {
    littleMapInfo.reset();
    for (MeshRenderer* mesh : CurrentObj->all_in_tree<MeshRenderer>()) {
        if (const auto renamed = kRenamed.find(mesh->name()); renamed != kRenamed.end()) {
            mesh->node().set_name(renamed->second);
        }
        if (is_plane(mesh->node())) {
            if (mesh->material()) console_line(mesh->material()->name);
            continue;
        }
        const Model* structure = find_registered(mesh->name());
        auto* source = structure ? structure->node().get<MeshRenderer>() : nullptr;
        if (!source) continue;

        Material& material = source->own_material();
        const auto row = name_texture_dic.find(mesh->name());
        const auto texture = row == name_texture_dic.end() ? texture_list.end() : texture_list.find(row->second);
        if (texture != texture_list.end()) material.set("_MainTex", texture->second);
        mesh->set_material(source->material());

        const ModelInfo* info = PublicClass::info_of(mesh->name());
        if (info && !littleMapInfo) littleMapInfo = *info;
    }
    CameraSynchronization::label_region = littleMapInfo ? std::optional(littleMapInfo->littleMap) : std::nullopt;
}

/// Numbers count every collider, also those of the structures between the planes.
void ShowSignModel::CreateSignList() {
    for (std::size_t index = 0; index < psmodel.size(); ++index) {
        if (is_plane(psmodel[index]->node())) {
            add_label(psmodel[index]->node(), index);
        } else {
            psmodel[index]->destroy_now();
        }
    }
    PublicClass::appstate = App_State::Running;
    send_event("title");
}

void ShowSignModel::add_label(Node& plane, std::size_t index) {
    Node& mianpian = plane.add_child(fmt::to_string(index));
    mianpian.add<MeshRenderer>(nullptr, nullptr);
    auto& icon = mianpian.add<TextureIcon>();
    auto& row = Bookmark(*SignElement_parent).require<SignElement>();
    row.num = fmt::to_string(index + 1);
    row.node().set_name("Sign" + row.num);
    row.whichSignIcon = icon;
    icon.whichSign = row;

    const auto texts = sign_info_dic.find(plane.name());
    if (texts == sign_info_dic.end()) return;
    icon.Info = texts->second;
    row._name = texts->second.Chinese;
    row.Text->set_text(texts->second.English);
}

}  // namespace tamri
