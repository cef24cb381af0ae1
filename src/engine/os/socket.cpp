#include "engine/os/socket.hpp"

#include <arpa/inet.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

namespace tamri::os {
namespace {

/// On loopback a peer that is alive answers at once.
constexpr std::chrono::milliseconds kPatience{100};
constexpr int kFlags = SOCK_NONBLOCK | SOCK_CLOEXEC;

std::optional<sockaddr_in> loopback_address(const std::string& text, std::uint16_t port) {
    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port)};
    if (inet_pton(AF_INET, text.c_str(), &address.sin_addr) != 1) return {};
    if (ntohl(address.sin_addr.s_addr) >> IN_CLASSA_NSHIFT != IN_LOOPBACKNET) return {};
    return address;
}

const sockaddr* generic(const sockaddr_in& address) {
    return reinterpret_cast<const sockaddr*>(&address);
}

void switch_on(const Descriptor& socket, int level, int option) {
    const int on = 1;
    setsockopt(socket.get(), level, option, &on, sizeof on);
}

bool wait_for(const Descriptor& socket, short event, std::chrono::milliseconds patience) {
    pollfd watched{socket.get(), event};
    return uninterrupted([&] { return poll(&watched, 1, static_cast<int>(patience.count())); }) > 0;
}

bool finish_connecting(const Descriptor& socket) {
    int failure = 0;
    socklen_t size = sizeof failure;
    return wait_for(socket, POLLOUT, kPatience) &&
           getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, &failure, &size) == 0 && failure == 0;
}

}  // namespace

std::optional<Socket> Socket::connect(std::uint16_t port, const std::string& address) {
    const auto peer = loopback_address(address, port);
    Socket socket(Descriptor(::socket(AF_INET, SOCK_STREAM | kFlags, 0)));
    const Descriptor& descriptor = socket.descriptor_;
    if (!peer || !descriptor) return {};
    if (::connect(descriptor.get(), generic(*peer), sizeof *peer) != 0 && errno != EINPROGRESS) return {};
    // A socket that happens to be given the very port that it calls is connected to itself.
    if (!finish_connecting(descriptor) || socket.port() == port) return {};
    switch_on(descriptor, IPPROTO_TCP, TCP_NODELAY);
    return socket;
}

std::optional<Socket> Socket::listen(std::uint16_t port, int backlog) {
    Descriptor descriptor(::socket(AF_INET, SOCK_STREAM | kFlags, 0));
    if (!descriptor) return {};
    switch_on(descriptor, SOL_SOCKET, SO_REUSEADDR);  // or a restart would find the port busy for a minute
    switch_on(descriptor, IPPROTO_TCP, TCP_NODELAY);
    const std::optional<sockaddr_in> address = loopback_address(kLoopback, port);
    if (!address || bind(descriptor.get(), generic(*address), sizeof *address) != 0) return {};
    if (::listen(descriptor.get(), backlog) != 0) return {};
    return Socket(std::move(descriptor));
}

std::uint16_t Socket::port() const {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    getsockname(descriptor_.get(), reinterpret_cast<sockaddr*>(&address), &size);
    return ntohs(address.sin_port);
}

bool Socket::readable(std::chrono::milliseconds patience) const {
    return wait_for(descriptor_, POLLIN, patience);
}

std::optional<Socket> Socket::accept() {
    Descriptor peer(uninterrupted([&] { return accept4(descriptor_.get(), nullptr, nullptr, kFlags); }));
    if (!peer) return {};
    return Socket(std::move(peer));
}

std::optional<std::size_t> Socket::receive(std::span<std::uint8_t> buffer) {
    if (buffer.empty()) return 0;
    const ssize_t count = uninterrupted([&] { return recv(descriptor_.get(), buffer.data(), buffer.size(), 0); });
    if (count > 0) return count;
    if (count < 0 && errno == EAGAIN) return 0;
    return {};
}

bool Socket::send(ByteView bytes) {
    while (!bytes.empty()) {
        const ssize_t count =
            uninterrupted([&] { return ::send(descriptor_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL); });
        if (count >= 0) {
            bytes = bytes.subspan(count);
        } else if (errno != EAGAIN || !wait_for(descriptor_, POLLOUT, kPatience)) {
            shut_down();  // after half a message, nothing that follows would make sense
            return false;
        }
    }
    return true;
}

void Socket::shut_down() {
    shutdown(descriptor_.get(), SHUT_RDWR);
}

}  // namespace tamri::os
