// The timed lesson player, and what its elements do for the presenter.
#include "content/lesson_writer.hpp"
#include "core/global_state.hpp"
#include "courseware/driver.hpp"
#include "courseware/elements/audio.hpp"
#include "courseware/elements/pictures.hpp"
#include "courseware/elements/question.hpp"
#include "courseware/elements/video.hpp"
#include "courseware/pen.hpp"
#include "courseware/pool.hpp"
#include "data/xml.hpp"
#include "end_to_end/viewer_test.hpp"
#include "engine/base/text.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/workers.hpp"

namespace tamri {
namespace {

using content::LessonPage;

// Plays whole lessons in the viewer, either the sample lesson or one a test builds from pages, and
// checks what the player shows, sounds and stores. The `Lesson` fixture holds the page builder and
// the shortcuts: a test adds its pages, calls `play()`, then steers with keys and taps and waits
// on the page clock. Much of what it reads is static state of the player, such as the page number,
// the status and the current slide, so element lookups depend on which page is current. Settings
// and pages have to be ready before `play()`, because that call writes the files and starts the
// viewer.
constexpr const char* kSampleLesson = "ML0100001";
// Place, size and appearing time: the question comes up 0.2 into its page, well before the end of
// the shortest pages here.
constexpr content::Placing kQuestionPlace{{300, 200}, {1300, 90}, 0.2f};

// The length is what matters to the tests: `silence(3)` is 8000 * 3 = 24000 samples, all zero
// because the vector value-initialises them.
Bytes silence(int seconds) {
    constexpr int kRate = 8000;
    const auto count = static_cast<std::size_t>(kRate) * seconds;
    return encode_sound({.rate = kRate, .values = std::vector<std::int16_t>(count)}, SoundFormat::Wav);
}

// Ten frames at ten a second, each plain green, so a test can recognise a decoded frame by its
// colour.
Bytes one_second_film() {
    return encode_mp4({64, 36, 10, 10, [](int) { return Image(64, 36, colors::kGreen); }});
}

class Lesson : public ViewerTest {
protected:
    // These are only defaults: nothing starts here, so a test that reads pixels can still switch
    // `surface` to "offscreen" before `play()`.
    Lesson() {
        options.settings.width = 640;
        options.settings.height = 360;
        options.settings.surface = "none";
    }

    /// Puts `lesson` on the device, with `changes` made to its files, and opens it. It plays once all is loaded.
    void play(const std::function<void(content::Files&)>& changes = {}) {
        // `changes` works on the files by their names inside the lesson folder, so it can erase,
        // damage, rename or add one before anything reaches the device.
        content::Files files = lesson.folder("control.xml");
        if (changes) changes(files);
        start();
        for (const auto& [name, bytes] : files)
            write_file(fmt::format("{}Own_1/{}", PublicClass::LumeoPlayer_path, name), bytes);
        // The folder `Own_1` written above is made of this `app_id` and `app_version`; the two
        // have to agree for the player to find the files.
        open(kSampleLesson, {{"app_id", "Own"}, {"app_version", "1"}});
        until([] { return page() == 1; });
        // Page 1 may begin while other work is still running. Holding it, waiting for the pool and
        // the workers, and then selecting page 1 again makes the test start near time zero with
        // loading out of the way.
        player().PausePlaying();
        until([] { return PPTResourcePool::PPTResPool_state == PPTResourceState::LOOP && !workers().busy(); });
        player().navButtonSelect(1);
    }

    static PPTController& player() { return *PPTController::Instance; }
    static int page() { return PPTController::pageNum; }
    static PPTStatus status() { return PPTGlobal::pptStatus; }
    // Searches the current slide only, so fetch an element while its page is showing. The
    // reference may then be kept across later visits, as the sound and video tests do.
    template <class T>
    static T& element(const std::string& name) {
        return PPTController::currentSlideObj->find(name)->require<T>();
    }
    // The clock moves in frames, so the wait can end slightly past `time`; leave a margin before
    // the next event that is checked.
    void until_time(float time) {
        until([time] { return player().slideTime >= time; });
    }
    // A tap near the left edge, away from the controls. It pauses but does not resume; that takes
    // `ContinueButton`.
    void pause() { tap_at({5, 200}); }
    void tap_answer(const std::string& text) { tap_at(ui::Box::of(answer(text)).screen_rect().centre()); }
    // Matches the label's whole text and returns the label's parent, the node that is tapped and
    // that holds `backImg`. A missing answer throws instead of giving a null to dereference.
    static Node& answer(const std::string& text) {
        for (ui::Label* label : player().VqaTopCanvas->all_in_tree<ui::Label>()) {
            if (label->text() == text) return *label->node().parent();
        }
        throw Error("there is no answer {}", text);
    }
    static Color colour_of(const std::string& text) {
        return answer(text).find("backImg")->require<ui::Panel>().color();
    }

    content::LessonWriter lesson{"Own"};
};

TEST_F(Lesson, SamplePlaysWhileLaterPagesDownloadAndAgainWithoutThem) {
    start();
    // Holding back page 3 shows the rule of waiting one page ahead: page 1 can start once page 2
    // is there, but the move to page 2 has to wait.
    services().inject("/3.zip", Fault::stalled());
    open(kSampleLesson);
    until([] { return status() == PPTStatus::suspend; });
    host("voiceReset");  // there is no model to reset
    EXPECT_EQ(page(), 0) << "the first page waits for the second";
    until([] { return page() == 1; });
    EXPECT_FALSE(shows("BufferingText"));

    // Make sure the download is really under way before moving on, so that the buffering seen next
    // comes from the stalled page.
    until([this] { return !services().requests("/3.zip").empty(); });
    key("Right");
    EXPECT_TRUE(shows("BufferingText"));
    EXPECT_FALSE(element<AudioController>("Audio_0").source->playing());
    services().clear_faults();
    until([] { return page() == 2; });

    int questions = 0;
    // The lesson pauses for questions and also for the exit prompt at its end. A pause without a
    // question goes back to the loop condition, which ends the count once the prompt shows.
    while (!shows("ExitConfirm")) {
        until([] { return status() == PPTStatus::pause; });
        if (!shows("QuestionText")) continue;
        ++questions;
        tap("ContinueButton");
    }
    EXPECT_EQ(questions, 3);
    tap("ExitConfirm");
    until_event("back");
    until_scene("SceneSwitch");

    // Forget the first round's requests, so that the empty list below speaks for the second
    // opening alone.
    services().clear_requests();
    open(kSampleLesson);
    until([] { return PPTResourcePool::PPTResPool_state == PPTResourceState::LOOP; });
    EXPECT_THAT(services().requests(kSampleLesson), testing::IsEmpty());
}

TEST_F(Lesson, AFailedPageIsShownWithAWayOnAndAWayOut) {
    start();
    // Page 1 fails once and page 2 every time, so the retry mends the first but brings the failure
    // message up again.
    services().inject("/1.zip", Fault::status(404).times(1));
    services().inject("/2.zip", Fault::status(404));
    open(kSampleLesson);
    until([this] { return shows("FailureRetry"); });
    tap("FailureRetry");
    // `is_ready(1)` keeps this wait from being satisfied by the first failure message, before the
    // retry has done its work.
    until([this] { return PPTResourcePool::is_ready(1) && shows("FailureLeave"); });
    EXPECT_FALSE(shows("BufferingText"));
    tap("FailureLeave");
    until_event("back");
}

TEST_F(Lesson, ADocumentThatDoesNotParseIsFetchedAgain) {
    start();
    // Well-formed XML whose width is not a number, served once. The second opening succeeds only
    // if the bad copy is not used again.
    services().inject("control.xml", Fault::answer("<SlideDoc width='wide'/>").times(1));
    host("app", app_record(kSampleLesson).dump());
    until_event("back");
    until_scene("SceneSwitch");
    EXPECT_TRUE(logged("格式转换失败"));
    open(kSampleLesson);
    until([] { return page() == 1; });
}

TEST_F(Lesson, ADownloadThatOutlivesItsLessonChangesNothingInTheNext) {
    start();
    services().inject("/1.zip", Fault::stalled(0.5f));
    open(kSampleLesson);
    until([this] { return !services().requests("/1.zip").empty(); });
    back();
    // Another version of the same lesson asks for `/1.zip` anew, which is why two requests are
    // awaited while the first download is still stalled.
    open(kSampleLesson, {{"app_version", "2"}});
    until([this] { return services().requests("/1.zip").size() == 2; });
    // Gives the old download some frames in which it could wrongly move the new lesson out of
    // `Downloading`.
    frames(10);
    EXPECT_EQ(PPTResourcePool::PPTResPool_state, PPTResourceState::Downloading);
    services().clear_faults();
    until([] { return page() == 1; });
}

TEST_F(Lesson, OnAnUprightScreenThePageButtonsTakeARowAboveThePlayButton) {
    for (const char* name : {"One", "Two", "Three"}) lesson.add_page(name, 100);
    play();
    pause();
    // The rectangle is x, y, width, height with y growing upwards, so `rect[1]` is the bottom edge
    // and adding the height gives the top.
    const auto bottom_and_top = [this](const char* name) {
        const Json rect = widget(name)["rect"];
        return std::pair{rect[1].get<float>(), rect[1].get<float>() + rect[3].get<float>()};
    };
    EXPECT_LT(bottom_and_top("1").first, bottom_and_top("ContinueButton").second) << "one row on a wide screen";

    step({{"do", "resize"}, {"size", {360, 640}}});
    // The bottom of the page button is now at or above the top of the play button, so they no
    // longer share a row.
    EXPECT_GE(bottom_and_top("1").first, bottom_and_top("ContinueButton").second);
    tap("2");
    EXPECT_EQ(page(), 2);
}

TEST_F(Lesson, PagesFollowKeysButtonsAndTheSlider) {
    for (const char* name : {"One", "Two", "Three"}) lesson.add_page(name, 100);
    play();
    // Each expectation builds on the key before: `Left` stays on page 1, `Up` goes forward to 2,
    // `PageDown` to 3 and `PageUp` back to 2.
    const std::pair<const char*, int> presses[] = {{"Left", 1}, {"Up", 2}, {"PageDown", 3}, {"PageUp", 2}};
    for (const auto& [name, expected] : presses) {
        key(name);
        EXPECT_EQ(page(), expected) << name;
    }

    pause();
    const float paused_at = player().slideTime;
    pause();
    frames(10);
    EXPECT_EQ(player().slideTime, paused_at) << "a tap does not resume";
    EXPECT_EQ(widget("PageNumber")["text"], "2 页");
    tap("1");
    EXPECT_EQ(page(), 1);
    pause();
    // 2.8 has to lead to page 3, so the slider value must not simply be cut down to 2.
    PPTResourcePool::instance->slideSlider->set_value(2.8f);
    tap("ContinueButton");
    EXPECT_EQ(page(), 3);

    // The first press already asks about leaving; the further ones must not prevent a single
    // `ExitCancel` from returning to the paused page.
    for (int i = 0; i < 3; ++i) key("Right");
    tap("ExitCancel");
    EXPECT_EQ(status(), PPTStatus::pause);
    tap("ContinueButton");
    EXPECT_EQ(page(), 3) << "the last page plays again";
    EXPECT_EQ(status(), PPTStatus::play);
    back();
}

TEST_F(Lesson, PicturesComeAndGoAtTheirTimesAndPlaces) {
    options.settings.surface = "offscreen";
    LessonPage& first = lesson.add_page("Pictures", 100);
    // No background is due between 0.1 and 0.6, which is the gap where the black one has to stay.
    first.background(Image(8, 8, colors::kBlack), {.end = 0.1f});
    first.background(Image(8, 8, colors::kWhite), {.appear = 0.6f});
    first.image(Image(192, 108, colors::kRed), {0, 0}, 0.3f, 0.6f);
    lesson.add_page("Neighbour", 100).background(Image(8, 8, colors::kGreen));
    play();
    // Rounding brings each channel to 0 or 1, so slight blending or scaling errors do not break
    // the comparison.
    const auto seen = [](int x, int y) { return glm::round(screen().capture().at(x, y)); };

    for (int visit = 0; visit < 2; ++visit) {
        frames(1);
        EXPECT_EQ(seen(10, 350), colors::kBlack);
        until_time(0.4f);
        // The page is drawn at 640 / 1920 = 1/3, so the 192 by 108 picture covers x 0 to 64 and y
        // 324 to 360. This point is inside; the next two lie just right of it and just below it.
        EXPECT_EQ(seen(60, 328), colors::kRed);
        EXPECT_EQ(seen(68, 328), colors::kBlack) << "an ended background stays";
        EXPECT_EQ(seen(60, 320), colors::kBlack);
        until_time(0.7f);
        EXPECT_EQ(seen(10, 350), colors::kWhite);
        // Starts the page over, so the second round checks that the times apply again. After that
        // round it also leaves the page at its black beginning for the checks below.
        player().navButtonSelect(1);
    }
    pause();
    step({{"do", "resize"}, {"size", {1600, 800}}});
    frames(30);
    // The scale follows the width: 192 * 1600 / 1920 = 160. Fitting the height of 800 would give
    // about 142.
    EXPECT_NEAR(ui::Box::of(element<ImageController>("image_0").node()).screen_rect().width, 160, 1);
    EXPECT_EQ(seen(1500, 400), colors::kBlack);
    const auto drawn = screen().stats().frames_drawn;
    frames(30);
    EXPECT_EQ(screen().stats().frames_drawn, drawn) << "a paused lesson is at rest";
}

TEST_F(Lesson, SoundsKeepToThePageClockAndPlayOnce) {
    LessonPage& first = lesson.add_page("Sounds", 100);
    first.audio(silence(3), 0.5f);
    // The last argument ends this sound at page time 1, although it has three seconds to play.
    first.audio(silence(3), 0.5f, 1);
    play();
    const SoundPlayer& whole = *element<AudioController>("Audio_0").source;
    const SoundPlayer& cut = *element<AudioController>("Audio_1").source;
    for (int visit = 0; visit < 2; ++visit) {
        until_time(0.4f);
        EXPECT_FALSE(whole.playing());
        until_time(0.6f);
        EXPECT_TRUE(cut.playing());
        // Repeated pausing would add up any drift between sound and page clock. The rounds also
        // carry the page past 1, where the cut sound has to be over.
        for (int i = 0; i < 10; ++i) {
            pause();
            EXPECT_FALSE(whole.playing());
            tap("ContinueButton");
            frames(5);
            EXPECT_NEAR(whole.time(), player().slideTime - 0.5f, 0.03);
        }
        EXPECT_TRUE(whole.playing() && !cut.playing());
        // The whole sound ends at 0.5 + 3 = 3.5. Resuming after that must not start it again.
        until_time(3.55f);
        pause();
        tap("ContinueButton");
        EXPECT_FALSE(whole.playing());
        // On the first page `Left` begins the same page again, and the sounds have to be ready to
        // play once more.
        key("Left");
    }
}

TEST_F(Lesson, VideosPlayOnceOrLoopAndPauseWithThePage) {
    // A very long page, so that its end cannot be what stops a film.
    LessonPage& first = lesson.add_page("Videos", 1000);
    first.video(one_second_film(), {.appear = 0.2f});
    first.video(one_second_film(), {.appear = 0.2f}, true);
    lesson.add_page("Next", 100);
    play();
    const auto& once = element<VideoController>("video_0");
    const auto& looping = element<VideoController>("video_1");
    EXPECT_FALSE(once.image->enabled());
    until([&] { return once.player->time() > 0.3; });
    EXPECT_TRUE(once.image->enabled());
    EXPECT_GT(once.image->texture()->image().at(30, 20).g, 0.9f);
    pause();
    EXPECT_FALSE(once.player->playing());
    tap("ContinueButton");
    EXPECT_TRUE(once.player->playing());
    // A film that plays once hides its picture when it is over; the looping one has to be still
    // playing 90 frames later.
    until([&] { return !once.image->enabled(); });
    frames(90);
    EXPECT_TRUE(looping.player->playing() && !once.player->playing());
    key("Right");
    EXPECT_FALSE(looping.player->playing() || looping.image->enabled());
    key("Left");
    until([&] { return once.player->playing(); });
}

TEST_F(Lesson, QuestionsPauseAndJudge) {
    const content::LessonQuestion several{"Several?", {{"a", true}, {"b", false}, {"c", true}}};
    // The spaces are deliberate: question and answer are looked up below in trimmed form.
    lesson.add_page("Single", 1).question({" One? ", {{"wrong", false}, {" right ", true}}}, kQuestionPlace);
    lesson.add_page("Part", 1).question(several, kQuestionPlace);
    lesson.add_page("Whole", 1).question(several, kQuestionPlace);
    // A single answer without text makes a statement to judge, shown as Yes and No. Marked false,
    // it has No as the right answer.
    lesson.add_page("Statement", 1).question({"So?", {{"", false}}}, kQuestionPlace);
    // Moves the question to another file name, under which the player has to find it too.
    play([](content::Files& files) { files["4/YL_qa_0.xml"] = files.extract("4/qa_0.xml").mapped(); });
    // The page number is part of the condition because the text alone could still belong to the
    // question before.
    const auto until_asked = [this](int on_page) { until([&] { return page() == on_page && shows("QuestionText"); }); };

    until_asked(1);
    EXPECT_EQ(widget("QuestionText")["text"], "One?");
    // With one right answer there is nothing to confirm: the tap judges at once, and the lesson
    // goes on by itself.
    EXPECT_FALSE(shows("EnsureButton"));
    tap_answer("right");
    EXPECT_EQ(colour_of("right"), VqaController::rightColor);

    until_asked(2);
    // The second tap on "b" takes the choice back, so only "a" is handed in.
    for (const char* text : {"a", "b", "b"}) tap_answer(text);
    EXPECT_EQ(colour_of("a"), VqaController::selectColor);
    tap("EnsureButton");
    // After judging, taps no longer count, so "b" keeps its initial colour while the missed "c" is
    // shown as right.
    tap_answer("b");
    frames(90);
    EXPECT_EQ(status(), PPTStatus::pause) << "one of two right answers is wrong";
    EXPECT_EQ(colour_of("b"), VqaController::initColor);
    EXPECT_EQ(colour_of("c"), VqaController::rightColor);
    tap("ContinueButton");

    until_asked(3);
    for (const char* text : {"c", "a"}) tap_answer(text);
    tap("EnsureButton");
    // Leaves at once after a right answer, before the player has moved on by itself; whatever is
    // still pending must not reach page 4.
    key("Right");
    until_asked(4);
    frames(90);
    tap_answer("Yes");  // the last right answer has not closed this question
    EXPECT_EQ(colour_of("Yes"), VqaController::errorColor);
    EXPECT_EQ(colour_of("No"), VqaController::rightColor);
}

TEST_F(Lesson, OnAnUprightScreenAQuestionKeepsTheSizeOfItsAnswers) {
    lesson.add_page("Question", 1).question({"Which?", {{"this", true}, {"that", false}}}, kQuestionPlace);
    play();
    until([this] { return shows("QuestionText"); });
    const auto rect_of = [] { return ui::Box::of(answer("this")).screen_rect(); };
    const Rect wide = rect_of();

    step({{"do", "resize"}, {"size", {360, 640}}});
    const Rect upright = rect_of();
    // Scaling with the page would leave 360 / 640, about 0.56 of the height, so the bound of 0.9
    // tells the two apart.
    EXPECT_GE(upright.height, 0.9f * wide.height) << "not shrunk with the page to the screen's width";
    const bool on_screen = glm::all(glm::greaterThanEqual(upright.min(), Vec2(0))) &&
                           glm::all(glm::lessThanEqual(upright.max(), Vec2(360, 640)));
    EXPECT_TRUE(on_screen);
    step({{"do", "resize"}, {"size", {640, 360}}});
    EXPECT_EQ(rect_of(), wide);
    tap_answer("this");
    EXPECT_EQ(colour_of("this"), VqaController::rightColor);
}

TEST_F(Lesson, StrokesAreDrawnAgainAtTheirTimes) {
    options.settings.surface = "offscreen";
    LessonPage& first = lesson.add_page("Pen", 100);
    // The two numbers are start and duration: this stroke runs from 0.2 to 0.5, the next one from
    // 0.6 to 0.7, and both are cleared at 1.
    first.stroke({{960, 540}, {1000, 540}, {1000, 100}}, 0.2f, 0.3f);
    first.stroke({{0, 0}, {100, 0}}, 0.6f, 0.1f, true);
    first.clear_strokes(1);
    play();
    const auto& marks = PPTDrawLineController::instance->currentLines;
    until_time(0.28f);
    // An assertion that ends the test, since `marks[0]` below needs the entry to exist.
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0]->require<PenLine>().points().size(), 1u);
    until_time(0.8f);
    // Strokes are given from the top of a page 1080 high but kept from the bottom, so y 100
    // becomes 980 while 540 stays.
    EXPECT_EQ(marks[0]->require<PenLine>().points(), (std::vector<Vec2>{{960, 540}, {1000, 540}, {1000, 980}}));
    // At a scale of 1/3 the upright part stands at x 1000 / 3 = 333 and runs from y 180 to about
    // 327.
    EXPECT_EQ(glm::round(screen().capture().at(333, 310)), colors::kRed) << "on the upright part of the line";
    EXPECT_GT(marks.at(1)->require<SparkTrail>().spark_count(), 10u);
    key("Left");
    EXPECT_TRUE(marks.empty());
    until_time(0.8f);
    EXPECT_EQ(marks.size(), 2u);
    until_time(1.1f);
    EXPECT_TRUE(marks.empty());
}

TEST_F(Lesson, ABadMediumCostsOnlyItsElement) {
    expects_exceptions = true;
    LessonPage& first = lesson.add_page("Damaged", 1);
    const Image red(8, 8, colors::kRed);
    first.background(red);
    for (int i = 0; i < 3; ++i) first.image(red, {0, 0});
    first.audio(content::to_bytes("no sound"));
    first.video(content::to_bytes("no film"), {}, true);
    first.question({"Lost?", {{"", true}}}, kQuestionPlace);
    lesson.add_page("Next", 100);
    play([&](content::Files& files) {
        files.erase("1/background_0.jpg");
        files.erase("1/qa_0.xml");
        files["1/image_0.png"] = files["1/DrawLine.rec"] = content::to_bytes("<garbage");
        // A perfectly good picture outside the lesson folder. `image_1` is pointed at it, so its
        // missing texture shows that the path is refused and not that the file is bad.
        files["../outside.png"] = encode_png(red);
        files["control.xml"] = content::to_bytes(replace_all(lesson.document(), "image_1.png", "../../outside.png"));
    });
    // The page still stops for the question whose file is gone, and the lesson can be continued
    // from there.
    until([] { return status() == PPTStatus::pause; });
    EXPECT_FALSE(shows("QuestionText"));
    EXPECT_FALSE(element<ImageController>("image_0").img->texture());
    EXPECT_FALSE(element<ImageController>("image_1").img->texture());
    EXPECT_TRUE(element<ImageController>("image_2").img->texture());
    tap("ContinueButton");
    until([] { return page() == 2; });
}

TEST_F(Lesson, WhilePresentingElementsFollowStepsAndWriteTheirTimesBack) {
    LessonPage& first = lesson.add_page("Steps", 9);
    const int picture = first.image(Image(8, 8, colors::kRed), {0, 0}, 5, 0);
    const int sound = first.audio(silence(200), 5, 0);
    const int question = first.question({"So?", {{"", true}}}, {{300, 200}, {1300, 90}, 5, 0});
    play();
    // Switched only after `play()`, so the lesson loads as usual and the steps below then drive
    // the elements.
    PPTGlobal::PPTEnv = PPTEnvironment::PPTPlayer;
    // `isExecuted` is shared by the whole player. Clearing it first makes the result tell whether
    // an element took this very step; shape 99 belongs to none.
    const auto run_step = [](int id, int shape, PPTAction action, float time) {
        PPTController::isExecuted = false;
        player().BroadcastAni({.id = id, .shapeId = shape, .action = action, .slideTime = time}, "DoAnimation", true);
        return PPTController::isExecuted;
    };
    EXPECT_FALSE(run_step(0, 99, PPTAction::entr, 0));
    EXPECT_TRUE(run_step(7, picture, PPTAction::emph, 2));
    EXPECT_TRUE(run_step(4, picture, PPTAction::entr, 1));
    // The same step id again, at a later time: it has to replace the earlier entry, leaving two
    // steps and an appearing time of 1.5.
    EXPECT_TRUE(run_step(4, picture, PPTAction::entr, 1.5f));
    EXPECT_TRUE(run_step(8, sound, PPTAction::entr, 3));
    EXPECT_TRUE(element<AudioController>("Audio_0").source->playing());
    EXPECT_TRUE(run_step(9, question, PPTAction::entr, 4));
    // While presenting, a question is shown without pausing the lesson.
    EXPECT_TRUE(shows("QuestionText") && status() == PPTStatus::play);
    EXPECT_TRUE(run_step(10, question, PPTAction::exit, 6));
    EXPECT_FALSE(shows("QuestionText"));

    AudioSlider& bar =
        PPTResourcePool::instance->templates.AudioSlider(*PPTController::currentSlideObj).require<AudioSlider>();
    bar.init(*element<AudioController>("Audio_0").source);
    // 65 seconds read as 01:05, and the 200 seconds of silence as 03:20.
    bar.ShowAudioTime(65);
    EXPECT_EQ(bar.audioTimeText->text(), "01:05 / 03:20");

    player().Broadcast("DoSort", true);
    const pugi::xml_document saved = parse_xml(lesson_xml(PPTResourcePool::slideDoc));
    // A pugixml node is a handle into its document, so the elements write their times straight
    // into `saved`, even though it is declared const.
    PPTController::currentSlideObj->broadcast("QuicklyComeIntoBowl", first_element(saved, "Slide"));
    const Slide page = parse_lesson(xml_text(saved)).slides[0];
    const auto times = [](const ElementBaseClass& one) { return std::tuple(one.appearTime, one.endTime, one.shapeId); };
    // Without an exit step the end is the page's length of 9; the question has one and ends at 6.
    EXPECT_EQ(times(page.ies[0]), std::tuple(1.5f, 9.f, 0));
    EXPECT_EQ(times(page.audios[0]), std::tuple(3.f, 9.f, 0));
    EXPECT_EQ(times(page.vqas[0]), std::tuple(4.f, 6.f, 0));
    ASSERT_EQ(page.ies[0].aniList.size(), 2u);
    // Sorting puts the entrance at 1.5 before the emphasis at 2 and numbers them anew, so the step
    // that came in as 7 is saved as 1.
    EXPECT_EQ(std::pair(page.ies[0].aniList[1].id, page.ies[0].aniList[1].action), std::pair(1, PPTAction::emph));
}

}  // namespace
}  // namespace tamri
