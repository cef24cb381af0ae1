#include "teaching/question_maths.hpp"

#include <gmock/gmock.h>

namespace tamri {
namespace {

TEST(QuestionMaths, SimilarityCountsEditsInCharacters) {
    const std::tuple<const char*, const char*, double> cases[] = {
        {"kitten", "sitting", 4. / 7}, {"股骨", "腓骨", 0.5}, {"", "ulna", 0}, {"", "", 1}};
    for (const auto& [a, b, likeness] : cases) {
        EXPECT_NEAR(SimilarityCalculation::SimilarityCalculationPercent(a, b), likeness, 1e-9) << a;
    }
}

TEST(QuestionMaths, ListsEveryOrderAndEveryChoice) {
    using Numbers = PermutationAndCombination<int>;
    EXPECT_THAT(Numbers::GetPermutation({3, 1, 1}), testing::SizeIs(6));
    EXPECT_EQ(Numbers::GetCombination({3, 1, 2}, 2), (std::vector<std::vector<int>>{{3, 1}, {3, 2}, {1, 2}}));
}

}  // namespace
}  // namespace tamri
