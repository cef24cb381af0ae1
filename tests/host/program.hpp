#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace tamri {

/// A running program whose output, standard error included, is read line by line. It is ended with the object.
class Program {
public:
    explicit Program(std::vector<std::string> command);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    int id() const { return process_; }
    void write_line(std::string line);
    /// Reads on until a line starts with `start`, and returns it. Empty if the output ends or the time runs out.
    std::string line_starting(std::string_view start, std::chrono::seconds patience = std::chrono::seconds(120));
    /// Waits for the end, and returns the exit status, or -1 after a signal.
    int finish();
    /// Asks it to end, as closing its window would.
    int stop();
    /// All that has been read.
    const std::string& output() const { return output_; }

private:
    bool read_more(std::chrono::steady_clock::time_point deadline);

    int process_ = 0;
    int pipe_ = -1;
    int input_ = -1;
    std::string output_;
    std::size_t seen_ = 0;
};

}  // namespace tamri
