// The native side of com.tamri.Viewer. It knows the viewer only through tamri.h.
#include <jni.h>
#include <optional>
#include <string>

#include "engine/base/text.hpp"
#include "tamri.h"

namespace {

// FindClass wants slashes between the parts of a name. The class and its onVornMessage are found
// by name at run time, so renaming either in the host stops the texts without a build error.
constexpr const char* kReceiverClass = "com/reactnative/vorn/view/VornUtils";
constexpr const char* kTakesText = "(Ljava/lang/String;)V";

struct Session {
    tamri_viewer* viewer = nullptr;
    // Set again by checked on every entry, as a JNIEnv belongs to its thread. Callbacks run inside
    // such an entry and can rely on it.
    JNIEnv* env = nullptr;  ///< of the one thread that makes the calls
    std::string host_class;
} session;

/// JNI's own UTF-8 is a dialect that splits characters outside the basic plane, so texts cross as UTF-16.
class Text {
public:
    // A null Java string stays null and does not become an empty text, so the viewer can tell the
    // two apart.
    Text(JNIEnv* env, jstring text) {
        if (!text) return;
        std::u16string units(env->GetStringLength(text), 0);
        env->GetStringRegion(text, 0, static_cast<jsize>(units.size()), reinterpret_cast<jchar*>(units.data()));
        utf8_ = tamri::to_utf8(units);
    }
    // The pointer lives as long as this object. A temporary Text inside a call's arguments lasts
    // until that call returns, which is long enough.
    operator const char*() const { return utf8_ ? utf8_->c_str() : nullptr; }

private:
    std::optional<std::string> utf8_;
};

// Gives a local reference, which the surrounding HostCall releases.
jstring to_java(JNIEnv* env, std::string_view text) {
    const std::u16string units = tamri::to_utf16(text);
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

/// Calls into the host: releases the references made meanwhile, and lets no exception of the host's stop the viewer.
class HostCall {
public:
    // One native call can make many callbacks, and without a frame of their own their references
    // would pile up until it returned to Java.
    HostCall() { session.env->PushLocalFrame(kReferences); }
    ~HostCall() {
        // ExceptionDescribe prints the exception and also clears it. One left pending would make
        // the next JNI calls invalid and surface in Java as if the viewer had thrown it.
        if (session.env->ExceptionCheck()) session.env->ExceptionDescribe();
        session.env->PopLocalFrame(nullptr);
    }

private:
    // The longest path, on_request with two texts, makes about eight references.
    static constexpr int kReferences = 16;
};

void on_text(void*, const char* text) {
    const HostCall call;
    JNIEnv* env = session.env;
    // If the class or the method is missing, the text is dropped and the lookup's exception is
    // left for HostCall to print and clear.
    jclass receiver = env->FindClass(kReceiverClass);
    jmethodID method = receiver ? env->GetStaticMethodID(receiver, "onVornMessage", kTakesText) : nullptr;
    if (method) env->CallStaticVoidMethod(receiver, method, to_java(env, text));
}

/// The field's type is the host's own, so it is read by reflection.
jobject main_activity(JNIEnv* env) {
    jclass host = session.host_class.empty() ? nullptr : env->FindClass(session.host_class.c_str());
    if (!host) return nullptr;
    jmethodID get_field =
        env->GetMethodID(env->GetObjectClass(host), "getField", "(Ljava/lang/String;)Ljava/lang/reflect/Field;");
    jobject field = env->CallObjectMethod(host, get_field, to_java(env, "MainActivity"));
    // getField throws if the class has no public field of that name. This must stop here, before
    // the empty field is converted.
    if (env->ExceptionCheck()) return nullptr;
    return env->GetStaticObjectField(host, env->FromReflectedField(field));
}

/// Two requests have methods of their own on the activity. An activity need not have any of them.
void on_request(void*, const char* name, const char* argument) {
    const HostCall call;
    JNIEnv* env = session.env;
    jobject activity = main_activity(env);
    if (!activity) return;
    const auto invoke = [&](const char* method_name, const char* signature, auto... arguments) {
        jmethodID method = env->GetMethodID(env->GetObjectClass(activity), method_name, signature);
        // A missing method is expected, so its exception is cleared here; left pending, it would
        // be printed by HostCall.
        method ? env->CallVoidMethod(activity, method, arguments...) : env->ExceptionClear();
    };
    if (std::string_view(name) == "open_url") {
        invoke("GetVornWebParam", kTakesText, to_java(env, argument));
    } else if (std::string_view(name) == "hide_splash") {
        invoke("hideSplash", "()V");
    } else {
        invoke("onViewerRequest", "(Ljava/lang/String;Ljava/lang/String;)V", to_java(env, name),
               to_java(env, argument));
    }
}

/// Turns every failure into a Java exception.
template <class Call>
void checked(JNIEnv* env, Call&& call) noexcept {
    tamri_status status = TAMRI_FAILED;
    const char* reason = nullptr;
    try {
        session.env = env;
        status = call();
        reason = tamri_last_error();
    } catch (...) {
        status = TAMRI_FAILED;  // the call's texts could not be made
        reason = "out of memory";
    }
    if (status == TAMRI_OK) return;
    const bool misuse = status == TAMRI_BAD_ARGUMENT;
    // The exception takes effect only when the native method returns to Java, so the code after
    // checked still runs.
    env->ThrowNew(env->FindClass(misuse ? "java/lang/IllegalArgumentException" : "java/lang/IllegalStateException"),
                  reason);
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_tamri_Viewer_create(JNIEnv* env, jclass, jstring settings, jstring folder,
                                                    jstring host_class) {
    checked(env, [&] {
        const tamri_host host{nullptr, on_text, on_request};
        const Text class_name(env, host_class);
        tamri_viewer* viewer = nullptr;
        const tamri_status status =
            tamri_create(Text(env, settings), Text(env, folder), host_class ? &host : nullptr, &viewer);
        // Java writes "com.example.App" where FindClass needs "com/example/App".
        if (viewer) session = {viewer, env, tamri::replace_all(static_cast<const char*>(class_name), ".", "/")};
        return status;
    });
}

JNIEXPORT void JNICALL Java_com_tamri_Viewer_destroy(JNIEnv* env, jclass) {
    checked(env, [] {
        const tamri_status status = tamri_destroy(session.viewer);
        // Cleared only on success, so after a failure the session still holds the viewer.
        if (status == TAMRI_OK) session = {};
        return status;
    });
}

JNIEXPORT void JNICALL Java_com_tamri_Viewer_resize(JNIEnv* env, jclass, jint width, jint height) {
    checked(env, [&] { return tamri_resize(session.viewer, width, height); });
}

JNIEXPORT void JNICALL Java_com_tamri_Viewer_input(JNIEnv* env, jclass, jint kind, jint id, jfloat x, jfloat y,
                                                   jstring text) {
    checked(env, [&] {
        // A number outside the enum is never cast to it; a null event goes in its place, and
        // tamri_input gives the status.
        if (kind < TAMRI_TOUCH_BEGAN || kind > TAMRI_COMPOSITION) return tamri_input(session.viewer, nullptr);
        // Needs a name of its own: the event only borrows the pointer, which must last through the
        // call below.
        const Text typed(env, text);
        const tamri_input_event event{static_cast<tamri_input_kind>(kind), id, x, y, typed};
        return tamri_input(session.viewer, &event);
    });
}

JNIEXPORT jboolean JNICALL Java_com_tamri_Viewer_frame(JNIEnv* env, jclass, jfloat seconds) {
    // Keeps its 0 if the call is never reached, and Java ignores the returned value when an
    // exception is pending.
    int drawn = 0;
    checked(env, [&] { return tamri_frame(session.viewer, seconds, &drawn); });
    return drawn != 0;
}

JNIEXPORT void JNICALL Java_com_tamri_Viewer_onRNMessage(JNIEnv* env, jclass, jstring text) {
    checked(env, [&] { return tamri_send(session.viewer, Text(env, text)); });
}

JNIEXPORT jboolean JNICALL Java_com_tamri_Viewer_call(JNIEnv* env, jclass, jstring name, jstring text) {
    int answer = 0;
    checked(env, [&] { return tamri_call(session.viewer, Text(env, name), Text(env, text), &answer); });
    return answer != 0;
}

}  // extern "C"
