#pragma once

#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace tamri::fuzz {

using Texts = std::vector<std::string>;

/// One way by which bytes from outside reach the viewer. It lives as long as the process.
class Target {
public:
    virtual ~Target() = default;

    /// Sound inputs, from which the search starts.
    virtual Texts seeds() = 0;
    /// What an input may hold besides the words of the seeds.
    virtual Texts words() const { return {}; }
    /// An exception that leaves it is a finding.
    virtual void run(const std::string& input) = 0;
};

std::unique_ptr<Target> archive_target();
std::unique_ptr<Target> bank_target();
std::unique_ptr<Target> envelope_target();
std::unique_ptr<Target> exam_target();
std::unique_ptr<Target> frames_target();
std::unique_ptr<Target> lesson_target();
std::unique_ptr<Target> old_database_target();
std::unique_ptr<Target> package_target();
std::unique_ptr<Target> played_lesson_target();
std::unique_ptr<Target> rich_text_target();
std::unique_ptr<Target> snapshot_target();

/// A folder for this process alone.
const std::filesystem::path& scratch_folder();

/// Makes a finding of a broken promise.
void require(bool holds, const char* promise);

/// Runs a step that may refuse its input, and returns whether it did not. A refusal is an Error or a failure of the
/// file system; any other exception shows that a check is missing.
template <class Step>
bool accepts(Step&& step) {
    try {
        step();
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

}  // namespace tamri::fuzz
