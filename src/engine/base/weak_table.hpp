#pragma once

#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace tamri {

/// Values that live elsewhere, found by a key and held weakly, so that each lives only as long as its users. The
/// entries of values that are gone are swept out whenever the table has doubled since its last sweep, which keeps it
/// in proportion to the values alive. Safe to use from several threads.
template <class Key, class Value>
class WeakTable {
public:
    /// Those under the key that are still alive, to be looked at outside the table's lock.
    std::vector<std::shared_ptr<Value>> alive(const Key& key) {
        const std::scoped_lock lock(mutex_);
        std::vector<std::shared_ptr<Value>> alive;
        const auto [first, last] = entries_.equal_range(key);
        for (auto entry = first; entry != last; ++entry) {
            if (std::shared_ptr<Value> value = entry->second.lock()) alive.push_back(std::move(value));
        }
        return alive;
    }

    void add(const Key& key, const std::shared_ptr<Value>& value) {
        const std::scoped_lock lock(mutex_);
        if (entries_.size() >= 2 * alive_at_last_sweep_) {
            std::erase_if(entries_, [](const auto& entry) { return entry.second.expired(); });
            alive_at_last_sweep_ = std::max(entries_.size(), kFewestToSweep);
        }
        entries_.emplace(key, value);
    }

private:
    static constexpr std::size_t kFewestToSweep = 64;

    std::mutex mutex_;
    std::unordered_multimap<Key, std::weak_ptr<Value>> entries_;
    std::size_t alive_at_last_sweep_ = kFewestToSweep;
};

}  // namespace tamri
