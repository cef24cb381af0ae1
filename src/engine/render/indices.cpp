#include "engine/render/indices.hpp"

#include <algorithm>

namespace tamri {

IndexList::IndexList(const std::vector<std::uint32_t>& indices) {
    if (!indices.empty() && std::ranges::max(indices) <= UINT16_MAX) {
        narrow_.assign(indices.begin(), indices.end());
    } else {
        wide_ = indices;
    }
}

std::vector<std::uint32_t> IndexList::wide() const {
    return visit([](auto indices) { return std::vector<std::uint32_t>(indices.begin(), indices.end()); });
}

}  // namespace tamri
