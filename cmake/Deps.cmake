# Third-party libraries, all from Debian packages installed by tools/setup.sh.
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(GTest REQUIRED)

find_package(ICU REQUIRED COMPONENTS uc i18n data)
find_package(simdjson REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(pugixml REQUIRED)
find_package(spdlog REQUIRED)
find_package(SQLite3 REQUIRED)

# The executables' allocator (outside sanitizer builds, which bring their own).
if(ZV_MIMALLOC)
  find_package(mimalloc 2 REQUIRED)
endif()

find_package(nlohmann_json QUIET)
find_package(benchmark QUIET)

# cpp-httplib: Debian ships it as a compiled library with its header (target zv_httplib).
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
add_library(zv_httplib INTERFACE)
target_link_libraries(zv_httplib INTERFACE PkgConfig::HTTPLIB OpenSSL::SSL OpenSSL::Crypto Threads::Threads)

pkg_check_modules(CAIRO QUIET IMPORTED_TARGET cairo)
pkg_check_modules(PANGO QUIET IMPORTED_TARGET pangocairo)
pkg_check_modules(LIBPNG QUIET IMPORTED_TARGET libpng)
find_package(JPEG QUIET)
pkg_check_modules(PANGOFT2 QUIET IMPORTED_TARGET pangoft2)

# SDL2 for the window host.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
