// Injects a fault into the real viewer's process, then checks the state: that nothing is lost, half installed or stuck,
// and that the next start ends where an undisturbed run would have.
#include <CLI/CLI.hpp>
#include <csignal>
#include <deque>
#include <random>
#include <thread>

#include "engine/base/error.hpp"
#include "engine/base/text.hpp"
#include "folder_watch.hpp"
#include "scenario.hpp"
#include "small_disk.hpp"

namespace {

using namespace tamri;
using Random = std::mt19937_64;

/// The exit status that ctest takes for a skipped test.
constexpr int kSkipped = 77;

/// One fault in one scenario. `run` answers what came of it, and throws if a check fails.
struct Round {
    Trial* trial;
    std::string fault;
    std::function<const char*()> run;
};
using Rounds = std::vector<Round>;

double random_share(Random& random) {
    return std::uniform_real_distribution()(random);
}

/// The moment is counted in changes to the data folder, since most of the viewer's time goes by without any.
const char* kill_at(Trial& trial, int change, std::chrono::microseconds delay) {
    {
        DrivenViewer viewer = trial.launch();
        std::atomic<int> to_go = change;
        const auto count_down = [&] {
            if (--to_go != 0) return;
            std::this_thread::sleep_for(delay);
            viewer.kill();
        };
        std::optional<FolderWatch> watch;
        try {
            const bool opened = trial.play(viewer, [&] { watch.emplace(trial.data(), count_down); });
            if (!opened) throw Error("it failed before it was killed");
        } catch (const ViewerGone&) {
            if (to_go > 0) throw;
        }
    }
    return trial.check_nothing_is_half_done() ? "killed midway" : "killed with the old or the new state whole";
}

Rounds kills(std::deque<Trial>& trials, int count, Random& random) {
    constexpr int kLongestDelay = 1000;
    Rounds rounds;
    for (int i = 0; i < count; ++i) {
        Trial& trial = trials[i % trials.size()];
        const int change = 1 + static_cast<int>(random_share(random) * trial.changes());
        const std::chrono::microseconds delay(random() % kLongestDelay);
        rounds.push_back({&trial, fmt::format("killed {} us after change {}", delay.count(), change),
                          [&trial, change, delay] { return kill_at(trial, change, delay); }});
    }
    return rounds;
}

/// Plays the scenario with a fault that `strike` brings about and `relieve` ends.
const char* endure(Trial& trial, const std::function<void()>& strike, const std::function<void()>& relieve,
                   bool impatient = false) {
    DrivenViewer viewer = trial.launch(impatient);
    const bool opened = trial.play(viewer, strike);
    relieve();
    // A content is tried again without a new start. An impatient viewer might fail for no fault of its own.
    if (!opened && !impatient && trial.scenario().kind == Scenario::Kind::Download && !trial.open_content(viewer)) {
        throw Error("the content does not open once the fault is gone");
    }
    viewer.finish();
    trial.check_nothing_is_half_done();
    return opened ? "opened all the same" : "said so and could be left";
}

Rounds failing_requests(std::deque<Trial>& trials) {
    const std::pair<const char*, Fault> faults[] = {
        {"refused", Fault::refused()},     {"500", Fault::status(500)},   {"cut short", Fault::cut_short()},
        {"stalled", Fault::stalled(0.5f)}, {"garbage", Fault::garbage()}, {"a web page", Fault::status(200)}};
    Rounds rounds;
    for (Trial& trial : trials) {
        if (trial.scenario().kind == Scenario::Kind::Bookmarks) continue;  // their service always fails here
        for (const std::string& path : trial.requests()) {
            for (const auto& [name, fault] : faults) {
                const auto run = [&trial, path, fault = fault] {
                    Services& services = trial.services();
                    return endure(
                        trial, [&] { services.inject(path, fault); }, [&] { services.clear_faults(); },
                        fault.kind == Fault::Kind::Stalled);
                };
                rounds.push_back({&trial, fmt::format("{} {}", path, name), run});
            }
        }
    }
    return rounds;
}

/// Each scenario meets a disk that is read-only, one that is full from the start, one that is full when it matters,
/// and then ones with a part of the room that it needs.
Rounds failing_disks(std::deque<Trial>& trials, SmallDisk& disk, int count, Random& random) {
    Rounds rounds;
    for (int i = 0; i < count; ++i) {
        Trial& trial = trials[i % trials.size()];
        const auto turn = i / trials.size();
        const auto room = turn <= 2 ? 0 : static_cast<std::uintmax_t>(random_share(random) * trial.room_needed());
        const auto run = [&trial, &disk, turn, room] {
            if (turn == 0) disk.make_read_only();
            if (turn == 1) disk.leave_room(0);
            const auto strike = [&] {
                if (turn > 1) disk.leave_room(room);
            };
            return endure(trial, strike, [&] { disk.restore(); });
        };
        rounds.push_back({&trial,
                          turn == 0   ? "read-only"
                          : turn == 1 ? "full from the start"
                                      : fmt::format("{} bytes of room", room),
                          run});
    }
    return rounds;
}

/// Gives the number of rounds that failed.
int run_all(const Rounds& rounds, SmallDisk* disk) {
    std::map<std::string, int> tally;
    constexpr int kRoundsPerReport = 25;
    int done = 0, failures = 0;
    for (const auto& [trial, fault, run] : rounds) {
        std::string outcome = "FAILED", reason;
        try {
            if (disk) disk->restore();
            trial->reset();
            const char* came_of_it = run();
            trial->check_recovery();
            outcome = came_of_it;
        } catch (const ViewerGone&) {
            reason = "the viewer died";
        } catch (const std::exception& failure) {
            reason = failure.what();
        }
        ++tally[trial->scenario().name + ": " + outcome];
        if (++done % kRoundsPerReport == 0) fmt::print(stderr, "{} of {} rounds done\n", done, rounds.size());
        if (reason.empty()) continue;
        ++failures;
        fmt::print("FAILED {}, {}: {}\n{}\n", trial->scenario().name, fault, reason, trial->console());
        std::fflush(stdout);
    }
    for (const auto& [outcome, times] : tally) fmt::print("{:4}  {}\n", times, outcome);
    fmt::print("{} rounds, {} failed\n", rounds.size(), failures);
    return failures;
}

}  // namespace

int main(int argument_count, char** arguments) try {
    std::string kind;
    std::vector<std::string> only;
    int count = 30, seed = 1;
    CLI::App command("Kills the viewer, fails its requests or fills its disk, and checks what is left.");
    command.add_option("fault", kind)->required()->check(CLI::IsMember({"kill", "network", "disk"}));
    command.add_option("--count", count, "Rounds; \"network\" draws them from all that there are")
        ->capture_default_str();
    command.add_option("--seed", seed, "Of the moments, the requests and the room")->capture_default_str();
    command.add_option("--only", only, "The scenarios whose names start so");
    CLI11_PARSE(command, argument_count, arguments);
    std::signal(SIGPIPE, SIG_IGN);

    const TempFolder data;
    std::optional<SmallDisk> disk;
    if (kind == "disk") try {
            enter_private_mounts();
            disk.emplace(data.path());
        } catch (const Error& refusal) {
            fmt::print("Skipped, since this system gives us no disk of our own: {}\n", refusal.what());
            return kSkipped;
        }

    TestBed bed;
    std::deque<Trial> trials;
    for (const Scenario& scenario : all_scenarios()) {
        const auto names_it = [&](const std::string& start) { return scenario.name.starts_with(start); };
        if (only.empty() || std::ranges::any_of(only, names_it)) trials.emplace_back(bed, scenario, data.path());
    }
    if (trials.empty()) throw Error("there is no such scenario");

    Random random(seed);
    Rounds rounds = kind == "kill" ? kills(trials, count, random)
                    : disk         ? failing_disks(trials, *disk, count, random)
                                   : failing_requests(trials);
    if (std::ssize(rounds) > count) {
        std::ranges::shuffle(rounds, random);
        rounds.resize(count);
    }
    return run_all(rounds, disk ? &*disk : nullptr) == 0 ? 0 : 1;
} catch (const ViewerGone&) {
    fmt::print(stderr, "the viewer died undisturbed\n");
    return 1;
} catch (const std::exception& failure) {
    fmt::print(stderr, "{}\n", failure.what());
    return 1;
}
