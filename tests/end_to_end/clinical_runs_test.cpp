// Runs of a learner's and a host's mixed actions in the pathology and trigger-point scenes, against a model of what
// must then be shown.
//
// In the pathology scene ("medical", "medical_part") the model keeps the record on view, the specimen, the modes of
// the toolbar and, for each step that can be undone, what was seen before it. At every step: the viewer's controls and
// its own picking are away exactly while a record or the specimen holds the screen; what a record closed stays hidden
// and out of the layer menu's reach while it is on view, and comes back when it is left, with what it showed hidden
// again; a structure that looks selected is in the selection and the info panel names the last one picked or is gone;
// the hide and fade buttons tell the last one picked, isolate and multi-select are lit as the model says, undo can be
// pressed while there is a step to undo and brings back what was seen before that step; every layer button's bar
// and picture say how much of its group is on view. What the host hears agrees: "clickPathology" for the cases button
// only, a "reset" with each record, and no pick while picking is off. Leaving a record leaves nothing to undo: its
// steps belong to the record, as those before it belong to the reset that began it.
//
// In the trigger-point scene ("cfd", "new_cfd") the model keeps the point on view, the step of the four-state muscle
// view, the two-state muscle view, the pain areas and the skin. At every step: only the point's spheres show, and the
// caption names it; its muscle is selected and the muscles over it are hidden; the buttons read and are lit as the
// model says, with the pain areas shown exactly while their button is lit; the host hears "cfd" with the record of the
// point searched ("cfd" only), "skinName" with the region tapped ("new_cfd" only), never "reset", and no pick.
//
// In both, the authoring keys change nothing in an ordinary build: neither the screen nor the stored rows.
//
// The ordinary suite runs a short round on each content, the thorough one a long round; to run others:
//
//   TAMRI_CLINICAL_STEPS=400 TAMRI_CLINICAL_SEED=9 build/bin/test-end_to_end --gtest_filter='ClinicalRuns.*'
//
// A failure gives the seed and the shortest run found that still shows it, in the form that TAMRI_CLINICAL_REPLAY
// takes to run it again (with TAMRI_CLINICAL_CONTENT naming the content of the failing round); TAMRI_CLINICAL_TRACE=1
// lists the steps as they are run.
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <set>

#include "controls/layer_menu.hpp"
#include "controls/picker.hpp"
#include "core/global_state.hpp"
#include "core/host_text.hpp"
#include "core/json.hpp"
#include "data/repository.hpp"
#include "end_to_end/seeded_run.hpp"
#include "end_to_end/viewer_test.hpp"
#include "engine/base/error.hpp"
#include "engine/base/text.hpp"
#include "engine/rays/collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/workers.hpp"
#include "engine/ui/interface.hpp"
#include "engine/ui/phrase.hpp"
#include "modules/pathology/pathology.hpp"
#include "modules/shared_steps.hpp"
#include "modules/trigger_points/trigger_points.hpp"
#include "viewer/model.hpp"
#include "viewer/scene_models.hpp"

namespace tamri {
namespace {

constexpr const char* kInjuries = "BL0100001";  // "medical"
constexpr const char* kAbdomen = "BL0100002";   // "medical_part"
constexpr const char* kByName = "CF0100001";    // "cfd"
constexpr const char* kByRegion = "CF0100002";  // "new_cfd"
/// Longer than a double tap's gap and than the layer menu's pause between two looks at what is on view.
constexpr int kSettleFrames = 40;
/// The viewer's own controls, which give way to a record or the specimen.
const char* const kControls[] = {"ResetButton", "UndoButton",   "MultiSelectButton", "SplitButton", "PenButton",
                                 "MoreButton",  "SearchButton", "PathologyButton",   "HideButton",  "IsolateButton"};

using Step = RunStep;

/// Whether each structure is shown, and its look: what an undo must bring back.
struct Seen {
    std::map<std::string, std::pair<bool, std::string>> structures;  ///< shown, look
};

struct ClinicalRuns : ViewerTest {
    using ViewerTest::back, ViewerTest::frames, ViewerTest::host, ViewerTest::key, ViewerTest::look, ViewerTest::open,
        ViewerTest::tap, ViewerTest::tap_at, ViewerTest::until, ViewerTest::widget;

    std::string content = kInjuries;
    std::mt19937 dice;
    std::vector<std::string> faults;

    // The content's data.
    std::vector<std::string> records;  ///< the host's pathology records, as it sends them
    std::vector<std::string> regions;  ///< the skin regions that a host names
    std::map<std::string, bool> initially;

    // The model of the pathology scene.
    struct Undone {
        Seen seen;
        bool isolated = false;
    };
    struct Medical {
        bool viewing = false;              ///< a record holds the screen, readable or not
        std::optional<pathology> last;     ///< the last readable record, which leaving undoes
        std::optional<pathology> closing;  ///< the record whose closed structures are closed
        bool host_changed = false;         ///< the host's own commands changed structures while it was on view
        bool specimen = false;
        bool multi = false, isolated = false;
        std::vector<Undone> stack;
    } med;

    // The model of the trigger-point scene.
    struct Points {
        std::string shown;   ///< the point whose spheres show
        std::string listed;  ///< the point whose lists the muscle views use
        int step = 0;        ///< of the four-state view
        bool muscle = false, pain = true, skin = true;
        bool solo = true;      ///< the listed point's other muscles show
        bool buttons = false;  ///< "new_cfd": the muscle and pain buttons are out
        bool reset = false;    ///< the structures were reset in this step
    } cfd;

    bool trigger_points() const { return content == kByName || content == kByRegion; }
    bool by_region() const { return content == kByRegion; }

    void fault(const std::string& what) { faults.push_back(what); }
    void expect(bool holds, const std::string& what) {
        if (!holds) fault(what);
    }

    // Opening

    void open_scene(bool afresh) {
        if (afresh) {
            start();
        } else if (driver) {
            back();
        }
        open(content);
        until([this] {
            return !workers().busy() && PublicClass::appstate == App_State::Running &&
                   (!trigger_points() || CFDControll::instance->qiuP);
        });
        frames(kSettleFrames);
        events.clear();
        read_content();
        med = {};
        cfd = {};
    }

    void read_content() {
        initially.clear();
        for (const Model* model : SceneModels::instance->Get_scope_models())
            initially[model->name()] = model->node().active_in_hierarchy();
        if (!records.empty() || !regions.empty()) return;
        for (const tamri::services::CatalogueEntry& entry : services().catalogue()) {
            if (entry.id() != content || entry.lists.empty()) continue;
            const Json lists = parse_json(tamri::services::fetch(entry.lists));
            for (const Json& one : lists.value("pathologies", Json::array()))
                records.push_back(json_text(one["record"]));
            const Json named = lists.value("regions", Json::object());
            for (const auto& [name, region] : named.items()) regions.push_back(name);
        }
    }

    // Looking

    std::map<std::string, Json> widgets() {
        std::map<std::string, Json> found;
        const Json answer = look();
        for (const Json& one : answer["widgets"]) found.emplace(one["name"], one);
        return found;
    }

    static Model* model(const std::string& name) { return SceneModels::instance->GetModel(name); }
    static bool shown(const std::string& name) {
        const Model* found = model(name);
        return found && found->node().active_in_hierarchy();
    }
    static std::vector<std::string> selection() {
        std::vector<std::string> names;
        for (const Model* one : living(SceneModels::instance->getSelects())) names.push_back(one->name());
        return names;
    }

    Seen observe() {
        Seen seen;
        const Json answer = look();
        // Each as it is itself, also while the specimen has the body away.
        for (const Json& one : answer["structures"]) {
            const Model* found = model(one["name"]);
            seen.structures[one["name"]] = {found ? found->node().active() : one["shown"].get<bool>(), one["look"]};
        }
        return seen;
    }

    /// A structure that looks selected is in the selection, and the info panel names the last one picked or is gone.
    void check_selection(const Json& answer) {
        const auto chosen = selection();
        const std::set<std::string> selected(chosen.begin(), chosen.end());
        for (const Json& one : answer["structures"]) {
            const std::string name = one["name"];
            if (one["shown"] == true && one["look"] == "selected")
                expect(selected.contains(name), name + " looks selected but is not");
            if (one["shown"] == true && selected.contains(name)) {
                expect(one["look"] == "selected" || one["look"] == "translucent",
                       name + " is selected but looks " + one["look"].get<std::string>());
            }
        }
        const Json& info = answer["info"];
        const bool named = !info.is_null() && info["shown"] == true && (info["name"] != "" || info["english"] != "");
        if (chosen.empty()) {
            expect(!named, "nothing is selected, yet the info panel names " + info.value("name", ""));
        } else if (named) {
            const ModelInfo* texts = PublicClass::info_of(chosen.back());
            if (texts && !texts->Chinese.empty()) {
                expect(info["name"] == texts->Chinese || info["english"] == texts->English,
                       "the info panel names " + info["name"].get<std::string>() + ", not " + chosen.back());
            }
        }
    }

    // The pathology scene

    static std::vector<RightMenuItem*> layer_buttons() {
        Node* menu = find_node("RightMenuManager", Inactive::Include);
        return menu ? menu->all_in_tree<RightMenuItem>(Inactive::Include) : std::vector<RightMenuItem*>();
    }

    void check_medical() {
        const Json answer = look();
        std::map<std::string, Json> seen;
        for (const Json& one : answer["widgets"]) seen.emplace(one["name"], one);
        const auto lit = [&](const char* name) -> std::optional<bool> {
            const auto found = seen.find(name);
            return found == seen.end() ? std::nullopt : std::optional(found->second.value("on", false));
        };
        const bool away = med.viewing || med.specimen;

        // The controls and the picking give way together.
        for (const char* name : kControls) {
            if (away) expect(!seen.contains(name), fmt::format("{} shows while the body is not the learner's", name));
        }
        if (!away) expect(seen.contains("ResetButton"), "the controls are away, and nothing holds the screen");
        for (const RightMenuItem* button : layer_buttons()) {
            if (away) expect(!seen.contains(button->name()), "the layer button " + button->name() + " shows");
        }
        expect(XT_TouchContorl::Instance->isacuSkin == !away,
               fmt::format("taps pick structures{}", away ? " while the body is not the learner's" : " no longer"));
        expect(PathologyControll::instance->body_is_away() == med.specimen,
               med.specimen ? "the specimen went by itself" : "the body is away");
        if (med.specimen) return;

        // What a record closed is out of sight and out of the menu's reach.
        const std::set<std::string> closed =
            med.viewing && med.closing ? split_set(med.closing->close_model) : std::set<std::string>();
        for (const Model* one : SceneModels::instance->Get_scope_models()) {
            const bool is_closed = closed.contains(one->name());
            expect(one->isIgnore == is_closed,
                   fmt::format("{} is {}", one->name(), is_closed ? "open to the layer menu" : "closed"));
            // The host may select one, or bring back all that "hide rest" took away.
            if (is_closed && !med.host_changed)
                expect(!one->node().active_in_hierarchy(), one->name() + " shows, and the record closed it");
        }

        check_selection(answer);
        const auto chosen = selection();
        const std::string last = chosen.empty() ? "" : chosen.back();
        const Model* picked = last.empty() ? nullptr : model(last);
        const bool last_hidden = picked && !picked->node().active_in_hierarchy();
        const bool last_faded = picked && picked->isTranslucent;
        if (const auto hide = lit("HideButton")) expect(*hide == last_hidden, "the hide button is not true");
        if (const auto fade = lit("TranslucentButton")) {
            expect(*fade == last_faded, "the fade button is not true");
            expect(seen.at("TranslucentButton")["enabled"] == !last_hidden,
                   "the fade button can be pressed while hiding");
        }
        if (const auto isolated = lit("IsolateButton"))
            expect(*isolated == med.isolated, fmt::format("isolate is {}", *isolated ? "lit" : "not lit"));
        if (const auto multi = lit("MultiSelectButton"))
            expect(*multi == med.multi, fmt::format("multi-select is {}", *multi ? "lit" : "not lit"));
        if (seen.contains("UndoButton")) {
            expect(seen.at("UndoButton")["enabled"] == !med.stack.empty(),
                   fmt::format("undo can{} be pressed with {} steps to undo",
                               seen.at("UndoButton")["enabled"] == true ? "" : "not", med.stack.size()));
        }

        // Each layer button shows how much of its group is on view.
        for (const RightMenuItem* button : layer_buttons()) {
            // A button that is away does not look.
            if (!button->node().active_in_hierarchy()) continue;
            const RightMenuGroup& group = button->rmg;
            int level = group.minlayerNo;
            for (const auto& [number, layer] : group.layers) {
                const bool any = std::ranges::any_of(living(layer.models), [](const Model* one) {
                    return one->node().active_in_hierarchy() && !one->isSeleted;
                });
                if (any && number > group.minlayerNo) level = number;
            }
            const float amount = group.maxlayerNo > 0 ? static_cast<float>(level) / group.maxlayerNo : 0;
            expect(std::abs(button->blueImgeTf->amount() - amount) < 1e-4f,
                   fmt::format("the layer button {} shows {} of its group, which is {}", button->name(),
                               button->blueImgeTf->amount(), amount));
            const TexturePtr& picture = level == group.minlayerNo ? group.addImage : group.removeImage;
            expect(button->image->texture() == picture,
                   fmt::format("the layer button {} has the picture of {}", button->name(),
                               level == group.minlayerNo ? "a group on view" : "a group away"));
        }
    }

    static std::set<std::string> split_set(const std::string& list) {
        std::set<std::string> names;
        for (const std::string& name : split(list, ',')) {
            if (!name.empty()) names.insert(name);
        }
        return names;
    }

    /// After an undo: as before the step undone, with nothing selected.
    void compare_undo(const Seen& was) {
        const Seen now = observe();
        int differences = 0;
        for (auto [name, one] : was.structures) {
            if (one.second == "selected") one.second = "normal";
            const auto found = now.structures.find(name);
            if (found == now.structures.end() || found->second == one || differences++ >= 3) continue;
            fault(fmt::format("after an undo {} is {} {}, was {} {}", name, found->second.first ? "shown" : "hidden",
                              found->second.second, one.first ? "shown" : "hidden", one.second));
        }
        expect(selection().empty(), "after an undo " + join(selection(), ",") + " are still selected");
    }

    /// After a reset, or a record that begins with one: every structure as it was at the start.
    void compare_start(const std::set<std::string>& except, const std::string& after) {
        int differences = 0;
        for (const Model* one : SceneModels::instance->Get_scope_models()) {
            if (except.contains(one->name())) continue;
            const bool was = initially[one->name()];
            if (one->node().active_in_hierarchy() == was || differences++ >= 3) continue;
            fault(fmt::format("after {}, {} is {}", after, one->name(), was ? "hidden" : "shown"));
        }
        expect(selection().empty(), "after " + after + ", " + join(selection(), ",") + " are still selected");
    }

    // The trigger-point scene

    static CFDControll& points() { return *CFDControll::instance; }

    std::vector<Node*> skin_nodes() const {
        std::vector<Node*> nodes;
        if (by_region()) {
            if (Node* root = find_node("ChuFaDian20", Inactive::Include)) {
                for (Node* region : root->tree(Inactive::Include)) {
                    if (region->child_count() == 0) nodes.push_back(region);
                }
            }
        } else if (Node* skin = find_node("skin", Inactive::Include)) {
            nodes.push_back(skin);
        }
        return nodes;
    }

    static const TriggerSubmodel* record_of(const std::string& sphere) {
        Node* node = first_named(points().qiu, sphere);
        const CFDData* data = node ? node->get<CFDData>() : nullptr;
        return data && data->triggerSubmodel ? &*data->triggerSubmodel : nullptr;
    }

    void check_points() {
        CFDControll& p = points();
        const auto seen = widgets();
        const auto lit = [&](const char* name) -> std::optional<bool> {
            const auto found = seen.find(name);
            return found == seen.end() ? std::nullopt : std::optional(found->second.value("on", false));
        };
        for (const Node* sphere : p.qiu) {
            const bool on = sphere->name() == cfd.shown;
            expect(sphere->active() == on, fmt::format("the sphere {} {}", sphere->name(), on ? "is away" : "shows"));
            if (sphere->child_count() > 0) {
                expect(sphere->child(sphere->child_count() - 1).active() == cfd.pain,
                       fmt::format("the pain area of {} {}", sphere->name(), cfd.pain ? "is away" : "shows"));
            }
        }
        const TriggerSubmodel* point = cfd.shown.empty() ? nullptr : record_of(cfd.shown);
        const auto caption = seen.find("PointCaption");
        const std::string text = caption == seen.end() ? "" : caption->second["text"].get<std::string>();
        if (point) {
            expect(text == (ui::uses_english() ? point->en_name : point->ch_name),
                   fmt::format("the caption reads \"{}\" for {}", text, cfd.shown));
        } else {
            expect(p.shows_point() == false, "a point is said to show, and none does");
        }

        if (const auto pain = lit("PainAreaButton"))
            expect(*pain == cfd.pain, fmt::format("the pain button is {}", *pain ? "lit" : "not lit"));
        if (by_region()) {
            expect(seen.contains("MuscleButton") == cfd.buttons && seen.contains("PainAreaButton") == cfd.buttons,
                   fmt::format("the point's buttons are {}", cfd.buttons ? "away" : "out"));
            if (const auto muscle = lit("MuscleButton"))
                expect(*muscle == cfd.muscle, fmt::format("the muscle button is {}", *muscle ? "lit" : "not lit"));
        } else if (seen.contains("MuscleStepButton")) {
            const std::string reads = seen.at("MuscleStepButton")["text"];
            expect(reads == p.newmuscleUI[cfd.step].caption.text(),
                   fmt::format("the muscle step button reads \"{}\" at step {}", reads, cfd.step));
        }
        for (const Node* skin : skin_nodes()) {
            expect(skin->active() == cfd.skin, fmt::format("{} {}", skin->name(), cfd.skin ? "is away" : "shows"));
        }
        expect(XT_TouchContorl::Instance->isacuSkin == false, "taps pick structures among the trigger points");

        // The point's muscle is selected, those over it are away, and the others as the views have left them.
        const TriggerSubmodel* listed = cfd.listed.empty() ? nullptr : record_of(cfd.listed);
        if (point && listed == point) {
            for (const std::string& name : split(point->height_muscle, ',')) {
                if (const Model* one = model(name))
                    expect(one->node().active_in_hierarchy() && one->isSeleted, name + " is not selected");
            }
            for (const std::string& name : split(point->hide_muscle, ','))
                expect(!shown(name), name + " covers the point");
            for (const std::string& name : split(point->hide_showsolo, ',')) {
                if (!model(name) || !initially[name]) continue;
                expect(shown(name) == cfd.solo, fmt::format("{} {}", name, cfd.solo ? "is away" : "shows"));
            }
        }
        if (cfd.reset) compare_start({}, "a reset");
        check_selection(look());
    }

    /// What the host heard in a step: `wanted` are the names that it must hear, each once, of those that the check
    /// follows.
    void check_events(const std::multiset<std::string>& wanted, const std::string& target) {
        static const std::set<std::string> kFollowed{"clickPathology", "reset", "cfd", "skinName", "model"};
        const std::string& point = target;
        const std::string& region = target;
        std::multiset<std::string> expected = wanted, heard;
        const bool picked = expected.erase("picked") > 0, may_pick = expected.erase("model") > 0;
        int picks = 0;
        for (const Json& event : std::exchange(events, {})) {
            const std::string name = event.value("name", "");
            if (!kFollowed.contains(name)) continue;
            if (name == "model" && (picked || may_pick)) {
                ++picks;
                continue;
            }
            heard.insert(name);
            const Json& data = event["data"];
            if (name == "cfd") {
                const Json record = parse_json(ToMyString(data.at("CFDMessage").get<std::string>()));
                expect(
                    record.value("trigger_no", Json("")) == point,
                    fmt::format("the host heard of {}, not {}", json_text(record.value("trigger_no", Json())), point));
            } else if (name == "skinName") {
                expect(data == Json{{"skinName", region}}, "the host heard of the region " + json_text(data));
            }
        }
        expect(!picked || picks > 0, "the host was not told of the pick");
        expect(heard == expected, fmt::format("the host heard {} and should have heard {}",
                                              join(std::vector(heard.begin(), heard.end()), ","),
                                              join(std::vector(expected.begin(), expected.end()), ",")));
    }

    // Doing

    /// A point at which a tap meets that structure first, if its centre is one.
    std::optional<Vec2> reach(const std::string& name) {
        const Model* found = model(name);
        const Camera* camera = Camera::main();
        if (!found || !camera || !found->node().active_in_hierarchy() || !found->node().get<Collider>())
            return std::nullopt;
        const Vec3 centre = camera->world_to_screen(found->node().require<Collider>().world_bounds().centre());
        const Vec2 point{centre.x, centre.y}, size = screen().size();
        if (centre.z <= 0 || point.x < 1 || point.y < 1 || point.x > size.x - 1 || point.y > size.y - 1 ||
            ui::hit(point)) {
            return std::nullopt;
        }
        const auto hit = cast_ray(*camera, point);
        if (!hit || hit->node != &found->node()) return std::nullopt;
        return point;
    }

    std::string some_structure() {
        std::vector<std::string> names;
        for (const Model* one : SceneModels::instance->Get_scope_models()) {
            if (one->node().active_in_hierarchy()) names.push_back(one->name());
        }
        for (int tries = 0; tries < 20 && !names.empty(); ++tries) {
            const std::string& name = names[std::uniform_int_distribution<std::size_t>(0, names.size() - 1)(dice)];
            if (reach(name)) return name;
        }
        return "";
    }

    bool tap_if_enabled(const std::string& name) {
        const Json found = widget(name);
        if (found.is_null() || found["enabled"] != true) return false;
        tap(name);
        return true;
    }

    /// The stored rows that the authoring keys could write.
    static std::string stored_rows() {
        std::string rows;
        for (const TriggerSubmodel& row : read_table<TriggerSubmodel>()) rows += json_text(to_json_value(row));
        for (const binglicamera& row : read_table<binglicamera>()) rows += json_text(to_json_value(row));
        return rows;
    }

    std::vector<Step> random_steps(int count);
    std::size_t run(std::vector<Step>& steps);
    bool fails(const std::vector<Step>& steps, const std::string& kind);
    void round(const std::string& of, int seed, int count);
};

// The actions, and what each does to the model. Each gives the names of the events that the host must hear.

struct Action {
    const char* name;
    int weight_medical, weight_points;
    std::function<std::string(ClinicalRuns&)> choose;
    std::function<std::multiset<std::string>(ClinicalRuns&, const std::string&)> act;
};

using Heard = std::multiset<std::string>;

std::string pick_one(ClinicalRuns& run, const std::vector<std::string>& from) {
    if (from.empty()) return "";
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(run.dice)];
}

std::string any_structure(ClinicalRuns& run) {
    return run.some_structure();
}

Heard tap_region(ClinicalRuns& run, const std::string& region);

Heard tap_structure_once(ClinicalRuns& run, const std::string& name) {
    // A region of the skin is the trigger points' own.
    if (const Node* node = name.empty() ? nullptr : find_node(name); node && node->tag() == "chufadianskin")
        return tap_region(run, name);
    const auto point = name.empty() ? std::nullopt : run.reach(name);
    if (!point) return {};
    const bool picks = !run.trigger_points() && !run.med.viewing && !run.med.specimen;
    const auto before = ClinicalRuns::selection();
    run.tap_at(*point);
    run.frames(kSettleFrames);
    if (!picks) {
        run.expect(ClinicalRuns::selection() == before, "a tap on " + name + " changed the selection");
        return {};
    }
    // A tap on one that is selected lets go of it, and the host is then told nothing.
    if (std::ranges::count(before, name) > 0) return {"model"};
    run.expect(std::ranges::count(ClinicalRuns::selection(), name) > 0, "a tap on " + name + " did not select it");
    return {"picked"};
}

std::string by_button_or_host(ClinicalRuns& run) {
    return std::bernoulli_distribution(0.4)(run.dice) ? "host" : "button";
}

/// The tools on the selection: each stores an undo step when it acts at all.
std::function<Heard(ClinicalRuns&, const std::string&)> selection_tool(const char* button, const char* command) {
    return [=](ClinicalRuns& run, const std::string& by) -> Heard {
        if (run.trigger_points()) return {};
        const Seen before = run.observe();
        const bool isolated = run.med.isolated;
        const bool had_selection = !ClinicalRuns::selection().empty();
        if (by == "host") {
            run.host(command);
            run.med.host_changed = true;
        } else if (!run.tap_if_enabled(button)) {
            return {};
        }
        run.frames(kSettleFrames);
        if (std::string_view(button) == "IsolateButton") {
            // Only the start of an isolation can be undone; a lit button ends it in any case.
            if (run.med.isolated) {
                run.med.isolated = false;
            } else if (had_selection) {
                run.med.isolated = true;
                run.med.stack.push_back({before, isolated});
            }
            return {};
        }
        run.med.stack.push_back({before, isolated});
        return {};
    };
}

Heard undo(ClinicalRuns& run, const std::string&) {
    if (run.trigger_points() || !run.tap_if_enabled("UndoButton")) return {};
    run.frames(2);
    if (run.med.stack.empty()) {
        run.fault("undo could be pressed with nothing to undo");
        return {};
    }
    const ClinicalRuns::Undone was = run.med.stack.back();
    run.med.stack.pop_back();
    run.med.isolated = run.med.isolated && was.isolated;
    run.compare_undo(was.seen);
    run.frames(kSettleFrames);
    return {};
}

Heard reset(ClinicalRuns& run, const std::string&) {
    if (run.widget("ResetButton").is_null()) return {};
    run.tap("ResetButton");
    run.frames(kSettleFrames);
    if (run.trigger_points()) {
        ClinicalRuns::Points& w = run.cfd;
        // The module's reset, and then the way back to the skin.
        if (w.muscle) w.solo = false;
        w.muscle = false;
        if (run.by_region()) w.pain = true;
        w.shown = w.listed = "";
        w.skin = true;
        w.step = 0;
        w.buttons = false;
        w.reset = true;
        return {};
    }
    run.med.stack.clear();
    run.med.multi = run.med.isolated = false;
    run.compare_start({}, "a reset");
    return {"reset"};
}

std::string any_layer(ClinicalRuns& run) {
    std::vector<std::string> names;
    for (const RightMenuItem* button : ClinicalRuns::layer_buttons()) names.push_back(button->name());
    return pick_one(run, names);
}

Heard peel_layer(ClinicalRuns& run, const std::string& name) {
    const Json found = name.empty() ? Json() : run.widget(name);
    if (found.is_null() || found["covered"] == true) return {};
    const Seen before = run.observe();
    // One that the menu scrolls away cannot be reached.
    try {
        run.tap(name);
    } catch (const Error&) {
        return {};
    }
    run.med.stack.push_back({before, run.med.isolated});
    run.frames(kSettleFrames);
    return {};
}

Heard multi_select(ClinicalRuns& run, const std::string&) {
    if (run.widget("MultiSelectButton").is_null()) return {};
    run.tap("MultiSelectButton");
    run.med.multi = !run.med.multi;
    run.frames(2);
    return {};
}

std::string two_structures(ClinicalRuns& run) {
    // The host's list may name what a record closed.
    if (run.med.closing && std::bernoulli_distribution(0.3)(run.dice))
        return pick_one(run, split(run.med.closing->close_model, ','));
    const std::string first = run.some_structure(), second = run.some_structure();
    return first.empty() || second.empty() || std::bernoulli_distribution(0.5)(run.dice) ? first : first + "," + second;
}

Heard host_select(ClinicalRuns& run, const std::string& names) {
    if (run.trigger_points() || names.empty()) return {};
    run.host("selectModels", names);
    run.med.host_changed = true;
    if (contains(names, ",")) run.med.multi = true;
    run.frames(2);
    return {};
}

Heard ask_for_cases(ClinicalRuns& run, const std::string&) {
    for (const char* name : {"PathologyButton", "PartSearchButton"}) {
        if (run.widget(name).is_null()) continue;
        run.tap(name);
        return {"clickPathology"};
    }
    return {};
}

std::string any_record(ClinicalRuns& run) {
    if (std::bernoulli_distribution(0.1)(run.dice)) return "broken";
    return std::to_string(std::uniform_int_distribution<std::size_t>(0, run.records.size() - 1)(run.dice));
}

Heard show_record(ClinicalRuns& run, const std::string& which) {
    if (run.trigger_points() || run.records.empty()) return {};
    const bool broken = which == "broken";
    const std::string text = broken ? "{\"pat_no\": " : run.records.at(std::stoul(which) % run.records.size());
    run.host("showPathology", text);
    run.frames(kSettleFrames);
    ClinicalRuns::Medical& w = run.med;
    w.viewing = true;
    w.stack.clear();
    w.multi = w.isolated = false;
    w.closing.reset();
    w.host_changed = false;
    if (broken) return {"reset"};
    const pathology record = from_json_text<pathology>(text);
    w.last = w.closing = record;
    if (w.specimen) return {"reset"};
    std::set<std::string> changed = ClinicalRuns::split_set(record.close_model);
    for (const std::string& name : ClinicalRuns::split_set(record.hide_model)) {
        changed.insert(name);
        run.expect(!ClinicalRuns::shown(name), name + " shows, and the record hides it");
    }
    for (const std::string& name : ClinicalRuns::split_set(record.open_model)) {
        changed.insert(name);
        run.expect(ClinicalRuns::shown(name), name + " is hidden, and the record shows it");
    }
    run.compare_start(changed, "a record");
    return {"reset"};
}

Heard leave_record(ClinicalRuns& run, const std::string&) {
    if (run.trigger_points()) return {};
    run.host("backMedical");
    run.frames(kSettleFrames);
    ClinicalRuns::Medical& w = run.med;
    if (std::exchange(w.viewing, false)) w.stack.clear();
    w.closing.reset();
    if (!w.last || w.specimen) return {};
    // What the record closed comes back, what it showed goes, what it hid is as it was at the start.
    for (const std::string& name : ClinicalRuns::split_set(w.last->close_model)) {
        if (ClinicalRuns::model(name)) run.expect(ClinicalRuns::shown(name), name + " stays closed");
    }
    for (const std::string& name : ClinicalRuns::split_set(w.last->open_model))
        run.expect(!ClinicalRuns::shown(name), name + " stays, and the record is left");
    for (const std::string& name : ClinicalRuns::split_set(w.last->hide_model)) {
        if (ClinicalRuns::model(name)) {
            run.expect(ClinicalRuns::shown(name) == run.initially[name],
                       fmt::format("{} is {} after the record", name, run.initially[name] ? "hidden" : "shown"));
        }
    }
    return {};
}

Heard show_specimen(ClinicalRuns& run, const std::string&) {
    if (run.trigger_points() || run.med.specimen || run.widget("MoreButton").is_null()) return {};
    run.tap("MoreButton");
    run.frames(2);
    if (run.widget("SpecimenButton").is_null()) {
        run.tap("SettingPanelClose");
        return {};
    }
    run.tap("SpecimenButton");
    run.until([] { return bool(PathologyControll::instance->pathologyModel) && !workers().busy(); });
    run.frames(kSettleFrames);
    run.med.specimen = true;
    return {};
}

Heard close_specimen(ClinicalRuns& run, const std::string&) {
    if (run.trigger_points() || run.widget("SpecimenClose").is_null()) return {};
    run.tap("SpecimenClose");
    run.frames(kSettleFrames);
    run.med.specimen = false;
    return {};
}

// Trigger points

std::string any_point(ClinicalRuns& run) {
    if (std::bernoulli_distribution(0.1)(run.dice)) return "nowhere";
    std::vector<std::string> names;
    for (const Node* sphere : ClinicalRuns::points().qiu) names.push_back(sphere->name());
    return pick_one(run, names);
}

/// The four-state view's step, as the button takes it.
void step_muscle_view(ClinicalRuns::Points& w) {
    w.step = (w.step + 1) % 4;
    if (w.step == 0) w.skin = true;
    if (w.step == 1) w.skin = false;
    if (w.step == 2) w.solo = false;
    if (w.step == 3) w.solo = true;
}

Heard search(ClinicalRuns& run, const std::string& name) {
    if (!run.trigger_points()) return {};
    run.host("search", name);
    run.frames(kSettleFrames);
    ClinicalRuns::Points& w = run.cfd;
    if (run.by_region()) w.buttons = true;
    w.muscle = false;
    w.skin = true;
    w.step = 0;
    w.shown = "";
    const bool found = first_named(ClinicalRuns::points().qiu, name) != nullptr;
    if (!found) return {};
    w.listed = w.shown = name;
    w.solo = true;
    w.step = 0;
    step_muscle_view(w);
    step_muscle_view(w);
    return run.by_region() || !ClinicalRuns::record_of(name) ? Heard() : Heard{"cfd"};
}

Heard press_step(ClinicalRuns& run, const std::string&) {
    if (!run.trigger_points() || run.widget("MuscleStepButton").is_null()) return {};
    run.tap("MuscleStepButton");
    run.frames(2);
    step_muscle_view(run.cfd);
    return {};
}

Heard press_muscle(ClinicalRuns& run, const std::string&) {
    if (!run.trigger_points() || run.widget("MuscleButton").is_null()) return {};
    run.tap("MuscleButton");
    run.frames(2);
    run.cfd.muscle = !run.cfd.muscle;
    run.cfd.solo = run.cfd.muscle;
    return {};
}

Heard press_pain(ClinicalRuns& run, const std::string&) {
    if (!run.trigger_points() || run.widget("PainAreaButton").is_null()) return {};
    run.tap("PainAreaButton");
    run.frames(2);
    run.cfd.pain = !run.cfd.pain;
    return {};
}

std::string any_region(ClinicalRuns& run) {
    return pick_one(run, run.regions);
}

/// One that a tap can reach, if the dice find one.
std::string reachable_region(ClinicalRuns& run) {
    for (int tries = 0; tries < 20; ++tries) {
        const std::string name = any_region(run);
        if (!name.empty() && run.reach(name)) return name;
    }
    return any_region(run);
}

Heard tap_region(ClinicalRuns& run, const std::string& region) {
    if (!run.by_region() || region.empty()) return {};
    const auto point = run.reach(region);
    if (!point || find_node(region)->tag() != "chufadianskin") return {};
    run.tap_at(*point);
    run.frames(kSettleFrames);
    ClinicalRuns::Points& w = run.cfd;
    w.shown = "";
    w.skin = true;
    w.step = 0;
    return {"skinName"};
}

Heard back_to_skin(ClinicalRuns& run, const std::string& region) {
    if (!run.trigger_points()) return {};
    run.host("backCFDskin", region);
    run.frames(kSettleFrames);
    if (!run.by_region()) return {};
    ClinicalRuns::Points& w = run.cfd;
    w.pain = true;
    w.buttons = false;
    w.shown = "";
    w.skin = true;
    w.step = 0;
    w.reset = true;
    return {};
}

Heard turn(ClinicalRuns& run, const std::string&) {
    if (!run.widget("TurnButton").is_null()) run.tap("TurnButton");
    run.frames(kSettleFrames);
    return {};
}

// Both

Heard switch_language(ClinicalRuns& run, const std::string&) {
    run.host("languageType", ui::uses_english() ? "zh" : "en");
    run.frames(2);
    return {};
}

Heard leave_and_return(ClinicalRuns& run, const std::string&) {
    const bool english = ui::uses_english();
    run.open_scene(false);
    run.expect(ui::uses_english() == english, "the language changed on the way back");
    return {};
}

Heard restart(ClinicalRuns& run, const std::string&) {
    run.open_scene(true);
    return {};
}

/// Keys that serve the authors of a content: an ordinary build takes none of them.
Heard authoring_keys(ClinicalRuns& run, const std::string&) {
    const std::string rows = ClinicalRuns::stored_rows();
    const Json before = run.look();
    for (const char* name : {"H", "N", "L", "B", "S", "Q", "C", "I"}) run.key(name);
    run.frames(kSettleFrames);
    const Json now = run.look();
    run.expect(now["structures"] == before["structures"], "an authoring key changed the structures");
    run.expect(now["camera"] == before["camera"], "an authoring key moved the camera");
    run.expect(ClinicalRuns::stored_rows() == rows, "an authoring key wrote the stored rows");
    return {};
}

const std::vector<Action>& actions() {
    static const std::vector<Action> table{
        {"tap", 12, 4, any_structure, tap_structure_once},
        {"hide", 6, 0, by_button_or_host, selection_tool("HideButton", "hideSel")},
        {"fade", 4, 0, by_button_or_host, selection_tool("TranslucentButton", "alphaSel")},
        {"isolate", 3, 0, by_button_or_host, selection_tool("IsolateButton", "singleShow")},
        {"hide-rest", 2, 0, by_button_or_host, selection_tool("HideOther", "hideOther")},
        {"undo", 10, 0, {}, undo},
        {"reset", 3, 4, {}, reset},
        {"layer", 8, 0, any_layer, peel_layer},
        {"multi", 3, 0, {}, multi_select},
        {"select", 5, 0, two_structures, host_select},
        {"cases", 3, 0, {}, ask_for_cases},
        {"show", 8, 0, any_record, show_record},
        {"leave", 6, 0, {}, leave_record},
        {"specimen", 3, 0, {}, show_specimen},
        {"specimen-close", 3, 0, {}, close_specimen},
        {"search", 0, 14, any_point, search},
        {"step", 0, 8, {}, press_step},
        {"muscle", 0, 6, {}, press_muscle},
        {"pain", 0, 6, {}, press_pain},
        {"region", 0, 8, reachable_region, tap_region},
        {"skin", 0, 4, any_region, back_to_skin},
        {"turn", 0, 2, {}, turn},
        {"language", 2, 2, {}, switch_language},
        {"away", 1, 1, {}, leave_and_return},
        {"restart", 1, 1, {}, restart},
        {"keys", 1, 1, {}, authoring_keys},
    };
    return table;
}

const Action& action_named(const std::string& name) {
    return *std::ranges::find_if(actions(), [&](const Action& one) { return name == one.name; });
}

std::vector<Step> ClinicalRuns::random_steps(int count) {
    std::vector<int> weights;
    for (const Action& one : actions()) weights.push_back(trigger_points() ? one.weight_points : one.weight_medical);
    std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());
    std::vector<Step> steps;
    for (int i = 0; i < count; ++i) steps.push_back({actions()[pick(dice)].name, ""});
    return steps;
}

/// Runs the steps from a freshly opened scene, choosing their targets where they have none; gives the number run
/// before the first fault, or all of them.
std::size_t ClinicalRuns::run(std::vector<Step>& steps) {
    open_scene(false);
    faults.clear();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Action& action = action_named(steps[i].action);
        if (!steps[i].chosen && action.choose) steps[i].target = action.choose(*this);
        steps[i].chosen = true;
        frames(0);
        events.clear();
        cfd.reset = false;
        const Heard wanted = action.act(*this, steps[i].target);
        // The layer menu looks at what is on view twice a second.
        frames(kSettleFrames);
        if (std::getenv("TAMRI_CLINICAL_TRACE")) {
            std::cout << "step " << i + 1 << ": " << steps[i].action << " " << steps[i].target << " ->";
            for (const Json& event : events) std::cout << " " << event.value("name", "");
            std::cout << "\n";
        }
        // Who leaves the scene is told nothing of what ends with it.
        if (steps[i].action != "away" && steps[i].action != "restart") check_events(wanted, steps[i].target);
        trigger_points() ? check_points() : check_medical();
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

bool ClinicalRuns::fails(const std::vector<Step>& steps, const std::string& kind) {
    std::vector<Step> copy = steps;
    if (run(copy) == copy.size()) return false;
    return kind.empty() || std::ranges::any_of(faults, [&](const std::string& one) { return kind_of(one) == kind; });
}

/// The shortest run that still fails, by delta debugging, within a budget of replays.
std::vector<Step> shortest(std::vector<Step> steps, const std::function<bool(const std::vector<Step>&)>& fails) {
    int budget = setting("TAMRI_CLINICAL_REPLAYS", 40);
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
    return text + "\nreplayed by TAMRI_CLINICAL_REPLAY='" + run_text(steps) + "'";
}

void ClinicalRuns::round(const std::string& of, int seed, int count) {
    content = of;
    records.clear();
    regions.clear();
    dice.seed(static_cast<std::mt19937::result_type>(seed));
    std::vector<Step> steps = random_steps(count);
    if (const char* replay = std::getenv("TAMRI_CLINICAL_REPLAY")) steps = parse_run(replay);
    const std::size_t reached = run(steps);
    if (reached == steps.size()) return;
    const std::vector<std::string> first = faults;
    steps.resize(reached + 1);
    const std::vector<Step> found =
        shortest(steps, [&](const std::vector<Step>& some) { return fails(some, kind_of(first.front())); });
    fails(found, "");
    ADD_FAILURE() << of << ", seed " << seed << ", step " << reached + 1 << " of " << count << ": " << join(first, "; ")
                  << "\nthe shortest run found that shows it (" << join(faults, "; ") << "):" << listing(found);
}

TEST_F(ClinicalRuns, RecordsPointsAndTheToolsTellWhatShows) {
    // The ordinary suite takes short rounds; the thorough one long rounds of other steps.
    const bool long_run = setting("TAMRI_CLINICAL_LONG", 0) != 0;
    const int seed = setting("TAMRI_CLINICAL_SEED", long_run ? 2026 : 5);
    const int count = setting("TAMRI_CLINICAL_STEPS", long_run ? 300 : 30);
    const char* only = std::getenv("TAMRI_CLINICAL_CONTENT");
    int offset = 0;
    for (const char* of : {kInjuries, kAbdomen, kByName, kByRegion}) {
        if (!only || only == std::string_view(of)) round(of, seed + offset, count);
        ++offset;
    }
}

TEST_F(ClinicalRuns, RunsThatOnceWentWrongGoRight) {
    const std::pair<const char*, const char*> runs[] = {
        // The host hid the selection while a record was on view, and left it: undo brought back the fracture, and
        // took the femur away again.
        {kInjuries, "show 0;hide host;leave ;undo "},
        // The host left a record while the specimen stood in the body's place: the tools came back beside it.
        {kInjuries, "specimen ;leave "},
        // The specimen was closed while a record was on view: the tools came back over the record.
        {kAbdomen, "specimen ;show 2;specimen-close "},
        // A search for a name that no point bears brought the skin back, and the muscle step button still read the
        // step in which the muscles stand alone.
        {kByName, "search TrP_Masseter_L;search nowhere"},
    };
    for (const auto& [of, text] : runs) {
        content = of;
        records.clear();
        regions.clear();
        std::vector<Step> steps = parse_run(text);
        EXPECT_EQ(run(steps), steps.size()) << of << ": " << text << "\n" << join(faults, "\n");
    }
}

}  // namespace
}  // namespace tamri
