// GLib replaces its table of quarks by a larger one when it fills up and keeps the old one alive
// on purpose for readers without a lock: once GStreamer's plugins have registered their names
// (the video export, the sounds), that first table shows as a leak of GLib's own when the
// process ends under LeakSanitizer. A program that uses GStreamer includes this header in
// exactly one of its sources; without the sanitizer it adds nothing.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define QUILLET_GLIB_LEAK_SUPPRESSION 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILLET_GLIB_LEAK_SUPPRESSION 1
#endif
#endif

#ifdef QUILLET_GLIB_LEAK_SUPPRESSION
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libglib-2.0.so\n";
}
#endif
