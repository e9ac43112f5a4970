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
#     Its sources compile in batches (see nuvra_batch_test_sources below).
#   nuvra_discover_tests(<name>)
#     Registers the cases with ctest. Cases of suites whose name ends in
#     "Threaded" are labelled "threaded" (they run under both sanitizers),
#     every other case "unit" (address sanitizer only).
#   nuvra_link_after(<target> <programs or data targets...>)
#     Builds the named programs (or Data folders) before <target> links, for
#     a test or benchmark that runs them; its objects do not wait for them.

include(GoogleTest)
find_package(GTest REQUIRED)

# add_dependencies would hold back the target's every compile until the
# programs have linked, that is until most of the tree has built: a test that
# only runs a program needs it at its link, not at its compiles. A Data
# folder target names its stamp file (NUVRA_DATA_STAMP); a library passes
# the wait on to the programs that link it.
function(nuvra_link_after target)
  set(files "")
  foreach(dependency IN LISTS ARGN)
    get_target_property(stamp ${dependency} NUVRA_DATA_STAMP)
    if(stamp)
      list(APPEND files ${stamp})
    else()
      list(APPEND files $<TARGET_FILE:${dependency}>)
    endif()
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${files})
  else()
    set_property(TARGET ${target} APPEND PROPERTY INTERFACE_LINK_DEPENDS ${files})
  endif()
endfunction()

# GoogleTest's header is most of what a test source parses: every test
# program reuses one precompiled copy of it, built once per build tree (the
# programs share one set of compile flags, as GCC needs to reuse it). The
# compiler cache keeps it too, with the sloppiness scripts/build sets. Off,
# each source parses its own includes (a check that each still names all
# it uses).
# The test sources are mostly calls into the engine, which keeps its own
# optimisation: compiled at the sanitizer builds' level with line tables only,
# they build in about 40 % less time and test the same (the default preset sets
# this). GCC's maybe-uninitialized check misfires at that level on the
# standard containers' inlined copies; the engine's own sources keep it.
# The sanitizer presets compile them unoptimised: the checks double a
# source's compile time, and about half of what is left goes to optimising
# test code that runs once. The clang tree also leaves the fuzzing coverage
# out of them, as no fuzz target links a test source.
set(NUVRA_TEST_CXX_FLAGS "" CACHE STRING "Compile flags added to the test programs' sources")
separate_arguments(nuvra_test_cxx_flags UNIX_COMMAND "${NUVRA_TEST_CXX_FLAGS}")

# The clang preset (asan) turns them off: clang writes the absolute paths of
# the headers into a precompiled header, and the compiler cache hashes the
# whole file, so every source using one would miss the cache in a checkout at
# another path (a fresh clone would compile the game and the tests again).
option(NUVRA_PRECOMPILED_HEADERS "Precompile GoogleTest once for every test program" ON)

# nuvra_include_first(<target> <headers...>): without precompiled headers,
# the sources of <target> include the headers its precompiled header would
# hold, first and in order, so they compile the same either way. A header is
# "<name>" for a system header or a path.
function(nuvra_include_first target)
  foreach(header IN LISTS ARGN)
    string(REGEX REPLACE "^<(.*)>$" "\\1" header "${header}")
    target_compile_options(${target} PRIVATE "SHELL:-include ${header}")
  endforeach()
endfunction()
# The headers every test program's sources start with.
set(nuvra_test_common_headers <gtest/gtest.h> <string> <vector>)
if(NUVRA_PRECOMPILED_HEADERS)
  set(pch_source ${CMAKE_BINARY_DIR}/nuvra_test_pch.cpp)
  file(CONFIGURE OUTPUT ${pch_source} CONTENT "// The test programs' precompiled header is built with this source.\n")
  add_library(nuvra_test_pch OBJECT EXCLUDE_FROM_ALL ${pch_source})
  target_link_libraries(nuvra_test_pch PRIVATE nuvra_compile_options GTest::gtest)
  target_precompile_headers(nuvra_test_pch PRIVATE ${nuvra_test_common_headers})
  # The system headers in it test _REENTRANT, which SDL2's flags define, so
  # every test program defines it (glibc no longer changes anything for it).
  target_compile_definitions(nuvra_test_pch PRIVATE _REENTRANT)
  target_compile_options(nuvra_test_pch PRIVATE ${nuvra_test_cxx_flags})
  # clang records the header's file time in its precompiled header and
  # refuses one whose header is newer, which a copy from the compiler cache
  # always is: without the time, the cache can serve it.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(nuvra_test_pch PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
  endif()
endif()

# Most of a test source's compile time goes to the engine and game headers it
# parses, and the test programs' sources parse the same ones: compiled a few
# to a translation unit (a batch), the headers are parsed once per batch.
# Batches stay inside one area of the tests, so a new test file changes only
# its area's batches.
#
# A batch is not a list of #includes: nearly every test file keeps helpers of
# its own in an unnamed namespace (kGoldenPath, Shown, a fixture), usually
# inside the same named namespace as its neighbours, and in one translation
# unit those unnamed namespaces are one namespace, so same-named helpers
# collide. scripts/test-batch-source writes each batch at build time (a
# custom command that depends on its sources and the script): each file's
# text behind a #line marker naming the real file, with every
# `namespace {` opening a namespace of the file's own inside it and closing
# with a using-directive for it. The file's helpers then live apart from its
# neighbours', its own code finds its own names first, and code after the
# unnamed namespace still finds them; no line moves, so messages, __FILE__
# and the debugger point at the real file and line. Quoted includes of files
# beside the source are named from the root (on the include path), as the
# compiler looks beside the batch, not beside the source. A file that
# compiles alone (a batch of one, or NUVRA_BATCHED_TESTS off) is compiled as
# it stands.
#
# What can still collide is what that namespace does not enclose: names
# defined at namespace scope outside an unnamed namespace, code outside one
# using a name that two files define, a macro left defined, a using-directive
# (it reaches every later file, even from inside the file's own namespace).
# scripts/test-batch-clashes scans for those and writes Tests/TestBatches.cmake:
# files that clash never share a batch, files with different using-directives
# never share one, and a file that leaves a macro behind compiles alone. The
# markers name the files relative to the build folder (where the compiler
# runs; the compiler cache rewrites a lone source's path the same way under
# scripts/build), so a batch reads the same in every clone and the compiler
# cache serves one clone's batch to another.
option(NUVRA_BATCHED_TESTS "Compile the test programs' sources several to a translation unit" ON)
set(NUVRA_TEST_BATCH_SIZE 8 CACHE STRING "Most test sources in one batch")
include(${PROJECT_SOURCE_DIR}/Tests/TestBatches.cmake)
if(NUVRA_BATCHED_TESTS)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
endif()

function(nuvra_add_test_executable name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name})
  target_compile_options(${name} PRIVATE ${nuvra_test_cxx_flags})
  # The thread-sanitizer tree runs the threaded suites alone: it compiles
  # only the test sources that hold one (and those that hold no test: the
  # programs' own fixtures and helpers), not hundreds it would never run.
  if(NUVRA_SANITIZER STREQUAL "thread")
    cmake_language(EVAL CODE
      "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL nuvra_keep_threaded_test_sources [[${name}]])")
  endif()
  if(NUVRA_BATCHED_TESTS)
    # A batch includes its sources as headers, where GCC warns of a fixture
    # in an unnamed namespace used as a base outside it (in a source file of
    # its own the same code draws no warning).
    target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    # The folders add their sources after this call: batch them once the
    # whole tree is read (a deferred call reads its arguments when it runs,
    # so the name is written into it now).
    cmake_language(EVAL CODE
      "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL nuvra_batch_test_sources [[${name}]])")
  endif()
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL nuvra_test_paths [[${name}]])")
  target_link_libraries(${name} PRIVATE nuvra_test_main ${ARG_LIBS})
  # Every test case is a process of its own, so start-up is paid thousands
  # of times a run; a position-dependent program has no relocations left
  # for the loader to apply (in the address-sanitizer tree the checks'
  # records alone hold hundreds of thousands), a quarter of a short case's
  # time there.
  target_link_options(${name} PRIVATE -no-pie)
  if(NOT TARGET nuvra_test_pch)
    nuvra_include_first(${name} ${nuvra_test_common_headers})
  else()
    target_precompile_headers(${name} REUSE_FROM nuvra_test_pch)
    target_compile_definitions(${name} PRIVATE _REENTRANT)
    # GCC 12 reports the standard library's own string code, inlined from a
    # precompiled header, as out of bounds (false positives it keeps quiet
    # when the same header is parsed); the tests run under the address
    # sanitizer, which checks the real bounds.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${name} PRIVATE
        -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread -Wno-restrict)
    endif()
  endif()
endfunction()

# Drops the program's test sources under Tests/ that declare tests but no
# threaded suite (one whose name ends in "Threaded", as nuvra_discover_tests
# labels them).
function(nuvra_keep_threaded_test_sources target)
  get_target_property(sources ${target} SOURCES)
  if(NOT sources)
    return()
  endif()
  get_target_property(target_folder ${target} SOURCE_DIR)
  set(kept "")
  foreach(source IN LISTS sources)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${target_folder} NORMALIZE OUTPUT_VARIABLE absolute)
    if(absolute MATCHES "^${PROJECT_SOURCE_DIR}/Tests/.*\\.cpp$" AND EXISTS ${absolute})
      file(STRINGS ${absolute} declarations REGEX "(^|[^A-Za-z0-9_])(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P|INSTANTIATE_TEST_SUITE_P|TYPED_TEST_SUITE)[ \t]*\\(")
      if(declarations AND NOT declarations MATCHES "Threaded")
        continue()
      endif()
    endif()
    list(APPEND kept ${source})
  endforeach()
  # A program without a threaded suite keeps its sources: the thread step
  # never builds it, and a program of no sources would not configure.
  if(kept)
    set_property(TARGET ${target} PROPERTY SOURCES ${kept})
  endif()
endfunction()

# Replaces a test program's sources under Tests/ by batches of at most
# NUVRA_TEST_BATCH_SIZE files of one area, in path order. The area is the
# folder two levels under Tests/ (Tests/Game/World holds World/Movers too):
# narrow enough that a new file moves few batches.
function(nuvra_batch_test_sources target)
  nuvra_batch_sources(${target} ROOT Tests DEPTH 3 SIZE ${NUVRA_TEST_BATCH_SIZE}
    DIRECTORY ${CMAKE_BINARY_DIR}/Tests/batches/${target}
    CLASHES NUVRA_TEST_BATCH_CLASHES KINDS NUVRA_TEST_BATCH_KINDS
    ALONE NUVRA_UNBATCHED_TEST_SOURCES NUVRA_UNBATCHED_BY_HAND)
endfunction()

# nuvra_batch_sources(<target> ROOT <folder> DEPTH <n> SIZE <n> DIRECTORY <dir>
#                     CLASHES <list> KINDS <list> ALONE <lists...>)
# Replaces the target's sources under ROOT (every folder of the checkout
# when empty) by batches of at most SIZE files of one area, in path order,
# written into DIRECTORY. A file goes to the first open batch of its area
# holding no file it clashes with (the CLASHES and KINDS lists, below); the
# files the ALONE lists name compile alone. The area is the folder DEPTH
# levels down from the checkout's root. A file that is the target's only
# one in its area shares the area of such files of the folder above
# ("Tests/Game/+"), or it would always compile alone. A file that still ends
# alone joins the smallest batch of its area it does not clash with, full or
# not (a batch holds one more file then at most). scripts/test-batch-clashes
# pairs the files by the same areas.
function(nuvra_batch_sources target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "ROOT;DEPTH;SIZE;DIRECTORY;CLASHES;KINDS" "ALONE")
  if(NOT ARG_ROOT)
    set(root_pattern "^")
  else()
    set(root_pattern "^${ARG_ROOT}/")
  endif()
  string(REPEAT "[^/]+/" ${ARG_DEPTH} area_pattern)
  string(REGEX REPLACE "/$" "" area_pattern "^${area_pattern}")
  math(EXPR pool_depth "${ARG_DEPTH} - 1")
  string(REPEAT "[^/]+/" ${pool_depth} pool_pattern)
  string(REGEX REPLACE "/$" "" pool_pattern "^${pool_pattern}")
  set(alone "")
  foreach(list_name IN LISTS ARG_ALONE)
    list(APPEND alone ${${list_name}})
  endforeach()
  file(RELATIVE_PATH build_folder ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR})
  # An entry "a|b|c" keeps a out of every batch holding b or c (and so them
  # out of a's).
  foreach(entry IN LISTS ${ARG_CLASHES})
    string(REPLACE "|" ";" members "${entry}")
    list(POP_FRONT members first)
    list(APPEND clash_${first} ${members})
    foreach(member IN LISTS members)
      list(APPEND clash_${member} ${first})
    endforeach()
  endforeach()
  # An entry "a=kind": a shares batches only with files of the same kind (the
  # same using-directives); files not listed are of the empty kind.
  foreach(entry IN LISTS ${ARG_KINDS})
    string(FIND "${entry}" "=" at)
    string(SUBSTRING "${entry}" 0 ${at} member)
    math(EXPR at "${at} + 1")
    string(SUBSTRING "${entry}" ${at} -1 kind_${member})
  endforeach()
  get_target_property(sources ${target} SOURCES)
  # Sources added in the program's own folder are named relative to it.
  get_target_property(target_folder ${target} SOURCE_DIR)
  set(kept "")
  set(test_sources "")
  set(candidates "")
  foreach(source IN LISTS sources)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${target_folder} NORMALIZE OUTPUT_VARIABLE absolute)
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${absolute})
    # Generated sources (under the build folder) and sources with flags of
    # their own keep their own unit.
    set(own_flags "")
    foreach(property COMPILE_OPTIONS COMPILE_DEFINITIONS COMPILE_FLAGS INCLUDE_DIRECTORIES SKIP_PRECOMPILE_HEADERS)
      get_source_file_property(value ${absolute} TARGET_DIRECTORY ${target} ${property})
      if(value)
        set(own_flags TRUE)
      endif()
    endforeach()
    string(FIND "${relative}" "${build_folder}/" in_build)
    set(batchable FALSE)
    if(relative MATCHES "${root_pattern}.*\\.cpp$" AND NOT relative MATCHES "^\\.\\./"
       AND NOT in_build EQUAL 0 AND NOT own_flags)
      set(batchable TRUE)
      list(APPEND test_sources ${relative})
    endif()
    if(batchable AND NOT relative IN_LIST alone)
      list(APPEND candidates ${relative})
    else()
      list(APPEND kept ${source})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES candidates)
  foreach(relative IN LISTS candidates)
    string(REGEX MATCH "${area_pattern}" file_folder "${relative}")
    string(MAKE_C_IDENTIFIER "${file_folder}" folder_id)
    if(DEFINED count_${folder_id})
      math(EXPR count_${folder_id} "${count_${folder_id}} + 1")
    else()
      set(count_${folder_id} 1)
    endif()
  endforeach()
  set(ordered "")
  foreach(relative IN LISTS candidates)
    string(REGEX MATCH "${area_pattern}" file_folder "${relative}")
    string(MAKE_C_IDENTIFIER "${file_folder}" folder_id)
    if(count_${folder_id} EQUAL 1)
      string(REGEX MATCH "${pool_pattern}" file_folder "${relative}")
      string(APPEND file_folder "/+")
    endif()
    set(area_${relative} ${file_folder})
    list(APPEND ordered "${file_folder}|${relative}")
  endforeach()
  list(SORT ordered)
  list(TRANSFORM ordered REPLACE "^[^|]*[|]" "")
  set(candidates ${ordered})
  set(batch_count 0)
  set(folder "")
  set(kinds "")
  foreach(relative IN LISTS candidates)
    set(file_folder ${area_${relative}})
    if(NOT file_folder STREQUAL folder)
      set(folder ${file_folder})
      foreach(kind IN LISTS kinds)
        set(open_${kind} "")
      endforeach()
      set(kinds "")
    endif()
    string(MAKE_C_IDENTIFIER "k${kind_${relative}}" kind)
    list(APPEND kinds ${kind})
    set(chosen "")
    foreach(batch IN LISTS open_${kind})
      set(free TRUE)
      foreach(other IN LISTS clash_${relative})
        if(other IN_LIST files_${batch})
          set(free FALSE)
          break()
        endif()
      endforeach()
      if(free)
        set(chosen ${batch})
        break()
      endif()
    endforeach()
    if(chosen STREQUAL "")
      set(chosen ${batch_count})
      math(EXPR batch_count "${batch_count} + 1")
      list(APPEND open_${kind} ${chosen})
      set(batch_key_${chosen} "${file_folder}|${kind}")
    endif()
    list(APPEND files_${chosen} ${relative})
    list(LENGTH files_${chosen} size)
    if(size GREATER_EQUAL ARG_SIZE)
      list(REMOVE_ITEM open_${kind} ${chosen})
    endif()
  endforeach()
  # The files left alone: each to the smallest batch of its area and kind it
  # clashes with nothing in, up to one file over the size.
  if(batch_count GREATER 0)
    math(EXPR last "${batch_count} - 1")
    foreach(single RANGE ${last})
      list(LENGTH files_${single} size)
      if(NOT size EQUAL 1)
        continue()
      endif()
      set(chosen "")
      set(chosen_size 0)
      foreach(batch RANGE ${last})
        list(LENGTH files_${batch} size)
        if(size LESS 2 OR size GREATER ARG_SIZE
           OR NOT batch_key_${batch} STREQUAL batch_key_${single}
           OR (NOT chosen STREQUAL "" AND size GREATER_EQUAL chosen_size))
          continue()
        endif()
        set(free TRUE)
        foreach(other IN LISTS clash_${files_${single}})
          if(other IN_LIST files_${batch})
            set(free FALSE)
            break()
          endif()
        endforeach()
        if(free)
          set(chosen ${batch})
          set(chosen_size ${size})
        endif()
      endforeach()
      if(NOT chosen STREQUAL "")
        list(APPEND files_${chosen} ${files_${single}})
        set(files_${single} "")
      endif()
    endforeach()
  endif()
  set(batch_dir ${ARG_DIRECTORY})
  # The target's batchable sources, for scripts/test-batch-clashes to scan.
  list(REMOVE_DUPLICATES test_sources)
  list(JOIN test_sources "\n" listing)
  file(CONFIGURE OUTPUT ${batch_dir}/sources.txt CONTENT "${listing}\n")
  set(batch_sources "")
  # The root as the compiler, run from the build folder, names it.
  file(RELATIVE_PATH seen_root ${CMAKE_BINARY_DIR} ${PROJECT_SOURCE_DIR})
  if(seen_root STREQUAL "")
    set(seen_root ".")
  endif()
  if(batch_count GREATER 0)
    math(EXPR last "${batch_count} - 1")
    foreach(batch RANGE ${last})
      list(LENGTH files_${batch} size)
      if(size EQUAL 0)
        continue()
      elseif(size EQUAL 1)
        list(APPEND batch_sources ${PROJECT_SOURCE_DIR}/${files_${batch}})
        continue()
      endif()
      set(batch_file ${batch_dir}/batch_${batch}.cpp)
      set(depends "")
      foreach(relative IN LISTS files_${batch})
        list(APPEND depends ${PROJECT_SOURCE_DIR}/${relative})
      endforeach()
      add_custom_command(OUTPUT ${batch_file}
        COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/test-batch-source
          ${batch_file} ${PROJECT_SOURCE_DIR} ${seen_root} ${files_${batch}}
        DEPENDS ${depends} ${PROJECT_SOURCE_DIR}/scripts/test-batch-source
        COMMENT "Writing source batch ${target}/batch_${batch}.cpp"
        VERBATIM)
      list(APPEND batch_sources ${batch_file})
    endforeach()
  endif()
  # A custom command's rule belongs to the targets of its own folder, and this
  # call runs in the root's: a target here writes the batches, and the
  # program waits for it.
  if(batch_sources)
    set(written ${batch_sources})
    list(FILTER written INCLUDE REGEX "^${batch_dir}/")
    if(written)
      add_custom_target(${target}_batches DEPENDS ${written})
      add_dependencies(${target} ${target}_batches)
    endif()
  endif()
  # Batches an earlier configuration wrote and this one does not use.
  file(GLOB stale ${batch_dir}/batch_*.cpp)
  list(REMOVE_ITEM stale ${batch_sources})
  if(stale)
    file(REMOVE ${stale})
  endif()
  set_property(TARGET ${target} PROPERTY SOURCES ${kept} ${batch_sources})
endfunction()

# A test program's definitions that name a file of the checkout or the build
# ("NAME=\"/path\"", a path or a program, several joined by '|') name it
# relative to the program's own folder instead, where the test main runs
# (and where the tests leave their pictures and sounds). An absolute path
# would make every compile line of the program differ between clones, and a
# fresh clone (CI's) would rebuild the program from scratch; this relative
# one reads the same in every clone whose build folders sit where the
# presets put them.
function(nuvra_test_paths target)
  get_target_property(definitions ${target} COMPILE_DEFINITIONS)
  if(NOT definitions)
    return()
  endif()
  set(rewritten "")
  foreach(definition IN LISTS definitions)
    if(definition MATCHES "^([A-Za-z0-9_]+)=\"(.*)\"$")
      set(macro ${CMAKE_MATCH_1})
      string(REPLACE "|" ";" paths "${CMAKE_MATCH_2}")
      set(relative_paths "")
      set(changed FALSE)
      foreach(path IN LISTS paths)
        string(FIND "${path}" "${PROJECT_SOURCE_DIR}/" under_root)
        if(path STREQUAL PROJECT_SOURCE_DIR OR under_root EQUAL 0 OR path MATCHES "^\\$<TARGET_FILE")
          set(path "$<PATH:RELATIVE_PATH,${path},$<TARGET_FILE_DIR:${target}>>")
          set(changed TRUE)
        endif()
        list(APPEND relative_paths "${path}")
      endforeach()
      if(changed)
        list(JOIN relative_paths "|" joined)
        set(definition "${macro}=\"${joined}\"")
      endif()
    endif()
    list(APPEND rewritten "${definition}")
  endforeach()
  set_property(TARGET ${target} PROPERTY COMPILE_DEFINITIONS "${rewritten}")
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

# Mesa's software rasteriser starts one thread per core of the machine in
# every process that renders, whatever the process's affinity or its slot in
# ctest. The test steps keep every core busy with one test per slot, so those
# threads add only switching and sharing (one docs shard alone on four cores
# took about a quarter more processor time with them than with one; twelve
# shards two at a time on two cores 3 % more). The game, player and tool
# processes the render tests start inherit this count (the in-process
# fixtures set their own); the frames are the same for any count. Players
# keep Mesa's own default: nothing outside the tests sets it.
set(NUVRA_TEST_RASTERIZER_ENVIRONMENT "LP_NUM_THREADS=1")

# Discovers each (<gtest filter> <processors>) pair of PAIRS as entries of
# their own with that many of ctest's slots, with the label (and the
# environment, when one is given); FILTERS names the variable that receives
# the pairs' filters joined by ":"; PROPERTIES adds test properties of the
# caller's.
function(nuvra_discover_wide_cases name)
  cmake_parse_arguments(PARSE_ARGV 1 wide "" "LIST;LABEL;ENVIRONMENT;FILTERS" "PAIRS;PROPERTIES")
  set(properties LABELS ${wide_LABEL} TIMEOUT 300 ${wide_PROPERTIES})
  if(wide_ENVIRONMENT)
    list(APPEND properties ENVIRONMENT "${wide_ENVIRONMENT}")
  endif()
  set(filters "")
  list(LENGTH wide_PAIRS words)
  set(index 0)
  while(index LESS words)
    math(EXPR next "${index} + 1")
    list(GET wide_PAIRS ${index} filter)
    list(GET wide_PAIRS ${next} processors)
    list(APPEND filters "${filter}")
    gtest_discover_tests(${name}
      TEST_FILTER "${filter}"
      TEST_LIST ${wide_LIST}${index}
      NO_PRETTY_VALUES
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      PROPERTIES ${properties} PROCESSORS ${processors})
    math(EXPR index "${index} + 2")
  endwhile()
  list(JOIN filters ":" joined)
  set(${wide_FILTERS} "${joined}" PARENT_SCOPE)
endfunction()

#   nuvra_discover_render_tests(<name>)
#     As nuvra_discover_tests for a binary that also renders through Mesa:
#     cases of suites whose name ends in "Render" are labelled "render" and
#     run in the default preset only (Mesa's own allocations read as leaks to
#     the address sanitizer and its JIT confuses the thread sanitizer); the
#     other cases are "unit".
#   nuvra_discover_render_tests(<name> WIDE <gtest filter> <processors> [<filter> <processors>...])
#     As above, but the render cases each filter names run several things at
#     once: ctest gives each of them that many of its slots.
#   nuvra_discover_render_tests(<name> ... WIDE_UNIT <gtest filter> <processors> [...])
#     The same for cases that are not render cases (they keep the "unit"
#     label and run in every preset).
#   nuvra_discover_render_tests(<name> ... APART <gtest filter>)
#     The render cases the filter names are left to the caller, who
#     discovers them with properties of their own (a ctest fixture).
#   nuvra_discover_render_tests(<name> ... COST <cost>)
#     The render cases are long (whole game runs): ctest starts them before
#     the cases of lower cost. A fresh build has no timings of its own to
#     order its cases by, and without this they start in the order they are
#     listed, last, and run on with the other cores idle.
function(nuvra_discover_render_tests name)
  cmake_parse_arguments(PARSE_ARGV 1 discover "" "APART;COST" "WIDE;WIDE_UNIT")
  set(cost "")
  if(discover_COST)
    set(cost COST ${discover_COST})
  endif()
  nuvra_discover_wide_cases(${name} LIST ${name}_wide LABEL render FILTERS wide_render
    ENVIRONMENT "${NUVRA_TEST_RASTERIZER_ENVIRONMENT}" PROPERTIES ${cost} PAIRS ${discover_WIDE})
  set(render_filter "*Render.*:*Render/*")
  set(left_out ${discover_APART})
  if(wide_render)
    list(APPEND left_out "${wide_render}")
  endif()
  if(left_out)
    list(JOIN left_out ":" left_out)
    string(APPEND render_filter "-${left_out}")
  endif()
  gtest_discover_tests(${name}
    TEST_FILTER "${render_filter}"
    TEST_LIST ${name}_render
    NO_PRETTY_VALUES
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS render TIMEOUT 300 ENVIRONMENT "${NUVRA_TEST_RASTERIZER_ENVIRONMENT}" ${cost})
  nuvra_discover_wide_cases(${name} LIST ${name}_wide_unit LABEL unit FILTERS wide_unit PAIRS ${discover_WIDE_UNIT})
  set(plain_filter "-*Render.*:*Render/*")
  if(wide_unit)
    string(APPEND plain_filter ":${wide_unit}")
  endif()
  gtest_discover_tests(${name}
    TEST_FILTER "${plain_filter}"
    TEST_LIST ${name}_plain
    NO_PRETTY_VALUES
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "unit" TIMEOUT 300)
endfunction()
