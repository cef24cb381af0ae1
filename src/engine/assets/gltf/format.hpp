#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/animation/clip.hpp"

// What the reader and the writer of glTF must agree on. Whatever glTF has no place for is kept in "extras".
namespace tamri::gltf {

inline constexpr std::uint32_t kMagic = 0x46546C67, kVersion = 2, kJsonChunk = 0x4E4F534A, kBinaryChunk = 0x004E4942;

/// The file's header, and that of its first chunk.
struct FileHeader {
    std::uint32_t magic, version, length, json_length, json_type;
};
struct ChunkHeader {
    std::uint32_t length, type;
};

enum ComponentType { kInt8 = 5120, kUint8, kInt16, kUint16, kUint32 = 5125, kFloat };
enum PrimitiveMode { kTriangles = 4, kTriangleStrip, kTriangleFan };
enum SamplerFilter { kNearest = 9728, kLinear, kMipmapped = 9987 };

constexpr std::string_view accessor_type(std::size_t width) {
    return width == 16 ? "MAT4" : std::array{"SCALAR", "VEC2", "VEC3", "VEC4"}[width - 1];
}

// In the order of the enumerations that they name.
inline constexpr std::array<std::string_view, 4> kShaderNames{"lit", "unlit", "mask", "crossfade"};
inline constexpr std::array<std::string_view, 4> kCollisionNames{"none", "mesh", "box", "sphere"};
inline constexpr std::array<std::string_view, 3> kPropertyNames{"translation", "rotation", "scale"};
inline constexpr std::array<std::string_view, 3> kInterpolationNames{"LINEAR", "STEP", "CUBICSPLINE"};

// Between glTF's right-handed axes and the world's. Each is its own inverse.

inline Vec3 mirrored(Vec3 vector) {
    return {-vector.x, vector.y, vector.z};
}
inline Quat mirrored(Quat rotation) {
    return {rotation.w, rotation.x, -rotation.y, -rotation.z};
}
inline Mat4 mirrored(Mat4 matrix) {
    for (int i = 1; i < 4; ++i) {
        matrix[0][i] = -matrix[0][i];
        matrix[i][0] = -matrix[i][0];
    }
    return matrix;
}
inline Vec4 mirrored(Vec4 key, Curve::Property property) {
    if (property == Curve::Property::Position) return {-key.x, key.y, key.z, key.w};
    return property == Curve::Property::Rotation ? Vec4(key.x, -key.y, -key.z, key.w) : key;
}
/// glTF counts texture coordinates from the top left.
inline Vec2 mirrored(Vec2 uv) {
    return {uv.x, 1 - uv.y};
}
template <class T>
std::vector<T> mirrored(std::vector<T> values) {
    for (T& value : values) value = mirrored(value);
    return values;
}
/// A mirror turns triangles inside out.
template <class Index>
void reverse_winding(std::vector<Index>& indices) {
    for (std::size_t first = 0; first + 2 < indices.size(); first += 3)
        std::swap(indices[first + 1], indices[first + 2]);
}

// glTF's colour factors are linear; ours are as shown.

inline Color to_linear(Color color) {
    const auto convert = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
    color = glm::clamp(color, 0.f, 1.f);
    return {convert(color.r), convert(color.g), convert(color.b), color.a};
}
inline Color from_linear(Color color) {
    const auto convert = [](float c) { return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f; };
    color = glm::clamp(color, 0.f, 1.f);
    return {convert(color.r), convert(color.g), convert(color.b), color.a};
}

}  // namespace tamri::gltf
