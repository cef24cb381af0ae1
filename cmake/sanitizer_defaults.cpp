// Linked into every sanitized program, so that it needs nothing in its environment.

/// These libraries keep their caches until the process ends.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}

extern "C" __attribute__((visibility("default"))) const char* __lsan_default_options() {
    return "print_suppressions=0";
}

/// FFmpeg's threads share buffers by atomic counts, and the stand-in server's share statics by atomic guards.
/// The sanitizer cannot see either in a library that was built without it, nor the C library's lock on the time zone.
extern "C" __attribute__((visibility("default"))) const char* __tsan_default_suppressions() {
    return "called_from_lib:libavutil.so\ncalled_from_lib:libavcodec.so\ncalled_from_lib:libcpp-httplib.so\n"
           "race:tzset_internal\n";
}

/// Libraries stay loaded. What a graphics driver still holds when it is unloaded would count as a leak of nobody's.
extern "C" __attribute__((visibility("default"))) int dlclose(void*) {
    return 0;
}
