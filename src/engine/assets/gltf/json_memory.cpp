/*
 * Serves JSON allocations by moving a mark through large blocks, which are freed together with
 * their `JsonMemory`. `Use` sets a thread-local pointer that `take` and `give_back` consult;
 * without one, both go to the heap. A piece must therefore be given back while the memory it came
 * from is in use.
 */
#include "engine/assets/gltf/json_memory.hpp"

#include <algorithm>
#include <new>
#include <utility>

namespace tamri::gltf {
namespace {

constexpr std::size_t kFirstBlock = 64 << 10, kLargestBlock = 4 << 20;
constexpr std::size_t kAlignment = alignof(std::max_align_t);

thread_local JsonMemory* in_use = nullptr;

}  // namespace

// Remembers the one before, so that uses can nest.
JsonMemory::Use::Use(JsonMemory& memory) : previous_(std::exchange(in_use, &memory)) {}

JsonMemory::Use::~Use() {
    in_use = previous_;
}

void* JsonMemory::take(std::size_t bytes) {
    JsonMemory* memory = in_use;
    if (!memory) return ::operator new(bytes);
    // Rounds up to keep the next piece aligned: with an alignment of 16, 20 becomes 32.
    bytes = (bytes + kAlignment - 1) / kAlignment * kAlignment;
    auto& blocks = memory->blocks_;
    if (blocks.empty() || memory->used_ + bytes > blocks.back().size) {
        // Blocks double from 64 KiB up to 4 MiB; a larger request gets a block of its own size.
        const std::size_t size =
            std::max(bytes, blocks.empty() ? kFirstBlock : std::min(2 * blocks.back().size, kLargestBlock));
        blocks.push_back({std::make_unique_for_overwrite<std::byte[]>(size), size});
        memory->used_ = 0;
    }
    std::byte* const place = blocks.back().start.get() + memory->used_;
    memory->used_ += bytes;
    return place;
}

void JsonMemory::give_back(void* pointer, std::size_t bytes) {
    if (in_use && in_use->holds(static_cast<const std::byte*>(pointer))) return;  // it goes with the rest
    ::operator delete(pointer, bytes);
}

bool JsonMemory::holds(const std::byte* pointer) const {
    // The latest blocks are the largest, and the likeliest.
    return std::any_of(blocks_.rbegin(), blocks_.rend(), [&](const Block& block) {
        // `std::less` orders pointers into unrelated blocks, which the plain operator does not
        // promise.
        return std::less_equal<>()(block.start.get(), pointer) &&
               std::less<>()(pointer, block.start.get() + block.size);
    });
}

}  // namespace tamri::gltf
