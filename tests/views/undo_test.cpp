/*
 * Drives the undo button through real taps and checks that looks, selection, isolation and camera
 * return to what they were. The scene's CommandManager stores a step in Command.db for each change
 * it records, and a tap on the button takes back the latest one. The later tests leave out the
 * button and restore captured scene states directly, as bookmarks do. In the strings of looks, n
 * is normal, t translucent, s selected and - hidden, for A to D in turn.
 */
#include "views/undo.hpp"

#include "data/records/user.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "viewer/model_scene_test.hpp"

namespace tamri {
namespace {

using testing::ElementsAre;

class Undo : public ModelSceneTest {
protected:
    void SetUp() override {
        add_menu_group(1, "肌肉", {{"C"}, {"D"}});
        open();
    }
    // Runs while a scene is being opened, which is why the tests can use stack once SetUp has
    // called open().
    void extend_scene(Node& canvas) override {
        stack = canvas.add<CommandManager>();
        // Captures this and not the handle, so a tap reaches the manager that stack holds at that
        // moment.
        stack->Backbtn = ui::icon_button(canvas, "UndoButton", {"undo"}, [this] {
                             stack->RevocationCommand();
                         }).at(ui::anchor::kBottomLeft);
    }
    void undo() { tap(centre_of("UndoButton")); }
    // Reads the table itself, so it counts what was really stored and not what the manager
    // remembers.
    static std::size_t stored_steps() { return read_table<CommandList>("Command.db").size(); }

    Handle<CommandManager> stack;
};

TEST_F(Undo, TakesStepsBackOneByOne) {
    EXPECT_FALSE(stack->Backbtn->interactable());
    const Vec3 pivot = rig().rotateAxis->position();
    models().ChooseModelByName("A");
    models().Fade();
    tap(centre_of("肌肉"));
    models().ChooseModelByName("B");
    models().ISO();
    // Five actions leave three steps, as picking a structure stores none. The taps undo the
    // isolation, then the menu tap that hid D, then the fading of A.
    for (const char* expected : {"tnn-", "tnnn", "nnnn"}) {
        undo();
        EXPECT_EQ(looks(), expected);
    }
    EXPECT_THAT(rig().rotateAxis->position(), IsNear(pivot));
    EXPECT_FALSE(stack->Backbtn->interactable());
    EXPECT_EQ(stored_steps(), 0u);
}

TEST_F(Undo, IsEmptiedByAResetAndByANewSceneAndCanBeSwitchedOff) {
    models().ShowOthers();
    models().ResetAllModels(false);
    EXPECT_EQ(stored_steps(), 0u);
    models().ShowOthers();
    open();
    EXPECT_EQ(stored_steps(), 0u);
    stack->CloseCommandCompent = true;
    models().ShowOthers();
    EXPECT_EQ(stored_steps(), 0u);
    EXPECT_FALSE(stack->Backbtn->interactable());
}

TEST_F(Undo, DropsAStepThatItCannotRead) {
    models().ShowOthers();
    models().ShowAll();
    // Replaces the content of step 2 with three bytes that do not form a step. The undo then
    // discards it, and step 1 remains the current one.
    open_table<CommandList>("Command.db").Update({2, {1, 2, 3}});
    undo();
    EXPECT_EQ(stack->indexId, 1);
    EXPECT_EQ(stored_steps(), 1u);
}

TEST_F(Undo, ACapturedSceneComesBackWholeFromItsBytes) {
    ModelSearch::instance->ModelSelectEvent("A,B");
    models().hidemodel("C", false);
    models().SplitModel("D$(1,2,3)");
    model("D").BecomeTranslucent();
    rig().RotateOpera(40, 20);
    // The assignment inside the argument sets the distance to 6 and passes the same 6 on as z.
    rig().TranslateOpera({0.1f, -0.2f, rig().distance = 6});
    // Turns the value into bytes at once, while the scene still has this state. Each call of the
    // returned function builds a fresh object, so the two rounds below share nothing.
    const auto stored = []<class T>(const T& value) {
        return [bytes = Tamri_DirFiles::Object2Bytes(value)] { return Tamri_DirFiles::Bytes2Object<T>(bytes); };
    };
    const auto structures = stored(SceneModelState());
    const auto buttons = stored(SceneBtnState());
    const auto camera = stored(CameraParams());

    open();
    PublicClass::splitmode->OpenSplitMode();
    // The second round restores the state over itself, which must neither toggle the selection off
    // nor repeat events.
    for (int time = 0; time < 2; ++time) {
        events.clear();
        PlayerCommand(structures(), buttons(), camera()).ReadBookMark();
        EXPECT_EQ(looks(), "ss-t");
        EXPECT_THAT(events, ElementsAre("MultiSelectionOpen", "model", "model"));
    }
    EXPECT_FALSE(models().Split_mode());
    EXPECT_THAT(model("D").node().position(), IsNear(Vec3(1, 2, 3)));
    // Turning by 20 gives a pitch of -20, which reads back as 340.
    EXPECT_THAT(rig().rotateAxis->euler(), IsNear(Vec3(340, 40, 0)));
    EXPECT_THAT(rig().node().local_position(), IsNear(Vec3(0.1f, -0.2f, 6)));
}

/// The look that each structure wears, shown or not: hidden ones are shown again as they are.
std::string worn() {
    std::string letters;
    for (const Model* one : SceneModels::instance->Get_scope_models()) {
        const MaterialPtr& look = one->node().require<MeshRenderer>().material();
        letters += look == one->normalMat        ? 'n'
                   : look == one->translucentMat ? 't'
                   : look == one->highlightMat   ? 's'
                                                 : 'o';
    }
    return letters;
}

TEST_F(Undo, PutsBackTheLooksOfHiddenStructuresAndLetsGoOfTheSelection) {
    models().ChooseModelByName("A");
    models().hidemodel("C", false);
    models().FadeOthers();
    // The hidden C has been faded with the others, which looks() would show only as a dash.
    EXPECT_EQ(worn(), "sttt");
    undo();
    EXPECT_EQ(worn(), "nnnn");
    EXPECT_EQ(looks(), "nn-n");
    EXPECT_THAT(models().getSelects(), testing::IsEmpty());
    // The next pick selects, rather than taking the structure for one that is still selected.
    models().ChooseModelByName("A");
    EXPECT_EQ(looks(), "sn-n");
}

TEST_F(Undo, UndoingAnIsolationEndsItButUndoingAStepWithinItDoesNot) {
    models().ChooseModelByName("A");
    models().ISO();
    ASSERT_TRUE(models().isISO);
    models().Fade();
    undo();
    EXPECT_TRUE(models().isISO);
    // A returns to normal and not to selected, while the others stay hidden because the isolation
    // is an earlier step.
    EXPECT_EQ(looks(), "n---");
    undo();
    EXPECT_FALSE(models().isISO);
    EXPECT_EQ(looks(), "nnnn");
}

TEST_F(Undo, ASnapshotWithoutAStructureRestoresAllTheOthers) {
    models().hidemodel("A", false);
    models().hidemodel("C", false);
    // The constructor captures the scene as it is now, with A and C hidden. With A erased,
    // restoring hides C again and leaves A as it finds it, shown.
    SceneModelState snapshot;
    snapshot.SceneModelStateDict->erase("A");
    models().ShowAll();
    models().ChooseModelByName("D");
    snapshot.restore_display();
    EXPECT_EQ(looks(), "nn-n");

    models().ChooseModelByName("D");
    PlayerCommand(snapshot, SceneBtnState(), CameraParams()).ReadBookMark();
    EXPECT_EQ(looks(), "nn-n");
}

}  // namespace
}  // namespace tamri
