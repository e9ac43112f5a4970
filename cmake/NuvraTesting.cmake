# Test helpers. Every test executable links the shared test main
# (Tests/Support), which runs the whole binary inside
# RuntimeInitialize/RuntimeCleanup. Each test case becomes its own ctest entry
# and so its own process.
#
#   nuvra_add_test_executable(<name> LIBS <libs...>)
#     Declares a GoogleTest executable; the per-folder CMakeLists.txt files
#     add sources with target_sources(<name> PRIVATE ...).
#   nuvra_discover_tests(<name>)
#     Registers the cases with ctest. Cases of suites whose name ends in
#     "Threaded" are labelled "threaded" (they run under both sanitizers),
#     every other case "unit" (address sanitizer only).

include(GoogleTest)
find_package(GTest REQUIRED)

function(nuvra_add_test_executable name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name})
  target_link_libraries(${name} PRIVATE nuvra_test_main ${ARG_LIBS})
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
