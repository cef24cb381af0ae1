#pragma once

#include <string>

// Texts by key that outlast the run, kept in the data folder. Main thread only.
namespace tamri {

std::string stored_preference(const std::string& key, const std::string& fallback = "");
/// A failure is logged.
void store_preference(const std::string& key, const std::string& value);

}  // namespace tamri
