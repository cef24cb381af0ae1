// Times the viewer on a whole body, in the real scene with its interface, from outside its process. See bench/run.

#include <CLI/CLI.hpp>
#include <ctime>
#include <thread>

#include "atlas.hpp"
#include "content/atlas_table.hpp"
#include "driven_viewer.hpp"
#include "engine/base/error.hpp"
#include "engine/base/text.hpp"
#include "support/files.hpp"

namespace tamri {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Samples = std::vector<double>;

constexpr const char* kAtlasId = "SA0199999";
constexpr int kCopies = 4;
constexpr int kRepeats = 5;
constexpr int kHalfSecond = 30;      // frames
constexpr int kTurningFrames = 240;  // a third of a turn
constexpr Vec2 kMiddle{DrivenViewer::kScreen.x / 2, DrivenViewer::kScreen.y / 2};

double milliseconds(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(Samples samples) {
    std::ranges::sort(samples);
    return samples.at(samples.size() / 2);
}

// The content

void make_content(const fs::path& atlas, const fs::path& content) {
    if (fs::exists(content)) return;
    Program maker({program_path("tamri-content"), content, "--atlas", atlas});
    if (maker.finish() != 0) throw Error("{}", maker.output());
}

void add_suffix(NodeTemplate& node, const std::string& suffix) {
    node.name += suffix;
    for (NodeTemplate& child : node.children) add_suffix(child, suffix);
}

void add_bounds(const NodeTemplate& node, Mat4 matrix, Bounds& bounds) {
    matrix *= node.transform.matrix();
    if (node.mesh) bounds.add(node.mesh->bounds.transformed(matrix));
    for (const NodeTemplate& child : node.children) add_bounds(child, matrix, bounds);
}

std::string csv_line(std::vector<std::string> cells) {
    for (std::string& cell : cells) cell = '"' + replace_all(cell, "\"", "\"\"") + '"';
    return join(cells, ",") + '\n';
}

/// An atlas of four bodies that stand two by two, each with meshes and names of its own.
void write_copies(const fs::path& atlas, const fs::path& folder) {
    if (fs::exists(folder / "structures.csv")) return;
    const auto rows = content::read_atlas_table(atlas).rows;
    std::map<std::string, NodeTemplate> files;
    Bounds body;
    for (const content::AtlasRow& row : rows) {
        if (files.contains(row.file)) continue;
        add_bounds(files[row.file] = read_glb(read_file(atlas / row.file), "File"), Mat4(1), body);
    }

    fs::create_directories(folder);
    std::string table = "id,file,system,region,layer,fma_id,english,chinese,note\n";
    for (int copy = 0; copy < kCopies; ++copy) {
        const std::string suffix = fmt::format("_{}", copy), prefix = fmt::format("{}_", copy);
        for (const auto& [name, model] : files) {
            NodeTemplate place{.name = "Place", .children = {model}};
            place.transform.position = Vec3(copy % 2, 0, copy / 2) * body.size().x;
            add_suffix(place, suffix);
            write_file(folder / (prefix + name), write_glb({.name = "Copy", .children = {place}}));
        }
        for (const content::AtlasRow& row : rows) {
            const std::string system = row.system.empty() ? fs::path(row.file).stem().string() : row.system;
            table += csv_line({row.id + suffix, prefix + row.file, system, row.region, row.layer, row.fma_id,
                               row.english, row.chinese, row.note});
        }
    }
    write_file(folder / "structures.csv", table);
}

// What a learner does

/// From the lifting of the finger to the end of the first frame that is drawn.
double time_tap(DrivenViewer& viewer, Vec2 point) {
    viewer.touch({point});
    const int drawn = viewer.frames_drawn();
    const double time = milliseconds([&] {
        viewer.touch({});
        for (int frame = 0; viewer.frames_drawn() == drawn; ++frame) {
            if (frame == kHalfSecond) throw Error("a tap changed nothing");
            viewer.frames();
        }
    });
    viewer.frames(kHalfSecond);
    return time;
}

double time_turning(DrivenViewer& viewer) {
    viewer.host("spin");
    const int drawn = viewer.frames_drawn();
    Samples frames;
    while (frames.size() < kTurningFrames) frames.push_back(milliseconds([&] { viewer.frames(); }));
    if (viewer.frames_drawn() - drawn != kTurningFrames) throw Error("the body did not turn in every frame");
    viewer.host("spin");
    viewer.frames(kHalfSecond);
    return median(frames);
}

/// Points of the trunk, where most structures lie behind each other.
std::vector<Vec2> points_to_tap(DrivenViewer& viewer) {
    std::vector<Vec2> centres = viewer.centres(), points;
    std::ranges::sort(centres, {}, [](Vec2 centre) { return centre.y; });
    for (int i = 1; i <= kRepeats; ++i) points.push_back(centres.at(centres.size() * (i + 2) / (3 * kRepeats)));
    return points;
}

void make_others_translucent(DrivenViewer& viewer) {
    time_tap(viewer, points_to_tap(viewer).front());
    viewer.host("alphaOther");
    if (viewer.count_with_look("translucent") + 1 != std::ssize(viewer.centres())) {
        throw Error("not all but one structure became translucent");
    }
}

/// Pans and zooms until the top fifth of the body fills the screen.
void zoom_in_on_head(DrivenViewer& viewer) {
    constexpr float kShareInView = 0.2f;
    constexpr int kMostNotches = 100;
    for (int notch = 0; notch < kMostNotches; ++notch) {
        const auto [feet, crown] = std::ranges::minmax(viewer.centres(), {}, [](Vec2 centre) { return centre.y; });
        const float in_view = (crown.y - feet.y) * kShareInView;
        const Vec2 target = 2.f * kMiddle - Vec2(crown.x, crown.y - in_view * 0.4f);
        for (const Vec2 point : {kMiddle, kMiddle, target}) viewer.mouse(point, {1});
        viewer.mouse(kMiddle, {});
        if (in_view >= DrivenViewer::kScreen.y * 0.85f) return viewer.frames(kHalfSecond);
        viewer.mouse(kMiddle, {}, 1);
    }
    throw Error("the camera does not come near enough to the head");
}

// The figures

struct Timings {
    double structures, open, turning, translucent, head, ray, piped_ray, tap, hide, undo, drawn_at_rest, peak;
    double phone_open, phone_frames, phone_work;
};

void time_operations(DrivenViewer& viewer, Timings& timings) {
    Samples rays, piped_rays, taps, hides, undos;
    for (const Vec2 point : points_to_tap(viewer)) {
        Json answer;
        piped_rays.push_back(milliseconds([&] { answer = viewer.step({{"do", "ray"}, {"at", {point.x, point.y}}}); }));
        if (answer["hit"].is_null()) throw Error("a ray missed");
        rays.push_back(answer["ms"]);
        taps.push_back(time_tap(viewer, point));
        hides.push_back(time_tap(viewer, viewer.centre_of_widget("HideButton")));
        if (viewer.centres().size() >= timings.structures) throw Error("nothing was hidden");
        undos.push_back(time_tap(viewer, viewer.centre_of_widget("UndoButton")));
        if (viewer.centres().size() != timings.structures) throw Error("the hiding was not undone");
        viewer.host("voiceReset");
        viewer.frames(2 * kHalfSecond);
    }
    timings.ray = median(rays);
    timings.piped_ray = median(piped_rays);
    timings.tap = median(taps);
    timings.hide = median(hides);
    timings.undo = median(undos);
}

Timings time_content(const fs::path& content, const fs::path& data, bool with_head) {
    DrivenViewer(content, data).open(kAtlasId);  // stores the content
    std::optional<DrivenViewer> viewer;
    Samples opens;
    while (opens.size() < kRepeats) {
        viewer.reset();
        opens.push_back(milliseconds([&] { viewer.emplace(content, data).open(kAtlasId); }));
    }
    Timings timings{.structures = static_cast<double>(viewer->centres().size()), .open = median(opens)};
    {
        viewer.reset();
        const auto opening = DrivenViewer(content, data).open_paced(kAtlasId, std::chrono::duration<double>(1.0 / 60));
        timings.phone_open = opening.shown;
        timings.phone_frames = opening.frames;
        timings.phone_work = opening.work;
        viewer.emplace(content, data).open(kAtlasId);
    }
    timings.turning = time_turning(*viewer);
    const int drawn = viewer->frames_drawn();
    viewer->frames(20 * kHalfSecond);
    timings.drawn_at_rest = viewer->frames_drawn() - drawn;

    viewer->host("voiceReset");
    viewer->frames(2 * kHalfSecond);
    time_operations(*viewer, timings);
    make_others_translucent(*viewer);
    timings.translucent = time_turning(*viewer);
    if (with_head) {
        viewer->host("voiceReset");
        viewer->frames(2 * kHalfSecond);
        zoom_in_on_head(*viewer);
        timings.head = time_turning(*viewer);
    }
    timings.peak = viewer->peak_megabytes();
    return timings;
}

/// Percentages of pixels that are off: the worst of several pictures.
struct Fidelity {
    double turning = 0, at_rest = 0, peak = 0;
};

Fidelity compare_pictures(const fs::path& content, const fs::path& data) {
    DrivenViewer viewer(content, data);
    viewer.open(kAtlasId);
    const auto compare = [&](double& worst) {
        const Image shown = viewer.shot(false);
        worst = std::max(worst, percent_off(shown, viewer.shot(true)));
    };
    Fidelity fidelity;
    for (int round = 0; round < 3; ++round) {
        viewer.host("spin");
        viewer.frames(2 * kHalfSecond);
        compare(fidelity.turning);
        viewer.host("spin");
        viewer.frames(kHalfSecond - 1);
        compare(fidelity.at_rest);
    }
    fidelity.peak = viewer.peak_megabytes();
    return fidelity;
}

double processor_seconds(int process) {
    clockid_t clock;
    timespec time;
    if (clock_getcpuclockid(process, &clock) != 0 || clock_gettime(clock, &time) != 0) throw Error("the window closed");
    return time.tv_sec + time.tv_nsec / 1e9;
}

/// The percentage of a core that the desktop window takes while nothing happens.
double time_window_at_rest(const fs::path& content, const fs::path& data) {
    constexpr std::chrono::seconds kSettling(4), kWatched(8);
    Program screen({"sh", "-c", "exec Xvfb -displayfd 1 -screen 0 1080x1920x24 -nolisten tcp 2>/dev/null"});
    Program window({"env", "-u", "WAYLAND_DISPLAY", "DISPLAY=:" + screen.line_starting(""), program_path("tamri"),
                    "--content", content, "--data", data, "--open", kAtlasId, "--size", "1080x1920", "--trace"});
    if (window.line_starting("event title").empty()) throw Error("the window did not open: {}", window.output());
    std::this_thread::sleep_for(kSettling);
    const double before = processor_seconds(window.id());
    std::this_thread::sleep_for(kWatched);
    return 100 * (processor_seconds(window.id()) - before) / kWatched.count();
}

constexpr struct {
    const char* name;
    double Timings::* figure;
    int decimals;
    const char* unit;
    const char* peers_name = nullptr;  ///< of the same figure, in what the peers' script prints
} kRows[] = {{"structures", &Timings::structures, 0, ""},
             {"median frame while turning, all shown", &Timings::turning, 1, "ms", "frame_ms"},
             {"the same, all but one translucent", &Timings::translucent, 1, "ms"},
             {"the same, zoomed in on the head", &Timings::head, 1, "ms"},
             {"process start to first picture", &Timings::open, 0, "ms", "open_ms"},
             {"opening at 60 frames a second, to its picture", &Timings::phone_open, 0, "ms"},
             {"  its frames", &Timings::phone_frames, 0, ""},
             {"  what those frames took", &Timings::phone_work, 0, "ms"},
             {"the ray of a tap", &Timings::ray, 3, "ms", "pick_ms"},
             {"  the same, with the trip through the pipe", &Timings::piped_ray, 3, "ms"},
             {"tap to its first picture", &Timings::tap, 1, "ms"},
             {"hide to its first picture", &Timings::hide, 1, "ms"},
             {"undo to its first picture", &Timings::undo, 1, "ms"},
             {"peak memory", &Timings::peak, 0, "MB", "peak_mb"},
             {"frames drawn in 10 s at rest", &Timings::drawn_at_rest, 0, ""}};

/// What the peers' measuring script printed: one JSON object a line, with the peer's name and its figures.
struct Peers {
    std::vector<Json> lines;

    /// Each peer's figure of that name and how many times the better one ours is; nothing if they do not give it.
    std::string compare(const char* name, double ours) const {
        if (!name || lines.empty()) return "";
        std::vector<std::string> theirs;
        double best = std::numeric_limits<double>::infinity();
        for (const Json& line : lines) {
            const double value = line.value(name, 0.0);
            best = std::min(best, value);
            theirs.push_back(fmt::format("{} {:g}", line.value("peer", "?"), value));
        }
        return fmt::format("  {}: {:.1f} times the better", join(theirs, ", "), best / ours);
    }
};

Peers read_peers(const fs::path& file) {
    Peers peers;
    if (file.empty()) return peers;
    for (const std::string& line : split(read_text_file(file), '\n')) {
        if (line.starts_with('{')) peers.lines.push_back(Json::parse(line));
    }
    return peers;
}

void print_row(std::string_view name, double figure, int decimals, std::string_view unit, std::string_view note = "") {
    fmt::print("{:<48}{:>10.{}f} {:<3}{}\n", name, figure, decimals, unit, note);
    std::fflush(stdout);
}

void run(const fs::path& atlas, const fs::path& work, bool quick, const Peers& peers) {
    const fs::path content = work / "content", data = work / "data";
    fs::create_directories(work);
    make_content(atlas, content);
    fmt::print("The atlas at 1080x1920, on {} cores\n", std::thread::hardware_concurrency());
    const Timings one = time_content(content, data, true);
    for (const auto& row : kRows) {
        print_row(row.name, one.*row.figure, row.decimals, row.unit, peers.compare(row.peers_name, one.*row.figure));
    }

    const Fidelity fidelity = compare_pictures(content, data);
    print_row("pixels off the exact picture while turning", fidelity.turning, 3, "%");
    print_row("the same, half a second after", fidelity.at_rest, 3, "%");
    print_row("peak memory while taking those pictures", fidelity.peak, 0, "MB");
    if (quick) return;
    print_row("share of a core that the window takes at rest", time_window_at_rest(content, work / "window"), 2, "%");

    fmt::print("\n{} copies of it\n", kCopies);
    write_copies(atlas, work / "copies");
    make_content(work / "copies", work / "copies-content");
    const Timings many = time_content(work / "copies-content", work / "copies-data", false);
    for (const auto& [name, figure, decimals, unit, peers_name] : kRows) {
        if (many.*figure == 0) continue;
        print_row(name, many.*figure, decimals, unit, fmt::format("{:6.1f} times", many.*figure / one.*figure));
    }
}

}  // namespace
}  // namespace tamri

int main(int count, char** arguments) try {
    std::filesystem::path atlas, work;
    std::filesystem::path peers;
    bool quick = false;
    CLI::App command("Times the viewer on a whole body, through tamri-drive.", "bench/run");
    command.add_option("--atlas", atlas, "An atlas folder (docs/atlas.md)")->required()->check(CLI::ExistingDirectory);
    command.add_option("--keep", work, "Keep the content in this folder, and use it again if it is there");
    command.add_flag("--quick", quick, "Leave out the window and the four copies");
    command.add_option("--peers", peers, "What the peers' measuring script printed, to compare with")
        ->check(CLI::ExistingFile);
    CLI11_PARSE(command, count, arguments);
    const tamri::TempFolder temporary;
    tamri::run(atlas, work.empty() ? temporary.path() : absolute(work), quick, tamri::read_peers(peers));
    return 0;
} catch (const std::exception& failure) {
    fmt::print(stderr, "bench/run: {}\n", failure.what());
    return 1;
}
