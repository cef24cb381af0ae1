#pragma once

#include <cstdio>
#include <filesystem>
#include <set>

#include "core/json.hpp"

namespace tamri {

/// Thrown by a step that gets no answer, because the process has ended.
struct ViewerGone {};

/// A tamri-drive process, with the things that a host and a learner do to it. Its console goes to a file.
class DrivenViewer {
public:
    DrivenViewer(const std::filesystem::path& data, const Json& settings, const std::filesystem::path& console);
    /// Kills it, if it still runs.
    ~DrivenViewer();
    DrivenViewer(const DrivenViewer&) = delete;
    DrivenViewer& operator=(const DrivenViewer&) = delete;

    /// SIGKILL. Any thread may call it.
    void kill() const;
    /// Ends it as a host would. Throws Error unless it ends well.
    void finish();

    /// Gives the answer, also that of a step that failed.
    Json step(const Json& step);
    void host(const std::string& command, const std::string& data = "");
    void frames(int count) { step({{"do", "frames"}, {"count", count}}); }
    bool tap(const std::string& widget) { return step({{"do", "tap"}, {"widget", widget}})["ok"]; }
    /// Runs frames until `condition` holds. Throws Error, naming `what`, if it never does.
    void until(std::string_view what, const std::function<bool()>& condition);
    /// Runs frames until no worker is busy.
    void settle();

    Json look() { return step({{"do", "look"}}); }
    /// The texts of the visible widgets of that name.
    std::vector<std::string> texts_of(const std::string& widget);
    bool shows(const std::string& widget) { return !texts_of(widget).empty(); }

    /// The names of the events and requests that the host has had.
    std::set<std::string> heard;

private:
    int process_ = 0;
    std::FILE* input_ = nullptr;
    std::FILE* output_ = nullptr;
};

}  // namespace tamri
