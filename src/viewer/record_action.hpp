#pragma once

namespace tamri {

/// The model operations that a lesson can record. Lesson files store these, so the order is fixed.
enum class RecordAction {
    Show,
    ShowAll,
    ShowOthers,
    Choose,
    Hide,
    HideOthers,
    Fade,
    ISO,
    FadeOthers,
    Splite,
    toggleMs,
    toggleSp,
    ChangeLayer,
    cpRot,
    camPos,
    reset,
    cancleSelect,
};

}  // namespace tamri
