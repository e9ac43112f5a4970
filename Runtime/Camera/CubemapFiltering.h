#pragma once
// Cube-map filtering on the device: blending two cube maps into a third,
// and building a blurred mip chain for glossy reflections (convolution),
// which may be spread over frames by mip range and face mask. Every step
// draws one full-screen quad per face and mip with a hidden shader
// ("Hidden/CubeBlend", "Hidden/CubeBlur", "Hidden/CubeCopy") found in the
// shader name map.
//
//   BlendCubemaps(a, b, target, 0.25f);
//   int done = ConvolveCubemap(probe, work, false, 0x3F, 1, 7, true);   // 1: finished
//   ReleaseCubemapFilterMaterials();                                     // engine clean-up
//
// Main thread only.

#include <cstdint>

namespace Nuvra
{
class Material;
class RenderTexture;
class ShaderPropertySheet;
class Texture;

// The quad depths of one sequence: 1 - 2^-16 first, then 2^-16 less each quad.
constexpr float kCubeFaceFirstDepth = 0.99998474f;
constexpr float kCubeFaceDepthStep = 1.0f / 65536.0f;

// One quad over mip, face of target with pass 0 of material, its
// texture coordinates the face's corner directions.
void DrawCubeFace(Material& material, RenderTexture& target, int32_t mip, int32_t face, float depth);
// Cross-fades a and b (t clamped to [0, 1]) into every mip and face of
// target; false without the blend shader.
bool BlendCubemaps(Texture* a, Texture* b, RenderTexture* target, float t);
// Blurs source's mips from firstMip to lastMip through work, the faces of
// faceMask; with final set and the 1 x 1 mip blurred, gathers the chain and
// remaps source's mips for glossy lookups. -1 when a texture or shader is
// missing, 1 when the last mip and face 5 were done, else 0.
int32_t ConvolveCubemap(RenderTexture* source, RenderTexture* work, bool workHoldsPreviousMip, int32_t faceMask,
                        int32_t firstMip, int32_t lastMip, bool final);
// The mip of the blurred chain that mip of a size-side cube map reads when
// remapped, within the chain's mip range.
float CubeRemapLevel(int32_t mip, int32_t size);
// Engine clean-up: the three cached materials are forgotten.
void ReleaseCubemapFilterMaterials();
} // namespace Nuvra
