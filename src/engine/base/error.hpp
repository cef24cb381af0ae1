#pragma once

#include <fmt/format.h>
#include <stdexcept>

namespace tamri {

/// Bad data or failing surroundings. It ends the one hook, task or message in which it is thrown, and is logged.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}

    template <class First, class... Rest>
    Error(fmt::format_string<First, Rest...> format, First&& first, Rest&&... rest)
        : Error(fmt::format(format, std::forward<First>(first), std::forward<Rest>(rest)...)) {}
};

}  // namespace tamri
