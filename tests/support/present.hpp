#pragma once

#include <optional>
#include <utility>

#include "engine/base/error.hpp"

namespace tamri {

/// The value that a test expects `optional` to hold. If it holds none, this throws, which fails the test where `*`
/// would read what is not there.
template <class T>
T& present(std::optional<T>& optional) {
    if (!optional) throw Error("a value that the test expects is missing");
    return *optional;
}

template <class T>
const T& present(const std::optional<T>& optional) {
    if (!optional) throw Error("a value that the test expects is missing");
    return *optional;
}

template <class T>
T present(std::optional<T>&& optional) {
    if (!optional) throw Error("a value that the test expects is missing");
    return std::move(*optional);
}

}  // namespace tamri
