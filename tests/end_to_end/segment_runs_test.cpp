// Long runs of a learner's actions on the segmented player of an old package's animation, in a lesson, against a model
// of what the player must then show.
//
// The model keeps what the learner asked of the player (playing or paused, four passes on end or a segment at a time)
// and which segment's name the plate last showed. It does not compute the time: it holds the player to what can be
// seen of it. At every step the play button tells the truth (paused, the time stands still; playing, it goes on); the
// mode button tells the mode; the main slider, the segments' bars and the pose agree on one time, and the plate names
// the segment that this time lies in; by segments it pauses at the first segment end that it reaches, and after the
// last one waits at the start of the next pass; on end it goes through four passes and waits at the very start.
// Leaving the page and coming back starts the player afresh: paused at the start, a segment at a time.
//
// The ordinary suite runs 60 steps, the thorough one 300; to run others:
//
//   TAMRI_SEGMENT_STEPS=500 TAMRI_SEGMENT_SEED=9 build/bin/test-end_to_end --gtest_filter='SegmentRuns.*'
//
// A failure gives the seed, and the shortest run that still shows it, in the form that TAMRI_SEGMENT_REPLAY takes to
// run it again.
#include <chrono>
#include <cmath>
#include <map>
#include <random>

#include "content/kinds/motion.hpp"
#include "content/lesson_writer.hpp"
#include "content/old_package_writer.hpp"
#include "controls/segmented_player.hpp"
#include "core/flavour.hpp"
#include "core/global_state.hpp"
#include "courseware/driver.hpp"
#include "courseware/pool.hpp"
#include "courseware/presenter/presenter.hpp"
#include "data/zip.hpp"
#include "end_to_end/seeded_run.hpp"
#include "end_to_end/viewer_test.hpp"
#include "engine/base/text.hpp"
#include "engine/ui/graphics.hpp"

namespace tamri {
namespace {

namespace fs = std::filesystem;
using Step = RunStep;

/// The segments of the sample animation, in lengths of its clip, and their names.
constexpr float kEnds[] = {0.3f, 0.5f, 1.f};
constexpr const char* kNames[] = {"屈至直角", "屈到最大", "缓慢放下"};
constexpr int kSegments = 3, kPasses = AnimationControl::kPasses;
constexpr const char* kHand = "Moving_Capitate_R";
constexpr float kPoseTolerance = 1e-3f, kTimeTolerance = 1e-4f;
const Image kDot(4, 4, colors::kGreen);

float start_of(int segment) {
    return segment == 0 ? 0 : kEnds[segment - 1];
}

struct SegmentRuns : ViewerTest {
    using ViewerTest::frames, ViewerTest::key, ViewerTest::host, ViewerTest::tap, ViewerTest::tap_at, ViewerTest::until,
        ViewerTest::widget;

    struct Model {
        bool playing = false;
        bool continuous = false;
        int named = -1;    ///< the segment whose name the plate shows, -1 for its own title
        int handled = -1;  ///< the last segment whose end it has passed in this pass
    };
    Model model;
    bool english = false;
    float noted = 0;  ///< the main slider's value when last seen
    /// The hand's position at each time seen while paused.
    std::map<long long, Vec3> poses;
    std::vector<std::string> faults;
    std::mt19937 dice;

    struct Action {
        const char* name;
        int weight;
        std::function<std::string(SegmentRuns&)> choose;  ///< a target, or "" for none
        std::function<void(SegmentRuns&, const std::string& target)> act;
    };
    static const std::vector<Action>& actions();

    SegmentRuns() {
        options.settings.width = 960;
        options.settings.height = 540;
        options.settings.surface = "none";
        options.settings.desktop.lesson_folder = data / "lessons/";
        options.settings.desktop.exportPath = data / "export/";
    }

    // Opening

    void present() {
        content::LessonWriter lesson{"Own"};
        content::LessonPage& first = lesson.add_page("Animation");
        first.step(first.model(content::kOldAnimationId, {{200, 160}, {1200, 780}}), "entr", 0);
        content::LessonPage& second = lesson.add_page("Picture");
        second.step(second.image(kDot, {0, 0}), "entr", 0);
        content::Files files = content::old_animation_package(), package;
        files.merge(lesson.folder("ppt_control.xml"));
        for (auto& [path, bytes] : files) package["own/" + path] = std::move(bytes);
        write_file(data / "old.vsl", content::zip(package));

        options.settings.flavour = "PPTPlayer";
        options.settings.arguments = {data / "old.vsl"};
        create();
        until_event("isStart");
        host("initStart");
        until_scene("LumeoPlayer");
        frames(2);
        until([] { return PPTGlobal::pptStatus == PPTStatus::play; });
        if (english) host("languageType", "en");
        come_in();
    }

    /// On the animation's page, once its model shows.
    void come_in() {
        until([] {
            const AnimationControl* player = AnimationControl::instance;
            return player && player->model() && player->model()->active();
        });
        frames(2);
        tap_at({400, 300});  // brings the controls out
        frames(2);
        model = {};
        noted = slider();
    }

    // Looking

    static AnimationControl& player() { return *AnimationControl::instance; }
    static float slider() { return player().animationSlider->value(); }
    static int pass_of(float value) { return std::min(static_cast<int>(value), kPasses - 1); }
    static float time_of(float value) { return value - static_cast<float>(pass_of(value)); }

    std::string said(const char* chinese, const char* english_text) const { return english ? english_text : chinese; }
    std::string text_of(const std::string& name) {
        const Json found = widget(name);
        return found.is_null() ? "" : found["text"].get<std::string>();
    }
    std::string name_wanted() const { return model.named < 0 ? said("动画", "Animation") : kNames[model.named]; }

    void fault(const std::string& what) { faults.push_back(what); }
    void expect(bool holds, const std::string& what) {
        if (!holds) fault(what);
    }

    /// The segment whose end comes next.
    int next_end() const { return std::min(model.handled + 1, kSegments - 1); }

    /// Its end reached, by segments: it waits there, or after the last one at the start of the next pass.
    void passed_end() {
        model.named = model.continuous ? kSegments - 1 : next_end();
        model.handled = model.continuous || next_end() + 1 == kSegments ? -1 : next_end();
    }

    /// At every step: what the controls say is what the player does and shows.
    void check() {
        const std::string play = said("播放", "Play"), pause = said("暂停", "Pause");
        const std::string through = said("连续", "Through"), by_step = said("分段", "By step");
        const std::string face = text_of("AnimationPlay");
        expect(face == play || face == pause, fmt::format("the play button reads \"{}\"", face));
        const std::string mode = text_of("AnimationMode");
        expect(mode == (model.continuous ? through : by_step),
               fmt::format("the mode button reads \"{}\" while it plays {}", mode,
                           model.continuous ? "on end" : "by segments"));

        // It may have reached an end since it was last seen, and paused there by itself.
        if (model.playing && face == play) check_pause_at_end(slider());
        expect((text_of("AnimationPlay") == pause) == model.playing,
               fmt::format("the player should be {}, and its button reads \"{}\"", model.playing ? "playing" : "paused",
                           text_of("AnimationPlay")));

        const float before = slider();
        frames(3);
        const float after = slider();
        if (!model.playing) {
            expect(after == before, fmt::format("paused, yet the slider went from {} to {}", before, after));
        } else if (text_of("AnimationPlay") == play) {
            check_pause_at_end(after);
        } else {
            expect(after > before, fmt::format("playing, yet the slider went from {} to {}", before, after));
            if (model.continuous) {
                model.handled = -1;
                for (int i = 0; i < kSegments; ++i) {
                    if (kEnds[i] <= time_of(after)) model.handled = i;
                }
            }
            if (!model.continuous) {
                const int pass = pass_of(noted);
                const float bound = static_cast<float>(pass) + kEnds[next_end()];
                expect(after < bound,
                       fmt::format("playing by segments from {}, it went past {} to {}", noted, bound, after));
            }
        }
        noted = after;
        check_time();
    }

    /// Where it pauses by itself, playing from `from`: by segments at the first end after it, on end after four passes.
    float stop_after(float from) const {
        if (model.continuous) return 0;
        const int pass = pass_of(from), segment = next_end();
        return segment + 1 == kSegments ? static_cast<float>((pass + 1) % kPasses)
                                        : static_cast<float>(pass) + kEnds[segment];
    }

    /// It paused by itself, at the end it should have.
    void check_pause_at_end(float now) {
        model.playing = false;
        if (model.continuous) {
            expect(pass_of(noted) == kPasses - 1,
                   fmt::format("playing on end from {}, it paused before the last pass, at {}", noted, now));
        }
        const float wanted = stop_after(noted);
        expect(std::abs(now - wanted) < kTimeTolerance,
               fmt::format("playing {} from {}, it paused at {}, not at {}",
                           model.continuous ? "on end" : "by segments", noted, now, wanted));
        passed_end();
    }

    /// A tap or key that toggles playing. An end may come in the frames of the tap, before the toggle: it then
    /// plays on from there.
    void toggle(const std::function<void()>& press) {
        check();
        const bool was_playing = model.playing;
        const float stop = stop_after(noted);
        press();
        const float now = slider();
        const bool playing = text_of("AnimationPlay") == said("暂停", "Pause");
        if (playing != was_playing) {
            model.playing = playing;
        } else if (was_playing) {
            expect(now >= stop && now < stop + 0.05f,
                   fmt::format("playing from {}, a tap on its button left it playing at {}", noted, now));
            if (model.continuous) check_pause_at_end(stop);
            passed_end();
            model.playing = true;
        } else {
            // It played on to the next end within the frames of the tap.
            expect(std::abs(now - stop) < kTimeTolerance,
                   fmt::format("paused at {}, a tap on the play button left it paused at {}", noted, now));
            passed_end();
        }
        noted = now;
    }

    /// The slider, the bars, the plate and the pose tell one time.
    void check_time() {
        const float value = slider(), time = time_of(value);
        expect(value >= 0 && value <= kPasses, fmt::format("the slider stands at {}", value));
        const std::string shown = text_of("SegmentName");
        // Inside a segment the plate names it; at a segment's bounds, where the time cannot be told that finely
        // here, it may also name the segment on either side.
        std::vector<int> may = {model.named};
        for (int i = 0; i < kSegments; ++i) {
            const bool inside = start_of(i) + kTimeTolerance < time && time < kEnds[i] - kTimeTolerance;
            const bool near_start = std::abs(time - start_of(i)) <= kTimeTolerance;
            const bool near_end =
                std::abs(time - kEnds[i]) <= kTimeTolerance || (i + 1 == kSegments && time <= kTimeTolerance);
            if (inside) may = {i};
            if (near_start || near_end) may.push_back(i);
        }
        const auto named =
            std::ranges::find_if(may, [&](int i) { return shown == (i < 0 ? said("动画", "Animation") : kNames[i]); });
        if (named != may.end()) model.named = *named;
        expect(named != may.end(),
               fmt::format("at {} the plate reads \"{}\", should read \"{}\"", time, shown, name_wanted()));

        Node& bars = *player().progressParent;
        expect(bars.child_count() == kSegments, fmt::format("{} bars", bars.child_count()));
        for (int i = 0; i < std::min<int>(kSegments, static_cast<int>(bars.child_count())); ++i) {
            const float fill = bars.child(i).find_below("Fill")->require<ui::Panel>().amount();
            const float wanted = std::clamp((time - start_of(i)) / (kEnds[i] - start_of(i)), 0.f, 1.f);
            expect(std::abs(fill - wanted) < 1e-3f,
                   fmt::format("at {} the bar of segment {} is filled {}, not {}", time, i + 1, fill, wanted));
        }

        if (model.playing) return;
        const Node* hand = find_node(kHand);
        if (!hand) return fault("the animated model is gone");
        const Vec3 now = hand->position();
        const auto [was, fresh] = poses.try_emplace(std::llround(time * 1e4f), now);
        if (!fresh && glm::distance(was->second, now) > kPoseTolerance) {
            fault(fmt::format("at {} the hand stands at ({}, {}, {}), stood at ({}, {}, {})", time, now.x, now.y, now.z,
                              was->second.x, was->second.y, was->second.z));
        }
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

    /// Runs the steps from a freshly presented lesson, choosing their targets where they have none; gives the number
    /// run before the first fault, or all of them.
    std::size_t run(std::vector<Step>& steps) {
        english = false;
        poses.clear();
        present();
        faults.clear();
        check();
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
        int budget = setting("TAMRI_SEGMENT_REPLAYS", 40);
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::seconds(setting("TAMRI_SEGMENT_SHRINK_SECONDS", 90));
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
    return text + "\nreplayed by TAMRI_SEGMENT_REPLAY='" + run_text(steps) + "'";
}

// The actions

std::string any_frames(SegmentRuns& run) {
    return std::to_string(std::uniform_int_distribution(10, 200)(run.dice));
}

std::string any_segment(SegmentRuns& run) {
    return std::to_string(std::uniform_int_distribution(0, kSegments - 1)(run.dice));
}

/// On the slider, not at its very ends.
std::string any_share(SegmentRuns& run) {
    return fmt::format("{:.3f}", std::uniform_real_distribution(0.01f, 0.99f)(run.dice));
}

/// The play button, whichever it shows.
void play_or_pause(SegmentRuns& run, const std::string&) {
    run.toggle([&] { run.tap("AnimationPlay"); });
}

void space(SegmentRuns& run, const std::string&) {
    run.toggle([&] { run.key("Space"); });
}

void wait(SegmentRuns& run, const std::string& count) {
    run.frames(std::stoi(count));
}

void mode(SegmentRuns& run, const std::string&) {
    run.check();
    run.tap("AnimationMode");
    run.model.continuous = !run.model.continuous;
    run.noted = SegmentRuns::slider();
}

/// A segment's button: the time goes to its start, playing or pausing goes on.
void jump(SegmentRuns& run, const std::string& which) {
    run.check();
    const int segment = std::stoi(which);
    int pass = SegmentRuns::pass_of(SegmentRuns::slider());
    const float stop = run.stop_after(run.noted);
    run.tap(fmt::format("Segmented{}", segment));
    // An end may come in the frames of the tap.
    if (run.model.playing && run.text_of("AnimationPlay") != run.said("暂停", "Pause")) {
        run.model.playing = false;
        pass = SegmentRuns::pass_of(stop);
    }
    run.model.named = segment;
    run.model.handled = segment - 1;
    const float value = SegmentRuns::slider(), time = SegmentRuns::time_of(value);
    run.noted = value;
    // Playing, a few frames may have gone by; they cannot have left the segment.
    // Playing on end, the next pass may have begun in those frames.
    const bool next_pass = run.model.playing && run.model.continuous && SegmentRuns::pass_of(value) == pass + 1;
    run.expect((SegmentRuns::pass_of(value) == pass || next_pass) && time >= start_of(segment) - kTimeTolerance &&
                   time <= (run.model.playing ? kEnds[segment] : start_of(segment) + kTimeTolerance),
               fmt::format("the button of segment {} put the slider at {}", segment + 1, value));
}

/// A tap on the main slider: the player pauses there.
void seek(SegmentRuns& run, const std::string& share) {
    const Json rect = run.widget("AnimationSlider")["rect"];
    const Vec2 point{rect[0].get<float>() + std::stof(share) * rect[2].get<float>(),
                     rect[1].get<float>() + rect[3].get<float>() / 2};
    run.tap_at(point);
    run.model.playing = false;
    run.noted = SegmentRuns::slider();
    run.model.handled = -1;
    for (int i = 0; i < kSegments; ++i) {
        if (start_of(i) <= SegmentRuns::time_of(run.noted)) run.model.handled = i - 1;
    }
}

void language(SegmentRuns& run, const std::string&) {
    run.english = !run.english;
    run.host("languageType", run.english ? "en" : "zh");
    run.frames(2);
}

/// To the next page and back: the player is made again.
void leave(SegmentRuns& run, const std::string&) {
    run.key("Right");
    run.until([] { return PPTController::pageNum == 2; });
    run.frames(4);
    run.expect(!AnimationControl::instance, "the player outlives its page");
    run.expect(!find_node(content::kOldAnimationId, Inactive::Include), "the animated model outlives its page");
    run.key("Left");
    run.until([] { return PPTController::pageNum == 1; });
    run.poses.clear();  // a model made afresh
    run.come_in();
    run.expect(SegmentRuns::slider() == 0, fmt::format("back on the page, the slider stands at {}", run.slider()));
}

const std::vector<SegmentRuns::Action>& SegmentRuns::actions() {
    static const std::vector<Action> table{
        {"play", 10, {}, play_or_pause}, {"space", 3, {}, space},        {"wait", 10, any_frames, wait},
        {"mode", 4, {}, mode},           {"jump", 8, any_segment, jump}, {"seek", 6, any_share, seek},
        {"language", 2, {}, language},   {"leave", 2, {}, leave},
    };
    return table;
}

TEST_F(SegmentRuns, PlayButtonSliderAndSegmentTellTheSameTime) {
    const bool long_run = setting("TAMRI_SEGMENT_LONG", 0) != 0;
    const int seed = setting("TAMRI_SEGMENT_SEED", long_run ? 2026 : 7);
    const int count = setting("TAMRI_SEGMENT_STEPS", long_run ? 300 : 60);
    dice.seed(static_cast<std::mt19937::result_type>(seed));
    std::vector<Step> steps = random_steps(count);
    if (const char* replay = std::getenv("TAMRI_SEGMENT_REPLAY")) steps = parse_run(replay);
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
