#pragma once

#include <optional>

#include "driven_viewer.hpp"
#include "inventory.hpp"
#include "services/services.hpp"
#include "support/files.hpp"

namespace tamri {

/// A stretch of the viewer's life in which it writes to its data folder.
struct Scenario {
    enum class Kind { FirstStart, Update, Download, Bookmarks, Exam };

    std::string name;
    Kind kind;
    Json app;  ///< the record of the content that it opens
};

/// The scenarios for the sample content: one download for each kind of content that has a resource of its own.
std::vector<Scenario> all_scenarios();

/// Time-outs that a busy machine does not run into, with few retries.
Json patient_timeouts();

/// The servers of the sample content and of a second edition of it, and a data folder that has the first installed.
class TestBed {
public:
    TestBed();

    Services& services(const Scenario& scenario) { return scenario.kind == Scenario::Kind::Update ? *second_ : first_; }
    /// Fills `data` with what the device holds when the scenario begins.
    void prepare(const Scenario& scenario, const std::filesystem::path& data);

private:
    TempFolder folder_;
    Services first_{sample_content_folder()};
    std::optional<Services> second_;
};

/// Plays one scenario again and again on one data folder, and judges each run by an undisturbed one.
/// A check that fails throws Error.
class Trial {
public:
    /// Plays the undisturbed run.
    Trial(TestBed& bed, Scenario scenario, std::filesystem::path data);

    const Scenario& scenario() const { return scenario_; }
    Services& services() { return bed_.services(scenario_); }
    const std::filesystem::path& data() const { return data_; }
    /// How many changes a FolderWatch saw in the undisturbed run, from the call of `at_risk` on.
    int changes() const { return changes_; }
    /// The paths that it asked for in that time.
    const std::vector<std::string>& requests() const { return requests_; }
    /// Roughly the most room that it takes on top of what it begins with.
    std::uintmax_t room_needed() const { return room_needed_; }

    /// Puts the data folder back to the scenario's beginning.
    void reset();
    /// A new process. One that is `impatient` soon gives up on a silent server.
    DrivenViewer launch(bool impatient = false);
    /// Goes through the scenario, calling `at_risk` as the part that is on trial begins. True if the content opened
    /// whole; false if the viewer said that it could not open it, and was left. Anything else is a failure.
    bool play(DrivenViewer& viewer, const std::function<void()>& at_risk = [] {});
    /// Sends the content's record again; answers as `play` does.
    bool open_content(DrivenViewer& viewer);

    /// Checks that the databases are sound, no saved bookmark is lost, and each installed file is as it was before the
    /// scenario or as it is after. True if the folder is in between the two.
    bool check_nothing_is_half_done();
    /// Checks that the next start opens the content, and leaves the folder as the undisturbed run did.
    void check_recovery();
    /// The end of what the viewers have written to their log and console since `reset`.
    std::string console() const;

private:
    bool start(DrivenViewer& viewer);
    bool is_whole(DrivenViewer& viewer);
    void leave_scene(DrivenViewer& viewer);
    void save_bookmarks(DrivenViewer& viewer);
    void take_exam(DrivenViewer& viewer);
    void fetch_pages(DrivenViewer& viewer);
    void check_bookmarks(const Inventory& now) const;

    TestBed& bed_;
    Scenario scenario_;
    std::filesystem::path data_;
    TempFolder scratch_;
    std::optional<Inventory> before_, after_;
    std::optional<std::size_t> structure_count_;
    int changes_ = 0;
    std::vector<std::string> requests_;
    std::uintmax_t room_needed_ = 0;
    std::set<std::string> shown_as_saved_;
};

}  // namespace tamri
