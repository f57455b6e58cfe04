// Under LeakSanitizer, leaks from inside libraries that are not ours are
// suppressed by the library's name; leaks in our code are not.
// - SDL opens a connection to the session's message bus (D-Bus) as its video
//   starts on a display, for the screen saver and the input methods, and the
//   SDL of this system (2.26) leaves it open at its quit: what libdbus
//   allocated for it stays, about a kilobyte, at the end of every run on a
//   display. (SDL 2.30 would close it at the quit when asked by a hint.)
// Each program that starts SDL's video or Qt on a display compiles this file
// in (TK_TSAN_OPTIONS, with the ThreadSanitizer suppressions); the libraries
// leave it out, so that it is defined once.
// What was suppressed is not listed at the end: the list would be written to
// the standard error stream as the process ends, and one that nobody reads (a
// full pipe) would hold the end there; a leak of ours is still reported.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so.3\n";
}

extern "C" const char* __lsan_default_options()
{
    return "print_suppressions=0";
}
#endif
