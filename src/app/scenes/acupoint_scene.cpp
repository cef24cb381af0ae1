// "NewACU": meridians and acupoints on the body, needling, and the sections through points.
#include "app/scenes/model_scene.hpp"
#include "app/scenes/scenes.hpp"
#include "controls/layer_menu.hpp"
#include "core/global_state.hpp"
#include "core/loading_panel.hpp"
#include "engine/assets/archive.hpp"
#include "engine/scene/scenes.hpp"
#include "modules/acupoints/acupoints.hpp"
#include "modules/acupoints/button_faces.hpp"
#include "modules/acupoints/section_view.hpp"
#include "viewer/scene_models.hpp"

namespace tamri {
namespace {

using namespace ui::theme;
namespace anchor = ui::anchor;

constexpr float kWideCardWidth = 640;
// The number that changeMessage takes for the first tab; the others count up from it.
constexpr int kLocationText = 2;

/// The selected point's name and one of its texts. While needling it also names the structure that was tapped.
class PointCard : public Component {
public:
    Handle<Node> card;
    Handle<ui::Label> name, meridian, structure;
    std::map<int, Handle<ui::Button>> tabs;

    // The choice is remembered, so if the reader turns to "Uses" and then picks another point,
    // that point opens on "Uses" too.
    void turn_to(int text) {
        text_ = text;
        for (const auto& [number, tab] : tabs) tab->set_on(number == text);
        acuTEST::Instance->changeMessage(text);
    }

    void late_update() override {
        const AcuPointInfo* point = acuTEST::Instance->thisacu;
        card->set_active(point != nullptr);
        // The exchange stores the new pointer on every frame, also when it is null. Going from a
        // point to none and back to the same point therefore fills the card again, while staying
        // on it does nothing.
        if (std::exchange(point_, point) != point && point) {
            // In English the code is the name that a reader knows the point by.
            name->set_text(
                {fmt::format("{}  {}", point->name, point->code), fmt::format("{}  {}", point->code, point->name)});
            // The dot is added only when there is a second part: "A" and "B" give "A · B", "A" and
            // an empty text give "A".
            meridian->set_text(point->guijing + (point->texing.empty() ? "" : " · ") + point->texing);
            turn_to(text_);
        }
        const Model* tapped = SceneModels::instance ? SceneModels::instance->getLastChoose() : nullptr;
        if (std::exchange(tapped_, tapped) == tapped) return;
        const ModelInfo* info = tapped ? PublicClass::info_of(tapped->name()) : nullptr;
        // Switches the whole row around the label, not just the label, so the label must stay a
        // direct child of that row. A tapped model without an entry hides the row as well.
        structure->node().parent()->set_active(info != nullptr);
        if (info) structure->set_text({info->Chinese, info->English});
    }

private:
    int text_ = kLocationText;
    // This and the next are kept to notice a change; they own nothing.
    const AcuPointInfo* point_ = nullptr;
    const Model* tapped_ = nullptr;
};

// Handed to the controller as a function, so the archive is opened when the controller calls it
// and not while the scene is being built.
Node& build_acupoint_model() {
    const auto model = Archive::open(PublicClass::filePath + kAcupointArchive)->model(kAcupointArchive);
    if (!model) throw Error("the archive {} holds no acupoint model", kAcupointArchive);
    return instantiate(*model);
}

MaterialPtr sphere_material(Color color, float glow) {
    const MaterialPtr material = make_material(color);
    material->set("_Gloss", 0.7f);
    // The fourth component carries the strength of the glow: 0.6 for the selected sphere, 0 for
    // the yellow and blue ones.
    material->set("_Glow", Color(Vec3(color), glow));
    return material;
}

/// The scene's own switches all lead to the controller, and do nothing until it has its model.
Handle<ui::Button> add_switch(Node& parent, const char* name, const ui::Face& face, ui::Action action) {
    return ui::icon_button(parent, name, face, [action = std::move(action)] {
        // Checked at each press, not when the button is made, so the buttons can be built before
        // the model is there.
        if (acuTEST::Instance->isinitdown) action();
    });
}

void add_tools(ModelScene& scene, acuTEST& points, Node& top_right) {
    const LanguageConfig& faces = language();
    // The controller and the toolbar share this one button. Its node name matters:
    // press_reset_button in commands.cpp searches for "ResetButton".
    points.ResetBtn = scene.toolbar.ResetBtn = ui::icon_button(scene.left, "ResetButton", faces.Button_Reset, [&] {
        AcuAnatomy::instance->ShutAcuAnatomy();  // the host can press it while a section is shown
        SceneModels::instance->ResetAllModels(true);
        points.initacu();
    });
    points.jingluoBtn = add_switch(scene.left, "MeridiansButton", faces.jingluoUI[1], [&] { points.ShowJingluo(); });
    points.xuemingBtn = add_switch(scene.left, "NamesButton", faces.sbgUI[0], [&] { points.showPaizi(); });
    points.chiduBtn = add_switch(scene.left, "MeasuresButton", faces.chiduUI[0], [&] { points.ShowChidu(); });
    points.jiegouBtn = add_switch(scene.left, "LandmarksButton", faces.jiegouUI[0], [&] { points.Showjiegou(); });
    points.neibuBtn = add_switch(scene.left, "InnerButton", faces.neibuUI[0], [&] { points.ShowNeiBu(); });
    points.neibuBtnGo = points.neibuBtn->node();

    points.YincangBut = add_switch(top_right, "HideButton", faces.yincangUI[0], [&] { points.yincang(); });
    points.changeJingLuoBtn =
        ui::icon_button(top_right, "SwitchMeridianButton", faces.Button_changemeridians, [&toolbar = scene.toolbar] {
            toolbar.ClickChangeJingmai();
        }).hidden();
}

void add_point_card(acuTEST& points, Node& parent) {
    auto dock = ui::column(parent, "PointDock").align(ui::Align::End, ui::Align::Stretch);
    ui::on_screen_shape(dock, [dock](bool landscape) {
        if (landscape) {
            dock.at(anchor::kBottomRight, {-kMargin, kMargin}).width(kWideCardWidth);
        } else {
            // Landscape has a fixed width of 640 at the bottom right; portrait spans the bottom
            // edge and gives up that width with kFit.
            dock.span(anchor::kBottomLeft, anchor::kBottomRight, ui::Insets::sides(kGap, 0)).width(ui::kFit);
            dock.node().set_local_position({0, kGap, 0});
        }
    });
    auto& look = dock.node().add<PointCard>();
    // The controller is given the whole dock, while PointCard switches the card and the structure
    // row inside it.
    points.button = dock.hidden();

    auto tag = ui::row(dock, "TappedStructure").surface(kSelected).pad(ui::Insets::sides(kMargin, kGap)).hidden();
    look.structure = ui::label(tag, "StructureName", {}, {.size = kSmallSize, .max_lines = 1, .rich = false});

    auto card = ui::card(dock, "PointCard").pad(kMargin).gap(kTightGap + 4);
    look.card = card;
    auto header = ui::row(card, "PointHeader");
    auto names = ui::column(header, "PointNames").gap(0).grow();
    look.name = ui::label(names, "PointName", {}, {.size = kTitleSize, .bold = true, .max_lines = 1, .rich = false});
    look.meridian = ui::label(names, "PointMeridian", {}, {.size = kSmallSize, .color = kAccentText, .rich = false});
    points.muscleBut =
        add_switch(header, "MusclesButton", language().muscleUI[0], [&] { points.yincangMuscle(false); });
    points.zhenjiuButton = add_switch(header, "NeedleButton", language().zhenjiuUI[0], [&] { points.zhenjiumoshi(); });
    // Both buttons start disabled, and nothing in this function enables them.
    points.muscleBut->set_interactable(false);
    points.zhenjiuButton->set_interactable(false);

    points.MessageUI = ui::column(card, "PointMessage");
    ui::label(*points.MessageUI, "PointText", {}, {.size = kSmallSize + 2, .rich = false});
    auto tabs = ui::row(card, "PointTabs").gap(kTightGap);
    const std::tuple<const char*, ui::Phrase> kTabs[] = {
        {"LocationTab", {"定位", "Location"}}, {"UsesTab", {"主治", "Uses"}}, {"MethodTab", {"操作", "Method"}}};
    // The order of kTabs sets the numbers: Location is 2, Uses 3 and Method 4. Each button copies
    // its number, because the counter moves on. A tab put in the middle would shift those after it
    // and change what they ask of changeMessage.
    for (int text = kLocationText; const auto& [name, caption] : kTabs) {
        look.tabs[text] =
            ui::text_button(tabs, name, {.caption = caption}, [&look, text] { look.turn_to(text); }).grow();
        ++text;
    }
}

void add_section_view(ModelScene& scene, acuTEST& points, Node& point_panels) {
    auto& view = points.node().add<AcuAnatomy>();
    // The view is given both groups that a section replaces: the tools on the left and the point
    // panels.
    view.oldLeftUI = scene.left;
    view.oldRightUI = point_panels;

    Node& panels = ui::group(scene.controls, "SectionPanels").hidden();
    view.acuLeftUI = panels;
    auto bar = ui::toolbar(panels, "SectionBar");
    ui::on_screen_shape(bar, [bar](bool landscape) {
        landscape ? bar.at(anchor::kBottomLeft, {kMargin, kMargin}) : bar.at(anchor::kBottom, {0, kMargin});
    });
    view.AcuAnanomyJGBtn =
        ui::icon_button(bar, "SectionLayerButton", language().AcuAnanomyJGUI[1], [&] { view.ShowOrShutAcuAnaJG(); });
    ui::icon_button(bar, "SectionCloseButton", {"close", {"关闭", "Close"}}, [&] {
        // Closes first and then tells the host, in the same order as the command
        // "closeShuXueJiePou".
        view.ShutAcuAnatomy();
        points.SendMessageTORN();
    });
    view.missing_notice = ui::label(panels, "NoSection", {"此穴暂无断面", "There is no section through this point"},
                                    {.color = kMutedText, .align = ui::Align::Centre})
                              .at(anchor::kCentre)
                              .hidden();
    view.loading = make_loading_panel();
}

// The order of the steps matters: the materials and the model function go to the controller first,
// then the parts are built, and each later step uses nodes or buttons made by an earlier one.
void build_acupoint_scene() {
    ModelScene scene = build_model_scene();
    auto& points = make_node("acuTEST").add<acuTEST>();
    points.acuProfeb = build_acupoint_model;
    points.selectSphere = sphere_material(rgb(0xFF2A2A), 0.6f);
    points.yellowSphere = sphere_material(rgb(0xFFD21E), 0);
    points.blueSphere = sphere_material(rgb(0x2F7BFF), 0);
    points.UICamera = scene.gate.uicam;

    add_layer_menu(scene);
    points.rightMenuParent = scene.toolbar.RightMenu;
    // Inactive nodes are searched too, so the menu is found even while hidden. The result is used
    // unchecked, so the menu must already be in the tree.
    points.rightMenu = points.rightMenuParent->first_in_tree<RightMenuManager>(Inactive::Include)->node();

    // All that a section replaces, but for the tools on the left.
    Node& panels = ui::group(scene.controls, "PointPanels");
    // Brought under one node so that a section can replace them together; the point card joins
    // them there. Each part keeps its local placement.
    for (Node* part : {&scene.top_right, points.rightMenuParent.get()}) part->set_parent(&panels, Keep::Local);
    add_tools(scene, points, scene.top_right);
    add_point_card(points, panels);
    add_section_view(scene, points, panels);
    // Only possible after add_point_card, which makes the needle button.
    scene.picker.zhenjiuButton = points.zhenjiuButton.get();
}

}  // namespace

void define_acupoint_scene() {
    define_acupoint_components();
    // Stores the builder under the name that the acupoint guards in commands.cpp compare with, so
    // the two must change together.
    scenes().define("NewACU", build_acupoint_scene);
}

}  // namespace tamri
