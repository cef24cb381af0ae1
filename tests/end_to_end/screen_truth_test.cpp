// Where one operation meets another (undo, restore, a mode, a panel), the screen must still tell the truth.
#include "controls/picker.hpp"
#include "core/global_state.hpp"
#include "end_to_end/viewer_test.hpp"
#include "engine/scene/scenes.hpp"
#include "engine/ui/controls.hpp"
#include "viewer/scene_models.hpp"

namespace tamri {
namespace {

using ::testing::Contains;
using ::testing::IsEmpty;
using ::testing::Not;

// Reads what the user sees, such as a button's face or the panel's heading, beside the selection
// held in the scene, so that a test can catch the two disagreeing.
struct ScreenTruth : ViewerTest {
    // The button must be present, as neither the node nor its component is checked before use.
    static bool lit(const char* button) { return find_node(button)->get<ui::Button>()->face().on; }
    /// The name at the head of the info panel.
    static std::string info_name() { return XT_TouchContorl::Instance->Chinese->text(); }
    static std::string chinese_of(const char* structure) { return PublicClass::info_of(structure)->Chinese; }
    static const std::vector<Handle<Model>>& selection() { return SceneModels::instance->getSelects(); }
};

TEST_F(ScreenTruth, AnUndoLetsGoOfTheSelectionAndTheInfoPanelWithIt) {
    open(kSkeleton);
    tap_structure(kFemur);
    EXPECT_EQ(info_name(), chinese_of(kFemur));
    tap("HideButton");
    tap("UndoButton");
    EXPECT_EQ(structure(kFemur)["look"], "normal");
    EXPECT_THAT(selection(), IsEmpty());
    EXPECT_EQ(info_name(), "");

    // Clears earlier events, so a ClickBlank found below can only come from this second tap, which
    // has to select afresh.
    events.clear();
    tap_structure(kFemur);
    EXPECT_EQ(structure(kFemur)["look"], "selected");
    EXPECT_THAT(take_event_names(), Not(Contains("ClickBlank")));
    EXPECT_EQ(info_name(), chinese_of(kFemur));
}

TEST_F(ScreenTruth, UndoingAFadeOfTheOthersLeavesNoHiddenStructureFaded) {
    constexpr const char* kHiddenAtStart = "Ascending_Aorta";
    open(kWholeBody);
    host("selectModels", kFemur);
    tap("TranslucentOther");
    tap("UndoButton");
    // The fade of the others may also touch structures that are not shown, so the undo has to
    // restore the look without making them visible.
    EXPECT_EQ(structure(kHiddenAtStart)["shown"], false);
    EXPECT_EQ(structure(kHiddenAtStart)["look"], "normal");
    // A leftover fade would first be noticed when the structure is shown, hence the second look
    // after showing it.
    host("showModels", kHiddenAtStart);
    EXPECT_EQ(structure(kHiddenAtStart)["look"], "normal");
}

TEST_F(ScreenTruth, TheIsolateButtonIsLitExactlyWhileTheSceneIsIsolated) {
    open(kSkeleton);
    const int all = shown_count();
    tap_structure(kFemur);
    tap("IsolateButton");
    EXPECT_TRUE(lit("IsolateButton"));
    tap("UndoButton");
    EXPECT_FALSE(lit("IsolateButton"));
    EXPECT_EQ(shown_count(), all);
    tap_structure(kHumerus);
    tap("HideOther");
    // Hiding the others is not isolating, even with one structure selected, so the button stays
    // dark.
    EXPECT_FALSE(lit("IsolateButton"));

    // The host's list isolates and lets go of its selection; the button or the host can still end it.
    for (const bool by_host : {false, true}) {
        // Each pass starts from the full scene; the first follows HideOther, which left structures
        // hidden.
        tap("ResetButton");
        host("modelList", "Femur_L,Sternum");
        EXPECT_TRUE(lit("IsolateButton"));
        EXPECT_EQ(shown_count(), 2);
        // The first pass ends the isolation with the button and the second with the host's
        // message; both must restore the full count.
        by_host ? host("singleShow") : tap("IsolateButton");
        EXPECT_FALSE(lit("IsolateButton"));
        EXPECT_EQ(shown_count(), all);
    }
}

TEST_F(ScreenTruth, TheInfoPanelShowsTheStructureSelectedLastOrNothing) {
    open(kSkeleton);
    tap_structure(kFemur);
    // A tap on empty space drops the selection, and the name must go with it.
    tap_at(kBlank);
    EXPECT_EQ(info_name(), "");

    tap("MultiSelectButton");
    tap_structure(kFemur);
    tap_structure(kHumerus);
    EXPECT_EQ(info_name(), chinese_of(kHumerus));
    // In multi-select a second tap removes the humerus. The femur is still selected, so the panel
    // falls back to it instead of going empty.
    tap_structure(kHumerus);
    EXPECT_EQ(info_name(), chinese_of(kFemur));
    tap("ResetButton");
    EXPECT_EQ(info_name(), "");
}

TEST_F(ScreenTruth, TheBackKeyClosesThePanelOnTopBeforeItAsksToLeave) {
    struct Case {
        const char* button;
        const char* panel;  ///< a control that shows only while the panel is open
    };
    open(kSkeleton);
    for (const auto& [button, panel] :
         {Case{"HelpButton", "HelpClose"}, Case{"MoreButton", "SettingPanelClose"},
          Case{"SearchButton", "SearchPanelClose"}, Case{"BookmarkButton", "BookmarkPanelClose"}}) {
        tap(button);
        // Without this, a panel that never opened would pass the check that it has closed.
        ASSERT_TRUE(shows(panel)) << panel;
        key("Escape");
        frames(20);
        EXPECT_FALSE(shows(panel)) << panel;
        EXPECT_FALSE(shows("ExitConfirm")) << panel;
    }
    // With every panel closed, the same key now reaches the question about leaving.
    key("Escape");
    frames(20);
    EXPECT_TRUE(shows("ExitConfirm"));
}

TEST_F(ScreenTruth, ARecordWithoutANameLeavesNoEmptyTitle) {
    open(kSkeleton, {{"struct_name", ""}});
    // The plate is expected to be inactive, so the search must include inactive nodes to find it
    // at all.
    EXPECT_FALSE(find_node("TitlePlate", Inactive::Include)->active());
    // Opening again without the empty name must bring the title back; the hidden state may not
    // carry over.
    open(kSkeleton);
    EXPECT_TRUE(find_node("TitlePlate")->active());
}

}  // namespace
}  // namespace tamri
