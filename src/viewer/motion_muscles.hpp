#pragma once

#include <array>
#include <map>

#include "engine/render/material.hpp"
#include "engine/ui/controls.hpp"

// Which parts of an animated model a movement shows, and which of its muscles are lit.
namespace tamri {

struct MotorAnatomy;
class UIFunction;

/// The textures of a model's body regions, as its archive stores them.
struct TextureData : Component {
    std::vector<TexturePtr> textures;
};

/// Teaches the engine the component kind "TextureData". Call it before any archive is instantiated.
void define_motion_components();

/// A muscle that takes part in the movement.
struct MuscleData : Component {
    MaterialPtr localMaterial;
    MaterialPtr highLightMaterial;  ///< null if its own material belongs to no region
    bool isHighLight = false;
    bool ismain = false;
    ui::Phrase CngName;
    Handle<ui::Button> button;

    void set_highlight(bool on);
};

/// The list of the muscles' names. A tap on one switches its highlight.
class CreateUI : public Component {
public:
    static constexpr float kRowHeight = 100;

    /// A Button with a Label as its first child and an Icon as its second.
    Prefab button_template;
    Handle<Node> muscleNameParent;
    Handle<ui::Box> muscleShowButton;  ///< the frame, whose height follows the list
    Handle<ui::Label> tittleText;
    std::array<const char*, 4> buttonImage{};  ///< icons: main lit, secondary lit, main plain, secondary plain
    std::array<Color, 3> buttonColor{};        ///< main lit, secondary lit, plain

    /// The main muscles start lit.
    void InitMuscleNameUI(const std::vector<MuscleData*>& main, const std::vector<MuscleData*>& secondary);
    void HighLightMuscleClike(MuscleData& muscle, ui::Button& button);

private:
    void add_button(MuscleData& muscle);
    void dress(ui::Button& button, const MuscleData& muscle) const;
};

/// Shows the parts of the model that a movement names, and passes taps on its muscles to the name list.
class showMode : public Component {
public:
    static constexpr std::size_t kRegions = 8;
    /// The names to show for muscles, by their nodes' names.
    using MuscleNames = std::map<std::string, ui::Phrase>;

    std::array<MaterialPtr, kRegions> mainHighLightMaterials;
    std::array<MaterialPtr, kRegions> secondaryHighLightMaterials;
    std::string fa;  ///< list of the nodes that always stay on
    Handle<CreateUI> createUI;
    Handle<UIFunction> uiFunction;

    void Init(Node& model, const MotorAnatomy& movement, MuscleNames names);
    /// Leaves the model for the next scene: nothing lit, and every node on.
    void closeSence();

    void update() override;

private:
    void take_region_textures(const Node& model);
    MuscleData& addMuscleData(Node& child, bool ismain);

    MuscleNames names_;
    std::vector<Handle<Node>> muscle;
    std::optional<Vec2> tap_start_;  ///< while a touch may still be a tap
};

}  // namespace tamri
