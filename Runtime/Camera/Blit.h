#pragma once
// Blits: a full-screen quad drawn with a material over a texture into
// another texture (or the back buffer). Image filters, scripts and cube-map
// filtering use them. The plain copy goes through a cached material of the
// built-in "Hidden/BlitCopy" shader; the multi-tap blit gives one texture
// coordinate set per offset, for blurs.
//
//   Blit(source, destination);                          // plain copy
//   Blit(source, destination, material, -1, true, -1, {1, 1}, {0, 0});   // every pass
//   ReleaseBlitCopyMaterial();                          // engine clean-up
//
// The process-wide blit state (BlitState) tells blits run inside an image
// filter chain which depth surface the chain's destination shares. Main
// thread only.

#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

#include <cstdint>

namespace Nuvra
{
class Material;
class RenderTexture;
class Texture;

// Saved and restored around every image-filter chain, so a filter may blit.
struct BlitState
{
    bool m_InsideFilter = false;
    RenderTexture* m_ChainSource = nullptr;
    RenderTexture* m_ChainDestination = nullptr;
};
BlitState& GetBlitState();

// The surfaces a blit into destination (null: the back buffer) draws into;
// false when the texture cannot be created. Inside a filter the chain's
// destination keeps the chain source's depth surface when their sizes match.
bool GetBlitTargetSurfaces(RenderTexture* destination, RenderSurfaceHandle& color, RenderSurfaceHandle& depth);
// Makes those surfaces the active target with mip 0, the cube face and flags.
bool SetBlitTarget(RenderTexture* destination, int32_t cubeFace, uint32_t flags);

// Draws the full-screen quad once per pass (pass -1) or with one pass.
void Blit(Texture* source, RenderTexture* destination, Material* material, int32_t pass, bool setTarget,
          int32_t cubeFace, const Vector2f& scale, const Vector2f& offset);
// The plain copy; without a source (but with a destination) the current
// frame's camera rectangle is copied into the destination.
void Blit(Texture* source, RenderTexture* destination);
// One texture-coordinate set per offset (in texels of the source), every
// pass of the material in turn.
void BlitMultiTap(Texture* source, RenderTexture* destination, Material* material, const Vector2f* offsets,
                  int32_t offsetCount);
// The cached "Hidden/BlitCopy" material, made on first use; null with an
// error when the shader is not in the shader name map.
Material* GetBlitCopyMaterial();
// Engine clean-up: the cached material is forgotten (and destroyed when alive).
void ReleaseBlitCopyMaterial();
} // namespace Nuvra
