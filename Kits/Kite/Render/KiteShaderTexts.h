#pragma once
// The toolkit's shader texts and their GLSL ES sources, by file name,
// compiled into the library (generated at build time from Render/Shaders).

#include "Runtime/Shaders/InterimBuiltinShaders.h"

#include <cstddef>

namespace Nuvra
{
extern const ShaderSourceFile kKiteShaderFiles[];
extern const size_t kKiteShaderFileCount;
} // namespace Nuvra
