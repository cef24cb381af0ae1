#include "engine/render/gl/damage.hpp"

#include <algorithm>

namespace tamri::gl {
namespace {

/// Each region has draw calls of its own.
constexpr std::size_t kMostRegions = 6;

void add_damage(Region area, std::vector<Region>& damage) {
    if (area.empty()) return;
    const auto joins = [&](const Region& other) { return other.overlaps(area) || damage.size() == kMostRegions; };
    for (auto other = damage.begin(); (other = std::ranges::find_if(damage, joins)) != damage.end();) {
        area.add(*other);
        damage.erase(other);
    }
    damage.push_back(area);
}

}  // namespace

std::vector<Region> damage_between(std::span<const Patch> before, std::span<const Patch> after) {
    // What comes and goes shifts the patches after it, so the two lists are matched from both ends.
    while (!before.empty() && !after.empty() && before.back() == after.back()) {
        before = before.first(before.size() - 1);
        after = after.first(after.size() - 1);
    }
    std::vector<Region> damage;
    for (std::size_t index = 0; index < std::max(before.size(), after.size()); ++index) {
        if (index < before.size() && index < after.size() && before[index] == after[index]) continue;
        if (index < before.size()) add_damage(before[index].area, damage);
        if (index < after.size()) add_damage(after[index].area, damage);
    }
    return damage;
}

}  // namespace tamri::gl
