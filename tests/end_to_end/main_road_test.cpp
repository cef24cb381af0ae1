/*
 * Runs the viewer end to end: the tests open content, tap, drag, press keys and send host
 * commands, then compare what the viewer reports with what a learner would see. Scenes are read
 * through look(), structure() and widget(), while a few values come straight from singletons such
 * as Interaction::instance. Events for the host gather in a list that take_event_names() empties,
 * so its expectations cover what was told since the last take or events.clear(). Settings in
 * options are changed before the viewer starts, or followed by start(). Much of what is checked is
 * animated, so a test lets a number of frames pass before it reads the result.
 */
#include "controls/pen.hpp"
#include "core/debug_log.hpp"
#include "core/global_state.hpp"
#include "core/host_text.hpp"
#include "end_to_end/viewer_test.hpp"
#include "engine/scene/scenes.hpp"
#include "engine/ui/controls.hpp"
#include "viewer/modes.hpp"
#include "viewer/orbit_rig.hpp"

namespace tamri {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each helper asks the running viewer anew. A value needed for comparison must therefore be stored
// before the action that changes it.
struct MainRoad : ViewerTest {
    Vec3 camera(const char* member = "position") {
        // Held as a copy, so the numbers do not depend on the lifetime of what look() returned.
        const Json place = look()["camera"][member];
        return {place[0].get<float>(), place[1].get<float>(), place[2].get<float>()};
    }
    // Smaller is nearer: spreading two fingers must lower this value, and a wheel step of -1 must
    // raise it.
    float distance() { return Interaction::instance->node().local_position().z; }
    Vec2 centre_of(const char* name) {
        const Json centre = structure(name)["centre"];
        return {centre[0].get<float>(), centre[1].get<float>()};
    }
    // For tools that sit behind MoreButton. The panel can stay open after a tool is used, so a
    // test may tap a second tool there directly, as the presets test does with TopBottomButton.
    void use_more_tool(const char* name) {
        tap("MoreButton");
        tap(name);
    }
};

TEST_F(MainRoad, StartOpenTapHideUndoBack) {
    open(kSkeleton);
    EXPECT_EQ(look()["scene"], "UI2");
    EXPECT_GT(centre_of(kFemur).x, 270) << "facing the learner, the body's left is on the right of the screen";
    EXPECT_EQ(widget("UndoButton")["enabled"], false);

    tap_structure(kFemur);
    const Json picked = until_event("model");
    const ModelInfo& info = *PublicClass::info_of(kFemur);
    // The whole object is compared, so a missing, additional or renamed key fails as well as a
    // wrong value. Chinese and Note are expected in the form ToSixteen gives them, English as it
    // stands.
    EXPECT_EQ(picked, Json({{"littleMap", "lower_limb"},
                            {"model_Id", info.model_Id},
                            {"ModelName", kFemur},
                            {"Chinese", ToSixteen(info.Chinese)},
                            {"English", info.English},
                            {"Note", ToSixteen(info.Note)}}));
    EXPECT_EQ(structure(kFemur)["look"], "selected");
    EXPECT_TRUE(shows_text("股骨"));

    tap("HideButton");
    EXPECT_EQ(structure(kFemur)["shown"], false);
    // Hiding the selected structure leaves the tool nothing to act on. Undo must bring back both
    // the structure and the use of this button.
    EXPECT_EQ(widget("TranslucentButton")["enabled"], false);
    tap("UndoButton");
    EXPECT_EQ(structure(kFemur)["shown"], true);
    // One hide is one undo step, so after a single undo the history is empty again.
    EXPECT_EQ(widget("UndoButton")["enabled"], false);
    EXPECT_EQ(widget("TranslucentButton")["enabled"], true);

    events.clear();
    back();
    EXPECT_THAT(take_event_names(), ElementsAre("back"));
}

TEST_F(MainRoad, TheInfoPanelLeadsWithTheNameInTheLanguageAndShowsWholeLinesOfItsNote) {
    options.settings.width = 960;
    options.settings.height = 540;
    open(kSkeleton);
    tap_structure(kFemur);
    frames(40);
    const auto rect = [this](const char* name) {
        const Json place = widget(name)["rect"];
        return Rect{place[0], place[1], place[2], place[3]};
    };
    // The leading name has the greater y, which is why the comparison swaps sides once the
    // language is changed to English.
    EXPECT_GT(rect("Chinese").y, rect("English").y);
    // The English name is set in the note's size.
    const float line = rect("English").height, shown = rect("Explain").height;
    EXPECT_GE(shown, line);
    // std::remainder measures to the nearest multiple, so an error on either side stays small:
    // with lines of 20, a height of 59.8 gives -0.2 and passes, where fmod would give 19.8.
    EXPECT_NEAR(std::remainder(shown, line), 0, 0.5f) << shown << " is no whole number of lines of " << line;
    // Lowered, the note ends in an ellipsis above the arrow rather than behind a scroll; raised, it is whole.
    const auto& note = *find_component<ui::ScrollView>("Note");
    EXPECT_EQ(note.range(), 0);
    tap("ExplainMoveButton");
    frames(40);
    EXPECT_GT(rect("Explain").height, shown + line / 2);

    host("languageType", "en");
    frames(2);
    EXPECT_GT(rect("English").y, rect("Chinese").y);
}

TEST_F(MainRoad, EveryLayerButtonIsWholeAndFingerSizedEitherWayUp) {
    open(kWholeBody);
    for (const bool landscape : {false, true}) {
        if (landscape) step({{"do", "resize"}, {"size", {960, 540}}});
        frames(2);
        const Rect column = ui::Box::of(*find_node("LayerScroll")).screen_rect();
        // Button rects are in screen units and kTouchSize is in the canvas's own, so heights are
        // divided by this scale before they are compared. It is read again after the resize, as is
        // the column's rect.
        const float scale = find_node("RightMenu")->first_upwards<ui::Canvas>()->scale();
        const std::vector<Node*> buttons = find_node("RightMenuManager")->children();
        // An assertion, so that the loop below cannot pass by having no buttons to look at.
        ASSERT_EQ(buttons.size(), 9u);
        for (Node* button : buttons) {
            const Rect place = ui::Box::of(*button).screen_rect();
            // Both corners are drawn in by half a unit, so a button that ends exactly on the
            // column's edge still counts as inside.
            EXPECT_TRUE(column.contains(place.min() + 0.5f) && column.contains(place.max() - 0.5f))
                << button->name() << (landscape ? " on a wide screen" : " upright");
            EXPECT_GE(place.height / scale, ui::theme::kTouchSize - 0.5f) << button->name();
        }
    }
}

TEST_F(MainRoad, OnlyAShortStillPressIsATap) {
    open(kSkeleton);
    const Vec2 point = point_on(kFemur);
    // Held still but too long to be a tap. The drag that follows is the opposite case, short but
    // not still, and neither may tell the host anything.
    for (int frame = 0; frame < 24; ++frame) touch({point});
    touch({});
    drag(kBlank, kBlank + Vec2(0, 60), 3);
    EXPECT_THAT(take_event_names(), IsEmpty());

    // Tapping the selected structure again releases it, and the host hears ClickBlank just as for
    // a tap beside the body. The four taps thus select, release, select and release.
    tap_structure(kFemur);
    tap_structure(kFemur);
    tap_structure(kFemur);
    tap_at(kBlank);
    EXPECT_THAT(take_event_names(), ElementsAre("model", "ClickBlank", "model", "ClickBlank"));
    EXPECT_EQ(structure(kFemur)["look"], "normal");
}

TEST_F(MainRoad, ADoubleTapFliesToTheStructure) {
    open(kSkeleton);
    const Vec2 point = point_on(kFemur);
    tap_at(point);
    // Sent with no wait and at the same point, so the two make a double tap. The second must not
    // release the structure as a separate tap would.
    tap_at(point);
    frames(40);
    EXPECT_EQ(structure(kFemur)["look"], "selected");
    EXPECT_LT(glm::distance(centre_of(kFemur), Vec2(270, 480)), 2);
}

TEST_F(MainRoad, FingersAndMouseMoveTheBodyTheWayTheyGo) {
    open(kSkeleton);
    const float home = distance();
    const float sternum = centre_of("Sternum").x;
    drag(kBlank, kBlank + Vec2(40, 0));
    EXPECT_GT(centre_of("Sternum").x, sternum + 5);

    // The gap between the fingers grows from 40 to 80 about the middle of the screen, which must
    // bring the camera nearer by more than a tenth.
    for (const float reach : {20, 30, 40}) touch({{270 - reach, 480}, {270 + reach, 480}});
    touch({});
    EXPECT_LT(distance(), home * 0.9f);

    const Vec2 before = centre_of("Sternum");
    // The first position is sent twice, so the press comes before any movement. From 200 to 260
    // the pointer covers 60, and the body must follow by the same amount, whereas the one-finger
    // drag above only has to move it the right way.
    for (const int x : {200, 200, 230, 260}) step({{"do", "mouse"}, {"at", {x, 400}}, {"buttons", {1}}});
    EXPECT_NEAR(centre_of("Sternum").x, before.x + 60, 3);
    const float pinched = distance();
    step({{"do", "mouse"}, {"wheel", -1}});
    EXPECT_GT(distance(), pinched);

    use_more_tool("ResetViewButton");
    EXPECT_NEAR(centre_of("Sternum").x, sternum, 0.5);
    EXPECT_FLOAT_EQ(distance(), home);
    EXPECT_THAT(take_event_names(), IsEmpty());
}

TEST_F(MainRoad, PresetsTurnTheViewAndATouchEndsTheSpin) {
    open(kSkeleton);
    use_more_tool("TurnButton");
    frames(40);
    EXPECT_NEAR(Interaction::instance->x, 90, 0.01);
    tap("TopBottomButton");
    frames(70);
    // Looking straight down, the whole distance between camera and pivot lies along y.
    EXPECT_NEAR(camera().y - camera("pivot").y, distance(), 0.01);

    tap("ResetViewButton");
    tap("SettingPanelClose");
    host("spin");
    frames(59);
    tap_at(kBlank);
    frames(30);
    // Counted from 0, some sixty frames of spin reach about 30, or half a unit a frame. Had the
    // tap not stopped it, the 30 frames after it would have gone on to about 45.
    EXPECT_NEAR(Interaction::instance->x, 30, 1);
}

TEST_F(MainRoad, MultiSelectionIsolationAndReset) {
    open(kSkeleton);
    const int all = shown_count();
    tap("MultiSelectButton");
    tap_structure(kFemur);
    tap_structure(kHumerus);
    // In multi-selection a tap on blank is still told to the host but does not empty the
    // selection: the isolation further down must leave both structures.
    tap_at(kBlank);
    EXPECT_TRUE(shows_text("多选模式"));
    tap("TranslucentOther");
    EXPECT_EQ(structure("Sternum")["look"], "translucent");
    tap("IsolateButton");
    frames(40);
    EXPECT_EQ(shown_count(), 2);

    tap("ResetButton");
    EXPECT_THAT(take_event_names(), ElementsAre("MultiSelectionOpen", "model", "model", "ClickBlank", "reset"));
    EXPECT_EQ(shown_count(), all);
    EXPECT_EQ(structure("Sternum")["look"], "normal");
    // The reset also drops the undo history, so the isolation cannot be undone afterwards.
    EXPECT_EQ(widget("UndoButton")["enabled"], false);
}

TEST_F(MainRoad, ASplitDragMovesTheStructureAndADoubleTapPutsItBack) {
    open(kSkeleton);
    const Vec2 home = centre_of(kFemur);
    const Vec3 eye = camera();
    tap("SplitButton");
    const Vec2 grip = point_on(kFemur);
    drag(grip, grip + Vec2(70, 0));
    EXPECT_NEAR(centre_of(kFemur).x, home.x + 70, 2);
    // Compared exactly: a drag that begins on a structure in split mode must not turn the view at
    // all.
    EXPECT_EQ(camera(), eye);

    // The grip travelled with the structure, so the double tap has to land 70 further right than
    // where the drag began.
    tap_at(grip + Vec2(70, 0));
    tap_at(grip + Vec2(70, 0));
    EXPECT_NEAR(centre_of(kFemur).x, home.x, 0.5);

    // Dragged onto the layer column, it stays short of it.
    const Rect column = ui::Box::of(*find_node("LayerScroll")).screen_rect();
    const Vec2 before = centre_of(kFemur);
    drag(point_on(kFemur), column.centre(), 20);
    EXPECT_FALSE(column.contains(centre_of(kFemur)));
    // Without this, a drag that was refused altogether would also satisfy the check above.
    EXPECT_GT(glm::distance(centre_of(kFemur), before), 50) << "it went some of the way";
}

TEST_F(MainRoad, ThePenDrawsWhileTheCameraKeepsStill) {
    open(kSkeleton);
    tap_structure(kFemur);
    events.clear();
    const Vec3 eye = camera();
    tap("PenButton");
    EXPECT_FALSE(shows("Chinese") || shows("UndoButton"));
    drag(kBlank, {300, 600});
    tap("PenColor2");
    // With the pen out, a tap draws a line of its own instead of selecting: it gives the second
    // line, and no model event appears in the list below.
    tap_at(point_on(kHumerus));
    // A reference to the live list, so the later check sees it emptied when the pen is put away.
    const auto& lines = dramline::instance->lines;
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0]->require<LineRenderer>().style().color, lines[1]->require<LineRenderer>().style().color);
    EXPECT_EQ(camera(), eye);

    // The pen is already out. The host is told openBrush once more, yet a single tap on
    // PenDoneButton closes it.
    host("voicePaint");
    tap("PenDoneButton");
    EXPECT_THAT(lines, IsEmpty());
    EXPECT_TRUE(shows("Chinese"));
    EXPECT_THAT(take_event_names(), ElementsAre("openBrush", "openBrush", "closeBrush"));
}

TEST_F(MainRoad, WhereverTheHostTakesThePenOutItCanBePutAway) {
    for (const char* id : {kSkeleton, "SN0100001", "SG0100001", "AA0100000N", "CF0100001"}) {
        open(id);
        events.clear();
        host("voicePaint");
        tap("PenDoneButton");
        EXPECT_THAT(take_event_names(), ElementsAre("openBrush", "closeBrush")) << id;
        tap("BackButton");
        until_scene("SceneSwitch");
    }
}

TEST_F(MainRoad, ASpokenResetWorksWhileTheToolsAreAway) {
    open(kSkeleton);
    host("hideModels", kFemur);
    host("voicePaint");
    // Taking out the pen hides tool buttons, so this reset cannot depend on its button being
    // shown. No closeBrush is expected with it.
    host("voiceReset");
    EXPECT_THAT(take_event_names(), ElementsAre("openBrush", "reset"));
    EXPECT_EQ(structure(kFemur)["shown"], true);
}

TEST_F(MainRoad, AListShowsAStructureThatWasSelectedWhenTheResetHidIt) {
    constexpr const char* kHiddenAtStart = "Ascending_Aorta";
    open(kWholeBody);
    ASSERT_EQ(structure(kHiddenAtStart)["shown"], false);
    host("selectModels", kHiddenAtStart);
    host("modelList", kHiddenAtStart);
    // The list must show the structure although it began hidden, and must also end its selection,
    // hence the normal look.
    EXPECT_EQ(shown_count(), 1);
    EXPECT_EQ(structure(kHiddenAtStart)["look"], "normal");
}

TEST_F(MainRoad, ATissueIsShownFromTheDistanceOfItsRow) {
    open(kWholeBody, {{"tissueModelName", "头颈部"}});
    frames(30);
    EXPECT_LT(distance(), 2.5f);
}

TEST_F(MainRoad, ASlowDeviceHidesTheVesselsForTheLengthOfAPinch) {
    open(kWholeBody);
    for (const char* group : {"动脉", "静脉", "神经"}) tap(group);
    const int all = shown_count();
    // Switched off so that the frame rates set by hand below are not replaced by measured ones.
    find_component<ShowFPS>("App")->set_enabled(false);
    // Pairs of model threshold and frame rate. With more models shown than the threshold, 6 hides
    // some and 4 hides more, while 9 hides none. With a threshold of 5000 even a rate of 4 hides
    // nothing.
    const std::pair<int, float> cases[] = {{1, 6}, {1, 4}, {1, 9}, {5000, 4}};
    std::vector<int> during;
    for (const auto& [threshold, fps] : cases) {
        PublicClass::ThresholdModelNumber = threshold;
        ShowFPS::f_Fps = fps;
        touch({{200, 480}, {340, 480}});
        during.push_back(shown_count());
        if (fps == 4) touch({{200, 480}, {340, 480}, {200, 400}, {340, 400}});  // it ends as another gesture
        touch({});
        frames();
        EXPECT_EQ(shown_count(), all);
    }
    EXPECT_THAT(during, ElementsAre(::testing::Lt(all), ::testing::Lt(during[0]), all, all));
}

TEST_F(MainRoad, EveryControlCanBeReachedInBothLanguagesAndOrientations) {
    open(kWholeBody);
    // The order of the taps matters. Switches such as SplitButton come twice to return to their
    // first state, and MoreButton comes again where its panel has to be reopened. The second pass
    // expects the same events, so the first must leave no mode switched on.
    for (const auto& [size, language, undo] :
         {std::tuple(Json{960, 540}, "en", "Undo"), {Json{540, 960}, "zh", "撤销"}}) {
        step({{"do", "resize"}, {"size", size}});
        host("languageType", language);
        EXPECT_EQ(widget("UndoButton")["text"], undo);
        for (const char* name :
             {"肌肉",          "UndoButton",       "MultiSelectButton", "MultiSelectButton", "SplitButton",
              "SplitButton",   "HideButton",       "TranslucentButton", "IsolateButton",     "TranslucentOther",
              "HideOther",     "HideOther",        "ResetButton",       "SearchButton",      "SearchPanelClose",
              "HelpButton",    "HelpTab1",         "HostHelpButton",    "HelpClose",         "MoreButton",
              "SpinButton",    "HostSearchButton", "MoreButton",        "HostVideoButton",   "MoreButton",
              "ExplodeButton", "ResetButton",      "CleanViewButton",   "CleanViewButton"}) {
            tap(name);
            frames(2);
        }
        EXPECT_THAT(take_event_names(), ElementsAre("MultiSelectionOpen", "MultiSelectionClose", "reset", "help",
                                                    "clickSearch", "clickVideo", "reset", "hideUI", "showUI"));
    }
}

TEST_F(MainRoad, FourFingersExplodeAndGatherWithTheFramingOfTheButton) {
    open(kSkeleton);
    const float home = distance();
    const auto fingers = [](float spread) {
        const Vec2 middle(270, 480);
        return std::vector<Vec2>{middle + Vec2(-spread, 0), middle + Vec2(spread, 0), middle + Vec2(0, -spread),
                                 middle + Vec2(0, spread)};
    };
    const auto pinch = [&](float from, float to) {
        // Eleven touches in even steps: from 40 to 160 the fingers pass 40, 52, 64 and so on. The
        // 60 frames after the lift let the parts and the camera come to rest.
        for (int step = 0; step <= 10; ++step) touch(fingers(from + (to - from) * static_cast<float>(step) / 10));
        touch({});
        frames(60);
    };
    pinch(40, 160);
    ASSERT_TRUE(boom::instance->isboom);
    const float spread = distance();
    EXPECT_NEAR(spread, Interaction::maxDistance, 0.01f);
    pinch(160, 40);
    EXPECT_FALSE(boom::instance->isboom);
    EXPECT_NEAR(distance(), home, 0.01f);

    tap("MoreButton");
    tap("ExplodeButton");
    frames(60);
    EXPECT_NEAR(distance(), spread, 0.01f) << "as the fingers do";
}

TEST_F(MainRoad, EscapeAsksBeforeLeaving) {
    open(kSkeleton);
    // Escape opens the question, a second press dismisses it without leaving, and a third asks
    // again, so the confirmation is there to be tapped.
    for (const bool asks : {true, false, true}) {
        key("Escape");
        frames(20);
        EXPECT_EQ(shows("ExitConfirm"), asks);
    }
    tap("ExitConfirm");
    until_scene("SceneSwitch");
    EXPECT_THAT(take_event_names(), ElementsAre("exit"));
}

TEST_F(MainRoad, BackAndCommandsAtAnyMomentOfLoadingLeaveTheViewerUsable) {
    expects_exceptions = true;  // a command that comes before its target is ready is logged
    start();
    const std::string record = app_record(kWholeBody).dump();
    // Frames between the scene's arrival and the commands, so that they meet loading at different
    // moments. Only the delay of 1 is odd, and that round goes back without sending any command.
    for (const int delay : {0, 1, 2, 4, 8, 16}) {
        host("app", record);
        until_scene("UI2");
        frames(delay);
        for (const char* command : {"selectModels", "hideSel", "singleShow", "modelList", "spin"}) {
            if (delay % 2 == 0) host(command, kFemur);
        }
        back();
    }
    open(kSkeleton);
    tap_structure(kFemur);
    // Contains, because the interrupted rounds have left events of their own in the list.
    EXPECT_THAT(take_event_names(), Contains("model"));
}

TEST_F(MainRoad, AHundredRoundsLeaveNothingBehindAndRestDrawsNothing) {
    options.settings.width = 135;
    options.settings.height = 240;
    const auto round = [&] {
        open(kSkeleton);
        host("selectModels", kFemur);
        host("singleShow");
        back();
        frames(40);
        const Json stats = step({{"do", "stats"}});
        return Json{stats["nodes"], stats["tasks"], stats["gpu_objects"]};
    };
    // The first round may fill caches that stay, so the second is the baseline. With 97 more and
    // the one compared, that makes a hundred, and even one object left per round would show as 98.
    round();
    const Json first = round();
    for (int i = 0; i < 97; ++i) round();
    EXPECT_EQ(round(), first);

    open(kSkeleton);
    frames(60);
    const Json drawn = step({{"do", "stats"}})["drawn"];
    frames(120);
    // Equal counts mean that nothing was drawn during 120 frames in which nothing changed.
    EXPECT_EQ(step({{"do", "stats"}})["drawn"], drawn);
}

TEST_F(MainRoad, ASecondStartOpensOfflineWhatTheFirstStored) {
    open(kSkeleton);
    const int all = shown_count();
    options.settings.online = false;
    // Starts again on the same stored data, now offline, so the full count of structures can only
    // come from what the first run kept.
    start();
    open(kSkeleton);
    EXPECT_EQ(shown_count(), all);
}

TEST_F(MainRoad, AContentThatIsNotAllOnTheDeviceSaysSo) {
    options.settings.online = false;
    open(kSkeleton);
    EXPECT_TRUE(shows("MissingText")) << "nothing is installed";
    tap("MissingClose");
    EXPECT_FALSE(shows("MissingText"));

    options.settings.online = true;
    start();
    open(kSkeleton);
    EXPECT_FALSE(shows("MissingText"));

    // Removed before the restart, so the offline viewer finds all but one of its archives.
    std::filesystem::remove(data / "data/body_skeleton.assetbundle");
    options.settings.online = false;
    start();
    open(kSkeleton);
    EXPECT_TRUE(shows("MissingText")) << "one archive is gone";
    back();
}

TEST_F(MainRoad, ABadStepIsAnsweredAndTheRunGoesOn) {
    open(kSkeleton);
    tap("HelpButton");
    // Among these are broken JSON, an unknown action, a point with one coordinate, a button that
    // cannot be tapped while the help is open, and a wait that ends at once. Each must be answered
    // with an error and a list of events, and closing the help afterwards shows that the viewer
    // still responds.
    for (const char* line :
         {"", "[", R"({"do":"fly"})", R"({"do":"touch","points":[[1]]})", R"({"do":"key","key":"?"})",
          R"({"do":"tap","widget":"ResetButton"})", R"({"do":"tap","widget":"PenDoneButton"})",
          R"({"do":"until","event":"never","seconds":0})", R"({"do":"shot","path":"/dev/null/a"})"}) {
        const Json answer = running().step_from_text(line);
        EXPECT_TRUE(answer["ok"] == false && answer["error"].is_string() && answer["events"].is_array()) << line;
    }
    tap("HelpClose");
}

}  // namespace
}  // namespace tamri
