// Runs of a learner's and a host's mixed actions in the acupoint scene, against a model of what must then be shown.
//
// The model keeps what each action leaves: the selected point, the toolbar's switches, the meridian highlighted, the
// spheres, lines and needles shown, the boards of the names switch, and which structures the switches have hidden. At
// every step the scene is held to it, and to rules that need no model: a switch is lit exactly when what it governs
// shows (the measurement and landmark models, the meridian lines, needling with its skin and menu, the structures over
// the points, the covering muscles, the internal view); the point card names the point whose spheres are marked, or is
// not there; a highlighted meridian holds the selected point; only the selected point's needles show; a hidden sphere
// cannot be tapped.
//
// The host may open the cross-section through a point over all of it. While it is open, the body, the points and their
// tools are away and the section's structure switch is lit exactly when its structures show; what lies under it is
// held to the model as it will be when the view closes, and closing brings it back with the camera where it was and
// the point told to the host again. A reset tells the host once, and a scene that is left tells it so.
//
// The ordinary suite runs a short round on each content, the thorough one a long round; to run others:
//
//   TAMRI_ACUPOINT_STEPS=2000 TAMRI_ACUPOINT_SEED=9 build/bin/test-end_to_end --gtest_filter='AcupointRuns.*'
//
// A failure gives the seed and the shortest run found that still shows it, in the form that TAMRI_ACUPOINT_REPLAY
// takes to run it again (with TAMRI_ACUPOINT_CONTENT naming the content of the failing round); TAMRI_ACUPOINT_TRACE=1
// lists the steps as they are run.
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <set>

#include "core/global_state.hpp"
#include "core/host_text.hpp"
#include "core/json.hpp"
#include "data/repository.hpp"
#include "end_to_end/seeded_run.hpp"
#include "end_to_end/viewer_test.hpp"
#include "engine/base/text.hpp"
#include "engine/rays/collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/workers.hpp"
#include "engine/ui/box.hpp"
#include "engine/ui/phrase.hpp"
#include "modules/acupoints/acupoints.hpp"
#include "modules/acupoints/section_view.hpp"
#include "modules/acupoints/world_text.hpp"
#include "modules/labels/acupoint_labels.hpp"
#include "viewer/camera_poses.hpp"
#include "viewer/model.hpp"
#include "viewer/scene_models.hpp"

namespace tamri {
namespace {

constexpr const char* kAllMeridians = "AA0100000N";
constexpr const char* kGallbladder = "AA0101011N";
/// A focus glide ends, and the next tap is a first one.
constexpr int kSettleFrames = 45;
/// The switches of the scene, by their widgets.
const char* const kSwitches[] = {"NamesButton", "MeasuresButton", "LandmarksButton", "MeridiansButton",
                                 "InnerButton", "HideButton",     "MusclesButton",   "NeedleButton"};

using Step = RunStep;

/// What the scene must show.
struct Expected {
    std::string selected;  ///< the sphere chosen last, "" for none
    std::string old;       ///< the one chosen before it
    bool again = false;    ///< the same sphere was chosen twice in a row
    bool needling = false, lines = true, names = false, measures = false, landmarks = false, inner = false,
         hide = false;
    std::vector<std::string> hidden_muscles;  ///< by the muscle switch
    bool needle_enabled = false, hide_enabled = false, names_enabled = false;
    std::string highlight;  ///< the meridian highlighted
    std::string twin;       ///< the highlighted line that shows
    std::string boards_of;  ///< the meridian whose boards the names switch shows, in the whole-body content
    std::map<std::string, bool> spheres, lines_shown;
    std::set<std::string> needles;
    std::string marked;                        ///< the measurement part or landmark tapped last
    bool section = false;                      ///< the cross-section view is open
    bool section_layer = true;                 ///< its structure layer shows
    std::string section_model;                 ///< the section shown, "" for none
    std::optional<camera_params> return_pose;  ///< where the camera goes back to when the view closes
};

/// The sections that the content's archive holds, and one that it does not.
const char* const kSectionNames[] = {"ST36", "CV12", "PC6", "nowhere", ""};
const std::set<std::string> kSections{"ST36", "CV12", "PC6"};
/// The poses that a host sends with a section: none, an upright one, and one on its side.
const std::string kSectionPoses[] = {"", camera_pose_text({{0, 0.1f, 10}, {}, {}}),
                                     camera_pose_text({{0.2f, 0, 9}, {0, 0, 90}, {0.2f, 0, 0}})};

struct AcupointRuns : ViewerTest {
    // The actions below are free functions, and do what a learner or a host does.
    using ViewerTest::back, ViewerTest::events, ViewerTest::frames, ViewerTest::host, ViewerTest::open,
        ViewerTest::shows, ViewerTest::tap, ViewerTest::tap_at, ViewerTest::until, ViewerTest::widget;

    std::string content = kAllMeridians;
    Expected want;
    std::vector<AcuNounSubmodel> rows;
    std::vector<AcuLine> line_rows;
    std::vector<std::string> meridians;
    std::vector<std::string> inner_list, covering, regions;
    std::map<std::string, bool> initially;
    std::vector<Handle<Node>> sections_made;
    int resets = 0;                    ///< of the module, in the step
    std::set<std::string> chosen_now;  ///< the spheres chosen in the step
    bool opened_section = false;       ///< a section was asked for in the step
    std::mt19937 dice;
    std::vector<std::string> faults;

    static acuTEST& points() { return *acuTEST::Instance; }
    bool whole_body() const { return content == kAllMeridians; }

    // Opening

    void open_scene() {
        if (driver) {
            back();
            host("languageType", "zh");
        }
        open(content);
        until([] { return !workers().busy() && PublicClass::appstate == App_State::Running; });
        frames(kSettleFrames);
        read_tables();
        want = start_state();
        sections_made.clear();
    }

    void read_tables() {
        rows = read_table<AcuNounSubmodel>();
        line_rows = read_table<AcuLine>();
        meridians.clear();
        for (const AcuLine& row : line_rows) {
            if (!row.no.starts_with("AA")) meridians.push_back(row.no);
        }
        inner_list.clear();
        if (const auto row = open_table<GetStructList>().find(content)) {
            for (const std::string& entry : split(row->cameraDistance, ',')) inner_list.push_back(split(entry, ':')[0]);
        }
        std::set<std::string> ids;
        for (const Node* sphere : points().qiu) {
            for (const std::string& id : split(sphere->require<AcuPointInfo>().yincang, ',')) ids.insert(id);
        }
        covering.clear();
        for (const std::string& id : ids) {
            if (const auto row = open_table<GetStructList>().find(id)) {
                std::ranges::copy(SceneModels::getListByObj(*row), std::back_inserter(covering));
            }
        }
        regions.clear();
        for (const Model* model : SceneModels::instance->Get_scope_models()) {
            if (model->name().starts_with("VADUDUD_")) regions.push_back(model->name());
        }
        initially.clear();
        for (const Model* model : SceneModels::instance->Get_scope_models()) {
            initially[model->name()] = model->node().active_in_hierarchy();
        }
    }

    Expected start_state() const {
        Expected start;
        for (const Node* sphere : points().qiu) start.spheres[sphere->name()] = true;
        for (const Node* line : points().acuLine) start.lines_shown[line->name()] = true;
        start.hide_enabled = !whole_body() && !covering.empty();
        return start;
    }

    // The content's data

    AcuPointInfo* info(const std::string& sphere) const {
        Node* node = first_named(points().qiu, sphere);
        return node ? node->get<AcuPointInfo>() : nullptr;
    }
    std::vector<std::string> sides(const std::string& sphere) const {
        std::vector<std::string> names;
        if (const AcuPointInfo* point = info(sphere)) {
            for (const AcuPointInfo* one : point->tongwei) names.push_back(one->qiu);
        }
        return names;
    }
    bool has_needle(const std::string& sphere) const {
        const AcuPointInfo* point = info(sphere);
        return point && first_named(points().zhens, point->zhen);
    }
    bool in_meridian(const std::string& sphere, const std::string& meridian) const {
        return std::ranges::any_of(rows, [&](const auto& row) { return row.no == meridian && row.qiu == sphere; });
    }
    std::string meridian_of(const std::string& sphere) const {
        const auto row = std::ranges::find_if(
            rows, [&](const auto& one) { return one.qiu == sphere && one.no != acuTEST::kWholeBody; });
        return row == rows.end() ? "" : row->no;
    }
    std::string line_of(const std::string& meridian) const {
        const auto row = std::ranges::find(line_rows, meridian, &AcuLine::no);
        return row == line_rows.end() ? "" : row->line;
    }
    /// The meridian whose line that highlighted line is.
    std::string meridian_of_twin(const std::string& twin) const {
        const auto row = std::ranges::find_if(
            line_rows, [&](const auto& one) { return !one.no.starts_with("AA") && one.line + "_D" == twin; });
        return row == line_rows.end() ? "" : row->no;
    }
    std::vector<std::string> point_rows_of(const std::string& meridian) const {
        std::vector<std::string> names;
        for (const AcuNounSubmodel& row : rows) {
            if (row.no == meridian) names.push_back(row.qiu);
        }
        return names;
    }

    // What the actions do to the model

    /// A sphere chosen by a tap, on it or its board, or by the host.
    void choose(const std::string& sphere, bool by_host) {
        Expected& w = want;
        chosen_now.insert(sphere);
        if (!w.selected.empty()) w.old = w.selected;
        w.again = w.old.empty() ? w.again : w.old == sphere;
        w.selected = sphere;
        if (!w.old.empty() && !w.again && w.needling) {
            for (const std::string& one : sides(w.old)) w.spheres[one] = true;
        }
        w.needles.clear();
        const bool needle = has_needle(sphere);
        if (needle) {
            for (const std::string& one : sides(sphere)) {
                if (const AcuPointInfo* side = info(one); side && first_named(points().zhens, side->zhen)) {
                    w.needles.insert(side->zhen);
                }
            }
        }
        w.needle_enabled = needle || by_host;  // a search gives the needle switch back in any case
        if (needle) {
            if (w.needling) {
                for (const std::string& one : sides(sphere)) w.spheres[one] = false;
            }
            if (whole_body()) {
                w.names_enabled = true;
                if (!w.again) {
                    w.hide = false;
                    w.boards_of = meridian_of(sphere);
                    w.hide_enabled = w.hide_enabled || !covering.empty();
                }
            }
            if (!w.again) w.hidden_muscles.clear();
        } else if (w.needling) {
            needling_off();
        }
        if (!w.highlight.empty() && !in_meridian(sphere, w.highlight)) end_highlight();
    }

    void end_highlight() {
        const std::string line = line_of(want.highlight);
        if (want.lines_shown.contains(line)) want.lines_shown[line] = want.lines;
        want.highlight.clear();
        want.twin.clear();
    }

    void needling_off() {
        want.needling = false;
        want.hidden_muscles.clear();
        for (const std::string& one : sides(want.selected)) want.spheres[one] = true;
    }

    void needling_on() {
        want.needling = true;
        // The inner view ends, and gives back what the hide switch has hidden.
        if (want.inner) want.hide = false;
        want.inner = false;
        for (const std::string& one : sides(want.selected)) want.spheres[one] = false;
    }

    void reset_model() {
        const Expected start = start_state();
        const bool hide_enabled = want.hide_enabled;
        const bool section_layer = want.section_layer;
        want = start;
        ++resets;
        // The whole body's hide switch, once given, stays; another content's, once taken, stays away.
        want.hide_enabled = hide_enabled;
        // A reset closes the cross-section view, which keeps its structure switch as it was.
        want.section_layer = section_layer;
    }

    /// The part of the model that a tap at that point acts on.
    void tap_model(const std::optional<RayHit>& hit) {
        want.marked.clear();
        if (!hit) return;
        Node& node = *hit->node;
        if (node.tag() == "acu") {
            choose(node.name(), false);
        } else if (node.tag() == "acu_paizi") {
            choose(node.parent()->parent()->child(0).name(), false);
        } else if (node.tag() == "gudufencun" || node.tag() == "jiegoubiaozhi") {
            want.marked = node.name();
        }
    }

    // Looking

    void fault(const std::string& what) { faults.push_back(what); }
    void expect(bool holds, const std::string& what) {
        if (!holds) fault(what);
    }

    std::map<std::string, Json> widgets() {
        std::map<std::string, Json> found;
        const Json seen = look();
        for (const Json& one : seen["widgets"]) found.emplace(one["name"], one);
        return found;
    }

    /// Whether the node shows, or will show again once the cross-section view gives back the body and the points.
    bool visible(const Node& node) const {
        if (!want.section) return node.active_in_hierarchy();
        for (const Node* one = &node; one; one = one->parent()) {
            if (!one->active() && one != PublicClass::Transform_parent.get() && one != points().xuemai.get())
                return false;
        }
        return true;
    }

    bool shown(const std::string& model) const {
        const Model* found = SceneModels::instance->GetModel(model);
        return found && visible(found->node());
    }

    bool active(const NodeList& nodes, const std::string& name) const {
        const Node* node = first_named(nodes, name);
        return node && visible(*node);
    }

    /// Whether the structure must show, by what the switches have done.
    bool wants_shown(const std::string& model) const {
        if (want.inner)
            return std::ranges::count(inner_list, model) > 0 && !(want.hide && std::ranges::count(covering, model));
        const auto first = initially.find(model);
        if (first != initially.end() && !first->second) return false;
        if (want.needling && std::ranges::count(regions, model)) return false;
        if (want.hide && std::ranges::count(covering, model)) return false;
        return std::ranges::count(want.hidden_muscles, model) == 0;
    }

    void check() {
        acuTEST& p = points();
        const auto seen = widgets();
        const auto lit = [&](const char* name) -> std::optional<bool> {
            const auto found = seen.find(name);
            if (found == seen.end()) return std::nullopt;
            return found->second.value("on", false);
        };
        const auto enabled = [&](const char* name) -> std::optional<bool> {
            const auto found = seen.find(name);
            if (found == seen.end()) return std::nullopt;
            return found->second["enabled"].get<bool>();
        };
        const auto lit_as = [&](const char* name, bool on, const std::string& because) {
            if (const auto is = lit(name)) {
                expect(*is == on, fmt::format("{} is {}, yet {}", name, *is ? "lit" : "not lit", because));
            }
        };

        // The switches agree with what they govern.
        lit_as("MeasuresButton", visible(*p.chiduModel),
               visible(*p.chiduModel) ? "the measures show" : "the measures do not show");
        lit_as("LandmarksButton", visible(*p.jiegouModel),
               visible(*p.jiegouModel) ? "the landmarks show" : "the landmarks do not show");
        const bool skinned = std::ranges::all_of(regions, [&](const auto& one) { return !shown(one); });
        const bool needling_seen = !regions.empty() && skinned;
        lit_as("NeedleButton", needling_seen, needling_seen ? "the skin is away" : "the skin is there");
        lit_as("NeedleButton", visible(*p.rightMenu), "the layer menu does not follow needling");
        if (lit("NamesButton") == false) {
            for (const Node* board : p.sbgs) expect(!visible(*board), board->name() + "'s board shows");
        }
        std::vector<std::string> twins;
        for (const Node* twin : p.daAcuLine) {
            if (visible(*twin)) twins.push_back(twin->name());
        }
        expect(twins.size() <= 1, "two meridians are highlighted: " + join(twins, ","));
        if (lit("MeridiansButton") == false) {
            expect(twins.empty(), "the meridian lines are off, yet " + join(twins, ",") + " shows");
        }
        // The point card names the point whose spheres are marked.
        std::vector<std::string> marked;
        for (const Node* sphere : p.qiu) {
            if (sphere->require<MeshRenderer>().material() == p.selectSphere) marked.push_back(sphere->name());
        }
        const bool card = seen.contains("PointName");
        if (want.section) {
            expect(!card, "the point card shows over the section");
        } else if (marked.empty()) {
            expect(!card, "no point is marked, yet the card names " +
                              (card ? seen.at("PointName")["text"].get<std::string>() : std::string()));
        } else {
            const AcuPointInfo& point = *info(marked.front());
            expect(card, "the card is away, yet " + join(marked, ",") + " are marked");
            if (card) {
                const std::string text = seen.at("PointName")["text"];
                expect(contains(text, point.name) && contains(text, point.code),
                       fmt::format("the card reads \"{}\" for {}", text, point.qiu));
                if (ui::uses_english()) expect(text.starts_with(point.code), "in English the card leads with a name");
            }
            std::vector<std::string> expected = sides(marked.front());
            std::ranges::sort(expected);
            std::ranges::sort(marked);
            expect(marked == expected, "marked are " + join(marked, ",") + ", the point has " + join(expected, ","));
            for (const std::string& twin : twins) {
                const std::string meridian = meridian_of_twin(twin);
                expect(meridian.empty() || in_meridian(marked.front(), meridian),
                       twin + " is highlighted, yet " + marked.front() + " lies elsewhere");
            }
        }
        for (const Node* needle : p.zhens) {
            if (!visible(*needle)) continue;
            const bool own = !marked.empty() && std::ranges::any_of(sides(marked.front()), [&](const auto& one) {
                return info(one)->zhen == needle->name();
            });
            expect(own, needle->name() + " shows, and is not the marked point's");
        }
        if (const auto muscles = lit("MusclesButton"); muscles && enabled("MusclesButton") == true) {
            expect(lit("NeedleButton") == true, "the muscle switch can be pressed while not needling");
            const AcuPointInfo* point = marked.empty() ? nullptr : info(marked.front());
            for (const std::string& muscle : point ? split(point->yincang_muscle, ',') : std::vector<std::string>()) {
                if (!SceneModels::instance->GetModel(muscle) || (p.isyincang && std::ranges::count(covering, muscle)))
                    continue;
                expect(shown(muscle) == *muscles,
                       fmt::format("the muscle switch is {}, yet {} {}", *muscles ? "lit" : "not lit", muscle,
                                   shown(muscle) ? "shows" : "is hidden"));
            }
        }
        if (enabled("HideButton") == true)
            expect(!p.yincanglis.empty(), "HideButton can be pressed, and hides nothing");
        if (lit("HideButton") == true) {
            for (const std::string& one : covering)
                expect(!shown(one), "the hide switch is lit, yet " + one + " shows");
        }
        if (lit("InnerButton") == true) expect(lit("NeedleButton") != true, "needling in the inner view");
        int green = 0;
        for (const NodeList* parts : {&p.chidus, &p.biaozhus}) {
            for (const Node* part : *parts) {
                if (part->require<MeshRenderer>().material()->color() != colors::kGreen) continue;
                ++green;
                expect(visible(*part), part->name() + " is marked while hidden");
                expect(part->name() == want.marked, part->name() + " is marked, and was not tapped last");
            }
        }
        expect(green <= 1, "more than one part is marked");

        // And the scene is as the model says.
        const std::pair<const char*, bool> switches[] = {
            {"NamesButton", want.names},
            {"MeasuresButton", want.measures},
            {"LandmarksButton", want.landmarks},
            {"MeridiansButton", want.lines},
            {"InnerButton", want.inner},
            {"HideButton", want.hide},
            {"NeedleButton", want.needling},
            {"MusclesButton", want.needling && want.hidden_muscles.empty() && !want.selected.empty() &&
                                  !info(want.selected)->yincang_muscle.empty()}};
        for (const auto& [name, on] : switches) lit_as(name, on, on ? "it should be" : "it should not be");
        const std::pair<const char*, bool> offered[] = {{"NeedleButton", want.needle_enabled},
                                                        {"HideButton", want.hide_enabled},
                                                        {"NamesButton", !whole_body() || want.names_enabled}};
        for (const auto& [name, can] : offered) {
            if (const auto is = enabled(name)) {
                expect(*is == can, fmt::format("{} can{} be pressed", name, *is ? "" : "not"));
            }
        }
        const bool muscle_offer =
            want.needling && !want.selected.empty() && !info(want.selected)->yincang_muscle.empty();
        if (const auto is = enabled("MusclesButton")) {
            expect(*is == muscle_offer, fmt::format("MusclesButton can{} be pressed", *is ? "" : "not"));
        }
        std::vector<std::string> chosen = want.selected.empty() ? std::vector<std::string>() : sides(want.selected);
        std::ranges::sort(chosen);
        expect(marked == chosen, "marked are " + join(marked, ",") + ", chosen is " + want.selected);
        for (const auto& [sphere, on] : want.spheres) {
            expect(active(p.qiu, sphere) == on, fmt::format("{} {}", sphere, on ? "is hidden" : "shows"));
        }
        for (const auto& [line, on] : want.lines_shown) {
            expect(active(p.acuLine, line) == on, fmt::format("the line {} {}", line, on ? "is hidden" : "shows"));
        }
        expect(twins == (want.twin.empty() ? std::vector<std::string>() : std::vector{want.twin}),
               "highlighted are " + join(twins, ",") + ", not " + want.twin);
        for (const Node* needle : p.zhens) {
            const bool on = want.needles.contains(needle->name());
            expect(visible(*needle) == on, fmt::format("{} {}", needle->name(), on ? "is away" : "shows"));
        }
        for (Node* board : p.sbgs) {
            const bool on = want.names &&
                            (!whole_body() || (!want.boards_of.empty() && in_meridian(board->name(), want.boards_of)));
            expect(visible(*board) == on, fmt::format("{}'s board {}", board->name(), on ? "is away" : "shows"));
            if (on && visible(*board)) {
                const AcuPointInfo& point = board->parent()->child(0).require<AcuPointInfo>();
                const WorldText* label = board->parent()->first_in_tree<WorldText>(Inactive::Include);
                const std::string text = label ? label->text().text() : point.code;
                expect(!label || (text == point.code) == ui::uses_english() || point.code == point.name,
                       fmt::format("{}'s board reads {}", board->name(), text));
            }
        }
        for (const Model* model : SceneModels::instance->Get_scope_models()) {
            const bool on = wants_shown(model->name());
            if (visible(model->node()) != on) {
                fault(fmt::format("{} {}", model->name(), on ? "is hidden" : "shows"));
                break;
            }
        }
        check_section(seen);
    }

    /// The cross-section view: open, it shows the section alone with its own two buttons; closed, nothing of it.
    void check_section(const std::map<std::string, Json>& seen) {
        const AcuAnatomy& view = *AcuAnatomy::instance;
        const bool open = want.section;
        const auto says = [](bool open) { return open ? "the section view is open" : "the section view is closed"; };
        expect(PublicClass::Transform_parent->active() != open,
               fmt::format("the body {}, and {}", PublicClass::Transform_parent->active() ? "shows" : "is away",
                           says(open)));
        expect(points().xuemai->active() != open,
               fmt::format("the points {}, and {}", points().xuemai->active() ? "show" : "are away", says(open)));
        for (const char* name : {"SectionLayerButton", "SectionCloseButton"}) {
            expect(seen.contains(name) == open,
                   fmt::format("{} {}, and {}", name, seen.contains(name) ? "shows" : "is away", says(open)));
        }
        for (const char* name : {"ResetButton", "MeridiansButton", "NeedleButton"}) {
            if (open) expect(!seen.contains(name), fmt::format("{} shows over the section", name));
        }
        for (const char* name : {"ResetButton", "MeridiansButton"}) {
            if (!open) expect(seen.contains(name), fmt::format("{} is away, and the section view is closed", name));
        }
        const Node* section = view.acuAnatomyObj.get();
        const std::string shown_name = section ? section->name() : "";
        const std::string wanted = open ? want.section_model : "";
        expect(shown_name == wanted, fmt::format("the section shown is \"{}\", not \"{}\"", shown_name, wanted));
        expect(!section || section->active_in_hierarchy(), shown_name + " is there, and hidden");
        for (const Handle<Node>& one : sections_made) {
            if (one && one.get() != section) fault("an earlier section " + one->name() + " is still there");
        }
        expect(seen.contains("NoSection") == (open && want.section_model.empty()),
               fmt::format("the notice of no section {}", seen.contains("NoSection") ? "shows" : "is away"));
        if (const auto found = seen.find("SectionLayerButton"); found != seen.end()) {
            const bool lit = found->second.value("on", false);
            expect(lit == want.section_layer, fmt::format("SectionLayerButton is {}, yet it should{} be",
                                                          lit ? "lit" : "not lit", want.section_layer ? "" : " not"));
            if (section && section->child_count() > 1) {
                const bool layer = section->child(1).active_in_hierarchy();
                expect(lit == layer, fmt::format("SectionLayerButton is {}, yet the structures {}",
                                                 lit ? "lit" : "not lit", layer ? "show" : "do not show"));
            }
        }
    }

    /// What the host was told in a step agrees with the model: of the point chosen before or after it, of the part
    /// tapped, and of needling as it now is.
    void check_messages(const Expected& before) {
        std::optional<bool> needling;
        int reset = 0;
        for (const Json& event : std::exchange(events, {})) {
            const std::string name = event.value("name", "");
            const Json& data = event["data"];
            if (name == "acu" || name == "notPoint") {
                const std::string qiu = parse_json(ToMyString(data["AcuMessage"].get<std::string>()))["qiu"];
                expect(!qiu.empty() && (qiu == before.selected || chosen_now.contains(qiu)),
                       fmt::format("the host heard of {} by \"{}\", chosen were {} and {}", qiu, name, before.selected,
                                   want.selected));
                if (name == "notPoint") expect(!has_needle(qiu), "the host heard that " + qiu + " has no needle");
            } else if (name == "boneSize" || name == "jiegou") {
                const std::string part = data.begin()->get<std::string>();
                expect(!want.marked.empty() && part == ToSixteen('"' + want.marked + '"'),
                       "the host heard of a part, and " + (want.marked.empty() ? "none" : want.marked) + " was tapped");
            } else if (name == "openZhenJiu" || name == "closeZhenJiu") {
                needling = name == "openZhenJiu";
            } else if (name == "reset") {
                ++reset;
            } else if (name == "acuAnanomyJGLoad" || name == "acuAnanomyJGLoadSuccess") {
                expect(opened_section, "the host heard \"" + name + "\", and no section was asked for");
            }
        }
        // The module reset tells the host once, and that is all it is told of what the reset ends.
        if (resets > 0) expect(reset == 1, fmt::format("a reset told the host {} times of a reset", reset));
        if (needling) {
            expect(*needling == want.needling,
                   fmt::format("the host heard last that needling {}", *needling ? "began" : "ended"));
        } else {
            // A reset tells the host that needling is over.
            expect(before.needling == want.needling || (reset > 0 && !want.needling),
                   "the host did not hear that needling changed");
        }
    }

    // Doing

    static Vec2 screen_size() { return screen().size(); }

    /// Where a tap meets that node first, if its centre is on the screen and clear of the controls.
    std::optional<Vec2> reach(const Node& node) const {
        const Camera* camera = Camera::main();
        const Collider* collider = node.get<Collider>();
        if (!camera || !collider || !node.active_in_hierarchy()) return std::nullopt;
        const auto point = on_screen(collider->world_bounds().centre());
        if (!point) return std::nullopt;
        const auto hit = cast_ray(*camera, *point);
        if (!hit || hit->node != &node) return std::nullopt;
        return point;
    }

    static std::optional<Vec2> on_screen(Vec3 world) {
        const Vec3 centre = Camera::main()->world_to_screen(world);
        const Vec2 point{centre.x, centre.y};
        if (centre.z <= 0 || point.x < 1 || point.y < 1 || point.x > screen_size().x - 1 ||
            point.y > screen_size().y - 1 || ui::hit(point)) {
            return std::nullopt;
        }
        return point;
    }

    /// One of those nodes that a tap can reach; null if the dice find none.
    Node* some_reachable(const std::vector<Node*>& nodes) {
        std::vector<Node*> shown;
        for (Node* node : nodes) {
            if (node->active_in_hierarchy()) shown.push_back(node);
        }
        for (int tries = 0; tries < 12 && !shown.empty(); ++tries) {
            Node* node = shown[std::uniform_int_distribution<std::size_t>(0, shown.size() - 1)(dice)];
            if (reach(*node)) return node;
        }
        return nullptr;
    }
    std::string name_of_reachable(const std::vector<Node*>& nodes) {
        const Node* node = some_reachable(nodes);
        return node ? node->name() : "";
    }

    void tap_there(Vec2 point) {
        const auto hit = cast_ray(*Camera::main(), point);
        tap_model(hit);
        tap_at(point);
        frames(kSettleFrames);
    }

    std::vector<Step> random_steps(int count);
    std::size_t run(std::vector<Step>& steps);
    bool fails(std::vector<Step> steps, const std::string& kind);
    std::vector<Step> shrink(std::vector<Step> steps, const std::string& kind);
    void round(const std::string& of, int seed, int count);
};

// The actions

std::vector<Node*> nodes_of(const NodeList& list) {
    std::vector<Node*> nodes;
    for (const Handle<Node>& one : list) nodes.push_back(one.get());
    return nodes;
}

struct Action {
    const char* name;
    int weight;
    std::function<std::string(AcupointRuns&)> choose;
    std::function<void(AcupointRuns&, const std::string&)> act;
};

std::string pick_one(AcupointRuns& run, const std::vector<std::string>& from) {
    if (from.empty()) return "";
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(run.dice)];
}

std::vector<std::string> sphere_names(const AcupointRuns& run) {
    std::vector<std::string> names;
    for (const Node* sphere : run.points().qiu) names.push_back(sphere->name());
    return names;
}

void tap_sphere(AcupointRuns& run, const std::string& name) {
    Node* sphere = first_named(run.points().qiu, name);
    if (const auto point = sphere ? run.reach(*sphere) : std::nullopt) run.tap_there(*point);
}

/// Two spheres, "A B", the second tapped while the camera still turns to the first.
void tap_two_spheres(AcupointRuns& run, const std::string& names) {
    constexpr int kWhileTurning = 4;
    const auto both = split(names, ' ');
    if (both.size() != 2) return;
    for (const std::string& name : both) {
        Node* sphere = first_named(run.points().qiu, name);
        const auto point = sphere ? run.reach(*sphere) : std::nullopt;
        if (!point) continue;
        run.tap_model(cast_ray(*Camera::main(), *point));
        run.tap_at(*point);
        run.frames(kWhileTurning);
    }
    run.frames(kSettleFrames);
}

void tap_board(AcupointRuns& run, const std::string& name) {
    Node* board = first_named(run.points().sbgs, name);
    if (const auto point = board ? run.reach(board->child(0)) : std::nullopt) run.tap_there(*point);
}

/// Where a hidden sphere is: a tap there must not choose it.
void tap_hidden(AcupointRuns& run, const std::string& name) {
    Node* sphere = first_named(run.points().qiu, name);
    if (!sphere || sphere->active_in_hierarchy()) return;
    const auto point = AcupointRuns::on_screen(sphere->position());
    if (!point) return;
    const std::string before = run.want.selected;
    run.tap_there(*point);
    run.expect(run.want.selected == before || run.want.selected != name, "the hidden sphere " + name + " was chosen");
}

void tap_part(AcupointRuns& run, const std::string& name) {
    for (const NodeList* parts : {&run.points().chidus, &run.points().biaozhus}) {
        if (Node* part = first_named(*parts, name)) {
            if (const auto point = run.reach(*part)) run.tap_there(*point);
        }
    }
}

void tap_blank(AcupointRuns& run, const std::string& where) {
    const auto numbers = split(where, ',');
    if (numbers.size() != 2) return;
    const Vec2 point{std::stof(numbers[0]), std::stof(numbers[1])};
    if (ui::hit(point)) return;
    run.tap_there(point);
}

std::string blank_point(AcupointRuns& run) {
    for (int tries = 0; tries < 20; ++tries) {
        const Vec2 point{std::uniform_real_distribution<float>(10, AcupointRuns::screen_size().x - 10)(run.dice),
                         std::uniform_real_distribution<float>(10, AcupointRuns::screen_size().y - 10)(run.dice)};
        if (!ui::hit(point) && !cast_ray(*Camera::main(), point)) return fmt::format("{:.0f},{:.0f}", point.x, point.y);
    }
    return "";
}

void press(AcupointRuns& run, const std::string& name) {
    const Json found = run.widget(name);
    if (found.is_null() || found["enabled"] != true) return;
    Expected& w = run.want;
    run.tap(name);
    w.marked.clear();  // any tap takes the mark off the parts
    if (name == "NamesButton") {
        w.names = !w.names;
    } else if (name == "MeasuresButton") {
        w.measures = !w.measures;
    } else if (name == "LandmarksButton") {
        w.landmarks = !w.landmarks;
    } else if (name == "MeridiansButton") {
        w.lines = !w.lines;
        for (auto& [line, on] : w.lines_shown) on = w.lines;
        w.twin.clear();
    } else if (name == "NeedleButton") {
        w.needling ? run.needling_off() : run.needling_on();
        run.until([] { return !workers().busy() && PublicClass::appstate == App_State::Running; });
        run.frames(kSettleFrames);
    } else if (name == "HideButton") {
        if (w.hide && w.needling) w.hidden_muscles.clear();
        w.hide = !w.hide;
    } else if (name == "MusclesButton") {
        if (w.hidden_muscles.empty()) {
            w.hidden_muscles = split(run.info(w.selected)->yincang_muscle, ',');
        } else {
            w.hidden_muscles.clear();
        }
    } else if (name == "InnerButton") {
        if (!w.inner && w.needling) run.needling_off();
        w.inner = !w.inner;
        w.hide = false;
    }
    run.frames(2);
}

void reset(AcupointRuns& run, const std::string&) {
    if (!run.shows("ResetButton")) return;  // the section view puts it away
    run.tap("ResetButton");
    run.reset_model();
    run.frames(kSettleFrames);
}

/// The host's spoken reset, which reaches the reset button even where the learner cannot.
void voice_reset(AcupointRuns& run, const std::string&) {
    run.host("voiceReset");
    run.reset_model();
    run.frames(kSettleFrames);
}

bool near(const camera_params& one, const camera_params& other) {
    constexpr float kNear = 1e-3f;
    return glm::distance(Vec3(one.camera_pos), Vec3(other.camera_pos)) < kNear &&
           glm::distance(Vec3(one.camera_parent_pos), Vec3(other.camera_parent_pos)) < kNear &&
           std::abs(glm::dot(from_euler(one.camera_parent_rot), from_euler(other.camera_parent_rot))) > 1 - kNear;
}

/// The host asks for a section: `target` is its name and the pose's number, "ST36,1".
void open_section(AcupointRuns& run, const std::string& target) {
    const auto comma = target.rfind(',');
    if (comma == std::string::npos) return;
    const std::string no = target.substr(0, comma);
    const std::string& pose = kSectionPoses[std::stoul(target.substr(comma + 1)) % std::size(kSectionPoses)];
    Expected& w = run.want;
    // Another section in the open view goes back where the first came from.
    if (!w.section) w.return_pose = current_camera_pose();
    const camera_params before = current_camera_pose();
    run.opened_section = true;
    run.host("ShuXueJiePou", json_text({{"no", no}, {"camera_params", pose}}));
    const auto names = [&] {
        std::vector<std::string> told;
        for (const Json& event : run.events) {
            if (std::string name = event.value("name", ""); name.starts_with("acuAnanomyJG")) told.push_back(name);
        }
        return told;
    };
    run.until([&] { return std::ranges::count(names(), "acuAnanomyJGLoadSuccess") > 0; });
    run.frames(kSettleFrames / 3);
    run.expect(names() == std::vector<std::string>{"acuAnanomyJGLoad", "acuAnanomyJGLoadSuccess"},
               "opening a section told the host " + join(names(), ","));
    w.section = true;
    w.section_layer = true;
    w.section_model = kSections.contains(no) ? no : "";
    if (AcuAnatomy::instance->acuAnatomyObj) run.sections_made.push_back(AcuAnatomy::instance->acuAnatomyObj);
    const camera_params wanted = pose.empty() ? before : *read_camera_pose(pose);
    run.expect(near(current_camera_pose(), wanted),
               fmt::format("the camera is at {}, not at {}", camera_pose_text(current_camera_pose()),
                           camera_pose_text(wanted)));
}

/// The host asks for a section and closes the view again before the section has been read: the body comes back, and
/// the section that is read afterwards stays away.
void abort_section(AcupointRuns& run, const std::string& no) {
    Expected& w = run.want;
    if (!w.section) w.return_pose = current_camera_pose();
    run.opened_section = true;
    run.host("ShuXueJiePou", json_text({{"no", no}, {"camera_params", kSectionPoses[1]}}));
    run.host("closeShuXueJiePou");
    const auto done = [&] {
        return std::ranges::any_of(run.events,
                                   [](const Json& one) { return one["name"] == "acuAnanomyJGLoadSuccess"; });
    };
    run.until(done);
    run.frames(2);
    if (w.return_pose) {
        run.expect(near(current_camera_pose(), *w.return_pose),
                   fmt::format("the camera came back to {}, not to {}", camera_pose_text(current_camera_pose()),
                               camera_pose_text(*w.return_pose)));
    }
    w.section = false;
    w.section_model.clear();
    w.return_pose.reset();
    w.section_layer = true;
}

void section_layer(AcupointRuns& run, const std::string&) {
    if (!run.shows("SectionLayerButton")) return;
    run.tap("SectionLayerButton");
    run.want.marked.clear();
    run.want.section_layer = !run.want.section_layer;
    run.frames(2);
}

/// The host closes the view, or the learner does with its button: either way the host hears of the point again.
void close_section(AcupointRuns& run, const std::string& how) {
    Expected& w = run.want;
    std::vector<std::string> wanted;
    if (how == "button") {
        if (!run.shows("SectionCloseButton")) return;
        // The tap takes the mark off a part, and so tells the host of the point.
        if (!w.marked.empty() && !w.selected.empty()) wanted.emplace_back("acu");
        w.marked.clear();
        run.tap("SectionCloseButton");
    } else {
        run.host("closeShuXueJiePou");
    }
    if (!w.selected.empty()) wanted.emplace_back(run.has_needle(w.selected) ? "acu" : "notPoint");
    run.frames(kSettleFrames / 3);
    std::vector<std::string> told;
    for (const Json& event : run.events) {
        if (const std::string name = event.value("name", ""); name == "acu" || name == "notPoint") told.push_back(name);
    }
    run.expect(told == wanted,
               fmt::format("closing the section told the host {}, not {}", join(told, ","), join(wanted, ",")));
    if (w.return_pose) {
        run.expect(near(current_camera_pose(), *w.return_pose),
                   fmt::format("the camera came back to {}, not to {}", camera_pose_text(current_camera_pose()),
                               camera_pose_text(*w.return_pose)));
    }
    w.section = false;
    w.section_model.clear();
    w.return_pose.reset();
}

void search(AcupointRuns& run, const std::string& name) {
    run.host("acu", name);
    if (run.info(name)) run.choose(name, true);
    run.frames(kSettleFrames);
}

void highlight(AcupointRuns& run, const std::string& meridian) {
    run.host("jingluo", meridian);
    run.reset_model();
    const std::string line = run.line_of(meridian);
    if (!line.empty()) {
        run.want.highlight = meridian;
        if (run.want.lines_shown.contains(line)) run.want.lines_shown[line] = false;
        if (first_named(run.points().daAcuLine, line + "_D")) run.want.twin = line + "_D";
    }
    run.frames(2);
}

void show_meridian(AcupointRuns& run, const std::string& target, bool shown) {
    run.host("showORHideJingMai", json_text({{"ID", target}, {"Type", shown ? "true" : "false"}}));
    Expected& w = run.want;
    for (const std::string& sphere : run.point_rows_of(target)) {
        if (!w.spheres.contains(sphere)) continue;
        w.spheres[sphere] = shown;
        if (shown || sphere != w.selected) continue;
        // The point is let go of with its meridian: the switches that depend on it with it.
        w.hide = false;
        w.needle_enabled = w.hide_enabled = false;
        w.names = false;
        if (run.whole_body()) w.names_enabled = false;
    }
    if (!shown && !w.selected.empty() && std::ranges::count(run.point_rows_of(target), w.selected)) {
        w.needles.clear();
        w.selected.clear();
    }
    if (w.highlight == target) run.end_highlight();
    if (const std::string line = run.line_of(target); w.lines_shown.contains(line)) w.lines_shown[line] = shown;
    run.frames(2);
}

void switch_language(AcupointRuns& run, const std::string&) {
    run.host("languageType", ui::uses_english() ? "zh" : "en");
    run.frames(2);
}

void leave_and_return(AcupointRuns& run, const std::string&) {
    const bool english = ui::uses_english();
    run.back();
    // That the viewer was left is all that the host is told of what ends with the scene.
    run.expect(std::ranges::any_of(run.events, [](const Json& event) { return event.value("name", "") == "back"; }),
               "the host was not told that the scene was left");
    run.open(run.content);
    run.until([] { return !workers().busy() && PublicClass::appstate == App_State::Running; });
    run.frames(kSettleFrames);
    run.read_tables();
    run.want = run.start_state();
    run.expect(ui::uses_english() == english, "the language changed on the way back");
}

const std::vector<Action>& actions() {
    static const std::vector<Action> table{
        {"sphere", 24, [](AcupointRuns& run) { return run.name_of_reachable(nodes_of(run.points().qiu)); }, tap_sphere},
        {"two-spheres", 3,
         [](AcupointRuns& run) {
             const std::string first = run.name_of_reachable(nodes_of(run.points().qiu));
             const std::string second = run.name_of_reachable(nodes_of(run.points().qiu));
             return first.empty() || second.empty() ? "" : first + " " + second;
         },
         tap_two_spheres},
        {"board", 6,
         [](AcupointRuns& run) {
             std::vector<Node*> faces;
             for (Node* board : nodes_of(run.points().sbgs)) faces.push_back(&board->child(0));
             const Node* face = run.some_reachable(faces);
             return face ? face->parent()->name() : "";
         },
         tap_board},
        {"hidden", 3,
         [](AcupointRuns& run) {
             std::vector<std::string> hidden;
             for (const Node* sphere : run.points().qiu) {
                 if (!sphere->active_in_hierarchy()) hidden.push_back(sphere->name());
             }
             return pick_one(run, hidden);
         },
         tap_hidden},
        {"part", 5,
         [](AcupointRuns& run) {
             std::vector<Node*> parts = nodes_of(run.points().chidus);
             std::ranges::copy(nodes_of(run.points().biaozhus), std::back_inserter(parts));
             return run.name_of_reachable(parts);
         },
         tap_part},
        {"blank", 4, blank_point, tap_blank},
        {"press", 36, [](AcupointRuns& run) { return pick_one(run, {std::begin(kSwitches), std::end(kSwitches)}); },
         press},
        {"reset", 3, {}, reset},
        {"search", 8,
         [](AcupointRuns& run) {
             return std::bernoulli_distribution(0.1)(run.dice) ? "nowhere" : pick_one(run, sphere_names(run));
         },
         search},
        {"highlight", 4, [](AcupointRuns& run) { return pick_one(run, run.meridians); }, highlight},
        {"hide-meridian", 2, [](AcupointRuns& run) { return pick_one(run, run.meridians); },
         [](AcupointRuns& run, const std::string& id) { show_meridian(run, id, false); }},
        {"show-meridian", 2, [](AcupointRuns& run) { return pick_one(run, run.meridians); },
         [](AcupointRuns& run, const std::string& id) { show_meridian(run, id, true); }},
        {"language", 2, {}, switch_language},
        {"leave", 1, {}, leave_and_return},
        {"section", 5,
         [](AcupointRuns& run) {
             return fmt::format("{},{}", pick_one(run, {std::begin(kSectionNames), std::end(kSectionNames)}),
                                std::uniform_int_distribution<std::size_t>(0, std::size(kSectionPoses) - 1)(run.dice));
         },
         open_section},
        {"section-layer", 3, {}, section_layer},
        {"section-close", 7, [](AcupointRuns& run) { return pick_one(run, {"host", "button"}); }, close_section},
        {"section-abort", 1, [](AcupointRuns& run) { return pick_one(run, {"ST36", "nowhere"}); }, abort_section},
        {"voice-reset", 1, {}, voice_reset},
    };
    return table;
}

const Action& action_named(const std::string& name) {
    return *std::ranges::find_if(actions(), [&](const Action& one) { return name == one.name; });
}

std::vector<Step> AcupointRuns::random_steps(int count) {
    std::vector<int> weights;
    for (const Action& one : actions()) weights.push_back(one.weight);
    std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());
    std::vector<Step> steps;
    for (int i = 0; i < count; ++i) steps.push_back({actions()[pick(dice)].name, ""});
    return steps;
}

/// Runs the steps from a freshly opened scene, choosing their targets where they have none; gives the number run
/// before the first fault, or all of them.
std::size_t AcupointRuns::run(std::vector<Step>& steps) {
    open_scene();
    faults.clear();
    check();
    if (!faults.empty()) return 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Action& action = action_named(steps[i].action);
        if (!steps[i].chosen && action.choose) steps[i].target = action.choose(*this);
        steps[i].chosen = true;
        const Expected before = want;
        frames(0);
        events.clear();
        resets = 0;
        opened_section = false;
        chosen_now.clear();
        action.act(*this, steps[i].target);
        frames(0);
        // Who leaves the scene is told nothing of what ends with it.
        if (steps[i].action != "leave") check_messages(before);
        if (std::getenv("TAMRI_ACUPOINT_TRACE"))
            std::cout << "step " << i + 1 << ": " << steps[i].action << " " << steps[i].target << " -> "
                      << want.selected << (want.needling ? " needling" : "") << (want.names ? " names" : "")
                      << (want.hide ? " hide" : "") << (want.inner ? " inner" : "")
                      << (want.section ? " section " + want.section_model : "") << " " << want.highlight << "\n";
        check();
        if (!faults.empty()) return i;
    }
    return steps.size();
}

/// What a fault is about, without the names and numbers in it.
std::string kind_of(const std::string& fault) {
    std::vector<std::string> words;
    for (const std::string& word : split(fault, ' ')) {
        if (std::ranges::all_of(word, [](char c) { return std::islower(static_cast<unsigned char>(c)) || c == ','; }))
            words.push_back(word);
    }
    return join(words, " ");
}

std::vector<Step> shortest(std::vector<Step> steps, const std::function<bool(const std::vector<Step>&)>& fails);

bool AcupointRuns::fails(std::vector<Step> steps, const std::string& kind) {
    if (run(steps) == steps.size()) return false;
    return kind.empty() || std::ranges::any_of(faults, [&](const std::string& one) { return kind_of(one) == kind; });
}

std::vector<Step> AcupointRuns::shrink(std::vector<Step> steps, const std::string& kind) {
    return shortest(std::move(steps), [&](const std::vector<Step>& some) { return fails(some, kind); });
}

/// The shortest run that still fails, by delta debugging, within a budget of replays.
std::vector<Step> shortest(std::vector<Step> steps, const std::function<bool(const std::vector<Step>&)>& fails) {
    int budget = setting("TAMRI_ACUPOINT_REPLAYS", 60);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    std::size_t parts = 2;
    while (steps.size() >= 2 && budget > 0 && std::chrono::steady_clock::now() < until) {
        const std::size_t size = (steps.size() + parts - 1) / parts;
        bool smaller = false;
        for (std::size_t start = 0; start < steps.size() && budget > 0; start += size) {
            std::vector<Step> rest(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(start));
            rest.insert(rest.end(), steps.begin() + static_cast<std::ptrdiff_t>(std::min(start + size, steps.size())),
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

std::string listing(const std::vector<Step>& steps) {
    std::string text;
    for (const Step& step : steps) text += fmt::format("\n  {} {}", step.action, step.target);
    return text + "\nreplayed by TAMRI_ACUPOINT_REPLAY='" + run_text(steps) + "'";
}

void AcupointRuns::round(const std::string& of, int seed, int count) {
    content = of;
    dice.seed(static_cast<std::mt19937::result_type>(seed));
    std::vector<Step> steps = random_steps(count);
    if (const char* replay = std::getenv("TAMRI_ACUPOINT_REPLAY")) steps = parse_run(replay);
    const std::size_t reached = run(steps);
    if (reached == steps.size()) return;
    const std::vector<std::string> first = faults;
    steps.resize(reached + 1);
    const std::vector<Step> shortest = shrink(steps, kind_of(first.front()));
    fails(shortest, "");
    ADD_FAILURE() << of << ", seed " << seed << ", step " << reached + 1 << " of " << count << ": " << join(first, "; ")
                  << "\nthe shortest run found that shows it (" << join(faults, "; ") << "):" << listing(shortest);
}

TEST_F(AcupointRuns, SwitchesTheCardAndTheHighlightTellWhatShows) {
    // The ordinary suite takes short rounds; the thorough one long rounds of other steps.
    const bool long_run = setting("TAMRI_ACUPOINT_LONG", 0) != 0;
    const int seed = setting("TAMRI_ACUPOINT_SEED", long_run ? 2026 : 7);
    const int count = setting("TAMRI_ACUPOINT_STEPS", long_run ? 600 : 150);
    const char* only = std::getenv("TAMRI_ACUPOINT_CONTENT");
    if (!only || only == std::string_view(kAllMeridians)) round(kAllMeridians, seed, count);
    if (!only || only == std::string_view(kGallbladder)) round(kGallbladder, seed + 1, count * 2 / 3);
}

TEST_F(AcupointRuns, RunsThatOnceWentWrongGoRight) {
    const std::pair<const char*, const char*> runs[] = {
        // Needling ended while the hide button was lit: the arms' skin came back over what it hid.
        {kGallbladder, "search GB44_R;press NeedleButton;press HideButton;press NeedleButton"},
        // Hidden and shown again in the internal view: the bones and muscles over the points came with them.
        {kGallbladder, "press InnerButton;press HideButton;press HideButton"},
        // The host hid the meridian of a point without a needle: told of a reset, the card still named the point.
        {kAllMeridians, "search CV8;hide-meridian CV"},
        // The host hid the meridian of a point needled with the hide button lit: one side's needle stayed.
        {kAllMeridians, "search BL15_R;press NeedleButton;press HideButton;hide-meridian BL"},
        // A point without a needle tapped while the camera still turned to one with: the needle switch came back.
        {kAllMeridians, "two-spheres CV12 CV8"},
    };
    for (const auto& [of, text] : runs) {
        content = of;
        std::vector<Step> steps = parse_run(text);
        EXPECT_EQ(run(steps), steps.size()) << text << "\n" << join(faults, "\n");
    }
}

// The acupoint label list: taps on its spheres and on the rows of its two lists, against what they must mark.
//
// A point's row or sphere marks that point alone and shows its bubble; a meridian's row marks all its points, hides
// the bubble and leaves the sphere tapped last as the one that the next tap unmarks; a tap on nothing unmarks all.
// The explanation names what was marked last, the bubble the point, and only the row clicked last is tinted.
struct AcupointLabelRuns : ViewerTest {
    using ViewerTest::frames, ViewerTest::tap, ViewerTest::widget;

    std::string content;
    std::set<std::string> red;  ///< the point objects marked
    std::string last;           ///< the sphere or point row marked last, which the next sphere tap unmarks
    std::string bubble;         ///< its text, "" when hidden
    std::string named;          ///< the explanation's name
    std::string row;            ///< the row clicked last
    std::mt19937 dice;
    std::vector<std::string> faults;

    static AcupointTest& labels() { return *AcupointTest::instance; }

    void expect(bool holds, const std::string& what) {
        if (!holds) faults.push_back(what);
    }

    void open_scene() {
        if (driver) back();
        open(content);
        frames(kSettleFrames);
        red.clear();
        last = bubble = named = row = "";
    }

    static bool marked(Node& point) {
        const auto* renderer = point.first_in_tree<MeshRenderer>(Inactive::Include);
        return renderer && renderer->material()->color() == colors::kRed;
    }

    static Node* sphere_of(const std::string& point) {
        Node* node = find_node(point);
        return node && node->child_count() ? &node->child(0) : nullptr;
    }

    void check() {
        std::set<std::string> seen;
        for (const AcupointInfo& point : labels().acuInfoList) {
            Node* node = find_node(point.sm_name, Inactive::Include);
            if (node && marked(*node)) seen.insert(point.sm_name);
        }
        expect(seen == red, "marked are " + join(std::vector(seen.begin(), seen.end()), ",") + ", not " +
                                join(std::vector(red.begin(), red.end()), ","));
        Node& shown = *labels().showinfoBG;
        const auto* label = shown.first_in_tree<ui::Label>(Inactive::Include);
        const std::string text = shown.active_in_hierarchy() && label ? label->text() : "";
        expect(text == bubble, fmt::format("the bubble reads \"{}\", not \"{}\"", text, bubble));
        const Json name = widget("LabelName");
        if (!name.is_null() && !named.empty()) {
            expect(name.value("text", "") == named,
                   fmt::format("the explanation names \"{}\", not \"{}\"", name.value("text", ""), named));
        }
        int tinted = 0;
        std::vector<Node*> rows;
        for (const auto& one : labels().acuEleList) rows.push_back(&one->node());
        for (const auto& one : labels().merEleList) rows.push_back(&one->node());
        {
            for (Node* one : rows) {
                const auto tint = one->require<ui::Button>().tint();
                if (!tint || *tint != LabelList::kChosenRow) continue;
                ++tinted;
                expect(one->name() == row, one->name() + " is tinted, and was not clicked last");
            }
        }
        expect(tinted <= 1, "more than one row is tinted");
    }

    const AcupointInfo* point_named(const std::string& object) const {
        const auto& list = labels().acuInfoList;
        const auto found = std::ranges::find(list, object, &AcupointInfo::sm_name);
        return found == list.end() ? nullptr : &*found;
    }

    void act(const Step& step) {
        if (step.action == "sphere") {
            Node* sphere = sphere_of(step.target);
            const auto hit = sphere && sphere->active_in_hierarchy()
                                 ? cast_ray(*Camera::main(), Camera::main()->world_to_screen(sphere->position()))
                                 : std::nullopt;
            const Vec3 at = sphere ? Camera::main()->world_to_screen(sphere->position()) : Vec3(0);
            if (!hit || hit->node != sphere || at.z <= 0 || ui::hit({at.x, at.y})) return;
            ViewerTest::tap_at({at.x, at.y});
            red.erase(last);
            red.insert(step.target);
            last = step.target;
            bubble = named = point_named(step.target)->sm_ch_name;
        } else if (step.action == "point-row" || step.action == "meridian-row") {
            const bool points = step.action == "point-row";
            const std::size_t index = step.target.empty() ? 0 : std::stoul(step.target);
            const std::size_t rows = points ? labels().acuEleList.size() : labels().merEleList.size();
            if (index >= rows) return;
            AcupointRow& clicked = points ? static_cast<AcupointRow&>(*labels().acuEleList[index])
                                          : static_cast<AcupointRow&>(*labels().merEleList[index]);
            // A row that its list does not show cannot be tapped.
            if (!clicked.node().active_in_hierarchy()) return;
            const Vec2 centre = ui::Box::of(clicked.node()).screen_rect().centre();
            const Node* under = ui::hit(centre);
            if (!under || (under != &clicked.node() && !under->is_within(clicked.node()))) return;
            ViewerTest::tap_at(centre);
            const AcupointInfo& info = clicked.info();
            row = clicked.node().name();
            named = info.sm_ch_name;
            red.clear();
            if (points) {
                red.insert(info.sm_name);
                last = info.sm_name;
                bubble = info.sm_ch_name;
            } else {
                if (Node* object = find_node(info.sm_name)) {
                    for (Node* child : object->children()) {
                        if (point_named(child->name()) && child->first_in_tree<MeshRenderer>(Inactive::Include))
                            red.insert(child->name());
                    }
                }
                bubble.clear();
            }
        } else if (step.action == "list") {
            if (!widget(step.target).is_null()) tap(step.target);
        } else if (step.action == "blank") {
            const auto numbers = split(step.target, ',');
            if (numbers.size() != 2) return;
            const Vec2 point{std::stof(numbers[0]), std::stof(numbers[1])};
            if (ui::hit(point) || cast_ray(*Camera::main(), point)) return;
            ViewerTest::tap_at(point);
            red.clear();
            bubble.clear();
        }
        frames(kSettleFrames);
    }

    std::string choose(const std::string& action) {
        const auto one_of = [&](const std::vector<std::string>& from) {
            return from.empty() ? std::string()
                                : from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(dice)];
        };
        std::vector<std::string> names;
        if (action == "sphere") {
            for (const AcupointInfo& point : labels().acuInfoList) names.push_back(point.sm_name);
        } else if (action == "point-row") {
            for (std::size_t i = 0; i < labels().acuEleList.size(); ++i) names.push_back(std::to_string(i));
        } else if (action == "meridian-row") {
            for (std::size_t i = 0; i < labels().merEleList.size(); ++i) names.push_back(std::to_string(i));
        } else if (action == "list") {
            names = {"i", "ii"};
        } else if (action == "blank") {
            const Vec2 size = screen().size();
            return fmt::format("{:.0f},{:.0f}", std::uniform_real_distribution<float>(10, size.x - 10)(dice),
                               std::uniform_real_distribution<float>(10, size.y - 10)(dice));
        }
        return one_of(names);
    }

    std::size_t run(std::vector<Step>& steps) {
        open_scene();
        faults.clear();
        for (std::size_t i = 0; i < steps.size(); ++i) {
            if (!steps[i].chosen) steps[i].target = choose(steps[i].action);
            steps[i].chosen = true;
            const std::string was = named + "|" + bubble;
            act(steps[i]);
            if (std::getenv("TAMRI_ACUPOINT_TRACE"))
                std::cout << "step " << i + 1 << ": " << steps[i].action << " " << steps[i].target
                          << (was == named + "|" + bubble ? "" : " -> " + named) << "\n";
            check();
            if (!faults.empty()) return i;
        }
        return steps.size();
    }
};

TEST_F(AcupointLabelRuns, MarksBubbleAndRowsTellWhatWasChosenLast) {
    const bool long_run = setting("TAMRI_ACUPOINT_LONG", 0) != 0;
    const int seed = setting("TAMRI_ACUPOINT_SEED", long_run ? 2026 : 7);
    const int count = setting("TAMRI_ACUPOINT_STEPS", long_run ? 400 : 120);
    const std::pair<const char*, int> kActions[] = {
        {"sphere", 10}, {"point-row", 8}, {"meridian-row", 5}, {"list", 6}, {"blank", 2}};
    std::vector<int> weights;
    for (const auto& [name, weight] : kActions) weights.push_back(weight);
    std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());
    for (const char* of : {"AA0100001", "AA0100000"}) {
        content = of;
        dice.seed(static_cast<std::mt19937::result_type>(seed));
        std::vector<Step> steps;
        for (int i = 0; i < count; ++i) steps.push_back({kActions[pick(dice)].first, ""});
        if (const char* replay = std::getenv("TAMRI_ACUPOINT_REPLAY")) steps = parse_run(replay);
        const std::size_t reached = run(steps);
        if (reached == steps.size()) continue;
        const std::vector<std::string> first = faults;
        steps.resize(reached + 1);
        const std::vector<Step> found = shortest(steps, [&](const std::vector<Step>& some) {
            std::vector<Step> copy = some;
            return run(copy) < copy.size();
        });
        ADD_FAILURE() << of << ", seed " << seed << ", step " << reached + 1 << ": " << join(first, "; ")
                      << "\nthe shortest run found that shows it:" << listing(found);
    }
}
}  // namespace
}  // namespace tamri
