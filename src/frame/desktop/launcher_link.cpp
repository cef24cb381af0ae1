/*
 * Keeps the viewer's link to the launcher on a background thread, and sends single frames for the
 * dispatcher. A Connection retries until the launcher listens, sends its greeting, then reads
 * texts until "quit", a closed link or a stop. The main thread shares the last text and the socket
 * with it under one mutex, and the atomic over_ tells when the thread has finished. LauncherClient
 * uses none of that: each of its calls opens a framed socket, which closes on return.
 */
#include "frame/desktop/launcher_link.hpp"

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>

#include "core/debug_log.hpp"
#include "core/global_state.hpp"
#include "core/public_tools.hpp"
#include "core/settings.hpp"
#include "engine/base/per_run.hpp"
#include "engine/base/text.hpp"
#include "engine/scene/scenes.hpp"

namespace tamri {

std::uint16_t testScript::port = 0;

namespace {

using namespace std::chrono_literals;
using namespace tamri_network;

/// One connection to the launcher, with the thread that makes it and reads it.
class Connection {
public:
    Connection(std::uint16_t port, std::string greeting)
        : thread_([this, port, greeting = std::move(greeting)](std::stop_token stop) {
              guarded("the launcher link", [&] { run(stop, port, greeting); });
              // Set once run has returned. From then on open_connection gives null, though the
              // object and its last text stay.
              over_ = true;
          }) {}

    bool over() const { return over_; }

    std::string last_text() {
        const std::lock_guard lock(mutex_);
        return last_text_;
    }
    void set_last_text(std::string text) {
        const std::lock_guard lock(mutex_);
        last_text_ = std::move(text);
    }
    // While the thread is still trying to connect there is no socket, and the text is dropped, not
    // queued.
    void send(std::string_view text) {
        const std::lock_guard lock(mutex_);
        if (socket_) socket_->send(as_bytes(text));
    }
    // Assigning an empty jthread requests a stop and joins the old thread, so run has ended when
    // this returns.
    void stop() { thread_ = {}; }

private:
    static constexpr auto kRetryPause = 100ms;

    void run(const std::stop_token& stop, std::uint16_t port, const std::string& greeting) {
        os::Socket* socket = connect(stop, port);
        if (!socket) return;
        if (!greeting.empty()) send(greeting);
        // The reader may be waiting in readable for up to an hour. A stop shuts the socket down
        // from the stopping thread, which ends that wait. If the stop came earlier, the callback
        // runs right here.
        const std::stop_callback wake(stop, [socket] { socket->shut_down(); });
        while (receive(*socket)) continue;
        socket->shut_down();
    }

    /// The socket, which stays until the link goes; null when asked to stop first.
    os::Socket* connect(const std::stop_token& stop, std::uint16_t port) {
        std::condition_variable_any pause;
        while (!stop.stop_requested()) {
            // The attempt is made without the lock, so last_text and send need not wait for it on
            // the main thread.
            auto socket = os::Socket::connect(port);
            std::unique_lock lock(mutex_);
            socket_ = std::move(socket);
            if (socket_) return &*socket_;
            // The predicate never holds, so this ends after the pause or at a stop request. The
            // lock is free during the wait.
            pause.wait_for(lock, stop, kRetryPause, [] { return false; });
        }
        return nullptr;
    }

    /// Returns whether to go on.
    bool receive(os::Socket& socket) {
        // An hour without data is no failure; the caller just goes round again.
        if (!socket.readable(1h)) return true;
        std::array<std::uint8_t, 1024> buffer;
        const auto count = socket.receive(buffer);
        if (!count) {
            console_line("linsten");
            return false;
        }
        // There is no framing, so a text is whatever one read returns, at most 1024 bytes. A
        // longer one comes in pieces, and each replaces the one before as the last text.
        const std::string text = valid_utf8(as_text(std::span(buffer).first(*count)));
        if (text == "quit") return false;
        if (text.empty()) return true;
        set_last_text(text);
        console_line("得到参数：" + text);
        return true;
    }

    std::mutex mutex_;  ///< over the last text, and over the socket's making and sending
    std::optional<os::Socket> socket_;
    std::string last_text_;
    std::atomic<bool> over_ = false;
    std::jthread thread_;  ///< last, so that it ends before the rest goes
};

std::optional<Connection> connection;
std::string process_tag = "xxx";

const PerRun kTexts{testScript::port, process_tag};
const PerRun kConnection{[] { connection.reset(); }};

/// The connection while it is open; null before and after.
Connection* open_connection() {
    // A connection that is still trying to reach the launcher counts as open too.
    return connection && !connection->over() ? &*connection : nullptr;
}

void write_link_log(std::string_view text) {
    std::ofstream(settings().desktop.launcher_log, std::ios::app)
        << fmt::format("{} : [{}] {}\r\n\r\n", PublicTools::getTime("yyyy/MM/dd HH:mm:ss"), process_tag, text);
}

bool send_frame(tamri_socket& link, std::uint16_t port, std::uint8_t cmd, std::string_view text) {
    // The frame is built before connecting, so an empty or overlong text throws Error before the
    // launcher hears of it.
    const Bytes frame = packet::create_output_from_string(cmd, text);
    if (link.connect(os::Socket::kLoopback, port)) return link.send_data(frame) > 0;
    tamri_log::tamri_write_log("cant conn");
    return false;
}

}  // namespace

std::uint16_t read_launcher_port(std::uint16_t current) {
    const auto file = std::filesystem::path(settings().package) / "port.txt";
    std::error_code unreadable;
    // The empty package is tested as well, since the path would then be a bare "port.txt" in the
    // working directory.
    if (settings().package.empty() || !is_regular_file(file, unreadable)) {
        return static_cast<std::uint16_t>(settings().desktop.launcher_port);
    }
    std::optional<int> number;
    guarded("reading port.txt", [&] { number = parse_int(read_text_file(file)); });
    // A port must fit 16 bits: 65535 is taken, while 70000 or -1 gives `current`.
    return number && std::in_range<std::uint16_t>(*number) ? static_cast<std::uint16_t>(*number) : current;
}

void testScript::OpenLinsen() {
    port = read_launcher_port(port);
    // A connection that is over is destroyed by emplace. One that is still retrying is kept, with
    // the port it began with, even if the file now names another.
    if (!is_open()) connection.emplace(port, "");
}

void testScript::stopThread() {
    // The object is kept, so rcvMessage still gives the last text after the stop.
    if (connection) connection->stop();
}

bool testScript::is_open() {
    return open_connection() != nullptr;
}

std::string testScript::rcvMessage() {
    return connection ? connection->last_text() : "";
}

void testScript::set_rcvMessage(std::string text) {
    if (connection) connection->set_last_text(std::move(text));
}

void testScript::send_platform(const std::string& str) {
    // Clearing comes before sending, since the reader thread could store a quick answer in between
    // and it would be lost.
    set_rcvMessage("");
    if (Connection* open = open_connection()) open->send(str);
}

void testScript::Send_message(std::string str) {
    // emplace first destroys the present connection, which joins its thread, and its last text
    // goes too. The port is the one last read by OpenLinsen; it is not read again here.
    connection.emplace(port, std::move(str));
}

void testScript::loadScene() {
    scenes().load("Scenes/RecordPlay");
}

WindowHandle testScript::GetProcessWnd() {
    const std::uint32_t own = GetWindowThreadProcessId(GetActiveWindow());
    process_tag = std::to_string(own);
    WindowHandle found = 0;
    // Returning false ends the enumeration at the first match. With the host's window, 1, the
    // parent is 0 and the process matches, so `found` becomes 1.
    const auto look_at = [&](WindowHandle window, std::uint32_t process) {
        if (GetParent(window) == 0 && GetWindowThreadProcessId(window) == process) found = window;
        return found == 0;
    };
    EnumWindows(look_at, own);
    return found;
}

void testScript::WindowMin() {
    const WindowHandle window = FindWindow(kMainWindowTitle);
    write_link_log(fmt::format("find:{}", window));
    ShowWindow(window, kMinimiseWindowQuietly);
}

bool LauncherClient::send_cmd(std::uint8_t cmd, std::string_view text) const {
    tamri_socket link;
    return send_frame(link, port, cmd, text);
}

bool LauncherClient::send_cmd_and_wait_response(std::uint8_t cmd, std::string_view text, packet& frame,
                                                int micro_seconds) const {
    tamri_socket link;
    // This stands outside the try block, so the Error for an unfit text reaches the caller, while
    // a failed connection just gives false.
    if (!send_frame(link, port, cmd, text)) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(micro_seconds);
    try {
        while (std::chrono::steady_clock::now() < deadline) {
            // The short wait paces the loop. A frame takes at least two rounds, one for the header
            // and one for the payload, and recv_packet returns false until the last. A closed link
            // or a bad length throws and ends the wait early.
            if (!link.readable(1ms) || !link.recv_packet(frame)) continue;
            tamri_log::tamri_write_log("get response");
            return true;
        }
        tamri_log::tamri_write_log("time out");
    } catch (const std::exception&) {
        tamri_log::tamri_write_log("recv failed!!!");
    }
    return false;
}

}  // namespace tamri
