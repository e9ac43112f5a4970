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
