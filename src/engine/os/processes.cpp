#include "engine/os/processes.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include "engine/base/error.hpp"
#include "engine/base/per_run.hpp"
#include "engine/base/text.hpp"
#include "engine/os/descriptor.hpp"

namespace tamri::os {
namespace {

namespace fs = std::filesystem;

/// The child shares nothing with this process but standard error and, if one is given, a pipe for its output.
pid_t spawn(const fs::path& program, std::vector<std::string> arguments, const Descriptor& output = Descriptor()) {
    arguments.insert(arguments.begin(), program);
    std::vector<char*> pointers;
    pointers.reserve(arguments.size() + 1);
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    pointers.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output) {
        posix_spawn_file_actions_adddup2(&actions, output.get(), STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    pid_t id = 0;
    const int failure = posix_spawnp(&id, program.c_str(), &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failure) throw Error("cannot start {}: {}", program.string(), std::generic_category().message(failure));
    return id;
}

class SystemProcesses final : public Processes {
public:
    std::vector<Process> list() override {
        collect_ended();
        std::vector<Process> found;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator("/proc", error)) {
            const auto id = parse_int(entry.path().filename().string());
            if (!id) continue;
            std::string executable = fs::read_symlink(entry.path() / "exe", error);
            // The mark of a program whose file has been replaced since it started.
            constexpr std::string_view kReplaced = " (deleted)";
            if (executable.ends_with(kReplaced)) executable.resize(executable.size() - kReplaced.size());
            if (!error) found.push_back({*id, executable});
        }
        return found;
    }

    int start(const fs::path& program, const std::vector<std::string>& arguments) override {
        collect_ended();
        return children_.emplace_back(spawn(program, arguments));
    }

    // To the system, ids of 0 and below mean whole groups of processes.
    bool kill(int id) override { return id > 0 && ::kill(id, SIGKILL) == 0; }

private:
    void collect_ended() {
        std::erase_if(children_, [](pid_t child) { return waitpid(child, nullptr, WNOHANG) != 0; });
    }

    std::vector<pid_t> children_;
};

std::shared_ptr<Processes> replacement;
const PerRun kReplacement{replacement};

}  // namespace

Processes& processes() {
    static SystemProcesses system;
    return replacement ? *replacement : system;
}

void replace_processes(std::shared_ptr<Processes> stand_in) {
    replacement = std::move(stand_in);
}

int own_process_id() {
    return getpid();
}

int kill_processes_of(const fs::path& executable) {
    std::error_code error;
    const fs::path real = fs::weakly_canonical(executable, error);
    int killed = 0;
    for (const Process& process : processes().list()) {
        const bool runs_it = process.executable == executable || (!error && process.executable == real);
        if (runs_it && process.id != own_process_id() && processes().kill(process.id)) ++killed;
    }
    return killed;
}

void open_folder(const fs::path& folder) {
    // The opener would as readily run a file or visit an address.
    std::error_code error;
    if (!fs::is_directory(folder, error)) throw Error("{} is not a folder", folder.string());
    processes().start("xdg-open", {fs::absolute(folder)});
}

std::optional<fs::path> find_program(std::string_view name) {
    const char* folders = std::getenv("PATH");
    for (const fs::path folder : split(folders ? folders : "", ':')) {
        if (folder.is_absolute() && access((folder / name).c_str(), X_OK) == 0) return folder / name;
    }
    return {};
}

std::optional<std::string> output_of(const fs::path& program, const std::vector<std::string>& arguments) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) throw Error("cannot make a pipe for {}", program.string());
    const Descriptor reading(ends[0]);
    const pid_t child = spawn(program, arguments, Descriptor(ends[1]));

    std::string output;
    char buffer[1024];
    const auto read_some = [&] { return read(reading.get(), buffer, sizeof buffer); };
    for (ssize_t count; (count = uninterrupted(read_some)) > 0;) output.append(buffer, count);
    int status = 0;
    uninterrupted([&] { return waitpid(child, &status, 0); });
    return status == 0 ? std::optional(output) : std::nullopt;
}

}  // namespace tamri::os
