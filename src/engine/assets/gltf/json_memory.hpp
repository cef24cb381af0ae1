#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace tamri::gltf {

/// Memory for the JSON of one document, taken in large blocks and given back all at once. A large description is some
/// hundred thousand small pieces, and threads that read documents side by side would otherwise spend much of their
/// time waiting for each other at the heap.
///
/// It serves the allocations of its thread while it is in use (`Use`), and only those: a value that is made or changed
/// at any other time takes its memory from the heap.
class JsonMemory {
public:
    JsonMemory() = default;
    JsonMemory(const JsonMemory&) = delete;
    JsonMemory& operator=(const JsonMemory&) = delete;

    /// Its thread's memory until the end of the scope.
    class Use {
    public:
        explicit Use(JsonMemory& memory);
        ~Use();
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

    private:
        JsonMemory* previous_;
    };

    static void* take(std::size_t bytes);
    static void give_back(void* pointer, std::size_t bytes);

private:
    bool holds(const std::byte* pointer) const;

    struct Block {
        std::unique_ptr<std::byte[]> start;
        std::size_t size;
    };
    std::vector<Block> blocks_;
    std::size_t used_ = 0;  ///< of the last block
};

/// Takes from the thread's JsonMemory while one is in use, and from the heap otherwise.
template <class T>
struct JsonAllocator {
    using value_type = T;

    JsonAllocator() = default;
    template <class Other>
    JsonAllocator(const JsonAllocator<Other>&) {}  // NOLINT(google-explicit-constructor): as allocators convert

    T* allocate(std::size_t count) { return static_cast<T*>(JsonMemory::take(count * sizeof(T))); }
    void deallocate(T* pointer, std::size_t count) { JsonMemory::give_back(pointer, count * sizeof(T)); }

    template <class Other>
    bool operator==(const JsonAllocator<Other>&) const {
        return true;
    }
};

}  // namespace tamri::gltf
