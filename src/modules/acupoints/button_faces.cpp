/*
 * Turns a button's key and on/off state into one of two faces from the language configuration; an
 * unlisted key or a null button changes nothing.
 */
#include "modules/acupoints/button_faces.hpp"

namespace tamri {

void ViewControll::ChangeBtnState(ui::Button* image, bool state, std::string_view name) {
    using Config = LanguageConfig;
    static constexpr std::pair<std::string_view, Config::Faces Config::*> kPairs[] = {
        {"sbg", &Config::sbgUI},         {"chidu", &Config::chiduUI},     {"yincang", &Config::yincangUI},
        {"muscle", &Config::muscleUI},   {"zhenjiu", &Config::zhenjiuUI}, {"jiegou", &Config::jiegouUI},
        {"jingluo", &Config::jingluoUI}, {"neibu", &Config::neibuUI},     {"acuJiegou", &Config::AcuAnanomyJGUI}};
    for (const auto& [key, faces] : kPairs) {
        if (key == name) ChangeImage(image, state, language().*faces);
    }
}

void ViewControll::ChangeImage(ui::Button* image, bool state, const LanguageConfig::Faces& sprites) {
    // The state indexes the pair: false takes element 0 and true element 1.
    if (image) image->set_face(sprites[state]);
}

}  // namespace tamri
