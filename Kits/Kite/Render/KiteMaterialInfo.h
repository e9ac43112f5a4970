#pragma once
// What the toolkit needs to know of an engine material it did not make:
// the name of its shader, so fonts can tell the packed-font and the
// premultiplied-alpha kinds apart. The engine side of the bridge, like the
// draw backend.

#include <cstdint>
#include <string>

namespace Nuvra
{
// The shader's name of the material with that instance ID; empty for no
// live material or a material without a shader.
std::string KiteShaderNameOfMaterial(int32_t materialInstanceID);
} // namespace Nuvra
