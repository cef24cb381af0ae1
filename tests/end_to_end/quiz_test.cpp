/*
 * Drives the viewer's quiz and its name plates through taps, host messages and keys, then checks
 * what is on screen against the state of the viewer's singletons. A quiz starts from the More menu
 * and reports inTest; a structure is picked and confirmed with QuizOkButton, answerOk or answerErr
 * comes back, and nextTest from the host brings the next question. The first backTest shows the
 * score and the second leaves the quiz. The expected answer is read from the running quiz, so the
 * tests do not depend on which structures it asks for.
 */
#include "teaching/in_viewer/quiz.hpp"
#include "controls/picker.hpp"
#include "end_to_end/viewer_test.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/ui/box.hpp"
#include "modules/acupoints/world_text.hpp"
#include "teaching/in_viewer/name_plates.hpp"
#include "viewer/modes.hpp"
#include "viewer/scene_models.hpp"

namespace tamri {
namespace {

using namespace testing;

class QuizTest : public ViewerTest {
protected:
    std::string text(const std::string& name) { return widget(name).value("text", ""); }
    // The tools sit behind the More menu, so it has to be opened before each use.
    void use_tool(const std::string& name) {
        tap("MoreButton");
        tap(name);
    }
    /// As a tap does, but also from behind.
    void pick(const std::string& name) {
        // Hands the model straight to the picker instead of tapping a screen position, because a
        // quiz may ask for a structure that others cover.
        XT_TouchContorl::Instance->GiveUiValue_new(SceneModels::instance->ChooseModelByName(name));
        frames(2);
    }
    // Refers to the live question, so its fields change when the next one is generated; copy a
    // name that is needed later.
    static const TestMode::modelTInfo& asked() { return TestMode::instance->currentTestModel; }
    std::vector<std::string> plates() {
        std::vector<std::string> captions;
        // The snapshot is named in the loop header so that it outlives the loop; ranging over a
        // member of a temporary would leave a dangling reference.
        for (const Json seen = look(); const Json& one : seen["widgets"]) {
            if (one["name"] == "Plate") captions.push_back(one["text"]);
        }
        return captions;
    }
};

TEST_F(QuizTest, TheCardLeavesTheLegsClearOnAnUprightScreen) {
    open(kSkeleton);
    use_tool("QuizButton");
    until_event("inTest");
    const Rect card = ui::Box::of(*find_node("TestModeUI")).screen_rect();
    for (const char* bone : {"Fibula_L", "Fibula_R", "Tibia_L", "Tibia_R", "Patella_L", "Talus_L", "Calcaneus_R"}) {
        const Json seen = structure(bone);
        // A hidden bone must stop the test here, since its centre would say nothing about what the
        // card covers.
        ASSERT_TRUE(seen["shown"].get<bool>()) << bone;
        EXPECT_FALSE(card.contains(Vec2(seen["centre"][0].get<float>(), seen["centre"][1].get<float>()))) << bone;
    }
}

TEST_F(QuizTest, TheHostPacesItAndHearsEveryAnswer) {
    open(kSkeleton);
    tap_structure("Femur_L");
    // Outside a quiz a selection offers nothing to confirm.
    EXPECT_FALSE(shows("QuizOkButton"));
    use_tool("QuizButton");
    until_event("inTest");
    for (const char* number : {"第1题", "第2题"}) {
        EXPECT_EQ(text("QuizNumber"), number);
        EXPECT_THAT(text("QuizQuestion"), HasSubstr("结构：" + asked().chName));
        pick(asked().name);
        tap("QuizOkButton");
        // The host may move on only after the verdict, so the event is awaited before nextTest is
        // sent.
        until_event("answerOk");
        host("nextTest");
    }
    tap_structure("Femur_L");  // never asked for
    // The name of a picked bone must not appear during a quiz, although the pick itself is
    // accepted as an answer.
    EXPECT_FALSE(shows_text("左股骨"));
    tap("QuizOkButton");
    until_event("answerErr");
    // The verdict closes the question: there is nothing left to confirm, and the wrong pick loses
    // its highlight.
    EXPECT_FALSE(shows("QuizOkButton"));
    EXPECT_EQ(structure("Femur_L")["look"], "normal");

    host("backTest");
    // Two right out of three is 66.67 percent, which is cut to 66 and not rounded up to 67.
    EXPECT_EQ(text("Accuracy"), "66%");
    tap("WrongDetailsButton");
    // No nextTest followed the wrong answer, so asked() still names the question that was missed.
    EXPECT_EQ(text("WrongRow"), asked().chName);
    host("backTest");
    until_event("backTest");
    EXPECT_FALSE(shows("QuizQuestion"));
    EXPECT_TRUE(shows("ResetButton"));
}

TEST_F(QuizTest, AnEndedQuizIsNeverShownBetterThanItWent) {
    open(kSkeleton);
    use_tool("QuizButton");
    until_event("inTest");
    // Copied on purpose, because nextTest below replaces the current question.
    const std::string missed = asked().chName;
    tap_structure(kFemur);  // never asked for
    tap("QuizOkButton");
    until_event("answerErr");
    host("nextTest");
    pick(asked().name);
    tap("QuizOkButton");
    until_event("answerOk");
    host("backTest");
    host("backTest");
    until_event("backTest");

    // The host asks once more, as its back button does when it is pressed twice.
    for (const char* command : {"backTest", "nextTest"}) {
        host(command);
        // One right out of two. Either command after the end must bring back this same result,
        // with neither a new question nor a recount.
        EXPECT_EQ(text("Accuracy"), "50%") << command;
        tap("WrongDetailsButton");
        EXPECT_EQ(text("WrongRow"), missed) << command;
        tap("WrongDetailsClose");
        tap("QuizLeaveButton");
        until_event("backTest");
    }

    use_tool("QuizButton");
    until_event("inTest");
    pick(asked().name);
    tap("QuizOkButton");
    host("backTest");
    // Counts only the new quiz's single answer; if the earlier two were carried over, it would be
    // two out of three, or 66%.
    EXPECT_EQ(text("Accuracy"), "100%") << "a new quiz starts afresh";
}

TEST_F(QuizTest, OnAnUprightScreenTheQuestionAndTheMiniMapKeepClearOfEachOther) {
    open(kSkeleton);
    use_tool("QuizButton");
    until_event("inTest");
    pick(asked().name);  // the info panel stays hidden, so the mini-map must not rise for it
    const Rect map = XT_TouchContorl::Instance->littlemapObject->child(0).require<Camera>().pixel_rect();
    const Rect card = ui::Box::of(*find_node("TestModeUI")).screen_rect();
    EXPECT_EQ(map.y, 0);
    EXPECT_TRUE(card.intersection(map).empty()) << "the card stands beside the map";
}

TEST_F(QuizTest, EveryQuestionIsAskedOnceAndIsInItsContent) {
    for (const char* content : {kSkeleton, "SA0103041"}) {
        open(content);
        use_tool("QuizButton");
        std::set<std::string> names;
        // Skips the host and generates questions directly until the quiz ends itself, so the set
        // collects one whole quiz.
        while (TestMode::instance->isTestMode) {
            EXPECT_TRUE(SceneModels::instance->GetModel(asked().name)) << asked().name;
            // insert reports false for a repeated name; asserting stops the loop at once, even if
            // the quiz would never end.
            ASSERT_TRUE(names.insert(asked().name).second);
            TestMode::instance->GenerateTest();
        }
        EXPECT_THAT(names, SizeIs(20));
        back();
    }
    // This content offers no quiz: the menu lacks the button, and even a direct call to enter must
    // leave the normal screen in place.
    open("SA0107003");
    tap("MoreButton");
    EXPECT_FALSE(shows("QuizButton") || shows("NamePlateButton"));
    TestMode::instance->EnterTestMode();
    EXPECT_FALSE(shows("QuizQuestion"));
    EXPECT_TRUE(shows("ResetButton"));
}

TEST_F(QuizTest, StartingEndsSplitAndNamePlatesAndTheSplitButtonsShowTheSameMode) {
    open(kSkeleton);
    tap("SplitButton");
    host("voiceEdu");
    const TestMode& quiz = *TestMode::instance;
    ASSERT_TRUE(SceneModels::instance->Split_mode() && EduModel::instance->isEduModel);
    EXPECT_TRUE(quiz.splitImage->face().on);

    use_tool("QuizButton");
    until_event("inTest");
    // Split state is held in both SceneModels and SplitMode, and shown by two buttons, so starting
    // a quiz has to clear all of them together.
    EXPECT_FALSE(SceneModels::instance->Split_mode() || SplitMode::isSpliteMode || EduModel::instance->isEduModel);
    EXPECT_FALSE(quiz.splitImage->face().on || quiz.splitMode->split->face().on);

    tap("QuizSplitButton");
    EXPECT_TRUE(SceneModels::instance->Split_mode());
    EXPECT_TRUE(quiz.splitImage->face().on && quiz.splitMode->split->face().on);
}

TEST_F(QuizTest, TheLastTenNamePlatesStayUntilAResetAndNeverOutliveTheScene) {
    open(kSkeleton);
    host("voiceEdu");
    tap_structure("Femur_L");
    EXPECT_THAT(plates(), ElementsAre("左股骨"));
    // Five bones on two sides make ten picks after the left femur. That is eleven plates in all,
    // so the oldest one drops out.
    for (const std::string bone : {"Tibia", "Fibula", "Ulna", "Radius", "Humerus"}) {
        for (const char* side : {"_L", "_R"}) pick(bone + side);
    }
    EXPECT_THAT(plates(), AllOf(SizeIs(10), Not(Contains("左股骨"))));
    // Hides the current selection, the right humerus picked last, and its plate goes with it: ten
    // become nine.
    host("hideSel");
    EXPECT_THAT(plates(), AllOf(SizeIs(9), Not(Contains("右肱骨"))));
    frames(60);
    const Json drawn = step({{"do", "stats"}})["drawn"];
    frames(5);
    // Equal counts five frames apart show that the standing plates do not add drawing work with
    // each frame.
    EXPECT_EQ(step({{"do", "stats"}})["drawn"], drawn);

    tap("ResetButton");
    EXPECT_THAT(plates(), IsEmpty());
    // A reset removes the plates but not the mode, so the next pick hangs one again.
    pick("Sternum");
    EXPECT_THAT(plates(), ElementsAre("胸骨"));
    use_tool("NamePlateButton");
    pick("Sacrum");
    EXPECT_THAT(plates(), IsEmpty());
    back();
    // Inactive nodes are searched too, since a leader that is merely hidden would still have
    // outlived its scene.
    EXPECT_FALSE(find_node("Leader", Inactive::Include));
}

TEST_F(QuizTest, OnlyTheDevelopersKeyHangsEveryPlateAtOnceAndThePlatesGoWithTheScene) {
    open(kSkeleton);
    key("N");
    EXPECT_THAT(plates(), IsEmpty());

    options.settings.development = true;
    // The setting is in place before the viewer starts again; without it, the same key hung
    // nothing above.
    start();
    open(kSkeleton);
    key("N");
    frames(2);
    for (const Model* model : SceneModels::instance->Get_scope_models()) {
        // Each plate hangs below its model under the model's own name, and must be hidden whenever
        // the model is.
        const Node* plate = model->node().find(model->name());
        EXPECT_TRUE(plate && plate->active_in_hierarchy() == model->node().active_in_hierarchy()) << model->name();
    }
    // The limit of ten holds for picked plates, not for this key.
    EXPECT_THAT(plates(), SizeIs(Gt(10)));
    back();
    EXPECT_FALSE(find_node("Leader", Inactive::Include));
}

TEST_F(QuizTest, TheAuthoringKeysHangAndLetterPlates) {
    open(kSkeleton);
    // The group bears the name of the model that is to receive its plate.
    Node& group = make_node("Sternum");
    Node& plate = group.add_child("HandMadePlate");
    Node& board = plate.add_child("Board");
    auto& leader = plate.add_child("Leader").add<test>();
    leader.node().add<LineRenderer>();
    for (const char* face : {"Front", "Back"}) board.add_child(face).add<WorldText>("", WorldText::Style{});
    auto& keys = make_node("Keys").add<MOVEpaizi>();
    keys.go = {group};
    keys.p = board;
    keys.name = "胸骨";
    key("N");
    key("K");
    // The plate has moved from the hand-made group to the real model, and its leader points to
    // that model as well.
    EXPECT_EQ(plate.parent(), &SceneModels::instance->GetModel("Sternum")->node());
    EXPECT_TRUE(leader.model == plate.parent());
    // Child 1 is the back face, as Front was added first. Both faces began with empty text, so the
    // name can only have come from the keys.
    EXPECT_EQ(board.child(1).require<WorldText>().text().chinese, "胸骨");
    EXPECT_EQ(board.child(1).local_position(), Vec3(-0.05f, 0, -0.004f));
}

}  // namespace
}  // namespace tamri
