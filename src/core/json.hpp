#pragma once

#include <boost/describe.hpp>
#include <boost/mp11/algorithm.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/bytes.hpp"
#include "engine/base/error.hpp"
#include "engine/base/math.hpp"

// JSON texts, and records to and from JSON. A record is a struct with BOOST_DESCRIBE_STRUCT, whose members are texts,
// numbers, flags, enumerations, Vec2, Vec3, Bytes (as Base64), Json, records, and optionals, lists and maps of these.
//
// Reading is as lenient as hosts and servers need: a missing or null key leaves its member as it is, unknown keys are
// ignored, a key may differ in case, a number or flag may stand for a text, and a text for the number or flag it
// spells.
namespace tamri {

/// Keeps an object's keys in the order in which they were written.
using Json = nlohmann::ordered_json;

enum class JsonLayout { Compact, Indented };

/// Invalid UTF-8 reads as U+FFFD. Throws Error on malformed or absurdly deep JSON.
Json parse_json(std::string_view text);
/// The members of a JSON object, in the order and with the values that parse_json gives them, but quickly for an
/// object of thousands: an object of Json looks each new key up among all the keys before it. Throws Error as
/// parse_json does, and for a text that is no object.
std::vector<std::pair<std::string, Json>> parse_json_members(std::string_view text);
std::optional<Json> try_parse_json(std::string_view text);
/// Never fails: invalid UTF-8 is written as U+FFFD.
std::string json_text(const Json& json, JsonLayout layout = JsonLayout::Compact);

/// A string as it stands, a number or flag spelt out, null as "". Throws Error for an object or array.
std::string scalar_text(const Json& json);
/// The member of that name, or else one that differs only in case; null if there is none or `json` is no object.
const Json* find_member(const Json& json, std::string_view name);
/// The scalar text of a member; "" if there is none.
std::string member_text(const Json& json, std::string_view name);

template <class T>
concept Record = boost::describe::has_describe_members<T>::value;

/// Calls `visit(name, member)` for each of the record's members, those of its bases first.
template <class T, class Visit>
    requires Record<std::remove_const_t<T>>
void for_each_member(T& record, Visit&& visit) {
    using namespace boost::describe;
    boost::mp11::mp_for_each<describe_members<std::remove_const_t<T>, mod_public | mod_inherited>>(
        [&](auto member) { visit(member.name, record.*member.pointer); });
}

namespace detail {

template <class T>
concept JsonOptional = std::same_as<T, std::optional<typename T::value_type>>;
template <class T>
concept JsonMap = requires { typename T::mapped_type; };
template <class T>
concept JsonVector = std::same_as<T, Vec2> || std::same_as<T, Vec3>;

inline constexpr const char* kAxisNames[] = {"x", "y", "z"};

bool json_flag(const Json& json);
double json_number(const Json& json);
std::int64_t json_integer(const Json& json);
/// The number with the fewest digits that still reads back as `value`.
Json json_float(float value);
void expect_json(const Json& json, Json::value_t kind);

template <std::integral T>
T json_integer_as(const Json& json) {
    if (json.is_number_unsigned() && std::in_range<T>(json.get<std::uint64_t>())) return json.get<T>();
    const std::int64_t value = json_integer(json);
    if (!std::in_range<T>(value)) throw Error("the number {} is out of range", value);
    return static_cast<T>(value);
}

}  // namespace detail

template <class T>
Json to_json_value(const T& value) {
    if constexpr (std::same_as<T, Json>) {
        return value;
    } else if constexpr (std::same_as<T, float>) {
        return detail::json_float(value);
    } else if constexpr (std::is_arithmetic_v<T> || std::convertible_to<T, std::string_view>) {
        return Json(value);
    } else if constexpr (std::is_enum_v<T>) {
        return Json(static_cast<std::int64_t>(value));
    } else if constexpr (std::same_as<T, Bytes>) {
        return Json(to_base64(value));
    } else if constexpr (detail::JsonOptional<T>) {
        return value ? to_json_value(*value) : Json();
    } else if constexpr (detail::JsonVector<T>) {
        Json object = Json::object();
        for (int axis = 0; axis < T::length(); ++axis) object[detail::kAxisNames[axis]] = to_json_value(value[axis]);
        return object;
    } else if constexpr (Record<T>) {
        Json object = Json::object();
        for_each_member(value, [&](const char* name, const auto& member) { object[name] = to_json_value(member); });
        return object;
    } else if constexpr (detail::JsonMap<T>) {
        Json object = Json::object();
        for (const auto& [key, member] : value) object[scalar_text(to_json_value(key))] = to_json_value(member);
        return object;
    } else {
        Json array = Json::array();
        for (const auto& element : value) array.push_back(to_json_value(element));
        return array;
    }
}

template <class T>
T from_json_value(const Json& json);

/// Overwrites what `json` mentions. Throws Error where it has the wrong shape.
template <class T>
void read_json(const Json& json, T& value) {
    if constexpr (std::same_as<T, Json>) {
        value = json;
    } else if (json.is_null()) {
        if constexpr (detail::JsonOptional<T>) value.reset();
    } else if constexpr (std::same_as<T, std::string>) {
        value = scalar_text(json);
    } else if constexpr (std::same_as<T, bool>) {
        value = detail::json_flag(json);
    } else if constexpr (std::integral<T>) {
        value = detail::json_integer_as<T>(json);
    } else if constexpr (std::floating_point<T>) {
        value = static_cast<T>(detail::json_number(json));
    } else if constexpr (std::is_enum_v<T>) {
        value = static_cast<T>(detail::json_integer_as<std::underlying_type_t<T>>(json));
    } else if constexpr (std::same_as<T, Bytes>) {
        value = from_base64(scalar_text(json));
    } else if constexpr (detail::JsonOptional<T>) {
        value = from_json_value<typename T::value_type>(json);
    } else if constexpr (detail::JsonVector<T>) {
        detail::expect_json(json, Json::value_t::object);
        for (int axis = 0; axis < T::length(); ++axis) {
            if (const Json* found = find_member(json, detail::kAxisNames[axis])) read_json(*found, value[axis]);
        }
    } else if constexpr (Record<T>) {
        detail::expect_json(json, Json::value_t::object);
        for_each_member(value, [&](const char* name, auto& member) {
            if (const Json* found = find_member(json, name)) read_json(*found, member);
        });
    } else if constexpr (detail::JsonMap<T>) {
        detail::expect_json(json, Json::value_t::object);
        value.clear();
        for (const auto& item : json.items()) {
            read_json(item.value(), value[from_json_value<typename T::key_type>(Json(item.key()))]);
        }
    } else {
        detail::expect_json(json, Json::value_t::array);
        value.clear();
        for (const Json& element : json) value.push_back(from_json_value<typename T::value_type>(element));
    }
}

template <class T>
T from_json_value(const Json& json) {
    T value{};
    read_json(json, value);
    return value;
}

template <class T>
T from_json_text(std::string_view text) {
    return from_json_value<T>(parse_json(text));
}

template <class T>
std::string to_json_text(const T& value, JsonLayout layout = JsonLayout::Compact) {
    return json_text(to_json_value(value), layout);
}

}  // namespace tamri
