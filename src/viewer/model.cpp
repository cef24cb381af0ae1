/*
 * Gives a structure its normal, translucent and highlighted looks and keeps the flags that go with
 * them. add_model attaches the component and derives the looks that were not supplied; structures
 * with the same normal material share the derived ones. The Become methods change looks through
 * wear, and those for the three lasting looks change their flags only if it succeeds. restore_look
 * reads the flags to find the way back from a passing look such as the hover colour.
 */
#include "viewer/model.hpp"

#include <map>

#include "engine/assets/node_template.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace tamri {

namespace {

constexpr float kTranslucentAlpha = 0.22f;
constexpr Color kHighlightTone = rgb(0x259FDA);
constexpr Color kHighlightGlow = rgb(0x9BEBFF, 0.45f);
/// Enough of a muscle's own colours to show its fibres, and too little to muddy the tone.
constexpr float kPaintUnderTone = 0.2f;
constexpr Color kHoverTone = rgb(0x4CD07D);

/// The looks that go with one normal material.
struct DerivedLooks {
    // Weak, so that the models wearing a look are what keeps it alive.
    std::weak_ptr<Material> translucent, highlight;
};

MaterialPtr translucent_form(const Material& normal) {
    auto look = std::make_shared<Material>(normal);
    // Only ever lowers the alpha: 1 becomes 0.22, while 0.1 stays 0.1.
    look->set_color({Vec3(normal.color()), std::min(normal.color().a, kTranslucentAlpha)});
    return look;
}

MaterialPtr highlighted_form(const Material& normal) {
    // Without the structure's own texture, which would muddy the tone.
    auto look = make_material(kHighlightTone);
    // Options and gloss are the only things taken over from the normal material.
    look->set_options({.two_sided = normal.options().two_sided});
    look->set("_Gloss", normal.number("_Gloss", 0.4f));
    look->set("_Glow", kHighlightGlow);
    look->set("_Paint", kPaintUnderTone);
    return look;
}

/// Nothing here keeps a material alive, so an evicted archive takes its looks along.
DerivedLooks& derived_looks(const MaterialPtr& normal) {
    // Ordered by ownership, which stays the same after a material has died, so expired keys keep
    // their place until the sweep. Two materials with equal contents are still two entries.
    static std::map<std::weak_ptr<Material>, DerivedLooks, std::owner_less<>> looks;
    static std::size_t size_after_sweep = 0;
    // Sweeps once the map has more than doubled since the last time: if 10 entries were left, at
    // 21. The cost of a sweep is thus spread over many additions.
    if (looks.size() > 2 * size_after_sweep) {
        std::erase_if(looks, [](const auto& entry) { return entry.first.expired(); });
        size_after_sweep = looks.size();
    }
    // The reference stays valid as long as the caller holds `normal`, since sweeps erase expired
    // entries only.
    return looks[normal];
}

MaterialPtr shared_look(std::weak_ptr<Material>& slot, const Material& normal, MaterialPtr (*derive)(const Material&)) {
    MaterialPtr look = slot.lock();
    // `look` must own the new material before the slot sees it; a weak pointer alone would let it
    // die at once.
    if (!look) slot = look = derive(normal);
    return look;
}

template <class Map>
typename Map::mapped_type value_or_none(const Map& values, const std::string& key) {
    const auto found = values.find(key);
    return found == values.end() ? typename Map::mapped_type{} : found->second;
}

}  // namespace

// False means that nothing was changed, for want of a material or a renderer. Callers rely on this
// to keep flags and look in step.
bool Model::wear(const MaterialPtr& material) {
    auto* renderer = node().get<MeshRenderer>();
    if (!material || !renderer) return false;
    if (renderer->material() != material) renderer->set_material(material);
    return true;
}

Material& Model::own_material() {
    return node().require<MeshRenderer>().own_material();
}

void Model::BecomeNormal() {
    if (wear(normalMat)) isTranslucent = isSeleted = false;
}

void Model::BecomeTranslucent() {
    // isSeleted is left as it is, and restore_look puts the highlight before translucency.
    if (wear(translucentMat)) isTranslucent = true;
}

void Model::BecomeHight() {
    if (!wear(highlightMat)) return;
    isSeleted = true;
    isTranslucent = false;
}

void Model::set_shown(bool shown) {
    isActive = shown;
    node().set_active(shown);
}

void Model::BecomeMouseColor() {
    // A passing look: no flag changes, so restore_look can tell what was worn before.
    const MaterialPtr look = make_material(kHoverTone);
    look->set("_Paint", kPaintUnderTone);
    wear(look);
}

void Model::restore_look() {
    wear(isSeleted ? highlightMat : isTranslucent ? translucentMat : normalMat);
}

void Model::ChangeMaterial(const MaterialPtr& mat) {
    wear(mat);
}

void Model::ChangeShader(TexturePtr maintex, TexturePtr masktex) {
    Material& material = own_material();
    material.set_shader(Shader::Mask);
    material.set("_MainTex", std::move(maintex));
    material.set("_MaskTex", std::move(masktex));
}

void Model::ChangeChoseColor(Color chosCol) {
    own_material().set("_ChooseColor", chosCol);
}
void Model::ChangeResColor(Color resCol) {
    own_material().set("_ResponseColor", resCol);
}
void Model::ChangeHightColor(Color hightCol) {
    own_material().set("_SelectedColor", hightCol);
}

void Model::BeSignShow() {
    // Notes the parent only. set() also notes the position, and setParent needs both.
    parent = node().parent();
    isSignShow = true;
}

void Model::set() {
    BeSignShow();
    pos = node().position();
}

void Model::setParent() {
    node().set_parent(parent);
    // Last, so that the structure ends at the noted position whatever the change of parent did to
    // it.
    node().set_position(pos);
}

bool Model::receive(std::string_view message, const std::any& argument) {
    static constexpr std::pair<std::string_view, void (Model::*)(Color)> kReceivers[] = {
        {"ChangeChoseColor", &Model::ChangeChoseColor},
        {"ChangeResColor", &Model::ChangeResColor},
        {"ChangeHightColor", &Model::ChangeHightColor}};
    for (const auto& [name, change] : kReceivers) {
        if (name != message) continue;
        (this->*change)(std::any_cast<Color>(argument));
        return true;
    }
    return false;
}

// Keeps order and duplicates and drops empty handles. The result holds plain pointers, so it is
// for use at once and not for storing.
std::vector<Model*> living(const std::vector<Handle<Model>>& handles) {
    std::vector<Model*> models;
    models.reserve(handles.size());
    for (Model* model : handles) {
        if (model) models.push_back(model);
    }
    return models;
}

Model& add_model(Node& node, MaterialPtr normal, MaterialPtr translucent, MaterialPtr highlight) {
    // A normal material that is passed in wins over the one the renderer wears.
    if (const auto* renderer = node.get<MeshRenderer>(); renderer && !normal) normal = renderer->material();
    // Without any normal material nothing is derived, and looks that are still null make wear
    // refuse them.
    if (normal) {
        DerivedLooks& looks = derived_looks(normal);
        if (!translucent) translucent = shared_look(looks.translucent, *normal, translucent_form);
        if (!highlight) highlight = shared_look(looks.highlight, *normal, highlighted_form);
    }
    Model& model = node.add<Model>();
    model.normalMat = std::move(normal);
    model.translucentMat = std::move(translucent);
    model.highlightMat = std::move(highlight);
    return model;
}

void define_model_component() {
    define_component("Model", [](Node& node, const ComponentTemplate& stored) {
        // A name that is not stored gives null, which add_model then fills from the renderer or by
        // deriving. sspMat is set afterwards and stays null if absent.
        const auto material = [&](const char* name) { return value_or_none(stored.materials, name); };
        Model& model = add_model(node, material("normalMat"), material("translucentMat"), material("highlightMat"));
        model.sspMat = material("sspMat");
        // A missing number reads as 0 and so as false.
        model.isIndependent = value_or_none(stored.numbers, "isIndependent") != 0;
        model.isEmpty = value_or_none(stored.numbers, "isEmpty") != 0;
    });
}

}  // namespace tamri
