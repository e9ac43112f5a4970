# Shader texts compiled into a library: graphics start-up and the UI toolkit
# pack their shaders from Vornish texts and GLSL ES sources at first use, so
# no content document is needed for them.
#
#   nuvra_embed_shader_texts(TARGET <library> FOLDER <folder of the files>
#     HEADER <header declaring the array> ARRAY <array name> COUNT <count name>
#     OUTPUT <generated file name> FILES <file names...>)
#
# Writes, in the current binary folder, a source defining
# `const ShaderSourceFile <array>[]` (file name, text) and
# `const size_t <count>` in namespace Nuvra, and adds it to the target. The
# generated file changes only when a text does (CMake runs again then).
function(nuvra_embed_shader_texts)
  cmake_parse_arguments(ARG "" "TARGET;FOLDER;HEADER;ARRAY;COUNT;OUTPUT" "FILES" ${ARGN})
  set(entries "")
  foreach(file IN LISTS ARG_FILES)
    set(path ${ARG_FOLDER}/${file})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
    file(READ ${path} text)
    string(APPEND entries "    {\"${file}\", R\"nuvra_text(${text})nuvra_text\"},\n")
  endforeach()
  file(RELATIVE_PATH from ${PROJECT_SOURCE_DIR} ${ARG_FOLDER})
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${ARG_OUTPUT})
  file(WRITE ${source}.new
    "// Generated from ${from} by cmake/NuvraShaderTexts.cmake.\n"
    "#include \"${ARG_HEADER}\"\n\n"
    "namespace Nuvra\n{\n"
    "const ShaderSourceFile ${ARG_ARRAY}[] = {\n${entries}};\n"
    "const size_t ${ARG_COUNT} = sizeof(${ARG_ARRAY}) / sizeof(${ARG_ARRAY}[0]);\n"
    "} // namespace Nuvra\n")
  configure_file(${source}.new ${source} COPYONLY)
  target_sources(${ARG_TARGET} PRIVATE ${source})
endfunction()
