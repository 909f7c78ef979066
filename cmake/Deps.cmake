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

# ICU, SQLite and pugixml for the libraries that use them: zv_icu, zv_sqlite, zv_pugixml.
add_library(zv_icu INTERFACE)
add_library(zv_sqlite INTERFACE)
add_library(zv_pugixml INTERFACE)
if(ZV_STATIC_DEPS)
  foreach(name icui18n icuuc icudata sqlite3)
    find_library(ZV_${name}_ARCHIVE NAMES lib${name}.a REQUIRED)
  endforeach()
  # In link order: i18n needs uc, uc needs its data.
  target_link_libraries(zv_icu INTERFACE ${ZV_icui18n_ARCHIVE} ${ZV_icuuc_ARCHIVE} ${ZV_icudata_ARCHIVE}
    ${CMAKE_DL_LIBS} Threads::Threads m)
  target_include_directories(zv_icu INTERFACE $<TARGET_PROPERTY:ICU::uc,INTERFACE_INCLUDE_DIRECTORIES>)
  find_package(ZLIB REQUIRED)
  target_link_libraries(zv_sqlite INTERFACE ${ZV_sqlite3_ARCHIVE} ZLIB::ZLIB ${CMAKE_DL_LIBS} Threads::Threads m)
  target_include_directories(zv_sqlite INTERFACE $<TARGET_PROPERTY:SQLite::SQLite3,INTERFACE_INCLUDE_DIRECTORIES>)
  target_link_libraries(zv_pugixml INTERFACE pugixml::static)
else()
  target_link_libraries(zv_icu INTERFACE ICU::uc ICU::i18n ICU::data)
  target_link_libraries(zv_sqlite INTERFACE SQLite::SQLite3)
  target_link_libraries(zv_pugixml INTERFACE pugixml::pugixml)
endif()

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
