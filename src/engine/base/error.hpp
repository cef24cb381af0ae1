#pragma once

#include <fmt/format.h>
#include <source_location>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

// Two kinds of failure, kept apart. Bad data and failing surroundings raise an Error. A call that breaks its contract
// (a programmer's mistake, such as going through a dead Handle or asking for a child that is not there) is refused by
// `check_call` or `refuse_call`, which throw Misuse and name the call; those checks stay on in every build. Either
// ends the one hook, task or message in which it is thrown, and is logged, and the frame goes on.
namespace tamri {

/// Bad data or failing surroundings. It ends the one hook, task or message in which it is thrown, and is logged.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}

    template <class First, class... Rest>
    Error(fmt::format_string<First, Rest...> format, First&& first, Rest&&... rest)
        : Error(fmt::format(format, std::forward<First>(first), std::forward<Rest>(rest)...)) {}
};

/// A call that breaks its contract. It is no Error, so what handles bad data lets it pass; the hook, task or message
/// ends, and the log says "misuse" with the call and the reason.
class Misuse : public std::logic_error {
public:
    Misuse(std::string call, const std::string& reason);

    /// The function that refused, as the compiler names it, without the namespace.
    const std::string& call() const { return call_; }

private:
    std::string call_;
};

namespace detail {

/// A reason's format, and the place of the call that gives it.
template <class... Arguments>
struct Refusal {
    template <class Text>
    consteval Refusal(const Text& text, std::source_location where = std::source_location::current())
        : format(text), where(where) {}

    fmt::format_string<Arguments...> format;
    std::source_location where;
};

[[noreturn]] void throw_misuse(const std::source_location& where, const std::string& reason);

}  // namespace detail

/// Throws Misuse, naming the function that calls this, unless `holds`.
template <class... Arguments>
void check_call(bool holds, detail::Refusal<std::type_identity_t<Arguments>...> reason, Arguments&&... arguments) {
    if (!holds) [[unlikely]] {
        detail::throw_misuse(reason.where, fmt::format(reason.format, std::forward<Arguments>(arguments)...));
    }
}

/// Throws Misuse, naming the function that calls this.
template <class... Arguments>
[[noreturn]] void refuse_call(detail::Refusal<std::type_identity_t<Arguments>...> reason, Arguments&&... arguments) {
    detail::throw_misuse(reason.where, fmt::format(reason.format, std::forward<Arguments>(arguments)...));
}

}  // namespace tamri
