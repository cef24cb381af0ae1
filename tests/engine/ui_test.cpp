/*
 * Drives widgets with pushed input and checks the boxes they occupy, the quads they paint, the
 * reports on visible widgets and the callbacks they fire. Input takes effect when frames run,
 * which send() does after each push, while boxes can be read straight after a change without a
 * frame. Callbacks append to one list of strings, so a single comparison proves both what happened
 * and in which order. Screen coordinates have their origin at the bottom left. The tests at the
 * end need no scene and check the text functions directly.
 */
#include "engine/base/text.hpp"
#include "engine/os/host_requests.hpp"
#include "engine/ui/interface.hpp"
#include "engine/ui/kit.hpp"
#include "engine/ui/rich_text.hpp"
#include "engine/ui/typesetting.hpp"
#include "support/engine_test.hpp"

namespace tamri::ui {
namespace {

using ::testing::ElementsAre;

// Position and size are compared as one four-part vector, so the limit of 0.1 holds for the
// combined deviation, not for each number. The actual rectangle goes to the listener and appears
// in the failure message.
MATCHER_P4(IsAt, x, y, width, height, "") {
    const Rect rect = arg.template require<Box>().screen_rect();
    *result_listener << "lies at " << rect.x << ", " << rect.y << " with size " << rect.width << " by " << rect.height;
    return glm::distance(Vec4(rect.min(), rect.size()), Vec4(x, y, width, height)) < 0.1f;
}

class Interface : public EngineTest {
protected:
    static Vec2 centre(Node& node) { return Box::of(node).screen_rect().centre(); }

    // Runs frames after the push, so the effect of the event can be checked as soon as this
    // returns.
    void send(InputEvent event) {
        input().push(std::move(event));
        frames();
    }
    // Down and up go in separate sends, so the interface sees the key held for a while and then
    // released.
    void press(Key key) {
        send(KeyEvent{key, true});
        send(KeyEvent{key, false});
    }
    // The quads come in painting order, so back() is what was painted last. Tests use that to get
    // at the caption of the newest widget.
    std::vector<Quad> quads() {
        std::vector<Quad> painted;
        root->paint(painted);
        return painted;
    }
    // Each row carries its own name as caption and appends it to events when clicked, so a test
    // can tell which row was hit, or that none was.
    Widget<ScrollView> list(int rows) {
        const auto view = scroll_view(root, "List").size(800, 1000);
        for (int row = 0; row < rows; ++row) {
            const std::string name = "Row" + std::to_string(row);
            list_row(view->content(), name, {"", name}, [this, name] { events.push_back(name); });
        }
        return view;
    }

    // Initialised after the EngineTest base, so the engine is up when the canvas is made.
    Widget<Canvas> root = canvas("Canvas");
    std::vector<std::string> events;
};

TEST_F(Interface, AnchorsAndScalingPlaceBoxesOnAnyScreen) {
    // On the default screen of 1080 by 1920 the right margin gives x = 1080 - 20 - 200 = 860, and
    // the top one y = 1920 - 10 - 100 = 1810.
    Node& corner = panel(root, "Corner").size(200, 100).at(anchor::kTopRight, {-20, -10});
    // Spans the left half of the canvas, 540, less 10 on either side, which leaves 520. The node
    // in between does not get in the way of the measuring.
    Node& band = panel(root.node().add_child("Plain"), "Band").height(50).span({0, 0}, {0.5f, 0}, Insets::sides(10, 0));
    Node& letterbox = group(canvas("Lesson", 1, Canvas::Scaling::Letterbox), "Slide");
    EXPECT_THAT(corner, IsAt(860, 1810, 200, 100));
    EXPECT_THAT(band, IsAt(10, 0, 520, 50));

    // The short side falls from 1080 to 540, so sizes and margins halve: x = 1000 - 10 - 100 = 890
    // and y = 540 - 5 - 50 = 485. The letterbox keeps 16 to 9 instead: 960 by 540, with 20 left
    // over on each side.
    screen().resize(1000, 540);
    EXPECT_THAT(corner, IsAt(890, 485, 100, 50));
    EXPECT_THAT(letterbox, IsAt(20, 0, 960, 540));

    // Doubled, the box measures 200 by 100. The point that moves to (500, 300) is its top right
    // corner, by which it was anchored, so the lower left one lands at (300, 200).
    corner.set_local_scale(Vec3(2));
    Box::of(corner).move_to_screen({500, 300});
    EXPECT_THAT(corner, IsAt(300, 200, 200, 100));
}

TEST_F(Interface, RowsShareTheirRoomAndFollowTheirChildren) {
    const auto bar = row(root, "Bar").size(1000, 100).at(anchor::kBottomLeft).pad(10).gap(20);
    Node& fixed = panel(bar, "Fixed").size(100, 40);
    Node& one = panel(bar, "One").height(80).grow(1);
    // An empty row has no width and must not cost a gap either. Inside the padding are 980; less
    // 100 for the fixed panel and two gaps of 20 that leaves 840, shared 1 to 2 as 280 and 560.
    row(bar, "Empty");
    Node& two = panel(bar, "Two").height(80).grow(2);
    EXPECT_THAT(fixed, IsAt(10, 30, 100, 40));
    EXPECT_THAT(one, IsAt(130, 10, 280, 80));
    EXPECT_THAT(two, IsAt(430, 10, 560, 80));

    // An inactive child gives up its place and its gap, which leaves 980 - 20 = 960. "Two" stops
    // at its limit of 200, and "One" takes the other 760 instead of leaving a hole.
    fixed.set_active(false);
    widget(two).max_size(200, 80);
    EXPECT_THAT(one, IsAt(10, 10, 760, 80));
    one.destroy_now();
    EXPECT_THAT(two, IsAt(10, 10, 200, 80));
}

TEST_F(Interface, GridsWrapIntoRows) {
    // Three cells and two gaps need 320 of the 340, a fourth would need 430, so it wraps. The
    // first row then lies above the second, at y = 50 + 10 = 60.
    const auto cells = grid(root, "Grid", {100, 50}).width(340).gap(10).at(anchor::kBottomLeft);
    for (int cell = 0; cell < 4; ++cell) panel(cells, "Cell");
    EXPECT_THAT(cells.node().child(2), IsAt(220, 60, 100, 50));
    EXPECT_THAT(cells.node().child(3), IsAt(0, 0, 100, 50));

    // Two columns share 340 - 10 = 330, so each cell is 165 wide. Filled from the right, the third
    // cell starts the second row at x = 340 - 165 = 175.
    cells.arrange([](Arrangement& a) { a.cell.x = kFit, a.columns = 2, a.from_right = true; });
    EXPECT_THAT(cells.node().child(2), IsAt(175, 0, 165, 50));
}

TEST_F(Interface, WrappedTextMakesItsAncestorsTallerInEitherLanguage) {
    // Room for ten and a half characters: the 21 Chinese ones break into 10, 10 and 1, hence three
    // lines. The height has to travel from the label through the inner row to this column.
    const auto outer = column(root, "Outer").width(10.5f * theme::kBodySize);
    const auto text = label(row(outer, "Inner"), "Text", {"一二三四五六七八九十一二三四五六七八九十一", "Short"});
    const float line = line_height(theme::kBodySize);
    EXPECT_NEAR(outer.box().size().y, 3 * line, 1);
    use_english(true);
    EXPECT_NEAR(outer.box().size().y, line, 1);
    // The carriage return and line feed count as one break, so this makes three lines and not
    // four.
    text->set_text("a\r\nb\nc");
    EXPECT_NEAR(outer.box().size().y, 3 * line, 1);
    text->set_style({.max_lines = 2});
    EXPECT_NEAR(outer.box().size().y, 2 * line, 1);
}

// Fifty rows want more height than there is. If the dialog grew with them, its button would be
// pushed away and the hit test at its centre would miss; the list has to give way and scroll.
TEST_F(Interface, ADialogWithTooMuchInItStaysOnTheScreenAndScrolls) {
    const Window window = dialog(root, "Dialog", "Title");
    const auto view = scroll_view(window.body, "List");
    for (int row = 0; row < 50; ++row) list_row(view->content(), "Row", {});
    Node& ok = text_button(window.actions, "Ok", {"", "OK"});
    EXPECT_EQ(hit(centre(ok)), &ok);
    EXPECT_GT(view->range(), 0);
}

TEST_F(Interface, ALongCaptionShrinksIntoItsButton) {
    Node& button = icon_button(root, "Button", {"undo", "Translucent surroundings"});
    const Rect outer = Box::of(button).screen_rect();
    // The caption is painted after the button's surface and icon, so it is the last quad.
    const Quad caption = quads().back();
    const Image& pixels = caption.texture->image();
    int inked = 0;
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            // Transparent pixels may stick out of the button; only the ink has to lie within it.
            if (pixels.at(x, y).a == 0) continue;
            ++inked;
            ASSERT_TRUE(outer.contains(caption.rect.min() + Vec2(x, y)));
        }
    }
    // Guards against an empty picture, with which the loop above would pass without checking
    // anything.
    EXPECT_GT(inked, 300);
}

TEST_F(Interface, AScriptSeesHowEachTextIsSetAndWhatHoldsIt) {
    struct Case {
        const char* text;
        Vec2 room;
        TextStyle style;
        std::vector<std::string> lines;
        bool cut;
    };
    // Eleven characters in room for ten and a half break after the tenth. A line wider than its
    // room counts as cut although its text is reported whole, and so do three lines in a height of
    // 60.
    const Case cases[] = {
        {"一二三四五六七八九十一", {10.5f * theme::kBodySize, kFit}, {}, {"一二三四五六七八九十", "一"}, false},
        {"Transverse Vertebral Artery", {300, kFit}, {.max_lines = 1}, {"Transverse Vertebral Artery"}, true},
        {"One\nTwo\nThree", {300, 60}, {}, {"One", "Two", "Three"}, true},
        {"Fits", {300, 60}, {}, {"Fits"}, false},
    };
    use_english(true);
    const auto holder = column(root, "Holder");
    for (const Case& one : cases) label(holder, one.text, {"", one.text}, one.style).size(one.room.x, one.room.y);
    // The reports come in the order in which the labels were made, so they can be matched to the
    // cases by index.
    const std::vector<WidgetReport> reports = visible_widgets();
    ASSERT_EQ(reports.size(), std::size(cases));
    for (std::size_t i = 0; i < reports.size(); ++i) {
        ASSERT_EQ(reports[i].texts.size(), 1u) << cases[i].text;
        const Label::Setting& setting = reports[i].texts[0];
        EXPECT_EQ(setting.lines, cases[i].lines) << cases[i].text;
        EXPECT_EQ(setting.cut, cases[i].cut) << cases[i].text;
        EXPECT_EQ(setting.size, theme::kBodySize) << cases[i].text;
        EXPECT_EQ(reports[i].holder, -1) << "a column is no widget";
        EXPECT_EQ(reports[i].whole, reports[i].rect) << cases[i].text;
    }

    // A caption that shrinks into its button is told by the button, at the size at which it is drawn.
    icon_button(root, "Button", {"undo", "Translucent surroundings"});
    const WidgetReport button = visible_widgets().back();
    EXPECT_EQ(button.node->name(), "Button");
    ASSERT_EQ(button.texts.size(), 1u);
    EXPECT_LT(button.texts[0].size, theme::kCaptionSize);
    EXPECT_FALSE(button.texts[0].cut);
}

// A title slightly too wide is shrunk to stay on one line; beyond that it breaks into two lines of
// similar length.
TEST_F(Interface, ATitleFitsOneLineOrBreaksEvenly) {
    // The widest inked column in each half of the picture.
    const auto widths = [](const Image& pixels) {
        // Twice y over the height is 0 or 1, as y stays below the height: with 90 rows, row 44
        // still counts as the first half and row 45 as the second.
        std::array<int, 2> widest{};
        for (int y = 0; y < pixels.height; ++y) {
            for (int x = 0; x < pixels.width; ++x) {
                if (pixels.at(x, y).a > 0)
                    widest.at(2 * y / pixels.height) = std::max(widest.at(2 * y / pixels.height), x);
            }
        }
        return widest;
    };
    const TextStyle style{.size = theme::kTitleSize, .bold = true, .max_lines = 2, .shrink = true, .balanced = true};
    const float line = line_height(theme::kTitleSize);
    // Eight characters in room for 7.9 need hardly any shrinking and stay on one line. Nine in
    // room for 7.5 would have to shrink by a sixth, so they break.
    const struct {
        const char* text;
        float characters_wide;
        int lines;
    } cases[] = {
        {"肩与臂肌的起止点", 7.9f, 1}, {"一二三四五六七八九", 7.5f, 2}, {"Lung and large intestine points", 7.5f, 2}};
    for (const auto& [text, characters_wide, lines] : cases) {
        const auto title = label(root, "Title", text, style).size(characters_wide * theme::kTitleSize, 2 * line);
        const Quad painted = quads().back();
        const auto [one_half, other_half] = widths(painted.texture->image());
        if (lines == 1) {
            EXPECT_LT(painted.rect.height, 1.5f * line) << text;
            // The lower limit makes sure that the single line was not bought with tiny letters.
            EXPECT_GT(painted.rect.height, 0.8f * theme::kTitleSize) << text;
        } else {
            EXPECT_GT(painted.rect.height, 1.5f * line) << text;
            EXPECT_GT(std::min(one_half, other_half), 0.6f * std::max(one_half, other_half)) << text;
        }
        // The frames carry out the removal before the next case; otherwise the old title would
        // still be there when the next one is painted.
        title.node().destroy();
        frames();
    }
}

// A frame is drawn only when something visible has changed. The engine's frame() returns whether
// it drew.
TEST_F(Interface, OnlyARealChangeDrawsAFrame) {
    const Face face{"undo", {"撤销", "Undo"}};
    const auto button = icon_button(root, "Button", face);
    const auto text = label(root, "Text", "same");
    const auto hidden = label(root, "Hidden").hidden();
    const auto bar = progress_bar(root, "Bar");
    // Lets the first layout and drawing settle, so that the frame checked below has no work left
    // from making the widgets.
    frames(2);

    // Each setter gets the value the widget already has, or, for the hidden label, one that nobody
    // can see. None of them may cause a drawing.
    button->set_face(face);
    button->set_interactable(true);
    text->set_text("same");
    text.box().move_to_screen(centre(text));
    hidden->set_text("new");
    bar->set_amount(0);
    EXPECT_FALSE(engine.frame(kFrame));

    // The order matters: the last change destroys the label that two earlier ones use.
    const std::function<void()> changes[] = {
        [&] { button->set_on(true); },  [&] { button->set_interactable(false); },
        [&] { text->set_text("new"); }, [&] { text.node().set_local_position({5, 0, 0}); },
        [&] { bar->set_amount(1); },    [&] { hidden.node().set_active(true); },
        [] { use_english(true); },      [&] { text.node().destroy(); }};
    for (const auto& change : changes) {
        change();
        EXPECT_TRUE(engine.frame(kFrame)) << &change - changes;
        // A change draws one frame and then falls quiet; a widget that kept marking itself as
        // changed would fail here. The number in the message is the index of the change.
        EXPECT_FALSE(engine.frame(kFrame)) << &change - changes;
    }
}

TEST_F(Interface, AButtonClicksOnlyIfPressedAndReleasedWhileUsableAndUncovered) {
    int clicks = 0;
    const auto button = text_button(root, "Button", {"", "Go"}, [&] { ++clicks; });
    const Vec2 on = centre(button), off{10, 10};
    tap(on);
    EXPECT_EQ(clicks, 1);

    // None of these may click: leaving the button before the release, entering it while pressed, a
    // cancelled touch, a button switched off, and one covered by a canvas of higher order. One
    // comparison at the end covers them all.
    drag(on, off);
    drag(off, on);
    send(TouchEvent{0, TouchPhase::Began, on});
    send(TouchEvent{0, TouchPhase::Cancelled, on});
    button->set_interactable(false);
    tap(on);
    button->set_interactable(true);
    const auto cover = panel(canvas("Above", Canvas::kDefaultOrder + 1), "Cover").fill();
    tap(on);
    EXPECT_EQ(clicks, 1);

    // The cover is still on top but lets input through, so the mouse reaches the button beneath
    // it.
    cover.box().set_takes_input(false);
    send(MouseMoveEvent{on});
    send(MouseButtonEvent{0, true});
    send(MouseButtonEvent{0, false});
    EXPECT_EQ(clicks, 2);
}

// The handler removes the whole canvas, its own button included, and then throws. The input code
// must not touch the button afterwards, and the exception ends in the log instead of the frame
// loop.
TEST_F(Interface, AClickMayDestroyItsButtonAndThrow) {
    // The point is taken now, because there is no button left to ask after the first tap.
    const Vec2 point = centre(text_button(root, "Button", {"", "Go"}, [this] {
        root.node().destroy_now();
        throw std::runtime_error("out of order");
    }));
    tap(point);
    // The second tap goes to where the button was and must find nothing there.
    tap(point);
    EXPECT_TRUE(logged("out of order"));
    EXPECT_FALSE(input().over_interface());
}

TEST_F(Interface, OverInterfaceSaysWhereAPressBegan) {
    const Vec2 on = centre(panel(root, "Panel").size(100, 100));
    // A label takes no input, so this point lies on something visible and still counts as outside
    // the interface.
    const Vec2 off = centre(label(root, "Label", "Text lets the pointer through").at(anchor::kTop));
    for (const bool begins_on : {true, false}) {
        send(MouseMoveEvent{begins_on ? on : off});
        send(MouseButtonEvent{1, true});
        send(MouseMoveEvent{begins_on ? off : on});
        EXPECT_EQ(input().over_interface(), begins_on);
        send(MouseButtonEvent{1, false});
        // Just after the release the answer still belongs to the press that ended. The next
        // frames() goes by where the pointer is now, which is the opposite.
        EXPECT_EQ(input().over_interface(), begins_on);
        frames();
        EXPECT_EQ(input().over_interface(), !begins_on);
    }
}

TEST_F(Interface, AGroupKeepsOneToggleOn) {
    const auto options = column(root, "Options");
    auto& group = options.node().add<ToggleGroup>();
    for (const std::string name : {"a", "b"}) {
        // The bool indexes the two-character string: off gives "-" and on gives "+", so switching
        // on the first toggle records "a+".
        toggle(options, name, name, &group)->changed.connect([=, this](bool on) { events.push_back(name + "-+"[on]); });
    }
    // The first tap records "a+", the second "a-" and then "b+". The third hits the toggle that is
    // already on and changes nothing until the group allows none.
    for (const int index : {0, 1, 1}) tap(centre(options.node().child(index)));
    group.allow_none = true;
    tap(centre(options.node().child(1)));
    EXPECT_THAT(events, ElementsAre("a+", "a-", "b+", "b-"));
}

TEST_F(Interface, ASliderFollowsTheFingerButLetsItsListScroll) {
    const auto view = list(30);
    const auto bar = slider(view->content(), "Slider", 10, 20);
    // Moved to the top of the list, so that it is in view without scrolling.
    bar.node().set_sibling_index(0);
    tap(centre(bar));
    EXPECT_NEAR(bar->value(), 15, 0.01f);
    // Mostly sideways, so the slider takes the drag: the value stops at its maximum of 20 and the
    // list stays put.
    drag(centre(bar), centre(bar) + Vec2(900, 30));
    EXPECT_EQ(bar->value(), 20);
    EXPECT_EQ(view->offset(), 0);
    // Mostly upwards, so the list takes the drag and the slider keeps its value.
    drag(centre(bar), centre(bar) + Vec2(10, 200));
    EXPECT_EQ(bar->value(), 20);
    EXPECT_GT(view->offset(), 0);
}

TEST_F(Interface, AListIsDraggedGlidesAndStopsWithoutClicking) {
    const auto view = list(2200);
    const Vec2 middle = centre(view);
    // The offset follows the finger by 300, with one unit of slack, and goes on growing after the
    // release.
    drag(middle, middle + Vec2(0, 300));
    const float lifted = view->offset();
    EXPECT_GE(lifted, 299);
    frames(5);
    EXPECT_GT(view->offset(), lifted);
    // A tap on a gliding list only stops it. The row under the finger must not be clicked, and
    // neither may the one on which the drag ended.
    tap(middle);
    const float stopped = view->offset();
    frames(5);
    EXPECT_EQ(view->offset(), stopped);
    EXPECT_THAT(events, ElementsAre());

    send(MouseMoveEvent{middle});
    send(WheelEvent{100});
    EXPECT_EQ(view->offset(), 0);

    Node& row = view->content().child(2000);
    // Scrolls just far enough for the row to lie at the lower edge of the view. The next row is
    // therefore outside, and a tap on it does nothing.
    view->reveal(row);
    EXPECT_NEAR(Box::of(row).screen_rect().y, view.box().screen_rect().y, 0.1f);
    tap(centre(row));
    tap(centre(view->content().child(2001)));  // clipped away
    EXPECT_THAT(events, ElementsAre("Row2000"));
    // Out of 2200 rows only those in view are painted, and the last one reported is the row at the
    // lower edge.
    EXPECT_LT(quads().size(), 30u);
    EXPECT_EQ(visible_widgets().back().text, "Row2000");

    // Without content there is nothing to scroll, so the offset has to return to 0.
    view->content().destroy_children_now();
    EXPECT_EQ(view->offset(), 0);
}

TEST_F(Interface, AFieldEditsByCharacterAndKeepsKeysFromTheScene) {
    const auto name = field(root, "Name").width(600);
    name->max_length = 5;
    name->finished.connect([this](const std::string& text) { events.push_back(text); });
    os::host_requests().connect([this](const std::string&, const std::string& state) { events.push_back(state); });
    // Sent before the field has the focus, so the text must be dropped.
    send(TextEvent{"unfocused"});
    tap(centre(name));
    // The middle character takes four bytes in UTF-8. Left and Backspace have to go by characters,
    // or half of it would remain.
    send(TextEvent{"股𠀀骨"});
    press(Key::Left);
    press(Key::Backspace);
    EXPECT_EQ(name->text(), "股骨");

    send(CompositionEvent{"tou"});
    // During a composition the key belongs to the input method, so the committed text stays as it
    // is.
    press(Key::Backspace);
    EXPECT_EQ(name->text(), "股骨");
    send(CompositionEvent{""});
    // Inserted between the two characters without the line break. With a limit of five only "abc"
    // fits; Home and Delete then remove the first character.
    send(TextEvent{"a\nbcdef"});
    press(Key::Home);
    press(Key::Delete);
    EXPECT_EQ(name->text(), "abc骨");

    // Escape ends the editing and is used up by it. The host hears "off" before the field reports
    // its final text.
    send(KeyEvent{Key::Escape, true});
    EXPECT_FALSE(input().key_pressed(Key::Escape));
    EXPECT_THAT(events, ElementsAre("on", "off", "abc骨"));
    send(KeyEvent{Key::A, true});
    EXPECT_TRUE(input().key_pressed(Key::A));
}

TEST_F(Interface, AFieldLosesTheFocusToATapElsewhereOrByGoing) {
    const auto name = field(root, "Name");
    name->focus();
    tap({5, 5});
    EXPECT_FALSE(name->focused());
    name->focus();
    // A focused field that is destroyed must give up the keyboard, or the scene would get no more
    // keys.
    name.node().destroy_now();
    send(KeyEvent{Key::A, true});
    EXPECT_TRUE(input().key_pressed(Key::A));
}

TEST_F(Interface, ADropdownOpensOnTheScreenAndClosesOnAChoiceOrATapOutside) {
    const auto choice = dropdown(root, "Size", {"S", "M", "L"}).at(anchor::kBottomRight);
    Node& behind = text_button(root, "Behind", {"", "Go"}, [this] { events.push_back("behind"); });
    choice->changed.connect([this](int index) { events.push_back(std::to_string(index)); });
    tap(centre(choice));
    // A tap outside closes the list and is used up by that, so the button under it is not clicked:
    // "behind" never appears among the events.
    tap(centre(behind));
    EXPECT_FALSE(find_node("SizeOption2"));

    tap(centre(choice));
    // The options are named after the dropdown and their index from 0, so the third one, "L",
    // reports 2.
    tap(centre(*find_node("SizeOption2")));
    EXPECT_FALSE(find_node("SizeOption2"));
    EXPECT_EQ(choice->face().caption.text(), "L");
    EXPECT_THAT(events, ElementsAre("2"));
}

TEST_F(Interface, TheBackKeyClosesAnOpenListAndGoesNoFurther) {
    const auto choice = dropdown(root, "Size", {"S", "M", "L"});
    tap(centre(choice));
    ASSERT_TRUE(find_node("SizeOption2"));
    send(KeyEvent{Key::Escape, true});
    EXPECT_FALSE(find_node("SizeOption2"));
    EXPECT_FALSE(input().key_pressed(Key::Escape));

    // The key has to come up first; only then does the next event count as a new press.
    send(KeyEvent{Key::Escape, false});
    send(KeyEvent{Key::Escape, true});
    EXPECT_TRUE(input().key_pressed(Key::Escape)) << "with no list open, the scene has the key";
}

TEST(RichText, TakesOutTagsAndSurvivesBadOnes) {
    // Unclosed, stray and crossing tags disappear, as do known tags with bad values, while
    // something that is no known tag stays as text. Both kinds of carriage return become a line
    // feed, a control character is dropped, and an invalid byte turns into the replacement
    // character.
    const std::pair<const char*, const char*> cases[] = {{"<b>a</b><i>b", "ab"},
                                                         {"</color>a</b>", "a"},
                                                         {"<b><size=26>a</b>b</size>", "ab"},
                                                         {"<size=x>a<color=#12>b", "ab"},
                                                         {"1 < 2 <x> <b", "1 < 2 <x> <b"},
                                                         {"a\r\nb\rc\x01", "a\nb\nc"},
                                                         {"a\xFF", "a\uFFFD"}};
    for (const auto& [text, plain] : cases) {
        EXPECT_EQ(read_rich_text(text).plain, plain);
        EXPECT_FALSE(render_text(text, {}).empty());
    }
}

TEST(RichText, AFloodOfTagsGivesFewSpans) {
    // 100,000 tags around no text at all. Spans must not pile up with them, or a long hostile
    // string would cost memory and time.
    const std::string flood = replace_all(std::string(50000, '*'), "*", "<b></i>");
    const RichText rich = read_rich_text(flood + "a");
    EXPECT_EQ(rich.plain, "a");
    EXPECT_LE(rich.spans.size(), 1000);
}

TEST(RichText, ColoursAndSizesReachThePixels) {
    // The square is solid, so the centre pixel shows the text colour itself. The alpha 80 is
    // hexadecimal: 128 of 255 is 0.502, within the tolerance of 0.5.
    const std::pair<const char*, Color> cases[] = {{"■", theme::kText},
                                                   {"<color=red>■</color>", colors::kRed},
                                                   {"<color='#02BAE6'>■", rgb(0x02BAE6)},
                                                   {"<color=#00ff0080>■", rgb(0x00FF00, 0.5f)}};
    for (const auto& [text, color] : cases) {
        const Image image = render_text(text, {});
        EXPECT_LT(glm::distance(image.at(image.width / 2, image.height / 2), color), 0.02f) << text;
    }
    // Two full-width characters at size 26 make 52 pixels.
    EXPECT_EQ(render_text("<size=26>股骨</size>", {}).width, 52);
}

// Layout relies on measuring without drawing. The first loop compares that with rendered pictures,
// the second the height alone with the full measure.
TEST(Typesetting, TheQuickMeasureAgreesWithTheRealOne) {
    for (const std::string text : {"股骨（左）", "Left femur, 2nd part", "第1腰椎 L1"}) {
        const Image real = render_text(text, {});
        const Vec2 quick = measure_text({text}).size;
        EXPECT_NEAR(quick.x, real.width, real.width * 0.02f) << text;
        EXPECT_NEAR(quick.y, real.height, 1) << text;
    }
    for (const std::string text : {"Descending branch of the left lateral circumflex femoral artery (first part), 12",
                                   "Transverse Vertebral Artery of Tarsal Wall", "Sacro-iliac ligament and/or joint"}) {
        // Steps of 7 move the line breaks through many positions, where two ways of breaking would
        // disagree by a whole line.
        for (int width = 100; width < 1400; width += 7) {
            const TextBlock block{.text = text, .width = static_cast<float>(width)};
            EXPECT_NEAR(text_height(block), measure_text(block).size.y, 1) << text << " in " << width;
        }
    }
}

}  // namespace
}  // namespace tamri::ui
