/*
 * Turns one system's GI data into a texture and draws it over a renderer, driven by a single
 * record that lives between the create and destroy calls. DrawGIPreview may first step the target,
 * then hashes what the image depends on, has BuildPreviewTexture make a new one when that hash
 * changed, and draws the result. The builder picks its source by type: stored albedo or emission,
 * a rectangle read from an atlas texture, or input lighting copied through the update manager.
 * Renderer and texture are held as instance IDs and looked up again when needed.
 */
#include "Runtime/Lighting/GI/GITexturePreview.h"

#include "Platform/GIKit/KitTypes.h"
#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Lighting/EnlightenSceneMapping.h"
#include "Runtime/Lighting/GI/EnlightenRuntimeManager.h"
#include "Runtime/Lighting/GI/GIDataFiles.h"
#include "Runtime/Lighting/GI/GIDebugDrawing.h"
#include "Runtime/Lighting/GI/GIInputHashes.h"
#include "Runtime/Lighting/GI/HLRTManager.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Textures/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace Nuvra
{
namespace
{
GITexturePreview* s_Preview = nullptr;

// ID 0 stands for no texture. An ID that no longer resolves, or resolves to another kind of
// object, also gives null, so callers never hold a stale pointer.
Texture2D* FindTexture(int32_t id)
{
    return id != 0 ? dynamic_cast<Texture2D*>(FindInObjectIDMap(id)) : nullptr;
}
} // namespace

GITexturePreview* GetGITexturePreview()
{
    return s_Preview;
}

void CreateGITexturePreview()
{
    if (s_Preview == nullptr)
        s_Preview = new GITexturePreview();
}

void DestroyGITexturePreview()
{
    // The texture goes first, because its ID is known only to the record deleted below.
    if (s_Preview != nullptr)
        if (Texture2D* texture = FindTexture(s_Preview->m_TextureID))
            DestroySingleObject(texture);
    delete s_Preview;
    s_Preview = nullptr;
}

bool GetGIPreviewSize(int32_t type, int32_t outputWidth, int32_t outputHeight, uint32_t clusterCount,
                      int32_t& width, int32_t& height)
{
    switch (type)
    {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
        width = outputWidth;
        height = outputHeight;
        // Type 0 fills in the size but still reports no texture. The other types here need a
        // rectangle that is not empty.
        return type != 0 && width > 0 && height > 0;
    case 7:
    {
        // A nearly square grid with one pixel per cluster. 10 clusters give floor(3.16) = 3
        // columns and 10 / 3 + 1 = 4 rows, 12 pixels in all. The extra row guarantees room for the
        // remainder, and the minimum of one column avoids dividing by zero when there are no
        // clusters.
        const uint32_t columns = std::max<uint32_t>(1, uint32_t(std::floor(std::sqrt(double(clusterCount)))));
        width = int32_t(columns);
        height = int32_t(clusterCount / columns + 1);
        return true;
    }
    default: return false;
    }
}

Texture2D* BuildPreviewTexture(EnlightenRuntimeManager& manager, const Hash128& systemGuid, int32_t type)
{
    const AtlasedSystem* system = manager.FindAddedSystem(systemGuid);
    if (system == nullptr)
        return nullptr;
    const GIKit::InputWorkspace& workspace = system->GetInputWorkspace();
    int32_t w = 0, h = 0;
    if (!GetGIPreviewSize(type, int32_t(system->GetOutputWidth()), int32_t(system->GetOutputHeight()),
                          workspace.m_TexelCount, w, h))
        return nullptr;
    std::vector<ColorRGBA32> pixels(size_t(w) * h);
    const LightmapSettings* settings = GetLightmapSettings();
    const EnlightenSceneMapping* mapping = settings != nullptr ? &settings->GetSceneMapping() : nullptr;
    // Stays null without lightmap settings or a mapping entry. Types 1 to 4 then fail, while type
    // 7 does not use it.
    const EnlightenSystemInformation* info = mapping != nullptr ? mapping->GetSystemByInputHash(systemGuid) : nullptr;
    if (type == 3 || type == 4)
    {
        // Type 3 reads system texture 0 and type 4 reads texture 1, both at the system's own
        // offset within the atlas.
        Texture2D* atlas = info != nullptr ? manager.GetSystemTexture(info->m_RadiositySystemHash, type - 3) : nullptr;
        if (atlas == nullptr ||
            !atlas->GetPixels32(info->m_AtlasOffsetX, info->m_AtlasOffsetY, w, h, 0, pixels.data(), 0))
            return nullptr;
    }
    else if (type == 1 || type == 2)
    {
        const RadiosityData* data = info != nullptr ? manager.GetStore().FindSystem(info->m_RadiositySystemHash) : nullptr;
        const uint8_t* source = data == nullptr ? nullptr : type == 1 ? data->m_AlbedoTexture : data->m_EmissiveTexture;
        if (source == nullptr)
            return nullptr;
        // Relies on the stored image having exactly the system's output size at four bytes per
        // pixel, as no length is checked here.
        std::memcpy(pixels.data(), source, pixels.size() * 4);
    }
    else
    {
        HLRTManager* kit = manager.GetUpdateManager();
        if (kit == nullptr || !manager.IsSystemHash(systemGuid))
            return nullptr;
        std::vector<GIKit::Float4> lighting(workspace.m_TexelCount);
        kit->CopyInputLighting(system->GetGuid(), lighting.data(), uint32_t(lighting.size()));
        // The lighting is read only after this flush, so the buffer has to stay alive and keep its
        // size until then.
        kit->Flush();
        // One pixel per cluster in row order. The grid has at least as many pixels as there are
        // clusters, so the index stays in range.
        for (size_t i = 0; i < lighting.size(); ++i)
            pixels[i] = ColorRGBA32::FromFloats(lighting[i].x, lighting[i].y, lighting[i].z, 1.0f);
    }
    const EngineString name = FormatString("Nuvra GI textype:%d (%dx%d)", type, w, h);
    Texture2D* texture = CreateGITexture(w, h, type, name.c_str());
    if (texture == nullptr)
        return nullptr;
    texture->SetPixels32(0, pixels.data(), int32_t(pixels.size()));
    texture->UpdateImageData();
    return texture;
}

void AdvanceGIPreviewCycle(GITexturePreview& preview, int32_t step)
{
    const LightmapSettings* settings = GetLightmapSettings();
    if (settings == nullptr)
        return;
    const EnlightenSceneMapping& mapping = settings->GetSceneMapping();
    const int32_t count = int32_t(mapping.m_Renderers.size());
    if (count == 0)
        return;
    // Wraps in both directions. Reducing step first keeps the sum small, and the remainder can be
    // negative: with 5 renderers at position 0, a step of -1 gives -1, which becomes 4 below.
    int32_t position = (preview.m_CyclePosition + step % count) % count;
    if (position < 0)
        position += count;
    preview.m_CyclePosition = position;
    const EnlightenRendererInformation& candidate = mapping.m_Renderers[size_t(position)];
    // Target and system change together, since drawing takes the place from the renderer and the
    // image from the system.
    preview.m_TargetRendererID = candidate.m_Renderer.GetInstanceID();
    preview.m_SystemGuid = mapping.GetInputSystemHashOfRenderer(preview.m_TargetRendererID);
}

void DrawGIPreview(EnlightenRuntimeManager& manager, double timeSinceStartup)
{
    GITexturePreview* preview = s_Preview;
    if (preview == nullptr)
        return;
    if (preview->m_AutoCycle && !preview->m_Hold && timeSinceStartup > preview->m_NextCycleTime)
    {
        // Counted from now rather than from the previous deadline, so a long pause causes one step
        // and not a burst. With an interval of 2, a step at 10.5 allows the next one after 12.5.
        preview->m_NextCycleTime = timeSinceStartup + preview->m_CycleInterval;
        AdvanceGIPreviewCycle(*preview, 1);
    }
    auto* renderer = dynamic_cast<Renderer*>(FindInObjectIDMap(preview->m_TargetRendererID));
    if (renderer == nullptr)
        return;
    // The preview is rebuilt only when what it shows changed.
    Hash128 key{preview->m_SystemGuid.m_Low, preview->m_SystemGuid.m_High};
    // The system's hash seeds the key, then the type and the counter that tracks the shown data
    // are mixed in. A new system, type or data update therefore changes the key.
    ComputeHash128(&preview->m_Type, sizeof(preview->m_Type), key);
    if (preview->m_Type == 1 || preview->m_Type == 2)
    {
        const int32_t counter = manager.GetAlbedoUpdateCounter();
        ComputeHash128(&counter, sizeof(counter), key);
    }
    else if (preview->m_Type == 3 || preview->m_Type == 4 || preview->m_Type == 7)
    {
        const int32_t counter = manager.GetOutputUploadCounter();
        ComputeHash128(&counter, sizeof(counter), key);
    }
    if (!(key == preview->m_TextureKey))
    {
        if (Texture2D* previous = FindTexture(preview->m_TextureID))
            DestroySingleObject(previous);
        Texture2D* built = BuildPreviewTexture(manager, preview->m_SystemGuid, preview->m_Type);
        preview->m_TextureID = built != nullptr ? built->GetInstanceID() : 0;
        // Stored even when the build failed, so a failure is not retried until the key changes.
        preview->m_TextureKey = key;
    }
    Texture2D* texture = FindTexture(preview->m_TextureID);
    if (texture == nullptr)
        return;
    // The preview's filter applies to this draw only and the texture gets its own mode back
    // afterwards.
    const int32_t savedFilter = texture->GetSettings().m_FilterMode;
    texture->SetFilterMode(preview->m_FilterMode);
    if (dynamic_cast<MeshRenderer*>(renderer) != nullptr)
    {
        AABB bounds;
        renderer->GetUpdatedBounds(bounds);
        DrawGIDebugBounds(bounds);
    }
    DrawGIDebugTexture(texture, 1, renderer, preview->m_Type, 1.0f);
    texture->SetFilterMode(savedFilter);
}
} // namespace Nuvra
