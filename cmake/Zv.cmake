# zv_library(<target> [DEPS <libs...>] [EXCLUDE <sub-folders...>] [SEPARATE <files...>])
# A static library from every .cpp in the calling folder (and sub-folders), except those under
# the EXCLUDE sub-folders (which build libraries of their own). SEPARATE files (paths from the
# calling folder) stay out of the unity batches: their file-local names clash with another file's.
# Its include root is the repository root, so headers are included as "os/base/Value.h".
function(zv_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS;EXCLUDE;SEPARATE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(folder ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${folder}/")
  endforeach()
  if(NOT sources)  # a module whose first file is still to come
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp "")
    set(sources ${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp)
  endif()
  add_library(${target} STATIC ${sources})
  zv_separate(${ARG_SEPARATE})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# zv_separate(<files...>)
# Compiles the calling folder's files (paths from it) each on its own in a unity build.
function(zv_separate)
  if(ARGN)
    set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
endfunction()

# zv_test(<target> [DEPS <libs...>] [SEPARATE <files...>])
# One GoogleTest executable from every .cpp in the calling folder, registered with CTest.
function(zv_test target)
  cmake_parse_arguments(ARG "" "" "DEPS;SEPARATE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  zv_separate(${ARG_SEPARATE})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock)
  # The headers nearly every test includes, parsed once per executable.
  target_precompile_headers(${target} PRIVATE <gtest/gtest.h> <functional> <map> <memory> <optional> <string>
                            <vector>)
  if(TARGET os_testing)
    target_link_libraries(${target} PRIVATE os_testing_main backend_testing)
  else()
    target_link_libraries(${target} PRIVATE GTest::gtest_main)
  endif()
  add_test(NAME ${target} COMMAND ${target} --gtest_brief=1)
  set_tests_properties(${target} PROPERTIES TIMEOUT 300
    ENVIRONMENT "ZV_SOURCE_DIR=${CMAKE_SOURCE_DIR};ASAN_OPTIONS=detect_leaks=1:abort_on_error=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endfunction()

# zv_fuzz(<name> <source> DEPS <libs...> CORPUS <dir>)
# With ZV_FUZZ: a libFuzzer binary. Otherwise: a replay binary that runs the target over its
# seed corpus, registered with CTest.
function(zv_fuzz name source)
  cmake_parse_arguments(ARG "" "CORPUS" "DEPS" ${ARGN})
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  if(ZV_FUZZ)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    target_link_libraries(${name} PRIVATE zv_fuzz_replay)
    add_test(NAME ${name} COMMAND ${name} ${ARG_CORPUS})
  endif()
endfunction()

# zv_allocator(<target>)
# Links an executable with mimalloc, which then serves every allocation of the process. Many
# small, short-lived allocations (Value trees, texts) are several times cheaper than with glibc.
function(zv_allocator target)
  if(ZV_MIMALLOC)
    target_link_libraries(${target} PRIVATE -Wl,--push-state,--no-as-needed mimalloc -Wl,--pop-state)
  endif()
endfunction()

# zv_scenarios(<test name>)
# The calling folder's scenarios/ walked in the application against a fixture back end of its
# own, each snapshot they name compared with its reference in scenarios/reference/.
function(zv_scenarios name)
  if(NOT (TARGET zemvale AND TARGET zemvale-backend))
    return()
  endif()
  add_test(NAME ${name}
           COMMAND ${CMAKE_SOURCE_DIR}/tests/app/shell/scenarios/check.sh $<TARGET_FILE:zemvale>
                   $<TARGET_FILE:zemvale-backend> ${CMAKE_CURRENT_SOURCE_DIR}/scenarios
                   ${CMAKE_CURRENT_BINARY_DIR}/scenario-snapshots $<TARGET_FILE:zv-snapshot-compare>)
  set_tests_properties(${name} PROPERTIES TIMEOUT 300)
endfunction()
