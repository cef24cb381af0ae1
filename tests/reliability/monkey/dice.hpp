/*
 * Turns the output of one generator into choices by plain remainder, so that a result depends only
 * on the seed and the draws made before it.
 */
#pragma once

#include <iterator>
#include <random>

namespace tamri::monkey {

/// Seeded choices that are the same with every standard library.
class Dice {
public:
    explicit Dice(std::uint64_t seed) : bits_(seed) {}

    // The count must not be zero, so neither pick() may be given an empty list.
    int below(std::size_t count) { return static_cast<int>(bits_() % count); }
    int between(int least, int most) { return least + below(most - least + 1); }
    bool one_in(int count) { return below(count) == 0; }

    template <class List>
    auto pick(const List& list) {
        return *std::next(std::begin(list), below(std::size(list)));
    }
    template <class Item>
    Item pick(std::initializer_list<Item> list) {
        return list.begin()[below(list.size())];
    }

private:
    std::mt19937_64 bits_;
};

}  // namespace tamri::monkey
