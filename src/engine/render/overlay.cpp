/*
 * Overlays enter a shared list when enabled and leave it when disabled, and both ask the screen
 * for a redraw.
 */
#include "engine/render/overlay.hpp"

#include "engine/render/screen.hpp"

namespace tamri {
namespace {

std::vector<Overlay*> running_overlays;

}  // namespace

const std::vector<Overlay*>& Overlay::all() {
    return running_overlays;
}

void Overlay::on_enable() {
    running_overlays.push_back(this);
    screen().request_redraw();
}

void Overlay::on_disable() {
    std::erase(running_overlays, this);
    screen().request_redraw();
}

}  // namespace tamri
