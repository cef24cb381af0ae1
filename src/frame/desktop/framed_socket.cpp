/*
 * Packs payloads into frames and takes them apart again over one optional socket, whose absence
 * means that the end is closed. Sending builds a whole frame first. Receiving goes step by step:
 * recv_packet reads at most once for each call, and keeps a half-read frame in the object until
 * later calls complete it.
 */
#include "frame/desktop/framed_socket.hpp"

#include "core/settings.hpp"
#include "engine/base/error.hpp"

namespace tamri::tamri_network {
namespace {

void check_length(std::size_t length) {
    if (length == 0 || length > packet::kLongestPayload) throw Error("no frame holds {} bytes", length);
}

}  // namespace

Bytes packet::create_output_buff() const {
    return create_output_from_string(_cmd_code, as_text(_data));
}

Bytes packet::create_output_from_string(std::uint8_t cmd_code, std::string_view str) {
    check_length(str.size());
    // The casts keep the low eight bits: 300 bytes give 1 and 44, and get_pack_len gets back 1 *
    // 256 + 44.
    Bytes frame{cmd_code, static_cast<std::uint8_t>(str.size() >> 8), static_cast<std::uint8_t>(str.size())};
    frame.insert(frame.end(), str.begin(), str.end());
    return frame;
}

std::uint16_t tamri_socket::get_LumeoPlayer_port() {
    return static_cast<std::uint16_t>(settings().desktop.listener_port);
}

bool tamri_socket::connect(const std::string& peer_ip, std::uint16_t port) {
    // Drops what was left of a frame from an earlier link, which would otherwise become the start
    // of the new one.
    reset_recv_buff();
    _sock = os::Socket::connect(port, peer_ip);
    return _sock.has_value();
}

bool tamri_socket::listen(std::uint16_t port) {
    _sock = os::Socket::listen(port);
    return _sock.has_value();
}

std::optional<tamri_socket> tamri_socket::accept() {
    auto peer = _sock ? _sock->accept() : std::nullopt;
    if (!peer) return std::nullopt;
    return tamri_socket(std::move(*peer));
}

void tamri_socket::close() {
    _sock.reset();
}

std::size_t tamri_socket::send_data(ByteView data) {
    return _sock && _sock->send(data) ? data.size() : 0;
}

void tamri_socket::send_confirm() {
    send_data(packet::create_output_from_string(CONFIRM_CMD, "ok"));
}

bool tamri_socket::recv_packet(packet& pk) {
    // Asks only for the bytes that this frame still lacks, so those of the next frame stay in the
    // socket.
    const auto count = _sock ? _sock->receive(std::span(frame_).subspan(_offset)) : std::nullopt;
    if (!count) throw Error("the peer has closed the connection");
    _offset += *count;
    if (_offset < frame_.size()) return false;

    // A payload has at least one byte, so this size means that just the header has come. The
    // length is checked before the buffer grows to it.
    if (frame_.size() == packet::kHeaderLength) {
        check_length(get_pack_len(frame_));
        frame_.resize(packet::kHeaderLength + get_pack_len(frame_));
        return false;
    }
    pk = {frame_[0], Bytes(frame_.begin() + packet::kHeaderLength, frame_.end())};
    reset_recv_buff();
    return true;
}

void tamri_socket::reset_recv_buff() {
    frame_.resize(packet::kHeaderLength);
    _offset = 0;
}

}  // namespace tamri::tamri_network
