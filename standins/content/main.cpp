/*
 * Reads the output folder and an optional atlas folder from the command line and passes both to
 * the generator; an exception that gets out is printed to stderr and makes the exit status 1.
 */
#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "content/generate.hpp"

int main(int count, char** arguments) try {
    std::filesystem::path out, atlas;
    CLI::App command("Writes everything that the stand-in services serve.");
    command.add_option("OUT", out, "The folder to write; it is replaced once the new content is complete")->required();
    command.add_option("--atlas", atlas, "A folder of glTF files with a table of names to add (see docs/atlas.md)");
    CLI11_PARSE(command, count, arguments);
    tamri::content::generate(out, atlas);
} catch (const std::exception& failure) {
    fmt::print(stderr, "tamri-content: {}\n", failure.what());
    return 1;
}
