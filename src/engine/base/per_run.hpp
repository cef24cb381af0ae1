#pragma once

#include <concepts>
#include <functional>

namespace tamri {

/// Puts static state back when an engine ends, so that a host can create a viewer again and finds it new.
/// Define one in the source file of any class with mutable statics (a static Handle needs none):
///
///     const PerRun kLimits{Interaction::minDistance, Interaction::maxDistance};
class PerRun {
public:
    /// Remembers the values that the variables have now.
    template <std::copyable... T>
    explicit PerRun(T&... variables) : PerRun([&variables..., ... first = variables] { ((variables = first), ...); }) {}
    explicit PerRun(std::function<void()> reset);

    static void reset_all();
};

}  // namespace tamri
