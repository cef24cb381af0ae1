#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"

// Small aids for those who prepare content.
namespace tamri {

/// Chooses the background, and marks the choice with one of its frames.
class FlameChoose : public Component {
public:
    std::vector<Handle<Node>> flames;  ///< for white, grey and black
    Handle<Camera> BgCamera;
    Handle<Node> SettingPanel;
    Color huise = rgb(0x323232);

    /// "white", "huise" (grey) or "black". Any text closes the settings panel.
    void ChangeBackground(const std::string& curColor);
    void ControllFlameArray(int flameID);
};

/// Gives a renderer's own material another main texture.
class SwapTexture : public Component {
public:
    Shader _shader = Shader::Crossfade;
    Handle<MeshRenderer> _target;

    /// `onComplete` gets true a frame later, once the new texture has been drawn.
    void Swap(TexturePtr tex, std::function<void(bool)> onComplete = {});

private:
    Task<> StartChange(MaterialPtr transition, std::function<void(bool)> onComplete);
};

/// At the start, hangs each left-side node of `jjjjj` under its namesake of `ggggg`, and that under its own third
/// child. Names match when their first and last parts, between "_", do.
class pinggedetou : public Component {
public:
    std::vector<Handle<Node>> jjjjj, ggggg;

    void start() override;
};

/// At the start, destroys the right-side nodes of `quyu`: those whose name has "R" as its second part.
class clearname : public Component {
public:
    std::vector<Handle<Node>> quyu;

    void start() override;
};

/// The paths of saved states, kept across scenes.
class StateData : public Component {
public:
    static inline Handle<StateData> Instance;

    std::vector<std::string> StatePath;
    bool isReturn = false;

    void start() override;
};

/// Lets archives carry "SwapTexture", "pinggedetou" and "clearname". Their lists are texts of names between commas,
/// which are looked up below the component's node.
void define_authoring_components();

}  // namespace tamri
