// The commands that the host can give, and the scenes in which each is taken.
#include <algorithm>
#include <functional>

#include "app/wiring.hpp"
#include "controls/toolbar.hpp"
#include "core/debug_log.hpp"
#include "core/global_state.hpp"
#include "core/host_bridge.hpp"
#include "core/language.hpp"
#include "core/preferences.hpp"
#include "courseware/driver.hpp"
#include "engine/base/text.hpp"
#include "engine/scene/scenes.hpp"
#include "frame/data_manager.hpp"
#include "frame/dispatcher.hpp"
#include "frame/leaving.hpp"
#include "modules/acupoints/acupoints.hpp"
#include "modules/acupoints/section_view.hpp"
#include "modules/landmarks/bone_landmarks.hpp"
#include "modules/pathology/pathology.hpp"
#include "modules/pronunciation/english_speak.hpp"
#include "modules/trigger_points/trigger_points.hpp"
#include "teaching/in_viewer/name_plates.hpp"
#include "teaching/in_viewer/quiz.hpp"
#include "viewer/camera_presets.hpp"
#include "viewer/search.hpp"
#include "views/bookmarks/bookmarks.hpp"
#include "views/bookmarks/panel.hpp"
#include "views/turntable.hpp"

namespace tamri {
namespace {

using Data = const std::string&;
using Action = std::function<void(const MessageHandler&)>;

// Scenes are compared by exact name when a message comes, not when the table is built, so one
// table serves through every change of scene. The names are views and must point at text that
// outlives the table, as the literals in make_commands do.
struct Guard {
    std::vector<std::string_view> scene_names;  ///< none for every scene
    // Matters only when no row of the command's name admits the scene; dispatch then reads it from
    // the last row that refused.
    bool silent = false;                        ///< whether a refusal goes unlogged

    bool admits() const { return scene_names.empty() || std::ranges::count(scene_names, scenes().active()) > 0; }
};

/// A command that does different things in different scenes has a row for each; the first that admits it is taken.
struct Command {
    std::string_view name;
    Guard guard;
    // An empty line logs nothing, and the payload is then not read for logging. In "SceneSwitch"
    // the line "app:{scene}" comes out as "app:SceneSwitch".
    std::string_view line;  ///< for the console; "{data}" and "{scene}" are filled in
    Action action;
};

/// Calls a method of the scene's controller, if the scene has one, with the given arguments or else with the payload.
template <class Controller, class Method, class... Arguments>
Action call(const Handle<Controller>& instance, Method method, Arguments... arguments) {
    // Holds the handle by reference and the arguments by value. An action made before its
    // controller exists therefore finds it later, but the handle itself must outlive the action,
    // so never pass a local copy.
    return [&instance, method, arguments...](const MessageHandler& message) {
        // The row still counts as taken and its line has already been logged; only the method is
        // skipped.
        if (!instance) return;
        // Chosen at compile time. If the method can be called with exactly the given arguments,
        // the payload is ignored; if not, it is called with the payload as its one argument. A
        // changed parameter list can thus switch a row from one form to the other without any edit
        // here.
        if constexpr (std::invocable<Method, Controller&, Arguments...>) {
            std::invoke(method, *instance, arguments...);
        } else {
            std::invoke(method, *instance, message.getData<std::string>());
        }
    };
}

// Takes a plain function pointer, so a lambda handed to it must capture nothing, as those in the
// rows for "languageType" and "portrait" do.
Action with_data(void (*action)(Data)) {
    return [action](const MessageHandler& message) { action(message.getData<std::string>()); };
}

// Both actions get the same message, in this order. The "app" rows rely on it: the record is kept
// before the scene is told to quit.
Action in_turn(Action first, Action second) {
    return [first = std::move(first), second = std::move(second)](const MessageHandler& message) {
        first(message);
        second(message);
    };
}

// Looks for a button by its node name first, so a scene takes part by naming its own button
// "ResetButton". With no such button and no active main menu, nothing happens.
void press_reset_button(const MessageHandler&) {
    auto* button = find_component<ui::Button>("ResetButton");
    // A spoken command does not need the tools, which the pen and the clear view put away.
    const XT_AllButton* toolbar = XT_AllButton::Instance;
    if (!button && toolbar && toolbar->MainMenuUI && toolbar->MainMenuUI->active()) button = toolbar->ResetBtn;
    if (button) button->clicked();
}

/// Gives whether the member is another than before.
bool remember_member(Data id) {
    // A repeated id is neither stored nor logged again: "17" after "17" gives false, "18" after
    // "17" gives true.
    if (id == PublicClass::UserID) return false;
    PublicClass::UserID = id;
    store_preference("mb_id", id);
    console_line("set local mb_id: " + id);
    return true;
}

void take_member(const MessageHandler& message) {
    // Read as an optional so that a message without an id leaves the stored member as it was.
    const auto id = message.getData<std::optional<std::string>>();
    if (!id) return;
    // Must come before the check for newSaveMark, so that the id is stored even where no bookmarks
    // exist. InitBookmark runs for a repeated id too, and learns from the flag that nothing
    // changed.
    const bool is_another = remember_member(*id);
    if (newSaveMark::instance) newSaveMark::instance->InitBookmark(*id, is_another);
}

void return_to_skin(Data region) {
    if (PublicClass::kind_is("new_cfd") && CFDControll::instance) CFDControll::instance->backskinmodel(region);
}

// Opens the record at once; the scenes that cannot do so go through keep_record instead.
void open_record(Data record) {
    AppOpera::Instance->Get_app(record);
}

/// The dispatcher takes it up when it next starts.
void keep_record(Data record) {
    // The flag and the text are set together. There is one place for a record, so a second one
    // that comes before the first is taken up replaces it.
    PublicClass::is_has_app_buff = true;
    VornMessageManager::app_buffur = record;
}

// Rows of one name are tried from the top, so where two of them share a scene, the later is never
// reached there. The rows for "app" and those for "back" name separate scenes, which leaves their
// order free.
std::vector<Command> make_commands() {
    const Guard any;
    const Guard models{{"UI2", "Medical"}};
    const Guard body{{"UI2"}};
    const Guard pathology{{"Medical"}};
    const Guard acupoints{{"NewACU"}};
    // The same scene as the guard above, but a message that comes while another scene is active is
    // dropped without a log entry.
    const Guard acupoints_quietly{{"NewACU"}, true};
    const Guard trigger_points{{"CFD"}};
    const Guard motion{{"MotorAnatomy"}};
    const Guard with_toolbar{{"UI2", "Medical", "UI_sign", "UI_sign_all", "CFD", "NewACU"}};
    const Guard starting_quietly{{"DownLoadCommonData"}, true};

    // These must stay references to the static handles. The actions keep the address of what call
    // was given, so copies would be gone once this function returns.
    const auto& toolbar = XT_AllButton::Instance;
    const auto& search = ModelSearch::instance;
    const auto& points = acuTEST::Instance;
    const auto& section = AcuAnatomy::instance;
    // Two commands share this action and differ in the log: "spin" writes a line, "autoRot" none.
    const Action spin = call(CameraPresets::instance, &CameraPresets::To_360);
    const Action quit = call(toolbar, &XT_AllButton::Quit, true);
    const Action quit_motion = call(UIFunction::Instance, &UIFunction::ExitPrograms, true);
    const Action keep = with_data(keep_record);
    // Not the same as leaving the row out: the command is still accepted and its line logged,
    // where a missing row would be reported by dispatch.
    const Action nothing = [](const MessageHandler&) {};

    // Take "app" as an example. "SceneSwitch" opens the record; "DownLoadCommonData" and "ARscene"
    // only keep it; "NewACU" keeps it and then calls Quit; "MotorAnatomy" keeps it and then calls
    // ExitPrograms. In "LumeoPlayer" no row admits it, so it is refused and logged.
    return {
        {"spin", models, "spin", spin},
        {"autoRot", models, "", spin},
        {"modelList", models, "{data}", call(search, &ModelSearch::ModelSearchEvent)},
        {"muscleAttachment", models, "{data}", call(search, &ModelSearch::MuscleAttachment)},
        {"selectModels", models, "{data}", call(search, &ModelSearch::ModelSelectEvent)},
        {"hideModels", models, "{data}", call(search, &ModelSearch::ModelHideEvent)},
        {"alphaOther", models, "alphaOther", call(toolbar, &XT_AllButton::TranslucentOther)},
        {"alphaSel", models, "alphaSel", call(toolbar, &XT_AllButton::Translucent)},
        {"hideOther", models, "hideOther", call(toolbar, &XT_AllButton::HideOther)},
        {"hideSel", models, "hideSel", call(toolbar, &XT_AllButton::Hide)},
        {"singleShow", models, "singleShow", call(toolbar, &XT_AllButton::ISO)},
        {"hideSearch", models, "", call(toolbar, &XT_AllButton::CloseSearch)},
        {"voiceReset", any, "voiceReset", press_reset_button},
        {"voicePaint", any, "voicePaint", call(toolbar, &XT_AllButton::EnterOrExitprintingModel, true)},

        // Saved views and capture
        {"genGif", models, "{data}", call(GIFControllerSetting::instance, &GIFControllerSetting::GenGif)},
        {"save_first_bookmark", models, "",
         call(newSaveMark::instance, &newSaveMark::SaveBookMark, SaveBookmarkMode::first_pre)},
        {"save_bookmark", models, "", call(BookMarkManager::instance, &BookMarkManager::SetBookmarkPanel, true)},
        {"mb_id", any, "", take_member},

        // Acupoints
        {"showRightMenu", acupoints_quietly, "hideRightMenu", call(points, &acuTEST::HideORShowRightMenu, true)},
        {"hideRightMenu", acupoints_quietly, "hideRightMenu", call(points, &acuTEST::HideORShowRightMenu, false)},
        {"showORHideJingMai", acupoints_quietly, "{data}", call(points, &acuTEST::HideORShowJingMai)},
        {"ShuXueJiePou", acupoints, "打开腧穴解剖{data}", call(section, &AcuAnatomy::LoadAcuAnatomy)},
        {"closeShuXueJiePou", acupoints, "关闭腧穴解剖",
         in_turn(call(section, &AcuAnatomy::ShutAcuAnatomy), call(points, &acuTEST::SendMessageTORN))},
        {"acu", any, "", call(points, &acuTEST::SearchAcuEvent)},
        {"jingluo", any, "", call(points, &acuTEST::SearchJingluoEvent)},

        // Trigger points
        {"search", trigger_points, "{data}", call(CFDControll::instance, &CFDControll::SearchEvent)},
        {"backCFDskin", trigger_points, "{data}", with_data(return_to_skin)},

        // Pathology
        {"showPathology", pathology, "{data}", call(PathologyControll::instance, &PathologyControll::ShowPathology)},
        {"backMedical", pathology, "{data}", call(PathologyControll::instance, &PathologyControll::ClosePathology)},

        // Landmarks and pronunciation
        {"initMark", body, "{data}", call(NewBone::instance, &NewBone::initmark)},
        {"singleNail", body, "{data}", call(NewBone::instance, &NewBone::selectqiuqiu)},
        {"markBack", body, "{data}", call(NewBone::instance, &NewBone::CloseBoneMarkers)},
        {"sound", models, "sound", call(EnglishSpeak::instance, &EnglishSpeak::PrefLoadAudio)},

        // Teaching
        {"voiceEdu", any, "voiceEdu", call(EduModel::instance, &EduModel::OpenORCloseEdu)},
        {"nextTest", any, "", call(TestMode::instance, &TestMode::GenerateTest)},
        {"backTest", any, "", call(TestMode::instance, &TestMode::BackTest)},

        // The host does its own augmented reality, and only tells the viewer of it.
        {"closeAR", models, "ARSupport", nothing},
        {"ARSupport", models, "ARSupport", nothing},
        {"ARSupportHuawei", models, "ARSupport", nothing},
        {"voiceAR", any, "voiceAR", nothing},
        {"openARModelControll", any, "", nothing},
        {"closeARModelControll", any, "", nothing},
        {"enterModelScene", any, "", nothing},

        // The frame
        {"languageType", any, "{data}", with_data([](Data type) { LanguageControll::SetLanguageData(type); })},
        {"portrait", any, "", with_data([](Data) { AppOpera::GetPad("false"); })},
        {"landscape", any, "", with_data([](Data) { AppOpera::GetPad("true"); })},
        {"initStart", starting_quietly, "{data}", call(DataManager::instance, &DataManager::initStartFACE)},
        {"app", {{"SceneSwitch"}}, "app:{scene}", with_data(open_record)},
        {"app", Guard{{"DownLoadCommonData", "ARscene"}}, "app:{scene}", keep},
        {"app", with_toolbar, "app:{scene}", in_turn(keep, quit)},
        {"app", motion, "app:{scene}", in_turn(keep, quit_motion)},
        {"back", with_toolbar, "", quit},
        {"back", motion, "", quit_motion},
        {"back", {{"ARscene"}}, "", nothing},

        // Lessons
        {"back", {{"LumeoPlayer"}}, "", call(PPTController::Instance, &PPTController::ExitChoice, true)},
    };
}

// Logs before acting, because an action may leave the scene and the line should name the one in
// which the command came.
void carry_out(const Command& command, const MessageHandler& message) {
    if (!command.line.empty()) {
        // The scene is filled in before the payload, so a payload that happens to contain
        // "{scene}" is logged as it came.
        const std::string line = replace_all(command.line, "{scene}", scenes().active());
        console_line(replace_all(line, "{data}", message.getData<std::string>()));
    }
    if (command.action) command.action(message);
}

void dispatch(const std::vector<Command>& commands, const MessageHandler& message) {
    // Tells a known name in the wrong scene from an unknown name. If several rows refuse, the last
    // one is kept, and its guard alone decides on silence.
    const Command* refused = nullptr;
    for (const Command& command : commands) {
        if (command.name != message.name) continue;
        if (command.guard.admits()) return carry_out(command, message);
        refused = &command;
    }
    // No row has this name at all, so there is no guard to ask and the active scene is logged
    // regardless.
    if (!refused) {
        DebugLog::DebugLogInfo("SceneManager.GetActiveScene().name :" + scenes().active());
    } else if (!refused->guard.silent) {
        DebugLog::DebugLogInfo("react message exception!");
    }
}

}  // namespace

void connect_host_commands() {
    // The table is built once, here, and lives in the connected function. Controllers may come and
    // go afterwards, since its rows look at the handles anew for each message.
    VornMessageManager::commands.connect(
        [commands = make_commands()](const MessageHandler& message) { dispatch(commands, message); });
}

}  // namespace tamri
