#pragma once
// Shaders in content are given by their Vornish text file, packed with the
// GLSL ES sources its program markers name (files beside it) as the
// engine's own shaders are:
//
//   {"id": "glow", "class": "Shader", "source": "Shaders/Glow.shader"}
//
// The path is relative to the content root and must stay under it; a marker
// names a plain file of the same folder. A file that cannot be read or a
// text that does not pack fails the build with the field path "source".

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace Nuvra
{
class Object;
}

namespace Nuvra::DataWriter
{
bool BuildShaderSource(Object& object, const nlohmann::json& json, std::string& path, std::string& error);
// The name a Vornish text gives its shader ("Unlit/Texture"); empty when the
// text does not parse. Leaves the parser's current shader name as it was.
std::string ParsedShaderName(const std::string& text);
// Registers BuildShaderSource as the shaders' object builder, resolving
// paths under the content root.
void RegisterShaderSourceBuilder(const std::string& contentRoot);
} // namespace Nuvra::DataWriter
