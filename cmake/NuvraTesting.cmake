# Test helpers. Every test executable links the shared test main
# (Tests/Support), which runs the whole binary inside
# RuntimeInitialize/RuntimeCleanup. Each test case becomes its own ctest entry
# and so its own process.
#
#   nuvra_add_test_executable(<name> LIBS <libs...>)
#     Declares a GoogleTest executable; the per-folder CMakeLists.txt files
#     add sources with target_sources(<name> PRIVATE ...).
#     Its sources share the test programs' one precompiled header
#     (GoogleTest and the standard headers it brings; see below).
#   nuvra_discover_tests(<name>)
#     Registers the cases with ctest. Cases of suites whose name ends in
#     "Threaded" are labelled "threaded" (they run under both sanitizers),
#     every other case "unit" (address sanitizer only).

include(GoogleTest)
find_package(GTest REQUIRED)

# GoogleTest's header is most of what a test source parses: every test
# program reuses one precompiled copy of it, built once per build tree (the
# programs share one set of compile flags, as GCC needs to reuse it). The
# compiler cache keeps it too, with the sloppiness scripts/build sets. Off,
# each source parses its own includes (a check that each still names all
# it uses).
option(NUVRA_PRECOMPILED_HEADERS "Precompile GoogleTest once for every test program" ON)
if(NUVRA_PRECOMPILED_HEADERS)
  set(pch_source ${CMAKE_BINARY_DIR}/nuvra_test_pch.cpp)
  file(CONFIGURE OUTPUT ${pch_source} CONTENT "// The test programs' precompiled header is built with this source.\n")
  add_library(nuvra_test_pch OBJECT EXCLUDE_FROM_ALL ${pch_source})
  target_link_libraries(nuvra_test_pch PRIVATE nuvra_compile_options GTest::gtest)
  target_precompile_headers(nuvra_test_pch PRIVATE <gtest/gtest.h> <string> <vector>)
  # The system headers in it test _REENTRANT, which SDL2's flags define, so
  # every test program defines it (glibc no longer changes anything for it).
  target_compile_definitions(nuvra_test_pch PRIVATE _REENTRANT)
endif()

function(nuvra_add_test_executable name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name})
  target_link_libraries(${name} PRIVATE nuvra_test_main ${ARG_LIBS})
  if(TARGET nuvra_test_pch)
    target_precompile_headers(${name} REUSE_FROM nuvra_test_pch)
    target_compile_definitions(${name} PRIVATE _REENTRANT)
    # GCC 12 reports the standard library's own string code, inlined from a
    # precompiled header, as out of bounds (false positives it keeps quiet
    # when the same header is parsed); the tests run under the address
    # sanitizer, which checks the real bounds.
    target_compile_options(${name} PRIVATE
      -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread -Wno-restrict)
  endif()
endfunction()

function(nuvra_discover_tests name)
  gtest_discover_tests(${name}
    TEST_FILTER "*Threaded.*"
    TEST_LIST ${name}_threaded
    NO_PRETTY_VALUES
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS threaded TIMEOUT 300)
  gtest_discover_tests(${name}
    TEST_FILTER "-*Threaded.*"
    TEST_LIST ${name}_plain
    NO_PRETTY_VALUES
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "unit" TIMEOUT 300)
endfunction()

#   nuvra_discover_render_tests(<name>)
#     As nuvra_discover_tests for a binary that also renders through Mesa:
#     cases of suites whose name ends in "Render" are labelled "render" and
#     run in the default preset only (Mesa's own allocations read as leaks to
#     the address sanitizer and its JIT confuses the thread sanitizer); the
#     other cases are "unit".
function(nuvra_discover_render_tests name)
  gtest_discover_tests(${name}
    TEST_FILTER "*Render.*:*Render/*"
    TEST_LIST ${name}_render
    NO_PRETTY_VALUES
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS render TIMEOUT 300)
  gtest_discover_tests(${name}
    TEST_FILTER "-*Render.*:*Render/*"
    TEST_LIST ${name}_plain
    NO_PRETTY_VALUES
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "unit" TIMEOUT 300)
endfunction()
