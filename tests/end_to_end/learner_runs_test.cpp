// Long runs of a learner's actions in the model scene, against a model of what must then be on the screen.
//
// The model does not compute what an operation does to the structures: it keeps what was observed before each step
// that the viewer can undo, and what was observed when a bookmark was saved, and holds the viewer to it after the undo
// or the restore. Beside that it tracks the modes that the toolbar shows, and checks at every step that no control
// contradicts the structures.
//
// What an undo brings back: which structures are shown, and their looks (the hidden ones' too), each as it was with
// no structure selected: an undo gives every structure its normal or its translucent look, so it also empties the
// selection, the info panel and the mini-map. The pivot goes back with the first structure that was shown; the
// camera's distance, the multi-select and split modes, the explosion and the language do not. Undoing the start of an
// isolation ends it, and no undo starts one; "hide rest" and "fade rest" start afresh. A bookmark brings back the same,
// and the selection (the last one picked last), the mini-map and the multi-select mode as they were when it was saved,
// and the info panel too, or the texts of the last one picked where the host's choice had left it empty; it does not
// keep isolation. Not undoable: picks, the camera, the modes, the host's "hideModels" and "selectModels", the
// structure tree and the search, the explosion; a reset, a bookmark, the host's list and a double tap in split mode
// (which puts one structure back) leave nothing to undo, and the bookmark panel ends split mode.
//
// At every step: a structure that looks selected is in the selection, and a shown one in it looks selected or faded;
// the info panel names the last one picked, or nothing, and nothing once none is; the mini-map lights the regions of
// the selection; the hide and fade buttons tell the last one picked; isolate, "hide rest", "fade rest", multi-select
// and split are lit as the model says; undo can be pressed while the model has a step to undo.
//
// The ordinary suite runs 300 steps, the thorough one 3000; to run others, or to go on past faults and list them all:
//
//   TAMRI_LEARNER_STEPS=5000 TAMRI_LEARNER_SEED=9 build/bin/test-end_to_end --gtest_filter='LearnerRuns.*'
//   TAMRI_LEARNER_STEPS=10000 ./test --thorough -R LearnerRuns
//   TAMRI_LEARNER_GO_ON=1 TAMRI_LEARNER_STEPS=2000 build/bin/test-end_to_end --gtest_filter='LearnerRuns.*'
//
// A failure gives the seed, and the shortest run that still shows it (at most TAMRI_LEARNER_REPLAYS replays to find
// it, 60 unless set, and at most TAMRI_LEARNER_SHRINK_SECONDS, 120 unless set), in the form that TAMRI_LEARNER_REPLAY
// takes to run it again.
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <set>

#include "controls/toolbar.hpp"
#include "core/global_state.hpp"
#include "end_to_end/seeded_run.hpp"
#include "end_to_end/viewer_test.hpp"
#include "engine/base/error.hpp"
#include "engine/base/text.hpp"
#include "engine/rays/collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/workers.hpp"
#include "engine/ui/interface.hpp"
#include "viewer/model.hpp"
#include "viewer/scene_models.hpp"
#include "views/bookmarks/bookmarks.hpp"
#include "views/bookmarks/grouped_list.hpp"
#include "views/bookmarks/panel.hpp"
#include "views/bookmarks/tile.hpp"

namespace tamri {
namespace {

constexpr int kDoubleTapFrames = 40;
constexpr const char* kMember = "7";
constexpr float kPivotTolerance = 1e-3f;

/// The toolbar's, the modes' and the layer menu's buttons, whose state must agree with the structures.
const std::set<std::string> kToggles{"HideButton",       "TranslucentButton", "IsolateButton", "HideOther",
                                     "TranslucentOther", "MultiSelectButton", "SplitButton",   "UndoButton"};
/// These follow the selection, which neither an undo nor a bookmark keeps as it was.
const std::set<std::string> kSelectionTools{"HideButton", "TranslucentButton"};
/// These start afresh after an undo or a reset, whatever they read before.
const std::set<std::string> kFreshSwitches{"HideOther", "TranslucentOther", "UndoButton"};

/// All that the learner can see and that an undo or a bookmark is answerable for.
struct Seen {
    struct Structure {
        bool shown;
        std::string look;
        bool operator==(const Structure&) const = default;
    };
    struct Toggle {
        bool on;
        bool enabled;
        std::string text;
        bool operator==(const Toggle&) const = default;
    };
    std::map<std::string, Structure> structures;
    std::vector<std::string> selection;  ///< oldest first
    std::string info;                    ///< the info panel's names
    std::vector<std::string> lit;        ///< the mini-map's regions
    Vec3 pivot{0};
    std::map<std::string, Toggle> toggles;
    bool english = false;
};

std::string describe(const Seen::Structure& one) {
    return fmt::format("{} {}", one.shown ? "shown" : "hidden", one.look);
}

using Step = RunStep;

struct LearnerRuns : ViewerTest {
    // The actions below are free functions, and do what a learner or a host does.
    using ViewerTest::drag, ViewerTest::frames, ViewerTest::host, ViewerTest::look, ViewerTest::shows, ViewerTest::step,
        ViewerTest::tap, ViewerTest::tap_at, ViewerTest::type, ViewerTest::widget;

    // What the model keeps.
    struct Modes {
        bool multi = false, split = false, isolated = false, hide_others = false, fade_others = false;
    };
    /// An undo step: what the viewer must show after it is undone (nothing where the model cannot know it), and
    /// whether the display was isolated.
    struct Undone {
        std::optional<Seen> seen;
        bool isolated = false;
    };
    std::vector<Undone> stack;
    /// In the order saved: the key of the row, and what was seen and the modes when it was saved.
    struct Saved {
        std::string key;
        Seen seen;
        Modes modes;
    };
    std::vector<Saved> bookmarks;
    Modes modes;
    Seen initial;
    std::mt19937 dice;
    std::vector<std::string> faults;
    bool any_fault = false;
    bool go_on = setting("TAMRI_LEARNER_GO_ON", 0) != 0;

    /// One action of the learner's: how it is done, and what it does to the model. `act` returns whether the viewer
    /// stores an undo step for it, as the toolbar's operations do; it may refuse a target that is out of reach.
    struct Action {
        const char* name;
        int weight;
        std::function<std::string(LearnerRuns&)> choose;  ///< a target, or "" for none
        std::function<bool(LearnerRuns&, const std::string& target, const Seen& before)> act;
    };
    static const std::vector<Action>& actions();

    LearnerRuns() {
        options.server = services.base_address();
        options.settings.seed = 1;
    }

    // Opening

    void open_scene() {
        if (driver) {
            back();
            // A replay starts as the first run did.
            step({{"do", "resize"}, {"size", {options.settings.width, options.settings.height}}});
            host("languageType", "zh");
        }
        open(kWholeBody);
        host("mb_id", kMember);
        until([] { return !workers().busy(); });
        frames(30);
        stack.clear();
        modes = {};
        bookmarks.clear();
        initial = observe();
    }

    // Looking

    Seen observe() {
        Seen seen;
        const Json answer = look();
        for (const Json& one : answer["structures"]) {
            seen.structures[one["name"]] = {one["shown"], one["look"]};
        }
        for (const Model* model : SceneModels::instance->getSelects()) {
            if (model) seen.selection.push_back(model->name());
        }
        const Json& info = answer["info"];
        // A panel that is shown empty only says how to fill it.
        if (!info.is_null() && info["shown"] == true && (info["name"] != "" || info["english"] != "")) {
            seen.info = info["name"].get<std::string>() + "|" + info["english"].get<std::string>();
        }
        if (!answer["mini_map"].is_null()) {
            for (const Json& region : answer["mini_map"]["lit"]) seen.lit.push_back(region);
            std::ranges::sort(seen.lit);
        }
        const Json& pivot = answer["camera"]["pivot"];
        seen.pivot = {pivot[0].get<float>(), pivot[1].get<float>(), pivot[2].get<float>()};
        for (const Json& widget : answer["widgets"]) {
            const std::string name = widget["name"];
            if (!kToggles.contains(name)) continue;
            seen.toggles[name] = {widget.value("on", false), widget["enabled"], widget["text"]};
        }
        seen.english = ui::uses_english();
        return seen;
    }

    void fault(const std::string& what) { faults.push_back(what); }

    void expect(bool holds, const std::string& what) {
        if (!holds) fault(what);
    }

    /// At every step: no control contradicts the structures or the modes.
    void check_agreement(const Seen& now) {
        std::set<std::string> selected(now.selection.begin(), now.selection.end());
        for (const auto& [name, one] : now.structures) {
            // A selected structure wears the highlight, or the see-through look that it was given while selected.
            if (one.shown && one.look == "selected")
                expect(selected.contains(name), name + " looks selected but is not");
            if (one.shown && selected.contains(name)) {
                expect(one.look == "selected" || one.look == "translucent",
                       name + " is selected but looks " + one.look);
            }
        }
        // The info panel names the last structure picked, or nothing.
        if (now.selection.empty()) {
            expect(now.info.empty(), "nothing is selected, yet the info panel shows " + now.info);
            expect(now.lit.empty(), "nothing is selected, yet the mini-map lights " + join(now.lit, ","));
        } else {
            // Or nothing: the host's choices do not fill it.
            const ModelInfo* info = PublicClass::info_of(now.selection.back());
            if (info && !info->Chinese.empty() && !now.info.empty()) {
                expect(contains(now.info, info->Chinese) || contains(now.info, info->English),
                       "the info panel shows \"" + now.info + "\", not the last one picked, " + now.selection.back());
            }
            std::vector<std::string> regions;
            for (const std::string& name : now.selection) {
                const ModelInfo* one = PublicClass::info_of(name);
                if (one && std::ranges::count(regions, one->littleMap) == 0) regions.push_back(one->littleMap);
            }
            std::ranges::sort(regions);
            expect(now.lit == regions, "the mini-map lights " + join(now.lit, ",") + " for " + join(regions, ","));
        }
        // The tools on the selection show what the last one picked is.
        const auto toggle = [&](const char* name) -> std::optional<Seen::Toggle> {
            const auto found = now.toggles.find(name);
            return found == now.toggles.end() ? std::nullopt : std::optional(found->second);
        };
        const std::string last = now.selection.empty() ? "" : now.selection.back();
        const bool last_hidden = !last.empty() && !now.structures.at(last).shown;
        const bool last_faded = !last.empty() && now.structures.at(last).look == "translucent";
        if (const auto hide = toggle("HideButton")) expect(hide->on == last_hidden, "the hide button is not true");
        if (const auto fade = toggle("TranslucentButton")) {
            expect(fade->on == last_faded, "the fade button is not true");
            expect(fade->enabled == !last_hidden, "the fade button can be pressed while hiding");
        }
        const std::pair<const char*, bool> modes_shown[] = {{"IsolateButton", modes.isolated},
                                                            {"HideOther", modes.hide_others},
                                                            {"TranslucentOther", modes.fade_others},
                                                            {"MultiSelectButton", modes.multi},
                                                            {"SplitButton", modes.split}};
        for (const auto& [name, on] : modes_shown) {
            if (const auto shown = toggle(name)) {
                expect(shown->on == on, fmt::format("{} is {} but should be {}", name, shown->on ? "lit" : "not lit",
                                                    on ? "lit" : "not"));
            }
        }
        if (const auto undo = toggle("UndoButton")) {
            expect(undo->enabled == !stack.empty(), fmt::format("the undo button is {} with {} steps to undo",
                                                                undo->enabled ? "enabled" : "disabled", stack.size()));
        }
    }

    /// What an undo must show, from what was seen before the undone step.
    static Seen after_undo(Seen was) {
        for (auto& [name, one] : was.structures) {
            if (one.look == "selected") one.look = "normal";
        }
        was.selection.clear();
        was.info.clear();
        was.lit.clear();
        return was;
    }

    void compare(const Seen& want, const Seen& now, const std::string& after, bool with_looks_of_hidden,
                 bool with_selection) {
        int differences = 0;
        for (const auto& [name, one] : want.structures) {
            const auto found = now.structures.find(name);
            if (found == now.structures.end()) continue;
            const Seen::Structure& is = found->second;
            const bool same = with_looks_of_hidden || one.shown ? is == one : is.shown == one.shown;
            if (!same && differences++ < 5) {
                fault(fmt::format("after {}, {} is {}, was {}", after, name, describe(is), describe(one)));
            }
        }
        if (differences > 5) fault(fmt::format("after {}, {} structures differ in all", after, differences));
        if (glm::length(now.pivot - want.pivot) > kPivotTolerance) {
            fault(fmt::format("after {}, the pivot is at ({}, {}, {}), was at ({}, {}, {})", after, now.pivot.x,
                              now.pivot.y, now.pivot.z, want.pivot.x, want.pivot.y, want.pivot.z));
        }
        if (with_selection) {
            if (now.selection.empty() != want.selection.empty() ||
                (!want.selection.empty() && now.selection.back() != want.selection.back())) {
                fault(fmt::format("after {}, the selection is {}, was {}", after, join(now.selection, ","),
                                  join(want.selection, ",")));
            }
            expect(std::set(now.selection.begin(), now.selection.end()) ==
                       std::set(want.selection.begin(), want.selection.end()),
                   fmt::format("after {}, {} are selected, were {}", after, join(now.selection, ","),
                               join(want.selection, ",")));
            // A restore shows the texts of the last one that it selects, even where the host's choice left none.
            const bool named_last = want.info.empty() && !now.selection.empty() && now.selection == want.selection;
            expect(now.info == want.info || named_last,
                   fmt::format("after {}, the info panel shows \"{}\", showed \"{}\"", after, now.info, want.info));
            expect(now.lit == want.lit, fmt::format("after {}, the mini-map lights {}, lit {}", after,
                                                    join(now.lit, ","), join(want.lit, ",")));
        } else {
            expect(now.selection.empty(),
                   fmt::format("after {}, {} are still selected", after, join(now.selection, ",")));
            expect(now.info.empty(), fmt::format("after {}, the info panel still shows {}", after, now.info));
            expect(now.lit.empty(), fmt::format("after {}, the mini-map still lights {}", after, join(now.lit, ",")));
        }
        // The captions of the modes stay as they were, in the same language.
        if (now.english != want.english) return;
        for (const auto& [name, one] : want.toggles) {
            const auto found = now.toggles.find(name);
            if (found == now.toggles.end() || kSelectionTools.contains(name) || kFreshSwitches.contains(name)) continue;
            expect(found->second.text == one.text,
                   fmt::format("after {}, {} reads \"{}\", read \"{}\"", after, name, found->second.text, one.text));
        }
    }

    // Doing

    /// A shown structure whose centre is on the screen, uncovered; "" if the dice find none.
    std::string some_structure() {
        const Camera* camera = Camera::main();
        const auto models = SceneModels::instance->Get_scope_models();
        std::vector<std::string> names;
        for (const Model* model : models) {
            if (model->node().active_in_hierarchy()) names.push_back(model->name());
        }
        if (names.empty() || !camera) return "";
        for (int tries = 0; tries < 20; ++tries) {
            const std::string& name = names[std::uniform_int_distribution<std::size_t>(0, names.size() - 1)(dice)];
            if (reach(name)) return name;
        }
        return "";
    }

    /// A point at which a tap meets that structure first, if its centre is one.
    std::optional<Vec2> reach(const std::string& name) {
        const Node* node = find_node(name);
        const Camera* camera = Camera::main();
        if (!node || !camera || !node->get<Collider>()) return std::nullopt;
        const Vec3 centre = camera->world_to_screen(node->require<Collider>().world_bounds().centre());
        const Vec2 point{centre.x, centre.y};
        if (centre.z <= 0 || point.x < 1 || point.y < 1 || point.x > screen_size().x - 1 ||
            point.y > screen_size().y - 1 || ui::hit(point)) {
            return std::nullopt;
        }
        const auto hit = cast_ray(*camera, point);
        if (!hit || hit->node != node) return std::nullopt;
        return point;
    }

    static Vec2 screen_size() { return screen().size(); }

    bool tap_if_enabled(const std::string& widget_name) {
        const Json found = widget(widget_name);
        if (found.is_null() || found["enabled"] != true) return false;
        tap(widget_name);
        return true;
    }

    /// Ends what a tap may have begun, so that the next tap is a first one.
    void settle() { frames(kDoubleTapFrames); }

    void save_bookmark() {
        if (!BookMarkManager::instance) return;
        until([] { return !newSaveMark::instance->isStartTimer; });
        tap("BookmarkButton");
        modes.split = false;  // the bookmark panel ends split mode
        std::set<std::string> known;
        for (const BookMark* tile : all_tiles()) known.insert(tile->mark.add_time);
        const Seen seen = observe();
        const Modes kept = modes;
        tap("BookmarkAdd");
        until([] { return newSaveMark::instance->isStartTimer && !workers().busy(); });
        for (const BookMark* tile : all_tiles()) {
            if (!known.contains(tile->mark.add_time)) bookmarks.push_back({tile->mark.add_time, seen, kept});
        }
        close_bookmarks();
    }

    static std::vector<BookMark*> all_tiles() {
        if (!BookMarkManager::instance || !BookMarkManager::instance->BookmarkParent) return {};
        return BookMarkManager::instance->BookmarkParent->all_in_tree<BookMark>();
    }

    void close_bookmarks() {
        if (shows("BookmarkPanelClose")) tap("BookmarkPanelClose");
        frames(2);
    }

    /// The one saved `index`-th in this run.
    bool restore_bookmark(std::size_t index) {
        if (index >= bookmarks.size()) return false;
        const Saved& saved = bookmarks[index];
        tap("BookmarkButton");
        modes.split = false;
        for (BookMark* tile : all_tiles()) {
            if (tile->mark.add_time != saved.key) continue;
            newSaveMark::instance->NodeManager->contentFrame->reveal(tile->node());
            frames(1);
            tap_at(ui::Box::of(*tile->node().find_below("Picture")).screen_rect().centre());
            frames(30);
            close_bookmarks();
            const Seen now = observe();
            // The model: a restore is a reset, then the saved view; it stores an undo step only for what it fades.
            stack.clear();
            modes = saved.modes;
            modes.isolated = modes.hide_others = modes.fade_others = false;
            if (std::ranges::any_of(saved.seen.structures,
                                    [&](const auto& one) { return one.second.look == "translucent"; })) {
                stack.push_back({});
            }
            compare(saved.seen, now, "restoring a bookmark", false, true);
            return true;
        }
        close_bookmarks();
        return false;
    }

    /// Does the step, updates the model, and checks; returns whether the model found no fault.
    bool perform(const Step& step) {
        const Seen before = observe();
        const bool isolated = modes.isolated;
        const auto& table = actions();
        const auto action = std::ranges::find_if(table, [&](const Action& one) { return step.action == one.name; });
        if (action->act(*this, step.target, before)) stack.push_back({before, isolated});
        const Seen now = observe();
        check_agreement(now);
        return faults.empty();
    }

    std::vector<Step> random_steps(int count) {
        const auto& table = actions();
        std::vector<int> weights;
        for (const Action& one : table) weights.push_back(one.weight);
        std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());
        std::vector<Step> steps;
        for (int i = 0; i < count; ++i) steps.push_back({table[pick(dice)].name, ""});
        return steps;
    }

    /// Runs the steps from a freshly opened scene, choosing their targets where they have none; gives the number run
    /// before the first fault, or all of them.
    std::size_t run(std::vector<Step>& steps) {
        open_scene();
        faults.clear();
        const auto& table = actions();
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const auto action =
                std::ranges::find_if(table, [&](const Action& one) { return steps[i].action == one.name; });
            if (!steps[i].chosen && action->choose) steps[i].target = action->choose(*this);
            steps[i].chosen = true;
            if (go_on) std::cout << "step " << i + 1 << ": " << steps[i].action << " " << steps[i].target << "\n";
            if (perform(steps[i])) continue;
            if (!go_on) return i;
            // While looking for every fault at once: each is told, and the run goes on from what is there.
            for (const std::string& one : faults)
                std::cout << "step " << i + 1 << " (" << steps[i].action << " " << steps[i].target << "): " << one
                          << "\n";
            faults.clear();
            any_fault = true;
        }
        return steps.size();
    }

    /// What a fault is about, without the names and numbers in it.
    static std::string kind_of(const std::string& fault) {
        std::vector<std::string> words;
        for (const std::string& word : split(fault, ' ')) {
            const bool plain = std::ranges::all_of(
                word, [](char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == ','; });
            if (plain && words.size() < 8) words.push_back(word);
        }
        return join(words, " ");
    }

    /// Whether these steps, replayed as they stand, still show a fault of that kind; of any kind if it is "".
    bool fails(std::vector<Step> steps, const std::string& kind) {
        if (run(steps) == steps.size()) return false;
        return kind.empty() ||
               std::ranges::any_of(faults, [&](const std::string& fault) { return kind_of(fault) == kind; });
    }

    /// The shortest run of steps that still shows a fault, by delta debugging, within a budget of replays. Sets
    /// `shrink_cut_short` when the budget ran out before no step could be left out.
    std::vector<Step> shrink(std::vector<Step> steps, const std::string& kind) {
        int budget = setting("TAMRI_LEARNER_REPLAYS", 60);
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::seconds(setting("TAMRI_LEARNER_SHRINK_SECONDS", 120));
        std::size_t parts = 2;
        while (steps.size() >= 2 && budget > 0 && std::chrono::steady_clock::now() < until) {
            const std::size_t size = (steps.size() + parts - 1) / parts;
            bool smaller = false;
            for (std::size_t start = 0; start < steps.size() && budget > 0 && std::chrono::steady_clock::now() < until;
                 start += size) {
                std::vector<Step> rest(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(start));
                rest.insert(rest.end(),
                            steps.begin() + static_cast<std::ptrdiff_t>(std::min(start + size, steps.size())),
                            steps.end());
                --budget;
                if (!rest.empty() && fails(rest, kind)) {
                    steps = rest;
                    parts = std::max<std::size_t>(parts - 1, 2);
                    smaller = true;
                    break;
                }
            }
            if (!smaller) {
                if (parts >= steps.size()) return steps;
                parts = std::min(parts * 2, steps.size());
            }
        }
        shrink_cut_short = steps.size() >= 2;
        return steps;
    }

    bool shrink_cut_short = false;
    Services services{sample_content_folder()};
};

/// The steps, and how to run them again.
std::string listing(const std::vector<Step>& steps) {
    std::string text;
    for (const Step& step : steps) text += fmt::format("\n  {} {}", step.action, step.target);
    return text + "\nreplayed by TAMRI_LEARNER_REPLAY='" + run_text(steps) + "'";
}

/// Taps that target a structure.
std::string any_structure(LearnerRuns& run) {
    return run.some_structure();
}

bool tap_structure_once(LearnerRuns& run, const std::string& name, const Seen&) {
    const auto point = run.reach(name);
    if (!point) return false;
    run.tap_at(*point);
    run.settle();
    return false;
}

bool double_tap_structure(LearnerRuns& run, const std::string& name, const Seen&) {
    const auto point = run.reach(name);
    if (!point) return false;
    run.tap_at(*point);
    run.tap_at(*point);
    run.settle();
    // In split mode it puts the structure back, which is a reset of that one: nothing is left to undo.
    if (run.modes.split) run.stack.clear();
    return false;
}

/// The tools on the selection, by their button or by the host: each stores an undo step when it acts at all.
std::function<bool(LearnerRuns&, const std::string&, const Seen&)> selection_tool(const char* button,
                                                                                  const char* command) {
    return [=](LearnerRuns& run, const std::string& by_host, const Seen& before) {
        const bool hide_others = std::string_view(button) == "HideOther";
        const bool fade_others = std::string_view(button) == "TranslucentOther";
        if (by_host == "host") {
            run.host(command);
        } else if (!run.tap_if_enabled(button)) {
            return false;
        }
        if (hide_others) run.modes.hide_others = !run.modes.hide_others;
        if (fade_others) run.modes.fade_others = !run.modes.fade_others;
        (void)before;
        return true;
    };
}

std::string by_button_or_host(LearnerRuns& run) {
    return std::bernoulli_distribution(0.3)(run.dice) ? "host" : "button";
}

bool isolate(LearnerRuns& run, const std::string& by_host, const Seen& before) {
    if (by_host == "host") {
        run.host("singleShow");
    } else if (!run.tap_if_enabled("IsolateButton")) {
        return false;
    }
    run.frames(40);
    // Isolating needs a selection; a lit button ends the isolation in any case. Only the start can be undone.
    if (run.modes.isolated) return run.modes.isolated = false;
    if (before.selection.empty()) return false;
    return run.modes.isolated = true;
}

bool undo(LearnerRuns& run, const std::string&, const Seen&) {
    if (!run.tap_if_enabled("UndoButton")) return false;
    if (run.stack.empty()) {
        run.fault("the undo button was enabled with nothing to undo");
        return false;
    }
    const LearnerRuns::Undone was = run.stack.back();
    run.stack.pop_back();
    run.modes.hide_others = run.modes.fade_others = false;
    // An undo may end an isolation, that of the step undone, but starts none: what began it is gone.
    run.modes.isolated = run.modes.isolated && was.isolated;
    run.frames(2);
    if (was.seen) {
        const Seen now = run.observe();
        Seen want = LearnerRuns::after_undo(*was.seen);
        // The pivot goes back with the first structure that was shown; with none, it stays.
        if (std::ranges::none_of(want.structures, [](const auto& one) { return one.second.shown; }))
            want.pivot = now.pivot;
        run.compare(want, now, "an undo", true, false);
    }
    return false;
}

bool reset(LearnerRuns& run, const std::string&, const Seen&) {
    run.tap("ResetButton");
    run.frames(60);
    run.stack.clear();
    run.modes = {.split = run.modes.split};
    const Seen now = run.observe();
    Seen want = run.initial;
    want.pivot = now.pivot;  // the camera glides home, or stays in split mode
    run.compare(want, now, "a reset", false, false);
    return false;
}

bool multi_select(LearnerRuns& run, const std::string&, const Seen&) {
    run.tap("MultiSelectButton");
    if (!run.modes.split) run.modes.multi = !run.modes.multi;
    return false;
}

bool split_mode(LearnerRuns& run, const std::string&, const Seen&) {
    run.tap("SplitButton");
    if (!run.modes.multi) run.modes.split = !run.modes.split;
    return false;
}

bool split_drag(LearnerRuns& run, const std::string& name, const Seen&) {
    if (!run.modes.split) return false;
    const auto point = run.reach(name);
    if (!point) return false;
    const Vec2 to = glm::clamp(*point + Vec2(60, 30), Vec2(2), run.screen_size() - 2.f);
    run.drag(*point, to);
    run.settle();
    return false;
}

std::string any_layer(LearnerRuns& run) {
    static const char* const kLayers[] = {"皮肤", "肌肉", "骨学", "关节", "内脏", "动脉", "静脉", "神经", "淋巴"};
    return kLayers[std::uniform_int_distribution<std::size_t>(0, std::size(kLayers) - 1)(run.dice)];
}

bool peel_layer(LearnerRuns& run, const std::string& layer, const Seen&) {
    // A layer that the menu scrolls away cannot be reached.
    try {
        run.tap(layer);
    } catch (const Error&) {
        return false;
    }
    return true;
}

bool host_hide_models(LearnerRuns& run, const std::string& names, const Seen&) {
    run.host("hideModels", names);
    return false;
}

bool host_select_models(LearnerRuns& run, const std::string& names, const Seen&) {
    run.host("selectModels", names);
    if (contains(names, ",") && !run.modes.split) run.modes.multi = true;  // not in split mode, which refuses it
    return false;
}

bool host_model_list(LearnerRuns& run, const std::string& names, const Seen&) {
    run.host("modelList", names);
    run.frames(60);
    // A reset, then the named structures selected and isolated together, and multi-select left off again. The step
    // stored is that of the scene as reset, while the camera may still be on its way home.
    run.stack.clear();
    run.modes = {.isolated = !names.empty()};
    if (run.modes.isolated) run.stack.push_back({});
    return false;
}

std::string two_structures(LearnerRuns& run) {
    const std::string first = run.some_structure(), second = run.some_structure();
    if (first.empty() || second.empty()) return first;
    return first + "," + second;
}

/// The centres of the visible widgets of that name, from the top of the screen; inside `within` if it is given.
std::vector<Vec2> centres_of(LearnerRuns& run, const std::string& name, const std::string& within = "") {
    const Json widgets = run.look()["widgets"];
    std::optional<Rect> area;
    for (const Json& one : widgets) {
        if (!within.empty() && one["name"] == within)
            area = Rect{one["rect"][0], one["rect"][1], one["rect"][2], one["rect"][3]};
    }
    std::vector<Vec2> centres;
    for (const Json& one : widgets) {
        const Rect rect{one["rect"][0], one["rect"][1], one["rect"][2], one["rect"][3]};
        if (one["name"] == name && (!area || area->contains(rect.centre()))) centres.push_back(rect.centre());
    }
    return centres;
}

void close_search(LearnerRuns& run) {
    if (run.shows("SearchPanelClose")) run.tap("SearchPanelClose");
    run.frames(2);
}

std::string any_row(LearnerRuns& run) {
    return std::to_string(std::uniform_int_distribution(0, 99)(run.dice));
}

/// The eye of a row of the structure tree shows only the structures under it. It cannot be undone.
bool tree_eye(LearnerRuns& run, const std::string& row, const Seen&) {
    run.tap("SearchButton");
    run.frames(2);
    const std::vector<Vec2> eyes = centres_of(run, "Eye", "TreeView");
    if (!eyes.empty()) run.tap_at(eyes[std::stoul(row) % eyes.size()]);
    run.frames(2);
    close_search(run);
    return false;
}

/// A structure found by its name, and picked from the results: the same as a row's eye.
bool search_pick(LearnerRuns& run, const std::string& name, const Seen& before) {
    const ModelInfo* info = PublicClass::info_of(name);
    if (!info || info->Chinese.empty()) return false;
    run.tap("SearchButton");
    run.tap("SearchField");
    run.type(before.english && !info->English.empty() ? info->English : info->Chinese);
    run.frames(3);
    const std::vector<Vec2> rows = centres_of(run, "Row", "ResultView");
    if (!rows.empty()) run.tap_at(rows.front());
    run.frames(2);
    close_search(run);
    return false;
}

bool explode(LearnerRuns& run, const std::string&, const Seen&) {
    run.tap("MoreButton");
    run.tap("ExplodeButton");
    run.frames(40);
    if (run.shows("SettingPanelClose")) run.tap("SettingPanelClose");
    return false;
}

bool turn_screen(LearnerRuns& run, const std::string&, const Seen&) {
    const Vec2 size = LearnerRuns::screen_size();
    run.step({{"do", "resize"}, {"size", {size.y, size.x}}});
    run.frames(5);
    return false;
}

bool switch_language(LearnerRuns& run, const std::string&, const Seen& before) {
    run.host("languageType", before.english ? "zh" : "en");
    run.frames(2);
    return false;
}

bool tap_blank(LearnerRuns& run, const std::string&, const Seen&) {
    run.tap_at({run.screen_size().x / 2, run.screen_size().y - 150});
    run.settle();
    return false;
}

bool save(LearnerRuns& run, const std::string&, const Seen&) {
    run.save_bookmark();
    return false;
}

std::string any_bookmark(LearnerRuns& run) {
    if (run.bookmarks.empty()) return "";
    return std::to_string(std::uniform_int_distribution<std::size_t>(0, run.bookmarks.size() - 1)(run.dice));
}

bool restore(LearnerRuns& run, const std::string& index, const Seen&) {
    if (!index.empty()) run.restore_bookmark(std::stoul(index));
    return false;
}

const std::vector<LearnerRuns::Action>& LearnerRuns::actions() {
    static const std::vector<Action> table{
        {"tap", 30, any_structure, tap_structure_once},
        {"double-tap", 3, any_structure, double_tap_structure},
        {"tap-blank", 4, {}, tap_blank},
        {"hide", 6, by_button_or_host, selection_tool("HideButton", "hideSel")},
        {"fade", 6, by_button_or_host, selection_tool("TranslucentButton", "alphaSel")},
        {"hide-rest", 4, by_button_or_host, selection_tool("HideOther", "hideOther")},
        {"fade-rest", 4, by_button_or_host, selection_tool("TranslucentOther", "alphaOther")},
        {"isolate", 4, by_button_or_host, isolate},
        {"multi-select", 4, {}, multi_select},
        {"split-mode", 2, {}, split_mode},
        {"split-drag", 3, any_structure, split_drag},
        {"layer", 6, any_layer, peel_layer},
        {"tree-eye", 2, any_row, tree_eye},
        {"search", 2, any_structure, search_pick},
        {"hideModels", 2, any_structure, host_hide_models},
        {"selectModels", 2, two_structures, host_select_models},
        {"modelList", 1, two_structures, host_model_list},
        {"explode", 1, {}, explode},
        {"reset", 2, {}, reset},
        {"save", 1, {}, save},
        {"restore", 2, any_bookmark, restore},
        {"language", 1, {}, switch_language},
        {"turn", 1, {}, turn_screen},
        {"undo", 16, {}, undo},
    };
    return table;
}

TEST_F(LearnerRuns, UndoAndRestoreShowWhatWasTrue) {
    // The ordinary suite takes a short run; the thorough one a long run of other steps.
    const bool long_run = setting("TAMRI_LEARNER_LONG", 0) != 0;
    const int seed = setting("TAMRI_LEARNER_SEED", long_run ? 2026 : 18);
    const int count = setting("TAMRI_LEARNER_STEPS", long_run ? 3000 : 300);
    dice.seed(static_cast<std::mt19937::result_type>(seed));
    std::vector<Step> steps = random_steps(count);
    if (const char* replay = std::getenv("TAMRI_LEARNER_REPLAY")) steps = parse_run(replay);
    const std::size_t reached = run(steps);
    EXPECT_FALSE(any_fault) << "seed " << seed << ": the faults are above";
    if (reached == steps.size()) return;

    const std::vector<std::string> first = faults;
    steps.resize(reached + 1);
    const std::vector<Step> shortest = shrink(steps, kind_of(first.front()));
    fails(shortest, "");
    ADD_FAILURE() << "seed " << seed << ", step " << reached + 1 << " of " << count << ": " << join(first, "; ")
                  << "\nthe shortest run found that shows it (" << join(faults, "; ") << "):" << listing(shortest)
                  << (shrink_cut_short ? "\nit may be shorter still: TAMRI_LEARNER_REPLAYS and "
                                         "TAMRI_LEARNER_SHRINK_SECONDS give the search more time"
                                       : "");
}

TEST_F(LearnerRuns, RunsThatOnceWentWrongGoRight) {
    const char* const runs[] = {
        // A pick after "fade rest" and the host's choice of two: the two kept the highlight, out of the selection.
        "fade-rest button;selectModels Frontalis_R,Zygomaticus_Major_L;tap Zygomaticus_Major_L",
        // Put back by a double tap in split mode: normal again, but still in the selection.
        "split-mode ;double-tap Biceps_Brachii_R;tap Biceps_Brachii_R",
        // Faded and then let go of: a bookmark selected it again, as if it were still selected.
        ("tap Proximal_Phalanx_Of_Little_Toe_R;fade button;selectModels Iliacus_L,Retinacula_Of_Wrist_R;"
         "tap Rectus_Femoris_L;save ;restore 0"),
        // A double tap on a foot: the first tap raised the selection bar under the finger, and the second hid the rest.
        ("search Pisiform_R;undo ;search Intervertebral_Disc_T1_T2;reset ;tree-eye 73;undo ;"
         "double-tap Extensor_Hallucis_Longus_L"),
        // Selected, hidden and reset: out of the selection, but a bookmark took it for selected and selected it again.
        "selectModels Ascending_Aorta;hide button;reset ;save ;restore 0",
        // Two selected that are shown together, one hidden: the hide button brought both back with the normal look.
        "selectModels Patellar_Ligament_R,Patella_R;hideModels Patella_R;hide button",
    };
    for (const char* text : runs) {
        std::vector<Step> steps = parse_run(text);
        EXPECT_EQ(run(steps), steps.size()) << text << "\n" << join(faults, "\n");
    }
}

}  // namespace
}  // namespace tamri
