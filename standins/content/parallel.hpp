#pragma once

#include <cstddef>
#include <functional>

namespace tamri::content {

/// Runs `job` for 0 to `count` - 1 on all cores. Once all have ended, it throws what the lowest failing one threw.
void in_parallel(std::size_t count, const std::function<void(std::size_t)>& job);

}  // namespace tamri::content
