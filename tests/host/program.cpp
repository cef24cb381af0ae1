/*
 * Starts a child process with pipes on its standard streams, and reads its output against a
 * deadline. Everything read is kept in `output_`, and `seen_` marks where the next search for a
 * line begins. `process_` is 0 once the child has been waited for, which tells the destructor that
 * there is nothing to stop.
 */
#include "host/program.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <utility>

#include "engine/base/error.hpp"

namespace tamri {

using Clock = std::chrono::steady_clock;

Program::Program(std::vector<std::string> command) {
    std::vector<char*> arguments;
    // The pointers lead into `command`, which must stay unchanged until `execvp`. The list has to
    // end with a null pointer.
    arguments.reserve(command.size() + 1);
    for (std::string& word : command) arguments.push_back(word.data());
    arguments.push_back(nullptr);
    int ends[2], input[2];
    // Children started later must not inherit these ends, or a pipe would stay open after its own
    // program has ended. The copies made by `dup2` do not carry the flag and survive `execvp`.
    if (pipe2(ends, O_CLOEXEC) != 0 || pipe2(input, O_CLOEXEC) != 0) throw Error("cannot start {}", command[0]);
    process_ = fork();
    if (process_ < 0) throw Error("cannot start {}", command[0]);
    if (process_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);  // also a test that is killed leaves nothing running
        dup2(input[0], STDIN_FILENO);
        dup2(ends[1], STDOUT_FILENO);
        dup2(ends[1], STDERR_FILENO);
        execvp(arguments[0], arguments.data());
        // Leaves without running the test's own exit handlers. `finish` then returns 127 for a
        // command that could not be run.
        _exit(127);
    }
    // While this end is open here, the end of the output would never be seen.
    close(ends[1]);
    close(input[0]);
    pipe_ = ends[0];
    input_ = input[1];
}

Program::~Program() {
    if (process_) stop();
    close(pipe_);
    close(input_);
}

void Program::write_line(std::string line) {
    line += '\n';
    if (write(input_, line.data(), line.size()) != std::ssize(line)) throw Error("the program takes no input");
}

// False for the end of the output, an error and a passed deadline alike.
bool Program::read_more(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd waiting{pipe_, POLLIN};
    if (left <= 0 || poll(&waiting, 1, static_cast<int>(left)) != 1) return false;
    char bytes[4096];
    const ssize_t count = read(pipe_, bytes, sizeof bytes);
    if (count > 0) output_.append(bytes, count);
    return count > 0;
}

std::string Program::line_starting(std::string_view start, std::chrono::seconds patience) {
    const Clock::time_point deadline = Clock::now() + patience;
    do {
        // Takes whole lines only. A line that does not match is passed over for good, though it
        // stays in `output_`.
        for (std::size_t end; (end = output_.find('\n', seen_)) != output_.npos;) {
            const std::string line = output_.substr(seen_, end - seen_);
            seen_ = end + 1;
            if (line.starts_with(start)) return line;
        }
    } while (read_more(deadline));
    return "";
}

int Program::finish() {
    const Clock::time_point deadline = Clock::now() + std::chrono::minutes(4);
    while (read_more(deadline)) continue;
    // Keeps `waitpid` from blocking on a program that does not end.
    if (Clock::now() >= deadline) kill(process_, SIGKILL);
    int status = 0;
    waitpid(std::exchange(process_, 0), &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int Program::stop() {
    // Needs a running child: with `process_` at 0, `kill` would signal the caller's whole process
    // group.
    kill(process_, SIGTERM);
    return finish();
}

}  // namespace tamri
