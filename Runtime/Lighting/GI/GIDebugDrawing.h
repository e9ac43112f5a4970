#pragma once
// Debug drawing for the GI texture preview: a wire box around a renderer,
// and a screen panel showing a GI texture with the renderer's lightmap UVs
// drawn over it. Each drawing does nothing when its debug shader is not in
// the script mapper.
//
//   DrawGIDebugBounds(renderer->GetWorldAABB());
//   DrawGIDebugTexture(texture, 1, renderer, 3, 1.0f);

#include "Runtime/Core/Math/AABB.h"

#include <cstdint>

namespace Nuvra
{
class Renderer;
class Texture;

// The box's 12 edges as lines, each extent enlarged by 1 % on both sides.
void DrawGIDebugBounds(const AABB& bounds);
// uvMode 0 static lightmap UVs, 1 realtime; type is the GI texture type.
// A scale at or below 0 draws the texture at its own size in an orange
// frame and no UVs.
void DrawGIDebugTexture(Texture* texture, int32_t uvMode, Renderer* renderer, int32_t type, float scale);
// Frees the three debug materials (engine clean-up).
void ReleaseGIDebugMaterials();
} // namespace Nuvra
