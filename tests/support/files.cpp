#include "support/files.hpp"

#include <cstdlib>
#include <stdexcept>

namespace tamri {

TempFolder::TempFolder() {
    std::string pattern = std::filesystem::temp_directory_path() / "tamri-test-XXXXXX";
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
