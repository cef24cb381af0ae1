#pragma once

#include <map>
#include <optional>

#include "controls/picker.hpp"

namespace tamri {

class SignElement;

/// The number on a label plane. It faces the camera, and is as large as its plane. Its node is named by the label's
/// index, and has a MeshRenderer.
class TextureIcon : public LabelTexts {
public:
    Handle<SignElement> whichSign;

    void start() override;
    void late_update() override;
    void on_destroy() override;

    void stand_clear(const Camera& camera, std::vector<Vec3>& placed);
    /// Marks its row and itself, and takes the camera's pivot to it.
    void PointerClick();
    void HightMaterial(const std::string& name);
    void NormalMaterial();

private:
    bool was_clicked() const;

    float size_ = 0;  ///< of a side, in its plane's units
    std::optional<Quat> faced_;
    Handle<MeshRenderer> plane_look_;  ///< switched off while the icon's disc stands for it
    Handle<MeshRenderer> disc_;
};

/// A row of the numbered list. Its node has a ui::Button.
class SignElement : public Component {
public:
    static constexpr Color blue{0, 1, 1, 1};

    // Set by the row's template.
    Handle<ui::Label> Text, Label;  ///< the English name; the number and the Chinese name
    Handle<ui::Picture> image;

    std::string num;
    std::string _name;
    Handle<TextureIcon> whichSignIcon;

    void start() override;
    /// Has the picker choose the row's plane, and turn to it.
    void OnClick();
    void IsChoosed(bool chosen);
    /// Shows the packaged picture of that name, which is a number.
    void ChangeTextureUI(const std::string& name);
};

/// The kind "sign": loads a prepared model of a body region with label planes, and numbers and lists them. The picker
/// answers taps on the planes. It sits on the main camera.
class ShowSignModel : public Component {
public:
    /// The texts of every mesh of the label models that have been loaded in this run, by the mesh's name.
    static std::map<std::string, ModelInfo> sign_info_dic;
    /// Those of the current model's first structure.
    static std::optional<ModelInfo> littleMapInfo;

    // Set by the scene.
    Handle<Node> SignElement_parent;
    Prefab Bookmark;  ///< a row with a SignElement

    Handle<Node> CurrentObj;

    void awake() override;
    void late_update() override;

    /// Loads the model for the current App's `struct_name`, in place of any earlier one; neither argument is used.
    /// What is missing is logged, and the scene runs all the same.
    void Load_ps(const std::string& downLoad_name = {}, const std::string& ab_path = {});
    void DestroyCurrentSign();
    /// Shows the whole model from the front.
    void frame_model() const;

private:
    void read_textures();
    void load_model(const std::string& signId);
    void collect_texts();
    void share_materials();
    void CreateSignList();
    void add_label(Node& plane, std::size_t index);

    std::vector<Handle<MeshCollider>> psmodel;
    std::map<std::string, std::string> name_texture_dic;  ///< structure to texture
    std::map<std::string, TexturePtr> texture_list;
};

}  // namespace tamri
