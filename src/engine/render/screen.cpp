/*
 * Decides whether a frame is needed and leaves the GL work to an optional Renderer. A redraw
 * request, a changed camera signature or work left in the renderer lets draw() go ahead. Without a
 * renderer frames are still counted, but capture() and draw_into() throw.
 */
#include "engine/render/screen.hpp"

#include "engine/base/error.hpp"
#include "engine/render/changes.hpp"
#include "engine/render/renderer.hpp"

namespace tamri {

Screen::Screen(int width, int height, Surface surface) : width_(std::max(width, 1)), height_(std::max(height, 1)) {
    if (surface != Surface::None) renderer_ = std::make_unique<Renderer>(surface);
}

// Defined here because the header only declares Renderer, and unique_ptr needs the whole type to
// delete it.
Screen::~Screen() = default;

void Screen::resize(int width, int height) {
    // A window that is minimised may report no size at all.
    if (width < 1 || height < 1 || (width == width_ && height == height_)) return;
    width_ = width;
    height_ = height;
    request_redraw();
    resized.emit();
}

void Screen::set_antialiasing(int samples) {
    if (renderer_) renderer_->set_antialiasing(samples);
    request_redraw();
}

Image Screen::capture(bool exact) {
    if (!renderer_) throw Error("Nothing can be captured without a surface");
    return renderer_->capture({width_, height_}, exact);
}

DrawStats Screen::stats() const {
    DrawStats stats = renderer_ ? renderer_->stats() : DrawStats{};
    stats.frames_drawn = frames_drawn_;
    return stats;
}

void Screen::draw_into(const std::shared_ptr<Texture>& target, const std::function<bool()>& draw) {
    if (!renderer_) throw Error("Nothing can be drawn without a surface");
    renderer_->draw_into(target, draw);
}

bool Screen::draw() {
    if (renderer_) renderer_->release_unused();
    // Cleared before drawing, so a request made during the frame survives to the next.
    const bool asked = std::exchange(redraw_, false);
    if (!asked && cameras_signature() == drawn_signature_ && !(renderer_ && renderer_->has_more_to_show()))
        return false;

    if (renderer_) renderer_->draw_frame({width_, height_});
    // Read again after drawing, so a change that drawing itself makes to it causes no further
    // frame.
    drawn_signature_ = cameras_signature();
    ++frames_drawn_;
    return true;
}

}  // namespace tamri
