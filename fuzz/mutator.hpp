#pragma once

#include "fuzz/target.hpp"

namespace tamri::fuzz {

/// Changes an input so that it is likely still to parse, which changes of single bytes seldom are.
class Mutator {
public:
    /// Its vocabulary is the target's words and those of the seeds.
    Mutator(const Texts& seeds, Texts words);

    /// A number becomes an awkward one, a word another word, a line is dropped or doubled, or four bytes are replaced.
    std::string mutate(std::string input, std::minstd_rand& random) const;

private:
    Texts words_;
};

}  // namespace tamri::fuzz
