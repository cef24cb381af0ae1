/*
 * Gives elements their shared behaviour: it turns the driver's messages into virtual calls, places
 * an element on the stage, and runs or records its steps. In playback `runAni` hands due steps
 * from the element's own list to `DoAnimation`. While presenting, `take_step` filters the steps by
 * shape and `record_step` collects them with their times. For saving, `sortAniList` then orders
 * that list, and `write_times` puts the appear and end times into the page's XML.
 */
#include "courseware/elements/element.hpp"

#include <algorithm>
#include <pugixml.hpp>

#include "core/debug_log.hpp"
#include "courseware/driver.hpp"
#include "engine/ui/box.hpp"

namespace tamri {

// The argument must hold exactly the type that the message expects: a double sent with "Do" makes
// `any_cast` throw. False for an unknown name lets a derived class or the sender see that nothing
// was done.
bool BaseController::receive(std::string_view message, const std::any& argument) {
    if (message == "Do") {
        Do(std::any_cast<float>(argument));
    } else if (message == "InitCompent") {
        InitCompent(std::any_cast<int>(argument));
    } else if (message == "Init") {
        Init();
    } else if (message == "Pause") {
        Pause();
    } else if (message == "Begin") {
        Begin();
    } else if (message == "GoDie") {
        GoDie(std::any_cast<float>(argument));
    } else if (message == "DoAnimation") {
        DoAnimation(std::any_cast<const PPTAnimation&>(argument));
    } else if (message == "DoSort") {
        DoSort();
    } else if (message == "QuicklyComeIntoBowl") {
        QuicklyComeIntoBowl(std::any_cast<const pugi::xml_node&>(argument));
    } else {
        return false;
    }
    return true;
}

ElementBaseClass BaseController::copy(const ElementBaseClass& target) {
    return {.x = target.x, .y = target.y, .w = target.w, .h = target.h};
}

// Changes its argument and works in design pixels, so it has to come before `transWH`. On a 1280
// by 720 page, a box at (100, 50) of 200 by 100 gets x = 100 - 540 = -440 and y = -(50 - 310) =
// 260.
ElementBaseClass& BaseController::transXY(ElementBaseClass& t) {
    t.x += (t.w - PPTGlobal::Set_WIDTH) / 2;
    t.y = -(t.y + (t.h - PPTGlobal::Set_Height) / 2);
    return t;
}

ElementBaseClass& BaseController::transWH(ElementBaseClass& t) {
    const Vec2 scale =
        Vec2(PPTGlobal::SLIDE_WIDTH, PPTGlobal::SLIDE_Height) / Vec2(PPTGlobal::Set_WIDTH, PPTGlobal::Set_Height);
    t.x *= scale.x;
    t.w *= scale.x;
    t.y *= scale.y;
    t.h *= scale.y;
    return t;
}

void BaseController::InitRect(ElementBaseClass geometry) {
    const Vec2 stage = stage_area().size();
    PPTGlobal::SLIDE_WIDTH = static_cast<int>(stage.x);
    PPTGlobal::SLIDE_Height = static_cast<int>(stage.y);
    // `transWH` divides by the design size, so without one the node keeps the placement it has.
    if (PPTGlobal::Set_WIDTH <= 0 || PPTGlobal::Set_Height <= 0) return;
    transWH(transXY(geometry));
    // As shares of the page, the place stays right when the window changes its size.
    const Vec2 centre = Vec2(geometry.x, geometry.y) / stage + 0.5f;
    const Vec2 half = Vec2(geometry.w, geometry.h) / stage / 2.f;
    ui::Box::of(node()).set_placement({.anchor_min = centre - half, .anchor_max = centre + half, .size = {0, 0}});
}

void BaseController::sortAniList(ElementBaseClass& t) {
    // A recorded step sorts by the number it was recorded under, which the renumbering below
    // leaves alone; sorting again therefore keeps the order. Ids 7, 3 and 5 become 2, 0 and 1.
    std::ranges::sort(t.aniList, {}, [](const PPTAnimation& step) { return step.recorded_step.value_or(step.id); });
    int id = 0;
    for (PPTAnimation& step : t.aniList) step.id = id++;
}

void BaseController::runAni(const ElementBaseClass& ebc, float slidetime) {
    while (AniIndex < std::ssize(ebc.aniList) && ebc.aniList[AniIndex].slideTime < slidetime) {
        // The step is copied and the index moved on before the call, since `DoAnimation` may
        // change the list through `record_step`. A step whose time equals `slidetime` waits for
        // the next tick.
        const PPTAnimation step = ebc.aniList[AniIndex++];
        DoAnimation(step);
    }
}

bool BaseController::take_step(ElementBaseClass& element, const PPTAnimation& ani) {
    if (!presenting()) return true;
    if (ani.shapeId != element.shapeId) return false;
    if (ani.action == PPTAction::entr) element.appearTime = ani.slideTime;
    if (ani.action == PPTAction::exit) element.endTime = ani.slideTime;
    PPTController::isExecuted = true;
    return true;
}

void BaseController::record_step(ElementBaseClass& element, const PPTAnimation& ani) {
    if (!presenting()) return;
    // A step that is run again replaces its earlier entry and goes to the end, so until it is
    // sorted the list is in the order of the last runs.
    std::erase_if(element.aniList, [&](const PPTAnimation& step) { return step.recorded_step == ani.id; });
    element.aniList.emplace_back(ani).recorded_step = ani.id;
}

void BaseController::log_step(const PPTAnimation& ani) {
    // Indexed by the value of the action, so the names must stay in the order of `PPTAction`.
    constexpr const char* kActions[] = {"changeSlide", "entr", "exit", "emph", "mediacall"};
    DebugLog::DebugLogInfo(fmt::format("{} - {} - {} - {}", ani.id, kActions[static_cast<int>(ani.action)],
                                       ani.type == PPTActionType::Clicked ? "Clicked" : "noClick", ani.waittime));
}

void BaseController::write_times(const pugi::xml_node& page, std::string_view path, ElementBaseClass& element,
                                 Attributes kept) {
    pugi::xml_node node = page.select_node(fmt::format("{}[@id='{}']", path, element.id).c_str()).node();
    if (!node) return DebugLog::DebugLogInfo("currElement == NULL !!!!!!!!!!!!1");
    const auto set = [&node](const char* name, const auto& value) {
        pugi::xml_attribute attribute = node.attribute(name);
        (attribute ? attribute : node.append_attribute(name)).set_value(fmt::to_string(value).c_str());
    };

    // Also changes the record: an appear time of 12 and an end time of 0 on a page of 90 seconds
    // give an end time of 90.
    if (element.appearTime >= element.endTime) element.endTime = page.attribute("totalTime").as_float();
    // This takes the id away too, so the node has to be looked up before it; the id is written
    // back below.
    if (kept == Attributes::TimesAndFile) node.remove_attributes();
    node.remove_attribute("shapeId");
    set("appearTime", element.appearTime);
    set("endTime", element.endTime);
    if (kept == Attributes::TimesAndFile) {
        set("id", element.id);
        set("Filename", element.fileName);
    }
}

}  // namespace tamri
