#pragma once

#include <sigc++/signal.h>

#include "engine/render/texture.hpp"
#include "engine/scene/node.hpp"

namespace tamri {

struct MediaSource;
struct VideoInfo;

/// Plays a video into a texture, with its sound. Workers decode a few pictures ahead, so memory does not depend on the
/// video's length. Its time goes by the viewer's frames, whatever the time scale; it waits only for the network.
/// It stops when it is switched off.
class VideoPlayer : public Component {
public:
    VideoPlayer();
    ~VideoPlayer() override;

    bool loop = false;
    bool with_sound = true;  ///< as it is when the video has been prepared
    float volume = 1;

    /// The length is known, and the texture shows the first picture.
    sigc::signal<void()> prepared;
    /// The texture shows another picture.
    sigc::signal<void()> picture_shown;
    /// The end was reached. Unless it loops, the player has paused there.
    sigc::signal<void()> ended;
    /// The video cannot be opened or read on; the reason has been logged and the player has stopped.
    sigc::signal<void(const std::string& reason)> failed;

    /// Stops, and starts preparing a file or an "http://" or "https://" address.
    void open(std::string address);
    /// Starts preparing the last address again, after `stop`.
    void prepare();
    bool is_prepared() const;

    /// Goes on from `time`, or from the start if that is the end; as soon as the video is prepared, if it is not yet.
    void play();
    void pause();
    /// Goes back to the start and lets go of the video. The texture keeps its last picture.
    void stop();
    /// From `play` on, also while it is still being prepared.
    bool playing() const { return playing_; }

    double time() const { return time_; }
    /// A paused player shows the picture of that time too.
    void seek(double time);
    // Both are 0 while it is not prepared.
    double duration() const;
    double frame_rate() const;

    /// The same texture for the player's whole life: one clear pixel at first, and then of the video's size.
    const TexturePtr& texture() const { return texture_; }

    void update() override;
    void on_disable() override { stop(); }

protected:
    void open_source(MediaSource source);

private:
    struct Playback;

    /// What is known of the video once it is prepared; null before.
    VideoInfo* prepared_info() const;
    void advance(VideoInfo& info);
    void decode_ahead();
    void take_pictures();
    void show_due_picture();

    std::unique_ptr<const MediaSource> source_;
    std::unique_ptr<Playback> playback_;
    TexturePtr texture_;
    double time_ = 0;
    std::uint64_t timed_frame_ = 0;  ///< the frame that `time_` belongs to
    bool playing_ = false;
};

/// Shows what a camera sees. The pixels are `texture()->image()` once `is_prepared`; without a camera it has `failed`.
class CameraCapture : public VideoPlayer {
public:
    /// The machine's cameras, such as "/dev/video0".
    static std::vector<std::string> devices();

    /// `device` is one of those, or empty for the first, or a picture or video file that stands in for a camera.
    void capture(std::string device);
    /// By how many degrees, anticlockwise, its pictures must be turned to stand upright. A phone's sensor lies on its
    /// side; a webcam or a file does not.
    int rotation() const { return rotation_; }

private:
    int rotation_ = 0;
};

}  // namespace tamri
