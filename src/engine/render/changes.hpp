#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

// How the screen learns that a picture is out of date. Whatever may alter one takes a new revision; only then are the
// signatures of the layers worked out again, and a camera whose signature is the same keeps its picture.
namespace tamri {

class Camera;

/// Notes that something may look different, and gives a number that no other change has. Any thread may call it.
std::uint32_t note_change();
/// A number that no change and no other such number has, for what is made from the scene, such as a picture: the
/// scene itself did not change, so the layers' signatures stand.
std::uint32_t new_revision();

/// The same, when a renderer is given a mesh: at its making, or in place of the one that it had (`replaced`).
/// Main thread only.
std::uint32_t note_new_mesh(bool replaced);
/// What that last gave for a mesh that replaced another.
std::uint32_t latest_replaced_mesh();

/// A hash of plain values.
class Signature {
public:
    template <class... T>
        requires(std::is_trivially_copyable_v<T> && ...)
    Signature& add(const T&... values) {
        (add_one(values), ...);
        return *this;
    }
    std::uint64_t value() const { return value_; }

private:
    template <class T>
    void add_one(const T& value) {
        if constexpr (std::is_pointer_v<T>) {
            add_one(reinterpret_cast<std::uintptr_t>(value));  // a pointer counts by its address
        } else {
            constexpr std::uint64_t kOddMultiplier = 0x9E3779B97F4A7C15;
            std::uint64_t words[(sizeof(T) + 7) / 8] = {};
            std::memcpy(words, &value, sizeof(T));
            for (const std::uint64_t word : words) {
                value_ = (value_ ^ word) * kOddMultiplier;
                value_ ^= value_ >> 29;
            }
        }
    }

    std::uint64_t value_ = 1;
};

/// Of the meshes and lines as `camera` sees them.
std::uint64_t view_signature(const Camera& camera);
/// Of all cameras: their views, and where and on what these are shown.
std::uint64_t cameras_signature();

}  // namespace tamri
