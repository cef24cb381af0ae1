#pragma once

#include "engine/render/material.hpp"
#include "engine/scene/node.hpp"

namespace tamri {

/// One structure of the body: its display flags, its materials, and the switches of which every display operation is
/// made. Its node's name is the structure's name.
class Model : public Component {
public:
    // From the archive.
    bool isIndependent = false;
    bool isEmpty = false;
    MaterialPtr normalMat;
    MaterialPtr translucentMat;
    MaterialPtr highlightMat;
    MaterialPtr sspMat;  ///< the look in the origin and insertion mode

    bool isTranslucent = false;
    bool isActive = true;
    bool isSeleted = false;
    bool isSignShow = false;
    bool isIgnore = false;  ///< closed by name: the layer menu leaves it alone

    Handle<Node> parent;
    Vec3 pos{0};

    // Each of these three does nothing without its material.
    void BecomeNormal();
    /// Leaves `isSeleted` as it is.
    void BecomeTranslucent();
    void BecomeHight();

    // Showing and hiding leave the material alone.
    void BecomeDisplay() { set_shown(true); }
    void BecomeHide() { set_shown(false); }
    void set_shown(bool shown);

    /// The look under a hovering pointer. The flags stay, so that `restore_look` can undo it.
    void BecomeMouseColor();
    /// Puts on the material that the flags stand for.
    void restore_look();

    void ChangeMaterial() { ChangeMaterial(sspMat); }
    void ChangeMaterial(const MaterialPtr& mat);

    // These change a copy of the material that is the structure's own. The colours also arrive as named messages.
    void ChangeShader(TexturePtr maintex, TexturePtr masktex);
    void ChangeChoseColor(Color chosCol);
    void ChangeResColor(Color resCol);
    void ChangeHightColor(Color hightCol);

    /// Remembers the parent, and marks the structure as shown for a label.
    void BeSignShow();
    /// The same, and remembers the position too.
    void set();
    /// Goes back to the parent and position that `set` remembered.
    void setParent();

    bool receive(std::string_view message, const std::any& argument) override;

private:
    bool wear(const MaterialPtr& material);
    Material& own_material();
};

/// Those of `handles` that still exist.
std::vector<Model*> living(const std::vector<Handle<Model>>& handles);

/// Makes `node`, which has a MeshRenderer, a structure. A missing normal look is the renderer's material; the other
/// two are derived from the normal one, and shared by all structures that share that.
Model& add_model(Node& node, MaterialPtr normal = nullptr, MaterialPtr translucent = nullptr,
                 MaterialPtr highlight = nullptr);

/// Teaches the engine the component kind "Model" of the archives. Call it before any archive is instantiated.
void define_model_component();

}  // namespace tamri
