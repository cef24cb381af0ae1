#pragma once

#include <sigc++/signal.h>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/base/math.hpp"

namespace tamri {

struct Image;
class Renderer;
class Texture;

/// Where frames go.
enum class Surface {
    None,       ///< nowhere: no GL is needed, and everything but drawing and capture works
    Offscreen,  ///< into a context and buffer of the engine's own; each frame is finished before it returns
    Host,       ///< into the framebuffer that the host has bound in its OpenGL ES 3 context when it runs the frame
};

struct DrawStats {
    std::uint64_t frames_drawn = 0;
    std::uint64_t triangles = 0;  ///< in the last drawn frame
    int draw_calls = 0;           ///< in the last drawn frame
    int gpu_objects = 0;          ///< buffers, textures and framebuffers alive
};

/// The picture that the learner sees: cameras and overlays, drawn in ascending order. Main thread only.
class Screen {
public:
    Screen(int width, int height, Surface surface);
    ~Screen();

    int width() const { return width_; }
    int height() const { return height_; }
    Vec2 size() const { return {width_, height_}; }
    bool landscape() const { return width_ > height_; }
    void resize(int width, int height);
    sigc::signal<void()> resized;

    /// Makes the next frame be drawn. Cameras, renderers, materials, textures and widgets ask by themselves.
    void request_redraw() { redraw_ = true; }
    /// Samples per pixel at rest; 0 turns smooth edges off for every camera.
    void set_antialiasing(int samples);

    /// The screen as it stands. With `exact` it is drawn with every shortcut off: full detail, nothing left out.
    Image capture(bool exact = false);
    DrawStats stats() const;

    /// Lets other GL code, such as an embedded viewer, draw into `target` (a Texture without an image): its framebuffer
    /// is bound while `draw` runs. `draw` returns whether it drew, and may leave the GL state as it likes.
    void draw_into(const std::shared_ptr<Texture>& target, const std::function<bool()>& draw);

    /// Null on Surface::None.
    Renderer* renderer() const { return renderer_.get(); }

private:
    friend class Engine;
    /// Draws if anything changed, and returns whether it did.
    bool draw();

    int width_;
    int height_;
    bool redraw_ = true;
    std::uint64_t frames_drawn_ = 0;
    std::uint64_t drawn_signature_ = 0;
    std::unique_ptr<Renderer> renderer_;
};

Screen& screen();

}  // namespace tamri
