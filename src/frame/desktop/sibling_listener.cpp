/*
 * Listens on the lesson player's port and obeys the frames that sibling programs send. Each fixed
 * step accepts at most one waiting peer, then gives every connected peer one receive, so a frame
 * is put together over several steps. A peer whose receive throws is dropped from the list.
 */
#include "frame/desktop/sibling_listener.hpp"

#include "core/global_state.hpp"
#include "engine/base/log.hpp"
#include "engine/scene/scenes.hpp"
#include "frame/desktop/window_calls.hpp"

namespace tamri {

using namespace tamri_network;

void ProccessSocketListener::start() {
    // Nothing may touch this object after its node is destroyed, hence the return.
    if (proccessLisen) return node().destroy_now();
    node().make_persistent();
    proccessLisen = this;
    console_line(_listen_sock.listen(tamri_socket::get_LumeoPlayer_port()) ? "listen ok" : "listen failed");
}

void ProccessSocketListener::fixed_update() {
    if (auto peer = _listen_sock.accept()) {
        _client_socks.push_back(std::move(*peer));
        console_line("peer connect!");
    }
    std::erase_if(_client_socks, [](tamri_socket& peer) { return !serve(peer); });
}

bool ProccessSocketListener::serve(tamri_socket& peer) {
    packet frame;
    try {
        // An unfinished frame keeps the peer; its bytes wait in the peer's own buffer for the next
        // step.
        if (!peer.recv_packet(frame)) return true;
    } catch (const std::exception& failure) {
        console_line(failure.what());
        console_line("link broken");
        return false;
    }
    const std::string_view text = as_text(frame._data);
    console_line(fmt::format("get pack {0}:{1}", frame._cmd_code, text));
    // Other commands are logged and otherwise ignored, without costing the peer its link.
    if (frame._cmd_code != MSG_CMD) return true;
    console_line(text);
    if (text == "loadScene") guarded("a sibling's command", [] { scenes().load("LumeoPlayer"); });
    return true;
}

void process_info::record_process_info() {
    const WindowHandle window = GetActiveWindow();
    write_file(PublicClass::tempPath + "vorn.txt", fmt::format("{}\n{}\n", GetWindowThreadProcessId(window), window));
}

}  // namespace tamri
