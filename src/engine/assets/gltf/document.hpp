#pragma once

#include <functional>
#include <nlohmann/json.hpp>

#include "engine/assets/gltf/format.hpp"
#include "engine/assets/gltf/json_memory.hpp"
#include "engine/base/bytes.hpp"
#include "engine/base/error.hpp"

namespace tamri::gltf {

using Json =
    nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, double, JsonAllocator>;

/// A file that is read a piece at a time, so that a large one is never in memory beside all that it decodes to.
struct Source {
    std::size_t size;
    std::function<void(std::size_t offset, std::span<std::uint8_t> into)> read;
};

Source source_of(ByteView file);

// Checked access to JSON that came from outside. Each throws Error or Json::exception for a value of the wrong kind.

/// Null if there is no such member, which reads as an empty list or object.
const Json& member(const Json& object, std::string_view name);
std::size_t whole(const Json& value);
std::size_t whole(const Json& object, std::string_view name, std::size_t fallback);
float finite(const Json& value);
float finite(const Json& object, std::string_view name, float fallback);
bool flag(const Json& object, std::string_view name, bool fallback = false);
std::string text(const Json& object, std::string_view name);

template <class Vector>
Vector vector_or(const Json& list, Vector values) {
    if (list.is_null()) return values;
    for (int i = 0; i < Vector::length(); ++i) values[i] = finite(list.at(i));
    return values;
}

template <class Enum>
Enum named(std::span<const std::string_view> names, const Json& name, Enum fallback) {
    if (name.is_null()) return fallback;
    const auto found = std::ranges::find(names, name.get_ref<const std::string&>());
    if (found == names.end()) throw Error("\"{}\" is not known", name.get_ref<const std::string&>());
    return static_cast<Enum>(found - names.begin());
}

/// A glTF binary's JSON, and its binary data with every count, offset and stride checked.
class Document {
public:
    explicit Document(Source source);

    const Json& json() const { return description_.json; }
    /// An element of one of the top-level lists, such as "nodes".
    const Json& element(std::string_view list, const Json& index) const;

    /// The elements of an accessor, whatever numbers it stores. T is float, or a vector or matrix of floats.
    template <class T>
    std::vector<T> floats(const Json& accessor) {
        // NOLINTNEXTLINE(bugprone-sizeof-expression): how many floats make a T, which is one when T is float
        const Layout layout = locate(accessor, sizeof(T) / sizeof(float));
        std::vector<T> values(layout.count);
        decode(layout, reinterpret_cast<float*>(values.data()));
        return values;
    }
    std::vector<std::uint32_t> indices(const Json& accessor);
    Bytes view_bytes(const Json& view);

    /// Counts memory that is about to be used. A small file may name the same data over and over, so this throws once
    /// the sum is out of all proportion to the file.
    void charge(std::size_t bytes);

private:
    struct Range {
        std::size_t offset, size;
    };
    struct Layout {
        std::size_t offset, count, stride, width, type;
        bool normalized;
    };

    void read(std::size_t offset, void* into, std::size_t size) const;
    Range range_of(const Json& view) const;
    Layout locate(const Json& accessor, std::size_t width);
    template <class Number>
    void decode(const Layout& layout, Number* into);
    template <class Stored, class Number>
    void convert(const Layout& layout, Number* into);

    /// The JSON in memory of its own, which it is made in and given back to.
    struct Description {
        JsonMemory memory;
        Json json;
        Description() = default;
        Description(const Description&) = delete;
        Description& operator=(const Description&) = delete;
        ~Description();
    };

    Source source_;
    Description description_;
    Range binary_{};
    std::size_t allowance_;
    Bytes scratch_;
};

}  // namespace tamri::gltf
