#pragma once

#include "content/figure/shape.hpp"
#include "content/meridians.hpp"

// The meridians as they are written down, before they are laid on the skin.
namespace tamri::content {

/// Names a place on the skin: where a ray from inside the figure leaves it. In the figure's centimetres.
struct Aim {
    figure::vec3 from;
    figure::vec3 toward;
};

/// A point of a meridian or, without a number, a place that its line only passes.
struct MeridianStop {
    Aim aim;
    int number = 0;
    const char* chinese = "";
    const char* pinyin = "";
    const char* category = "";
    const char* location = "";
    const char* indications = "";
    Needling needling;
};

struct MeridianRow {
    const char* code;
    const char* chinese;
    const char* english;
    unsigned colour;  ///< 0xRRGGBB
    bool yin;
    std::vector<std::vector<MeridianStop>> stretches;
};

std::vector<MeridianRow> meridian_table();

}  // namespace tamri::content
