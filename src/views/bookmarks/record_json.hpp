#pragma once

#include "core/json.hpp"

namespace tamri {

/// The JSON text of a bookmark record of either kind, in which what is absent is null.
template <Record T>
std::string text_with_nulls(const T& record) {
    Json object = to_json_value(record);
    for (Json& value : object) {
        if (value.is_string() && value.get_ref<const std::string&>().empty()) value = nullptr;
    }
    return json_text(object);
}

}  // namespace tamri
