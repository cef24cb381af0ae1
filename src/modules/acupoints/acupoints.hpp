#pragma once

#include "data/records/content.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/ui/controls.hpp"
#include "modules/acupoints/acupoint_model.hpp"
#include "modules/shared_steps.hpp"

namespace tamri {

/// The controller of the acupoint scene: it shows a content's points and meridians on the body, and answers taps, the
/// host's commands and the scene's buttons.
///
/// Its start is in acupoints.cpp, picking and searching in selection.cpp, and the buttons in display.cpp.
class acuTEST : public Component {
public:
    static inline Handle<acuTEST> Instance;
    /// The content with all meridians, which shows the boards of one meridian at a time.
    static constexpr const char* kWholeBody = "AA0100000N";

    // Set by the scene.
    std::function<Node&()> acuProfeb;  ///< builds the acupoint model; it may throw
    MaterialPtr selectSphere, yellowSphere, blueSphere;
    Handle<ui::Button> xuemingBtn, chiduBtn, jiegouBtn, jingluoBtn, neibuBtn;
    Handle<ui::Button> zhenjiuButton, YincangBut, muscleBut, ResetBtn;
    Handle<Node> rightMenu, rightMenuParent, neibuBtnGo, changeJingLuoBtn;
    Handle<Node> button;  ///< shown whenever a point is reported
    Handle<Camera> UICamera;
    std::vector<std::string> neibuModelList;  ///< "name:flag"; if empty, the content's row gives it
    // A scene may do without these.
    Handle<Node> ToggleUI, MessageUI, infoShowBG;
    Handle<ui::Label> infoShowText;
    std::string namessss;
    bool showssss = false;

    // The model, and what the content uses of it.
    Handle<Node> xuemai, jingluo, chiduModel, jiegouModel;
    NodeList acuLine, daAcuLine;
    NodeList qiu, sbgs, zhens;  ///< spheres, boards and needles
    NodeList chidus, biaozhus;  ///< measurement parts and landmarks
    std::vector<std::string> yincanglis;

    Handle<AcuPointInfo> thisacu, oldAcu;
    bool islast = false;                      ///< the selection repeats the one before it
    std::vector<AcuNounSubmodel> thisxuemai;  ///< the selected point's meridian, in the whole-body content
    std::string thisaculineName;              ///< the highlighted meridian, with its line and that line's twin
    Handle<Node> thisACUline, thisDAACUline;

    bool isinitdown = false;
    bool iszhenjiu = false;       ///< needling
    bool isyincang = false;       ///< the structures that lie over the points are hidden
    bool isyincangMuscle = true;  ///< the muscles that cover the point are shown
    bool isShowNeibu = false;     ///< the internal view
    bool isShowJingluo = true;    ///< all lines are shown
    bool isshowjingluo = false;   ///< one meridian is highlighted
    bool isshowPaizi = false, isshowchidu = false, isshowjiegou = false;
    bool isSelectChidu = false, isSelectbiaozhi = false;
    bool isneedchangecamera = true;

    void awake() override;
    void start() override;
    void update() override;

    void acuinit() { ACUInit(); }
    void ACUInit();

    // Selection

    /// Selects the point whose sphere has that name, and turns the camera to it.
    void SearchAcuEvent(const std::string& acuname);
    /// Resets the scene, highlights the meridian of that id, and turns the camera to it.
    void SearchJingluoEvent(const std::string& acuname);
    /// Tells the host of the selected point again.
    void SendMessageTORN();
    void ShowMessage(bool notpoint);
    /// Brings needles, boards, muscles and the highlight into line with a new selection.
    void changeSelect();
    void changeCamera();
    /// Takes the mark off the measurement parts.
    void initchidu();
    /// Takes the mark off the landmarks.
    void initbiaozhi();

    // The buttons

    void showPaizi();
    void ShowChidu();
    void Showjiegou();
    void ShowJingluo();
    void zhenjiumoshi();
    void yincang();
    void yincangevent();
    /// Hides or shows the muscles that cover the selected point, or with `isold` the one before it.
    void yincangMuscle(bool isold);
    void ShowNeiBu();
    /// Brings the module, but not the body's structures, back to its start.
    void initacu();

    // Further commands of the host

    /// `data` is {"ID": a meridian's id, "Type": "true" or "false"}.
    void HideORShowJingMai(const std::string& data);
    void SearchXueMaiEvent(const std::string& acuname, bool isshow);
    void HideORShowRightMenu(bool isshow);
    /// Lets go of what depends on the selected point, whose meridian is being hidden.
    void InitZhen();

    // For a scene to bind if it likes

    /// Shows the selected point's needle among its surroundings, with all else faded.
    void ShowACU();
    // With a true argument these show, fade or hide the muscles that cover the selected point.
    void normal(bool chosen);
    void fide(bool chosen);
    void hidi(bool chosen);
    /// Shows the point's name (0), properties (1), location (2), indications (3) or method (4) in `MessageUI`.
    void changeMessage(int num);
    void xueweimoshi();
    void ClickAcu(const AcupointInfo& record);
    void test() { SearchXueMaiEvent(namessss, showssss); }
    static void acuDataCopy(AcuPointInfo& point, const AcuSubmodel& record);

private:
    static bool whole_body();
    /// The rows of a content or meridian, in the table's order.
    std::vector<AcuNounSubmodel> points_of(const std::string& owner) const;
    std::optional<AcuLine> line_of(const std::string& meridian) const;
    static std::optional<GetStructList> structure_row(const std::string& id);
    static void enable(ui::Button* control, bool enabled);

    void take_model();
    void take_point(const AcuNounSubmodel& row);
    void collect_covering_structures();

    void pick();
    void mark(Node& part, const char* event, const char* key);
    void release_point();
    void select(AcuPointInfo& point);
    void follow_up();
    void follow_meridian();
    void end_highlight();
    void follow_authoring_keys();

    bool has_needle(const AcuPointInfo& point) const { return first_named(zhens, point.zhen) != nullptr; }
    void paint_normal(const AcuPointInfo& point) const;
    // These two act on every sphere of the point.
    void show_needles(const AcuPointInfo& point, bool shown) const;
    void show_spheres(const AcuPointInfo& point, bool shown) const;
    void offer_muscle_button();
    void withdraw_muscle_button();
    std::vector<std::string> covering_structures() const;
    void show_internal_view();
    void settle_latecomers();
    void hide_meridian_point(const AcuNounSubmodel& row);

    std::vector<AcuNounSubmodel> point_rows_;
    std::vector<AcuLine> line_rows_;
    /// What the muscle button has hidden, and has to bring back whichever point is selected by then.
    std::vector<std::string> hidden_muscles_;
    bool second_stage_wanted_ = false;
};

}  // namespace tamri
