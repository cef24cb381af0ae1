#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace tamri::services {

/// A question in words, for the sample banks and the sample class's papers.
struct SampleQuestion {
    std::string_view topic;
    std::string_view text;
    std::vector<std::string_view> right;  ///< more than one makes it a multiple choice
    std::vector<std::string_view> wrong;  ///< with `right`, five at most
};

inline constexpr std::string_view kLocomotorTopic = "运动系统", kVisceraTopic = "内脏学",
                                  kVesselsAndNervesTopic = "脉管与神经";

/// Topic by topic.
std::span<const SampleQuestion> sample_questions();

}  // namespace tamri::services
