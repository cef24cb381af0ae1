#pragma once

#include <list>

#include "engine/scene/node.hpp"
#include "frame/desktop/framed_socket.hpp"

namespace tamri {

/// Lets a sibling program switch the viewer to the lesson player. The first one lasts for the run; later ones go.
class ProccessSocketListener : public Component {
public:
    static inline Handle<ProccessSocketListener> proccessLisen;

    /// 0 if the port could not be had.
    std::uint16_t port() const { return _listen_sock.port(); }

    void start() override;
    void fixed_update() override;

private:
    /// Returns whether the peer is still there.
    static bool serve(tamri_network::tamri_socket& peer);

    tamri_network::tamri_socket _listen_sock;
    std::list<tamri_network::tamri_socket> _client_socks;
};

namespace process_info {
/// Writes the process's id and its window's handle, a line each, to "vorn.txt" in the temp folder.
void record_process_info();
}  // namespace process_info

}  // namespace tamri
