#pragma once

#include <string>
#include <vector>

#include "viewer/model.hpp"

// The structures that are loaded, and the texts of all structures. PublicClass holds both for the whole run.
namespace tamri {

struct ModelInfo;

/// The loaded structure of that name, or null.
Model* find_registered(const std::string& name);
/// The texts of the structure of that name, or null.
const ModelInfo* find_model_info(const std::string& name);

/// Adds the structures, and gives those that were new: the first to be registered under a name keeps it.
std::vector<Model*> register_models(const std::vector<Model*>& models);
/// Drops the structures that have been destroyed.
void rebuild_registry();

/// Adds the texts that a database has and the registry lacks.
void register_model_texts(const std::string& db_name, bool log_repeats);

}  // namespace tamri
