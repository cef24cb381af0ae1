/*
 * Finds and prepares the folders that the host works in. The data folder comes from the
 * environment and is tested by writing a file into it. The atlas content is made by a second
 * program, run as a child process, and a text record beside the content lets later starts skip
 * that work while nothing has changed.
 */
#include "host/folders.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstring>
#include <set>

#include "engine/base/bytes.hpp"
#include "engine/base/error.hpp"

namespace tamri::host {
namespace {

namespace fs = std::filesystem;

/// A text that changes when the maker or any file of the atlas does.
std::string fingerprint(const fs::path& maker, const fs::path& atlas) {
    // With an error code, a missing atlas folder gives an empty listing and an unreadable size or
    // time gives a fixed value, instead of an exception.
    std::error_code ignored;
    // The set sorts the paths, so the text does not depend on the order in which the directory
    // lists them.
    std::set<fs::path> files{maker};
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::absolute(atlas), ignored)) files.insert(entry);
    std::string text;
    for (const fs::path& file : files) {
        text += fmt::format("{} {} {}\n", file.string(), fs::file_size(file, ignored),
                            fs::last_write_time(file, ignored).time_since_epoch().count());
    }
    return text;
}

// Takes its words by value because the argument array needs writable characters that live until
// the spawn. Exit code 0 gives true and any other gives false; a child ended by a signal throws.
bool succeeds(std::vector<std::string> command) {
    std::vector<char*> arguments;
    arguments.reserve(command.size() + 1);
    for (std::string& word : command) arguments.push_back(word.data());
    arguments.push_back(nullptr);
    pid_t child = 0;
    // posix_spawn returns its error number and does not promise to set errno.
    if (const int failure = posix_spawn(&child, arguments[0], nullptr, nullptr, arguments.data(), environ)) {
        throw Error("cannot run {}: {}", command[0], std::strerror(failure));
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) throw Error("{} was stopped", command[0]);
    return WEXITSTATUS(status) == 0;
}

}  // namespace

fs::path default_data_folder() {
    const char* data_home = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as if unset: "/srv/d" gives "/srv/d/tamri", while "d"
    // falls through to HOME.
    if (data_home && fs::path(data_home).is_absolute()) return fs::path(data_home) / "tamri";
    const char* home = std::getenv("HOME");
    if (!home || !*home) throw Error("HOME is not set: name a data folder with --data");
    return fs::path(home) / ".local/share/tamri";
}

void prepare_data_folder(const fs::path& folder) {
    std::error_code failure;
    fs::create_directories(folder, failure);
    // Permissions do not tell the whole truth, so a file is tried.
    std::string trial = folder / ".trial-XXXXXX";
    // mkstemp writes the real name over the X's in `trial`, which is then the path to remove. It
    // is not tried if the folder could not be made, so that the message reports the first failure.
    const int file = failure ? -1 : mkstemp(trial.data());
    if (file < 0) {
        throw Error("cannot write to the data folder {}: {}", folder.string(),
                    std::strerror(failure ? failure.value() : errno));
    }
    close(file);
    fs::remove(trial);
}

bool make_atlas_content(const fs::path& atlas, const fs::path& content) {
    const fs::path maker = fs::read_symlink("/proc/self/exe").replace_filename("tamri-content");
    const fs::path record = content.string() + ".sources";
    const std::string sources = fingerprint(maker, atlas);
    if (fs::is_directory(content) && fs::exists(record) && read_text_file(record) == sources) return true;
    if (isatty(STDOUT_FILENO)) fmt::print("Preparing the atlas; this happens once.\n");
    if (!succeeds({maker, content, "--atlas", atlas})) return false;
    // Written only after success, so a failed first run leaves no record and the next start tries
    // again.
    write_file(record, sources);
    return true;
}

}  // namespace tamri::host
