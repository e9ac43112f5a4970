// Albedo and emission of GI systems: rendered through the meta pass for
// queued systems and converted into the buffers the kit solves with; an
// animated emissive colour changes those buffers without rendering.

#include "Platform/GIKit/KitAlbedo.h"
#include "Platform/GIKit/KitAllocator.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Lighting/EnlightenSceneMapping.h"
#include "Runtime/Lighting/GI/EnlightenRuntimeManager.h"
#include "Runtime/Lighting/GI/GIDataFiles.h"
#include "Runtime/Lighting/GI/GIMetaPass.h"
#include "Runtime/Lighting/GI/HLRTManager.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

#include <cstring>
#include <vector>

namespace Nuvra
{
namespace
{
// The mapping belongs to the current LightmapSettings, so each method asks for it anew instead of
// keeping the pointer. Null without settings.
const EnlightenSceneMapping* CurrentMapping()
{
    const LightmapSettings* settings = GetLightmapSettings();
    return settings != nullptr ? &settings->GetSceneMapping() : nullptr;
}

// Builds m_EmissiveBuffer from the rendered emission and the colours in m_DynamicMaterials, which
// is how a colour set by UpdateEmissiveColor takes effect without a new render. Rows hold four
// bytes per texel with no padding, so a system 64 texels wide has a stride of 256. The albedo
// blocks are dereferenced unchecked: callers must make sure they exist.
bool ConvertEmissive(RadiosityData& data)
{
    const int32_t w = int32_t(data.m_Core->m_OutputWidth);
    const int32_t h = int32_t(data.m_Core->m_OutputHeight);
    return GIKit::ConvertEmissiveTexture(data.m_EmissiveTexture, w, h, 4 * w, *data.m_ClusterAlbedo,
                                         *data.m_DynamicMaterials, *data.m_EmissiveBuffer);
}
} // namespace

// systemGuid is the input hash: the scene mapping is searched with it directly, while
// m_SystemHashes first turns it into the data hash that the store is keyed by. True only when both
// renders and both conversions succeed. Nothing is handed to the kit here; IssueAlbedoUpdate does
// that.
bool EnlightenRuntimeManager::RenderSystemAlbedo(const Hash128& systemGuid)
{
    auto hash = m_SystemHashes.find(systemGuid);
    RadiosityData* data = hash != m_SystemHashes.end() ? m_Store.FindSystem(hash->second) : nullptr;
    const EnlightenSceneMapping* mapping = CurrentMapping();
    const EnlightenSystemInformation* system = mapping != nullptr ? mapping->GetSystemByInputHash(systemGuid) : nullptr;
    if (data == nullptr || system == nullptr || !data->EnsureAlbedoBlocks())
        return false;
    const int32_t w = int32_t(data->m_Core->m_OutputWidth);
    const int32_t h = int32_t(data->m_Core->m_OutputHeight);
    // Four bytes per texel, so 2048 bytes for a 32 x 16 system. Both renders use this buffer in
    // turn, so the albedo must be copied out before the emission pass overwrites it.
    std::vector<uint8_t> buffer(size_t(w) * h * 4);

    dynamic_array<GIMetaRendererEntry> renderers(kMemTempAlloc);
    for (uint32_t i = 0; i < system->m_RendererSize; ++i)
    {
        // Added in 64 bits so that a large start index cannot wrap. A range of 4 starting at index
        // 10 in a list of 12 yields renderers 10 and 11, then stops.
        const uint64_t index = uint64_t(system->m_RendererIndex) + i;
        if (index >= mapping->m_Renderers.size())
            break;
        const EnlightenRendererInformation& info = mapping->m_Renderers[size_t(index)];
        const int32_t id = info.m_Renderer.GetInstanceID();
        // When the cast gives null the entry is still added; GetRendererLightmapST receives the
        // recorded info along with the pointer.
        const Renderer* renderer = dynamic_cast<Renderer*>(FindInObjectIDMap(id));
        renderers.push_back({id, mapping->GetRendererLightmapST(renderer, info), Vector4f(1, 1, 0, 0)});
    }
    GIChartMap charts;
    if (data->m_TexelMap != nullptr)
        charts = {static_cast<const int32_t*>(data->m_TexelMap->m_Data), data->m_TexelMap->m_Width,
                  data->m_TexelMap->m_Height};
    // A system without a texel map, or whose map holds no data, is rendered with a null chart map.
    const GIChartMap* chartMap = charts.m_Indices != nullptr ? &charts : nullptr;
    if (!RenderGIAlbedo(2 * w, 2 * h, renderers, buffer.data(), 1, 1, kGIRequestAlbedo, true, chartMap))
        return false;
    std::memcpy(data->m_AlbedoTexture, buffer.data(), buffer.size());
    if (!RenderGIEmission(2 * w, 2 * h, renderers, buffer.data(), 1, 1, kGIRequestEmission, true, chartMap))
        return false;
    std::memcpy(data->m_EmissiveTexture, buffer.data(), buffer.size());
    if (!GIKit::ConvertAlbedoTexture(data->m_AlbedoTexture, w, h, 4 * w, *data->m_ClusterAlbedo,
                                     *data->m_DynamicMaterials, *data->m_AlbedoBuffer))
        return false;
    return ConvertEmissive(*data);
}

// Needs albedo blocks that already exist: it only tests for them, where the other two methods call
// EnsureAlbedoBlocks. False means that the kit was given nothing.
bool EnlightenRuntimeManager::IssueAlbedoUpdate(const Hash128& systemGuid)
{
    auto hash = m_SystemHashes.find(systemGuid);
    RadiosityData* data = hash != m_SystemHashes.end() ? m_Store.FindSystem(hash->second) : nullptr;
    if (data == nullptr || !data->HasAlbedoBlocks() || data->m_ClusterAlbedo == nullptr || m_UpdateManager == nullptr)
        return false;
    // The emissive buffer is rebuilt here, in a frame whose pass has
    // completed, rather than when a colour is set: the worker reads the
    // buffers while it solves.
    if (!ConvertEmissive(*data) ||
        !GIKit::FinaliseAlbedoBuffer(*data->m_AlbedoBuffer, *data->m_DynamicMaterials, *data->m_ClusterAlbedo) ||
        !GIKit::FinaliseAlbedoBuffer(*data->m_EmissiveBuffer, *data->m_DynamicMaterials, *data->m_ClusterAlbedo))
        return false;
    // Reached only after both buffers are finalised. The kit is passed pointers to buffers held by
    // the system's data, not copies made here.
    m_UpdateManager->SetSystemAlbedo(GIKit::Guid{systemGuid.m_Low, systemGuid.m_High},
                                     GIKit::SystemAlbedoData{data->m_AlbedoBuffer, data->m_EmissiveBuffer});
    return true;
}

// Changes the material's colour and queues its system, nothing more; true means queued, not yet
// solved. False for a renderer that is unknown, has no valid system index or whose system data is
// not loaded.
bool EnlightenRuntimeManager::UpdateEmissiveColor(int32_t rendererInstanceID, const ColorRGBA& color)
{
    const EnlightenSceneMapping* mapping = CurrentMapping();
    const EnlightenRendererInformation* info = mapping != nullptr ? mapping->GetRendererInformation(rendererInstanceID)
                                                                  : nullptr;
    if (info == nullptr || info->m_SystemId < 0 || size_t(info->m_SystemId) >= mapping->m_Systems.size())
        return false;
    const EnlightenSystemInformation& system = mapping->m_Systems[size_t(info->m_SystemId)];
    RadiosityData* data = m_Store.FindSystem(system.m_RadiositySystemHash);
    if (data == nullptr || !data->EnsureAlbedoBlocks() || data->m_Core->m_OutputWidth == 0 ||
        data->m_Core->m_OutputHeight == 0)
        return false;
    // Only the colour channels go from gamma to linear; alpha is passed through as it is.
    const GIKit::Float4 linear{GammaToLinearSpace(color.r), GammaToLinearSpace(color.g), GammaToLinearSpace(color.b),
                               color.a};
    const size_t scratchSize = GIKit::CalcMaterialGuidsLookupWorkspaceSize(*data->m_ClusterAlbedo);
    // A reported size of zero still allocates 16 bytes, so a null result can only mean that the
    // allocation failed.
    void* scratch = GIKit::Allocate(scratchSize > 0 ? scratchSize : 16, 16, "GI material lookup");
    if (scratch == nullptr)
        return false;
    const bool set = GIKit::SetMaterialEmissiveColour(scratch, scratchSize, *data->m_ClusterAlbedo,
                                                      info->m_InstanceHash.m_Low, linear, *data->m_DynamicMaterials);
    // Freed before the result is tested, so that success and failure both release it.
    GIKit::Free(scratch, "GI material lookup");
    if (!set)
        return false;
    // Queued by input hash, because IssueAlbedoUpdate starts its lookup from that hash and not
    // from the radiosity hash used above.
    AddSorted(m_AlbedoIssue, system.m_InputSystemHash);
    return true;
}
} // namespace Nuvra
