#pragma once

#include "content/part.hpp"
#include "content/tables.hpp"

namespace tamri::content {

/// The groups with their pictures and layers. All contents share them: a scene leaves out what it has no parts for.
void add_menu_groups(Tables& tables);
void add_to_layer_menu(Tables& tables, const Part& part);

}  // namespace tamri::content
