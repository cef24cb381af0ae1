#pragma once
// What the seeded runs of mixed actions share: their settings, and a run written as a failure gives it to be replayed.

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/text.hpp"

namespace tamri {

/// The whole number in the environment variable `name`, or `otherwise` when it is unset or empty.
inline int setting(const char* name, int otherwise) {
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : otherwise;
}

/// One concrete step, as it is replayed: the action and what it acts on.
struct RunStep {
    std::string action;
    std::string target;
    bool chosen = false;  ///< the target is decided, even if it is none
};

/// A run as `run_text` writes it: a step a line, the action and then its target, the lines joined by ';'. Every
/// target read is decided.
inline std::vector<RunStep> parse_run(std::string_view text) {
    std::vector<RunStep> steps;
    for (const std::string& line : split(text, ';')) {
        const auto space = line.find(' ');
        steps.push_back({std::string(trim(line.substr(0, space))),
                         space == std::string::npos ? "" : std::string(trim(line.substr(space + 1))), true});
    }
    return steps;
}

inline std::string run_text(const std::vector<RunStep>& steps) {
    std::vector<std::string> lines;
    lines.reserve(steps.size());
    for (const RunStep& step : steps) lines.push_back(step.action + " " + step.target);
    return join(lines, ";");
}

}  // namespace tamri
