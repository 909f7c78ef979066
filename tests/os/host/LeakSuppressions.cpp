// SDL's display and message-bus libraries keep their caches for the life of the process; the
// leak checker of sanitizer builds would report them at exit. This list replaces the graphics
// library's weak one, so it carries those entries too.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZV_HOST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ZV_HOST_ASAN 1
#endif
#ifdef ZV_HOST_ASAN
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libpangoft2-1.0.so\nleak:libpango-1.0.so\nleak:libpangocairo-1.0.so\n"
           "leak:libharfbuzz.so\nleak:libcairo.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\n"
           "leak:libdbus-1.so\nleak:libX11.so\nleak:libSDL2-2.0.so\nleak:libxcb.so\n";
}
#endif
