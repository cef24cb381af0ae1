#pragma once

#include <string>

#include "engine/media/encoding.hpp"

namespace tamri::content {

/// The voice of espeak-ng that reads Chinese characters with their tones.
inline constexpr const char* kMandarin = "cmn-latn-pinyin";

/// `text` as espeak-ng speaks it; it may hold SSML marks. Throws Error.
Samples spoken(const std::string& text, const std::string& voice = kMandarin, int words_a_minute = 175);

}  // namespace tamri::content
