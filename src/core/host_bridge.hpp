#pragma once

#include <sigc++/signal.h>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "core/json.hpp"

namespace tamri {

/// An event for the host.
struct VornMessage {
    std::string name;
    Json data;  ///< an object, or null
    /// Called with the message's id as it is sent, and with the data of the host's reply if one comes.
    std::function<void(const Json&)> callBack;
};

/// A message from the host: a command, or with `seq` "end" the reply to an event.
class MessageHandler {
public:
    /// Reads an envelope without its prefix. Throws Error.
    static MessageHandler Deserialize(std::string_view text);

    int id = 0;
    std::string seq;
    std::string name;

    /// Null reads as an empty T, or as nothing if T is an optional. Throws Error if the data is missing or no T.
    template <class T>
    T getData() const {
        if (!data_) throw Error("the message \"{}\" has no data", name);
        return from_json_value<T>(*data_);
    }
    /// Answers the host.
    void send(const Json& data) const;

private:
    std::optional<Json> data_;
};

/// The one link between viewer and host: texts in the same envelope, both ways. Main thread only.
/// Its signals and its state are cleared when the run ends.
class VornMessageManager {
public:
    static constexpr std::string_view MessagePrefix = "@VornMessage@";

    /// Each finished envelope, for the host.
    static sigc::signal<void(const std::string& text)> outgoing;
    /// Each command from the host.
    static sigc::signal<void(const MessageHandler& command)> commands;
    /// What the host passes to `onMessage`.
    static sigc::signal<void(const std::string& text)> OnMessage;

    /// The App record that came before the dispatcher was ready for it.
    static std::string app_buffur;

    /// Takes one text from the host. A failure ends this message alone, and is logged.
    static void onRNMessage(std::string_view text);
    static void onMessage(const std::string& text);

    static void SendMessageToRN(VornMessage message);
    /// With a callback that logs "message : " and `log`.
    static void SendMessageToRN(std::string name, Json data, const std::string& log);
    /// Hands over a finished envelope.
    static void SendMessageToRN(const std::string& text);

    static int generateId();
    static void GiveMessge(std::string_view text);
};

/// The usual way to tell the host something: an event whose callback logs "message : " and what it is given.
void send_event(std::string name, Json data = nullptr);

}  // namespace tamri
