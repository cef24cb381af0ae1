#include "data/object_bytes.hpp"

#include "engine/base/error.hpp"

namespace tamri {
namespace {

/// "TOB" and the version of the form.
constexpr std::uint32_t kSignature = 0x01424F54;

[[noreturn]] void throw_damaged() {
    throw Error("The stored object is damaged");
}

}  // namespace

ObjectWriter::ObjectWriter() {
    write(kSignature);
}

Bytes ObjectWriter::finish() {
    return std::move(bytes_);
}

void ObjectWriter::append(const void* data, std::size_t size) {
    const auto* first = static_cast<const std::uint8_t*>(data);
    bytes_.insert(bytes_.end(), first, first + size);
}

ObjectReader::ObjectReader(ByteView bytes) : rest_(bytes) {
    if (read<std::uint32_t>() != kSignature) throw_damaged();
}

std::size_t ObjectReader::read_count(std::size_t item_size) {
    const std::size_t count = read<std::uint32_t>();
    if (count > rest_.size() / item_size) throw_damaged();
    return count;
}

void ObjectReader::take(void* data, std::size_t size) {
    if (size > rest_.size()) throw_damaged();
    if (size > 0) std::memcpy(data, rest_.data(), size);
    rest_ = rest_.subspan(size);
}

}  // namespace tamri
