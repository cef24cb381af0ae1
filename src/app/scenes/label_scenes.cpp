// "UI_sign_all" with its three kinds of label list, and "UI_sign" with numbered labels.
#include "app/scenes/label_scenes.hpp"

#include "app/scenes/model_scene.hpp"
#include "app/scenes/scenes.hpp"
#include "core/language.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/scenes.hpp"
#include "modules/labels/acupoint_labels.hpp"
#include "modules/labels/muscle_attachments.hpp"
#include "modules/pronunciation/english_speak.hpp"
#include "viewer/cursor.hpp"
#include "viewer/scene_models.hpp"

namespace tamri {
namespace {

using namespace ui::theme;
namespace anchor = ui::anchor;

// An upright screen has the list at its right and the explanation along its bottom; a wide one has one on either side.
// So both can be open, and the middle is left to the body.
constexpr float kToolsDrop = kMargin, kWideToolsDrop = 60;  // level with the title
// List widths for an upright and a wide screen.
constexpr float kListWidth = 304, kWideListWidth = 460;
// The first is a height and the second a width, as the explanation lies along the bottom of an
// upright screen and down the left side of a wide one. build_list reads the height too, to end
// above the explanation.
constexpr float kExplanationHeight = 500, kWideExplanationWidth = 560;
constexpr float kSphereSize = 0.048f;
constexpr Color kSphereGlow = rgb(0xFFE0A0, 0.35f);

// The distance from the top edge to where a card may begin: the drop of the tool row, one button's
// height and a margin. The lists, the wide explanation and the legend share it, so moving the
// tools moves them too.
float below_tools(bool landscape) {
    return (landscape ? kWideToolsDrop : kToolsDrop) + kIconButtonSize.y + kMargin;
}

/// A card in `rail` that is as high as its content, but no higher than the rail.
ui::Widget<> fitting_card(Node& rail, const std::string& name) {
    constexpr float kAllSpareRoom = 1e4f;
    // The spacer's huge weight takes practically all spare height, which leaves the card at the
    // height of its content. When the content is higher than the rail, there is no spare height to
    // share and the card stops at the rail. The gap is zero so that the empty spacer costs no
    // room.
    ui::spacer(ui::widget(rail).gap(0)).grow(kAllSpareRoom);
    return ui::card(rail, name).grow();
}

// `panel` is the card that gets shown and hidden; `rows` is the scrolled content inside it, where
// a controller puts its rows.
struct ListPanel {
    Node& panel;
    Node& rows;
};

// The card and the three labels that a controller writes to. The members are references, so an
// Explanation can be copied freely but has to be complete from the start.
struct Explanation {
    Node& panel;
    ui::Label &name, &subtitle, &text;
};

/// What every label interface has.
struct LabelInterface {
    Node& root;
    Node& tools;  ///< a row of icon buttons at the top right
    Explanation explanation;
};

// Builds the card closed. A click on a list row opens it through row_template, and its own close
// button hides it.
Explanation build_explanation(Node& parent) {
    const auto rail = ui::column(parent, "ExplanationRail");
    const auto card = fitting_card(rail, "ExpPanel").pad({kPadding, kGap, kGap, kMargin}).gap(kTightGap).hidden();
    const auto header = ui::row(card, "Header");
    const auto names = ui::column(header, "Names").gap(0).grow();
    // The name stays on one line and shrinks to fit, while the subtitle may take two. Both switch
    // rich text off, so that markup characters in a name are shown as they are.
    const ui::TextStyle title{.size = kTitleSize, .bold = true, .max_lines = 1, .shrink = true, .rich = false};
    const ui::TextStyle subtitle{.size = kSmallSize, .color = kAccentText, .max_lines = 2, .rich = false};
    // The long text sits in a scroll view, so a long note scrolls once the card has reached the
    // height of its rail.
    const Explanation explanation{
        card, *ui::label(names, "LabelName", {}, title), *ui::label(names, "LabelSubtitle", {}, subtitle),
        *ui::label(ui::scroll_view(card, "LabelNote")->content(), "LabelText", {}, {.size = kSmallSize})};
    ui::icon_button(header, "ExpPanelClose", {"close"}, [card] { card.hidden(); });

    // A wide screen fixes the width and stretches the rail from the bottom edge to the tools. An
    // upright one stretches it across the screen and fixes the height. Both branches set span,
    // size and position, so nothing is left over from the other shape.
    ui::on_screen_shape(rail, [rail](bool landscape) {
        if (landscape) {
            rail.span(anchor::kBottomLeft, anchor::kTopLeft, {.top = below_tools(true), .bottom = kMargin});
            rail.width(kWideExplanationWidth).node().set_local_position({kMargin, 0, 0});
        } else {
            rail.span(anchor::kBottomLeft, anchor::kBottomRight, ui::Insets::sides(kGap, 0));
            rail.size(ui::kFit, kExplanationHeight).node().set_local_position({0, kGap, 0});
        }
    });
    return explanation;
}

/// For an explanation whose subtitle is an English name: it leads in English, and can be heard.
void add_label_speaker(const Explanation& explanation) {
    // Finds the header by the name that build_explanation gave it, so the two have to be changed
    // together. The speaker takes its words from the subtitle label, which therefore has to hold
    // the English name.
    ui::lead_in_language(explanation.name, explanation.subtitle);
    add_speaker(*explanation.panel.find("Header"), 1, &EnglishSpeak::PlaySignAudio).signenglish = explanation.subtitle;
}

// Gives the tool row and the explanation one common root, so that hiding this root hides the whole
// interface.
LabelInterface build_interface(Node& parent, const std::string& name) {
    Node& root = ui::group(parent, name);
    const auto tools = ui::row(root, "LabelTools");
    ui::on_screen_shape(tools, [tools](bool landscape) {
        tools.at(anchor::kTopRight, {-kMargin, landscape ? -kWideToolsDrop : -kToolsDrop});
    });
    return {root, tools, build_explanation(root)};
}

// Builds a list card down the right edge. The controllers fill the returned `rows`; the card is
// left open here, and callers that want it closed switch it off themselves.
ListPanel build_list(Node& parent, const std::string& name) {
    const auto rail = ui::column(parent, name + "Rail");
    const auto card = fitting_card(rail, name).pad(kGap);
    // fitting_card puts its spacer first, which rests a card on the bottom of the rail, as the
    // explanation does. Moving the card ahead of the spacer hangs the list from the top, just
    // below the tools.
    card.node().set_sibling_index(0);
    const auto view = ui::scroll_view(card, name + "Scroll");
    ui::widget(view->content()).gap(kTightGap);
    ui::on_screen_shape(rail, [rail](bool landscape) {
        // An upright list ends above the explanation: that card begins kGap from the bottom and
        // may be 500 high, and a second kGap parts the two. On a wide screen they are on opposite
        // sides, so a margin is enough.
        const float bottom = landscape ? kMargin : kExplanationHeight + 2 * kGap;
        rail.span(anchor::kBottomRight, anchor::kTopRight, {.top = below_tools(landscape), .bottom = bottom});
        rail.width(landscape ? kWideListWidth : kListWidth).node().set_local_position({-kGap, 0, 0});
    });
    return {card, view->content()};
}

/// It looks on while `list` is open.
ui::Widget<ui::Button> add_list_button(Node& tools, const std::string& name, ui::Phrase caption, Node& list,
                                       ui::Action toggle) {
    const auto button = ui::icon_button(tools, name, {"format_list_bulleted", std::move(caption)}, std::move(toggle));
    // The look is taken from the list itself rather than from a flag set by the click, so it stays
    // right when something else opens or closes the list.
    show_state(*button, [&list] { return list.active(); });
    return button;
}

/// A click also opens the explanation, whose texts the row sets.
template <std::derived_from<LabelRow> Row>
Prefab row_template(const char* name, Node& explanation) {
    // The prefab runs long after this function has returned. It keeps the bare `name` pointer,
    // which is why callers pass string literals, and a reference to the explanation's node, which
    // has to outlive the rows.
    return [name, &explanation](Node& parent) -> Node& {
        const auto button = ui::list_row(parent, name, {}).pad(ui::Insets::sides(kMargin - kTightGap, kTightGap));
        button->set_tint(LabelList::kPlainRow);
        // The row is built with an empty phrase, and inactive nodes are searched too, so the label
        // is found whether or not it is switched on yet.
        auto& caption = *button.node().template first_in_tree<ui::Label>(Inactive::Include);
        caption.set_style({.size = kSmallSize, .max_lines = 3, .shrink = true, .rich = false});
        // The Row component is added while the capture is set up, once for each row and not at
        // each click. OnClick runs first, so the new texts are in place before the card shows.
        button->clicked.connect([&row = button.node().template add<Row>(), &explanation] {
            row.OnClick();
            explanation.set_active(true);
        });
        return button;
    };
}

// Mask labels, and origins and insertions

SignNewTest& add_mask_labels(const LabelInterface& face, const ListPanel& list) {
    // Wires one SignNewTest to the list and the explanation. The controller goes on a child node
    // of its own, so that it can be switched off without hiding the interface, as `waiting` does.
    auto& labels = face.root.add_child("SignNewCtrl").add<SignNewTest>();
    labels.SGNElement = row_template<SignNewElement>("SGNElement", face.explanation.panel);
    labels.sgnParent = list.rows;
    labels.sgnMenuPanel = list.panel;
    labels.sgnExpPanel = face.explanation.panel;
    labels.sgnChName = face.explanation.name;
    labels.sgnEnName = face.explanation.subtitle;
    labels.sgnDes = face.explanation.text;
    ui::icon_button(face.tools, "FrameButton", {"center_focus_strong", {"全貌", "Whole"}}, [&] { labels.MenuReset(); });
    add_list_button(face.tools, "ListButton", {"标签", "Labels"}, list.panel, [&] { labels.OpenSSPList(); });
    return labels;
}

// Explains the two mask colours. The entries use the same constants as the regions' looks, so the
// legend follows a change of colour.
void add_legend(Node& parent) {
    constexpr float kSwatch = 28;
    const auto legend = ui::column(parent, "Legend").pad(kGap).gap(kTightGap).surface(kGlass, kSmallRadius);
    // The legend ignores input, so a drag that begins on it is not held up there.
    legend.at(anchor::kTopLeft, {kMargin, -below_tools(true)}).box().set_takes_input(false);
    const std::pair<Color, ui::Phrase> entries[] = {{kChosenRegionLook, {"起点", "Origin"}},
                                                    {kAnsweringRegionLook, {"止点", "Insertion"}}};
    for (const auto& [color, meaning] : entries) {
        const auto entry = ui::row(legend, "LegendEntry");
        ui::panel(entry, "Swatch", color, ui::Panel::kRound).size(kSwatch, kSwatch);
        ui::label(entry, "Meaning", meaning, {.size = kCaptionSize});
    }
    // The explanation card can cover the same corner on a wide screen. As first child the legend
    // is drawn before its siblings, so an open card lies over it.
    legend.node().set_sibling_index(0);
}

// Wires the controller of origins and insertions. build_label_list_scene calls this for each of
// its kinds, so no list button is added here; the branch that needs one adds it.
StartStopTest& add_attachments(const LabelInterface& face, const ListPanel& list) {
    auto& muscles = face.root.add_child("StartStopCtrl").add<StartStopTest>();
    muscles.SSPElement = row_template<StartStopElement>("SSPElement", face.explanation.panel);
    muscles.Parent = list.rows;
    muscles.MenuPanel = list.panel;
    muscles.ExpPanel = face.explanation.panel;
    muscles.ChName = face.explanation.name;
    muscles.BiName = face.explanation.subtitle;
    muscles.Description = face.explanation.text;
    // Starts hidden; the controller holds the button and can bring it out.
    muscles.ClearMuscleBtn = ui::icon_button(face.tools, "ClearMuscleBtn", {"layers_clear", {"清除", "Clear"}}, [&] {
                                 muscles.Clear();
                             }).hidden();
    return muscles;
}

// Acupoints

Prefab sphere_template() {
    // The mesh and the material are made once and captured by the prefab, so the balls share them.
    // A change to that material would therefore show on each ball.
    const MaterialPtr look = make_material(colors::kYellow);
    look->set("_Glow", kSphereGlow);
    return [mesh = sphere_mesh(0.5f), look](Node& parent) -> Node& {
        Node& ball = parent.add_child("sphere");
        ball.set_local_scale(Vec3(kSphereSize));
        ball.add<MeshRenderer>(mesh, look);
        return ball;
    };
}

// With the anchor at the bottom left and the pivot at the centre, a position measured from the
// lower left corner is where the bubble's middle lands. It ignores input, so it cannot take a tap
// meant for what lies under it.
Node& build_bubble(Node& parent) {
    const auto bubble = ui::row(parent, "showinfoBG")
                            .at(anchor::kBottomLeft)
                            .place([](ui::Placement& p) { p.pivot = anchor::kCentre; })
                            .pad(ui::Insets::sides(kMargin, kTightGap))
                            .surface(kAccent, ui::Panel::kRound)
                            .hidden();
    bubble.box().set_takes_input(false);
    ui::label(bubble, "showTxt", {}, {.size = kSmallSize, .color = kOnAccent, .bold = true, .rich = false});
    bubble.node().set_sibling_index(0);
    return bubble;
}

/// The content has one of the two lists, and opens with it.
class OpeningList : public Component {
public:
    // Which list the content has is read from the two buttons: the list opens whose button is
    // active at this moment. That is why the decision waits for start and is not made while the
    // scene is built.
    void start() override {
        auto& points = node().require<AcupointTest>();
        points.MenuPanel->set_active(points.i->active());
        points.MerPanel->set_active(points.ii->active());
    }
};

AcupointTest& add_acupoints(const LabelInterface& face, const ListPanel& list) {
    const ListPanel meridians = build_list(face.root, "MerPanel");
    // Both lists start closed, as they occupy the same rail area; OpeningList settles later which
    // one shows.
    for (Node* panel : {&list.panel, &meridians.panel}) panel->set_active(false);
    auto& points = face.root.add_child("AcupointCtrl").add<AcupointTest>();
    points.node().add<OpeningList>();
    points.sphere = sphere_template();
    points.acupoint_row = row_template<AcuElement>("ACUElement", face.explanation.panel);
    points.meridian_row = row_template<MerElement>("MerElement", face.explanation.panel);
    points.acuParent = list.rows;
    points.MenuPanel = list.panel;
    points.merParent = meridians.rows;
    points.MerPanel = meridians.panel;
    points.showinfoBG = build_bubble(face.root);
    points.ExpPanel = face.explanation.panel;
    points.acuChName = face.explanation.name;
    points.acuCode = face.explanation.subtitle;
    points.acuDes = face.explanation.text;
    // The handler captures the panel's node and not `list`, which refers to a local of the caller
    // and is gone by the time of a click.
    points.i = add_list_button(face.tools, "i", {"穴位", "Points"}, list.panel,
                               [&panel = list.panel] { panel.set_active(!panel.active()); });
    // Starts hidden, so unless the button is switched on before OpeningList runs, the meridian
    // list stays closed.
    points.ii = add_list_button(face.tools, "ii", {"经络", "Meridians"}, meridians.panel, [&] {
                    points.OpenSSPList();
                }).hidden();
    return points;
}

/// ChooseModel switches the controller on, once the structures are there.
Node& waiting(Component& controller) {
    controller.node().set_active(false);
    return controller.node();
}

// The three kinds share one interface, one list and one explanation. The branch at the end decides
// which controller fills them and which buttons are added.
void build_label_list_scene() {
    ModelScene scene = build_model_scene();
    // Its highlight would take the place of a structure's mask.
    scene.picker.set_enabled(false);
    add_layer_menu(scene);
    add_mini_map(scene);
    build_cursor(ui::group(scene.canvas, "CursorModeCanvas"));

    Node& canvas = ui::canvas("SSPCanvas", ui::Canvas::kDefaultOrder - 1);
    scene.start.ssp_ui = canvas;
    const LabelInterface face = build_interface(canvas, "Labels");
    const ListPanel list = build_list(face.root, "MenuPanel");
    // Built for each kind, not just for muscles, because the reset button below calls this
    // controller too.
    StartStopTest& muscles = add_attachments(face, list);
    scene.start.ssp_ctrl = waiting(muscles);
    scene.toolbar.ResetBtn =
        ui::icon_button(face.tools, "ResetButton", language().Button_Reset, [&muscles, &toolbar = scene.toolbar] {
            toolbar.ResetModel();
            muscles.MenuReset();
        });

    // In the acupoint branch the subtitle holds a code and not an English name, so this branch
    // neither adds a speaker nor swaps the two labels by language.
    if (PublicClass::kind_is("sign_acu")) {
        scene.start.acu_ctrl = waiting(add_acupoints(face, list));
    } else if (PublicClass::kind_is("sign_new")) {
        scene.start.sign_new_ctrl = waiting(add_mask_labels(face, list));
        add_label_speaker(face.explanation);
    } else {
        // The remaining case is the muscles: the labels are ordered by language as in the mask
        // branch, but without a speaker, and the legend comes with them.
        ui::lead_in_language(face.explanation.name, face.explanation.subtitle);
        add_legend(face.root);
        add_list_button(face.tools, "ListButton", {"肌肉", "Muscles"}, list.panel, [&] { muscles.OpenSSPList(); });
    }
}

// Numbered labels

Node& numbered_row(Node& parent) {
    // Prefab for one numbered label, with its two texts stacked in a column and centred along it.
    const auto button = ui::tile(parent, "Bookmark").arrange([](ui::Arrangement& lines) {
        lines = {.kind = ui::Arrangement::Kind::Column,
                 .padding = ui::Insets::sides(kGap, kTightGap),
                 .along = ui::Align::Centre};
    });
    // Just a minimum, so a short label can still be tapped and a long one makes the row higher.
    button.place([](ui::Placement& p) { p.min_size.y = kTouchSize; });
    auto& row = button.node().add<SignElement>();
    row.Label = ui::label(button, "Label", {}, {.size = kSmallSize, .bold = true, .rich = false});
    row.Text = ui::label(button, "Text", {}, {.size = kCaptionSize, .rich = false});
    // Floating takes the picture out of the column, so it lies at the right edge and does not push
    // the texts.
    row.image = ui::picture(button, "Image").floating().at(anchor::kRight).size(kIconSize, kIconSize);
    // Has to follow the three assignments above, so that the row has its parts when it is put into
    // the unchosen state.
    row.IsChoosed(false);
    button->clicked.connect([&row] { row.OnClick(); });
    return button;
}

void build_numbered_label_scene() {
    ModelScene scene = build_model_scene();
    add_mini_map(scene);
    add_help(scene);
    // Has to come before the picker's SignListPanel and SignExplain are read below, because this
    // call is what sets them.
    Node& labels = build_numbered_labels(scene.controls, scene.picker);
    labels.set_active(false);
    scene.start.sign_ui = scene.toolbar.SignModelUi = labels;
    // This scene has no reset button of its own: the button that frames the whole model is handed
    // to the toolbar in that role.
    scene.toolbar.ResetBtn = labels.find_below("FrameButton")->get<ui::Button>();
    scene.toolbar.SignListPanel = scene.picker.SignListPanel;
    scene.toolbar.SignExplain = scene.picker.SignExplain;
    // One grid holds the scene's own buttons and those of the labels.
    for (Node* tool : labels.find("LabelTools")->children()) tool->set_parent(&scene.top_right, Keep::Local);
}

}  // namespace

// The guard is declared first and lives until the return, so it spans the building of the
// interface as well as the wiring of the controller.
Node& build_mask_labels(Node& parent) {
    const WakeLater wake_later;
    const LabelInterface face = build_interface(parent, "MaskLabels");
    add_mask_labels(face, build_list(face.root, "MenuPanel"));
    return face.root;
}

Node& build_numbered_labels(Node& parent, XT_TouchContorl& picker) {
    const LabelInterface face = build_interface(parent, "NumberedLabels");
    const ListPanel list = build_list(face.root, "SignListPanel");
    list.panel.set_active(false);
    // An existing loader is used again, so a second call does not put two of them on the picker's
    // node; it points the one loader at the newest list instead.
    auto& loader = picker.node().get_or_add<ShowSignModel>();
    loader.SignElement_parent = list.rows;
    loader.Bookmark = numbered_row;
    picker.SignListPanel = list.panel;
    picker.SignExplain = face.explanation.panel;
    picker.Sign_Chinese = face.explanation.name;
    picker.Sign_English = face.explanation.subtitle;
    add_label_speaker(face.explanation);
    picker.Sign_Note = face.explanation.text;

    ui::icon_button(face.tools, "FrameButton", {"center_focus_strong", {"全貌", "Whole"}},
                    [&] { loader.frame_model(); });
    add_list_button(face.tools, "ListButton", {"标签", "Labels"}, list.panel,
                    [&panel = list.panel] { panel.set_active(!panel.active()); });
    return face.root;
}

// Registers the builders under their scene names; nothing is built at this point.
void define_label_scenes() {
    scenes().define("UI_sign_all", build_label_list_scene);
    scenes().define("UI_sign", build_numbered_label_scene);
}

}  // namespace tamri
