// The name plates and the quiz of the main viewer.
#include <algorithm>

#include "app/scenes/mini_map.hpp"
#include "app/scenes/model_scene.hpp"
#include "core/global_state.hpp"
#include "core/settings.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/screen.hpp"
#include "teaching/in_viewer/name_plates.hpp"
#include "teaching/in_viewer/quiz.hpp"
#include "viewer/mini_map.hpp"
#include "viewer/modes.hpp"
#include "viewer/registry.hpp"
#include "viewer/scene_models.hpp"

namespace tamri {
namespace {

using namespace ui::theme;
using ui::Align;
using ui::Emphasis;
namespace anchor = ui::anchor;

// Name plates

/// Draws the plates that are shown, as labels that keep their size and never cover one another.
class PlateLayer : public Component {
public:
    /// `board` is the end of a plate's leader line, and is kept at its label's edge.
    Node& add_label(Node& board) {
        // The board's parent is the plate node, which carries the structure's name, so the caption
        // comes from there. A board must therefore sit directly under a node that is named after
        // its structure.
        const auto label = ui::label(node(), "Plate", structure_caption(board.parent()->name()),
                                     {.size = kSmallSize, .color = kPage, .bold = true, .max_lines = 1, .rich = false})
                               .at(anchor::kCentre)
                               .pad(ui::Insets::sides(kGap, kTightGap))
                               .surface(kText, kSmallRadius);
        // Both ends are kept as handles, so either may be destroyed elsewhere: `late_update` drops
        // the pair before it is used again, and nobody has to unregister a plate.
        plates_.push_back({board, label.box()});
        return label;
    }

    // Pairs with a lost end go first, because `place` dereferences both handles. The rest are
    // placed in the order they were added, each against the rectangles already taken, so an
    // earlier plate keeps its spot and a later one gives way.
    void late_update() override {
        std::erase_if(plates_, [](const Plate& plate) { return !plate.label || !plate.board; });
        std::vector<Rect> taken;
        taken.reserve(plates_.size());
        for (const Plate& plate : plates_) taken.push_back(place(plate, taken));
    }

private:
    // In canvas units, like the width below. `place` multiplies them by the canvas scale, so at a
    // scale of 2 the reach is 220 pixels and the rise 80.
    static constexpr float kReach = 110, kRise = 40;
    /// At each side of the screen, where the tools stand.
    static constexpr float kToolsWidth = 176;

    struct Plate {
        Handle<Node> board;
        Handle<ui::Box> label;
    };

    /// Beside the structure, away from the middle of the screen, and below those in its way.
    Rect place(const Plate& plate, const std::vector<Rect>& taken) const {
        const Camera& camera = *Camera::main();
        const float unit = node().first_upwards<ui::Canvas>()->scale();
        const Vec3 point = camera.world_to_screen(plate.board->parent()->position());
        // Half the label in pixels. The arithmetic below is in screen pixels, while the label's
        // size is in canvas units.
        const Vec2 half = plate.label->size() * unit / 2.f;
        const float side = point.x < screen().size().x / 2 ? -1 : 1;

        // With a screen 1920 wide, a scale of 1 and a label 120 wide, a structure at x = 500 puts
        // the label's centre at 500 - 110 - 60 = 330. One at x = 300 would give 130, which the
        // inset of 176 + 60 raises to 236.
        Vec2 centre = Vec2(point) + Vec2(side * (kReach * unit + half.x), kRise * unit);
        const float inset = kToolsWidth * unit + half.x;
        // The left limit is applied last and so wins on a screen too narrow for both insets.
        // `std::clamp` would not do here, as it is undefined when its lower bound exceeds the
        // upper.
        centre.x = std::max(inset, std::min(centre.x, screen().size().x - inset));
        // Two rectangles overlap when their centres are closer than the sum of their half sizes on
        // both axes; touching edges do not count. The loop after it lowers the label by its own
        // height and a gap until nothing overlaps, and it ends because `taken` is finite and the
        // centre only falls.
        const auto in_the_way = [&](const Rect& other) {
            return glm::all(glm::lessThan(glm::abs(other.centre() - centre), half + other.size() / 2.f));
        };
        while (std::ranges::any_of(taken, in_the_way)) centre.y -= 2 * half.y + kTightGap * unit;

        // The depth test is needed as well as the screen test, since a point behind the camera can
        // still project to a position within the screen.
        const bool in_view =
            point.z > camera.near_plane && Rect{0, 0, screen().size().x, screen().size().y}.contains(Vec2(point));
        plate.label->set_opacity(in_view);
        plate.label->move_to_screen(centre);
        // The edge that faces the structure: for a label on the left `side` is -1, so a centre of
        // 330 and a half width of 60 give 390. The structure's own depth is used to turn this back
        // into a scene position.
        const Vec3 edge = camera.screen_to_world({centre.x - side * half.x, centre.y, point.z});
        // Out of view the board returns to its plate, so that the two ends of the leader coincide.
        plate.board->set_position(in_view ? edge : plate.board->parent()->position());
        return {centre.x - half.x, centre.y - half.y, 2 * half.x, 2 * half.y};
    }

    std::vector<Plate> plates_;
};

/// Has a label in the layer for as long as its plate and its structure are shown.
class PlateBoard : public Component {
public:
    explicit PlateBoard(PlateLayer& layer) : layer_(layer) {}
    void on_enable() override {
        // A label is made anew at each enabling, and `on_disable` destroys it. The layer needs no
        // word of that, because its next `late_update` finds the empty handle.
        if (layer_) label_ = layer_->add_label(node());
    }
    void on_disable() override {
        if (label_) label_->destroy();
    }

private:
    Handle<PlateLayer> layer_;
    Handle<Node> label_;
};

/// A plate for each structure of the scene, at its centre.
Node& build_plate_template(PlateLayer& layer) {
    constexpr LineRenderer::Style kLeader{.color = kAccentText, .width = 3, .width_in_pixels = true, .on_top = true};
    Node& root = make_node("NamePlates");
    // Switched off before any board is added, so that building the template does not itself enable
    // boards and put labels on the screen.
    root.set_active(false);
    // These three levels are part of the contract: `make_plates_for_keys` walks down them with
    // `child(0)` three times. They exist even when there are no scene models, so that walk finds
    // an empty list then.
    Node& section = root.add_child("Body").add_child("Catalogue").add_child("Structures");
    if (!SceneModels::instance) return root;
    for (const Model* model : SceneModels::instance->Get_scope_models()) {
        // Two nested nodes share the name. The outer one is the group that the placing keys
        // receive, and the inner one is the plate from which `add_label` reads the caption.
        Node& plate = section.add_child(model->name()).add_child(model->name());
        plate.set_position(model->node().position());
        Node& board = plate.add_child("Board");
        board.add<PlateBoard>(layer);
        Node& line = plate.add_child("Leader");
        line.add<LineRenderer>(kLeader);
        line.add<test>().Pic = board;
    }
    return root;
}

/// Gives the keys a plate for each structure once the scene runs, as its structures are known only then.
Task<> make_plates_for_keys(MOVEpaizi& keys, PlateLayer& layer) {
    // Both references are used again after this wait, so the keys and the layer must outlive it.
    co_await until([] { return PublicClass::appstate == App_State::Running; });
    const Node& plates = build_plate_template(layer);
    // Takes the outer group of each structure, not the plate inside it. This template is built
    // apart from those that `plate_template` makes in `add_name_plates`.
    for (Node* group : plates.child(0).child(0).child(0).children()) keys.go.emplace_back(group);
}

/// The developers' keys for placing plates by hand: N hangs a plate under each of the scene's structures at once, so
/// that their places can be checked together.
void add_plate_keys(ModelScene& scene, PlateLayer& layer) {
    auto& keys = scene.camera.node().add<MOVEpaizi>();
    keys.run(make_plates_for_keys(keys, layer));
}

// The quiz

/// Gathers what tells the learner a picked structure's name.
Node& gather_selection_panels(ModelScene& scene) {
    Node& group = ui::group(scene.controls, "HideAnimUI");
    // The group takes over the rail's place among its siblings. This has to be read before the
    // next line moves the rail out of `scene.controls`.
    group.set_sibling_index(scene.controls.find("InfoRail")->sibling_index());
    // Both panels must have been built by now, as the result of `find` is dereferenced unchecked.
    // `Keep::Local` leaves their placement relative to the parent as it was.
    for (const char* name : {"InfoRail", "SelectionDock"}) scene.controls.find(name)->set_parent(&group, Keep::Local);
    return group;
}

void build_question_card(ModelScene& scene, TestMode& quiz) {
    static constexpr float kWideWidth = 800;
    const auto card = ui::row(scene.controls, "TestModeUI").pad({kPadding, kGap, kGap, kGap}).gap(kTightGap).surface();
    // An upright screen has it along the bottom beside the mini-map: above the map, it would lie over the legs.
    ui::on_screen_shape(card, [card](bool landscape) {
        // The screen's width in canvas units, the measure that the card's width is given in: 1200
        // pixels at a scale of 2 are 600.
        const float width = screen().size().x / card.node().first_upwards<ui::Canvas>()->scale();
        card.at(anchor::kBottomRight, {-kMargin, kMargin})
            .width(landscape ? kWideWidth : width * (1 - kMiniMapViewport.x) - kMargin - kGap);
    });
    // A width of 0 that may grow gives the texts exactly what the buttons leave over, however long
    // the question is.
    const auto texts = ui::column(card, "QuizTexts").gap(0).width(0).grow();
    quiz.text_Qid = ui::label(texts, "QuizNumber", {}, {.size = kSmallSize, .color = kMutedText});
    quiz.text_ExamTitle = ui::label(texts, "QuizQuestion", {}, {.bold = true});

    // Capturing `quiz` by reference binds the component itself, not this function's parameter, so
    // the handlers stay valid after the return for as long as the component lives.
    quiz.Button_Ok =
        ui::icon_button(card, "QuizOkButton", {"check", {"确定", "OK"}, true}, [&] { quiz.ClickOkBtn(); }).hidden();
    // Reads `splitMode` while the card is being built, so `add_quiz` must have set it before.
    quiz.splitImage =
        ui::icon_button(card, "QuizSplitButton", quiz.splitMode->splits[1], [&] { quiz.splitMode->OpenSplitMode(); });
    ui::icon_button(card, "QuizEndButton", {"flag", {"结束", "Finish"}}, [&] { quiz.BackTest(); });
    quiz.TestModeUI = card.hidden();
}

void build_quiz_results(ModelScene& scene, TestMode& quiz) {
    constexpr float kPercentSize = 160, kListHeight = 560;
    const ui::Window accuracy = ui::dialog(scene.windows, "AccuracyPanel", {"正确率", "Accuracy"});
    quiz.panel_Accuracy = accuracy.root.hidden();
    quiz.text_precent = ui::label(accuracy.body, "Accuracy", {},
                                  {.size = kPercentSize, .color = kAccentText, .bold = true, .align = Align::Centre});
    ui::text_button(accuracy.actions, "WrongDetailsButton", {.caption = {"错题", "Mistakes"}},
                    [&] { quiz.ShowWrongDetails(); });
    ui::text_button(accuracy.actions, "QuizGoOnButton", {.caption = {"继续", "Go on"}},
                    [&] { quiz.HideAccuracyPanel(); });
    ui::text_button(
        accuracy.actions, "QuizLeaveButton", {.caption = {"结束", "Finish"}}, [&] { quiz.BackTest(); },
        Emphasis::Primary);

    const ui::Window wrong =
        ui::dialog(scene.windows, "WrongDetailsPanel", {"答错的结构", "Structures that you missed"});
    quiz.panel_WrongDetails = wrong.root.hidden();
    quiz.errorContent = ui::scroll_view(wrong.body, "WrongList").height(kListHeight)->content();
    // A factory rather than a row: the quiz calls it with the list to fill, and one call adds one
    // row.
    quiz.error_row = [](Node& list) -> Node& {
        return ui::label(list, "WrongRow", {}, {.rich = false}).pad(kMargin).surface(kRaised, kSmallRadius);
    };
    ui::text_button(wrong.actions, "WrongDetailsClose", {.caption = {"返回", "Back"}},
                    [&] { quiz.panel_WrongDetails->set_active(false); });
}

}  // namespace

void add_name_plates(ModelScene& scene) {
    const auto labels = ui::group(scene.canvas, "PlateLayer");
    // First among the canvas's children, so that the tools lie over the labels. With input off, a
    // press on a label goes on to what is behind it.
    labels.node().set_sibling_index(0);
    labels.box().set_takes_input(false);

    auto& layer = labels.node().add<PlateLayer>();
    auto& plates = scene.camera.node().add<EduModel>();
    // Stored as a function, so the template is built when it is asked for and reflects the
    // structures that the scene has at that moment.
    plates.plate_template = [&layer]() -> Node& { return build_plate_template(layer); };
    plates.UIsprite = {ui::Face{"label_outline", {"名牌", "Plates"}}, ui::Face{"label", {"名牌", "Plates"}, true}};
    plates.UIImage = scene.add_more_tool("NamePlateButton", plates.UIsprite[0], [&] { plates.OpenORCloseEdu(); });
    plates.listen(scene.picker.showing_structure, [&](const std::string& name) {
        if (plates.isEduModel) plates.ShowPaizi(name);
    });
    plates.listen(scene.toolbar.scene_was_reset, [&] { plates.InitPaizi(); });
    plates.listen(scene.toolbar.quitting, [&] { plates.DelectPai(); });
    if (settings().development) add_plate_keys(scene, layer);
}

void add_quiz(ModelScene& scene) {
    auto& quiz = scene.camera.node().add<TestMode>();
    quiz.HideAnimUI = gather_selection_panels(scene);
    quiz.LeftButtons = scene.left;
    quiz.Button_search = scene.top_right;
    quiz.resetBtn = scene.toolbar.ResetBtn;
    // `SplitMode` must already be on the camera's node. This line has to stay ahead of
    // `build_question_card`, which uses the handle at once.
    quiz.splitMode = scene.camera.node().require<SplitMode>();
    quiz.testButton = scene.add_more_tool("QuizButton", {"school", {"测验", "Quiz"}}, [&] { quiz.EnterTestMode(); });
    build_question_card(scene, quiz);
    build_quiz_results(scene, quiz);
    quiz.listen(scene.picker.picked, [&](const std::string& name) { quiz.ShowOKBtn(name); });
    // Without questions the button is not activated here. Otherwise that is put off until after
    // this call, when the scene has been put together.
    if (!TestMode::question_list().empty()) quiz.after(0, [&] { quiz.testButton->set_active(true); });
}

}  // namespace tamri
