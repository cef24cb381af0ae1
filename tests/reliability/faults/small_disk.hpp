#pragma once

#include <filesystem>

namespace tamri {

/// Lets this process, and those that it starts, mount file systems that nobody else sees. It must be called before
/// any thread starts. Throws Error where the system does not allow it.
void enter_private_mounts();

/// A file system in memory, mounted on a folder, that can be made full or read-only. Throws Error.
class SmallDisk {
public:
    explicit SmallDisk(std::filesystem::path folder);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    std::uintmax_t used() const;
    void leave_room(std::uintmax_t bytes);
    void make_read_only();
    /// Roomy and writable again.
    void restore();

private:
    void mount(unsigned long flags, std::uintmax_t size);

    std::filesystem::path folder_;
};

}  // namespace tamri
