#pragma once
// The shader packer: turns a hand-written Vornish text whose sub-programs
// name GLSL ES sources into the fields of a shader asset: the text with
// "GpuProgramIndex" entries in place of the source markers, and the
// LZ4-compressed blob of binary sub-program records those entries index.
//
// A sub-program body of the text is a marker
//
//   SubProgram "gles3 " { $PROGRAM(gles3, unlit.vert, FOG_LINEAR) }
//
// naming the program level ("gles": GLSL ES 1.00, "gles3": GLSL ES 3.00,
// "gles31": GLSL ES 3.10),
// the source (looked up in the sources given) and optional keywords
// separated by spaces, each defined as a macro (after a "#version" line)
// in that variant's code.
//
//   ShaderPacker::PackedShader packed;
//   std::string error;
//   if (ShaderPacker::PackShader(text, sources, packed, error)) ...
//
// It lives with the shaders because graphics start-up packs the built-in
// shaders from their texts until the built-in resources file carries them;
// reading texts from folders is the packer tool's (Tools/ShaderPacker).

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Nuvra::ShaderPacker
{
struct PackedShader
{
    std::string m_Text;
    std::vector<uint8_t> m_CompressedBlob;
    uint32_t m_DecompressedSize = 0;
};

// False, with a message, for a malformed marker, an unknown level or a
// missing source.
bool PackShader(const std::string& text, const std::map<std::string, std::string>& sources, PackedShader& packed,
                std::string& error);

// The sources a text's well-formed markers name, in order of appearance
// (a name may repeat).
std::vector<std::string> ListProgramSources(const std::string& text);
} // namespace Nuvra::ShaderPacker
