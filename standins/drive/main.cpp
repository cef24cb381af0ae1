/*
 * A command-line loop around one Driver: it reads a JSON step from each line of standard input and
 * writes one line of JSON in answer. The options are first gathered into a JSON object, which
 * parse_settings turns into the viewer's settings. Standard output is set aside before any Driver
 * exists, so that nothing printed by the viewer lands among the answers. A failed step is answered
 * and the loop goes on, while an exception outside a step ends the program with status 1.
 */
#include <unistd.h>
#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>

#include "drive/driver.hpp"
#include "engine/base/error.hpp"
#include "engine/base/text.hpp"
#include "engine/os/heap.hpp"
#include "services/sample_packages.hpp"

namespace {

using namespace tamri;

/// Keeps standard output for the answers alone: whatever a library prints goes to standard error.
std::FILE* take_standard_output() {
    // The duplicate must be made before dup2 below points the usual descriptor at standard error;
    // afterwards the real output could no longer be reached.
    const int kept = dup(STDOUT_FILENO);
    if (kept < 0) throw Error("Cannot keep standard output for the answers");
    std::FILE* answers = fdopen(kept, "w");
    dup2(STDERR_FILENO, STDOUT_FILENO);
    return answers;
}

void set_size(Json& settings, const std::string& text) {
    const auto sides = split(text, 'x');
    // Needs exactly two parts: "1080x1920" gives 1080 and 1920, while "1080" and "1x2x3" both end
    // in the error.
    const std::optional<int> width = sides.size() == 2 ? parse_int(sides[0]) : std::nullopt;
    const std::optional<int> height = sides.size() == 2 ? parse_int(sides[1]) : std::nullopt;
    if (!width || !height) throw Error("--size is not WxH: {}", text);
    settings["width"] = *width;
    settings["height"] = *height;
}

/// The presenter never goes online, so the ordinary viewer first downloads the models into its data folder.
void install_presenter(DriverOptions options) {
    // `options` is a copy, so these changes don't reach the driver that main makes afterwards.
    options.settings.flavour = "android";
    options.settings.surface = "none";
    options.settings.arguments.clear();
    Driver viewer(options);
    // The answers to this step and the next are not looked at; if either fails, it shows in the
    // wait for the scene below.
    viewer.step({{"do", "until"}, {"event", "isStart"}});
    viewer.step({{"do", "host"}, {"text", host_command("initStart", "")}});
    // A failure is only reported: the sample packages are still installed and the presenter still
    // starts.
    if (viewer.step({{"do", "until"}, {"scene", "SceneSwitch"}})["ok"] == false) {
        fmt::print(stderr, "tamri-drive: the presenter's models could not be downloaded\n");
    }
    services::install_sample_packages(options.content, options.settings.data_folder);
}

}  // namespace

int main(int count, char** arguments) try {
    os::use_large_pages();
    DriverOptions options;
    std::string data, size = "1080x1920", flavour = "android", more_settings = "{}";
    std::optional<int> memory_mb;
    int seed = 1;
    bool offline = false;

    CLI::App command("Runs the viewer without a window: one JSON step a line in, one JSON answer a line out.");
    command.add_option("--data", data, "The writable data folder")->required();
    auto* content = command.add_option("--content", options.content, "Output of tamri-content, to serve on loopback");
    auto* server = command.add_option("--server", options.server, "Base address of services that already run");
    command.add_flag("--offline", offline, "The device reports no network")->excludes(server);
    content->check(CLI::ExistingDirectory)->excludes(server);
    command.add_option("--size", size, "Of the screen, in pixels")->capture_default_str();
    command.add_option("--flavour", flavour, "The build flavour")->capture_default_str();
    command.add_option("--memory-mb", memory_mb, "The device memory to report");
    command.add_option("--seed", seed, "Of the viewer's randomness");
    command.add_option("--settings", more_settings, "Further settings, as a JSON object");
    // The macro returns from main by itself, both on a bad option and after --help.
    CLI11_PARSE(command, count, arguments);

    Json settings = {
        {"data_folder", data}, {"surface", "offscreen"}, {"flavour", flavour}, {"seed", seed}, {"online", !offline}};
    set_size(settings, size);
    if (memory_mb) settings["memory_mb"] = *memory_mb;
    // Applied last, so these win over the options above, key by key: --size 1080x1920 with
    // {"width":720} gives 720 by 1920.
    settings.update(Json::parse(more_settings));
    options.settings = parse_settings(settings.dump());

    std::FILE* answers = take_standard_output();
    // Has to run before the options are moved into the driver below.
    if (options.settings.flavour == "PPTPlayer" && options.settings.online) install_presenter(options);
    Driver driver(std::move(options));
    for (std::string line; std::getline(std::cin, line);) {
        // Compact output escapes line breaks inside strings, so an answer is always one line.
        // Bytes that are not valid UTF-8 are replaced; by default dump() would throw, and that
        // would end the program.
        fmt::print(answers, "{}\n", driver.step_from_text(line).dump(-1, ' ', false, Json::error_handler_t::replace));
        // Output to a pipe is buffered, and a caller that waits for this answer before it sends
        // the next step would wait forever.
        std::fflush(answers);
    }
    return 0;
} catch (const std::exception& failure) {
    fmt::print(stderr, "tamri-drive: {}\n", failure.what());
    return 1;
}
