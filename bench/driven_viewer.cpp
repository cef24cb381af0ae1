/*
 * Operates a tamri-drive process by exchanging lines of JSON with it. The public calls are turned
 * into steps, and these all pass through step(), which sends one line, waits for one answer and
 * throws if the step failed. Opening content begins with record_of(), which takes the process
 * through its start to the catalogue; the record found there then goes back to it as an app
 * command.
 */
#include "driven_viewer.hpp"

#include <fstream>
#include <thread>

#include "engine/base/error.hpp"

namespace tamri {

// The link leads to the running executable, so the result does not depend on the working
// directory. From /opt/bin/bench, the name tamri-drive gives /opt/bin/tamri-drive.
std::string program_path(std::string_view name) {
    return std::filesystem::read_symlink("/proc/self/exe").replace_filename(name);
}

// The shell keeps the viewer's console apart from its answers, and then becomes the viewer.
DrivenViewer::DrivenViewer(const std::filesystem::path& content, const std::filesystem::path& data)
    : data_(data),
      program_({"sh", "-c", R"(exec "$0" "$@" 2>/dev/null)", program_path("tamri-drive"), "--content", content,
                "--data", data}) {}

namespace {

constexpr int kSecondsToDownload = 100;

// An event is a text in which a JSON object may follow a prefix, so parsing starts at the first
// brace. A text without a brace never matches.
bool tells(const Json& answer, std::string_view event) {
    return std::ranges::any_of(answer["events"], [&](const Json& text) {
        const std::string& envelope = text.get_ref<const std::string&>();
        const std::size_t start = envelope.find('{');
        return start != std::string::npos &&
               Json::parse(envelope.substr(start), nullptr, false).value("name", "") == event;
    });
}

}  // namespace

// The start event must come before initStart, and the catalogue is read once SceneSwitch is
// reached. The record is returned as a copy, since the list it is found in ends with this call.
Json DrivenViewer::record_of(const std::string& id) {
    step({{"do", "until"}, {"event", "isStart"}});
    host("initStart");
    step({{"do", "until"}, {"scene", "SceneSwitch"}, {"seconds", kSecondsToDownload}});
    const Json apps = step({{"do", "catalogue"}})["apps"];
    const auto app = std::ranges::find_if(apps, [&](const Json& one) { return one["app_id"] == id; });
    if (app == apps.end()) throw Error("there is no content {}", id);
    return *app;
}

void DrivenViewer::open(const std::string& id) {
    // The record travels as a string inside the envelope, so its JSON is encoded a second time
    // there.
    host("app", record_of(id).dump());
    step({{"do", "until"}, {"event", "title"}, {"seconds", kSecondsToDownload}});
    frames();
}

DrivenViewer::Opening DrivenViewer::open_paced(const std::string& id, std::chrono::duration<double> frame) {
    using Clock = std::chrono::steady_clock;
    const Json record = record_of(id);
    // The clock starts after record_of, so the viewer's start and the wait for the catalogue are
    // not in the figures.
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::seconds(kSecondsToDownload);
    Opening opening;
    // Sends one step and then sleeps for the rest of the frame. With frames of 16 ms, a step of 10
    // ms adds 10 to the work and sleeps 6, while one of 20 ms adds 20 and does not sleep.
    const auto paced = [&](const Json& answer_of_step) {
        const auto begun = Clock::now();
        const Json answer = step(answer_of_step);
        opening.work += std::chrono::duration<double, std::milli>(Clock::now() - begun).count();
        ++opening.frames;
        std::this_thread::sleep_until(begun + frame);
        return answer;
    };
    // The envelope is built here and not by host(), because host() drops the answer, and the title
    // event may already be in it.
    const Json envelope = {{"id", 0}, {"seq", ""}, {"name", "app"}, {"data", record.dump()}};
    bool titled = tells(paced({{"do", "host"}, {"text", "@VornMessage@" + envelope.dump()}}), "title");
    while (!titled) {
        if (Clock::now() > deadline) throw Error("the content {} did not open", id);
        titled = tells(paced({{"do", "frames"}, {"count", 1}}), "title");
    }
    paced({{"do", "frames"}, {"count", 1}});  // the first picture
    // The last frame's sleep is included, so this is a time on the paced clock and can exceed the
    // sum of the work.
    opening.shown = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    return opening;
}

Json DrivenViewer::step(const Json& step) {
    program_.write_line(step.dump());
    // Lines that do not begin with a brace are not answers. An empty result means that no answer
    // came.
    const std::string line = program_.line_starting("{");
    if (line.empty()) throw Error("tamri-drive did not answer {}", step.dump());
    Json answer = Json::parse(line);
    // An answer without "ok" counts as a failure too, because the missing value reads as null.
    if (answer["ok"] != true) throw Error("{} failed: {}", step.dump(), answer["error"].dump());
    return answer;
}

void DrivenViewer::host(const std::string& command, const std::string& data) {
    const Json envelope = {{"id", 0}, {"seq", ""}, {"name", command}, {"data", data}};
    step({{"do", "host"}, {"text", "@VornMessage@" + envelope.dump()}});
}

void DrivenViewer::frames(int count) {
    step({{"do", "frames"}, {"count", count}});
}

void DrivenViewer::touch(const std::vector<Vec2>& points) {
    // Made an array from the outset, so that no points are sent as [] and not as null.
    Json list = Json::array();
    for (const Vec2 point : points) list.push_back({point.x, point.y});
    step({{"do", "touch"}, {"points", list}});
}

void DrivenViewer::mouse(Vec2 point, const std::vector<int>& buttons, float wheel) {
    step({{"do", "mouse"}, {"at", {point.x, point.y}}, {"buttons", buttons}, {"wheel", wheel}});
}

std::vector<Vec2> DrivenViewer::centres() {
    std::vector<Vec2> points;
    const Json seen = step({{"do", "look"}});
    for (const Json& one : seen["structures"]) {
        if (one["shown"]) points.emplace_back(one["centre"][0].get<float>(), one["centre"][1].get<float>());
    }
    return points;
}

int DrivenViewer::count_with_look(std::string_view look) {
    const Json seen = step({{"do", "look"}});
    return std::ranges::count_if(seen["structures"], [&](const Json& one) { return one["look"] == look; });
}

Vec2 DrivenViewer::centre_of_widget(std::string_view name) {
    const Json seen = step({{"do", "look"}});
    for (const Json& widget : seen["widgets"]) {
        // A disabled widget is passed over even if its name fits, so another one of that name can
        // still be found.
        if (widget["name"] != name || !widget["enabled"]) continue;
        const std::vector<float> rect = widget["rect"];
        return Rect{rect[0], rect[1], rect[2], rect[3]}.centre();
    }
    throw Error("there is no {} to tap", name);
}

Image DrivenViewer::shot(bool exact) {
    // The two kinds of picture have their own files. A later shot of the same kind takes the same
    // path.
    const std::string path = data_ / (exact ? "exact.png" : "shown.png");
    step({{"do", "shot"}, {"path", path}, {"exact", exact}});
    return decode_image(read_file(path));
}

double DrivenViewer::peak_megabytes() const {
    // The shell has replaced itself with the viewer by exec, so the program's id is the viewer's
    // own and not that of a parent shell.
    std::ifstream status(fmt::format("/proc/{}/status", program_.id()));
    // Reads word by word up to the label of the peak resident size. If it is not there, the stream
    // has failed and the next read throws the error. The value is in kilobytes: 204800 gives 200.
    for (std::string word; status >> word && word != "VmHWM:";) continue;
    double kilobytes = 0;
    if (!(status >> kilobytes)) throw Error("the system does not tell the peak memory");
    return kilobytes / 1024;
}

}  // namespace tamri
