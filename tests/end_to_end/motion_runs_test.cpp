// Long runs of a learner's and a host's actions in the motion scene, against a model of what must then be on the
// screen.
//
// The model keeps what the player must be doing (playing or paused, the whole movement or one stage, looping or
// not), which muscles are lit and which name the title shows, which parts the switches show and which panel is open.
// It does not compute the time: it holds the viewer to what can be seen of it. At every step the play and pause
// buttons tell the true state of the player (paused, the time stands still; playing, it goes on, or starts its range
// again); the slider stands at the time; the pose is the one that was shown at that time before; a muscle looks lit
// exactly when its name says so; a quarter turn and the way home end where they should. Leaving and coming back
// starts afresh, and the host is told once that the scene was left.
//
// The ordinary suite runs 150 steps, the thorough one 300; to run others:
//
//   TAMRI_MOTION_STEPS=500 TAMRI_MOTION_SEED=9 build/bin/test-end_to_end --gtest_filter='MotionRuns.*'
//
// A failure gives the seed, and the shortest run that still shows it, in the form that TAMRI_MOTION_REPLAY takes to
// run it again.
#include <chrono>
#include <iostream>
#include <map>
#include <random>

#include "core/global_state.hpp"
#include "data/records/modules.hpp"
#include "data/repository.hpp"
#include "end_to_end/seeded_run.hpp"
#include "end_to_end/viewer_test.hpp"
#include "engine/base/text.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/clock.hpp"
#include "engine/ui/graphics.hpp"
#include "engine/ui/interface.hpp"
#include "frame/leaving.hpp"
#include "support/present.hpp"
#include "viewer/motion_start.hpp"

namespace tamri {
namespace {

constexpr const char *kElbow = "DA0100001", *kKnee = "DA0100002";
/// Taps further apart than this are not a double tap, and a turn has ended.
constexpr int kSettleFrames = 40, kTurnFrames = 75;
constexpr float kPoseTolerance = 1e-3f;

using Step = RunStep;

struct MotionRuns : ViewerTest {
    // The actions below are free functions, and do what a learner or a host does.
    using ViewerTest::drag, ViewerTest::frames, ViewerTest::host, ViewerTest::key, ViewerTest::point_on,
        ViewerTest::shows, ViewerTest::step, ViewerTest::take_event_names, ViewerTest::tap, ViewerTest::tap_at,
        ViewerTest::touch, ViewerTest::until_scene, ViewerTest::widget;

    /// What the learner has asked of the scene.
    struct Model {
        bool playing = true;
        int stage = 0;  ///< 0 the whole movement
        bool loop = false;
        bool muscles = true, bones = true, about = false, folded = false;
        std::map<std::string, bool> lit;
        std::string title;  ///< the muscle whose name the title shows, or ""
    };
    Model model;
    std::string movement = kElbow;
    MotorAnatomy row;
    std::vector<std::string> main_muscles, secondary_muscles;
    bool english = false;
    bool inside = false;              ///< in the motion scene
    std::pair<double, double> noted;  ///< the time, and the clock's
    /// For each movement, the pose seen at each time: the world positions of the parts shown.
    std::map<std::string, std::map<long long, std::map<std::string, Vec3>>> poses;
    std::vector<std::string> faults;
    std::mt19937 dice;

    struct Action {
        const char* name;
        int weight;
        std::function<std::string(MotionRuns&)> choose;  ///< a target, or "" for none
        std::function<void(MotionRuns&, const std::string& target)> act;
    };
    static const std::vector<Action>& actions();

    MotionRuns() { options.settings.surface = "none"; }

    // Opening

    void open_movement(const std::string& id) {
        if (driver) {
            if (inside) leave_by_host();
            step({{"do", "resize"}, {"size", {options.settings.width, options.settings.height}}});
        }
        open(id);
        host("languageType", english ? "en" : "zh");
        until([] { return !find_node("LoadingFilm"); });
        inside = true;
        movement = id;
        row = present(open_table<MotorAnatomy>().find(id));
        main_muscles = split(row.MainMuscleName, ',');
        secondary_muscles = split(row.SecondaryMuscleName, ',');
        model = {};
        for (const std::string& name : secondary_muscles) model.lit[name] = false;
        for (const std::string& name : main_muscles) model.lit[name] = true;
        model.title = main_muscles.empty() ? "" : main_muscles.back();
        take_event_names();
        note_time();
    }

    void leave_by_host() {
        take_event_names();
        back();
        inside = false;
        expect_told_once("back");
    }

    void expect_told_once(const std::string& event) {
        const auto told = take_event_names();
        const auto times = std::ranges::count(told, event);
        expect(times == 1, fmt::format("the host was told \"{}\" {} times on leaving", event, times));
    }

    // Looking

    static TimelineControll& player() { return *TimelineControll::instance; }
    static double time() { return player().timeLine->time; }
    double length() const { return player().timeLine->duration(); }
    double boundary() const { return std::stod(row.StageFrame) / player().frame; }
    std::pair<double, double> range() const {
        if (model.stage == 1) return {0, boundary()};
        if (model.stage == 2) return {boundary(), length()};
        return {0, length()};
    }

    Vec2 on_slider(float share) {
        const Json rect = widget("AnimationSlide")["rect"];
        return {rect[0].get<float>() + share * rect[2].get<float>(), rect[1].get<float>() + rect[3].get<float>() / 2};
    }

    bool lit(const std::string& widget_name) {
        const Json found = widget(widget_name);
        return !found.is_null() && found.value("on", false);
    }

    std::string name_of(const std::string& muscle) const {
        for (const auto& one : read_table<MotorAnatomy_submodel>()) {
            if (one.ModelName != muscle) continue;
            return english && !one.EnglishName.empty() ? one.EnglishName : one.ChineseName;
        }
        return muscle;
    }

    void fault(const std::string& what) { faults.push_back(what); }
    void expect(bool holds, const std::string& what) {
        if (!holds) fault(what);
    }

    /// At every step: what the controls say is what the scene does and shows.
    void check() {
        check_player();
        check_pose();
        check_muscles();
        check_panels();
        const Vec3 camera = Camera::main()->node().position();
        const Vec3 pivot = Interaction::instance->rotateAxis->position();
        expect(glm::distance(camera, pivot) <= Interaction::maxDistance + 0.01f,
               fmt::format("the camera is {} from the pivot, further than {}", glm::distance(camera, pivot),
                           Interaction::maxDistance));
    }

    /// Where the time stood, and when; the player cannot have gone further since than the clock did.
    void note_time() { noted = {time(), frame_clock().time}; }

    /// Without looping the player pauses at the start of its range once it reaches the end, and only then.
    void check_end() {
        const auto [start, end] = range();
        if (model.playing && !model.loop && shows("PlayButton")) {
            const double furthest = noted.first + (frame_clock().time - noted.second);
            expect(furthest >= end - 0.05,
                   fmt::format("playing from {} s towards {} s, it paused at {} s", noted.first, end, time()));
            expect(std::abs(time() - start) < 1e-6,
                   fmt::format("at the end it paused at {} s, not at the start, {} s", time(), start));
            model.playing = false;
        }
    }

    void check_player() {
        check_end();
        const auto [start, end] = range();
        const bool play_shown = shows("PlayButton"), pause_shown = shows("PauseButton");
        expect(play_shown != pause_shown,
               fmt::format("the play button is {} and the pause button {}", play_shown ? "shown" : "hidden",
                           pause_shown ? "shown" : "hidden"));
        expect(pause_shown == model.playing,
               fmt::format("the player should be {}, and shows the {} button", model.playing ? "playing" : "paused",
                           pause_shown ? "pause" : "play"));
        expect(lit("Stage1") == (model.stage == 1), "the first stage's button is not true");
        expect(lit("Stage2") == (model.stage == 2), "the second stage's button is not true");
        expect(lit("CycleButton") == model.loop, "the loop button is not true");

        // The time stands still while paused, and goes on while playing, or starts the range again.
        const double before = time();
        frames(3);
        const double after = time();
        if (!model.playing) {
            expect(after == before, fmt::format("paused, yet the time went from {} to {}", before, after));
        } else if (after < before) {
            expect(std::abs(after - start) < 0.1,
                   fmt::format("playing {}..{}, the time went back from {} to {}", start, end, before, after));
            if (!model.loop) model.playing = false;  // the end was reached: it waits at the start
        } else {
            expect(after > before || before >= end, fmt::format("playing, yet the time stood at {}", before));
            // Once the end is reached it can only be that the player paused there.
            if (after == before && before >= end && !model.loop) model.playing = false;
        }
        if (model.playing && before <= end) {
            expect(after <= end + 0.1, fmt::format("playing {}..{}, the time went on to {}", start, end, after));
        }
        const float slider = player().AnimationSlide->value();
        // The last frame of a range may go a little past the end of the movement, where the slider stops.
        expect(std::abs(slider * length() - std::min(after, length())) < 1e-3,
               fmt::format("the slider stands at {} s, the time is {} s", slider * length(), after));
        expect(shows("PauseButton") == model.playing, "after the end, the play button is not shown");
        note_time();
    }

    /// The parts shown stand where they stood the last time that this time was shown.
    void check_pose() {
        if (model.playing) return;
        auto& seen = poses[movement][std::llround(time() * 1e5)];
        for (const std::string& name : split(row.ModelName, ',')) {
            const Node* node = find_node(name);
            if (!node || !node->active_in_hierarchy()) continue;
            const Vec3 now = node->position();
            const auto [was, fresh] = seen.try_emplace(name, now);
            if (!fresh && glm::distance(was->second, now) > kPoseTolerance) {
                fault(fmt::format("at {} s {} stands at ({}, {}, {}), stood at ({}, {}, {})", time(), name, now.x,
                                  now.y, now.z, was->second.x, was->second.y, was->second.z));
            }
        }
    }

    void check_muscles() {
        for (const auto& [name, on] : model.lit) {
            const Node* node = find_node(name);
            if (!node) {
                expect(!model.muscles, name + " is hidden while the muscles are shown");
                continue;
            }
            expect(model.muscles, name + " is shown while the muscles are hidden");
            const auto& data = node->require<MuscleData>();
            expect(data.isHighLight == on, fmt::format("{} should be {}", name, on ? "lit" : "not lit"));
            const bool looks_lit = node->require<MeshRenderer>().material() != data.localMaterial;
            expect(looks_lit == on,
                   fmt::format("{} looks {} but should be {}", name, looks_lit ? "lit" : "unlit", on ? "lit" : "not"));
            if (data.button) {
                const std::string mark = data.button->node().child(1).require<ui::Icon>().icon();
                const bool marked = mark == "star" || mark == "lens";
                expect(marked == on,
                       fmt::format("the name of {} is marked {} but should be {}", name, mark, on ? "lit" : "not"));
            }
        }
        const Json title = widget("MuscleTitle");
        const std::string shown = title.is_null() ? "" : title["text"].get<std::string>();
        const std::string want = model.title.empty() ? "" : name_of(model.title);
        expect(shown == want, fmt::format("the title reads \"{}\", should read \"{}\"", shown, want));
    }

    void check_panels() {
        expect(lit("MuscleSwitch") == model.muscles, "the muscle switch is not true");
        expect(lit("BoneSwitch") == model.bones, "the bone switch is not true");
        for (Node* bone : find_node("Motion")->require<UIFunction>().bones) {
            if (bone && bone->active() != model.bones) {
                fault(fmt::format("{} is {} while the bones are {}", bone->name(), bone->active() ? "shown" : "hidden",
                                  model.bones ? "shown" : "hidden"));
                break;
            }
        }
        expect(shows("SportsName") == model.about, "the movement's description is not as asked");
        expect(shows("MuscleLegend") == (!model.about && !model.folded),
               fmt::format("the muscle list is {}", shows("MuscleLegend") ? "shown" : "hidden"));
    }

    // Running

    std::vector<Step> random_steps(int count) {
        std::vector<int> weights;
        for (const Action& one : actions()) weights.push_back(one.weight);
        std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());
        std::vector<Step> steps;
        for (int i = 0; i < count; ++i) steps.push_back({actions()[pick(dice)].name, ""});
        return steps;
    }

    /// Runs the steps from a freshly opened elbow, choosing their targets where they have none; gives the number run
    /// before the first fault, or all of them.
    std::size_t run(std::vector<Step>& steps) {
        english = false;
        inside = false;
        poses.clear();
        open_movement(kElbow);
        faults.clear();
        check();
        // A fault on opening is told as one of the first step.
        if (!faults.empty()) return 0;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const auto action =
                std::ranges::find_if(actions(), [&](const Action& one) { return steps[i].action == one.name; });
            if (!steps[i].chosen && action->choose) steps[i].target = action->choose(*this);
            steps[i].chosen = true;
            action->act(*this, steps[i].target);
            check();
            if (!faults.empty()) return i;
        }
        return steps.size();
    }

    bool fails(std::vector<Step> steps) { return run(steps) < steps.size(); }

    /// The shortest run that still fails, by leaving out ever smaller parts, within a budget of replays.
    std::vector<Step> shrink(std::vector<Step> steps) {
        int budget = setting("TAMRI_MOTION_REPLAYS", 40);
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::seconds(setting("TAMRI_MOTION_SHRINK_SECONDS", 90));
        for (std::size_t size = steps.size() / 2; size >= 1 && budget > 0; size /= 2) {
            for (std::size_t start = 0; start + size <= steps.size() && budget > 0;) {
                if (std::chrono::steady_clock::now() > until) return steps;
                std::vector<Step> rest(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(start));
                rest.insert(rest.end(), steps.begin() + static_cast<std::ptrdiff_t>(start + size), steps.end());
                --budget;
                if (!rest.empty() && fails(rest)) {
                    steps = rest;
                } else {
                    start += size;
                }
            }
        }
        return steps;
    }
};

std::string listing(const std::vector<Step>& steps) {
    std::string text;
    for (const Step& step : steps) text += fmt::format("\n  {} {}", step.action, step.target);
    return text + "\nreplayed by TAMRI_MOTION_REPLAY='" + run_text(steps) + "'";
}

// The actions

/// On the slider, not at its very ends.
std::string any_share(MotionRuns& run) {
    return fmt::format("{:.2f}", std::uniform_real_distribution(0.01f, 0.99f)(run.dice));
}

std::string any_muscle(MotionRuns& run) {
    if (run.model.lit.empty()) return "";
    auto at = run.model.lit.begin();
    std::advance(at, std::uniform_int_distribution<std::size_t>(0, run.model.lit.size() - 1)(run.dice));
    return at->first;
}

std::string any_frames(MotionRuns& run) {
    return std::to_string(std::uniform_int_distribution(10, 200)(run.dice));
}

void play(MotionRuns& run, const std::string&) {
    if (!run.shows("PlayButton")) return;
    const bool past_the_end = MotionRuns::time() >= run.range().second;
    run.tap("PlayButton");
    run.note_time();
    // Left past the end of its range, the player goes back to the range's start and waits there.
    run.model.playing = !past_the_end || run.model.loop;
}

void pause(MotionRuns& run, const std::string&) {
    if (!run.shows("PauseButton")) return;
    run.tap("PauseButton");
    run.model.playing = false;
}

void wait(MotionRuns& run, const std::string& count) {
    run.frames(std::stoi(count));
}

/// A tap on the slider: the player pauses there.
void seek(MotionRuns& run, const std::string& share) {
    run.tap_at(run.on_slider(std::stof(share)));
    run.model.playing = false;
}

/// The slider held and drawn to another place: the camera stays, the time follows.
void scrub(MotionRuns& run, const std::string& share) {
    const float to = std::stof(share);
    const Vec2 from = run.on_slider(1 - to);
    // A quarter turn that is on its way goes on; a tap on the slider may have let go of the camera before it ends.
    const Vec3 camera = Camera::main()->node().position();
    run.frames(1);
    const bool turning = Camera::main()->node().position() != camera;
    run.touch({from});
    for (int part = 1; part <= 4; ++part) run.touch({glm::mix(from, run.on_slider(to), part / 4.f)});
    run.frames(5);
    const double held = MotionRuns::time();
    run.expect(std::abs(run.player().AnimationSlide->value() * run.length() - held) < 1e-3,
               "while the slider is held, the time does not follow it");
    run.frames(5);
    run.expect(MotionRuns::time() == held, "while the slider is held, the time goes on");
    run.touch({});
    run.expect(turning || Camera::main()->node().position() == camera, "the camera moved while the slider was held");
    run.model.playing = false;
}

void stage(MotionRuns& run, const std::string& which) {
    const int num = std::stoi(which);
    run.tap("Stage" + which);
    run.note_time();
    run.model.stage = run.model.stage == num ? 0 : num;
    run.model.playing = true;
    const double start = run.range().first;
    run.expect(std::abs(MotionRuns::time() - start) < 0.1,
               fmt::format("a stage's button put the time at {}, not at {}", MotionRuns::time(), start));
}

std::string one_or_two(MotionRuns& run) {
    return std::bernoulli_distribution(0.5)(run.dice) ? "1" : "2";
}

void loop(MotionRuns& run, const std::string&) {
    run.tap("CycleButton");
    // The end may have come in the frame before the switch.
    run.check_end();
    run.model.loop = !run.model.loop;
}

Vec3 looking_from() {
    return glm::round(
               glm::normalize(Camera::main()->node().position() - Interaction::instance->rotateAxis->position()) *
               100.f) /
           100.f;
}

void quarter_turn(MotionRuns& run, const std::string& button) {
    run.tap(button);
    run.frames(kTurnFrames);
    // Each quarter turn ends square to one of the six sides.
    const Vec3 from = looking_from();
    const float largest = std::max({std::abs(from.x), std::abs(from.y), std::abs(from.z)});
    run.expect(largest > 0.99f, fmt::format("a quarter turn ended looking from ({}, {}, {})", from.x, from.y, from.z));
}

/// A turn button tapped while the view may still be turning, or the scene left just after.
void quick_turn(MotionRuns& run, const std::string& button) {
    run.tap(button);
    run.frames(8);
}

void leave_turning(MotionRuns& run, const std::string& id) {
    run.tap("RotateRight");
    run.frames(8);
    run.open_movement(id);
}

std::string any_turn(MotionRuns& run) {
    return std::bernoulli_distribution(0.5)(run.dice) ? "RotateRight" : "RotateUp";
}

void review(MotionRuns& run, const std::string&) {
    run.tap("ResetButton");
    run.frames(kTurnFrames);
    const Vec3 from = looking_from();
    run.expect(glm::distance(from, Vec3(0, 0, 1)) < 0.02f,
               fmt::format("back home, the camera looks from ({}, {}, {})", from.x, from.y, from.z));
}

/// A drag in the view, away from the muscles' names, turns the view; it is no tap.
void turn_view(MotionRuns& run, const std::string& share) {
    const Vec2 size = screen().size();
    const Vec2 from{size.x * 0.6f, size.y * 0.5f};
    run.drag(from, from + Vec2((std::stof(share) - 0.5f) * 400, 120));
    run.frames(kSettleFrames);
}

void zoom(MotionRuns& run, const std::string& share) {
    const Vec2 centre = screen().size() * 0.5f + Vec2(screen().size().x * 0.1f, 0);
    const float from = 100, to = 40 + 300 * std::stof(share);
    for (int part = 0; part <= 6; ++part) {
        const float gap = glm::mix(from, to, part / 6.f);
        run.touch({centre - Vec2(gap, 0), centre + Vec2(gap, 0)});
    }
    run.touch({});
    run.frames(2);
}

void toggled(MotionRuns& run, const std::string& name) {
    const bool on = run.model.lit[name] = !run.model.lit[name];
    run.model.title = on ? name : "";
}

/// A tap on the muscle in the view: as a tap on its name. Only while the limb and the view stand still, so that the
/// muscle is still under the finger when it lifts.
void tap_muscle(MotionRuns& run, const std::string& name) {
    const Vec3 camera = Camera::main()->node().position();
    run.frames(1);
    const Node* node = find_node(name);
    if (!node || run.model.playing || Camera::main()->node().position() != camera) return;
    Vec2 point;
    try {
        point = run.point_on(name);
    } catch (const std::exception&) {
        return;
    }
    if (ui::hit(point)) return;
    run.tap_at(point);
    run.frames(kSettleFrames);
    toggled(run, name);
}

void tap_name(MotionRuns& run, const std::string& name) {
    if (!run.shows(name + "Button")) return;
    run.tap(name + "Button");
    toggled(run, name);
}

void switch_muscles(MotionRuns& run, const std::string&) {
    run.tap("MuscleSwitch");
    run.model.muscles = !run.model.muscles;
}

void switch_bones(MotionRuns& run, const std::string&) {
    run.tap("BoneSwitch");
    run.model.bones = !run.model.bones;
}

void about(MotionRuns& run, const std::string&) {
    run.tap("MessageButton");
    run.model.about = !run.model.about;
}

void fold(MotionRuns& run, const std::string&) {
    if (!run.shows("MuscleFold")) return;
    run.tap("MuscleFold");
    run.model.folded = !run.model.folded;
    run.frames(30);
}

void language(MotionRuns& run, const std::string&) {
    run.english = !run.english;
    run.host("languageType", run.english ? "en" : "zh");
    run.frames(2);
}

void turn_screen(MotionRuns& run, const std::string&) {
    const Vec2 size = screen().size();
    run.step({{"do", "resize"}, {"size", {size.y, size.x}}});
    run.frames(5);
}

std::string any_movement(MotionRuns& run) {
    return std::bernoulli_distribution(0.5)(run.dice) ? kElbow : kKnee;
}

/// Left by the host, and the same or another movement opened.
void reopen(MotionRuns& run, const std::string& id) {
    run.open_movement(id);
}

/// Left by the back key, and opened again.
void escape(MotionRuns& run, const std::string&) {
    run.take_event_names();
    run.key("Escape");
    run.until_scene("SceneSwitch");
    run.inside = false;
    run.frames(2);
    run.expect_told_once("back");
    run.open_movement(run.movement);
}

const std::vector<MotionRuns::Action>& MotionRuns::actions() {
    static const std::vector<Action> table{
        {"play", 8, {}, play},
        {"pause", 8, {}, pause},
        {"wait", 8, any_frames, wait},
        {"seek", 8, any_share, seek},
        {"scrub", 4, any_share, scrub},
        {"stage", 8, one_or_two, stage},
        {"loop", 4, {}, loop},
        {"quarter-turn", 3, any_turn, quarter_turn},
        {"quick-turn", 2, any_turn, quick_turn},
        {"review", 2, {}, review},
        {"turn", 3, any_share, turn_view},
        {"zoom", 3, any_share, zoom},
        {"tap-muscle", 6, any_muscle, tap_muscle},
        {"tap-name", 6, any_muscle, tap_name},
        {"muscles", 3, {}, switch_muscles},
        {"bones", 3, {}, switch_bones},
        {"about", 1, {}, about},
        {"fold", 2, {}, fold},
        {"language", 2, {}, language},
        {"turn-screen", 1, {}, turn_screen},
        {"reopen", 2, any_movement, reopen},
        {"escape", 1, {}, escape},
        {"leave-turning", 1, any_movement, leave_turning},
    };
    return table;
}

TEST_F(MotionRuns, ThePlayerAndTheMusclesShowWhatIsTrue) {
    const bool long_run = setting("TAMRI_MOTION_LONG", 0) != 0;
    const int seed = setting("TAMRI_MOTION_SEED", long_run ? 2026 : 7);
    const int count = setting("TAMRI_MOTION_STEPS", long_run ? 300 : 150);
    dice.seed(static_cast<std::mt19937::result_type>(seed));
    std::vector<Step> steps = random_steps(count);
    if (const char* replay = std::getenv("TAMRI_MOTION_REPLAY")) steps = parse_run(replay);
    const std::size_t reached = run(steps);
    if (reached == steps.size()) return;

    const std::vector<std::string> first = faults;
    steps.resize(reached + 1);
    const std::vector<Step> shortest = shrink(steps);
    fails(shortest);
    ADD_FAILURE() << "seed " << seed << ", step " << reached + 1 << " of " << count << ": " << join(first, "; ")
                  << "\nthe shortest run found that shows it (" << join(faults, "; ") << "):" << listing(shortest);
}

}  // namespace
}  // namespace tamri
