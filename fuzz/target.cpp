#include "fuzz/target.hpp"

#include <fmt/format.h>
#include <sanitizer/common_interface_defs.h>
#include <cstdlib>

namespace tamri::fuzz {

const std::filesystem::path& scratch_folder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = std::filesystem::temp_directory_path() / "tamri-fuzz-XXXXXX";
        require(mkdtemp(pattern.data()) != nullptr, "there is a folder for temporary files");
        return pattern;
    }();
    return folder;
}

void require(bool holds, const char* promise) {
    if (holds) return;
    // Standard error may be muted, but the sanitizers' channel never is.
    __sanitizer_report_error_summary(fmt::format("It is not true that {}", promise).c_str());
    std::abort();
}

}  // namespace tamri::fuzz
