/*
 * Picks a phrase's text by one atomic flag that is read at each call, so a switch shows whenever
 * text is next asked for.
 */
#include "engine/ui/phrase.hpp"

#include <atomic>

#include "engine/base/per_run.hpp"

namespace tamri::ui {
namespace {

std::atomic<bool> english_in_use = false;
const PerRun kLanguage{[] { english_in_use = false; }};

}  // namespace

const std::string& Phrase::text() const {
    return uses_english() ? english : chinese;
}

void use_english(bool english) {
    english_in_use = english;
}

bool uses_english() {
    return english_in_use;
}

}  // namespace tamri::ui
