#pragma once

namespace tamri::gl {

/// An OpenGL ES 3 context that needs no display or window.
class OffscreenContext {
public:
    /// Makes it current. Throws Error if the machine has no driver for it.
    OffscreenContext();
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    void make_current() const;

private:
    void* display_;
    void* context_ = nullptr;
};

}  // namespace tamri::gl
