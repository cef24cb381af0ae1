#pragma once

#include <map>

#include "engine/ui/controls.hpp"
#include "viewer/model.hpp"

namespace tamri {

/// The structures of one level of a group.
struct RightMenuLayer {
    std::vector<Handle<Model>> models;
};

/// An anatomical group, such as the muscles, in layers that are taken away from the highest down.
struct RightMenuGroup {
    std::string groupName;
    int currentlayerNo = 0;
    int minlayerNo = 0;  ///< the level at which all are away
    int maxlayerNo = 0;
    std::map<int, RightMenuLayer> layers;
    // Emptied once the two pictures in use are made.
    std::string addImage_base64, removeImage_base64, normalImage_base64, disableImage_base64;
    TexturePtr addImage, removeImage;
};

/// One button of the layer menu. Taps take its group's layers away one by one, and then bring them back.
class RightMenuItem : public Component {
public:
    static constexpr float FrameLength = 0.5f;  ///< seconds between looks at what is on view

    Handle<ui::Picture> image;
    Handle<ui::Panel> blueImgeTf;  ///< the bar that shows how much is on view
    RightMenuGroup rmg;
    bool isAdd = false;  ///< the next step brings a layer back

    /// Destroys the button if the group has no layers or a picture is damaged.
    void InitRightMenuItem(RightMenuGroup group);
    /// One step, which can be undone unless `flag` is set.
    void ChangeLayer(bool flag);
    // Only the button named `itemName` acts. Both also arrive as named messages.
    void HideAllLayer(const std::string& itemName);
    void ShowAllLayer(const std::string& itemName);
    /// The structures of level 1; of the bone group, the skeleton.
    std::vector<Model*> getguge() const;
    void RefreshImage();
    /// The highest level with a structure that is on view and not selected.
    int getCurrentMaxLayer() const;

    void update() override;
    bool receive(std::string_view message, const std::any& argument) override;

private:
    void show_level(int level);
    /// Returns whether the level changed.
    bool step();
    void addLayer();
    void removeLayer();

    float AccumilatedTime = 0;
    bool isInit = false;
};

/// The layer menu, on the node "RightMenuManager": a column or grid of the scene's, which it fills with buttons. It
/// follows the model manager's signals from the moment it is made, also while the node is switched off (as some scenes
/// keep it while they load), and then acts on its buttons whether they are on view or not.
class RightMenuManager : public Component {
public:
    static constexpr Vec2 kButtonSize{128, 148};

    RightMenuManager();

    std::string db_name;

    /// Replaces the buttons by one for each group of `rmids` that has structures in the scene.
    void InitRightMenuManager(const std::vector<std::string>& rmids, const std::string& database);
    /// The same from the last database, one group a frame.
    Task<> InitRightMenuManagerAsync(std::vector<std::string> rmids);

private:
    Handle<RightMenuItem> add_button(RightMenuGroup group);
    std::vector<RightMenuItem*> buttons() const { return node().all_in_tree<RightMenuItem>(Inactive::Include); }
};

}  // namespace tamri
