#pragma once

#include <map>

#include "data/records/modules.hpp"
#include "modules/labels/label_list.hpp"
#include "modules/labels/mask_picking.hpp"

namespace tamri {

class StartStopTest;

/// A row of the list of muscles.
class StartStopElement : public LabelRow {
public:
    Handle<StartStopTest> test;

    void SetData(const StartStopInfo& info);
    void OnClick() override;
    void ChangeLabelCol();

private:
    StartStopInfo sspinfo;
};

/// The kind "sign_ssp": where muscles start and end on the bones. A tap on either area, or a row, shows the muscle and
/// lights up both.
class StartStopTest : public LabelList {
public:
    static inline Handle<StartStopTest> instance;

    // Set by the scene.
    Prefab SSPElement;  ///< a row with a StartStopElement
    Handle<Node> Parent;
    Handle<ui::Label> ChName, BiName, Description;
    Handle<Node> ExpPanel, MenuPanel, ClearMuscleBtn;

    std::string db_path;
    std::vector<StartStopInfo> sspInfoList;  ///< the muscles that are in the scene's scope
    std::vector<Handle<StartStopElement>> sspEleList;

    void awake() override { instance = this; }
    void start() override;
    void update() override;

    void ReadSSPTable();
    void ReadTexTable();
    void ReadTexture();
    /// Puts the areas on the bones that are shown at the start.
    void GetModel();
    /// Writes the listed muscles back to their table.
    void UpdateSSPTable();

    /// Shows the muscle with its texts, and lights up its two ends.
    void present(const StartStopInfo& muscle);
    void ShowInfo(const StartStopInfo& muscle);
    void ShowMuscle(const StartStopInfo& muscle);
    void ClearMuscle();

    /// Hides the muscles; and, unless exactly one area was tapped since the last time, closes the panels and puts the
    /// areas out.
    void Clear();
    /// Opens or closes the list.
    void OpenSSPList() { MenuPanel->set_active(!MenuPanel->active()); }
    /// After the viewer's reset, which took the masks off: puts those of either kind of content on again.
    void MenuReset();

private:
    /// Returns whether it found a muscle.
    bool pick_at(Vec2 point);
    void close_panels();
    TexturePtr picture(const std::string& name) const;

    MaskPicker masks_;
    std::vector<StartStopPoint> sspList;  ///< of `sspInfoList`
    std::vector<StartStopTex> texInfoList;
    std::map<std::string, TexturePtr> map_dic;  ///< by file name
    int clickTimes = 0;                         ///< coloured samples since the last clear
};

}  // namespace tamri
