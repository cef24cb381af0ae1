#pragma once

#include <string>

namespace tamri {

/// Gives the package `exportPath` + `name` + ".vsl" to the sibling player of the settings: ends that player, puts the
/// package in its lesson folder in place of what was there, and starts it again. Without a package or a player
/// nothing happens.
void OpenLumeoPlayer(const std::string& exportPath, const std::string& name);

}  // namespace tamri
