/*
 * Wraps events for the host in prefixed JSON envelopes, and sorts the host's prefixed texts into
 * replies and commands. An event with a callback is filed under a fresh id before its envelope
 * leaves through outgoing. An envelope with seq "end" is matched to that event by id, while the
 * others go to the listeners of commands.
 */
#include "core/host_bridge.hpp"

#include "core/debug_log.hpp"
#include "engine/base/per_run.hpp"
#include "engine/base/text.hpp"
#include "engine/scene/scenes.hpp"

namespace tamri {

sigc::signal<void(const std::string&)> VornMessageManager::outgoing;
sigc::signal<void(const MessageHandler&)> VornMessageManager::commands;
sigc::signal<void(const std::string&)> VornMessageManager::OnMessage;
std::string VornMessageManager::app_buffur;

namespace {

using Bridge = VornMessageManager;

// The last id given out. It is raised before use, so the first event gets 1.
int ID = 0;
/// The events that await a reply. Their data is not kept, since most are never answered.
std::map<int, VornMessage> waitCallbackMessageMap;
/// A host answers soon if at all. Older events are given up on, or a long session would keep every one.
constexpr std::size_t kMostAwaited = 256;

// Must stay below the variables it names, as globals in one source file are initialised in the
// order of their definitions.
const PerRun kState{ID, waitCallbackMessageMap, Bridge::app_buffur};
const PerRun kSignals{[] {
    Bridge::outgoing.clear();
    Bridge::commands.clear();
    Bridge::OnMessage.clear();
}};

void send_envelope(int id, std::string_view seq, const std::string& name, Json data) {
    // An empty name is written as null, so an event "show" with id 3 and no callback gives id 3,
    // seq "", name "show" and its data, in that order.
    const Json envelope{
        {"id", id}, {"seq", seq}, {"name", name.empty() ? Json() : Json(name)}, {"data", std::move(data)}};
    Bridge::SendMessageToRN(std::string(Bridge::MessagePrefix) + json_text(envelope, JsonLayout::Indented));
}

void await_reply(int id, const VornMessage& message) {
    waitCallbackMessageMap[id] = {.name = message.name, .data = {}, .callBack = message.callBack};
    // Ids only grow and the map is sorted by them, so begin() is the oldest event. The 257th entry
    // pushes it out, and a late reply to it is then ignored.
    if (waitCallbackMessageMap.size() > kMostAwaited) waitCallbackMessageMap.erase(waitCallbackMessageMap.begin());
}

void take_reply(const MessageHandler& reply) {
    // The entry leaves the map before its callback runs. A second reply with the same id finds
    // nothing, and the callback may itself send events that change the map.
    const auto waiting = waitCallbackMessageMap.extract(reply.id);
    if (waiting) waiting.mapped().callBack(reply.getData<Json>());
}

void take_command(const MessageHandler& command) {
    const Json header{{"id", command.id}, {"seq", command.seq}, {"name", command.name}};
    DebugLog::DebugLogInfo("get react message :" + json_text(header));
    // A command needs data that is scalar or null: getData throws for missing data, an object or
    // an array, and the listeners below are then not reached.
    DebugLog::DebugLogInfo("场景接收到参数:" + scenes().active() + " " + command.getData<std::string>());
    Bridge::commands.emit(command);
}

}  // namespace

MessageHandler MessageHandler::Deserialize(std::string_view text) {
    Json envelope = parse_json(text);
    for (const char* key : {"id", "seq", "name"}) {
        // contains is false for anything but an object, so an array or a bare number is refused
        // here too.
        if (!envelope.contains(key)) throw Error("the host's message has no \"{}\"", key);
    }
    MessageHandler message;
    read_json(envelope["id"], message.id);
    read_json(envelope["seq"], message.seq);
    read_json(envelope["name"], message.name);
    // Missing data leaves data_ unset, which getData refuses, whereas null is stored and can be
    // read.
    if (envelope.contains("data")) message.data_.emplace(std::move(envelope["data"]));
    return message;
}

void MessageHandler::send(const Json& data) const {
    send_envelope(id, "end", name, data);
}

void VornMessageManager::onRNMessage(std::string_view text) {
    if (!text.starts_with(MessagePrefix)) return;
    guarded("a message from the host", [&] {
        const auto message = MessageHandler::Deserialize(replace_all(text, MessagePrefix, ""));
        message.seq == "end" ? take_reply(message) : take_command(message);
    });
}

void VornMessageManager::onMessage(const std::string& text) {
    OnMessage.emit(text);
}

void VornMessageManager::SendMessageToRN(VornMessage message) {
    const int id = generateId();
    // Filed before sending, because a listener of outgoing may deliver the reply before emit
    // returns.
    if (message.callBack) await_reply(id, message);
    send_envelope(id, message.callBack ? "start" : "", message.name, std::move(message.data));
    if (message.callBack) message.callBack(id);
}

void VornMessageManager::SendMessageToRN(std::string name, Json data, const std::string& log) {
    SendMessageToRN(VornMessage{std::move(name), std::move(data),
                                [line = "message : " + log](const Json&) { DebugLog::DebugLogInfo(line); }});
}

void VornMessageManager::SendMessageToRN(const std::string& text) {
    outgoing.emit(text);
}

int VornMessageManager::generateId() {
    return ++ID;
}

void VornMessageManager::GiveMessge(std::string_view text) {
    DebugLog::DebugLogInfo(text);
}

void send_event(std::string name, Json data) {
    const auto log = [](const Json& given) {
        // Runs once with the id, logging for example "message : 7", and again with any reply.
        // Objects and arrays need json_text, as scalar_text throws for them.
        DebugLog::DebugLogInfo("message : " + (given.is_structured() ? json_text(given) : scalar_text(given)));
    };
    VornMessageManager::SendMessageToRN(VornMessage{std::move(name), std::move(data), log});
}

}  // namespace tamri
