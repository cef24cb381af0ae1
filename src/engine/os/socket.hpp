#pragma once

#include <chrono>
#include <optional>

#include "engine/base/bytes.hpp"
#include "engine/os/descriptor.hpp"

namespace tamri::os {

/// One end of a TCP connection within this machine, or a port that listens for such. No call waits for long.
/// One thread may receive while another sends or calls `shut_down`.
class Socket {
public:
    static constexpr const char* kLoopback = "127.0.0.1";

    /// Nothing if nobody answers there, or if `address` is not one of this machine's loopback addresses.
    static std::optional<Socket> connect(std::uint16_t port, const std::string& address = kLoopback);
    /// On loopback only; port 0 takes a free one. Nothing if the port is busy.
    static std::optional<Socket> listen(std::uint16_t port, int backlog = 3);

    /// Of this end.
    std::uint16_t port() const;
    /// Whether, within `patience`, there is a peer to accept, data to receive, or an end to learn of.
    bool readable(std::chrono::milliseconds patience = {}) const;
    /// The next peer that is waiting.
    std::optional<Socket> accept();

    /// The count of bytes that have come, which may be 0; nothing once the connection has ended or broken.
    std::optional<std::size_t> receive(std::span<std::uint8_t> buffer);
    /// Sends all of it. If the peer has gone or has stopped reading, ends the connection and returns false.
    bool send(ByteView bytes);
    /// Ends the connection, and wakes a thread that waits in `readable`.
    void shut_down();

private:
    explicit Socket(Descriptor descriptor) : descriptor_(std::move(descriptor)) {}

    Descriptor descriptor_;
};

}  // namespace tamri::os
