/*
 * Ties skins and animation curves to nodes by name, where the document gives node numbers. The
 * constructor registers the numbers of joints and animated nodes in `names_`, `note_node` fills in
 * their names while the tree is read, and `finish` resolves skins and clips from them. A skin is
 * handed out by `skin` as an empty shared object and filled later, so `finish` must run after the
 * last call of `note_node` and `skin`.
 */
#include "engine/assets/gltf/reader.hpp"

namespace tamri::gltf {
namespace {

std::vector<Vec4> read_values(Document& document, const Json& accessor, Curve::Property property) {
    if (property == Curve::Property::Rotation) return document.floats<Vec4>(accessor);
    std::vector<Vec4> values;
    // Properties other than rotation have three components; the fourth is set to 0 so that they
    // share the Vec4 form of rotations.
    for (const Vec3& vector : document.floats<Vec3>(accessor)) values.emplace_back(vector, 0);
    return values;
}

}  // namespace

AnimationReader::AnimationReader(Document& document) : document_(document) {
    for (const Json& skin : member(document.json(), "skins")) {
        for (const Json& joint : member(skin, "joints")) names_[whole(joint)];
    }
    for (const Json& animation : member(document.json(), "animations")) {
        for (const Json& channel : member(animation, "channels"))
            names_[whole(member(channel, "target"), "node", SIZE_MAX)];
    }
}

void AnimationReader::note_node(std::size_t index, std::string& name, bool is_root) {
    if (names_.empty()) return;
    const auto entry = names_.find(index);
    if (!is_root) {
        // The insertion comes before the test of `entry`, so the names of unregistered nodes are
        // claimed too. If "Arm" is taken, registered node 7 becomes "Arm#7", and without a name it
        // becomes "#7"; an unregistered node keeps what it has.
        while ((name.empty() || !taken_.insert(name).second) && entry != names_.end())
            name += fmt::format("#{}", index);
    }
    // The empty name stands for the root, whose own name `read_model` sets afterwards.
    if (entry != names_.end()) entry->second = is_root ? "" : name;
}

std::shared_ptr<const Skin> AnimationReader::skin(const Json& index) {
    if (index.is_null()) return nullptr;
    std::shared_ptr<Skin>& skin = skins_[whole(index)];
    if (!skin) skin = std::make_shared<Skin>();
    return skin;
}

std::vector<ClipPtr> AnimationReader::finish() {
    for (const auto& [index, skin] : skins_) read_skin(document_.element("skins", index), *skin);
    std::vector<ClipPtr> clips;
    for (const Json& animation : member(document_.json(), "animations")) clips.push_back(read_clip(animation));
    return clips;
}

void AnimationReader::read_skin(const Json& json, Skin& skin) {
    for (const Json& joint : member(json, "joints")) {
        const std::optional<std::string>& name = names_.at(whole(joint));
        if (!name) throw Error("the joint {} is not in the scene", whole(joint));
        document_.charge(name->size() + sizeof(Mat4));
        skin.joints.push_back(*name);
    }
    const Json& matrices = member(json, "inverseBindMatrices");
    skin.inverse_binds =
        matrices.is_null() ? std::vector(skin.joints.size(), Mat4(1)) : mirrored(document_.floats<Mat4>(matrices));
    // Surplus matrices are accepted; too few would leave a joint without its partner at the same
    // position.
    if (skin.inverse_binds.size() < skin.joints.size()) throw Error("a skin has fewer matrices than joints");
}

/// Channels that move nothing in this scene, and those of morph targets, are left out.
ClipPtr AnimationReader::read_clip(const Json& json) {
    AnimationClip clip{.name = text(json, "name"), .loop = flag(member(json, "extras"), "loop")};
    for (const Json& channel : member(json, "channels")) {
        const Json& target = member(channel, "target");
        const std::optional<std::string>& name = names_.at(whole(target, "node", SIZE_MAX));
        if (!name || text(target, "path") == "weights") continue;
        document_.charge(name->size() + sizeof(Curve));
        const Json& sampler = member(json, "samplers").at(whole(member(channel, "sampler")));
        Curve curve{
            .target = *name,
            .property = named(kPropertyNames, target.at("path"), Curve::Property::Position),
            .interpolation = named(kInterpolationNames, member(sampler, "interpolation"), Curve::Interpolation::Linear),
            .times = document_.floats<float>(member(sampler, "input"))};
        curve.values = read_values(document_, member(sampler, "output"), curve.property);
        for (Vec4& value : curve.values) value = mirrored(value, curve.property);
        curve.check();
        clip.curves.push_back(std::move(curve));
    }
    return std::make_shared<const AnimationClip>(std::move(clip));
}

}  // namespace tamri::gltf
