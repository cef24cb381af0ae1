#pragma once

#include <boost/describe/members.hpp>
#include <cstring>
#include <optional>
#include <ranges>
#include <utility>

#include "data/table_layout.hpp"

// The byte form of values, which only this program reads: numbers as they lie in memory, a count before the items of a
// container, and a record's fields in order. It covers described records, texts, standard containers, pairs, optionals
// and anything trivially copyable.
namespace tamri {

namespace detail {
template <class T>
concept Described = boost::describe::has_describe_members<T>::value;
template <class T>
concept Optional = std::same_as<T, std::optional<typename T::value_type>>;
template <class T>
concept Pair = std::same_as<T, std::pair<typename T::first_type, typename T::second_type>>;
template <class T>
concept Map = requires { typename T::mapped_type; };
template <class T>
concept Growable = std::ranges::range<T> && requires(T items) { items.clear(); };
/// Texts and vectors of numbers, which are copied in one piece.
template <class T>
concept Block = Growable<T> && std::ranges::contiguous_range<T> && std::is_arithmetic_v<typename T::value_type>;
}  // namespace detail

/// Turns values into bytes.
class ObjectWriter {
public:
    ObjectWriter();

    template <class T>
    void write(const T& value) {
        if constexpr (detail::Described<T>) {
            for_each_field<T>([&](auto field) { write(value.*field.pointer); });
        } else if constexpr (detail::Optional<T>) {
            write(value.has_value());
            if (value) write(*value);
        } else if constexpr (detail::Pair<T>) {
            write(value.first);
            write(value.second);
        } else if constexpr (std::ranges::range<T>) {
            if constexpr (detail::Growable<T>) write(static_cast<std::uint32_t>(value.size()));
            if constexpr (detail::Block<T>) {
                append(value.data(), value.size() * sizeof(value[0]));
            } else {
                for (const auto& item : value) write<std::ranges::range_value_t<T>>(item);
            }
        } else {
            static_assert(std::is_trivially_copyable_v<T> && !std::is_pointer_v<T>, "describe this type's fields");
            append(&value, sizeof value);
        }
    }

    Bytes finish();

private:
    void append(const void* data, std::size_t size);

    Bytes bytes_;
};

/// Reads what an ObjectWriter wrote, ignoring what follows it. Damage gives an Error before anything is allocated.
class ObjectReader {
public:
    explicit ObjectReader(ByteView bytes);

    template <class T>
    void read(T& value) {
        if constexpr (detail::Described<T>) {
            for_each_field<T>([&](auto field) { read(value.*field.pointer); });
        } else if constexpr (detail::Optional<T>) {
            value.reset();
            if (read<bool>()) read(value.emplace());
        } else if constexpr (detail::Pair<T>) {
            read(value.first);
            read(value.second);
        } else if constexpr (detail::Block<T>) {
            value.resize(read_count(sizeof(value[0])));
            take(value.data(), value.size() * sizeof(value[0]));
        } else if constexpr (detail::Growable<T>) {
            value.clear();
            for (auto count = read_count(1); count > 0; --count) read_item(value);
        } else if constexpr (std::ranges::range<T>) {
            for (auto& item : value) read(item);
        } else if constexpr (std::same_as<T, bool>) {
            value = read<std::uint8_t>() != 0;
        } else {
            take(&value, sizeof value);
        }
    }

    template <class T>
    T read() {
        T value{};
        read(value);
        return value;
    }

private:
    template <class T>
    void read_item(T& items) {
        if constexpr (detail::Map<T>) {
            auto key = read<typename T::key_type>();
            items.emplace(std::move(key), read<typename T::mapped_type>());
        } else {
            items.insert(items.end(), read<typename T::value_type>());
        }
    }

    /// A count of items, each of at least `item_size` bytes, that the rest of the bytes can hold.
    std::size_t read_count(std::size_t item_size);
    void take(void* data, std::size_t size);

    ByteView rest_;
};

}  // namespace tamri
