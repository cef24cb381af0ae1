#pragma once

#include <unistd.h>
#include <fstream>
#include <string>

namespace tamri {

inline double resident_megabytes() {
    double total = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> total >> resident;
    return resident * getpagesize() / 1e6;
}

/// Watches how far the process's memory rises above what it is when the watch is made.
class PeakMemory {
public:
    PeakMemory() { std::ofstream("/proc/self/clear_refs") << kResetPeak; }

    double extra_megabytes() const {
        std::ifstream status("/proc/self/status");
        for (std::string word; status >> word && word != "VmHWM:";) {
        }
        double kibibytes = 0;
        status >> kibibytes;
        return kibibytes * 1024 / 1e6 - before_;
    }

private:
    static constexpr int kResetPeak = 5;

    double before_ = resident_megabytes();
};

}  // namespace tamri
