// Long runs of a learner's and a host's bookmark actions in the model scene, against a model of what each member keeps.
//
// The learner changes the view (picks, hides, fades, isolates, turns and zooms the camera, peels layers, switches
// multi-select and split mode, undoes, resets), saves views and start states, renames, deletes and restores bookmarks,
// opens and closes the panel and its edit mode, lists, restores and deletes the bookmarks of the older stores, and
// saves and restores the content's fixed state. The host opens the panel, names another member and the same one again,
// the bookmark service refuses, fails or answers late, and the viewer is started anew or the scene is left and opened
// again.
//
// The model keeps every row of the bookmark table, every record that the service holds, and the rows of both older
// stores. A row changes only by its own member's rename or delete, and a newer start state of a member takes the place
// of the older; a pull adds what the service holds of the member that is not here by key, nor by name among the
// member's rows. A push that the service refused or failed leaves what it holds as it was. At every step the table,
// the service's store and the older stores must be the model's; the panel must list exactly the member's bookmarks
// of the content (and those without a member), each under its letter, with a delete button exactly on those that are
// the member's and not fixed, in edit mode. A restore must show what was seen when the view was saved (the structures
// and their looks, the selection and the one picked last, the camera, multi-select and split mode), and after it the
// undo button, the selection tools, the mode buttons and the layer menu must tell the truth; an undo after a restore
// brings back the view as reset, and a notch of the wheel moves the camera a notch. The older kinds and the fixed state
// keep no order of the picks, nor the selection of what they hide. A start state comes back when the content opens.
// The panel tells the host "OpenMark" when it opens or a key closes it, and "CloseMark" when its button closes it, a
// restore closes it or the older ones are listed; a scene asks for the member with "get_mb_id".
//
// The ordinary suite runs 40 steps, the thorough one 400; to run others:
//
//   TAMRI_BOOKMARK_STEPS=300 TAMRI_BOOKMARK_SEED=9 build/bin/test-end_to_end --gtest_filter='BookmarkRuns.*'
//
// A failure gives the seed and the shortest run found that still shows it, in the form that TAMRI_BOOKMARK_REPLAY
// takes; TAMRI_BOOKMARK_TELL=1 lists each step as it is run.
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <set>

#include "controls/layer_menu.hpp"
#include "core/global_state.hpp"
#include "core/host_bridge.hpp"
#include "data/files.hpp"
#include "data/repository.hpp"
#include "end_to_end/seeded_run.hpp"
#include "end_to_end/viewer_test.hpp"
#include "engine/base/text.hpp"
#include "engine/rays/collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/workers.hpp"
#include "engine/ui/interface.hpp"
#include "viewer/orbit_rig.hpp"
#include "viewer/scene_models.hpp"
#include "viewer/scene_start.hpp"
#include "views/bookmarks/bookmarks.hpp"
#include "views/bookmarks/fixed_state.hpp"
#include "views/bookmarks/grouped_list.hpp"
#include "views/bookmarks/panel.hpp"
#include "views/scene_command.hpp"

namespace tamri {
namespace {

using Step = RunStep;

/// What the stand-in bookmark service keeps, read from its own file.
struct KeptBookmark {
    static constexpr const char* kKey = "place";
    std::string place, mb_id, listing, icon, mark;
};
BOOST_DESCRIBE_STRUCT(KeptBookmark, (), (place, mb_id, listing, icon, mark))

constexpr const char* kContent = "SA0101047";
constexpr float kCameraTolerance = 2e-3f;
const char* const kMembers[] = {"7", "8", "-1"};
/// Names a learner gives, and the letter that each is listed under.
const std::pair<const char*, const char*> kNames[] = {{"arm", "A"},  {"Zygoma", "Z"},   {"4th rib", "#"},
                                                      {"股骨", "G"}, {"Rib view", "R"}, {"Adam's apple", "A"}};

/// What a restore is answerable for.
struct View {
    std::map<std::string, std::pair<bool, std::string>> structures;  ///< shown, look
    std::vector<std::string> selection;                              ///< oldest first
    Vec3 eye{0}, pivot{0};
    bool multi = false, split = false;
};

struct Row {
    std::string member, name, type, mark, icon;
    auto operator<=>(const Row&) const = default;
};

std::string describe(const std::map<std::string, Row>& rows) {
    std::vector<std::string> all;
    for (const auto& [key, row] : rows) all.push_back(fmt::format("{}:{}/{}/{}", key, row.member, row.name, row.type));
    return "{" + join(all, " ") + "}";
}

struct OlderRow {
    std::string name;
    const char* file;
    View view;
};

class BookmarkRuns : public ViewerTest {
protected:
    BookmarkRuns() {
        options.settings.timeouts.bookmarks = 3;
        options.settings.seed = 1;
    }

    std::mt19937 dice;
    std::vector<std::string> faults;
    std::optional<Services> service;

    // The model
    struct Modes {
        bool multi = false, split = false, isolated = false;
    };
    struct Saved {
        View view;
        Modes modes;
    };
    std::map<std::string, Row> local;                         ///< by key
    std::map<std::pair<std::string, std::string>, Row> kept;  ///< the service's, by member and key
    std::map<std::string, Saved> views;                       ///< what each key brings back
    std::vector<OlderRow> older;                              ///< in the order listed
    /// What each undo brings back, if known, and whether the scene was isolated when it was stored.
    struct Undone {
        std::optional<View> view;
        bool isolated = false;
    };
    std::vector<Undone> stack;
    std::string member = "7";
    std::string failing;  ///< how the service fails now: "", "refuse", "error" or "slow"
    Modes modes;
    View initial;
    bool editing = false, older_listed = false;
    std::optional<View> fixed_state;  ///< what the content's fixed-state file holds

    void fault(std::string text) { faults.push_back(std::move(text)); }
    void expect(bool holds, const std::string& what) {
        if (!holds) fault(what);
    }

    // Looking

    View observe() {
        View view;
        const Json answer = look();
        for (const Json& one : answer["structures"]) view.structures[one["name"]] = {one["shown"], one["look"]};
        for (const Model* model : SceneModels::instance->getSelects()) {
            if (model) view.selection.push_back(model->name());
        }
        const auto vec = [](const Json& list) { return Vec3(list[0].get<float>(), list[1], list[2]); };
        view.eye = vec(answer["camera"]["position"]);
        view.pivot = vec(answer["camera"]["pivot"]);
        view.multi = SceneModels::instance->Multi_Selection();
        view.split = SceneModels::instance->Split_mode();
        return view;
    }

    Json toggle(const Json& widgets, const char* name) {
        for (const Json& one : widgets) {
            if (one["name"] == name) return one;
        }
        return {};
    }

    /// The older kinds keep no order of the picks, nor a selection of what they hide: they select what they show as
    /// selected, in the order of the scene.
    static View as_older_kinds_keep(View view) {
        std::erase_if(view.selection, [&](const std::string& name) { return !view.structures[name].first; });
        std::ranges::sort(view.selection);
        return view;
    }

    void compare(const View& want, const View& now, const std::string& after, bool camera = true) {
        int differences = 0;
        for (const auto& [name, one] : want.structures) {
            const auto found = now.structures.find(name);
            if (found == now.structures.end()) continue;
            const auto& is = found->second;
            const bool same = one.first ? is == one : !is.first;
            if (!same && differences++ < 4) {
                fault(fmt::format("after {}, {} is {} {}, was {} {}", after, name, is.first ? "shown" : "hidden",
                                  is.second, one.first ? "shown" : "hidden", one.second));
            }
        }
        const std::set<std::string> want_selected(want.selection.begin(), want.selection.end());
        const std::set<std::string> now_selected(now.selection.begin(), now.selection.end());
        expect(
            want_selected == now_selected && (want.selection.empty() || now.selection.back() == want.selection.back()),
            fmt::format("after {}, the selection is {}, was {}", after, join(now.selection, ","),
                        join(want.selection, ",")));
        if (camera) {
            expect(glm::length(now.eye - want.eye) < kCameraTolerance &&
                       glm::length(now.pivot - want.pivot) < kCameraTolerance,
                   fmt::format("after {}, the camera is at ({}, {}, {}), was at ({}, {}, {})", after, now.eye.x,
                               now.eye.y, now.eye.z, want.eye.x, want.eye.y, want.eye.z));
        }
        expect(now.multi == want.multi, fmt::format("after {}, multi-select is {}", after, now.multi ? "on" : "off"));
        expect(now.split == want.split, fmt::format("after {}, split mode is {}", after, now.split ? "on" : "off"));
    }

    /// What an undo brings back: the looks of the snapshot, with nothing selected.
    static View undone(View view) {
        for (auto& [name, one] : view.structures) {
            if (one.second == "selected") one.second = "normal";
        }
        view.selection.clear();
        return view;
    }

    // The stores

    static std::map<std::string, Row> table_rows() {
        std::map<std::string, Row> rows;
        for (const bookmark& one : read_table<bookmark>()) {
            if (one.appid == kContent) rows[one.add_time] = {one.mb_id, one.name, one.type, one.mark, one.icon};
        }
        return rows;
    }

    /// The service's records, in the order in which it lists them.
    std::vector<std::pair<std::string, Row>> kept_rows() {
        std::vector<std::pair<std::string, Row>> rows;
        const auto path = service->state_file("bookmarks.db");
        if (!std::filesystem::exists(path)) return rows;
        DbRepository<KeptBookmark> file;
        file.CreateDb(path.string());
        file.CreateTable();
        for (const KeptBookmark& one : file.Select().to_vector()) {
            const auto record = from_json_text<bookmark>(one.listing);
            rows.push_back({record.add_time, {record.mb_id, record.name, record.type, one.mark, one.icon}});
        }
        return rows;
    }

    static std::multiset<std::string> older_names(const char* file) {
        std::multiset<std::string> names;
        for (const BookMarkInfo& row : read_table<BookMarkInfo>(file)) names.insert(row.bookmarkName);
        return names;
    }

    // The panel

    static GroupNodeManager& list() { return *newSaveMark::instance->NodeManager; }
    /// The tiles that the panel shows when it is open, from the top.
    static std::vector<BookMark*> tiles() {
        auto all = BookMarkManager::instance->BookmarkParent->all_in_tree<BookMark>(Inactive::Include);
        std::erase_if(all, [](const BookMark* tile) { return !tile->node().active(); });
        return all;
    }
    bool panel_open() { return BookMarkManager::instance->BookmarkPanel->active(); }

    /// The rows that the member's panel lists.
    std::map<std::string, Row> listed_rows() const {
        std::map<std::string, Row> rows;
        for (const auto& [key, row] : local) {
            if (row.type != "2" && (row.member.empty() || row.member == member)) rows[key] = row;
        }
        return rows;
    }

    static std::string letter_of(const std::string& name) {
        for (const auto& [given, letter] : kNames) {
            if (name == given) return letter;
        }
        const char first = name.empty() ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        return first >= 'A' && first <= 'Z' ? std::string(1, first) : "#";
    }

    // Checks

    void check() {
        if (const auto rows = table_rows(); rows != local) {
            fault("the table holds " + describe(rows) + " instead of " + describe(local));
        }
        std::map<std::string, Row> held, wanted;
        for (auto& [key, row] : kept_rows()) held[row.member + "@" + key] = row;
        for (const auto& [place, row] : kept) wanted[place.first + "@" + place.second] = row;
        if (held != wanted) fault("the service holds " + describe(held) + " instead of " + describe(wanted));
        for (const char* file : {"Command.db", "FixCommand.db"}) {
            std::multiset<std::string> names;
            for (const OlderRow& row : older) {
                if (std::string_view(row.file) == file) names.insert(row.name);
            }
            expect(older_names(file) == names, fmt::format("{} lost or gained an older bookmark", file));
        }
        check_panel();
        check_agreement();
    }

    void check_panel() {
        if (!list().built()) return fault("the list was never built");
        std::map<std::string, Row> shown;
        std::vector<std::string> olders;
        for (BookMark* tile : tiles()) {
            if (tile->is_older()) {
                olders.push_back(tile->markInfo.bookmarkName);
                continue;
            }
            const bookmark& record = tile->mark;
            if (shown.contains(record.add_time)) fault("the panel lists " + record.name + " twice");
            const auto found = local.find(record.add_time);
            shown[record.add_time] = found == local.end() ? Row{record.mb_id, record.name} : found->second;
            if (found != local.end() && found->second.name != record.name) {
                fault(fmt::format("the panel lists {} as \"{}\"", found->second.name, record.name));
            }
            const auto* group = tile->node().parent()->parent()->get<NodeItem>();
            if (group && group->Label->text() != letter_of(record.name)) {
                fault(fmt::format("\"{}\" is listed under {}", record.name, group->Label->text()));
            }
            const bool deletable = editing && !tile->is_fix;
            if (tile->delete_button->active() != deletable) {
                fault(fmt::format("\"{}\" {} a delete button", record.name, deletable ? "lacks" : "shows"));
            }
        }
        if (shown != listed_rows()) {
            fault("the panel lists " + describe(shown) + " instead of " + describe(listed_rows()));
        }
        std::vector<std::string> wanted_olders;
        if (older_listed) {
            for (const OlderRow& row : older) wanted_olders.push_back(row.name);
        }
        expect(olders == wanted_olders,
               "the panel lists the older bookmarks " + join(olders, ",") + " instead of " + join(wanted_olders, ","));
        for (const NodeItem* group : list().GroupNodeData) {
            const bool filled = !group->ChildList.empty();
            expect(group->node().active() == filled && group->rightItem->node().active() == filled,
                   "the group " + group->Label->text() + (filled ? " is hidden" : " is shown empty"));
        }
    }

    /// No control contradicts the structures or the modes.
    void check_agreement() {
        const Json answer = look();
        const Json& widgets = answer["widgets"];
        std::map<std::string, std::pair<bool, std::string>> structures;
        for (const Json& one : answer["structures"]) structures[one["name"]] = {one["shown"], one["look"]};
        std::vector<std::string> selection;
        for (const Model* model : SceneModels::instance->getSelects()) {
            if (model) selection.push_back(model->name());
        }
        const std::set<std::string> selected(selection.begin(), selection.end());
        for (const auto& [name, one] : structures) {
            if (one.first && one.second == "selected")
                expect(selected.contains(name), name + " looks selected but is not");
            if (one.first && selected.contains(name)) {
                expect(one.second == "selected" || one.second == "translucent",
                       name + " is selected but looks " + one.second);
            }
        }
        const std::string last = selection.empty() ? "" : selection.back();
        const bool last_hidden = !last.empty() && structures.contains(last) && !structures[last].first;
        const bool last_faded = !last.empty() && structures.contains(last) && structures[last].second == "translucent";
        if (const Json hide = toggle(widgets, "HideButton"); !hide.is_null()) {
            expect(hide.value("on", false) == last_hidden, "the hide button is not true");
        }
        if (const Json fade = toggle(widgets, "TranslucentButton"); !fade.is_null()) {
            expect(fade.value("on", false) == last_faded, "the fade button is not true");
        }
        const std::pair<const char*, bool> lit[] = {
            {"MultiSelectButton", modes.multi}, {"SplitButton", modes.split}, {"IsolateButton", modes.isolated}};
        for (const auto& [name, on] : lit) {
            if (const Json shown = toggle(widgets, name); !shown.is_null()) {
                expect(shown.value("on", false) == on, fmt::format("{} is {}lit", name, on ? "not " : ""));
            }
        }
        if (const Json undo = toggle(widgets, "UndoButton"); !undo.is_null()) {
            expect(undo["enabled"] == !stack.empty(),
                   fmt::format("the undo button is {} with {} steps to undo",
                               undo["enabled"] == true ? "enabled" : "disabled", stack.size()));
        }
    }

    /// The layer menu's bars show the deepest layer of each group that is on view and not selected.
    void check_layers() {
        frames(40);  // the menu looks again twice a second
        Node* menu = find_node("RightMenuManager", Inactive::Include);
        if (!menu) return;
        for (const RightMenuItem* button : menu->all_in_tree<RightMenuItem>(Inactive::Include)) {
            const RightMenuGroup& group = button->rmg;
            int level = group.minlayerNo;
            for (const auto& [number, layer] : group.layers) {
                if (std::ranges::any_of(layer.models, [](const Handle<Model>& model) {
                        return model && model->node().active_in_hierarchy() && !model->isSeleted;
                    })) {
                    level = number;
                }
            }
            const float amount = group.maxlayerNo > 0 ? static_cast<float>(level) / group.maxlayerNo : 0;
            expect(std::abs(button->blueImgeTf->amount() - amount) < 1e-4f,
                   fmt::format("the layer button {} shows {} of its layers, not {}", button->name(),
                               button->blueImgeTf->amount(), amount));
        }
    }

    // Doing

    void settle() {
        frames(2);
        until([] { return !workers().busy(); });
    }

    /// A shown structure whose centre a tap reaches; "" if the dice find none.
    std::string some_structure() {
        std::vector<std::string> names;
        for (const Model* model : SceneModels::instance->Get_scope_models()) {
            if (model->node().active_in_hierarchy()) names.push_back(model->name());
        }
        for (int tries = 0; tries < 20 && !names.empty(); ++tries) {
            const std::string& name = names[std::uniform_int_distribution<std::size_t>(0, names.size() - 1)(dice)];
            if (reach(name)) return name;
        }
        return "";
    }

    std::optional<Vec2> reach(const std::string& name) {
        const Node* node = find_node(name);
        const Camera* camera = Camera::main();
        if (!node || !camera || !node->get<Collider>() || !node->active_in_hierarchy()) return std::nullopt;
        const Vec3 centre = camera->world_to_screen(node->require<Collider>().world_bounds().centre());
        const Vec2 point{centre.x, centre.y}, size = screen().size();
        if (centre.z <= 0 || point.x < 1 || point.y < 1 || point.x > size.x - 1 || point.y > size.y - 1 ||
            ui::hit(point)) {
            return std::nullopt;
        }
        const auto hit = cast_ray(*camera, point);
        if (!hit || hit->node != node) return std::nullopt;
        return point;
    }

    /// Opens the content, which asks the host for the member.
    void open_content() {
        events.clear();
        host("app", app_record(kContent).dump());
        const auto titled = [&] {
            return std::ranges::any_of(events, [](const Json& event) { return event["name"] == "title"; });
        };
        until(titled);
        expect(std::ranges::count(take_event_names(), "get_mb_id") == 1, "the scene did not ask for the member");
        frames(2);
    }

    void open_panel() {
        if (panel_open()) return;
        events.clear();
        tap("BookmarkButton");
        modes.split = false;
        expect(std::ranges::count(take_event_names(), "OpenMark") == 1, "opening the panel did not send OpenMark");
    }

    void close_panel(bool by_key) {
        if (!panel_open()) return;
        events.clear();
        if (by_key) {
            key("Escape");
        } else {
            tap("BookmarkPanelClose");
            editing = false;
        }
        const auto names = take_event_names();
        expect(std::ranges::count(names, by_key ? "OpenMark" : "CloseMark") == 1,
               "closing the panel did not tell the host");
    }

    void set_editing(bool on) {
        open_panel();
        if (editing == on) return;
        tap(on ? "BookmarkEdit" : "BookmarkDone");
        editing = on;
    }

    /// The n-th of the current tiles, modulo their number; null if there is none.
    BookMark* tile_at(const std::string& index, bool of_older) {
        std::vector<BookMark*> all = tiles();
        std::erase_if(all, [&](const BookMark* tile) { return tile->is_older() != of_older; });
        if (all.empty() || index.empty()) return nullptr;
        return all[std::stoul(index) % all.size()];
    }

    void tap_part(BookMark& tile, const char* part) {
        list().contentFrame->reveal(tile.node());
        frames(1);
        tap_at(ui::Box::of(*tile.node().find_below(part)).screen_rect().centre());
    }

    /// Waits until the service has seen `count` more requests on that path, and all have ended.
    void pushed(std::size_t before, std::size_t count, const char* path) {
        until([&] { return service->requests(path).size() >= before + count; });
        settle();
    }

    bool healthy() const { return failing.empty() || failing == "slow"; }

    void keep(const std::string& who, const std::string& key, const Row& row) {
        if (healthy()) kept[{who, key}] = row;
    }
    void forget(const std::string& who, const std::string& key) {
        if (healthy()) kept.erase({who, key});
    }

    void save(bool start_state) {
        until([] { return !newSaveMark::instance->isStartTimer; });
        if (!start_state) {
            open_panel();
            set_editing(false);
        }
        const View seen = observe();
        const std::size_t saves = service->requests("bookmark/save").size();
        const std::size_t deletes = service->requests("bookmark/delete").size();
        std::vector<std::string> older_starts;
        for (const auto& [key, row] : local) {
            if (start_state && row.type == "2" && row.member == member) older_starts.push_back(key);
        }
        start_state ? host("save_first_bookmark") : tap("BookmarkAdd");
        until([] { return newSaveMark::instance->isStartTimer; });
        pushed(saves, 1, "bookmark/save");
        expect(service->requests("bookmark/delete").size() == deletes + older_starts.size(),
               "the older start states were not deleted on the service");
        for (const std::string& key : older_starts) {
            local.erase(key);
            forget(member, key);
        }
        const auto rows = table_rows();
        for (const auto& [key, row] : rows) {
            if (local.contains(key)) continue;
            expect(row.member == member && row.name == key && row.type == (start_state ? "2" : "1"),
                   fmt::format("a new bookmark {} of member {} and type {}", row.name, row.member, row.type));
            local[key] = row;
            keep(member, key, row);
            views[key] = {seen, modes};
        }
        if (start_state) expect(!panel_open(), "a start state opened the panel");
    }

    void rename(const std::string& target) {
        open_panel();
        set_editing(false);
        const auto parts = split(target, ' ');
        BookMark* tile = tile_at(parts.at(0), false);
        if (!tile) return;
        const std::string name = kNames[std::stoul(parts.at(1)) % std::size(kNames)].first;
        const std::string row_key = tile->mark.add_time;
        if (!tile->WriteIcon->active()) {
            expect(tile->is_fix, "the pencil of " + tile->mark.name + " is hidden");
            return;
        }
        const std::size_t updates = service->requests("bookmark/update").size();
        tap_part(*tile, "BookmarkRename");
        ui::Field::with_focus()->set_text("");
        type(name);
        key("Return");
        Row& row = local.at(row_key);
        if (row.member != member || name == row.name) return settle();
        row.name = name;
        pushed(updates, 1, "bookmark/update");
        keep(member, row_key, row);
    }

    void remove(const std::string& index) {
        set_editing(true);
        BookMark* tile = tile_at(index, false);
        if (!tile || !tile->delete_button->active()) return;
        const std::string key = tile->mark.add_time;
        const std::size_t deletes = service->requests("bookmark/delete").size();
        tap_part(*tile, "BookmarkDelete");
        if (local.at(key).member != member) return settle();
        local.erase(key);
        pushed(deletes, 1, "bookmark/delete");
        forget(member, key);
    }

    void restore(const std::string& index) {
        open_panel();
        set_editing(false);
        BookMark* tile = tile_at(index, false);
        if (!tile) return;
        const std::string key = tile->mark.add_time;
        events.clear();
        tap_part(*tile, "Picture");
        frames(30);
        expect(std::ranges::count(take_event_names(), "CloseMark") == 1, "a restore did not send CloseMark");
        expect(!panel_open(), "the panel stays open after a restore");
        restored(key, "restoring " + local.at(key).name);
    }

    /// The model after the scene was reset and that key's view brought back.
    void restored(const std::string& key, const std::string& what) {
        const auto saved = views.find(key);
        const View now = observe();
        stack.clear();
        if (saved == views.end()) {  // one that came with the content: only a reset
            modes = {};
            View want = initial;
            want.eye = now.eye, want.pivot = now.pivot;
            compare(want, now, what, false);
        } else {
            modes = saved->second.modes;
            modes.isolated = false;
            compare(saved->second.view, now, what);
            // Fading goes through the toolbar, which stores the view as reset.
            if (std::ranges::any_of(saved->second.view.structures,
                                    [](const auto& one) { return one.second.second == "translucent"; })) {
                stack.push_back({initial});
            }
        }
        check_layers();
    }

    void restore_older(const std::string& index) {
        open_panel();
        set_editing(false);
        if (!older_listed) list_older();
        BookMark* tile = tile_at(index, true);
        if (!tile) return;
        const auto row = std::ranges::find(older, tile->markInfo.bookmarkName, &OlderRow::name);
        tap_part(*tile, "Picture");
        frames(30);
        expect(!panel_open(), "the panel stays open after an older restore");
        if (row == older.end()) return fault("an older tile of no row");
        const View now = observe();
        modes = {.multi = row->view.multi, .split = row->view.split};
        View sorted = now;
        std::ranges::sort(sorted.selection);
        compare(as_older_kinds_keep(row->view), sorted, "restoring the older " + row->name);
        stack.clear();
        check_layers();
    }

    void list_older() {
        open_panel();
        if (!shows("OlderBookmarks")) return;
        events.clear();
        tap("OlderBookmarks");
        editing = false;
        older_listed = true;
        expect(std::ranges::count(take_event_names(), "CloseMark") == 1,
               "listing the older ones did not send CloseMark");
    }

    void remove_older(const std::string& index) {
        open_panel();
        if (!older_listed) list_older();
        set_editing(true);
        BookMark* tile = tile_at(index, true);
        if (!tile || !tile->delete_button->active()) return;
        const std::string name = tile->markInfo.bookmarkName;
        tap_part(*tile, "BookmarkDelete");
        frames(2);
        const auto row = std::ranges::find(older, name, &OlderRow::name);
        if (row != older.end()) older.erase(row);
    }

    /// An author's fixed state of the content: written to its file, or restored from it as the scene start-up does.
    void fixed(bool save) {
        if (save) {
            frames(2);
            fixed_state = observe();
            BookMarkManager::instance->SaveFixBookmark();
            frames(2);
            return;
        }
        events.clear();
        ChooseModel::LoadBookmark(saveSate::file_path());
        frames(30);
        if (!fixed_state) return;
        expect(std::ranges::count(take_event_names(), "OpenMark") == 1, "a fixed-state restore sent no OpenMark");
        const View now = observe();
        modes = {.multi = fixed_state->multi, .split = fixed_state->split};
        View sorted = now;
        std::ranges::sort(sorted.selection);
        compare(as_older_kinds_keep(*fixed_state), sorted, "restoring the fixed state");
        stack.clear();
        check_layers();
    }

    /// The host names a member, or two in one frame; another one is pulled from the service, and a pull that another
    /// takes the place of stores nothing.
    void name_member(const std::string& target) {
        const auto names = split(target, ',');
        const std::string& who = names.back();
        Handle<NodeItem> before = list().built() ? list().GroupNodeData.front() : nullptr;
        const std::size_t pulls = service->requests("listByMb").size();
        bool pulled = false;  ///< the last pull asked for goes on; one that it replaced may never be sent
        std::string known = member;
        for (const std::string& one : names) {
            pulled = one != known || pulled;
            known = one;
        }
        // What a pull will find, as the service holds it now.
        const auto records = kept_rows();
        for (const std::string& one : names) VornMessageManager::onRNMessage(host_command("mb_id", one));
        if (pulled) until([&] { return service->requests("listByMb").size() > pulls; });
        until([&] { return !before && list().built() && !workers().busy(); });
        member = who;
        if (!pulled || !healthy()) return;
        pull_into_model(records);
    }

    /// What the service holds of the member that is here neither by key nor by name, and a start state only if it is
    /// newer than the member's here.
    void pull_into_model(const std::vector<std::pair<std::string, Row>>& records) {
        std::set<std::string> names;
        for (const auto& [key, row] : local) {
            if (row.member == member) names.insert(row.name);
        }
        std::vector<std::pair<std::string, Row>> arriving;
        for (const auto& [key, row] : records) {
            if (row.member == member && !local.contains(key) && !names.contains(row.name))
                arriving.emplace_back(key, row);
        }
        for (const auto& [key, row] : arriving) {
            if (row.type == "2") {
                const auto second = [](const std::string& key) { return key.substr(0, 19); };
                bool newer_here = false;
                for (const auto& [here, one] : local) {
                    newer_here |= one.type == "2" && one.member == row.member && second(here) >= second(key);
                }
                if (newer_here) continue;
                std::erase_if(
                    local, [&](const auto& one) { return one.second.type == "2" && one.second.member == row.member; });
            }
            local[key] = row;
        }
    }

    void serve(const std::string& how) {
        service->clear_faults();
        failing = how == "ok" ? "" : how;
        if (how == "refuse") service->inject("bookmark/", Fault::refused());
        if (how == "error") service->inject("bookmark/", Fault::status(500));
        if (how == "slow") service->inject("bookmark/", Fault::slow(std::chrono::milliseconds(300)));
    }

    /// The viewer started anew, or the scene left and opened again: the member's start state comes back.
    void reopen(bool whole_app) {
        whole_app ? start() : back();
        open_content();
        host("mb_id", member);
        until([] { return list().built() && !workers().busy(); });
        frames(30);
        editing = older_listed = false;
        stack.clear();
        modes = {};
        std::optional<std::string> start_state;
        for (const auto& [key, row] : local) {
            if (row.type == "2" && row.member == member && !start_state) start_state = key;
        }
        if (start_state) {
            restored(*start_state, "opening the content again");
        } else {
            const View now = observe();
            View want = initial;
            compare(want, now, "opening the content again");
        }
    }

    /// An undoable change, by the host or the toolbar.
    void change(const std::string& command) {
        const View before = observe();
        const bool isolated = modes.isolated;
        if (command == "singleShow") {
            const bool was = modes.isolated;
            host(command);
            frames(40);
            if (was) {
                modes.isolated = false;
                return;
            }
            if (before.selection.empty()) return;
            modes.isolated = true;
        } else {
            host(command);
            frames(2);
        }
        stack.push_back({before, isolated});
    }

    void undo() {
        const Json button = widget("UndoButton");
        if (button.is_null() || button["enabled"] != true) return;
        tap("UndoButton");
        frames(2);
        if (stack.empty()) return fault("the undo button was enabled with nothing to undo");
        const Undone was = stack.back();
        stack.pop_back();
        // An undo may end an isolation, that of the step undone, but starts none.
        modes.isolated = modes.isolated && was.isolated;
        if (!was.view) return;
        const View now = observe();
        View want = undone(*was.view);
        want.eye = now.eye, want.pivot = now.pivot;
        want.multi = now.multi, want.split = now.split;
        compare(want, now, "an undo", false);
        check_layers();
    }

    void act(const Step& step) {
        const std::string& what = step.action;
        const std::string& target = step.target;
        if (what == "pick") {
            if (const auto point = reach(target)) tap_at(*point), frames(40);
        } else if (what == "hide") {
            change("hideSel");
        } else if (what == "fade") {
            change("alphaSel");
        } else if (what == "isolate") {
            change("singleShow");
        } else if (what == "layer") {
            if (!shows(target)) return;
            const View before = observe();
            tap(target);
            frames(2);
            stack.push_back({before, modes.isolated});
        } else if (what == "turn") {
            if (panel_open()) return;
            drag(kBlank, kBlank + Vec2(80, -30));
            frames(5);
        } else if (what == "zoom") {
            if (panel_open()) return;
            // A notch of the wheel brings the camera a notch nearer, wherever a restore put it.
            constexpr float kNotch = 0.1f;
            const float before = Interaction::instance->node().local_position().z;
            ViewerTest::step({{"do", "mouse"}, {"at", {kBlank.x, kBlank.y}}, {"wheel", kNotch}});
            frames(2);
            const float moved = std::abs(Interaction::instance->node().local_position().z - before);
            expect(moved <= kNotch * Interaction::distanceSpeed + 1e-3f,
                   fmt::format("a notch of the wheel moved the camera by {}", moved));
        } else if (what == "multi") {
            if (panel_open()) return;
            tap("MultiSelectButton");
            if (!modes.split) modes.multi = !modes.multi;
        } else if (what == "split") {
            if (panel_open()) return;
            tap("SplitButton");
            if (!modes.multi) modes.split = !modes.split;
        } else if (what == "undo") {
            if (!panel_open()) undo();
        } else if (what == "reset") {
            if (panel_open()) return;
            tap("ResetButton");
            frames(60);
            stack.clear();
            modes = {.split = modes.split};
        } else if (what == "open") {
            if (target == "host" && !panel_open()) {
                events.clear();
                host("save_bookmark");
                modes.split = false;
                expect(std::ranges::count(take_event_names(), "OpenMark") == 1, "the host's opening sent no OpenMark");
            } else {
                open_panel();
            }
        } else if (what == "close") {
            close_panel(target == "key");
        } else if (what == "edit") {
            set_editing(target == "on");
        } else if (what == "save") {
            save(false);
        } else if (what == "start-state") {
            if (!panel_open()) save(true);
        } else if (what == "rename") {
            rename(target);
        } else if (what == "delete") {
            remove(target);
        } else if (what == "restore") {
            restore(target);
        } else if (what == "older") {
            restore_older(target);
        } else if (what == "older-delete") {
            remove_older(target);
        } else if (what == "fixed") {
            fixed(target == "save");
        } else if (what == "member") {
            name_member(target);
        } else if (what == "serve") {
            serve(target);
        } else if (what == "restart") {
            reopen(target == "app");
        }
    }

    // Runs

    /// Two older bookmarks of the content, one in each store, of views that the model keeps.
    void seed_older() {
        const auto write = [&](const char* name, const char* file, const char* type) {
            frames(2);
            older.push_back({name, file, observe()});
            open_table<BookMarkInfo>(file).Insert({.bookmarkName = name,
                                                   .bookmarkType = kContent,
                                                   .cameraParams = Tamri_DirFiles::Object2Bytes(CameraParams()),
                                                   .modelState = Tamri_DirFiles::Object2Bytes(SceneModelState()),
                                                   .btnState = Tamri_DirFiles::Object2Bytes(SceneBtnState()),
                                                   .type = type});
        };
        SceneModels::instance->hidemodel(kFemur, false);
        write("own", "Command.db", "1");
        SceneModels::instance->ShowAll();
        SceneModels::instance->ChooseModel(kHumerus);
        write("given", "FixCommand.db", "0");
    }

    void begin_run() {
        driver.reset();
        std::filesystem::remove_all(data / "data");
        service.reset();
        service.emplace(sample_content_folder());
        options.server = service->base_address();
        faults.clear();
        local.clear();
        kept.clear();
        views.clear();
        older.clear();
        stack.clear();
        fixed_state.reset();
        member = "7";
        failing.clear();
        modes = {};
        editing = older_listed = false;

        start();
        open_content();
        host("mb_id", member);
        until([] { return list().built(); });
        seed_older();
        // One that comes with the content, and one without a member, which every member sees and none may change.
        const std::pair<const char*, Row> given[] = {{"2000-01-01 00:00:000", {member, "Atlas", "0", "{}", ""}},
                                                     {"2000-01-01 00:00:001", {"", "Rib", "1", "{}", ""}}};
        for (const auto& [key, row] : given) {
            open_table<bookmark>().Insert({.mb_id = row.member,
                                           .add_time = key,
                                           .name = row.name,
                                           .appid = kContent,
                                           .mark = row.mark,
                                           .type = row.type});
            local[key] = row;
        }
        back();
        open_content();
        host("mb_id", member);
        until([] { return list().built() && !workers().busy(); });
        frames(30);
        initial = observe();
        initial.selection.clear();
    }

    std::vector<Step> random_steps(int count) {
        static const std::vector<std::pair<std::string, int>> kActions{
            {"pick", 10},  {"hide", 4},   {"fade", 3},    {"isolate", 3}, {"layer", 3},
            {"turn", 3},   {"multi", 2},  {"split", 2},   {"undo", 5},    {"reset", 2},
            {"open", 4},   {"close", 4},  {"edit", 2},    {"save", 6},    {"start-state", 2},
            {"rename", 3}, {"delete", 3}, {"restore", 6}, {"older", 2},   {"older-delete", 1},
            {"member", 3}, {"serve", 3},  {"restart", 1}, {"fixed", 2},   {"zoom", 2}};
        std::vector<int> weights;
        for (const auto& [name, weight] : kActions) weights.push_back(weight);
        std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());
        std::vector<Step> steps;
        for (int i = 0; i < count; ++i) steps.push_back({kActions[pick(dice)].first, ""});
        return steps;
    }

    std::string choose(const std::string& action) {
        const auto one_of = [&](std::vector<std::string> options) {
            return options[std::uniform_int_distribution<std::size_t>(0, options.size() - 1)(dice)];
        };
        const auto number = [&] { return std::to_string(std::uniform_int_distribution(0, 99)(dice)); };
        if (action == "pick") return some_structure();
        if (action == "layer") return one_of({"骨学", "关节", "肌肉", "皮肤"});
        if (action == "open") return one_of({"button", "host"});
        if (action == "close") return one_of({"button", "key"});
        if (action == "edit") return one_of({"on", "off"});
        if (action == "rename") return number() + " " + number();
        if (action == "delete" || action == "restore" || action == "older" || action == "older-delete") return number();
        if (action == "member") {
            const std::string one = one_of({kMembers[0], kMembers[1], kMembers[2], member});
            if (std::bernoulli_distribution(0.7)(dice)) return one;
            return one + "," + one_of({kMembers[0], kMembers[1], kMembers[2]});
        }
        if (action == "serve") return one_of({"ok", "ok", "refuse", "error", "slow"});
        if (action == "restart") return one_of({"app", "scene"});
        if (action == "fixed") return one_of({"save", "load"});
        return "";
    }

    /// Runs the steps from nothing, choosing the targets that are not yet chosen; gives the number run before the first
    /// fault, or all of them.
    std::size_t run(std::vector<Step>& steps) {
        begin_run();
        check();
        if (!faults.empty()) return 0;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            if (!steps[i].chosen) steps[i].target = choose(steps[i].action);
            steps[i].chosen = true;
            if (std::getenv("TAMRI_BOOKMARK_TELL")) std::cout << steps[i].action << " " << steps[i].target << std::endl;
            act(steps[i]);
            settle();
            check();
            if (!faults.empty()) return i;
        }
        return steps.size();
    }

    bool fails(std::vector<Step> steps) { return run(steps) < steps.size(); }

    /// The shortest run found that still fails, leaving out ever smaller parts, within a budget of replays.
    std::vector<Step> shrink(std::vector<Step> steps) {
        int budget = setting("TAMRI_BOOKMARK_REPLAYS", 30);
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::seconds(setting("TAMRI_BOOKMARK_SHRINK_SECONDS", 120));
        for (std::size_t size = steps.size() / 2; size >= 1 && budget > 0; size /= 2) {
            for (std::size_t start = 0; start + size <= steps.size() && budget > 0;) {
                if (std::chrono::steady_clock::now() > until) return steps;
                std::vector<Step> rest(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(start));
                rest.insert(rest.end(), steps.begin() + static_cast<std::ptrdiff_t>(start + size), steps.end());
                --budget;
                if (!rest.empty() && fails(rest)) {
                    steps = std::move(rest);
                } else {
                    start += size;
                }
            }
        }
        return steps;
    }
};

TEST_F(BookmarkRuns, WhatEachMemberKeepsStaysAndARestoreShowsWhatWasSaved) {
    const bool long_run = std::getenv("TAMRI_BOOKMARK_LONG") != nullptr;
    const int seed = setting("TAMRI_BOOKMARK_SEED", long_run ? 2026 : 5);
    const int count = setting("TAMRI_BOOKMARK_STEPS", long_run ? 400 : 40);
    dice.seed(static_cast<std::mt19937::result_type>(seed));
    std::vector<Step> steps = random_steps(count);
    if (const char* replay = std::getenv("TAMRI_BOOKMARK_REPLAY")) steps = parse_run(replay);
    const std::size_t reached = run(steps);
    if (reached == steps.size()) return;

    const std::vector<std::string> first = faults;
    steps.resize(reached + 1);
    const std::vector<Step> shortest = shrink(steps);
    std::vector<Step> replayed = shortest;
    run(replayed);
    ADD_FAILURE() << "seed " << seed << ", step " << reached + 1 << " of " << count << ": " << join(first, "; ")
                  << "\nthe shortest run found (" << join(faults, "; ") << "):\n"
                  << "TAMRI_BOOKMARK_REPLAY='" << run_text(shortest) << "'";
}

TEST_F(BookmarkRuns, RunsThatOnceWentWrongGoRight) {
    const char* const runs[] = {
        // An older bookmark restored over an undo step: the undo button stayed, and would have mixed that step in.
        "fade ;older 17",
        // Isolated, then the fixed state restored: the same.
        "fixed save;save ;pick Humerus_R;isolate ;fixed load",
        // A fixed state saved in split mode came back without it: closing the panel after the restore left it.
        "split ;fixed save;fixed load",
        // Isolated, then an older bookmark restored: the isolate button stayed lit, and ending the isolation would
        // have shown again what the bookmark hides.
        "pick Distal_Phalanx_Of_Little_Finger_R;isolate ;older 25",
        // Isolated, which zooms in, then an older bookmark restored: the next notch of the wheel jumped back to the
        // isolation's distance, and so did a fixed state saved then, when it was restored.
        "pick Axis;isolate ;older 26;zoom ",
        "pick Axis;isolate ;older 26;fixed save;older 48;fixed load",
        // In edit mode when the host named another member: the list was built anew without its delete buttons.
        "delete 36;member 8",
    };
    for (const char* text : runs) {
        std::vector<Step> steps = parse_run(text);
        EXPECT_EQ(run(steps), steps.size()) << text << "\n" << join(faults, "\n");
    }
}

}  // namespace
}  // namespace tamri
