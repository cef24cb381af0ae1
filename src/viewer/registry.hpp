#pragma once

#include <string>
#include <vector>

#include "core/records.hpp"
#include "engine/ui/phrase.hpp"
#include "viewer/model.hpp"

// The structures that are loaded, and the texts of all structures. PublicClass holds both for the whole run.
namespace tamri {

/// The loaded structure of that name, or null.
Model* find_registered(const std::string& name);
/// What the interface calls the structure of that name; without texts, that name.
ui::Phrase structure_caption(const std::string& name);

/// Adds the structures, and gives those that were new: the first to be registered under a name keeps it.
std::vector<Model*> register_models(const std::vector<Model*>& models);
/// Loads a stored archive, puts its model under the model root, and lists it as loaded. Its structures are left for the
/// caller to register. A failure is logged, and gives null. The archive is read from the call on; the rest
/// happens when the task is awaited.
Task<Node*> load_archive_into_root(Download_Tamri_info entry);
/// Drops the structures that have been destroyed.
void rebuild_registry();

/// Adds the texts that a database has and the registry lacks.
void register_model_texts(const std::string& db_name, bool log_repeats);

}  // namespace tamri
