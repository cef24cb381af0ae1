/*
 * Gives the process a mount namespace of its own, and a tmpfs whose size and flags change by
 * remounting, which keeps the files on it. The constructor makes the one new mount; later changes
 * go through the same helper with MS_REMOUNT.
 */
#include "small_disk.hpp"

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>
#include <cstring>
#include <fstream>

#include "engine/base/error.hpp"

namespace tamri {
namespace {

constexpr std::uintmax_t kRoomy = 1 << 30;

}  // namespace

void enter_private_mounts() {
    // Inside a new user namespace these calls would no longer give the outer ids, which the maps
    // need.
    const auto user = getuid(), group = getgid();
    if (unshare(CLONE_NEWNS) != 0) {
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) throw Error("no mount namespace: {}", std::strerror(errno));
        // The kernel lets an unprivileged process write gid_map only after this.
        std::ofstream("/proc/self/setgroups") << "deny";
        std::ofstream("/proc/self/uid_map") << fmt::format("0 {} 1", user);
        std::ofstream("/proc/self/gid_map") << fmt::format("0 {} 1", group);
    }
    // Without this, mounts could spread to the parent namespace.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        throw Error("no private mounts: {}", std::strerror(errno));
    }
}

SmallDisk::SmallDisk(std::filesystem::path folder) : folder_(std::move(folder)) {
    mount(0, kRoomy);
}

SmallDisk::~SmallDisk() {
    umount2(folder_.c_str(), MNT_DETACH);
}

std::uintmax_t SmallDisk::used() const {
    const auto space = std::filesystem::space(folder_);
    return space.capacity - space.free;
}

void SmallDisk::leave_room(std::uintmax_t bytes) {
    // With 8192 bytes used and no room asked for, the limit is 8192.
    mount(MS_REMOUNT, std::max<std::uintmax_t>(used() + bytes, 1));  // a size of 0 would be no limit
}

void SmallDisk::make_read_only() {
    mount(MS_REMOUNT | MS_RDONLY, kRoomy);
}

void SmallDisk::restore() {
    mount(MS_REMOUNT, kRoomy);
}

void SmallDisk::mount(unsigned long flags, std::uintmax_t size) {
    if (::mount("tmpfs", folder_.c_str(), "tmpfs", flags, fmt::format("size={}", size).c_str()) != 0) {
        throw Error("cannot mount a tmpfs: {}", std::strerror(errno));
    }
}

}  // namespace tamri
