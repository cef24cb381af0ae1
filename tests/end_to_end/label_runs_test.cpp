// Runs of a learner's and a host's mixed actions in the scenes of mask labels and of muscle origins and insertions,
// against a model of what must then be shown.
//
// The model keeps the label that the explanation names (or none), the row clicked last, whether the list is open, the
// colours that the structures were told to light up, the muscles shown, and what a reset brings back. At every step the
// scene is held to it: the explanation names the label whose region is lit, or is not there; only the row clicked last
// is tinted, and the rows read in the language chosen; the list button is lit exactly when the list is open; the
// labelled structures that show wear their labels, also after a reset; the structures shown are those that the model
// says; and the host hears of each reset, by the button or by its spoken command, exactly once. A stroke of the pen
// over the model picks nothing.
//
// The ordinary suite runs a short round on each content, the thorough one a long round; to run others:
//
//   TAMRI_LABEL_STEPS=500 TAMRI_LABEL_SEED=9 build/bin/test-end_to_end --gtest_filter='LabelRuns.*'
//
// A failure gives the seed and the shortest run found that still shows it, in the form that TAMRI_LABEL_REPLAY takes
// to run it again (with TAMRI_LABEL_CONTENT naming the content of the failing round); TAMRI_LABEL_TRACE=1 lists the
// steps as they are run.
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <random>
#include <set>

#include "core/global_state.hpp"
#include "end_to_end/seeded_run.hpp"
#include "end_to_end/viewer_test.hpp"
#include "engine/base/text.hpp"
#include "engine/rays/collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/box.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/interface.hpp"
#include "engine/ui/phrase.hpp"
#include "modules/labels/mask_labels.hpp"
#include "modules/labels/muscle_attachments.hpp"
#include "viewer/model.hpp"
#include "viewer/scene_models.hpp"

namespace tamri {
namespace {

constexpr const char *kFemurLabels = "SN0100001", *kArmMuscles = "SS0100001";
/// A camera glide ends.
constexpr int kSettleFrames = 65;
/// The neighbours that a tap on muscle areas also tries, in pixels.
constexpr Vec2 kNeighbours[] = {{0, 2}, {0, -2}, {2, 0}, {-2, 0}};

using Step = RunStep;

/// A label as the model knows it: its names, and the colours that choosing it sends.
struct Label {
    std::string chinese, english;
    Color chosen, answer = colors::kMagenta, look = kChosenRegionLook;
};

struct LabelRuns : ViewerTest {
    using ViewerTest::frames, ViewerTest::tap, ViewerTest::widget;

    std::string content;
    bool muscles = false;  ///< the content is of muscle origins and insertions

    // The model.
    std::optional<Label> named;  ///< what the explanation names, while it is shown
    std::string row;             ///< the row clicked last
    bool list_open = false;
    std::optional<Label> lit;  ///< what the structures were told last to light up; none is magenta
    std::set<std::string> shown, initial;
    std::set<std::string> dressed;  ///< the structures that wear labels when the scene opens
    int coloured_taps = 0;          ///< since the last clear
    bool english = false;
    bool drawing = false;  ///< with the pen
    int resets = 0;
    std::optional<bool> list_at_start;

    std::mt19937 dice;
    std::vector<std::string> faults;

    void expect(bool holds, const std::string& what) {
        if (!holds) faults.push_back(what);
    }

    // The scene

    static std::vector<Label> all_labels() {
        std::vector<Label> labels;
        if (StartStopTest::instance && PublicClass::kind_is("sign_ssp")) {
            for (const StartStopInfo& muscle : StartStopTest::instance->sspInfoList) labels.push_back(label_of(muscle));
        } else if (SignNewTest::instance) {
            for (const SignNewInfo& one : SignNewTest::instance->sgnInfoList) labels.push_back(label_of(one));
        }
        return labels;
    }
    static Label label_of(const SignNewInfo& one) {
        const Color region = read_region_color(one.r, one.g, one.b).value_or(colors::kBlack);
        return {one.sm_ch_name, one.sm_en_name, same_rgb(region, colors::kBlack) ? colors::kMagenta : region,
                colors::kMagenta, read_region_color(one.high_r, one.high_g, one.high_b).value_or(kChosenRegionLook)};
    }
    static Label label_of(const StartStopInfo& muscle) {
        const StartStopPoint ends(muscle);
        const auto or_magenta = [](Vec3 end) {
            return same_rgb(end, colors::kBlack) ? colors::kMagenta : Color(end, 1);
        };
        return {muscle.ch_name, muscle.en_name, or_magenta(ends.startCol), or_magenta(ends.stopCol)};
    }
    static Node& explanation() {
        return PublicClass::kind_is("sign_ssp") ? *StartStopTest::instance->ExpPanel
                                                : *SignNewTest::instance->sgnExpPanel;
    }
    static Node& list_panel() {
        return PublicClass::kind_is("sign_ssp") ? *StartStopTest::instance->MenuPanel
                                                : *SignNewTest::instance->sgnMenuPanel;
    }
    static std::vector<Node*> rows() {
        std::vector<Node*> nodes;
        if (PublicClass::kind_is("sign_ssp")) {
            for (const auto& one : StartStopTest::instance->sspEleList) nodes.push_back(&one->node());
        } else {
            for (const auto& one : SignNewTest::instance->sgnEleList) nodes.push_back(&one->node());
        }
        return nodes;
    }
    /// The label that a row stands for.
    static std::optional<Label> label_of_row(const Node& row) {
        if (PublicClass::kind_is("sign_ssp")) {
            for (const StartStopInfo& muscle : StartStopTest::instance->sspInfoList) {
                if (muscle.ch_name == row.name()) return label_of(muscle);
            }
            return std::nullopt;
        }
        // The first region of that name with a pose stands for it in the list.
        for (const SignNewInfo& one : SignNewTest::instance->sgnInfoList) {
            if (one.sm_ch_name == row.name() && !one.camera_params.empty()) return label_of(one);
        }
        return std::nullopt;
    }
    static std::set<std::string> shown_now() {
        std::set<std::string> names;
        for (const auto& [name, model] : SceneModels::instance->getModels()) {
            if (model->node().active_in_hierarchy()) names.insert(name);
        }
        return names;
    }
    static Material* material_of(const std::string& structure) {
        Model* model = SceneModels::instance->GetModel(structure);
        auto* renderer = model ? model->node().get<MeshRenderer>() : nullptr;
        return renderer ? renderer->material().get() : nullptr;
    }

    void open_scene(const std::string& preselect = "") {
        if (driver) back();
        open(content, preselect.empty() ? Json::object() : Json{{"signModelName", preselect}});
        frames(3);
        muscles = PublicClass::kind_is("sign_ssp");
        named.reset();
        lit.reset();
        row.clear();
        coloured_taps = 0;
        drawing = false;
        english = ui::uses_english();
        initial = shown = shown_now();
        dressed.clear();
        for (const std::string& name : initial) {
            const Material* look = material_of(name);
            if (look && look->shader() == Shader::Mask) dressed.insert(name);
        }
        expect(!dressed.empty(), "no structure wears labels");
        list_open = list_panel().active_in_hierarchy();
        if (!list_at_start) list_at_start = list_open;
        expect(list_open == *list_at_start, "the list is not as it was when the scene was first opened");
        for (Node* one : rows()) {
            if (one->name() != preselect) continue;
            named = lit = label_of_row(*one);
            row = preselect;
            break;
        }
    }

    /// The region colour under a point: nothing for a miss, black where the hit has no label.
    static std::optional<Color> sample(Vec2 point) {
        const auto hit = cast_ray(*Camera::main(), point);
        if (!hit) return std::nullopt;
        const auto* renderer = hit->node->get<MeshRenderer>();
        const Material* look = renderer ? renderer->material().get() : nullptr;
        const TexturePtr mask = look && look->shader() == Shader::Mask ? look->texture("_MaskTex") : nullptr;
        if (!mask) return colors::kBlack;
        const Image& image = mask->image();
        const glm::ivec2 texel = hit->uv2 * Vec2(image.width, image.height);
        return image.at(std::clamp(texel.x, 0, image.width - 1), std::clamp(texel.y, 0, image.height - 1));
    }

    // The checks

    void check() {
        const bool card = explanation().active_in_hierarchy();
        expect(card == named.has_value(), fmt::format("the explanation is {}, and {}", card ? "shown" : "hidden",
                                                      named ? "names " + named->chinese : "should name nothing"));
        if (card && named) {
            const std::set<std::string> read{widget("LabelName").value("text", ""),
                                             widget("LabelSubtitle").value("text", "")};
            const std::set<std::string> want{named->chinese, named->english.empty() ? named->chinese : named->english};
            expect(read == want || (named->english.empty() && read.contains(named->chinese)),
                   fmt::format("the explanation reads {}, not {}", join(std::vector(read.begin(), read.end()), " / "),
                               named->chinese));
        }
        // What is lit, on every labelled structure that shows.
        const Color chosen = lit ? lit->chosen : colors::kMagenta;
        const std::set<std::string> now = shown_now();
        for (const std::string& name : dressed) {
            if (!now.contains(name)) continue;
            const Material* look = material_of(name);
            if (!look || look->shader() != Shader::Mask) {
                expect(false, name + " no longer wears its labels");
                continue;
            }
            expect(same_color(look->color("_ChooseColor"), chosen),
                   fmt::format("{} lights up another region than that of {}", name, lit ? lit->chinese : "none"));
            if (muscles && lit) {
                expect(same_color(look->color("_ResponseColor"), lit->answer),
                       fmt::format("{} lights up another answering region than that of {}", name, lit->chinese));
            }
            if (!muscles && lit && !same_color(lit->chosen, colors::kMagenta)) {
                expect(same_rgb(look->color("_SelectedColor"), lit->look),
                       fmt::format("{} lights the region of {} in another colour", name, lit->chinese));
            }
        }
        // The rows.
        int tinted = 0;
        for (Node* one : rows()) {
            const auto tint = one->require<ui::Button>().tint();
            if (tint && *tint == LabelList::kChosenRow) {
                ++tinted;
                expect(one->name() == row, one->name() + " is tinted, and was not clicked last");
            }
            if (!one->active_in_hierarchy()) continue;
            const std::optional<Label> label = label_of_row(*one);
            const Json seen = widget(one->name());
            if (!label || seen.is_null()) continue;
            const std::string want = english && !label->english.empty() ? label->english : label->chinese;
            expect(seen.value("text", "") == want,
                   fmt::format("the row of {} reads \"{}\"", label->chinese, seen.value("text", "")));
        }
        expect(tinted <= 1, "more than one row is tinted");
        expect(row.empty() || tinted == 1, row + " was clicked last, and is not tinted");
        // The list and its button.
        const bool open = list_panel().active_in_hierarchy();
        expect(open == list_open, fmt::format("the list is {}", open ? "open" : "closed"));
        const Json button = widget("ListButton");
        expect(!button.is_null() && button.value("on", false) == open,
               fmt::format("the list button is {}, and the list {}", button.value("on", false) ? "lit" : "dark",
                           open ? "open" : "closed"));
        // The structures.
        std::vector<std::string> wrong;
        std::ranges::set_symmetric_difference(now, shown, std::back_inserter(wrong));
        expect(wrong.empty(), "these show when they should not, or the other way round: " + join(wrong, ","));
        if (muscles) expect(!button.is_null() && shows("ClearMuscleBtn"), "the clear button has gone");
    }

    void check_messages() {
        int heard = 0;
        for (const Json& event : events) {
            if (event.value("name", "") == "reset") ++heard;
        }
        expect(heard == resets, fmt::format("the host heard of {} resets, and there were {}", heard, resets));
    }

    // The actions

    static std::optional<Vec2> point_of(const std::string& text) {
        const auto numbers = split(text, ',');
        if (numbers.size() != 2) return std::nullopt;
        return Vec2{std::stof(numbers[0]), std::stof(numbers[1])};
    }

    /// The labels whose colour that is, in list order.
    std::vector<Label> labels_of_colour(Color colour) const {
        std::vector<Label> found;
        for (const Label& label : all_labels()) {
            if (muscles ? same_rgb(colour, label.chosen) || same_rgb(colour, label.answer)
                        : same_color(colour, label.chosen))
                found.push_back(label);
        }
        return found;
    }

    void tap_model(const std::string& target) {
        const auto point = point_of(target);
        if (!point || ui::hit(*point)) return;
        if (drawing) {
            // A stroke of the pen, which picks nothing.
            ViewerTest::tap_at(*point);
            return;
        }
        const auto colour = sample(*point);
        if (!colour) {
            // A tap on nothing closes both panels, unless a neighbour of a muscle tap finds something.
            if (muscles && std::ranges::any_of(kNeighbours, [&](Vec2 by) { return sample(*point + by).has_value(); }))
                return;
            ViewerTest::tap_at(*point);
            named.reset();
            list_open = false;
        } else if (same_rgb(*colour, colors::kBlack)) {
            // A tap on no region changes nothing; a muscle tap tries the neighbours then, which this model leaves out.
            if (muscles) return;
            ViewerTest::tap_at(*point);
        } else {
            const std::vector<Label> found = labels_of_colour(*colour);
            if (muscles && found.empty()) return;
            ViewerTest::tap_at(*point);
            if (found.empty()) return;
            // The last of a colour keeps the texts; a muscle tap takes the first.
            const Label& label = muscles ? found.front() : found.back();
            named = label;
            lit = label;
            if (!muscles) lit->chosen = Color(Vec3(*colour), 1);
            list_open = false;
            if (muscles) {
                ++coloured_taps;
                shown.insert(muscle_structure(label));
            }
        }
    }

    static std::string muscle_structure(const Label& label) {
        for (const StartStopInfo& muscle : StartStopTest::instance->sspInfoList) {
            if (muscle.ch_name == label.chinese) return muscle.mod_name;
        }
        return "";
    }

    void click_row(const std::string& target) {
        const std::vector<Node*> all = rows();
        const std::size_t index = target.empty() ? 0 : std::stoul(target);
        if (index >= all.size() || !all[index]->active_in_hierarchy()) return;
        Node& clicked = *all[index];
        const Vec2 centre = ui::Box::of(clicked).screen_rect().centre();
        const Node* under = ui::hit(centre);
        if (!under || (under != &clicked && !under->is_within(clicked))) return;
        ViewerTest::tap_at(centre);
        row = clicked.name();
        named = lit = label_of_row(clicked);
        if (muscles) {
            for (const StartStopInfo& muscle : StartStopTest::instance->sspInfoList) shown.erase(muscle.mod_name);
            shown.insert(muscle_structure(*named));
        }
    }

    void scroll(const std::string& target) {
        if (!list_panel().active_in_hierarchy()) return;
        const Rect area = ui::Box::of(list_panel()).screen_rect();
        const Vec2 from = area.centre();
        const float by = target == "up" ? area.height / 3 : -area.height / 3;
        drag(from, from + Vec2(0, by));
    }

    /// By the button, or by the host's spoken command, which presses it.
    void reset(const std::string& by) {
        if (by == "voice") {
            host("voiceReset");
        } else {
            tap("ResetButton");
        }
        ++resets;
        shown = initial;
        // A reset does not clear the count of coloured taps that the clear button reads.
    }

    void clear() {
        tap("ClearMuscleBtn");
        for (const StartStopInfo& muscle : StartStopTest::instance->sspInfoList) shown.erase(muscle.mod_name);
        if (std::exchange(coloured_taps, 0) == 1) return;
        named.reset();
        list_open = false;
        if (!StartStopTest::instance->sspInfoList.empty()) lit = Label{"", "", colors::kMagenta};
    }

    void act(const Step& step) {
        if (step.action == "tap") {
            tap_model(step.target);
        } else if (step.action == "row") {
            click_row(step.target);
        } else if (step.action == "scroll") {
            scroll(step.target);
        } else if (step.action == "list") {
            tap("ListButton");
            list_open = !list_open;
        } else if (step.action == "close") {
            if (!shows("ExpPanelClose")) return;
            tap("ExpPanelClose");
            named.reset();
        } else if (step.action == "frame") {
            if (shows("FrameButton")) tap("FrameButton");
        } else if (step.action == "reset") {
            reset(step.target);
        } else if (step.action == "clear") {
            if (muscles) clear();
        } else if (step.action == "pen") {
            host("voicePaint");
            drawing = true;
        } else if (step.action == "pen-done") {
            if (!shows("PenDoneButton")) return;
            tap("PenDoneButton");
            drawing = false;
        } else if (step.action == "turn") {
            host(step.target);
        } else if (step.action == "language") {
            english = step.target == "en";
            host("languageType", step.target);
        } else if (step.action == "leave") {
            open_scene(step.target == "-" ? "" : step.target);
            return;
        }
        frames(kSettleFrames);
    }

    std::string choose(const std::string& action) {
        const auto one_of = [&](const std::vector<std::string>& from) {
            return from.empty() ? std::string()
                                : from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(dice)];
        };
        if (action == "tap") {
            // Mostly on a labelled structure, where its regions are.
            const Vec2 size = screen().size();
            std::optional<Vec2> found;
            for (int tries = 0; tries < 60 && !found; ++tries) {
                const Vec2 point{std::uniform_real_distribution<float>(10, size.x - 10)(dice),
                                 std::uniform_real_distribution<float>(10, size.y - 10)(dice)};
                const auto colour = sample(point);
                if (tries > 50 || (colour && !same_rgb(*colour, colors::kBlack))) found = point;
            }
            return fmt::format("{:.0f},{:.0f}", found->x, found->y);
        }
        if (action == "row") return std::to_string(std::uniform_int_distribution<std::size_t>(0, 40)(dice));
        if (action == "scroll") return one_of({"up", "down"});
        if (action == "language") return one_of({"en", "zh"});
        if (action == "reset") return one_of({"button", "voice"});
        if (action == "turn") return one_of({"landscape", "portrait"});
        if (action == "leave") {
            std::vector<std::string> names{"-", "-"};
            if (!muscles) {
                for (Node* one : rows()) names.push_back(one->name());
            }
            return one_of(names);
        }
        return "";
    }

    std::vector<Step> random_steps(int count) {
        const std::pair<const char*, int> kActions[] = {
            {"tap", 14},  {"row", 10}, {"scroll", 4}, {"list", 5},     {"close", 3},    {"frame", 2}, {"reset", 3},
            {"clear", 4}, {"turn", 1}, {"pen", 1},    {"pen-done", 2}, {"language", 2}, {"leave", 1},
        };
        std::vector<int> weights;
        for (const auto& [name, weight] : kActions) weights.push_back(weight);
        std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());
        std::vector<Step> steps;
        for (int i = 0; i < count; ++i) steps.push_back({kActions[pick(dice)].first, ""});
        return steps;
    }

    /// Runs the steps from a freshly opened scene, choosing their targets where they have none; gives the number run
    /// before the first fault, or all of them.
    std::size_t run(std::vector<Step>& steps) {
        list_at_start.reset();
        open_scene();
        faults.clear();
        check();
        if (!faults.empty()) return 0;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            if (!steps[i].chosen) steps[i].target = choose(steps[i].action);
            steps[i].chosen = true;
            frames(0);
            events.clear();
            resets = 0;
            act(steps[i]);
            if (std::getenv("TAMRI_LABEL_TRACE")) {
                std::cout << "step " << i + 1 << ": " << steps[i].action << " " << steps[i].target << " -> "
                          << (named ? named->chinese : "-") << " row " << row << (list_open ? " list" : "") << "\n";
            }
            if (steps[i].action != "leave") check_messages();
            check();
            if (!faults.empty()) return i;
        }
        return steps.size();
    }

    bool fails(const std::vector<Step>& some) {
        std::vector<Step> copy = some;
        return run(copy) < copy.size();
    }

    /// The shortest run that still fails, by delta debugging, within a budget of replays.
    std::vector<Step> shrink(std::vector<Step> steps) {
        int budget = setting("TAMRI_LABEL_REPLAYS", 40);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        std::size_t parts = 2;
        while (steps.size() >= 2 && budget > 0 && std::chrono::steady_clock::now() < until) {
            const std::size_t size = (steps.size() + parts - 1) / parts;
            bool smaller = false;
            for (std::size_t start = 0; start < steps.size() && budget > 0; start += size) {
                std::vector<Step> rest(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(start));
                rest.insert(rest.end(),
                            steps.begin() + static_cast<std::ptrdiff_t>(std::min(start + size, steps.size())),
                            steps.end());
                --budget;
                if (!rest.empty() && fails(rest)) {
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
        return steps;
    }

    void round(const std::string& of, int seed, int count) {
        content = of;
        dice.seed(static_cast<std::mt19937::result_type>(seed));
        std::vector<Step> steps = random_steps(count);
        if (const char* replay = std::getenv("TAMRI_LABEL_REPLAY")) steps = parse_run(replay);
        const std::size_t reached = run(steps);
        if (reached == steps.size()) return;
        const std::vector<std::string> first = faults;
        steps.resize(reached + 1);
        const std::vector<Step> found = shrink(steps);
        fails(found);
        std::string listing;
        for (const Step& step : found) listing += fmt::format("\n  {} {}", step.action, step.target);
        ADD_FAILURE() << of << ", seed " << seed << ", step " << reached + 1 << " of " << count << ": "
                      << join(first, "; ") << "\nthe shortest run found that shows it (" << join(faults, "; ")
                      << "):" << listing << "\nreplayed by TAMRI_LABEL_CONTENT=" << of << " TAMRI_LABEL_REPLAY='"
                      << run_text(found) << "'";
    }
};

TEST_F(LabelRuns, CardRowAndHighlightTellTheSameLabel) {
    // The ordinary suite takes short rounds; the thorough one long rounds of other steps.
    const bool long_run = setting("TAMRI_LABEL_LONG", 0) != 0;
    const int seed = setting("TAMRI_LABEL_SEED", long_run ? 2026 : 11);
    const int count = setting("TAMRI_LABEL_STEPS", long_run ? 300 : 40);
    const char* only = std::getenv("TAMRI_LABEL_CONTENT");
    if (!only || only == std::string_view(kFemurLabels)) round(kFemurLabels, seed, count);
    if (!only || only == std::string_view(kArmMuscles)) round(kArmMuscles, seed + 1, count);
}

TEST_F(LabelRuns, RunsThatOnceWentWrongGoRight) {
    const std::pair<const char*, const char*> runs[] = {
        // A region tapped, and the scene reset: the card still named the label, whose region was no longer lit.
        {kFemurLabels, "tap 277,324;reset button"},
        {kArmMuscles, "tap 141,760;reset voice"},
        // A stroke of the pen over a region: it picked the label, closed the list and showed the muscle.
        {kFemurLabels, "pen ;tap 241,850"},
        {kArmMuscles, "list ;pen ;tap 141,760"},
    };
    for (const auto& [of, text] : runs) {
        content = of;
        std::vector<Step> steps = parse_run(text);
        EXPECT_EQ(run(steps), steps.size()) << of << ": " << text << "\n" << join(faults, "\n");
    }
}

}  // namespace
}  // namespace tamri
