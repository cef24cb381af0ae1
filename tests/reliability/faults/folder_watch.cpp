/*
 * Turns inotify events below a folder into calls of one callback. The constructor watches the
 * existing tree, then starts a thread that drains the queue about every 20 ms or sooner; folders
 * made later are added as their events are read. The destructor joins that thread before a last
 * read, so that `folders_` has one user at a time, and the last calls come on the destroying
 * thread.
 */
#include "folder_watch.hpp"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include "engine/base/error.hpp"
#include "engine/base/text.hpp"

namespace tamri {

namespace fs = std::filesystem;

FolderWatch::FolderWatch(const fs::path& folder, std::function<void()> changed)
    : changed_(std::move(changed)), queue_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (queue_ < 0) throw Error("cannot watch {}", folder.string());
    watch(folder);
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_directory()) watch(entry);
    }
    thread_ = std::jthread([this](const std::stop_token& stop) {
        constexpr int kPollMs = 20;
        for (pollfd waiting{queue_, POLLIN}; !stop.stop_requested(); poll(&waiting, 1, kPollMs)) report_changes();
    });
}

FolderWatch::~FolderWatch() {
    thread_ = {};
    report_changes();
    close(queue_);
}

void FolderWatch::watch(const fs::path& folder) {
    folders_[inotify_add_watch(queue_, folder.c_str(), IN_CREATE | IN_MOVED_TO | IN_DELETE)] = folder;
}

void FolderWatch::report_changes() {
    alignas(inotify_event) char buffer[4096];
    for (ssize_t size; (size = read(queue_, buffer, sizeof buffer)) > 0;) {
        for (const char* next = buffer; next < buffer + size;) {
            const auto& event = *reinterpret_cast<const inotify_event*>(next);
            // `len` counts the padding after the name, so this leads to the next event.
            next += sizeof event + event.len;
            const std::string name = event.len > 0 ? event.name : "";
            // The last test also catches a journal, as in "xCommand.db-journal".
            if (name.empty() || name.ends_with(".log") || contains(name, "Command.db")) continue;
            if ((event.mask & IN_ISDIR) && (event.mask & IN_CREATE)) watch(folders_[event.wd] / name);
            changed_();
        }
    }
}

}  // namespace tamri
