#pragma once
// The GI texture preview: one system's GI data (albedo, emission, its
// rectangles of the atlas textures, its input lighting per cluster) drawn
// over its renderer after a camera rendered. One record for the whole run;
// with no target renderer (how it starts) it draws nothing, and nothing in
// the engine picks a target: tools and tests set it.
//
//   GITexturePreview& preview = *GetGITexturePreview();
//   preview.m_TargetRendererID = renderer->GetInstanceID();
//   DrawGIPreview();                       // after a camera rendered

#include "Runtime/Core/Utilities/Hash128.h"

#include <cstdint>

namespace Nuvra
{
class EnlightenRuntimeManager;
class Texture2D;

struct alignas(16) GITexturePreview
{
    int32_t m_TargetRendererID = 0;
    int32_t m_Type = 3;
    Hash128 m_SystemGuid;
    Hash128 m_TextureKey;
    int32_t m_TextureID = 0;
    int32_t m_FilterMode = 0;
    bool m_AutoCycle = false;
    bool m_Hold = false;
    int32_t m_CyclePosition = 0;
    float m_CycleInterval = 2.0f;
    double m_NextCycleTime = 0.0;
};

// Null outside the runtime manager's lifetime.
GITexturePreview* GetGITexturePreview();
void CreateGITexturePreview();
void DestroyGITexturePreview();

// The size of the preview image of a type; false for the types that make
// no texture.
bool GetGIPreviewSize(int32_t type, int32_t outputWidth, int32_t outputHeight, uint32_t clusterCount,
                      int32_t& width, int32_t& height);
// A new texture "Nuvra GI textype:<type> (<w>x<h>)" of the system's data,
// or null.
Texture2D* BuildPreviewTexture(EnlightenRuntimeManager& manager, const Hash128& systemGuid, int32_t type);
// Steps the target through the scene mapping's renderers.
void AdvanceGIPreviewCycle(GITexturePreview& preview, int32_t step);
// Draws the preview over its target when it has one.
void DrawGIPreview(EnlightenRuntimeManager& manager, double timeSinceStartup);
} // namespace Nuvra
