/*
 * Keeps the frame's one set of signals, emptied by a PerRun hook.
 */
#include "frame/signals.hpp"

#include "engine/base/per_run.hpp"

namespace tamri {
namespace {

FrameSignals signals;
const PerRun kSignals{[] { signals = FrameSignals(); }};

}  // namespace

FrameSignals& frame_signals() {
    return signals;
}

}  // namespace tamri
