/*
 * Asks the user for a path by running zenity or, if that is not installed, kdialog, and reading
 * what it prints. Each program has a function that turns the question into its own arguments. A
 * chooser set through replace_path_chooser() takes precedence over both.
 */
#include "engine/os/file_dialogs.hpp"

#include "engine/base/log.hpp"
#include "engine/base/per_run.hpp"
#include "engine/base/text.hpp"
#include "engine/os/processes.hpp"

namespace tamri::os {
namespace {

using Arguments = std::vector<std::string>;
using Kind = FileQuestion::Kind;

PathChooser replacement;
const PerRun kReplacement{[] { replacement = nullptr; }};

/// Absolute, so that it cannot be taken for an option.
std::string start_of(const FileQuestion& question) {
    // An empty file name still adds the separator: "/tmp" gives "/tmp/", which names the folder
    // itself.
    return std::filesystem::absolute(question.folder.empty() ? "." : question.folder) / question.file_name;
}

Arguments for_zenity(const FileQuestion& question) {
    Arguments arguments{"--file-selection", "--title=" + question.title, "--filename=" + start_of(question)};
    if (question.kind == Kind::Save) arguments.insert(arguments.end(), {"--save", "--confirm-overwrite"});
    if (question.kind == Kind::Folder) arguments.push_back("--directory");
    for (const auto& filter : question.filters) {
        // Gives, for example, "--file-filter=Images | *.png *.jpg".
        arguments.push_back("--file-filter=" + filter.name + " | " + join(filter.patterns, " "));
    }
    return arguments;
}

Arguments for_kdialog(const FileQuestion& question) {
    // Indexed by the value of Kind, so the order here must match that of its enumerators.
    constexpr const char* kCommands[] = {"--getopenfilename", "--getsavefilename", "--getexistingdirectory"};
    Arguments arguments{"--title=" + question.title, kCommands[static_cast<int>(question.kind)], "--",
                        start_of(question)};
    Arguments filters;
    for (const auto& filter : question.filters)
        filters.push_back(filter.name + " (" + join(filter.patterns, " ") + ")");
    // All filters go into one argument, a line for each, such as "Images (*.png *.jpg)".
    if (!filters.empty()) arguments.push_back(join(filters, "\n"));
    return arguments;
}

constexpr std::pair<const char*, Arguments (*)(const FileQuestion&)> kDialogPrograms[] = {{"zenity", for_zenity},
                                                                                          {"kdialog", for_kdialog}};

}  // namespace

std::optional<std::filesystem::path> choose_path(const FileQuestion& question) {
    if (replacement) return replacement(question);
    for (const auto& [name, arguments_for] : kDialogPrograms) {
        const auto program = find_program(name);
        if (!program) continue;
        // A failed run becomes an empty answer and counts as a cancelled dialog; the other program
        // is not tried then.
        std::string answer = output_of(*program, arguments_for(question)).value_or("");
        // Removes the newline that ends the program's output, which would otherwise become part of
        // the path.
        if (answer.ends_with('\n')) answer.pop_back();
        if (answer.empty()) return {};
        return answer;
    }
    console_error("No file dialog can be shown: install zenity or kdialog");
    return {};
}

void replace_path_chooser(PathChooser chooser) {
    // An empty chooser brings the dialog programs back.
    replacement = std::move(chooser);
}

}  // namespace tamri::os
