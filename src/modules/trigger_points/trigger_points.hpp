#pragma once

#include <array>
#include <optional>

#include "data/records/modules.hpp"
#include "engine/assets/node_template.hpp"
#include "engine/ui/controls.hpp"

namespace tamri {

/// The record of the trigger point whose sphere it is on.
class CFDData : public Component {
public:
    std::optional<TriggerSubmodel> triggerSubmodel;
};

/// Shows one trigger point at a time: its sphere, the area to which it refers pain, and its muscles.
///
/// In the kind "cfd" the host names a point and is told its record. In "new_cfd" the learner first taps a region of the
/// skin; the host is told the region and answers with a point.
class CFDControll : public Component {
public:
    static inline Handle<CFDControll> instance;

    // Set by the scene.
    MaterialPtr normalXiaoqiuColor;  ///< of the spheres
    Handle<ui::Button> musclebut, newmusclebut, tongQuBtn, searchBtn;
    std::array<ui::Face, 2> muscleUI, tongQuUI;
    std::array<ui::Face, 4> newmuscleUI;
    std::vector<Handle<Node>> CFDs;  ///< further point objects, if the scene has any
    bool iscanClick = true;

    Handle<Node> qiuP;              ///< the sphere set, once it is loaded
    std::vector<Handle<Node>> qiu;  ///< its spheres; the last child of each is its pain area
    Handle<CFDData> thisqiu;        ///< of the selected point, which has a record
    bool isShowTTQ = true;          ///< the pain areas are on
    bool isShowMuscle = false;
    int newMuscleState = 0;

    /// Selects the point whose sphere has that name.
    void SearchEvent(const std::string& name);
    /// The same for the one point that a content was opened for.
    void ChooseEvent(const std::string& name);
    /// Goes back to the skin, with that region marked.
    void backskinmodel(const std::string& name);
    void initskin();
    void initall();

    /// The next of four views: the skin; the point's muscles; those alone; those among their neighbours again.
    void NewShowMuscle();
    /// Changes between the last two of these.
    void ShowMuscle();
    void ShowTengTongQU();

    /// Shows the structures that cover the selected point.
    void xianshi();
    void initCFD();
    void SearchNewCFD(const std::string& nameS);
    void delectSkin();
    /// Gives every sphere its record at once, which a search otherwise does for one.
    void initData();

    /// Whether a point is on view.
    bool shows_point() const { return thisqiu && thisqiu->node().active(); }
    /// The selected point's record; all its lists are empty when there is none.
    const TriggerSubmodel& selected() const;

    void awake() override;
    void start() override;
    void update() override;

private:
    void initmodel(const NodeTemplate& spheres);
    void choose_entry_point();
    void initqiu();
    void hide_spheres();
    void show_skin(bool shown);
    void collect_regions();
    void tap_region();
    void show_point(const TriggerSubmodel& point);
    /// The selected point's own record, to change; null when there is none.
    TriggerSubmodel* selected_record() const;

    void read_authoring_keys();
    void dbTest();
    void step_authoring_list(int step);
    void store_records();

    std::vector<Handle<Node>> skin;  ///< the regions of "new_cfd"
    Handle<Node> cfdskin;            ///< the skin of "cfd"
    bool isNewCFD = false;           ///< the spheres are loaded
    std::string tapped_region_;
    std::vector<Handle<Node>> cf;  ///< the spheres of that region, for the authoring keys
    int num = 0;
};

}  // namespace tamri
