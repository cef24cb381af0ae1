#pragma once

#include <chrono>
#include <cstdint>
#include <random>
#include <string>

namespace tamri {

/// Time as the host gave it, frame by frame. Behaviour reads no other clock, so that a run can be replayed.
struct FrameClock {
    static constexpr float kFixedStep = 0.02f;
    /// A longer pause between two frames counts as this long in scaled time.
    static constexpr float kLongestDelta = 1.f / 3;

    std::uint64_t frame = 0;
    float scale = 1;  ///< of `delta` and `time`; the one member that behaviour may write
    float delta = 0;
    double time = 0;
    float real_delta = 0;
    double real_time = 0;
    std::chrono::system_clock::time_point started;

    /// The date and time of this frame.
    std::chrono::system_clock::time_point calendar() const;
};

FrameClock& frame_clock();

/// The run's seeded randomness. Main thread only.
std::mt19937_64& random_engine();
/// Uniform in [first, end); `first` if that is empty.
int random_int(int first, int end);
float random_float(float first, float last);
/// A new identifier of the form xxxxxxxx-xxxx-4xxx-xxxx-xxxxxxxxxxxx.
std::string new_guid();

}  // namespace tamri
