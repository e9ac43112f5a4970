#pragma once
// The packer over files: a shader text and the GLSL ES sources its markers
// name, read from one folder (the data writer packs Content shaders so).
//
//   ShaderPacker::PackedShader packed;
//   std::string error;
//   if (ShaderPacker::PackShaderFile("Content/Shaders", "Unlit-Texture.shader", packed, error)) ...

#include "Runtime/Shaders/ShaderPacker.h"

#include <string>

namespace Nuvra::ShaderPacker
{
// Reads "<folder>/<name>" and every source its markers name from the same
// folder, and packs them; false, with a message, when a file cannot be read,
// a marker names anything but a plain file name, or the text does not pack.
bool PackShaderFile(const std::string& folder, const std::string& name, PackedShader& packed,
                    std::string& error);
} // namespace Nuvra::ShaderPacker
