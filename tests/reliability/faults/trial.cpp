// Trial: playing a scenario, and judging what it leaves.
#include <algorithm>
#include <regex>

#include "engine/base/bytes.hpp"
#include "engine/base/error.hpp"
#include "engine/base/text.hpp"
#include "folder_watch.hpp"
#include "scenario.hpp"
#include "services/content_layout.hpp"

namespace tamri {
namespace {

namespace fs = std::filesystem;
using enum Scenario::Kind;
using Hashes = std::map<std::string, std::size_t>;

/// Work in progress, which the viewer never takes for installed.
bool is_unfinished(const std::string& path) {
    // The whole path must match: "a.temp/b" counts, and so does "Mediacl/a", but "Mediacl/a/b"
    // does not.
    static const std::regex kPattern(
        R"(.*\.(temp|draft)(/.*)?|.*-journal|.*\.update|Update/.*|db/temp\.db|Mediacl/[^/]*)");
    return std::regex_match(path, kPattern);
}

/// What depends on how far the learner got, or on the way there: the list of resources marks the last ones fetched.
bool varies(const std::string& path) {
    // "db/xCommand.db" varies, but its journal does not. Table keys such as "ErrQa.db#t" never
    // match, so tables are excused only by what Inventory leaves out.
    static const std::regex kPattern(R"(ErrQa\.db|db/\w*Command\.db|preferences\.json|download\.dat)");
    return std::regex_match(path, kPattern);
}

bool holds(const Hashes& hashes, const Hashes::value_type& item) {
    const auto found = hashes.find(item.first);
    return found != hashes.end() && *found == item;
}

// The first pass finds items that are changed or extra, so the second need look only for missing
// names.
void expect_same(const Hashes& now, const Hashes& expected) {
    for (const auto& item : now) {
        if (varies(item.first) || holds(expected, item)) continue;
        throw Error("{} {} after the next start", item.first,
                    expected.contains(item.first) ? "is wrong" : "is left over");
    }
    for (const auto& [name, hash] : expected) {
        if (!varies(name) && !now.contains(name)) throw Error("{} is missing after the next start", name);
    }
}

/// One of the inventories that a trial takes of its undisturbed run before any check.
const Inventory& taken(const std::optional<Inventory>& inventory) {
    if (!inventory) throw Error("the undisturbed run has not been taken stock of");
    return *inventory;
}

}  // namespace

// Later runs are judged by this one. `after_` stays empty until it has been played, and `is_whole`
// and `save_bookmarks` take that as the sign that there is nothing to compare with yet.
Trial::Trial(TestBed& bed, Scenario scenario, fs::path data)
    : bed_(bed), scenario_(std::move(scenario)), data_(std::move(data)) {
    scenario_.app["ab_path"] =
        replace_all(scenario_.app.value("ab_path", ""), services::kServerMark, services().base_address());
    reset();
    before_.emplace(data_);
    std::optional<FolderWatch> watch;
    DrivenViewer viewer = launch();
    const bool opened = play(viewer, [&] {
        // Drops the requests made on the way here, so that `requests_` holds only those from
        // `at_risk` on.
        services().clear_requests();
        watch.emplace(data_, [this] { ++changes_; });
    });
    if (!opened) throw Error("{} fails undisturbed\n{}", scenario_.name, console());
    // Destroying the watch joins its thread and reports what is still queued, so `changes_` is
    // final afterwards. Changes made while the viewer ends are not counted.
    watch.reset();
    viewer.finish();
    after_.emplace(data_);
    // A new file of 3 MB adds 6 MB. A database has the hash 0 in both inventories, so one that
    // merely grew adds nothing.
    for (const auto& file : after_->files) {
        // A package and what is in it lie side by side for a while, as do a database and its journal.
        if (!holds(before_->files, file)) room_needed_ += 2 * fs::file_size(data_ / file.first);
    }
    for (const services::Request& request : services().requests()) {
        if (std::ranges::count(requests_, request.path) == 0) requests_.push_back(request.path);
    }
}

void Trial::reset() {
    bed_.prepare(scenario_, data_);
    fs::remove(scratch_ / "console");
    shown_as_saved_.clear();
    services().clear_faults();
    // The server's copy would hide a bookmark that the device has lost.
    services().inject("/bookmark/", Fault::status(500));
}

DrivenViewer Trial::launch(bool impatient) {
    Json timeouts = patient_timeouts();
    if (impatient)
        timeouts.update({{"blocking", 0.5}, {"catalogue", 0.5}, {"download_stall", 0.3}, {"download_attempts", 1}});
    return {data_, {{"server", services().base_address()}, {"timeouts", timeouts}}, scratch_ / "console"};
}

// Calls `at_risk` before "initStart" for a first start or an update, before the content's record
// is sent for a download, and once the content is open for bookmarks and the exam. If the viewer
// gives up before that point, the answer is false and `at_risk` has not been called.
bool Trial::play(DrivenViewer& viewer, const std::function<void()>& at_risk) {
    const Scenario::Kind kind = scenario_.kind;
    viewer.until("no greeting", [&] { return viewer.heard.contains("isStart"); });
    if (kind == FirstStart || kind == Update) at_risk();
    if (!start(viewer)) return false;
    if (kind == Download) at_risk();
    if (!open_content(viewer)) return false;
    if (kind == Bookmarks || kind == Exam) at_risk();
    if (kind == Bookmarks) save_bookmarks(viewer);
    if (kind == Exam) take_exam(viewer);
    return true;
}

/// False if the viewer asks the host to end it.
bool Trial::start(DrivenViewer& viewer) {
    viewer.host("initStart");
    viewer.until("the start does not end", [&] { return viewer.look()["scene"] == "SceneSwitch"; });
    return !viewer.heard.contains("quit");
}

// Clearing `heard` keeps a "title" or "exit" of an earlier try from counting for this one. A
// failure without a title must show a notice that closes and leads to "exit"; one that `is_whole`
// finds is left through "back".
bool Trial::open_content(DrivenViewer& viewer) {
    viewer.heard.clear();
    viewer.host("app", scenario_.app.dump());
    viewer.until("the content neither opens nor fails",
                 [&] { return viewer.heard.contains("title") || viewer.shows("NoticeText"); });
    if (!viewer.heard.contains("title")) {
        if (!viewer.tap("NoticeClose") || !viewer.heard.contains("exit")) throw Error("the notice is a dead end");
        return false;
    }
    if (scenario_.app["app_type"] == "microlesson") fetch_pages(viewer);
    if (is_whole(viewer)) return true;
    leave_scene(viewer);
    return false;
}

// MissingText is the viewer's own word that something is lacking, so it gives false. A wrong
// number of structures without that word throws. The first count, taken in the undisturbed run,
// sets the number.
bool Trial::is_whole(DrivenViewer& viewer) {
    viewer.frames(2);
    if (viewer.shows("MissingText")) return false;
    const Json seen = viewer.look();
    if (seen["scene"] == "LumeoPlayer") {
        // Only presence counts: each microlesson/ file of the undisturbed run must be there,
        // whatever its hash.
        const Hashes files = Inventory(data_).files;
        return !after_ || std::ranges::all_of(after_->files, [&](const auto& file) {
            return !file.first.starts_with("microlesson/") || files.contains(file.first);
        });
    }
    const std::size_t count = seen["structures"].size();
    if (!structure_count_) structure_count_ = count;
    if (count != structure_count_)
        throw Error("it opened with {} of {} structures, and no word of it", count, *structure_count_);
    return true;
}

void Trial::leave_scene(DrivenViewer& viewer) {
    viewer.host("back");
    viewer.until("\"back\" does not lead out", [&] { return viewer.look()["scene"] == "SceneSwitch"; });
}

/// A lesson fetches its pages one by one, with a rest between two.
void Trial::fetch_pages(DrivenViewer& viewer) {
    // There is no test for the last page: the loop rests 24 times in any case, 1200 frames in all.
    constexpr int kRounds = 24, kRestFrames = 50;
    for (int round = 0; round < kRounds; ++round) {
        viewer.settle();
        viewer.frames(kRestFrames);
    }
    viewer.settle();
}

void Trial::save_bookmarks(DrivenViewer& viewer) {
    constexpr int kSaves = 3, kCoolDownFrames = 185;
    viewer.host("mb_id", "7");
    viewer.settle();
    viewer.tap("BookmarkButton");
    // Names are noted as they are shown, so a save that the viewer does not confirm is not missed
    // later.
    for (int save = 0; save < kSaves; ++save) {
        viewer.frames(save == 0 ? 2 : kCoolDownFrames);
        viewer.tap("BookmarkAdd");
        viewer.frames(1);
        for (const std::string& name : viewer.texts_of("BookmarkName")) shown_as_saved_.insert(name);
    }
    if (!after_ && shown_as_saved_.empty()) throw Error("no bookmark is shown as saved");
}

/// The first option is mostly a wrong one, and each wrong answer is written down.
void Trial::take_exam(DrivenViewer& viewer) {
    constexpr int kAnswers = 8;
    if (!viewer.tap("theory") || !viewer.tap("StartButton")) throw Error("the exam does not begin");
    viewer.frames(3);
    if (!viewer.shows("QuestionIndex")) throw Error("the exam asks no question");
    for (int answer = 0; answer < kAnswers; ++answer) {
        viewer.tap("0");
        viewer.tap("NextButton");
    }
}

void Trial::check_bookmarks(const Inventory& now) const {
    for (const std::string& name : shown_as_saved_) {
        if (!now.bookmark_names.contains(name)) throw Error("the bookmark \"{}\" is lost", name);
    }
}

// The loop passes over unfinished and varying files, but the answer compares whole inventories. A
// leftover "a.temp" thus raises no error, yet makes the answer true if neither inventory has it.
bool Trial::check_nothing_is_half_done() {
    const Inventory &before = taken(before_), &after = taken(after_);
    const Inventory now(data_);
    check_bookmarks(now);
    for (const auto& file : now.files) {
        if (is_unfinished(file.first) || varies(file.first)) continue;
        if (holds(before.files, file) || holds(after.files, file)) continue;
        throw Error("{} is installed, but is neither the old one nor the new", file.first);
    }
    return now != before && now != after;
}

// Starts on the folder as it was left, without `reset`. Playing the bookmarks scenario again can
// add names to `shown_as_saved_`, so the old and the new ones must all be in the database. The
// viewer ends before stock is taken.
void Trial::check_recovery() {
    DrivenViewer viewer = launch();
    if (!play(viewer)) throw Error("the next start does not open the content");
    viewer.finish();
    const Inventory now(data_);
    check_bookmarks(now);
    const Inventory& after = taken(after_);
    expect_same(now.files, after.files);
    expect_same(now.tables, after.tables);
}

std::string Trial::console() const {
    constexpr std::size_t kLength = 1500;
    std::string text;
    for (const fs::path& path : {data_ / "temp/vorn.log", scratch_.path() / "console"}) {
        if (fs::exists(path)) text += replace_all(read_text_file(path), "\r\n\r", "");
    }
    // Of 4000 characters the last 1500 are kept; a shorter text stays whole. The console comes
    // after the log, so the log is cut first.
    return text.substr(text.size() - std::min(text.size(), kLength));
}

}  // namespace tamri
