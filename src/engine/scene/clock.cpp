#include "engine/scene/clock.hpp"

#include <fmt/format.h>

namespace tamri {

std::chrono::system_clock::time_point FrameClock::calendar() const {
    using namespace std::chrono;
    return started + duration_cast<system_clock::duration>(duration<double>(real_time));
}

int random_int(int first, int end) {
    return end <= first ? first : std::uniform_int_distribution<int>(first, end - 1)(random_engine());
}

float random_float(float first, float last) {
    return first + (last - first) * std::uniform_real_distribution<float>()(random_engine());
}

std::string new_guid() {
    // The start of the run goes in, so that two runs with one seed do not name their files alike.
    const auto started = static_cast<std::uint64_t>(frame_clock().started.time_since_epoch().count());
    const std::uint64_t high = random_engine()();
    const std::uint64_t low = random_engine()() ^ started;
    return fmt::format("{:08x}-{:04x}-4{:03x}-{:04x}-{:012x}", high >> 32, high >> 16 & 0xFFFF, high & 0xFFF,
                       0x8000 | low >> 50, low & 0xFFFF'FFFF'FFFF);
}

}  // namespace tamri
