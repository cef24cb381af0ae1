#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Other programs. None is started through a shell, so an argument is never more than an argument. Main thread only.
namespace tamri::os {

struct Process {
    int id = 0;
    std::filesystem::path executable;
};

/// The system's processes, or a test's stand-in for them.
class Processes {
public:
    virtual ~Processes() = default;

    /// Those that this user may inspect.
    virtual std::vector<Process> list() = 0;
    /// Returns the new process's id once the program is running. A bare name is looked for on the PATH. Throws Error.
    virtual int start(const std::filesystem::path& program, const std::vector<std::string>& arguments) = 0;
    /// Returns whether there was such a process to end.
    virtual bool kill(int id) = 0;
};

Processes& processes();
/// Until the engine ends; null brings the system's back.
void replace_processes(std::shared_ptr<Processes> stand_in);

int own_process_id();

/// Ends every other process that runs this very file, and returns how many. A namesake elsewhere is left alone.
int kill_processes_of(const std::filesystem::path& executable);
/// Shows a folder in the desktop's file browser. Throws Error.
void open_folder(const std::filesystem::path& folder);

/// Where a program of that name lies on the PATH.
std::optional<std::filesystem::path> find_program(std::string_view name);
/// Runs a program to its end. Gives what it printed, or nothing if it failed. Throws Error if it cannot be started.
std::optional<std::string> output_of(const std::filesystem::path& program, const std::vector<std::string>& arguments);

}  // namespace tamri::os
