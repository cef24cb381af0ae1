/*
 * Starts tamri-drive as a child process and talks to it over two pipes, one line of JSON out and
 * one back for each step. The other calls that drive the viewer go through step(), which also
 * gathers the names of events and requests in `heard`, so that a condition given to until() can
 * look there. A viewer ends either by finish(), which expects a clean exit, or by a kill.
 */
#include "driven_viewer.hpp"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include "engine/base/error.hpp"

namespace tamri {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kEnvelopePrefix = "@VornMessage@";
constexpr int kPatience = 90;

}  // namespace

DrivenViewer::DrivenViewer(const fs::path& data, const Json& settings, const fs::path& console) {
    const std::string program = fs::read_symlink("/proc/self/exe").replace_filename("tamri-drive");
    // `server` has to be a string in the settings; a missing one throws here, before there is a
    // child to clean up.
    const std::string server = settings.at("server"), more = settings.dump();
    int in[2], out[2];
    // The copies that dup2 makes lose the close-on-exec flag, so the child keeps its standard
    // streams but not the pipe ends themselves. Otherwise it would hold its own input open and
    // never see it end.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) throw Error("cannot start {}", program);
    process_ = fork();
    if (process_ < 0) throw Error("cannot start {}", program);
    if (process_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        // Without its console file the program writes where the test does.
        if (const int console_file = open(console.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644); console_file >= 0) {
            dup2(console_file, STDERR_FILENO);
        }
        execl(program.c_str(), program.c_str(), "--data", data.c_str(), "--server", server.c_str(), "--size", "216x384",
              "--settings", more.c_str(), nullptr);
        // step() then meets the end of the output and throws ViewerGone.
        _exit(127);
    }
    close(in[0]);
    // While this end stayed open here, a dead child would leave step() waiting instead of giving
    // EOF.
    close(out[1]);
    input_ = fdopen(in[1], "w");
    output_ = fdopen(out[0], "r");
}

DrivenViewer::~DrivenViewer() {
    if (input_) {
        kill();
        std::fclose(input_);
        waitpid(process_, nullptr, 0);
    }
    std::fclose(output_);
}

void DrivenViewer::kill() const {
    ::kill(process_, SIGKILL);
}

void DrivenViewer::finish() {
    // The null tells the destructor that the child has already been waited for.
    std::fclose(std::exchange(input_, nullptr));
    int status = 0;
    waitpid(process_, &status, 0);
    // This is the raw wait status: exit code 1 shows as 256, death by SIGKILL as 9.
    if (status != 0) throw Error("the viewer ended with the wait status {}", status);
}

Json DrivenViewer::step(const Json& step) {
    std::fputs((step.dump() + "\n").c_str(), input_);
    std::fflush(input_);
    std::string line;
    for (int letter; (letter = std::fgetc(output_)) != '\n'; line += static_cast<char>(letter)) {
        if (letter == EOF) throw ViewerGone();
    }
    Json answer = Json::parse(line);
    for (const std::string text : answer["events"])
        heard.insert(Json::parse(text.substr(kEnvelopePrefix.size()))["name"]);
    for (const Json& request : answer.value("requests", Json::array())) heard.insert(request["name"]);
    return answer;
}

void DrivenViewer::host(const std::string& command, const std::string& data) {
    const Json envelope{{"id", 0}, {"seq", ""}, {"name", command}, {"data", data}};
    step({{"do", "host"}, {"text", std::string(kEnvelopePrefix) + envelope.dump()}});
}

void DrivenViewer::until(std::string_view what, const std::function<bool()>& condition) {
    constexpr double kSlice = 0.03;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kPatience);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) throw Error("stuck in {}: {}", look()["scene"].dump(), what);
        frames(1);
        // The answer is ignored, as workers still busy after a slice only mean another round.
        step({{"do", "until"}, {"idle", true}, {"seconds", kSlice}});
    }
}

void DrivenViewer::settle() {
    if (step({{"do", "until"}, {"idle", true}, {"seconds", kPatience}})["ok"] != true) throw Error("a worker is stuck");
}

std::vector<std::string> DrivenViewer::texts_of(const std::string& widget) {
    const Json seen = look();
    std::vector<std::string> texts;
    for (const Json& one : seen["widgets"]) {
        if (one["name"] == widget) texts.push_back(one["text"]);
    }
    return texts;
}

}  // namespace tamri
