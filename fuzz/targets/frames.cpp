/*
 * Sends the same bytes twice over real sockets and checks how they are cut into frames. The first
 * pass goes to a bare listening socket, and the frames it yields, written out again, must equal
 * the prefix that whole_frames_in works out from the bytes alone. The second goes to the listener
 * inside a running engine, which gets a few frames to serve the peer. The constructor must have
 * set up the scene, the listener and the door before the first run.
 */
#include "core/settings.hpp"
#include "engine/engine.hpp"
#include "engine/scene/scenes.hpp"
#include "frame/desktop/sibling_listener.hpp"
#include "fuzz/target.hpp"

namespace tamri::fuzz {
namespace {

using namespace tamri_network;
using namespace std::chrono_literals;

/// An input is all that a peer sends before it hangs up: once to a bare socket, and once to the listener.
class Frames : public Target {
public:
    Frames() {
        // Port 0 lets the system pick a free port, so run asks each side for its port() rather
        // than relying on a fixed number.
        install_settings({.data_folder = scratch_folder() / "data", .desktop = {.listener_port = 0}});
        scenes().define("LumeoPlayer", [] {});
        make_node("Listener").add<ProccessSocketListener>();
        engine_.frame(kFrame);
        require(door_.listen(0), "a port is free");
    }

    Texts seeds() override {
        const auto frame = [](std::uint8_t command, std::string_view text) {
            return std::string(as_text(packet::create_output_from_string(command, text)));
        };
        return {frame(MSG_CMD, "loadScene"), frame(START_CMD, "股骨") + frame(CONFIRM_CMD, "ok"),
                frame(CTRL_CMD, std::string(packet::kLongestPayload, 'x'))};
    }

    void run(const std::string& input) override {
        send(door_.port(), input);
        require(receive_frames() == input.substr(0, whole_frames_in(input)), "exactly the whole frames are received");

        send(ProccessSocketListener::proccessLisen->port(), input);
        for (std::size_t i = 0; i < kFramesToServe; ++i) engine_.frame(kFrame);
    }

private:
    static constexpr float kFrame = 0.1f;
    static constexpr std::size_t kFramesToServe = 4;

    static void send(std::uint16_t port, const std::string& bytes) {
        // The connection succeeds before anyone accepts it, because it waits in the queue of the
        // listening socket. That lets run send first and receive afterwards on one thread.
        auto peer = os::Socket::connect(port);
        require(peer && peer->send(as_bytes(bytes)), "a peer can connect and send");
    }

    /// How many bytes come before the first frame that is cut short or has an impossible length.
    static std::size_t whole_frames_in(const std::string& bytes) {
        std::size_t end = 0;
        // The variable end never passes the size, so the subtraction cannot wrap. The two bytes
        // after the first hold the length, high byte first: 1 and 44 give 1 * 256 + 44 = 300.
        while (bytes.size() - end >= packet::kHeaderLength) {
            const std::size_t length = std::uint8_t(bytes[end + 1]) * 256 + std::uint8_t(bytes[end + 2]);
            const std::size_t next = end + packet::kHeaderLength + length;
            if (length == 0 || length > packet::kLongestPayload || next > bytes.size()) break;
            end = next;
        }
        return end;
    }

    std::string receive_frames() {
        require(door_.readable(10s), "the peer arrives");
        tamri_socket link = door_.accept().value();
        std::string received;
        // The loop stops when nothing is readable for ten seconds, or when an exception leaves it.
        // The text lives outside the lambda, so the frames received before that still count.
        accepts([&] {
            for (packet frame; link.readable(10s);) {
                if (link.recv_packet(frame)) received += as_text(frame.create_output_buff());
            }
        });
        return received;
    }

    Engine engine_;
    tamri_socket door_;
};

}  // namespace

std::unique_ptr<Target> frames_target() {
    return std::make_unique<Frames>();
}

}  // namespace tamri::fuzz
