#pragma once

#include "core/language.hpp"
#include "engine/ui/controls.hpp"

namespace tamri {

/// Gives the acupoint scene's two-state buttons their faces, from the language's configuration. A face holds both
/// languages, so nothing has to be done when the language changes.
class ViewControll {
public:
    /// `name` is "sbg", "chidu", "yincang", "muscle", "zhenjiu", "jiegou", "jingluo", "neibu" or "acuJiegou"; any other
    /// does nothing.
    static void ChangeBtnState(ui::Button* image, bool state, std::string_view name);
    static void ChangeImage(ui::Button* image, bool state, const LanguageConfig::Faces& sprites);
};

}  // namespace tamri
