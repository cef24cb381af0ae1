#pragma once

#include <sigc++/signal.h>
#include <string>
#include <vector>

#include "core/records.hpp"

namespace tamri {

/// What the frame needs of the storeys above it. Connections last for the run.
struct FrameSignals {
    /// The resources are up to date: the model loader takes over, with the whole catalogue.
    sigc::signal<void(const std::vector<Download_Tamri_info>& catalogue)> resources_ready;
    /// The dispatcher has loaded an archive, whose structures are to be registered.
    sigc::signal<void(Node& instance)> archive_loaded;
    /// Raised after that for the archive of a "demo" content.
    sigc::signal<void(Node& instance)> demo_loaded;
    /// The structure texts of this file of the database folder are to be added.
    sigc::signal<void(const std::string& db_name)> texts_installed;
    /// Destroyed structures are to be dropped from the registry.
    sigc::signal<void()> registry_outdated;
    /// The scene is being left for the dispatcher's.
    sigc::signal<void()> returning;
    /// Raised before that when the scene is the motion-anatomy one.
    sigc::signal<void()> leaving_motion_scene;
};

FrameSignals& frame_signals();

}  // namespace tamri
