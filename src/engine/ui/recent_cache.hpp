#pragma once

#include <unordered_map>

namespace tamri::ui {

/// Remembers the values that were used lately, up to twice `budget` in cost. A key has a member `hash`.
template <class Key, class Value>
class RecentCache {
public:
    explicit RecentCache(std::size_t budget) : budget_(budget) {}

    template <class Make, class Cost>
    Value get(const Key& key, Make&& make, Cost&& cost) {
        if (const auto found = young_.find(key); found != young_.end()) return found->second;
        auto kept = old_.extract(key);
        Value value = kept ? std::move(kept.mapped()) : make();
        if (spent_ > budget_) {
            old_ = std::exchange(young_, {});
            spent_ = 0;
        }
        spent_ += cost(value);
        young_.emplace(key, value);
        return value;
    }

    void clear() { *this = RecentCache(budget_); }

private:
    struct Hash {
        std::size_t operator()(const Key& key) const { return key.hash(); }
    };

    std::unordered_map<Key, Value, Hash> young_, old_;
    std::size_t budget_;
    std::size_t spent_ = 0;
};

}  // namespace tamri::ui
