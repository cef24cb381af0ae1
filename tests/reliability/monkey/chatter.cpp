/*
 * Builds the random host commands that the monkey sends to the viewer, either well formed or
 * damaged. The constructor sorts the catalogue's records by kind and its listed items by heading,
 * and later draws use these two maps as well as the models loaded at that moment. command() picks
 * a name that suits the active scene and makes data for it; good_text() wraps the pair in an
 * envelope, while bad_text() damages the data or the envelope itself. All choices come from the
 * dice of the caller, so an added or dropped draw changes everything that follows for the same
 * seed.
 */
#include "monkey/chatter.hpp"

#include "drive/driver.hpp"
#include "engine/base/text.hpp"
#include "engine/scene/scenes.hpp"
#include "viewer/model.hpp"
#include "viewer/scene_models.hpp"

namespace tamri::monkey {
namespace {

// The lists are split at spaces, and a name that stands there twice is drawn twice as often. This
// one must end with a space, since the scenes append their own names directly: without it,
// "backTest" and "initMark" would fuse into one unknown name.
constexpr const char* kModelCommands =
    "spin autoRot selectModels hideModels modelList muscleAttachment hideSel alphaSel singleShow hideOther alphaOther "
    "hideSearch sound save_bookmark save_first_bookmark genGif voiceEdu nextTest backTest ";
constexpr const char* kCommonCommands = "languageType portrait landscape mb_id voiceReset voicePaint";
constexpr const char* kRareCommands =
    "initStart app app app back back closeAR ARSupport ARSupportHuawei voiceAR openARModelControll "
    "closeARModelControll enterModelScene";

const std::map<std::string, std::string> kCommandsByScene = {
    {"UI2", kModelCommands + std::string("initMark initMark singleNail markBack")},
    {"Medical", kModelCommands + std::string("showPathology showPathology showPathology backMedical")},
    {"NewACU", "acu acu jingluo showORHideJingMai showRightMenu hideRightMenu ShuXueJiePou closeShuXueJiePou"},
    {"CFD", "search search backCFDskin"}};

const char* const kMeridians[] = {"LU", "LI", "ST", "SP", "BL", "GB", "GV", "CV"};
const char* const kSectionPoints[] = {"LI11", "PC6", "ST36", "SP6", "BL23", "CV12"};

// Some of these parse as JSON but have the wrong shape, such as "-1" or "[]"; others do not parse
// at all.
const std::string kNonsense[] = {"",        " ",         ",,,",       "null",      "{}",
                                 "[]",      "[[[[",      "-1",        "NaN",       "1e999",
                                 "{\"a\":", "../../up",  "' OR ''='", "%s%n{}{0}", "<b><",
                                 "𠀀股骨",  "no_such_L", "_",         "_L",        std::string(5000, 'x')};

}  // namespace

// The catalogue must hold at least one entry of kind "model", because record() looks that kind up
// with at(), which throws when it is missing.
Chatter::Chatter(Dice& dice, const std::vector<services::CatalogueEntry>& catalogue) : dice_(dice) {
    for (const char* member : {"7", "8"}) {
        records_by_kind_["class room"].push_back({{"quvoMemberId", member}, {"mbTell", "555"}, {"mbEmail", "a@b.c"}});
    }
    for (const services::CatalogueEntry& entry : catalogue) {
        records_by_kind_[entry.kind()].push_back(entry.app);
        if (entry.lists.empty()) continue;
        const Json lists = Json::parse(services::fetch(entry.lists));
        for (const auto& [heading, list] : lists.items()) {
            // An array gives its items, but an object gives only its keys, as strings: {"a": 1,
            // "b": 2} adds "a" and "b".
            for (const auto& [key, item] : list.items()) lists_[heading].push_back(list.is_array() ? item : Json(key));
        }
    }
}

// With five kinds, "model" comes up in 1/5 + 4/5 * 1/5 = 36% of the draws and each other kind in
// 16%.
std::string Chatter::record() {
    // The main viewer has the most to offer, so it gets more turns.
    return json_text(dice_.pick(dice_.one_in(5) ? records_by_kind_.at("model") : dice_.pick(records_by_kind_).second));
}

std::string Chatter::good_text() {
    const auto [name, data] = command();
    return host_command(name, data);
}

// Seven times in eight only the data is spoilt, so the envelope still opens and the damage reaches
// the command itself.
std::string Chatter::bad_text() {
    const auto [name, data] = command();
    if (!dice_.one_in(8)) return host_command(name, spoil(data));
    const std::string whole = host_command(name, data);
    const std::size_t envelope = whole.find('{');
    // Mostly the part before the first brace survives, and one time in eight it is dropped as
    // well. The text must contain a brace, or substr() throws.
    return whole.substr(0, dice_.one_in(8) ? 0 : envelope) + spoil(whole.substr(envelope));
}

std::pair<std::string, std::string> Chatter::command() {
    const auto own = kCommandsByScene.find(scenes().active());
    // Out of 32 draws, 2 are rare, 6 common, 3 from the list of a random scene and 21 from the
    // active scene's own. A scene without a list gives its 21 to the random ones.
    const std::string names = dice_.one_in(16)                                   ? kRareCommands
                              : dice_.one_in(5)                                  ? kCommonCommands
                              : dice_.one_in(8) || own == kCommandsByScene.end() ? dice_.pick(kCommandsByScene).second
                                                                                 : own->second;
    const auto structures = [&] { return structure_names(); };
    // The number and the camera parameters must come from the same nail, so one nail is drawn and
    // both are read from it.
    const auto nail_of = [&](const Json& bone) {
        const Json nail = dice_.pick(bone.at("nails"));
        return Json{{"mark_noun_no", bone["mark_noun_no"]},
                    {"nail_no", nail["nail_no"]},
                    {"nail_camera_params", nail["nail_camera_params"]}};
    };
    const auto gif = [&] {
        return Json{{"quality", dice_.pick({"bestQ", "midQ", "fasterQ"})},
                    {"speed", dice_.pick({"quickS", "midS", "slowS"})},
                    {"loopType", dice_.pick({"loop", "pingpong"})},
                    {"direction", dice_.pick({"rotateX", "rotateY"})}};
    };
    // Only the maker of the drawn name runs, so the others use up no dice and need no loaded
    // models or catalogue lists.
    const std::map<std::string, std::function<Json()>> makers = {
        {"app", [&] { return record(); }},
        {"languageType", [&] { return dice_.pick({"zh", "en"}); }},
        {"mb_id", [&] { return dice_.pick({"7", "8"}); }},
        {"selectModels", structures},
        {"hideModels", structures},
        {"modelList", structures},
        {"muscleAttachment",
         [&] { return Json{{"nameList", structures()}, {"muscleName", split(structures(), ',')[0]}}; }},
        {"genGif", gif},
        {"initMark", [&] { return nail_of(listed("landmarks")); }},
        {"singleNail", [&] { return nail_of(listed("landmarks")); }},
        {"showPathology", [&] { return listed("pathologies").at("record"); }},
        {"acu", [&] { return dice_.pick({"LI4_L", "LI11_R", "ST36_L", "BL23_R", "CV12", "GV20"}); }},
        {"jingluo", [&] { return dice_.pick(kMeridians); }},
        {"showORHideJingMai",
         [&] { return Json{{"ID", dice_.pick(kMeridians)}, {"Type", dice_.pick({"true", "false"})}}; }},
        {"ShuXueJiePou", [&] { return Json{{"no", dice_.pick(kSectionPoints)}, {"camera_params", pose()}}; }},
        {"search", [&] { return listed("points").at("no"); }},
        {"backCFDskin", [&] { return listed("regions"); }}};

    const std::string name = dice_.pick(split(names, ' '));
    // A command without a maker is sent with empty data. Text goes out bare, so languageType
    // carries zh without quotes, while an object is written out as JSON.
    const Json data = makers.contains(name) ? makers.at(name)() : Json("");
    return {name, data.is_string() ? data.get<std::string>() : json_text(data)};
}

std::string Chatter::structure_names() {
    // Drawing from an empty list would divide by zero, so a fixed name stands in while no models
    // are loaded.
    if (!SceneModels::instance || SceneModels::instance->Get_scope_models().empty()) return "Femur_L";
    const auto& models = SceneModels::instance->Get_scope_models();
    // Each further name follows with a chance of two in three, which makes three names on average;
    // the same one may come twice.
    std::string names = dice_.pick(models)->name();
    while (!dice_.one_in(3)) names += "," + dice_.pick(models)->name();
    return names;
}

// The camera stands 4 to 12 units out along z, and its parent is turned about y by 0 to 359.
std::string Chatter::pose() {
    const auto vector = [](int y, int z) { return Json{{"x", 0}, {"y", y}, {"z", z}}; };
    return json_text(Json{{"camera_pos", vector(0, dice_.between(4, 12))},
                          {"camera_parent_rot", vector(dice_.below(360), 0)},
                          {"camera_parent_pos", vector(0, 0)}});
}

Json Chatter::listed(const std::string& heading) {
    return dice_.pick(lists_.at(heading));
}

std::string Chatter::spoil(const std::string& data) {
    if (data.empty() || dice_.one_in(4)) return dice_.pick(kNonsense);
    // With exceptions turned off, text that is not JSON gives a discarded value. That is no
    // object, so plain text such as LI4_L is cut short below instead.
    Json parsed = Json::parse(data, nullptr, false);
    // The cut always loses at least one byte: of the five in LI4_L, 0 to 4 remain. It may also
    // fall inside a multibyte character, hence valid_utf8().
    if (!parsed.is_object() || dice_.one_in(6)) return valid_utf8(data.substr(0, dice_.below(data.size())));
    spoil_member(parsed);
    return json_text(parsed);
}

/// Drops or replaces one member, at any depth, also inside JSON that is held in a string.
void Chatter::spoil_member(Json& value) {
    // Objects are followed down one random member at a time, and strings go back through spoil(),
    // which parses them again. Arrays, numbers and empty objects are replaced whole, which ends
    // the descent.
    if (value.is_object() && !value.empty()) {
        const auto member = std::next(value.begin(), dice_.below(value.size()));
        dice_.one_in(5) ? void(value.erase(member)) : spoil_member(*member);
    } else if (value.is_string() && !dice_.one_in(4)) {
        value = spoil(value.get<std::string>());
    } else {
        value = dice_.pick<Json>({nullptr, true, -1, 0, 3e38, -1e300, 4'000'000'000, "", Json::array({1})});
    }
}

}  // namespace tamri::monkey
