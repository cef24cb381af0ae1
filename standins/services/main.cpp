/*
 * Reads the options, starts the services, prints their address and waits for SIGINT or SIGTERM. A
 * failure is printed to stderr and gives exit code 1.
 */
#include <fmt/format.h>
#include <CLI/CLI.hpp>
#include <csignal>

#include "services/services.hpp"

int main(int count, char** arguments) try {
    tamri::ServicesOptions options{.content_folder = tamri::sample_content_folder()};
    CLI::App command("Serves a content folder on loopback, and prints the base address as its first line.");
    command.add_option("--content", options.content_folder, "Output of tamri-content (default: the sample content)");
    command.add_option("--port", options.port, "Port to listen on (default: a free one)")->check(CLI::Range(0, 65535));
    command.add_option("--state", options.state_folder, "Where to keep bookmarks and scores (default: not kept)");
    command.add_option("--speech-text", options.speech_text, "What the speech service answers, whatever was said")
        ->capture_default_str();
    // On a wrong option, or when help is asked for, this macro returns from main.
    CLI11_PARSE(command, count, arguments);
    if (!is_directory(options.content_folder)) {
        throw std::runtime_error("there is no content folder " + options.content_folder.string());
    }

    // Blocked before the threads start, so that only this one hears them and the services end in good order.
    sigset_t endings;
    sigemptyset(&endings);
    sigaddset(&endings, SIGINT);
    sigaddset(&endings, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &endings, nullptr);

    const tamri::Services services(options);
    fmt::print("{}\n", services.base_address());
    // Output to a pipe is buffered, so without this a parent process waiting for the address would
    // not see it.
    std::fflush(stdout);
    int received = 0;
    // Gives 0 once a signal has come, which becomes the exit code; `services` is destroyed on the
    // way out.
    return sigwait(&endings, &received);
} catch (const std::exception& failure) {
    fmt::print(stderr, "tamri-services: {}\n", failure.what());
    return 1;
}
