#include "engine/render/gl/offscreen_context.hpp"

#define EGL_NO_X11
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <cstdlib>

#include "engine/base/error.hpp"

namespace tamri::gl {
namespace {

EGLDisplay open_display() {
    setenv("EGL_LOG_LEVEL", "fatal", 0);  // the loader would warn of each driver that it tries in vain
    return eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

}  // namespace

OffscreenContext::OffscreenContext() : display_(open_display()) {
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
    if (eglInitialize(display_, nullptr, nullptr) && eglBindAPI(EGL_OPENGL_ES_API)) {
        context_ = eglCreateContext(display_, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    }
    if (context_ == EGL_NO_CONTEXT) {
        throw Error("No OpenGL ES 3 to draw with (EGL error {:#x}): install libegl-mesa0 and libgl1-mesa-dri",
                    eglGetError());
    }
    make_current();
}

// The display stays open: it belongs to the whole process, and loading its driver again would be slow.
OffscreenContext::~OffscreenContext() {
    if (eglGetCurrentContext() == context_) eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
}

void OffscreenContext::make_current() const {
    if (eglGetCurrentContext() != context_) eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
}

}  // namespace tamri::gl
