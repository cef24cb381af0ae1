#include "host/viewer_link.hpp"

#include <tamri.h>
#include <charconv>

#include "engine/base/error.hpp"
#include "engine/base/log.hpp"
#include "engine/base/text.hpp"

namespace tamri::host {
namespace {

constexpr std::string_view kPrefix = "@VornMessage@";

void check(tamri_status status) {
    if (status != TAMRI_OK) throw Error(tamri_last_error());
}

std::string dump(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

tamri_input_event to_c(const MouseMoveEvent& move) {
    return {.kind = TAMRI_MOUSE_MOVED, .x = move.position.x, .y = move.position.y};
}
tamri_input_event to_c(const MouseButtonEvent& press) {
    return {.kind = press.down ? TAMRI_MOUSE_DOWN : TAMRI_MOUSE_UP, .id = press.button};
}
tamri_input_event to_c(const WheelEvent& wheel) {
    return {.kind = TAMRI_WHEEL, .y = wheel.notches};
}
tamri_input_event to_c(const TouchEvent& touch) {
    // In the order of TouchPhase.
    constexpr tamri_input_kind kKinds[] = {TAMRI_TOUCH_BEGAN, TAMRI_TOUCH_MOVED, TAMRI_TOUCH_MOVED, TAMRI_TOUCH_ENDED,
                                           TAMRI_TOUCH_CANCELLED};
    return {kKinds[static_cast<int>(touch.phase)], touch.id, touch.position.x, touch.position.y};
}
tamri_input_event to_c(const KeyEvent& key) {
    return {.kind = key.down ? TAMRI_KEY_DOWN : TAMRI_KEY_UP, .text = key_name(key.key)};
}
tamri_input_event to_c(const TextEvent& typed) {
    return {.kind = TAMRI_TEXT, .text = typed.text.c_str()};
}
tamri_input_event to_c(const CompositionEvent& typed) {
    return {.kind = TAMRI_COMPOSITION, .text = typed.text.c_str()};
}

}  // namespace

std::string Event::text(const std::string& member) const {
    if (!data.contains(member) || data[member].is_null()) return "";
    return data[member].is_string() ? data[member].get<std::string>() : dump(data[member]);
}

std::string Event::decoded(const std::string& member) const {
    std::u16string units;
    for (const std::string& digits : split(text(member), '_')) {
        std::uint16_t unit = 0;
        if (std::from_chars(digits.data(), digits.data() + digits.size(), unit, 16).ec == std::errc()) {
            units += static_cast<char16_t>(unit);
        }
    }
    return to_utf8(units);
}

ViewerLink::ViewerLink(const Json& settings, const std::filesystem::path& data_folder) {
    // The viewer calls these from inside its own work, where almost nothing may be asked of it.
    const tamri_host callbacks{
        this,
        [](void* user, const char* text) {
            auto* link = static_cast<ViewerLink*>(user);
            link->inbox_.push_back([link, text = std::string(text)] { link->open_envelope(text); });
        },
        [](void* user, const char* name, const char* argument) {
            auto* link = static_cast<ViewerLink*>(user);
            link->inbox_.push_back([link, name = std::string(name), argument = std::string(argument)] {
                link->requested(name, argument);
            });
        }};
    check(tamri_create(dump(settings).c_str(), data_folder.c_str(), &callbacks, &viewer_));
}

ViewerLink::~ViewerLink() {
    tamri_destroy(viewer_);
}

void ViewerLink::send(const std::string& command, const std::string& data) {
    sent(command, data);
    send_envelope({{"id", ++last_id_}, {"seq", ""}, {"name", command}, {"data", data}});
}

void ViewerLink::input(const InputEvent& event) {
    const tamri_input_event converted = std::visit([](const auto& kind) { return to_c(kind); }, event);
    check(tamri_input(viewer_, &converted));
}

void ViewerLink::resize(glm::ivec2 size) {
    check(tamri_resize(viewer_, size.x, size.y));
}

bool ViewerLink::frame(float seconds) {
    int drawn = 0;
    check(tamri_frame(viewer_, seconds, &drawn));
    return drawn != 0;
}

void ViewerLink::deliver() {
    while (!inbox_.empty()) {
        const std::function<void()> step = std::move(inbox_.front());
        inbox_.pop_front();
        guarded("a message of the viewer", step);
    }
}

void ViewerLink::send_envelope(const Json& envelope) {
    check(tamri_send(viewer_, (std::string(kPrefix) + dump(envelope)).c_str()));
}

void ViewerLink::open_envelope(std::string_view text) {
    if (!text.starts_with(kPrefix)) return;
    Json envelope = Json::parse(text.substr(kPrefix.size()));
    told({envelope.at("name"), envelope["data"]});
    // The viewer holds on to such a message until it is answered.
    if (envelope["seq"] == "start") {
        envelope["seq"] = "end";
        envelope["data"] = nullptr;
        send_envelope(envelope);
    }
}

}  // namespace tamri::host
