#pragma once

#include "engine/scene/node.hpp"

namespace tamri {

/// The hidden sheet "SearchPanel", with the search field, the structure tree and the results. Switch it on to open it.
Node& build_search_panel(Node& canvas);

}  // namespace tamri
