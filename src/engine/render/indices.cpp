/*
 * Stores indices in narrow_ while they fit two bytes and moves them all to wide_ at the first that
 * does not, such as 65536. At most one vector holds anything, and wide_ only with such an index in
 * it, so equal lists are stored alike and compare equal.
 */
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

void IndexList::push_back(std::uint32_t index) {
    if (index > UINT16_MAX && !narrow_.empty()) {
        wide_.assign(narrow_.begin(), narrow_.end());
        narrow_ = {};
    }
    if (index <= UINT16_MAX && wide_.empty()) {
        narrow_.push_back(static_cast<std::uint16_t>(index));
    } else {
        wide_.push_back(index);
    }
}

void IndexList::append(std::initializer_list<std::uint32_t> indices) {
    for (const std::uint32_t index : indices) push_back(index);
}

}  // namespace tamri
