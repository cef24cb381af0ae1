#include "engine/os/host_requests.hpp"

#include "engine/base/per_run.hpp"

namespace tamri::os {
namespace {

std::optional<Orientation> last_orientation;

const PerRun kOrientation{last_orientation};
const PerRun kListeners{[] { host_requests().clear(); }};

const char* on_or_off(bool on) {
    return on ? "on" : "off";
}

}  // namespace

sigc::signal<void(const std::string&, const std::string&)>& host_requests() {
    static sigc::signal<void(const std::string&, const std::string&)> requests;
    return requests;
}

void request_orientation(Orientation orientation) {
    constexpr const char* kNames[] = {"portrait", "landscape", "any"};
    last_orientation = orientation;
    host_requests()("orientation", kNames[static_cast<int>(orientation)]);
}

std::optional<Orientation> requested_orientation() {
    return last_orientation;
}

void request_quit() {
    host_requests()("quit", "");
}
void request_keep_awake(bool awake) {
    host_requests()("keep_awake", on_or_off(awake));
}
void request_text_input(bool wanted) {
    host_requests()("text_input", on_or_off(wanted));
}

}  // namespace tamri::os
