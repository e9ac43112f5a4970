# Compiler settings shared by every Nuvra target.
#
# Floating point: SSE only, no contraction into fused multiply-add, never fast
# math, never -march=native: single-precision formulas are compared exactly in
# tests, so every machine must round the same way.

find_program(NUVRA_CCACHE ccache)
if(NUVRA_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${NUVRA_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${NUVRA_CCACHE})
endif()

# Every test program links most of the engine statically, so debug
# information is most of what the build trees hold on disk: it is written
# compressed, in objects and in linked programs alike (debuggers and the
# sanitizers' symbolizers read it as it is).
add_compile_options(-gz)
add_link_options(LINKER:--compress-debug-sections=zlib)

# Links are most of a build whose objects come from the compiler cache: over
# a hundred test programs each link most of the engine statically. A
# parallel linker does each in a fraction of the default one's time.
find_program(NUVRA_MOLD mold)
if(NUVRA_MOLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=mold" NUVRA_LINKER_MOLD)
  if(NUVRA_LINKER_MOLD)
    add_link_options(-fuse-ld=mold)
  endif()
endif()

# A link of a test or benchmark program holds most of the engine's objects
# and their debug information in memory, several gigabytes with mold, which
# also uses every core on its own: links run in a pool of their own, one for
# each 4 GiB of memory (at least one, at most one a core), so a build of many
# programs on a many-core machine cannot run out of memory while its
# compiles still fill the cores. NUVRA_LINK_JOBS sets the pool's size.
if(CMAKE_GENERATOR MATCHES "Ninja")
  cmake_host_system_information(RESULT nuvra_memory_mib QUERY TOTAL_PHYSICAL_MEMORY)
  cmake_host_system_information(RESULT nuvra_cores QUERY NUMBER_OF_LOGICAL_CORES)
  math(EXPR nuvra_default_link_jobs "${nuvra_memory_mib} / 4096")
  if(nuvra_default_link_jobs LESS 1)
    set(nuvra_default_link_jobs 1)
  elseif(nuvra_default_link_jobs GREATER nuvra_cores)
    set(nuvra_default_link_jobs ${nuvra_cores})
  endif()
  set(NUVRA_LINK_JOBS ${nuvra_default_link_jobs} CACHE STRING "Most links run at once (Ninja)")
  set_property(GLOBAL APPEND PROPERTY JOB_POOLS nuvra_link=${NUVRA_LINK_JOBS})
  set(CMAKE_JOB_POOL_LINK nuvra_link)
endif()

add_library(nuvra_compile_options INTERFACE)
target_compile_options(nuvra_compile_options INTERFACE
  -Wall -Wextra -Wno-unused-parameter
  -ffp-contract=off -fno-fast-math
  $<$<STREQUAL:${CMAKE_SYSTEM_PROCESSOR},x86_64>:-mcx16>
  -fno-omit-frame-pointer)
if(NUVRA_WERROR)
  target_compile_options(nuvra_compile_options INTERFACE -Werror)
endif()

if(NUVRA_FUZZ AND NOT (NUVRA_SANITIZER STREQUAL "address" AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang"))
  message(FATAL_ERROR "NUVRA_FUZZ needs clang and NUVRA_SANITIZER=address (the asan preset)")
endif()
if(NUVRA_SANITIZER STREQUAL "address" AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # clang compiles the address and undefined-behaviour checks in about two
  # thirds of g++'s time (g++'s undefined-behaviour checks alone add over
  # half to its address-sanitizer compile), so this tree is clang's.
  # With NUVRA_FUZZ every library also carries libFuzzer's coverage, so the
  # fuzz targets link the same objects the tests run instead of a tree of
  # their own; only the fuzz targets link its driver (-fsanitize=fuzzer),
  # other programs keep their own main and the sanitizer runtime's no-op
  # coverage hooks.
  # Corrupt input must end in a report, so undefined behaviour stops the run.
  # clang also warns of unused constants, which g++ (the build every
  # change is checked with) does not; the two builds keep one warning set.
  # clang 14's function-type check cannot lay out the split parts of some
  # coroutines ("Cannot represent a difference across sections"), and the
  # game's routines are coroutines, so that one check (which g++ does not
  # have at all) is left out.
  if(NUVRA_FUZZ)
    set(nuvra_address_checks fuzzer-no-link,address,undefined)
  else()
    set(nuvra_address_checks address,undefined)
  endif()
  # Data sections of their own let a link gather the checks' records apart
  # from the program's statics (nuvra_gather_sanitizer_records).
  target_compile_options(nuvra_compile_options INTERFACE
    -fsanitize=${nuvra_address_checks} -fno-sanitize=function -fno-sanitize-recover=undefined
    -Wno-unused-const-variable -fdata-sections)
  target_link_options(nuvra_compile_options INTERFACE -fsanitize=address,undefined)
  target_compile_definitions(nuvra_compile_options INTERFACE NUVRA_ADDRESS_SANITIZER=1)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=lld" NUVRA_LINKER_LLD)
  if(NOT NUVRA_LINKER_LLD)
    message(STATUS "lld not found: the collector scans the sanitizers' records as static data")
  endif()
elseif(NUVRA_SANITIZER STREQUAL "address")
  # Every checked operation leaves a record in writable static data (over a
  # hundred megabytes in a test program), which the collector would scan as
  # roots on every collection. Data sections of their own let a link gather
  # those records apart (nuvra_gather_sanitizer_records).
  target_compile_options(nuvra_compile_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fdata-sections)
  target_link_options(nuvra_compile_options INTERFACE -fsanitize=address,undefined)
  target_compile_definitions(nuvra_compile_options INTERFACE NUVRA_ADDRESS_SANITIZER=1)
elseif(NUVRA_SANITIZER STREQUAL "thread")
  # g++ and clang compile the thread checks in about the same time; the
  # thread tree stays with g++, the compiler of the default build.
  target_compile_options(nuvra_compile_options INTERFACE -fsanitize=thread)
  target_link_options(nuvra_compile_options INTERFACE -fsanitize=thread)
  target_compile_definitions(nuvra_compile_options INTERFACE NUVRA_THREAD_SANITIZER=1)
elseif(NOT NUVRA_SANITIZER STREQUAL "")
  message(FATAL_ERROR "NUVRA_SANITIZER must be empty, address or thread")
endif()

# nuvra_gather_sanitizer_records(<target>): in the address-sanitizer build,
# links <target> so that the sanitizers' own static data sits in output
# sections (cmake/SanitizerRecords.ld) that the collector leaves out of its
# static roots: the records the compiler writes for every checked operation
# and every instrumented global, and, where the runtime is linked into the
# program (clang), the runtime's own state. They hold source positions, type
# descriptions, addresses of globals and the runtime's bookkeeping, never a
# managed reference, yet they are most of a test program's static data:
# without this a collection scans them all, which makes the programs that
# run their tests again collecting before every allocation spend nearly all
# their time there. The script needs a linker that takes a section layout
# (the parallel one the tree links with takes none): the GNU linker for g++,
# lld for clang. Only those programs are linked this way.
function(nuvra_gather_sanitizer_records target)
  if(NOT NUVRA_SANITIZER STREQUAL "address")
    return()
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set(linker bfd)
  elseif(NUVRA_LINKER_LLD)
    set(linker lld)
  else()
    return()
  endif()
  target_link_options(${target} PRIVATE -fuse-ld=${linker}
    "LINKER:-T,${PROJECT_SOURCE_DIR}/cmake/SanitizerRecords.ld")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/SanitizerRecords.ld)
endfunction()
