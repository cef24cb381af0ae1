#pragma once

#include <sigc++/signal.h>
#include <array>
#include <optional>
#include <string_view>

#include "engine/scene/component.hpp"
#include "engine/ui/phrase.hpp"

namespace tamri {

enum class LanguageType { 中文, 英文, Chinese = 中文, English = 英文 };

/// The texts and button faces of one language. Being phrases, those that are on the screen follow a change of language
/// by themselves.
struct LanguageConfig {
    /// Off, then on.
    using Faces = std::array<ui::Face, 2>;

    LanguageType Language = LanguageType::Chinese;

    ui::Face Download_Logo, Switch_Logo;
    ui::Face Button_search, Button_Printting, Button_Reset, Button_help, Button_JGPrintting, Button_changemeridians;
    ui::Face Button_Share, Button_BackMainUIBtn, Image_xianshitext, Image_yincangtext;
    Faces sbgUI, chiduUI, yincangUI, muscleUI, zhenjiuUI, jiegouUI, jingluoUI, neibuUI, AcuAnanomyJGUI;

    ui::Phrase Text_tipOne;    ///< of labelled text elements
    ui::Phrase Text_tipTwo;    ///< while updates are merged
    ui::Phrase Text_tipThree;  ///< while archives load
    ui::Phrase Text_tipFour;   ///< while a scene loads
    ui::Phrase Text_tipFive;   ///< while the catalogue is fetched
};

/// The language of the run, which the host chooses. It starts as Chinese. Main thread only.
class LanguageControll {
public:
    static const std::array<LanguageConfig, 2>& languageConfigs();
    static const LanguageConfig& runTimeLanguageConfig();

    /// Flips with every choice of the host's.
    static bool isInit;
    /// Raised for every choice, also one that changes nothing.
    static sigc::signal<void()> changed;

    /// "zh" or "en"; anything else keeps the language.
    static void SetLanguageData(std::string_view type);
    /// The face with which the element of that name starts.
    static std::optional<ui::Face> SetLanguageSprite(std::string_view name);
};

/// Short for the current configuration.
inline const LanguageConfig& language() {
    return LanguageControll::runTimeLanguageConfig();
}

/// Gives its node the current language's face for the node's name (a button or an icon), or its first tip (a label).
class languageInitSprite : public Component {
public:
    explicit languageInitSprite(bool isImage = true) : isImage(isImage) {}

    bool isImage;

    void start() override;

private:
    void apply();
};

}  // namespace tamri
