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
// naming the program level ("gles": GLSL ES 1.00, "gles3": GLSL ES 3.00),
// the source (looked up in the sources given) and optional keywords
// separated by spaces.
//
//   ShaderPacker::PackedShader packed;
//   std::string error;
//   if (ShaderPacker::PackShader(text, sources, packed, error)) ...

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

// Reads "<folder>/<name>" and every source its markers name from the same
// folder, and packs them.
bool PackShaderFile(const std::string& folder, const std::string& name, PackedShader& packed, std::string& error);
} // namespace Nuvra::ShaderPacker
