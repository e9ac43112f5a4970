# The libraries' sources compile in batches, several files to a translation
# unit, as the test programs' do (see nuvra_batch_sources in
# cmake/NuvraTesting.cmake): most of a source's compile time goes to the
# headers it parses, and the files of one folder parse nearly the same ones.
# A batch holds files of one area (<top>/<next>, Game/Combat say), so an
# edit rebuilds only its batch. The same writer keeps each file's unnamed
# namespaces apart from its neighbours'; scripts/test-batch-clashes finds
# what it cannot (a name two files define or one uses from the other, a
# using-directive, a macro left defined) and writes cmake/SourceBatches.cmake.
# Off, each source compiles alone (the build then checks that each source
# includes all it uses).
option(NUVRA_BATCHED_SOURCES "Compile the libraries' sources several to a translation unit" ON)
set(NUVRA_SOURCE_BATCH_SIZE 16 CACHE STRING "Most library sources in one batch")
include(${PROJECT_SOURCE_DIR}/cmake/SourceBatches.cmake OPTIONAL)
if(NUVRA_BATCHED_SOURCES)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
endif()

# The libraries batched: those of more than a few sources. The call is
# deferred to the end of the root folder, when every folder has added its
# sources.
set(NUVRA_BATCHED_LIBRARIES
  nuvra_game nuvra_graphics nuvra_scripting_api nuvra_animation nuvra_lighting nuvra_engine
  nuvra_player nuvra_base nuvra_shell nuvra_kite nuvra_particles nuvra_scripting nuvra_vorpex
  nuvra_network nuvra_files nuvra_joyline nuvra_physics nuvra_gles nuvra_assets nuvra_text
  nuvra_audio nuvra_imgui nuvra_datawriter_classes nuvra_datawriter nuvra_sample_scripts
  nuvra_physicskit nuvra_audiokit nuvra_netpeer nuvra_gikit nuvra_proceduralkit nuvra_physics2d
  nuvra_graphics_bindings nuvra_eventaudio nuvra_eventaudio_integration nuvra_waypath
  nuvra_waypath_search nuvra_video nuvra_video_media nuvra_video_clip nuvra_social
  nuvra_social_service nuvra_fuzz_fixtures)

function(nuvra_batch_library_sources)
  foreach(target IN LISTS NUVRA_BATCHED_LIBRARIES)
    if(NOT TARGET ${target})
      continue()
    endif()
    nuvra_batch_sources(${target} ROOT "" DEPTH 2 SIZE ${NUVRA_SOURCE_BATCH_SIZE}
      DIRECTORY ${CMAKE_BINARY_DIR}/batches/${target}
      CLASHES NUVRA_SOURCE_BATCH_CLASHES KINDS NUVRA_SOURCE_BATCH_KINDS
      ALONE NUVRA_UNBATCHED_SOURCES NUVRA_UNBATCHED_SOURCES_BY_HAND)
    # A batch holds its files as text after the first, where GCC warns of a
    # class of the file's unnamed namespace used in a member or base of a
    # class outside it (in a source file of its own the same code draws no
    # warning).
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endforeach()
endfunction()
if(NUVRA_BATCHED_SOURCES)
  cmake_language(DEFER CALL nuvra_batch_library_sources)
endif()
