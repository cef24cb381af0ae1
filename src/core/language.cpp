/*
 * Keeps the chosen language, offers the captions and icons that belong to it, and announces
 * changes. SetLanguageData stores the choice and informs the ui before it emits changed, so
 * listeners already read the new state. Each languageInitSprite applies the language when it
 * starts and again on every such signal, finding its face by its own name.
 */
#include "core/language.hpp"

#include "engine/base/log.hpp"
#include "engine/base/per_run.hpp"
#include "engine/ui/controls.hpp"

namespace tamri {

bool LanguageControll::isInit = false;
sigc::signal<void()> LanguageControll::changed;

namespace {

// Chinese holds until SetLanguageData is given "en".
LanguageType current = LanguageType::Chinese;
// Both variables are defined above this line, so they are initialised before it refers to them.
const PerRun kChoice{current, LanguageControll::isInit};
const PerRun kListeners{[] { LanguageControll::changed.clear(); }};

ui::Face face(const char* icon, const char* chinese, const char* english, bool on = false) {
    return {.icon = icon, .caption = {chinese, english}, .on = on, .picture = nullptr};
}

// The first face is the off state and the second the on state. SetLanguageSprite picks from these
// pairs by index, so the order matters.
LanguageConfig::Faces switch_faces(const char* icon, const char* chinese, const char* english) {
    return {face(icon, chinese, english), face(icon, chinese, english, true)};
}

// Every caption carries both languages, so the two configs differ in nothing but their Language
// member. A new text therefore needs both its Chinese and its English form here.
LanguageConfig make_config(LanguageType type) {
    return {
        .Language = type,
        .Download_Logo = face("accessibility_new", "三维人体解剖", "3D human anatomy"),
        .Switch_Logo = face("accessibility_new", "三维人体解剖", "3D human anatomy"),
        .Button_search = face("search", "搜索", "Search"),
        .Button_Printting = face("brush", "画笔", "Pen"),
        .Button_Reset = face("refresh", "复位", "Reset"),
        .Button_help = face("help_outline", "帮助", "Help"),
        .Button_JGPrintting = face("brush", "画笔", "Pen"),
        .Button_changemeridians = face("swap_horiz", "切换经脉", "Switch"),
        .Button_Share = face("share", "分享", "Share"),
        .Button_BackMainUIBtn = face("arrow_back", "返回", "Back"),
        .Image_xianshitext = face("visibility", "显示", "Show"),
        .Image_yincangtext = face("visibility_off", "隐藏", "Hide"),
        .sbgUI = switch_faces("label", "穴名", "Names"),
        .chiduUI = switch_faces("straighten", "骨度", "Measures"),
        .yincangUI = switch_faces("visibility_off", "隐藏", "Hide"),
        .muscleUI = switch_faces("fitness_center", "肌肉", "Muscles"),
        .zhenjiuUI = switch_faces("colorize", "针灸", "Needle"),
        .jiegouUI = switch_faces("place", "标志", "Marks"),
        .jingluoUI = switch_faces("timeline", "经络", "Meridians"),
        .neibuUI = switch_faces("device_hub", "体内", "Inner"),
        .AcuAnanomyJGUI = switch_faces("layers", "结构", "Structure"),
        .Text_tipOne = {"首次加载需要一些时间，请稍候", "The first start takes a moment"},
        .Text_tipTwo = {"正在更新数据...", "Updating data..."},
        .Text_tipThree = {"正在加载模型...", "Loading models..."},
        .Text_tipFour = {"正在进入场景...", "Opening..."},
        .Text_tipFive = {"正在获取数据...", "Fetching data..."},
    };
}

}  // namespace

const std::array<LanguageConfig, 2>& LanguageControll::languageConfigs() {
    // Built on the first call and kept until the program ends, so references to a config or its
    // faces stay valid across language changes.
    static const std::array configs{make_config(LanguageType::Chinese), make_config(LanguageType::English)};
    return configs;
}

const LanguageConfig& LanguageControll::runTimeLanguageConfig() {
    // The enumerator serves as the index, so its value must equal its place in languageConfigs:
    // Chinese 0, English 1.
    return languageConfigs()[static_cast<int>(current)];
}

void LanguageControll::SetLanguageData(std::string_view type) {
    if (type == "zh") current = LanguageType::Chinese;
    if (type == "en") current = LanguageType::English;
    // Flips on each call, so it is true after the first and false again after the second. An
    // unknown type leaves the language alone, but still flips this and reaches the listeners.
    isInit = !isInit;
    // Has to precede the signal, or listeners that refresh their captions would do so under the
    // previous setting.
    ui::use_english(current == LanguageType::English);
    changed.emit();
}

std::optional<ui::Face> LanguageControll::SetLanguageSprite(std::string_view name) {
    const LanguageConfig& config = language();
    // The pairs refer to the config's faces, and only the one found is copied, on return. Of the
    // switches, Button_jingluo and Button_acujiegou take the on face and the rest the off face.
    const std::pair<std::string_view, const ui::Face&> faces[] = {
        {"Download_Logo", config.Download_Logo},
        {"Switch_Logo", config.Switch_Logo},
        {"Button_search", config.Button_search},
        {"Button_Printting", config.Button_Printting},
        {"Button_Reset", config.Button_Reset},
        {"Button_help", config.Button_help},
        {"Button_JGPrintting", config.Button_JGPrintting},
        {"Button_changemeridians", config.Button_changemeridians},
        {"Button_Share", config.Button_Share},
        {"Button_BackMainUIBtn", config.Button_BackMainUIBtn},
        {"Image_xianshitext", config.Image_xianshitext},
        {"Image_yincangtext", config.Image_yincangtext},
        {"Button_yincang", config.yincangUI[0]},
        {"Button_biaozhi", config.jiegouUI[0]},
        {"Button_jingluo", config.jingluoUI[1]},
        {"Button_chidu", config.chiduUI[0]},
        {"Button_neibu", config.neibuUI[0]},
        {"Button_zhenjiu", config.zhenjiuUI[0]},
        {"Button_xueming", config.sbgUI[0]},
        {"Button_acujiegou", config.AcuAnanomyJGUI[1]},
    };
    for (const auto& [element, found] : faces) {
        if (element == name) return found;
    }
    return std::nullopt;
}

void languageInitSprite::start() {
    // The guard keeps a failure in this component from ending the signal's round before other
    // listeners are called.
    listen(LanguageControll::changed, [this] { guarded("applying the language", [this] { apply(); }); });
    // The signal tells only of later changes, so the language already in force has to be applied
    // here.
    apply();
}

void languageInitSprite::apply() {
    if (!isImage) return node().require<ui::Label>().set_text(language().Text_tipOne);
    // A name that is not in the table gives an empty Face, not an error.
    const ui::Face found = LanguageControll::SetLanguageSprite(name()).value_or(ui::Face{});
    // A button is preferred and takes the whole face, with caption and state. Otherwise only the
    // icon is used.
    if (auto* button = node().get<ui::Button>()) {
        button->set_face(found);
    } else {
        node().require<ui::Icon>().set_icon(found.icon);
    }
}

}  // namespace tamri
