/*
 * Keeps the resets in a list made on first use, so that static PerRun objects in other files can
 * register at start-up.
 */
#include "engine/base/per_run.hpp"

#include <vector>

namespace tamri {
namespace {

std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}

}  // namespace

PerRun::PerRun(std::function<void()> reset) {
    resets().push_back(std::move(reset));
}

void PerRun::reset_all() {
    // The list stays filled, ready for the next call.
    for (const auto& reset : resets()) reset();
}

}  // namespace tamri
