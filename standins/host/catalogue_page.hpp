#pragma once

#include "engine/ui/kit.hpp"
#include "host/session.hpp"

namespace tamri::host {

inline const ui::Phrase kAppName{"Tamri 三维解剖", "Tamri 3D Anatomy"};

/// The contents on offer, by kind. Each is a button named by its id. Their pictures come in from workers.
ui::Widget<> catalogue_page(Node& parent, Session& session);

}  // namespace tamri::host
