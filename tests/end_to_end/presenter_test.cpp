// The presenter, and the model page that it records for the timed player.
#include "courseware/presenter/presenter.hpp"
#include "content/kinds/motion.hpp"
#include "content/lesson_writer.hpp"
#include "content/old_package_writer.hpp"
#include "controls/segmented_player.hpp"
#include "core/global_state.hpp"
#include "courseware/elements/model_page.hpp"
#include "courseware/pen.hpp"
#include "courseware/pool.hpp"
#include "data/xml.hpp"
#include "data/zip.hpp"
#include "end_to_end/viewer_test.hpp"
#include "engine/base/text.hpp"
#include "engine/media/encoding.hpp"
#include "engine/os/file_dialogs.hpp"
#include "engine/os/host_requests.hpp"
#include "engine/os/processes.hpp"
#include "viewer/orbit_rig.hpp"
#include "viewer/scene_models.hpp"

namespace tamri {
namespace {

namespace fs = std::filesystem;
using content::LessonPage;
using content::ModelRecord;
using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::Field;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;
using testing::StartsWith;

// Ids of installed models. The last two stand for an old id and the id that replaces it in the
// label test, where a written map links them.
constexpr const char *kArm = "SA0107101", *kNumberedSkull = "SG0100001", *kMaskedFemur = "SN0100001";
constexpr const char *kBiceps = "Biceps_Brachii_R", *kBrachialis = "Brachialis_R", *kDeltoid = "Deltoid_R";
// Corner and size in page units. The tests run in a 960 by 540 window, where two page units make
// one pixel: the view is 600 by 390 pixels, its left edge at 200 / 2 = 100. Pixels count upwards,
// so its lower edge is at 540 - (160 + 780) / 2 = 70. Fixed tap positions below depend on these
// numbers.
constexpr content::Placing kModelPlace{{200, 160}, {1200, 780}};
const Image kDot(4, 4, colors::kGreen);

/// The look and place of every structure of the page, and whether they are on view.
std::string model_state() {
    // The text starts with whether the models are on view and then lists only the structures that
    // differ from their initial look and place, so two states can be compared as strings and an
    // untouched model is just "on".
    std::string state = SceneModels::isParentActive() ? "on" : "off";
    for (const Model* model : SceneModels::instance->Get_scope_models()) {
        const Vec3 moved = model->node().position() - SceneModels::instance->getPos(model->name());
        // Rounding in the movement must not count as a change, hence the small tolerance.
        if (model->isActive && !model->isSeleted && !model->isTranslucent && glm::length(moved) < 1e-4f) continue;
        state += fmt::format(" {}:{:d}{:d}{:d}@{:.3f}", model->name(), model->isActive, model->isSeleted,
                             model->isTranslucent, glm::length(moved));
    }
    return state;
}

/// Where two documents differ, element by element and attribute by attribute. Numbers that are equal count as the
/// same, however they are written.
void add_differences(const pugi::xml_node& one, const pugi::xml_node& other, const std::string& path,
                     std::vector<std::string>& found) {
    // Elements with different names have nothing worth comparing inside, so the walk reports the
    // pair once and goes no deeper.
    if (std::string_view(one.name()) != other.name()) return found.push_back(path + ": " + other.name());
    // Both texts must parse as numbers before the tolerance applies, so "0.10" equals "0.1" while
    // any other text has to match exactly.
    const auto same = [](std::string_view a, std::string_view b) {
        const auto x = parse_float(std::string(a)), y = parse_float(std::string(b));
        return a == b || (x && y && std::abs(*x - *y) < 1e-4f);
    };
    for (const pugi::xml_attribute& attribute : one.attributes()) {
        const pugi::xml_attribute counterpart = other.attribute(attribute.name());
        if (!counterpart || !same(attribute.value(), counterpart.value()))
            found.push_back(fmt::format("{}/@{}: {} against {}", path, attribute.name(), attribute.value(),
                                        counterpart ? counterpart.value() : "none"));
    }
    // Attributes that both sides have were compared above, so only those missing from the first
    // document are left to report.
    for (const pugi::xml_attribute& attribute : other.attributes()) {
        if (!one.attribute(attribute.name())) found.push_back(fmt::format("{}/@{}: added", path, attribute.name()));
    }
    // Text is compared exactly, without the tolerance that attributes get.
    if (std::string_view(one.child_value()) != other.child_value()) found.push_back(path + ": its text");
    // Comments and text nodes are left out so that they cannot shift the positions by which
    // elements are paired.
    const auto elements_of = [](const pugi::xml_node& node) {
        std::vector<pugi::xml_node> elements;
        for (const pugi::xml_node& child : node.children()) {
            if (child.type() == pugi::node_element) elements.push_back(child);
        }
        return elements;
    };
    // Children are paired by position. An element inserted in the middle therefore shows up as
    // differences in the siblings after it, not as one addition.
    const auto mine = elements_of(one), theirs = elements_of(other);
    // Counts by element name, from 1, so that a path reads like XPath: an Image after one Audio
    // and one other Image is "Image[2]".
    std::map<std::string, int> seen;
    for (std::size_t i = 0; i < std::max(mine.size(), theirs.size()); ++i) {
        const pugi::xml_node& child = i < mine.size() ? mine[i] : theirs[i];
        const std::string inner = fmt::format("{}/{}[{}]", path, child.name(), ++seen[child.name()]);
        // One list has run out, so the child exists on one side only: in the first document it was
        // left out, in the second it was added.
        if (i >= theirs.size() || i >= mine.size()) {
            found.push_back(inner + (i < mine.size() ? ": left out" : ": added"));
        } else {
            add_differences(mine[i], theirs[i], inner, found);
        }
    }
}

// The root's path is empty, so a difference in the first slide starts with "/Slide[1]/", a prefix
// that the export test relies on.
std::vector<std::string> differences(std::string_view expected, std::string_view actual) {
    std::vector<std::string> found;
    add_differences(parse_xml(expected).document_element(), parse_xml(actual).document_element(), "", found);
    return found;
}

// Looks at the folder itself and not below it. Subfolders count as entries too, and a folder that
// does not exist throws.
std::vector<fs::path> files_in(const fs::path& folder, std::string_view name_part) {
    std::vector<fs::path> found;
    for (const fs::path& file : fs::directory_iterator(folder)) {
        if (contains(file.filename().string(), name_part)) found.push_back(file);
    }
    return found;
}

// Base of the tests that build a lesson, pack it and start a desktop program with it. Pages have
// to be added to the lesson before it is packed, because pack() takes what the lesson holds at
// that moment.
class PackageTest : public ViewerTest {
protected:
    PackageTest() {
        options.settings.width = 960;
        options.settings.height = 540;
        options.settings.surface = "none";
        options.settings.desktop.lesson_folder = data / "lessons/";
        options.settings.desktop.exportPath = data / "export/";
    }

    /// The desktop programs count on models that the ordinary viewer has downloaded.
    void install_models() { start(); }

    // Writes the lesson as a zip in the data folder and returns its path. The document goes under
    // the given name, which is control.xml for the timed player and ppt_control.xml for the
    // presenter.
    std::string pack(const std::string& name, const std::string& document_name, const content::Files& changes = {}) {
        content::Files files = changes, package;
        // A merge leaves keys that are already there alone, so a file in the changes wins over the
        // lesson's file of the same path. Tests use this to put damaged files into a package.
        files.merge(lesson.folder(document_name));
        for (auto& [path, bytes] : files) package["own/" + path] = std::move(bytes);
        write_file(data / name, content::zip(package));
        return data / name;
    }

    // Starts the program of the given flavour. The settings must be complete before create(), and
    // the host answers with initStart only after the program has reported isStart. It can be
    // called again in one test to go on in another program.
    void launch(const std::string& flavour, std::vector<std::string> arguments = {}) {
        options.settings.flavour = flavour;
        options.settings.arguments = std::move(arguments);
        create();
        until_event("isStart");
        host("initStart");
        until_scene("LumeoPlayer");
        frames(2);
    }
    void until_playing() {
        until([] { return PPTGlobal::pptStatus == PPTStatus::play; });
    }
    // Waits on the clock of the page and returns at the first frame at or after the given time, so
    // the state that a test then sees can be slightly later than asked for.
    void until_time(float time) {
        until([time] { return PPTController::Instance->slideTime >= time; });
    }
    static int page() { return PPTController::pageNum; }

    content::LessonWriter lesson{"Own"};
};

// The model page in the timed player

class ModelPage : public PackageTest {
protected:
    // Runs the lesson in the timed player. Once the player has reached its loop the first page is
    // selected again, so that a test follows it from its start.
    void play(const content::Files& changes = {}) {
        install_models();
        launch("LumeoPlayer", {pack("timed.vsl", "control.xml", changes)});
        until([] { return PPTResourcePool::PPTResPool_state == PPTResourceState::LOOP; });
        go_to(1);
    }
    // Pages count from 1. The few frames let the page change take effect before the test looks at
    // it.
    void go_to(int number) {
        PPTController::Instance->navButtonSelect(number);
        frames(4);
    }
    // The point lies left of the model's view, which starts at x = 100, so the tap pauses the page
    // without touching a structure.
    void pause() { tap_at({5, 270}); }
    // The structure has to exist in the loaded model, since the result of the search is
    // dereferenced unchecked.
    static const Model& model(const std::string& name) { return *SceneModels::instance->GetModel(name); }

    // With the pivot at (0.22, 0.3, 0) and a distance of 5 the camera stands at (0.22, 0.3, 5),
    // which the replay test checks.
    static ModelRecord record(std::vector<ModelRecord::Operation> operations) {
        return {.pivot = {0.22f, 0.3f, 0}, .distance = 5, .operations = std::move(operations)};
    }
};

TEST_F(ModelPage, ReplaysWithinItsTimesAndSkipsWhatItCannotDo) {
    // The first three operations have a group that does not exist or nothing visible to replay,
    // and must not stop the later ones. The times count from the start of the page, not from the
    // model's appearance at 0.5.
    const ModelRecord operations = record({{0.6f, "ChangeLayer", "no such group"},
                                           {0.6f, "camPos", "(1,1,1)"},
                                           {0.6f, "toggleMs", "TRUE"},
                                           {1, "Choose", kBiceps},
                                           {1, "Choose", kDeltoid},
                                           {1, "ISO"},
                                           {1.5f, "Hide", kBrachialis}});
    lesson.add_page("Arm", 100).model(kArm, {kModelPlace.corner, kModelPlace.size, 0.5f, 2}, &operations);
    expects_exceptions = true;
    play();
    EXPECT_EQ(model_state(), "off");
    // The page rectangle turned into window pixels, as worked out at the model's place above.
    const Rect view = Camera::main()->pixel_rect();
    EXPECT_LT(glm::distance(view.min(), {100, 70}) + glm::distance(view.size(), {600, 390}), 0.01f);

    until_time(0.9f);
    EXPECT_EQ(model_state(), "on");
    EXPECT_TRUE(logged("no such group"));
    until_time(1.1f);
    // The second pick adds to the first instead of replacing it, and ISO leaves the unpicked
    // muscle on view.
    EXPECT_TRUE(model(kBiceps).isSeleted && model(kDeltoid).isSeleted && model(kBrachialis).isActive);
    EXPECT_LT(glm::distance(Camera::main()->node().position(), {0.22f, 0.3f, 5}), 1e-4f);
    until_time(1.6f);
    // Hide acts on what is picked and not on its own parameter: the brachialis named in the record
    // stays, the two picked muscles go.
    EXPECT_TRUE(!model(kBiceps).isActive && !model(kDeltoid).isActive && model(kBrachialis).isActive);
    until_time(2.1f);
    EXPECT_FALSE(SceneModels::isParentActive());
}

TEST_F(ModelPage, WhatTheLearnerDoesInAPauseLeavesNoTraceOnTheReplay) {
    // The Hide at 1 follows no new pick. If the deltoid that the learner picks in the pause stayed
    // picked, this step would hide it too and the final state would differ.
    const ModelRecord operations = record(
        {{0.1f, "Choose", kBiceps}, {0.2f, "Hide"}, {1, "Hide"}, {1, "Choose", kBrachialis}, {1.1f, "FadeOthers"}});
    lesson.add_page("Arm", 100).model(kArm, kModelPlace, &operations);
    play();
    until_time(1.3f);
    // The first run goes through without a pause and gives the state that the interrupted run has
    // to reach at the same time.
    const std::string undisturbed = model_state();

    go_to(1);
    until_time(0.4f);
    EXPECT_FALSE(shows("HideButton"));
    pause();
    // Taken after the pause has begun but before the learner does anything, because this is what
    // continuing has to bring back.
    const std::string at_pause = model_state();
    const Vec3 eye = Camera::main()->node().position();
    tap_structure(kDeltoid);
    EXPECT_TRUE(shows_text("三角肌"));
    tap("TranslucentOther");
    EXPECT_TRUE(model(kDeltoid).isSeleted) << "a tap on a button is no tap on the space behind it";
    drag({300, 250}, {360, 250});
    EXPECT_GT(glm::distance(Camera::main()->node().position(), eye), 1);

    // Continuing undoes the learner's pick, translucency and camera turn before the replay goes
    // on.
    tap("ContinueButton");
    EXPECT_EQ(model_state(), at_pause);
    EXPECT_LT(glm::distance(Camera::main()->node().position(), eye), 1e-3f);
    until_time(1.3f);
    EXPECT_EQ(model_state(), undisturbed);
}

TEST_F(ModelPage, ADamagedRecordOrAnUnknownModelCostsOnlyItself) {
    // The first page lasts long enough to be inspected, while the second ends after half a second,
    // so that the player must get past the unknown model by itself.
    lesson.add_page("Damaged", 100).model(kArm, kModelPlace);
    lesson.add_page("Unknown", 0.5f).model("SA9999999", kModelPlace);
    lesson.add_page("Pose only", 100).model(std::string(kArm) + ".assetbundle", kModelPlace);
    expects_exceptions = true;
    // The first record breaks off inside its root tag. The third is valid but has no operations,
    // only a camera position and a field of view of 0.
    play({{"1/1.rec", content::to_bytes("<RecordDoc")},
          {"3/3.rec", content::to_bytes(R"x(<RecordDoc initCamPos="(0,1,4)" fieldOfView="0"/>)x")}});
    EXPECT_EQ(model_state(), "on");
    // Without a readable record the model still appears, seen from the default camera position.
    EXPECT_LT(glm::distance(Camera::main()->node().position(), {0, 0, 20}), 1e-4f);

    go_to(2);
    EXPECT_FALSE(SceneModels::isParentActive());
    until([] { return page() == 3 && SceneModels::isParentActive(); });
    EXPECT_LT(glm::distance(Camera::main()->node().position(), {0, 1, 4}), 1e-4f);
    // The recorded 0 is not taken over as it is; the camera ends up with 10.
    EXPECT_EQ(Camera::main()->field_of_view, 10);
}

TEST_F(ModelPage, ShowsNumberedLabelsOrTheMaskLabelsThatReplacedThem) {
    lesson.add_page("Labels", 100).model(kNumberedSkull, kModelPlace);
    lesson.add_page("Arm", 100).model(kArm, kModelPlace);
    play();
    // The handle turns false when its node is destroyed, which is how the test sees below that the
    // labelled model has gone with its page.
    const Handle<Node> skull = find_node("temp_parent");
    pause();
    tap("ListButton");
    EXPECT_TRUE(skull && shows_text("额鳞") && !shows("HideButton"));
    go_to(2);
    EXPECT_FALSE(skull);
    EXPECT_EQ(PublicClass::currentModle, ModleChoose::MainModel);

    // Maps the numbered model to the one that takes its place. It has to be on disk before the
    // second play(), which starts the player anew with the same lesson.
    const Json map = {{"1", {{"app_id_old", kNumberedSkull}, {"app_id_new", kMaskedFemur}}}};
    write_file(PublicClass::filePath + "sign/NewAndOldSign.json", map.dump());
    play();
    pause();
    tap("ListButton");
    EXPECT_TRUE(shows_text("股骨头"));
    EXPECT_EQ(shown_count(), 1);
    go_to(2);
    pause();
    // Leaving the page must also take the mask labels away and bring the ordinary tools and layers
    // back for the next model.
    EXPECT_TRUE(!shows_text("股骨头") && shows("HideButton") && shows("肌肉"));
}

// The presenter

struct FakeProcesses : os::Processes {
    std::vector<os::Process> list() override { return running; }
    // Nothing is started. The arguments are kept by program, so a second start of the same program
    // replaces those of the first.
    int start(const fs::path& program, const std::vector<std::string>& arguments) override {
        started[program] = arguments;
        return 1;
    }
    // The new element is returned as a bool, so any id but 0 reports success.
    bool kill(int id) override { return killed.emplace_back(id); }

    std::vector<os::Process> running;
    std::map<fs::path, std::vector<std::string>> started;
    std::vector<int> killed;
};

// Fixture for the presenter, whose steps come by key, by click or by their own wait, and which can
// record a page for the timed player.
class Presenting : public PackageTest {
protected:
    // The extension is in capitals here, yet the export is expected as given.vsl.
    void present() {
        launch("PPTPlayer", {pack("given.VSL", "ppt_control.xml")});
        until_playing();
        frames(2);
    }
    // Presses the three keys one after the other and lets go of them only when all are down. The
    // record button stays hidden until this has been done.
    void unlock_recording() {
        for (const bool down : {true, false}) {
            for (const char* name : {"LeftControl", "LeftAlt", "R"})
                step({{"do", "key"}, {"key", name}, {"down", down}});
        }
    }
    // The button is disabled while the export runs and comes back after a failure as well, so
    // callers have to check the outcome themselves.
    void export_lesson() {
        tap("ExportButton");
        until([this] { return widget("ExportButton")["enabled"] == true; });
    }
    /// Two pages. On each a picture comes by itself, the second on a click, and the third a second later.
    void add_picture_pages() {
        for (const char* name : {"One", "Two"}) {
            // The page's own time of 0.1 seconds is shorter than its steps need. That shows that
            // the presenter ignores it, and it marks a page that an export has left alone.
            LessonPage& added = lesson.add_page(name, 0.1f);
            added.step(added.image(kDot, {0, 0}), "entr", 0);
            added.step(added.image(kDot, {0, 0}), "entr");
            added.step(added.image(kDot, {0, 0}), "entr", 1);
        }
    }
    // Counts the enabled pictures of the current page whose names start as those of lesson images
    // do, so that other pictures in the tree are not counted.
    static long pictures_shown() {
        const auto shown = [](const ui::Picture* one) { return one->enabled() && one->name().starts_with("image_"); };
        return std::ranges::count_if(PPTController::currentSlideObj->all_in_tree<ui::Picture>(), shown);
    }
};

TEST_F(Presenting, ARecordedPageIsExportedAndPlaysAsItWasShown) {
    LessonPage& arm = lesson.add_page("Arm");
    arm.step(arm.model(kArm, kModelPlace), "entr", 0.2f);
    arm.step(arm.image(kDot, {0, 0}), "entr");
    install_models();
    present();
    EXPECT_FALSE(shows("RecordButton"));
    unlock_recording();
    tap("RecordButton");

    // Each state is noted well away from the operations around it.
    std::vector<std::tuple<float, std::string, long, std::size_t>> timeline;
    // Everything that the replay has to reproduce, with the page time at which it was seen: the
    // models, the pictures and the number of pen strokes.
    const auto moment = [] {
        return std::tuple(PPTController::Instance->slideTime, model_state(), pictures_shown(),
                          PPTDrawLineController::instance->currentLines.size());
    };
    // Eight frames are about 0.13 seconds. The margin on both sides keeps a noted state valid even
    // if the replay reaches it or the operation a few frames apart from the recording.
    const auto then_note = [&](const std::function<void()>& act) {
        act();
        frames(8);
        timeline.push_back(moment());
        frames(8);
    };
    timeline.push_back(moment());
    until_time(0.4f);
    const Vec3 eye = Camera::main()->node().position();
    // Draws one stroke to the right of the model's view, which ends at x = 700. The last step lets
    // go of the button where the stroke ended, so the release adds no distance.
    const auto draw = [&] {
        for (const int x : {800, 820, 840}) step({{"do", "mouse"}, {"at", {x, 300}}, {"buttons", {1}}});
        step({{"do", "mouse"}, {"at", {840, 300}}, {"buttons", Json::array()}});
    };
    then_note([&] { tap_structure(kBiceps); });
    then_note([&] { tap_at({200, 250}); });
    then_note([&] { tap_structure(kBiceps); });
    then_note([&] { tap("HideButton"); });
    // The picture still waits for its click, so this key brings it within the recording instead of
    // ending the page.
    then_note([&] { key("Right"); });
    then_note(draw);
    then_note([&] { tap_structure(kDeltoid); });
    then_note([&] { tap("TranslucentOther"); });
    then_note([&] { tap("ResetButton"); });
    then_note([&] { tap("SplitButton"); });
    // The distance in the state text is what makes a moved structure count in the comparison.
    then_note([&] { drag(point_on(kDeltoid), {520, 380}); });
    then_note([&] { tap("肌肉"); });

    // No step is left, so this key ends the recording and asks whether to save it.
    key("Right");
    EXPECT_FALSE(shows("EndTip")) << "the page stays until the question is answered";
    // Read while the question is open and later compared exactly with the exported total time, so
    // the clock must stand still from the end of the recording.
    const float duration = PPTController::Instance->slideTime;
    tap("SaveConfirm");
    export_lesson();
    EXPECT_TRUE(shows_text("导出完成！"));

    // Exactly one package may exist, and the test stops here otherwise, because the next launch
    // takes the first entry.
    const auto packages = files_in(data / "export", "");
    ASSERT_THAT(packages, SizeIs(1));
    launch("LumeoPlayer", {packages[0]});
    until_playing();
    EXPECT_EQ(PPTController::Instance->totalTime, duration);
    EXPECT_LT(glm::distance(Camera::main()->node().position(), eye), 1e-4f);
    std::set<std::string> states;
    // The notes are in order of time, so one pass through the replay meets them all. The time
    // itself is not compared, since the replay may stop a frame later.
    for (const auto& [time, models, pictures, strokes] : timeline) {
        until_time(time);
        EXPECT_THAT(moment(), testing::FieldsAre(testing::_, models, pictures, strokes)) << "at " << time;
        states.insert(models);
    }
    // Guards against a comparison that passes because nothing happened: of the 13 noted states, at
    // least 8 must differ in their models.
    EXPECT_GE(states.size(), 8u);
}

TEST_F(Presenting, APressOutsideTheModelViewTurnsItsCamerasOffAndOneInsideOn) {
    LessonPage& arm = lesson.add_page("Arm");
    arm.step(arm.model(kArm, kModelPlace), "entr", 0);
    install_models();
    present();
    until([] { return ModelController::ModelUICam && SceneModels::isParentActive(); });
    // This point is right of the view's edge at x = 700; the next one lies on a structure inside
    // the view.
    tap_at({900, 270});
    EXPECT_FALSE(ModelController::ModelUICam->enabled());
    tap_at(point_on(kBiceps));
    EXPECT_TRUE(ModelController::ModelUICam->enabled());
}

TEST_F(Presenting, TheLayersTakeTheToolsCellsAndTheLastOneCanBeSeenWhole) {
    struct Case {
        float height;
        bool fits;
    };
    // In the window the views are 390 and 150 pixels high. All the tools fit into the first, while
    // the second has to scroll to reach the last layer.
    const Case cases[] = {{780, true}, {300, false}};
    for (const Case& each : cases) {
        LessonPage& added = lesson.add_page(fmt::format("{} high", each.height));
        added.step(added.model(kArm, {kModelPlace.corner, {kModelPlace.size.x, each.height}}), "entr", 0);
    }
    install_models();
    present();
    const auto rect_of = [](const std::string& name) { return ui::Box::of(*find_node(name)).screen_rect(); };
    // Half a pixel of overlap is allowed on each side, so that rounding in the layout does not
    // decide the result.
    const auto within = [](Rect inner, Rect outer) {
        return glm::all(glm::greaterThan(inner.min() - outer.min(), Vec2(-0.5f))) &&
               glm::all(glm::greaterThan(outer.max() - inner.max(), Vec2(-0.5f)));
    };
    for (int number = 1; const Case& each : cases) {
        SCOPED_TRACE(fmt::format("a model {} high", each.height));
        PPTController::Instance->navButtonSelect(number++);
        until([] { return ModelController::ModelUICam && SceneModels::isParentActive(); });
        tap_at(Camera::main()->pixel_rect().centre());
        const std::vector<Node*> layers = find_node("RightMenuManager")->children();
        // The test has to stop here if the layers are missing, because the last one is taken from
        // the list next.
        ASSERT_THAT(layers, SizeIs(3));
        const std::string last = layers.back()->name();
        EXPECT_LT(glm::distance(rect_of(last).size(), rect_of("ResetButton").size()), 0.5f);
        const Rect list = rect_of("SceneToolScroll");
        EXPECT_EQ(within(rect_of(last), list), each.fits);

        // The wheel turns with the pointer over the list. The list that already fits gets the same
        // turns and must keep its last layer in view.
        for (int turn = 0; turn < 2; ++turn)
            step({{"do", "mouse"},
                  {"at", {list.centre().x, list.centre().y}},
                  {"buttons", Json::array()},
                  {"wheel", -10}});
        // One and a half seconds, in which the scrolling can come to rest.
        frames(90);
        EXPECT_TRUE(within(rect_of(last), list));
        EXPECT_TRUE(shows(last));
    }
}

TEST_F(Presenting, StepsComeByKeyOrByTheirWait) {
    add_picture_pages();
    // The page has no element 99, so its step has nothing to show and must not get in the way.
    lesson.add_page("A step for nothing").step(99, "entr");
    present();
    frames(30);
    EXPECT_EQ(std::pair(page(), pictures_shown()), std::pair(1, 1L)) << "a page's own time does not count";
    key("Right");
    // 50 frames are about 0.83 seconds, still short of the one second that the third picture
    // waits.
    frames(50);
    EXPECT_EQ(pictures_shown(), 2);

    key("Tab");
    // Together with the 50 frames before, more than a second has now passed. The picture would be
    // there if the panel did not hold the wait.
    frames(30);
    key("Right");
    EXPECT_EQ(pictures_shown(), 2) << "the function panel holds time and keys";
    tap("ContinueButton");
    // The wait goes on where it was held: 50 + 15 frames are just over a second, whereas 15 alone
    // would not do if it had started again.
    frames(15);
    EXPECT_EQ(pictures_shown(), 3);

    // Going forward and back starts the first page afresh, with only the picture that comes by
    // itself.
    tap("SwitchRight");
    key("Up");
    EXPECT_EQ(std::pair(page(), pictures_shown()), std::pair(1, 1L));
    key("Return");
    key("PageDown");
    EXPECT_EQ(page(), 2) << "a key does not wait for a step that would come by itself";

    // Two presses finish the second page, with its click and the turn to page 3. The other two are
    // for the step without an element and the end of the lesson.
    for (int press = 0; press < 4; ++press) key("Right");
    EXPECT_TRUE(page() == 3 && shows("EndTip"));
    // A little over two seconds, after which the tip has gone by itself.
    frames(125);
    EXPECT_FALSE(shows("EndTip"));

    key("Escape");
    tap("ExitCancel");
    EXPECT_EQ(PPTGlobal::pptStatus, PPTStatus::play);
    touch({{800, 400}});
    // The finger stays down for more than four seconds. If the panel opened and closed repeatedly
    // during the hold, it could be missing at the end.
    frames(250);
    touch({});
    EXPECT_TRUE(shows("PlainPenButton")) << "a long hold opens the panel once";
    bool quit = false;
    os::host_requests().connect([&](const std::string& name, const std::string&) { quit |= name == "quit"; });
    tap("ExitButton");
    tap("ExitConfirm");
    EXPECT_TRUE(quit);
    // The handler above refers to a local variable, so the program is ended while that variable
    // still exists.
    driver.reset();
}

TEST_F(Presenting, AFlatAnimationOfAnOldPackageBecomesAVideoForTheRun) {
    LessonPage& added = lesson.add_page("Flat");
    // The lesson calls the element a model. Only the scene description in the package marks it as
    // a flat animation.
    added.step(added.model("AN1", kModelPlace), "entr", 0);
    const Bytes film = encode_mp4({64, 36, 10, 10, [](int) { return Image(64, 36, colors::kGreen); }});
    const auto old = content::make_old_package({{"AN1.xml", content::to_bytes(R"(<scene mode="Animation2D"/>)")}},
                                               {{"AN1.assetbundle", film}}, "secret");
    launch("PPTPlayer", {pack("flat.vsl", "ppt_control.xml", old)});
    until_playing();
    const Node& shown = *PPTController::currentSlideObj;
    EXPECT_TRUE(shown.find("video_0") && !shown.find("model"));
    const std::string video = page_file(1, "AN1.mp4");
    // The film is written out byte for byte as it was packed, not encoded again.
    EXPECT_EQ(read_file(video), film);
    // Ending the program is what removes the unpacked video, so the check for the file has to
    // follow.
    driver.reset();
    EXPECT_FALSE(fs::exists(video));
}

TEST_F(Presenting, OnlySavedPagesChangeInTheExport) {
    add_picture_pages();
    present();
    unlock_recording();
    const fs::path folder = PPTGlobal::PPTPath;
    // The first recording is discarded and the next two are saved, so the folder ends up with the
    // newest document and one earlier version.
    for (const char* answer : {"SaveCancel", "SaveConfirm", "SaveConfirm"}) {
        tap("RecordButton");
        frames(30);
        key("Right");
        // On the first page this key ends the recording and brings up the question.
        key("Left");
        tap(answer);
    }
    EXPECT_THAT(files_in(folder / "1", "control_1"), SizeIs(2)) << "the earlier one is kept";
    // The second page was never recorded. A broken document in its place must cost only that
    // page's conversion, not the whole export.
    write_file(folder / "2/control_2.xml", "<SlideDoc");
    export_lesson();

    const fs::path package = files_in(data / "export", ".vsl").at(0);
    const auto exported = parse_xml(as_text(read_zip_entry(package, package.stem() / "control.xml")));
    const auto number = [&](const char* path) { return exported.select_node(path).attribute().as_float(); };
    // Half a second of waiting plus the few frames that the keys take. The picture came with the
    // first key, at about 0.5.
    EXPECT_NEAR(number("//Slide[1]/@totalTime"), 0.55f, 0.06f);
    EXPECT_NEAR(number("//Slide[1]//Image[2]/@appearTime"), 0.5f, 0.06f);
    // In the saved page the steps have become times, so their list is gone. The page whose
    // conversion failed keeps both its list and its 0.1 seconds.
    EXPECT_FALSE(exported.select_node("//Slide[1]/Animtions"));
    EXPECT_EQ(number("//Slide[2]/@totalTime"), 0.1f);
    EXPECT_TRUE(exported.select_node("//Slide[2]/Animtions") && logged("格式转换失败"));

    const auto saved = read_xml_file(folder / "1/control_1.xml");
    EXPECT_TRUE(saved.select_node("//Image//Animation/@slideTime"));
    EXPECT_FALSE(saved.select_node("//@shapeId | //@type | //@waittime | //@playfrom | //@call"));
}

TEST_F(Presenting, AnExportIsTheCourseNamedAsItsPackageWithOnlyTheSavedPagesChanged) {
    const Bytes sound = encode_sound({.rate = 8000, .values = std::vector<std::int16_t>(8000)}, SoundFormat::Wav);
    for (const char* name : {"One", "Two"}) {
        LessonPage& added = lesson.add_page(name, 0.1f);
        added.step(added.audio(sound, 0.35f), "entr", 0);
        added.step(added.image(kDot, {0, 0}), "entr", 0);
        added.step(added.image(kDot, {0, 0}), "entr");
    }
    present();
    // Each page takes two presses, one for its waiting picture and one to go on, so the fourth
    // press reaches the end of the lesson.
    for (int press = 0; press < 4; ++press) {
        frames(30);
        key("Right");
    }
    ASSERT_TRUE(page() == 2 && shows("EndTip"));
    until([this] { return !shows("EndTip"); });
    unlock_recording();
    key("Tab");
    const fs::path package = data / "export/given.vsl";
    const auto exported = [&](const char* name) {
        return std::string(as_text(read_zip_entry(package, fs::path("given") / name)));
    };
    export_lesson();
    // The presenter's document and the timed player's document are both in the package. With
    // nothing recorded, each must equal the original.
    EXPECT_THAT(differences(lesson.document(), exported("ppt_control.xml")), IsEmpty());
    EXPECT_THAT(differences(lesson.document(), exported("control.xml")), IsEmpty()) << "pages that were only shown";

    PPTController::Instance->navButtonSelect(1);
    tap("RecordButton");
    frames(30);
    key("Right");
    key("Left");
    tap("SaveConfirm");
    export_lesson();
    const auto changed = differences(lesson.document(), exported("control.xml"));
    EXPECT_THAT(changed, Not(IsEmpty()));
    // The trailing slash matters: every difference has to lie inside the first slide, with no
    // slide added, removed or renamed.
    EXPECT_THAT(changed, Each(StartsWith("/Slide[1]/")));
    EXPECT_THAT(differences(lesson.document(), exported("ppt_control.xml")), IsEmpty());
    // The newest export has the plain name, and the one before it was renamed with a suffix.
    EXPECT_THAT(files_in(data / "export", "given_"), SizeIs(1)) << "the earlier export is kept";
}

TEST_F(Presenting, OnlyAWholeExportGoesToTheSiblingPlayer) {
    const fs::path player = data / "player/LumeoPlayer";
    const fs::path its_lessons = data / "player/LumeoPlayer_Data/StreamingAssets/LumeoPlayer";
    // Files only have to exist here: the sibling player, a lesson it already has, and a program of
    // the same name in another folder.
    for (const fs::path& file : {player, its_lessons / "old.vsl", data.path() / "other/LumeoPlayer"})
        write_file(file, "");
    options.settings.desktop.sibling_player = player;
    add_picture_pages();
    present();
    const auto processes = std::make_shared<FakeProcesses>();
    // One process only shares the file name, the other is the sibling itself. The full path has to
    // decide which one is ended.
    processes->running = {{-7, data / "other/LumeoPlayer"}, {-8, player}};
    os::replace_processes(processes);
    unlock_recording();
    key("Tab");

    // The export is named after the folder that holds the unpacked lesson, so this folder stands
    // exactly where the package should go.
    const fs::path obstacle =
        data.path() / "export" / (fs::path(PPTGlobal::PPTPath).parent_path().filename() += ".vsl");
    // The subfolder keeps the obstacle from being empty, so it cannot simply be removed or
    // replaced by the package.
    fs::create_directories(obstacle / "in the way");
    export_lesson();
    EXPECT_TRUE(shows_text("导出失败！"));
    // The failed export leaves no partial package behind, and the sibling player has been neither
    // stopped nor started.
    EXPECT_THAT(files_in(data / "export", ""), ElementsAre(obstacle));
    EXPECT_TRUE(processes->killed.empty() && processes->started.empty());

    fs::remove_all(obstacle);
    export_lesson();
    EXPECT_THAT(processes->killed, ElementsAre(-8));
    EXPECT_THAT(processes->started[player], ElementsAre(obstacle.string()));
    // The new package is the only one beside the player's lessons folder entries of that kind; the
    // old one has moved to the backup folder under a name that still ends in its own.
    EXPECT_THAT(files_in(its_lessons, ".vsl"), ElementsAre(its_lessons / obstacle.filename()));
    EXPECT_THAT(files_in(its_lessons / "backup", "_old.vsl"), SizeIs(1));
}

TEST_F(Presenting, TheModelsRecordIsWrittenWhenThePageIsSavedAndNotWhenItIsDiscarded) {
    LessonPage& arm = lesson.add_page("Arm");
    const int model = arm.model(kArm, kModelPlace);
    arm.step(model, "entr", 0);
    arm.step(model, "exit");
    install_models();
    present();
    unlock_recording();
    const std::string record = page_file(1, "1.rec");
    // The model must be on view before the pick, because a tap on a structure that is not there
    // yet would record nothing.
    const auto record_a_pick = [this] {
        tap("RecordButton");
        until([] { return SceneModels::isParentActive(); });
        tap_structure(kBiceps);
    };
    // The recording ends before the model's last step, which then comes after the answer; or after it.
    record_a_pick();
    key("Left");
    tap("SaveCancel");
    // The panel is open after the answer and holds the keys, so it is closed first. The next key
    // then plays the model's last step outside any recording.
    key("Tab");
    key("Right");
    EXPECT_FALSE(SceneModels::isParentActive());
    EXPECT_FALSE(fs::exists(record)) << "a discarded recording is written when the model goes";
    record_a_pick();
    // The first press makes the model leave while the recording still runs, and the second ends
    // the page and asks.
    key("Right");
    key("Right");
    tap("SaveCancel");
    EXPECT_FALSE(fs::exists(record)) << "a discarded recording was written when the model went";

    key("Tab");
    record_a_pick();
    key("Right");
    key("Right");
    tap("SaveConfirm");
    const RecordDoc saved = parse_model_record(as_text(read_file(record)));
    EXPECT_THAT(saved.ris, Contains(Field(&RecordItem::raParams, kBiceps)));
    // The name part would also match a renamed earlier version, so one match means that neither
    // discarded recording left a file.
    EXPECT_THAT(files_in(fs::path(record).parent_path(), "1.rec"), SizeIs(1)) << "nothing else was written";
}

TEST_F(Presenting, SavesAndExportsWithinOneSecondKeepEveryEarlierFile) {
    const fs::path player = data / "player/LumeoPlayer";
    const fs::path its_lessons = data / "player/LumeoPlayer_Data/StreamingAssets/LumeoPlayer";
    write_file(player, "");
    options.settings.desktop.sibling_player = player;
    add_picture_pages();
    present();
    os::replace_processes(std::make_shared<FakeProcesses>());
    unlock_recording();
    const fs::path folder = PPTGlobal::PPTPath;
    // A frame is a sixtieth of a second, so these follow each other within a second or two.
    constexpr std::size_t kTimes = 4;
    // Every round saves the same page again, so each save has to set the previous files aside
    // under names that do not collide, even within the same second.
    for (std::size_t time = 0; time < kTimes; ++time) {
        tap("RecordButton");
        key("Left");
        tap("SaveConfirm");
    }
    EXPECT_THAT(files_in(folder / "1", "control_1"), SizeIs(kTimes));
    EXPECT_THAT(files_in(folder / "1", "DrawLine"), SizeIs(kTimes));
    for (std::size_t time = 0; time < kTimes; ++time) export_lesson();
    EXPECT_THAT(files_in(data / "export", ".vsl"), SizeIs(kTimes));
    // The first export finds no lesson to move away, so there is one backup fewer than there are
    // exports.
    EXPECT_THAT(files_in(its_lessons / "backup", ".vsl"), SizeIs(kTimes - 1));
}

TEST_F(Presenting, TheHomePageListsDeletesAndAsksForPackages) {
    add_picture_pages();
    const std::string elsewhere = pack("elsewhere.vsl", "ppt_control.xml");
    // The list goes by the extension, in either case, and not by the content. These two are
    // therefore listed although neither can be opened.
    write_file(data / "lessons/a.vsl", "no zip");
    write_file(data / "lessons/b.VSL", "no zip");
    write_file(data / "lessons/c.txt", "");
    launch("PPTPlayer", {data / "lessons/b.VSL"});
    until([this] { return shows_text("无法打开"); });
    EXPECT_TRUE(shows_text("a.vsl") && shows_text("b.VSL") && !shows_text("c.txt"));
    tap("RefreshButton");
    tap("PlayButton");
    until([this] { return shows_text("无法打开"); });

    // The text file is not listed but still counts in the folder: of three files two are left
    // after the first deletion and one after the second.
    for (const std::size_t left : {2, 1}) {
        tap("DeleteButton");
        tap("DeleteConfirm");
        EXPECT_THAT(files_in(data / "lessons", ""), SizeIs(left));
    }
    EXPECT_TRUE(shows_text("未检测到vsl文件，请刷新或手动选择！") && !shows("DeleteButton"));

    // Empty stands for a cancelled dialog. The chooser reads the variable by reference, so setting
    // it later changes the next answer.
    std::optional<fs::path> answer;
    os::replace_path_chooser([&](const os::FileQuestion&) { return answer; });
    tap("PlayButton");
    EXPECT_TRUE(shows("PlayButton")) << "a cancelled dialog opens nothing";
    answer = elsewhere;
    tap("PlayButton");
    until_playing();
    EXPECT_EQ(page(), 1);
}

// The segmented player, on a page whose model is in an old package

class OldAnimation : public PackageTest {
protected:
    void present(content::Files changes = {}) {
        LessonPage& first = lesson.add_page("Animation");
        first.step(first.model(content::kOldAnimationId, kModelPlace), "entr", 0);
        LessonPage& second = lesson.add_page("Picture");
        second.step(second.image(kDot, {0, 0}), "entr", 0);
        // The given changes keep precedence over the package's own files, which lets a test
        // replace one of them.
        changes.merge(content::old_animation_package());
        launch("PPTPlayer", {pack("old.vsl", "ppt_control.xml", changes)});
        until_playing();
        frames(10);
        tap_at({400, 300});  // brings the controls out
        frames(2);
    }
    // The button shows this text whenever nothing plays, so a tap that started nothing would end
    // the wait at once. Callers therefore check the slider as well.
    void play_until_it_pauses() {
        tap("AnimationPlay");
        until([this] { return widget("AnimationPlay")["text"] == "播放"; });
    }
    // Valid only while the page with the animation is open, because the control is gone after the
    // page is left.
    static ui::Slider& slider() { return *AnimationControl::instance->animationSlider; }
};

TEST_F(OldAnimation, PausesAfterEachSegmentOrAfterFourPasses) {
    present();
    const float hand_height = find_node("Moving_Capitate_R")->position().y;
    // The slider counts passes, with the fraction as the place within one. The segments end at
    // 0.3, 0.5 and the end of the pass, where the hand is back at its starting height.
    for (const float passes : {0.3f, 0.5f, 1.f}) {
        play_until_it_pauses();
        EXPECT_FLOAT_EQ(slider().value(), passes);
        EXPECT_EQ(find_node("Moving_Capitate_R")->position().y > hand_height + 0.1f, passes < 1);
    }
    tap("Segmented1");
    frames(5);
    // One whole pass plus the end of the first segment at 0.3.
    EXPECT_FLOAT_EQ(slider().value(), 1.3f);
    EXPECT_EQ(widget("SegmentName")["text"], "屈到最大");

    // Scrubbing goes on from the pass and the segment that it ends in.
    slider().set_value(2.4f);
    play_until_it_pauses();
    EXPECT_FLOAT_EQ(slider().value(), 2.5f);
    // In the other mode the animation runs through the segment ends. After four passes it stops
    // and the slider returns to 0, without turning the page.
    tap("AnimationMode");
    tap("AnimationPlay");
    until([] { return slider().value() > 3.9f; });
    frames(60);
    EXPECT_EQ(slider().value(), 0);
    EXPECT_EQ(page(), 1);

    tap("LeftOrRight");
    frames(70);
    EXPECT_EQ(Interaction::instance->x, -90);
    PPTController::Instance->navButtonSelect(2);
    frames(4);
    // Inactive nodes are searched as well, so the old animation must be destroyed and not merely
    // hidden.
    EXPECT_FALSE(find_node(content::kOldAnimationId, Inactive::Include));
    EXPECT_FALSE(AnimationControl::instance);
}

TEST_F(OldAnimation, WithAWrongPasswordThePlayerStaysEmpty) {
    expects_exceptions = true;
    // This file takes the place of the package's own key, so the model cannot be read.
    present({{"data/key.dat", content::to_bytes("d3Jvbmc=")}});
    EXPECT_FALSE(AnimationControl::instance->model());
    // Each control is used without a model behind it and must leave the player idle.
    for (const char* control : {"AnimationPlay", "AnimationMode", "AnimationSlider"}) tap(control);
    EXPECT_EQ(widget("AnimationPlay")["text"], "播放");
}

}  // namespace
}  // namespace tamri
