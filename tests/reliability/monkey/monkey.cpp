/*
 * Plays one seeded round against a running viewer. act() draws a weighted action, the action
 * becomes JSON steps for the driver, and check_log() then judges the exceptions that the log
 * listener has gathered. Now and then the round looks for the way out of a content and opens
 * another, or replaces the viewer altogether. An Error ends the round: a step that fails, a wait
 * that lasts too long, a content without a way out or, with a careful host, a logged exception.
 * Steps are written to the journal before they are done, so after a crash its last line names the
 * culprit.
 */
#include "monkey/monkey.hpp"

#include <algorithm>

#include "core/global_state.hpp"
#include "core/screen_console.hpp"
#include "engine/base/bytes.hpp"
#include "engine/base/error.hpp"
#include "engine/base/text.hpp"
#include "engine/os/file_dialogs.hpp"
#include "engine/os/host_requests.hpp"
#include "engine/os/processes.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/scenes.hpp"
#include "engine/scene/workers.hpp"
#include "engine/ui/box.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/interface.hpp"
#include "frame/dispatcher.hpp"
#include "viewer/model.hpp"
#include "viewer/scene_models.hpp"

namespace tamri::monkey {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr double kPatience = 90;
constexpr int kMostTriesToLeave = 300;
constexpr std::size_t kGistLength = 100;
/// Of the viewer's own log, what a stuck wait shows: the log goes with the round's folder.
constexpr std::size_t kLogTail = 4000;
constexpr int kMeanStay = 150;  ///< steps in one content
/// A page that offers only ways out, such as one that is still loading, is left after this many taps on average.
constexpr int kTapsBeforeLeaving = 4;

// A repeated flavour is drawn more often: of the twelve entries, six are android and two
// PPTPlayer.
const char* const kFlavours[] = {"android", "android", "android", "android",     "android",   "android",
                                 "ios",     "plugin",  "pc",      "LumeoPlayer", "PPTPlayer", "PPTPlayer"};
const std::array<int, 2> kSizes[] = {{180, 320}, {320, 180}, {180, 400}, {256, 192}, {200, 200}};
const std::array<int, 2> kOddSizes[] = {{1, 1}, {400, 3}, {2, 300}};
const char* const kTyped[] = {"股骨", "femur", "gu", "1", "3", "-5", "99999999999", " ", "男", "<b>'%_\\", "../𠀀\n"};
/// A control that leads outwards has one of these in its name.
const char* const kExitWords[] = {"Back", "Close", "Exit", "Quit", "Leave", "Confirm", "Cancel", "Done"};

/// The monkey must not start or end the machine's programs.
struct NoProcesses : os::Processes {
    std::vector<os::Process> list() override { return {}; }
    int start(const fs::path&, const std::vector<std::string>&) override { return 1; }
    bool kill(int) override { return false; }
};

/// The controls that a finger would reach.
std::vector<ui::WidgetReport> reachable_controls() {
    auto widgets = ui::visible_widgets();
    std::erase_if(widgets, [](const ui::WidgetReport& widget) {
        if (!widget.enabled || !widget.node->get<ui::Control>()) return true;
        // The topmost node at the centre must be the control itself or lie within it. A button
        // under its own label therefore counts, but one that is covered by another page does not.
        const Node* top = ui::hit(widget.rect.centre());
        return !top || !top->is_within(*widget.node);
    });
    return widgets;
}

/// The developers' console lies over the pages.
void hide_console() {
    if (auto* console = find_component<Console>("DevelopmentCanvas")) console->IsShow = false;
}

/// The end of the viewer's own log, which tells what it was doing.
std::string log_tail() {
    const fs::path log = PublicClass::tempPath + "vorn.log";
    if (!fs::is_regular_file(log)) return "";
    const Bytes bytes = read_file(log);
    // Of a log of 10000 bytes, the part from byte 6000 on is shown. The start may fall inside a
    // character, hence valid_utf8().
    const std::size_t start = bytes.size() > kLogTail ? bytes.size() - kLogTail : 0;
    return valid_utf8(std::string(bytes.begin() + std::ptrdiff_t(start), bytes.end()));
}

// The word may stand anywhere in the name, so a control called BackButton counts as an exit.
bool leads_outwards(const ui::WidgetReport& widget) {
    return std::ranges::any_of(kExitWords, [&](const char* word) { return contains(widget.node->name(), word); });
}

}  // namespace

Monkey::Monkey(std::uint64_t seed, Tally& tally, std::ostream& journal)
    : dice_(seed), tally_(tally), journal_(journal), listener_([this](LogLevel level, std::string_view line) {
          // The lock pairs with the one in check_log(), so a line may arrive from another thread
          // while the list is being taken. Complaints about a missing surface are left out, since
          // most rounds run without one.
          const std::lock_guard lock(log_mutex_);
          if (level == LogLevel::Exception && !line.ends_with("without a surface")) exceptions_.emplace_back(line);
      }) {
    options_.server = services_.base_address();

    Settings& settings = options_.settings;
    settings.data_folder = folder_ / "data";
    // The authoring key T of the origin and insertion scene stores the files of this folder, which authors keep.
    fs::create_directories(folder_ / "data/StartStop");
    write_file(folder_ / "data/StartStop/mask.png", "any bytes");
    // The draws that follow belong to what a seed means: one more, or another order, gives every
    // seed a different round.
    settings.seed = seed;
    settings.flavour = dice_.pick(kFlavours);
    // Drawing takes most of the time and changes little else, so most rounds do without.
    settings.surface = dice_.one_in(5) ? "offscreen" : "none";
    settings.memory_mb = dice_.pick({2048, 4096});
    settings.development = dice_.one_in(8);
    settings.timeouts.blocking = settings.timeouts.catalogue = settings.timeouts.download_stall = kPatience;
    settings.desktop.launcher_port = settings.desktop.listener_port = 0;
    settings.desktop.lesson_folder = folder_ / "lessons/";
    journal_ << fmt::format("flavour {}, surface {}, {} host\n", settings.flavour, settings.surface,
                            careless_host_ ? "careless" : "careful");
}

void Monkey::run(int steps) {
    // The presenter counts on models that the ordinary viewer has downloaded.
    const std::string flavour = std::exchange(options_.settings.flavour, "android");
    // The first viewer runs as android and gets through its whole start-up. The second one uses
    // the same data folder, and so finds what the first has left there.
    if (flavour == "PPTPlayer") {
        start_viewer();
        finish_starting();
    }
    options_.settings.flavour = flavour;

    start_viewer();
    for (int i = 0; i < steps; ++i) {
        ++tally_.steps_by_scene[presents() ? "the presenter" : scenes().active()];
        act();
        // A viewer that has asked to quit is replaced at once; otherwise this happens about once
        // in a thousand steps.
        if (asked_to_quit_ || dice_.one_in(1000)) {
            start_viewer();
        } else if (dice_.one_in(is_back() ? 4 : kMeanStay)) {
            // In the scene that contents are opened from, the stay is four steps on average,
            // against 150 inside a content.
            find_way_back();
            open_content();
        }
        check_log();
    }
    find_way_back();
    driver_.reset();
    // Destroying the viewer can log exceptions too, so the log is checked once more. No driver
    // exists by then, which is why check_log() has a name for that case.
    check_log();
}

/// The last viewer is destroyed in the middle of whatever it does.
void Monkey::start_viewer() {
    journal_ << "a new viewer" << '\n' << std::flush;
    // The old viewer must be gone before the flag and the keys are cleared, or a request to quit
    // made while it ends would count against the new one.
    driver_.reset();
    ++tally_.starts;
    asked_to_quit_ = false;
    held_keys_.clear();

    Settings& settings = options_.settings;
    // tuple_cat() turns the array into a tuple, which tie() can then assign to both fields.
    std::tie(settings.width, settings.height) = std::tuple_cat(dice_.pick(kSizes));
    if (presents()) {
        // The lesson folder outlasts the single viewer, so a later start in the same round finds
        // the files already there; without skip_existing the copy would fail.
        fs::copy(options_.content / "files/presenter", settings.desktop.lesson_folder,
                 fs::copy_options::recursive | fs::copy_options::skip_existing);
    }
    driver_.emplace(options_);
    // The replacements are in place before the first frames pass. A question for a file is
    // answered at once with no path, where a real dialog would wait for a person.
    os::replace_processes(std::make_shared<NoProcesses>());
    os::replace_path_chooser([](const os::FileQuestion&) { return std::nullopt; });
    // The handler only sets a flag, as destroying the viewer from inside its own request would
    // pull it away under the running code. The |= keeps the flag when other requests follow.
    os::host_requests().connect(
        [this](const std::string& name, const std::string&) { asked_to_quit_ |= name == "quit"; });
    pass_frames(2);
    hide_console();
    step({{"do", "host"}, {"text", host_command("initStart")}});
    // One start in three is not waited for, so that the actions also hit a viewer that is still
    // starting.
    if (!dice_.one_in(3)) finish_starting();
}

void Monkey::finish_starting() {
    // A request to quit ends the wait as well, since the scene might then never change.
    pass_frames_until("the end of the start-up",
                      [this] { return asked_to_quit_ || scenes().active() != "DownLoadCommonData"; });
}

void Monkey::act() {
    static constexpr std::pair<int, void (Monkey::*)()> kWeightedActions[] = {
        {34, &Monkey::tap_widget},    {6, &Monkey::tap_point},    {10, &Monkey::tap_structure},
        {6, &Monkey::drag},           {6, &Monkey::move_fingers}, {4, &Monkey::use_mouse},
        {6, &Monkey::press_key},      {4, &Monkey::type},         {1, &Monkey::resize},
        {17, &Monkey::speak_as_host}, {6, &Monkey::wait}};
    // Results then arrive in the same frame when the round is replayed, unless the work is long.
    workers().wait_for_result(std::chrono::steady_clock::now() + 20ms);
    // The weights add up to 100, so one action is always found. A roll of 36 becomes 2 after
    // tap_widget and -4 after tap_point, which is the one that runs.
    int roll = dice_.below(100);
    for (const auto& [weight, action] : kWeightedActions) {
        roll -= weight;
        if (roll < 0) return (this->*action)();
    }
}

void Monkey::check_log() {
    const std::lock_guard lock(log_mutex_);
    // The exchange empties the list under the lock, so no line is judged twice.
    for (const std::string& line : std::exchange(exceptions_, {})) {
        if (!careless_host_)
            throw Error("good input caused an exception in {}: {}", driver_ ? scenes().active() : "the end", line);
        // The line is cut at its first bracket, or after 100 bytes, so that exceptions which
        // differ only in the details behind it are counted together.
        ++tally_.exceptions[valid_utf8(line.substr(0, std::min(line.find('['), kGistLength)))];
    }
}

void Monkey::tap_widget() {
    const auto controls = reachable_controls();
    if (controls.empty()) return wait();
    // Where all controls lead out, three turns in four are spent waiting, which gives a loading
    // page time to finish.
    if (std::ranges::all_of(controls, leads_outwards) && !dice_.one_in(kTapsBeforeLeaving)) return wait();
    // An exit is drawn again up to twice. If half of the controls are exits, only one tap in eight
    // still hits one.
    auto control = dice_.pick(controls);
    // Otherwise it would seldom get far.
    for (int i = 0; i < 2 && leads_outwards(control); ++i) control = dice_.pick(controls);
    tally_.widgets.insert(control.node->name());
    journal_ << control.node->name() << ": ";
    // This is read before the tap, because the tap may destroy the node.
    const bool is_field = control.node->get<ui::Field>();
    tap(control.rect.centre());
    if (is_field) type();
}

void Monkey::tap_point() {
    // The point is drawn once and kept for the repeats, so double and triple taps on one spot
    // occur.
    const Json point = any_point();
    do step({{"do", "tap"}, {"at", point}});
    while (dice_.one_in(3));
}

// Whatever is lacking, be it a camera, models, a renderer or a place on the screen, the turn
// becomes a tap at a random point.
void Monkey::tap_structure() {
    const Camera* camera = Camera::main();
    if (!camera || !SceneModels::instance || SceneModels::instance->Get_scope_models().empty()) return tap_point();
    const auto* renderer = dice_.pick(SceneModels::instance->Get_scope_models())->node().get<MeshRenderer>();
    if (!renderer) return tap_point();
    // This is the middle of the structure's bounds, so another structure in front of it may take
    // the tap.
    const Vec2 point = camera->world_to_screen(renderer->world_bounds().centre());
    if (!Rect{0, 0, screen().size().x, screen().size().y}.contains(point)) return tap_point();
    tap(point);
}

void Monkey::drag() {
    const auto controls = reachable_controls();
    Json from = any_point();
    if (!controls.empty() && dice_.one_in(2)) {
        const Vec2 centre = dice_.pick(controls).rect.centre();
        from = {centre.x, centre.y};
    }
    const Json to = any_point();
    // A drag from x = 10 to x = 110 touches 10, 30, 70 and 110. The empty list of points
    // afterwards lifts the finger.
    for (const float share : {0.f, 0.2f, 0.6f, 1.f}) {
        const auto along = [&](int axis) { return glm::mix(from[axis].get<float>(), to[axis].get<float>(), share); };
        step({{"do", "touch"}, {"points", Json::array({{along(0), along(1)}})}});
    }
    step({{"do", "touch"}, {"points", Json::array()}});
}

/// They stay down for the actions that follow.
void Monkey::move_fingers() {
    // Zero lifts all fingers, and two are the most likely, with three chances in seven.
    const int fingers = dice_.pick({0, 1, 2, 2, 2, 3, 5});
    for (int moves = dice_.between(1, 3); moves > 0; --moves) {
        Json points = Json::array();
        // Now and then a further finger lands exactly on the first, so that the distance between
        // them is zero.
        for (int i = 0; i < fingers; ++i) points.push_back(i > 0 && dice_.one_in(10) ? points[0] : any_point());
        step({{"do", "touch"}, {"points", points}});
    }
}

void Monkey::use_mouse() {
    const Json buttons =
        dice_.pick<Json>({Json::array(), Json::array({0}), Json::array({1}), Json::array({2}), {0, 1}});
    // The same buttons are held at two different points, which makes a drag of any pressed button.
    for (int i = 0; i < 2; ++i) {
        step({{"do", "mouse"},
              {"at", any_point()},
              {"buttons", buttons},
              {"wheel", dice_.pick({0, 0, 1, -1, 40, -40})}});
    }
    step({{"do", "mouse"}});
}

void Monkey::press_key() {
    const std::string key = dice_.one_in(5) ? dice_.pick({"LeftControl", "LeftAlt", "LeftShift"})
                                            : key_name(Key(dice_.below(std::size_t(Key::Count))));
    // The arrow key is called "Left" too, and it must not be held down like a modifier.
    const bool is_modifier = key.starts_with("Left") && key != "Left";
    if (!is_modifier) return step({{"do", "key"}, {"key", key}});
    // A modifier changes state each time it is drawn: the first LeftAlt is inserted and goes down,
    // the second is found in the set, goes up and is erased. let_go() releases those that remain.
    const bool down = held_keys_.insert(key).second;
    if (!down) held_keys_.erase(key);
    step({{"do", "key"}, {"key", key}, {"down", down}});
}

void Monkey::type() {
    step({{"do", "type"}, {"text", dice_.pick(kTyped)}});
    if (dice_.one_in(3)) step({{"do", "key"}, {"key", dice_.pick({"Return", "Backspace", "Left", "Delete"})}});
}

void Monkey::resize() {
    // An odd size lasts for a single step, as an ordinary one follows at once and later actions
    // get a usable screen again.
    if (dice_.one_in(8)) step({{"do", "resize"}, {"size", dice_.pick(kOddSizes)}});
    step({{"do", "resize"}, {"size", dice_.pick(kSizes)}});
}

void Monkey::speak_as_host() {
    // A careful host must never send bad text, because check_log() treats every exception in its
    // rounds as a failure.
    step({{"do", "host"}, {"text", careless_host_ && dice_.one_in(2) ? chatter_.bad_text() : chatter_.good_text()}});
}

void Monkey::wait() {
    pass_frames(dice_.pick({2, 5, 10, 20, 45}));
}

/// The presenter has no "SceneSwitch" to return to: its way out ends the program.
bool Monkey::is_back() const {
    return asked_to_quit_ || (!presents() && scenes().active() == "SceneSwitch");
}

void Monkey::find_way_back() {
    journal_ << "looking for the way back" << '\n' << std::flush;
    // Fingers and modifiers left down by earlier actions would otherwise still be held during the
    // taps and keys that look for the exit.
    let_go();
    hide_console();
    finish_starting();
    for (int tries = 0; !is_back(); ++tries) {
        if (tries == kMostTriesToLeave) {
            std::string names;
            for (const auto& control : reachable_controls()) names += " " + control.node->name();
            throw Error("there is no way back from {}, which offers{}", scenes().active(), names);
        }
        try_an_exit();
        // The first ten tries come quickly, and later ones leave 20 frames for slow pages. All 300
        // tries together pass 10 * 3 + 290 * 20 = 5830 frames before the search gives up.
        pass_frames(tries < 10 ? 3 : 20);
    }
    ++tally_.ways_back;
}

void Monkey::try_an_exit() {
    auto exits = reachable_controls();
    std::erase_if(exits, std::not_fn(leads_outwards));
    // If there are exits, two tries in three tap one of them; the rest are shared between the
    // Escape key and the host's back command, which also work on a page without exits.
    if (!exits.empty() && !dice_.one_in(3)) return tap(dice_.pick(exits).rect.centre());
    step(dice_.one_in(2) ? Json{{"do", "key"}, {"key", "Escape"}}
                         : Json{{"do", "host"}, {"text", host_command("back")}});
}

/// A way back is only worth something if the next content then opens.
void Monkey::open_content() {
    if (asked_to_quit_) return start_viewer();
    // The events must be cleared before the command is sent, or the title of an earlier content
    // would end the wait at once.
    events_.clear();
    step({{"do", "host"}, {"text", host_command("app", chatter_.record())}});
    if (dice_.one_in(4)) return;  // and so the loading is disturbed too
    pass_frames_until("the content", [this] { return events_.contains("title") || scenes().active() == "MyClass"; });
}

Driver& Monkey::driver() {
    if (!driver_) throw Error("no viewer is running");
    return *driver_;
}

void Monkey::step(const Json& step) {
    // The empty step is what pass_frames_until() sends at each check, and it would flood the
    // journal.
    if (step != Json{{"do", "frames"}, {"count", 0}}) journal_ << json_text(step) << '\n' << std::flush;
    const Json answer = driver().step(step);
    if (answer["ok"] != true) throw Error("{} failed: {}", json_text(step), json_text(answer["error"]));
    // Only the names of the events are kept, which is enough for open_content() to look for a
    // title.
    for (const Json& text : answer["events"]) events_.insert(open_envelope(text)["name"]);
}

void Monkey::tap(Vec2 point) {
    step({{"do", "tap"}, {"at", {point.x, point.y}}});
}

void Monkey::let_go() {
    // The set is emptied first, so the next press of a modifier counts as going down again.
    for (const std::string& key : std::exchange(held_keys_, {})) step({{"do", "key"}, {"key", key}, {"down", false}});
    step({{"do", "touch"}, {"points", Json::array()}});
}

void Monkey::pass_frames(int count) {
    journal_ << count << " frames" << '\n' << std::flush;
    // The condition counts down each time it is asked: from 2 it is false twice and then true.
    driver().run_until([&] { return count-- == 0; }, kPatience);
}

void Monkey::pass_frames_until(std::string_view what, const std::function<bool()>& condition) {
    const auto reached = [&] {
        step({{"do", "frames"}, {"count", 0}});  // collects the events
        return condition();
    };
    if (driver().run_until(reached, kPatience)) return;
    throw Error("waited in vain for {}, in {}, with the dispatcher in state {}; the viewer's log ends:\n{}", what,
                scenes().active(), int(AppOpera::OperaStatus), log_tail());
}

/// Now and then it is a little off the screen.
Json Monkey::any_point() {
    constexpr int kBeyond = 5;
    // On a screen 180 wide, x runs from -5 to 185, both included.
    const int x = dice_.between(-kBeyond, screen().width() + kBeyond);
    return {x, dice_.between(-kBeyond, screen().height() + kBeyond)};
}

}  // namespace tamri::monkey
