/*
 * Runs the monkey from the command line in rounds, each with its own seed and a fresh Monkey,
 * while one Tally gathers the counts of all of them. A failed round is reported and the next one
 * still runs; the exit code is 1 if a round failed or an exception got as far as main. With
 * --tour, the memory check runs instead of the rounds.
 */
#include <CLI/CLI.hpp>
#include <iostream>

#include "monkey/monkey.hpp"
#include "monkey/tour.hpp"

namespace {

using namespace tamri;
using namespace tamri::monkey;

/// Rounds are independent of each other, so that a failure replays quickly.
constexpr int kStepsInRound = 1000;

void print(const Tally& tally) {
    for (const auto& [line, count] : tally.exceptions) fmt::print("{:7} after bad data: {}\n", count, line);
    for (const auto& [scene, count] : tally.steps_by_scene) fmt::print("{:7} steps in {}\n", count, scene);
    fmt::print("{} starts, {} ways back, controls of {} names\n", tally.starts, tally.ways_back, tally.widgets.size());
}

}  // namespace

int main(int count, char** arguments) try {
    std::uint64_t seed = 1;
    int steps = kStepsInRound, tour = 0;
    bool verbose = false;

    CLI::App command(
        "Taps, drags, types and sends host commands at random, and checks that the viewer is never stuck.");
    command.add_option("--seed", seed, "Of the first round; each further round takes the next")->capture_default_str();
    command.add_option("--steps", steps, "In all, in rounds of 1000")->capture_default_str();
    command.add_flag("--verbose", verbose, "Print each step before it is done");
    command.add_option("--tour", tour, "Instead, open and leave that many contents, and check that memory stays level");
    CLI11_PARSE(command, count, arguments);
    // True means that memory stayed level, so it is negated into exit code 0.
    if (tour > 0) return !memory_stays_level(tour);

    // A stream without a buffer drops what is written to it, so the monkey can write its journal
    // without asking whether it is wanted.
    std::ostream journal(verbose ? std::cout.rdbuf() : nullptr);
    Tally tally;
    int failures = 0;
    // From seed 1, 2500 steps become rounds of 1000, 1000 and 500 with the seeds 1, 2 and 3.
    for (; steps > 0; steps -= kStepsInRound, ++seed) {
        const int length = std::min(steps, kStepsInRound);
        // Said beforehand, as a crash leaves no time for it.
        std::cout << fmt::format("replay with: --seed {} --steps {} --verbose", seed, length) << '\n' << std::flush;
        try {
            Monkey(seed, tally, journal).run(length);
        } catch (const std::exception& failure) {
            std::cout << fmt::format("FAILED, seed {}: {}", seed, failure.what()) << '\n' << std::flush;
            ++failures;
        }
    }
    print(tally);
    return failures > 0;
} catch (const std::exception& failure) {
    fmt::print(stderr, "tamri-monkey: {}\n", failure.what());
    return 1;
}
