// Plays a step file through tamri-drive, compares each picture that it asks for with the one kept beside it, and checks
// the layout of every screen that it pictures. docs/pictures.md describes the step files.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>
#include <CLI/CLI.hpp>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "core/json.hpp"
#include "engine/base/bytes.hpp"
#include "engine/base/error.hpp"
#include "engine/base/text.hpp"
#include "engine/render/image.hpp"
#include "engine/ui/theme.hpp"

extern char** environ;

namespace {

using namespace tamri;
namespace fs = std::filesystem;

/// A pixel differs when one of its channels differs by more than this; a picture, when more than this share of its
/// pixels do. The software renderer holds far closer than that from run to run (docs/pictures.md).
constexpr int kChannelTolerance = 24;
constexpr double kShareTolerance = 0.002;
/// The kept pictures are a sixth of the screen each way.
constexpr int kShrink = 6;
/// The kept pictures have this many levels in each channel, which keeps their files small.
constexpr int kLevels = 16;
/// Lengths in pixels this close count as touching, not overlapping or leaving.
constexpr float kSlack = 2;

/// Findings that are known and being mended: each is a picture's name ("*" for all), what is found, and the start of
/// how the widget is described (for an overlap, "A / B"), as the check words them. Remove the line once the fault is
/// mended.
const std::vector<std::array<std::string_view, 3>> kKnownFindings = {};

// ---------------------------------------------------------------------------------------------------------------------

/// tamri-drive as a child, one JSON line each way.
class Drive {
public:
    /// Runs in `folder`.
    Drive(const std::string& program, const std::vector<std::string>& arguments, const fs::path& folder,
          const fs::path& log)
        : log_(log) {
        int to_child[2], from_child[2];
        if (pipe(to_child) != 0 || pipe(from_child) != 0) throw Error("Cannot make pipes");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, to_child[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, from_child[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        for (const int end : {to_child[0], to_child[1], from_child[0], from_child[1]}) {
            posix_spawn_file_actions_addclose(&actions, end);
        }
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        std::vector<std::string> words{program};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        const int failed = posix_spawn(&child_, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(to_child[0]);
        close(from_child[1]);
        if (failed) throw Error("Cannot start {}", program);
        in_ = fdopen(to_child[1], "w");
        out_ = fdopen(from_child[0], "r");
    }

    ~Drive() {
        std::fclose(in_);
        std::fclose(out_);
        int status = 0;
        waitpid(child_, &status, 0);
    }

    Drive(const Drive&) = delete;
    Drive& operator=(const Drive&) = delete;

    /// Throws unless the step succeeds.
    Json step(const Json& step) {
        const std::string line = step.dump() + "\n";
        std::fputs(line.c_str(), in_);
        std::fflush(in_);
        char* text = nullptr;
        std::size_t capacity = 0;
        const ssize_t length = getline(&text, &capacity, out_);
        const std::string answer_text = length > 0 ? std::string(text, length) : "";
        std::free(text);
        if (answer_text.empty()) throw Error("tamri-drive ended at {}; its log is {}", step.dump(), log_.string());
        Json answer = Json::parse(answer_text);
        if (answer["ok"] != true) {
            throw Error("{} failed: {}; the log is {}", step.dump(), answer.value("error", ""), log_.string());
        }
        return answer;
    }

    void host(const std::string& name, const std::string& data = "") {
        const Json envelope{{"id", 0}, {"seq", ""}, {"name", name}, {"data", data}};
        step({{"do", "host"}, {"text", "@VornMessage@" + envelope.dump()}});
    }

private:
    fs::path log_;
    pid_t child_ = 0;
    std::FILE* in_ = nullptr;
    std::FILE* out_ = nullptr;
};

// ---------------------------------------------------------------------------------------------------------------------

Rect rect_of(const Json& list) {
    return {list[0].get<float>(), list[1].get<float>(), list[2].get<float>(), list[3].get<float>()};
}

bool holds(const Json& widgets, std::size_t holder, std::size_t held) {
    for (Json at = widgets[held].value("holder", Json()); !at.is_null();
         at = widgets[at.get<std::size_t>()].value("holder", Json())) {
        if (at.get<std::size_t>() == holder) return true;
    }
    return false;
}

/// Whether `front` lies on a surface that does not hold `back`, and so is drawn over it.
bool lies_over(const Json& front, const Json& back) {
    const Json surfaces = front.value("surfaces", Json::array()), under = back.value("surfaces", Json::array());
    return !surfaces.empty() && std::ranges::find(under, surfaces.back()) == under.end();
}

std::string describe(const Json& widget) {
    const std::string text = widget.value("text", "");
    return widget["name"].get<std::string>() + (text.empty() ? "" : " \"" + text + "\"");
}

struct Finding {
    std::string what;  ///< "overlap", "off screen", "cut", "small", "one character"
    std::string widgets;
};

/// What is wrong with the layout of the screen that `look` describes. A widget that lacks some of the fields is checked
/// for what it has.
std::vector<Finding> check_layout(const Json& look, Vec2 screen) {
    std::vector<Finding> findings;
    const Json& widgets = look["widgets"];
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        const Json& widget = widgets[i];
        const Rect whole = rect_of(widget.value("whole", widget["rect"]));
        if (whole.x < -kSlack || whole.y < -kSlack || whole.max().x > screen.x + kSlack ||
            whole.max().y > screen.y + kSlack) {
            findings.push_back({"off screen", describe(widget)});
        }
        for (const Json& text : widget.value("texts", Json::array())) {
            if (text["cut"] == true) findings.push_back({"cut", describe(widget)});
            if (text["size"].get<float>() < ui::theme::kCaptionSize - 0.5f) {
                findings.push_back({"small", describe(widget)});
            }
            const auto& lines = text["lines"];
            if (lines.size() > 1 && to_code_points(trim(lines.back().get<std::string>())).size() == 1) {
                findings.push_back({"one character", describe(widget)});
            }
        }
        // Only what a finger can reach is judged against what lies over it: a dialog's scrim covers the rest.
        if (widget.value("covered", false)) continue;
        const Rect rect = rect_of(widget["rect"]);
        for (std::size_t j = i + 1; j < widgets.size(); ++j) {
            const Json& other = widgets[j];
            const Rect common = rect.intersection(rect_of(other["rect"]));
            if (common.width <= kSlack || common.height <= kSlack) continue;
            if (holds(widgets, i, j) || holds(widgets, j, i) || lies_over(other, widget)) continue;
            // What lets taps through to the one behind is drawn on it, as a name on a tile.
            if (other.value("reaches", Json()) == i) continue;
            findings.push_back({"overlap", describe(widget) + " / " + describe(other)});
        }
    }
    return findings;
}

bool is_known(const std::string& picture, const Finding& finding) {
    return std::ranges::any_of(kKnownFindings, [&](const auto& known) {
        return (known[0] == picture || known[0] == "*") && known[1] == finding.what &&
               finding.widgets.starts_with(known[2]);
    });
}

// ---------------------------------------------------------------------------------------------------------------------

struct Comparison {
    double share = 1;  ///< of the pixels that differ
    int most = 255;    ///< the largest difference in a channel
    Image difference;  ///< the baseline in grey, with what differs in red
};

Comparison compare(const Image& seen, const Image& kept) {
    Image difference(seen.width, seen.height);
    if (seen.width != kept.width || seen.height != kept.height) return {.difference = difference};
    std::size_t differing = 0;
    int largest = 0;
    for (std::size_t at = 0; at < seen.pixels.size(); at += 4) {
        int most = 0;
        for (std::size_t channel = 0; channel < 3; ++channel) {
            most = std::max(most, std::abs(int{seen.pixels[at + channel]} - int{kept.pixels[at + channel]}));
        }
        const auto grey =
            static_cast<std::uint8_t>((int{kept.pixels[at]} + int{kept.pixels[at + 1]} + int{kept.pixels[at + 2]}) / 6);
        const bool differs = most > kChannelTolerance;
        largest = std::max(largest, most);
        differing += differs ? 1 : 0;
        difference.pixels[at] = differs ? 255 : grey;
        difference.pixels[at + 1] = differs ? 0 : grey;
        difference.pixels[at + 2] = differs ? 0 : grey;
        difference.pixels[at + 3] = 255;
    }
    return {static_cast<double>(differing) / static_cast<double>(seen.pixels.size() / 4), largest, difference};
}

/// Shrunk for keeping, opaque, and with fewer levels.
Image kept_form(const Image& shot) {
    Image image = shot.resized(shot.width / kShrink, shot.height / kShrink);
    for (std::size_t at = 0; at < image.pixels.size(); ++at) {
        const int level = int{image.pixels[at]} * kLevels / 256;
        image.pixels[at] = at % 4 == 3 ? 255 : static_cast<std::uint8_t>(level * 255 / (kLevels - 1));
    }
    return image;
}

void add_chunk(std::string& file, std::string_view type, std::string_view data) {
    const auto add_number = [&](std::uint32_t number) {
        for (const int shift : {24, 16, 8, 0}) file += static_cast<char>(number >> shift & 255);
    };
    add_number(static_cast<std::uint32_t>(data.size()));
    const std::size_t start = file.size();
    file.append(type).append(data);
    add_number(crc32(0, reinterpret_cast<const Bytef*>(file.data() + start), file.size() - start));
}

/// An RGB PNG, each row with the filter that leaves the smallest numbers, packed as tightly as zlib can.
std::string encode_small_png(const Image& image) {
    const std::size_t row = static_cast<std::size_t>(image.width) * 3;
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const auto at = (static_cast<std::size_t>(y) * image.width + x) * 4;
            rgb.insert(rgb.end(), image.pixels.begin() + at, image.pixels.begin() + at + 3);
        }
    }
    std::string filtered;
    std::vector<std::uint8_t> line(row), best;
    for (std::size_t y = 0; y < static_cast<std::size_t>(image.height); ++y) {
        const std::uint8_t* now = &rgb[y * row];
        const std::uint8_t* above = y > 0 ? &rgb[(y - 1) * row] : nullptr;
        long best_cost = -1;
        int best_filter = 0;
        for (int filter = 0; filter < 5; ++filter) {
            long cost = 0;
            for (std::size_t i = 0; i < row; ++i) {
                const int a = i >= 3 ? now[i - 3] : 0, b = above ? above[i] : 0, c = above && i >= 3 ? above[i - 3] : 0;
                const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                const int paeth = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
                const int predicted[] = {0, a, b, (a + b) / 2, paeth};
                line[i] = static_cast<std::uint8_t>(now[i] - predicted[filter]);
                cost += std::abs(static_cast<std::int8_t>(line[i]));
            }
            if (best_cost >= 0 && cost >= best_cost) continue;
            best_cost = cost;
            best_filter = filter;
            best = line;
        }
        filtered += static_cast<char>(best_filter);
        filtered.append(best.begin(), best.end());
    }
    uLongf packed_size = compressBound(filtered.size());
    std::string packed(packed_size, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packed_size, reinterpret_cast<const Bytef*>(filtered.data()),
              filtered.size(), Z_BEST_COMPRESSION);
    packed.resize(packed_size);

    std::string file = "\x89PNG\r\n\x1a\n";
    std::string header;
    for (const int side : {image.width, image.height}) {
        for (const int shift : {24, 16, 8, 0}) header += static_cast<char>(side >> shift & 255);
    }
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits a channel, RGB
    add_chunk(file, "IHDR", header);
    add_chunk(file, "IDAT", packed);
    add_chunk(file, "IEND", "");
    return file;
}

struct Run {
    fs::path steps;
    fs::path kept;  ///< where the baselines are
    fs::path out;
    bool renew = false;
    int failures = 0;
};

/// Blacks out the widgets of those names, such as those that show the time.
void mask(Image& image, const Json& widgets, const Json& names, int shrink) {
    for (const Json& widget : widgets) {
        if (std::ranges::find(names, widget["name"]) == names.end()) continue;
        const Rect rect = rect_of(widget["rect"]);
        const glm::ivec2 low = glm::max(glm::ivec2(rect.min()) / shrink, 0);
        const glm::ivec2 high = glm::min(glm::ivec2(rect.max()) / shrink, glm::ivec2(image.width, image.height) - 1);
        for (int y = low.y; y <= high.y; ++y) {
            for (int x = low.x; x <= high.x; ++x) image.set(x, y, colors::kBlack);
        }
    }
}

void picture(Run& run, Drive& drive, const Json& step, Vec2 screen) {
    const std::string name = step["name"].get<std::string>();
    const fs::path shot = run.out / (name + ".shot.png");
    drive.step({{"do", "shot"}, {"path", shot.string()}, {"exact", true}});
    const Json look = drive.step({{"do", "look"}});

    for (const Finding& finding : check_layout(look, screen)) {
        if (is_known(name, finding)) continue;
        fmt::print("{}: {}: {}: {}\n", run.steps.filename().string(), name, finding.what, finding.widgets);
        ++run.failures;
    }

    const Image full = decode_image(read_file(shot));
    Image seen = kept_form(full);
    mask(seen, look["widgets"], step.value("mask", Json::array()), kShrink);
    fs::remove(shot);
    const fs::path kept = run.kept / (name + ".png");
    if (run.renew) {
        write_file(kept, encode_small_png(seen));
        return;
    }
    // What an earlier failure left.
    fs::remove(run.out / (name + ".png"));
    fs::remove(run.out / (name + ".diff.png"));
    Image baseline;
    if (fs::exists(kept)) baseline = decode_image(read_file(kept));
    const auto [share, most, difference] = compare(seen, baseline);
    fmt::print("{}: {:.3f} % of the pixels differ, by at most {}\n", name, share * 100, most);
    if (share <= kShareTolerance) return;
    write_file(run.out / (name + ".png"), encode_small_png(seen));
    write_file(run.out / (name + ".diff.png"), encode_png(difference));
    fmt::print("{}: {}: {:.2f} % of the pixels differ from {}; see {}\n", run.steps.filename().string(), name,
               share * 100, kept.string(), (run.out / (name + ".diff.png")).string());
    ++run.failures;
}

/// Taps the point nearest the middle of its bounds at which the structure is the first that a ray meets, and waits
/// until a second tap would be no double tap.
void tap_structure(Drive& drive, const std::string& name) {
    constexpr float kGoldenAngle = 2.39996f, kSpread = 4;
    constexpr int kTries = 300, kDoubleTapFrames = 40;
    constexpr auto kPatience = std::chrono::seconds(30);
    const auto end = std::chrono::steady_clock::now() + kPatience;
    // Until its mesh is in, no ray meets it.
    while (std::chrono::steady_clock::now() < end) {
        const Json look = drive.step({{"do", "look"}});
        for (const Json& structure : look["structures"]) {
            if (structure["name"] != name) continue;
            const Vec2 centre(structure["centre"][0].get<float>(), structure["centre"][1].get<float>());
            for (int i = 0; i < kTries; ++i) {
                const Vec2 point = centre + kSpread * std::sqrt(float(i)) *
                                                Vec2(std::cos(i * kGoldenAngle), std::sin(i * kGoldenAngle));
                if (drive.step({{"do", "ray"}, {"at", {point.x, point.y}}})["hit"] != name) continue;
                drive.step({{"do", "tap"}, {"at", {point.x, point.y}}});
                drive.step({{"do", "frames"}, {"count", kDoubleTapFrames}});
                return;
            }
        }
        drive.step({{"do", "frames"}, {"count", 1}});
    }
    throw Error("The structure {} cannot be tapped", name);
}

/// Runs frames until a widget of that name is on view and uncovered, or until none of those names is on view, for at
/// most `seconds` of the wall clock.
void until_widget(Drive& drive, const Json& step) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(step.value("seconds", 30.0));
    const bool coming = step.contains("widget");
    const Json names = coming ? Json::array({step["widget"]}) : step["gone"];
    while (true) {
        const Json widgets = drive.step({{"do", "look"}})["widgets"];
        const bool shown = std::ranges::any_of(widgets, [&](const Json& widget) {
            return std::ranges::find(names, widget["name"]) != names.end() &&
                   !(coming && widget.value("covered", false));
        });
        if (shown == coming) return;
        if (std::chrono::steady_clock::now() > end) throw Error("{} did not come in time", step.dump());
        drive.step({{"do", "frames"}, {"count", 1}});
    }
}

std::vector<Json> read_steps(const fs::path& path) {
    std::ifstream file(path);
    if (!file) throw Error("Cannot read {}", path.string());
    std::vector<Json> steps;
    for (std::string line; std::getline(file, line);) {
        line = trim(line);
        if (line.empty() || line.starts_with('#')) continue;
        steps.push_back(Json::parse(line));
    }
    return steps;
}

Vec2 size_of(const std::vector<std::string>& arguments) {
    const auto given = std::ranges::find(arguments, "--size");
    const auto sides = given != arguments.end() && given + 1 != arguments.end() ? split(*(given + 1), 'x')
                                                                                : std::vector<std::string>{};
    if (sides.size() != 2) return {1080, 1920};
    return {std::stof(sides[0]), std::stof(sides[1])};
}

void play(Run& run, const std::string& program) {
    std::vector<Json> steps = read_steps(run.steps);
    std::vector<std::string> arguments;
    if (!steps.empty() && steps.front().contains("drive")) {
        arguments = steps.front()["drive"].get<std::vector<std::string>>();
        steps.erase(steps.begin());
    }
    // A data folder named alike on every machine, as the presenter shows its path.
    const std::string data = run.steps.stem().string() + ".data";
    fs::remove_all(run.out / data);
    fs::create_directories(run.out / data);
    arguments.insert(arguments.begin(), {"--data", data});
    Vec2 screen = size_of(arguments);

    Drive drive(fs::absolute(program), arguments, run.out, run.out / (run.steps.stem().string() + ".log"));
    Json catalogue;
    for (const Json& step : steps) {
        const std::string what = step.value("do", "");
        if (what == "start") {
            drive.step({{"do", "until"}, {"event", "isStart"}});
            drive.host("initStart");
            drive.step({{"do", "until"}, {"scene", "SceneSwitch"}});
        } else if (what == "open") {
            if (catalogue.is_null()) catalogue = drive.step({{"do", "catalogue"}})["apps"];
            const auto app = std::ranges::find_if(catalogue, [&](const Json& record) {
                return record.value("app_id", "") == step["app"].get<std::string>();
            });
            if (app == catalogue.end()) throw Error("No content {} is on offer", step["app"].dump());
            drive.host("app", app->dump());
            drive.step({{"do", "until"}, {"event", "title"}});
            drive.step({{"do", "until"}, {"idle", true}});
        } else if (what == "command") {
            drive.host(step["name"].get<std::string>(), step.value("data", ""));
        } else if (what == "tap" && step.contains("structure")) {
            tap_structure(drive, step["structure"].get<std::string>());
        } else if (what == "until" && (step.contains("widget") || step.contains("gone"))) {
            until_widget(drive, step);
        } else if (what == "picture") {
            picture(run, drive, step, screen);
        } else {
            if (what == "resize") screen = {step["size"][0].get<float>(), step["size"][1].get<float>()};
            drive.step(step);
        }
    }
}

}  // namespace

int main(int count, char** arguments) try {
    // A driver that ends is told by its silence, not by a signal.
    std::signal(SIGPIPE, SIG_IGN);
    Run run;
    std::string program;
    CLI::App command("Plays a step file through tamri-drive and compares its pictures with those kept beside it.");
    command.add_option("steps", run.steps, "The step file")->required()->check(CLI::ExistingFile);
    command.add_option("--drive", program, "tamri-drive")->required();
    command.add_option("--out", run.out, "Where new pictures, their differences and the logs go")->required();
    command.add_flag("--renew", run.renew, "Keep the new pictures in place of the old");
    CLI11_PARSE(command, count, arguments);
    if (const char* renew = std::getenv("TAMRI_RENEW_PICTURES"); renew && *renew) run.renew = true;
    run.kept = run.steps.parent_path();
    run.out = fs::absolute(run.out);
    fs::create_directories(run.out);
    play(run, program);
    return run.failures == 0 ? 0 : 1;
} catch (const std::exception& failure) {
    fmt::print("tamri-pictures: {}\n", failure.what());
    return 1;
}
