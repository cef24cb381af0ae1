#pragma once

#include <sigc++/signal.h>

#include "engine/ui/graphics.hpp"

namespace tamri {

class VideoPlayer;

/// The video of a question, which plays with its sound and repeats for as long as it is shown.
class MovieControl : public Component {
public:
    // Set by the scene.
    Handle<Node> obj;  ///< shown while a video is open
    Handle<ui::Picture> image;
    Handle<VideoPlayer> vPlayer;

    // For the picture widget that shares its place.

    /// The video is missing or cannot be played.
    sigc::signal<void()> unavailable;
    sigc::signal<void()> stopped;

    /// Plays the video at a web address, or at a path in the data folder.
    void initMovie(const std::string& url);
    void stop();

    void start() override;

private:
    void give_up();
};

}  // namespace tamri
