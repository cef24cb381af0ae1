/*
 * Runs jobs one at a time on a thread that has an EGL context of its own, sharing objects with the
 * caller's. A job is handed over under the mutex and run with the mutex released; its counts and
 * its exception are then stored for the caller to collect. One condition variable signals in both
 * directions, so each waiter tests its own flag.
 */
#include "engine/render/gl/side_context.hpp"

#define EGL_NO_X11
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "engine/base/error.hpp"
#include "engine/render/gl/objects.hpp"

namespace tamri::gl {

std::unique_ptr<SideContext> SideContext::beside_current() {
    const EGLContext current = eglGetCurrentContext();
    const EGLDisplay display = eglGetCurrentDisplay();
    if (current == EGL_NO_CONTEXT || display == EGL_NO_DISPLAY) return nullptr;
    // The new context takes the config of the current one. A context made without a config reports
    // the id 0, and then none is asked for here either.
    EGLint config_id = 0;
    EGLConfig config = EGL_NO_CONFIG_KHR;
    EGLint found = 0;
    if (eglQueryContext(display, current, EGL_CONFIG_ID, &config_id) && config_id != 0) {
        const EGLint wanted[] = {EGL_CONFIG_ID, config_id, EGL_NONE};
        if (!eglChooseConfig(display, wanted, &config, 1, &found) || found != 1) return nullptr;
    }
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
    const EGLContext context = eglCreateContext(display, config, current, attributes);
    if (context == EGL_NO_CONTEXT) return nullptr;
    std::unique_ptr<SideContext> side(new SideContext(display, context));
    side->thread_ = std::thread([raw = side.get()] { raw->serve(); });
    // An empty job shows whether the context could be made current on its thread. If not,
    // returning null destroys `side`, which ends the thread and the context.
    try {
        side->run([] {});
    } catch (const Error&) {
        return nullptr;
    }
    return side;
}

SideContext::~SideContext() {
    {
        const std::lock_guard lock(mutex_);
        leaving_ = true;
    }
    changed_.notify_all();
    // The thread lets go of the context before it ends, so the context is current nowhere when it
    // is destroyed.
    thread_.join();
    eglDestroyContext(display_, context_);
}

void SideContext::start(std::function<void()> job) {
    {
        const std::lock_guard lock(mutex_);
        job_ = std::move(job);
        busy_ = true;
    }
    changed_.notify_all();
}

void SideContext::wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !busy_; });
    // Counted before the rethrow, so that a job that failed halfway still reports what it drew.
    tally().draw_calls += std::exchange(draw_calls_, 0);
    tally().triangles += std::exchange(triangles_, 0);
    tally().objects += std::exchange(objects_, 0);
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

void SideContext::serve() {
    // Without a surface, which not every display allows.
    const bool current = eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
    if (current) reset_state();
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [&] { return busy_ || leaving_; });
        // A job that was started before the destructor ran is still done first.
        if (!busy_) break;
        lock.unlock();
        // The tally of this thread is its own: what the job counts goes to the caller's.
        const Tally before = tally();
        std::exception_ptr failure;
        try {
            if (!current) throw Error("The side context cannot be made current (EGL error {:#x})", eglGetError());
            job_();
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        draw_calls_ = tally().draw_calls - before.draw_calls;
        triangles_ = tally().triangles - before.triangles;
        objects_ = tally().objects - before.objects;
        failure_ = failure;
        // Frees what the job captured before the caller can return from `wait`.
        job_ = nullptr;
        busy_ = false;
        changed_.notify_all();
    }
    lock.unlock();
    if (current) eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

}  // namespace tamri::gl
