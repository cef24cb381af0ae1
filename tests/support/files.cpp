#include "support/files.hpp"

#include <cstdlib>
#include <stdexcept>

namespace tamri {
namespace {

/// The viewer has its databases synced to the disk at every write. Tests that run side by side would queue at the disk
/// for that, so unless TMPDIR says otherwise their folders lie in memory where the system has room there: a container's
/// is often too small for a few viewers' data folders.
std::filesystem::path scratch_root() {
    constexpr std::uintmax_t kRoomForTheSuite = std::uintmax_t(2) << 30;
    std::filesystem::path memory = "/dev/shm";  // not const, so that it can be moved out
    std::error_code missing;
    const std::filesystem::space_info room = std::filesystem::space(memory, missing);
    if (!std::getenv("TMPDIR") && !missing && room.available >= kRoomForTheSuite) return memory;
    return std::filesystem::temp_directory_path();
}

}  // namespace

TempFolder::TempFolder() {
    std::string pattern = scratch_root() / "tamri-test-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path test_file(std::string_view name) {
    return std::filesystem::path(TAMRI_TEST_FILES) / name;
}

}  // namespace tamri
