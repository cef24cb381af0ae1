/*
 * Keeps all preferences as one JSON object in a single file, which is read anew for every lookup
 * and rewritten whole for every change.
 */
#include "core/preferences.hpp"

#include <map>

#include "core/json.hpp"
#include "core/settings.hpp"
#include "engine/base/log.hpp"

namespace tamri {
namespace {

using Preferences = std::map<std::string, std::string>;

std::string preferences_path() {
    return settings().data_folder + "preferences.json";
}

Preferences read_preferences() {
    Preferences preferences;
    guarded("reading the preferences", [&] {
        // A file that doesn't exist yet is a normal state, not a failure, and reads as no
        // preferences.
        if (!std::filesystem::exists(preferences_path())) return;
        preferences = from_json_text<Preferences>(read_text_file(preferences_path()));
    });
    return preferences;
}

}  // namespace

std::string stored_preference(const std::string& key, const std::string& fallback) {
    // The fallback serves only a missing key; a key stored with an empty text gives that empty
    // text.
    return read_preferences().try_emplace(key, fallback).first->second;
}

void store_preference(const std::string& key, const std::string& value) {
    Preferences preferences = read_preferences();
    preferences[key] = value;
    guarded("storing a preference", [&] { write_file(preferences_path(), to_json_text(preferences)); });
}

}  // namespace tamri
