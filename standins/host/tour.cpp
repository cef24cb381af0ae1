#include "host/tour.hpp"

#include <thread>

#include "engine/base/error.hpp"
#include "engine/render/image.hpp"
#include "engine/scene/workers.hpp"

namespace tamri::host {
namespace {

using namespace std::chrono_literals;

constexpr float kFrame = 1.f / 60;
constexpr int kSettlingFrames = 45;
constexpr auto kPatience = 180s;

void run_frames(Host& host, int count) {
    for (int i = 0; i < count; ++i) host.frame(kFrame);
}

/// These frames tell the true time, since the viewer measures its wait for the network in them.
void run_until(Host& host, const std::function<bool()>& done) {
    const auto started = std::chrono::steady_clock::now();
    for (auto last = started; !done() && last - started < kPatience; std::this_thread::sleep_for(2ms)) {
        const auto now = std::chrono::steady_clock::now();
        host.frame(std::min(kFrame, std::chrono::duration<float>(now - std::exchange(last, now)).count()));
    }
}

/// From and to fractions of the viewer's picture. Between equal points it is a tap.
void stroke(Host& host, Vec2 from, Vec2 to) {
    constexpr int kSteps = 6;
    const Rect view = host.shell().viewer_rect();
    for (int step = 0; step <= kSteps; ++step) {
        host.input(MouseMoveEvent{view.min() + view.size() * glm::mix(from, to, 1.f * step / kSteps)});
        if (step == 0) host.input(MouseButtonEvent{0, true});
        host.frame(kFrame);
    }
    host.input(MouseButtonEvent{0, false});
}

}  // namespace

std::vector<std::filesystem::path> take_tour(HostOptions options, glm::ivec2 size,
                                             const std::filesystem::path& folder) {
    if (options.catalogue.empty()) throw Error("the server has no contents");
    const CatalogueEntry content = std::exchange(options.open, {}).value_or(options.catalogue.front());
    Host host(options, Surface::Offscreen, size);
    std::vector<std::filesystem::path> pictures;
    const auto save = [&](std::string_view name) {
        pictures.push_back(folder / fmt::format("{}-{}.png", pictures.size() + 1, name));
        write_file(pictures.back(), encode_png(screen().capture()));
    };

    host.frame(0);
    run_until(host, [] { return !workers().busy(); });
    save("catalogue");

    host.session().open(content);
    run_until(host, [&] { return host.session().stage() != Session::Stage::Opening; });
    if (host.session().stage() != Session::Stage::Viewing) throw Error("{} does not open", content.id());
    run_frames(host, kSettlingFrames);
    save("opened");

    constexpr Vec2 kChest{0.52f, 0.68f};
    stroke(host, kChest, kChest);
    run_frames(host, kSettlingFrames);
    save("selected");

    stroke(host, {0.4f, 0.5f}, {0.44f, 0.5f});
    run_frames(host, kSettlingFrames);
    save("turned");
    return pictures;
}

}  // namespace tamri::host
