/*
 * Turns the command line into options and runs the host with them. It settles the data folder,
 * makes the atlas content if asked, starts the built-in services unless a server is named, and
 * fetches the catalogue from whichever address results. With a display it then opens the window;
 * without one it saves pictures instead. Failures travel as exceptions to main, which prints them
 * and returns 1.
 */
#include <CLI/CLI.hpp>

#include "engine/base/error.hpp"
#include "engine/base/text.hpp"
#include "engine/os/heap.hpp"
#include "host/folders.hpp"
#include "host/installation.hpp"
#include "host/tour.hpp"
#include "host/window.hpp"
#include "services/services.hpp"

namespace tamri::host {
namespace {

// For the pictures taken without a display, when no --size is given.
constexpr glm::ivec2 kTourSize{1080, 1920};

// The initial values are the defaults of options that are not given. An empty text means that
// run() chooses.
struct CommandLine {
    std::string open, server, size, language, camera, flavour = "android";
    std::filesystem::path data, content = sample_content_folder(), atlas;
    std::vector<std::string> packages;
    bool trace = false;
};

// The options store into `line` by reference, so it must outlive the parsing.
void describe(CLI::App& command, CommandLine& line) {
    command.add_option("--open", line.open, "Go straight to the content with this id, such as SA0100000")
        ->type_name("ID");
    command.add_option("--data", line.data, "Where downloads, bookmarks and logs go (default: $XDG_DATA_HOME/tamri)")
        ->type_name("DIR");
    auto* server = command
                       .add_option("--server", line.server,
                                   "Use services that already run at this base address, not the built-in ones")
                       ->type_name("URL");
    auto* content =
        command.add_option("--content", line.content, "Serve this output of tamri-content, not the sample content")
            ->type_name("DIR")
            ->excludes(server);
    // Excludes --content and --server because run() puts its own folder into `content`, which only
    // the built-in services serve.
    command.add_option("--atlas", line.atlas, "Add real anatomy from a folder of glTF files (see docs/atlas.md)")
        ->type_name("DIR")
        ->excludes(server, content);
    command
        .add_option("--flavour", line.flavour,
                    "What the viewer runs as: android (default), ios, pc, demo_pc, plugin, PPTPlayer or LumeoPlayer")
        ->type_name("NAME");
    command.add_option("--size", line.size, "The window's size, such as 540x960 (default: to suit the display)")
        ->type_name("WxH");
    // Other values are refused here, so run() can take anything but "en" as Chinese.
    command.add_option("--language", line.language, "The language to start in (default: by the locale)")
        ->check(CLI::IsMember({"zh", "en"}));
    command.add_option("--camera", line.camera, "A capture device, or a picture or video that stands in for one")
        ->type_name("PATH");
    command.add_flag("--trace", line.trace, "Print the name of each event of the viewer, and of each screen");
    command.add_option("PACKAGE", line.packages, "A lesson package (.vsl) for the presenter flavours to open");
}

// Empty text gives no size, and text that is no pair becomes 0x0, which the range check refuses.
// "540x960" passes; "200x960" is clamped to 320x960, differs from what was given, and throws.
std::optional<glm::ivec2> parse_size(const std::string& text) {
    constexpr int kShortest = 320, kLongest = 8192;
    if (text.empty()) return std::nullopt;
    const glm::ivec2 size = parse_pair(text, 'x').value_or(glm::ivec2(0));
    if (size != glm::clamp(size, kShortest, kLongest)) {
        throw Error("the size \"{}\" is not WIDTHxHEIGHT, each from {} to {}", text, kShortest, kLongest);
    }
    return size;
}

/// Chinese, unless the locale names another language.
bool locale_wants_english() {
    // The first of these that is set and not empty decides alone, in the order of precedence that
    // locales use.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::string_view locale = std::getenv(variable) ?: "";
        // The underscore marks a locale that names a language and a country: "en_GB.UTF-8" gives
        // true, "zh_CN.UTF-8" false, and "C" or "POSIX" false as well.
        if (!locale.empty()) return contains(locale, "_") && !locale.starts_with("zh");
    }
    return false;
}

CatalogueEntry entry_named(const std::vector<CatalogueEntry>& catalogue, const std::string& id) {
    const auto found = std::ranges::find(catalogue, id, &CatalogueEntry::id);
    if (found == catalogue.end()) throw Error("the catalogue has no content \"{}\"", id);
    return *found;
}

// Takes the command line by value, since it fills in the content folder and the server address as
// it goes.
int run(CommandLine line) {
    const std::optional<glm::ivec2> size = parse_size(line.size);
    const std::filesystem::path data = absolute(line.data.empty() ? default_data_folder() : line.data);
    if (!line.atlas.empty()) {
        prepare_data_folder(data);
        // Takes the place of the sample content in all that follows, including the presenter's
        // packages.
        line.content = data / "atlas-content";
        // No message here: the maker has already explained itself on standard error.
        if (!make_atlas_content(line.atlas, line.content)) return 1;
    }
    // Declared out here so that built-in services keep running until the window closes or the tour
    // ends.
    std::optional<Services> services;
    if (line.server.empty()) {
        if (!is_directory(line.content)) throw Error("there is no content folder {}", line.content.string());
        services.emplace(ServicesOptions{.content_folder = line.content, .state_folder = data / "services"});
        // From here on the built-in services are reached by address, just like those named with
        // --server.
        line.server = services->base_address();
    }

    // The catalogue is read from the server while this is built, so the services must already be
    // up.
    HostOptions options{.settings = {{"server", line.server}, {"flavour", line.flavour}, {"arguments", line.packages}},
                        .data_folder = data,
                        .catalogue = services::catalogue(line.server),
                        .english = line.language.empty() ? locale_wants_english() : line.language == "en",
                        .trace = line.trace};
    // The stand-in for the speech service takes any credentials.
    if (services) options.settings["speech"] = {{"api_id", "desktop"}, {"api_key", "desktop"}, {"secret_key", "none"}};
    options.settings["camera"] = line.camera;
    // Throws for an unknown id, before any window opens.
    if (!line.open.empty()) options.open = entry_named(options.catalogue, line.open);
    // Must come before the presenter is installed, which writes into this folder. With an atlas it
    // is a second call, which only repeats the trial.
    prepare_data_folder(data);
    if (options.presents()) install_presenter(options, line.content);

    if (has_display()) {
        run_in_window(options, size);
        return 0;
    }
    // Reached only without a display.
    const auto pictures = take_tour(options, size.value_or(kTourSize), data / "pictures");
    fmt::print("There is no display, so Tamri opened the body off screen and saved pictures of it:\n");
    for (const auto& picture : pictures) fmt::print("{}\n", picture.string());
    return 0;
}

}  // namespace
}  // namespace tamri::host

// The try covers the whole body, so failures in parsing and in run() end in the same handler.
int main(int count, char** arguments) try {
    tamri::os::use_large_pages();
    tamri::host::CommandLine line;
    CLI::App command("Tamri, an interactive 3D anatomy viewer, in a desktop window that plays its host app.", "tamri");
    describe(command, line);
    // This macro returns from main by itself for --help and for arguments it cannot parse.
    CLI11_PARSE(command, count, arguments);
    return tamri::host::run(std::move(line));
} catch (const std::exception& failure) {
    fmt::print(stderr, "tamri: {}\n", failure.what());
    return 1;
}
