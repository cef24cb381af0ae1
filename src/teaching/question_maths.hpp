#pragma once

#include <algorithm>
#include <numeric>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/text.hpp"

// General routines for making and judging questions.
namespace tamri {

struct SimilarityCalculation {
    /// One less the edit distance, in characters, over the longer length. Two empty texts are alike.
    static double SimilarityCalculationPercent(std::string_view str1, std::string_view str2) {
        const std::u32string a = to_code_points(str1), b = to_code_points(str2);
        if (a.empty() && b.empty()) return 1;
        // The distances from the part of `a` read so far to each beginning of `b`.
        std::vector<std::size_t> row(b.size() + 1);
        std::iota(row.begin(), row.end(), 0);
        for (const char32_t letter : a) {
            std::size_t diagonal = row[0]++;
            for (std::size_t j = 1; j < row.size(); ++j) {
                const std::size_t best = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (letter != b[j - 1])});
                diagonal = std::exchange(row[j], best);
            }
        }
        return 1 - static_cast<double>(row.back()) / static_cast<double>(std::max(a.size(), b.size()));
    }
};

/// Equal elements count as different ones.
template <class T>
struct PermutationAndCombination {
    using List = std::vector<T>;

    static std::vector<List> GetPermutation(const List& items) {
        std::vector<std::size_t> order(items.size());
        std::iota(order.begin(), order.end(), 0);
        std::vector<List> all;
        do {
            List& one = all.emplace_back();
            for (const std::size_t index : order) one.push_back(items[index]);
        } while (std::ranges::next_permutation(order).found);
        return all;
    }

    /// Every choice of `m`, each in the order of `items`.
    static std::vector<List> GetCombination(const List& items, std::size_t m) {
        if (m > items.size()) return {};
        std::vector<char> taken(items.size());
        std::fill_n(taken.begin(), m, true);
        std::vector<List> all;
        do {
            List& one = all.emplace_back();
            for (std::size_t i = 0; i < items.size(); ++i) {
                if (taken[i]) one.push_back(items[i]);
            }
        } while (std::ranges::prev_permutation(taken).found);
        return all;
    }
};

}  // namespace tamri
