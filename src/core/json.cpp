/*
 * Parses and writes JSON, and supplies the lenient scalar conversions on which the record
 * templates rest. Texts pass check_depth before they are parsed, and the library's parse
 * exceptions are turned into Error, so callers have one type to catch. Reals and integers both go
 * through as_number, so a number and a text that spells it give the same result.
 */
#include "core/json.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

#include "engine/base/text.hpp"

namespace tamri {
namespace {

/// Copying and writing a document recurse, so its depth has to be bounded.
constexpr int kDeepestJson = 200;

// Counts open brackets outside strings: 200 levels pass, the 201st throws. Balance is left to the
// parser, which refuses a stray closing bracket.
void check_depth(std::string_view text) {
    int depth = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            in_string = !in_string;
        } else if (in_string) {
            // Skips the escaped character, or an escaped quote would seem to end the string and
            // brackets after it would be counted.
            if (c == '\\') ++i;
        } else if (c == '[' || c == '{') {
            if (++depth > kDeepestJson) throw Error("the JSON is nested too deeply");
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    return std::ranges::equal(
        a, b, {}, [](unsigned char c) { return std::tolower(c); }, [](unsigned char c) { return std::tolower(c); });
}

/// The number that a value is, or that its text spells.
Json as_number(const Json& json) {
    if (json.is_number()) return json;
    if (json.is_boolean()) return json.get<bool>() ? 1 : 0;
    const std::string text = trim(scalar_text(json));
    if (text.empty()) return 0;
    const char* end = text.data() + text.size();
    // Whole numbers are tried first because a double is exact only up to 2^53. "12" ends here,
    // "1.5" stops at the point and is read as a real, and "12px" fails both ways.
    if (std::int64_t whole = 0; std::from_chars(text.data(), end, whole) == std::from_chars_result{end, {}}) {
        return whole;
    }
    double real = 0;
    // from_chars also accepts "inf" and "nan", which isfinite turns away.
    if (std::from_chars(text.data(), end, real) == std::from_chars_result{end, {}} && std::isfinite(real)) return real;
    throw Error("\"{}\" is not a number", text);
}

std::vector<std::pair<std::string, Json>> members_of(Json object) {
    std::vector<std::pair<std::string, Json>> members;
    for (auto& [key, value] : object.items()) members.emplace_back(key, std::move(value));
    return members;
}

}  // namespace

Json parse_json(std::string_view text) {
    check_depth(text);
    try {
        return Json::parse(valid_utf8(text));
    } catch (const Json::exception& failure) {
        throw Error("malformed JSON: {}", failure.what());
    }
}

std::vector<std::pair<std::string, Json>> parse_json_members(std::string_view text) {
    check_depth(text);
    // An object that does not keep its keys in order finds them in a tree, and the order is taken down beside it.
    using Unordered = nlohmann::json;
    std::vector<std::string> order;
    Unordered object;
    try {
        object = Unordered::parse(valid_utf8(text), [&](int depth, Unordered::parse_event_t event, Unordered& parsed) {
            // Depth 1 is the outermost object. For {"b":1,"a":2,"b":3} the order is b, a, b, and
            // the result is b with 3, then a with 2.
            if (depth == 1 && event == Unordered::parse_event_t::key) order.push_back(parsed.get<std::string>());
            return true;
        });
    } catch (const Unordered::exception& failure) {
        throw Error("malformed JSON: {}", failure.what());
    }
    if (!object.is_object()) throw Error("it is not a JSON object");

    std::vector<std::pair<std::string, Json>> members;
    members.reserve(object.size());
    // Holds views of the strings in order, which must not change while the loop runs.
    std::set<std::string_view> taken;
    for (const std::string& key : order) {
        if (!taken.insert(key).second) continue;  // a key that comes again keeps its first place, with its last value
        const Unordered& value = object.at(key);
        // The members of an object within would lose their order.
        if (value.is_structured()) return members_of(parse_json(text));
        members.emplace_back(key, Json(value));
    }
    return members;
}

std::optional<Json> try_parse_json(std::string_view text) {
    try {
        // A text "null" gives an optional that holds a null Json, which differs from nullopt for a
        // text that failed.
        return std::optional<Json>(std::in_place, parse_json(text));
    } catch (const Error&) {
        return std::nullopt;
    }
}

std::string json_text(const Json& json, JsonLayout layout) {
    // An indent of -1 makes dump write everything on one line.
    return json.dump(layout == JsonLayout::Indented ? 2 : -1, ' ', false, Json::error_handler_t::replace);
}

std::string scalar_text(const Json& json) {
    if (json.is_structured()) throw Error("a JSON {} cannot be read as text", json.type_name());
    if (json.is_string()) return json.get<std::string>();
    return json.is_null() ? "" : json.dump();
}

const Json* find_member(const Json& json, std::string_view name) {
    if (!json.is_object()) return nullptr;
    const Json* similar = nullptr;
    for (const auto& [key, member] : json.get_ref<const Json::object_t&>()) {
        if (key == name) return &member;
        // Only the first similar key is remembered, and the search goes on since an exact match
        // further on wins. Looking for "id" among "ID", "Id" and "id" finds the last, and without
        // that one finds "ID". The pointer is valid only as long as the document is.
        if (!similar && equal_ignoring_case(key, name)) similar = &member;
    }
    return similar;
}

std::string member_text(const Json& json, std::string_view name) {
    const Json* member = find_member(json, name);
    return member ? scalar_text(*member) : "";
}

bool detail::json_flag(const Json& json) {
    const std::string text = to_lower(trim(scalar_text(json)));
    // " TRUE " is true, "2" is true, "0" and an empty text are false, and "yes" throws because it
    // is no number.
    return text == "true" || (text != "false" && json_number(json) != 0);
}

double detail::json_number(const Json& json) {
    return as_number(json).get<double>();
}

std::int64_t detail::json_integer(const Json& json) {
    // Lies just below 2^63, about 9.223e18, so neither the rounding nor the conversion to 64 bits
    // can overflow.
    constexpr double kLargest = 9.2e18;
    const Json number = as_number(json);
    const double real = number.get<double>();
    if (std::abs(real) > kLargest) throw Error("the number {} is out of range", real);
    return number.is_number_float() ? std::llrint(real) : number.get<std::int64_t>();
}

Json detail::json_float(float value) {
    // Going through the shortest decimal text keeps 0.1f as 0.1. Widened directly, it would be
    // written as 0.10000000149011612.
    const std::string shortest = fmt::format("{}", value);
    double widened = 0;
    std::from_chars(shortest.data(), shortest.data() + shortest.size(), widened);
    return widened;
}

void detail::expect_json(const Json& json, Json::value_t kind) {
    if (json.type() != kind) throw Error("expected a JSON {}, not {}", Json(kind).type_name(), json.type_name());
}

}  // namespace tamri
