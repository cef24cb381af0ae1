#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/os/socket.hpp"

// Short commands between sibling programs on one machine. A frame is a command byte, the payload's length in two bytes
// (the high one first), and the payload, which is UTF-8.
namespace tamri::tamri_network {

enum TAMRI_CMD_CODE : std::uint8_t { START_CMD = 1, CONFIRM_CMD, MSG_CMD, CTRL_CMD, WIN_HWND };

/// One frame.
struct packet {
    static constexpr std::size_t kHeaderLength = 3, kLongestPayload = 15000;

    std::uint8_t _cmd_code = 0;
    Bytes _data;

    /// Throws Error for a payload that a receiver would refuse: an empty one, or one that is too long.
    Bytes create_output_buff() const;
    static Bytes create_output_from_string(std::uint8_t cmd_code, std::string_view str);
};

/// One end of a framed link, or a port that listens for such. No call waits for long.
class tamri_socket {
public:
    tamri_socket() = default;
    explicit tamri_socket(os::Socket socket) : _sock(std::move(socket)) {}

    /// Where the lesson player listens.
    static std::uint16_t get_LumeoPlayer_port();
    static std::uint16_t get_tamri_port() { return 16666; }

    bool connect(const std::string& peer_ip, std::uint16_t port);
    /// On loopback only.
    bool listen(std::uint16_t port);
    /// The next peer that is waiting.
    std::optional<tamri_socket> accept();
    void close();

    /// 0 while it is closed.
    std::uint16_t port() const { return _sock ? _sock->port() : 0; }
    bool readable(std::chrono::milliseconds patience = {}) const { return _sock && _sock->readable(patience); }

    /// The number of bytes sent: all, or 0.
    std::size_t send_data(ByteView data);
    void send_confirm();
    /// Receives once, and returns whether that completed a frame into `pk`.
    /// Throws Error when the peer has gone, or has announced a length that no frame has.
    bool recv_packet(packet& pk);
    static std::uint16_t get_pack_len(ByteView header) {
        return static_cast<std::uint16_t>(header[1] << 8 | header[2]);
    }
    void reset_recv_buff();

private:
    std::optional<os::Socket> _sock;
    Bytes frame_ = Bytes(packet::kHeaderLength);  ///< as long as the frame is so far known to be
    std::size_t _offset = 0;
};

}  // namespace tamri::tamri_network
