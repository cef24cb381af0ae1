/*
 * Builds the text of a Misuse from the refusing function's name, with the engine's namespace cut
 * out wherever it occurs.
 */
#include "engine/base/error.hpp"

namespace tamri {
namespace {

std::string without_namespace(std::string name) {
    constexpr std::string_view kNamespace = "tamri::";
    // Searches on from found, since erasing moves the rest of the name there.
    for (auto found = name.find(kNamespace); found != name.npos; found = name.find(kNamespace, found)) {
        name.erase(found, kNamespace.size());
    }
    return name;
}

}  // namespace

// The base is initialised first and copies call; only the member after it may move.
Misuse::Misuse(std::string call, const std::string& reason)
    : std::logic_error(fmt::format("misuse of {}: {}", without_namespace(call), reason)),
      call_(without_namespace(std::move(call))) {}

void detail::throw_misuse(const std::source_location& where, const std::string& reason) {
    throw Misuse(where.function_name(), reason);
}

}  // namespace tamri
