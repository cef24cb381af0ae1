/*
 * Fills the data folder for the presenter by running a second viewer without a surface until the
 * first entry of the catalogue has left its opening stage, and then installs the sample packages.
 * It blocks the caller throughout.
 */
#include "host/installation.hpp"

#include <thread>

#include "engine/base/error.hpp"
#include "services/sample_packages.hpp"

namespace tamri::host {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kPatience = 180s;

/// The viewer does not say when its start-up is over, but it opens no content before.
void download_models(const HostOptions& options) {
    if (options.catalogue.empty()) return;
    Json settings = options.settings;
    // Changes a copy, so the caller's own flavour is kept for the real run.
    settings.update({{"flavour", "android"}, {"surface", "none"}});
    ViewerLink viewer(settings, options.data_folder);
    Session session(viewer, options.catalogue);
    bool gave_up = false;
    viewer.requested.connect([&](const std::string& name, const std::string&) { gave_up |= name == "quit"; });

    session.open(options.catalogue.front());
    const auto started = Clock::now();
    for (auto last = started; session.stage() == Session::Stage::Opening; std::this_thread::sleep_for(1ms)) {
        const auto now = Clock::now();
        // Without these two exits the loop would wait forever for a viewer that has quit or hangs.
        if (gave_up || now - started > kPatience) throw Error("the presenter's models could not be downloaded");
        // Passes the seconds since the previous turn, as the exchange moves `last` on to `now`.
        viewer.frame(std::chrono::duration<float>(now - std::exchange(last, now)).count());
        viewer.deliver();
    }
}

}  // namespace

void install_presenter(const HostOptions& options, const fs::path& content) {
    download_models(options);
    services::install_sample_packages(content, options.data_folder);
}

}  // namespace tamri::host
