#pragma once

#include <string>

#include "engine/render/texture.hpp"

namespace tamri::ui {

/// A text in both of the interface's languages. A single text stands for both.
struct Phrase {
    std::string chinese;
    std::string english;

    Phrase() = default;
    Phrase(const char* both) : chinese(both), english(both) {}
    Phrase(std::string both) : chinese(both), english(std::move(both)) {}
    Phrase(std::string chinese, std::string english) : chinese(std::move(chinese)), english(std::move(english)) {}
    Phrase(const char* chinese, const char* english) : chinese(chinese), english(english) {}

    /// In the current language.
    const std::string& text() const;
    bool operator==(const Phrase&) const = default;
};

/// Every label follows at once.
void use_english(bool english);
bool uses_english();

/// What a button shows in one of its states: an icon or a picture, a caption, and whether it looks switched on.
struct Face {
    std::string icon;  ///< the name of a Material icon, such as "visibility_off"
    Phrase caption;
    bool on = false;
    TexturePtr picture;  ///< shown in place of the icon

    bool operator==(const Face&) const = default;
};

}  // namespace tamri::ui
