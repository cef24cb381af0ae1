#pragma once

#include <cstdint>
#include <string>

#include "frame/desktop/framed_socket.hpp"
#include "frame/desktop/window_calls.hpp"

namespace tamri {

/// The launcher's port: what "port.txt" in the package folder says, or without that file the setting's.
/// A garbled file gives `current`.
std::uint16_t read_launcher_port(std::uint16_t current);

/// The viewer's end of the plain link to a desktop launcher: UTF-8 texts without any frame, received on a thread of its
/// own, which ends with the run. Call it from the main thread; nothing here waits for the launcher.
class testScript {
public:
    static std::uint16_t port;

    /// Connects as soon as the launcher listens. Nothing happens if the link is open already.
    static void OpenLinsen();
    static void stopThread();
    static bool is_open();

    /// The last text received.
    static std::string rcvMessage();
    static void set_rcvMessage(std::string text);

    /// Clears the last text, and sends this one if there is a connection.
    static void send_platform(const std::string& str);
    static void Back_platform() { send_platform("hide"); }
    /// Sends `str` first on a new connection, which takes the place of the present one.
    static void Send_message(std::string str);

    static void loadScene();
    static WindowHandle GetProcessWnd();
    static void WindowMin();
};

/// The dispatcher's framed link to the launcher.
class LauncherClient {
public:
    std::uint16_t port = 0;

    void getPort() { port = read_launcher_port(port); }
    /// Sends one frame on a connection of its own. Returns whether the launcher took it.
    bool send_cmd(std::uint8_t cmd, std::string_view text) const;
    /// The same, and waits at most that many milliseconds for a frame in answer. It blocks, so call it on a worker.
    bool send_cmd_and_wait_response(std::uint8_t cmd, std::string_view text, tamri_network::packet& frame,
                                    int micro_seconds) const;
};

}  // namespace tamri
