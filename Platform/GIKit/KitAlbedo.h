#pragma once
// Surface albedo and emission as the solver reads them: one linear colour
// per system texel, converted from the 8-bit images the host renders. The
// dynamic material workspace holds a colour per material entry of the
// system, so that one renderer's emission can change without rendering.
//
//   AlbedoBuffer* albedo = CreateAlbedoBuffer(workspace);
//   ConvertAlbedoTexture(rgba, w, h, 4 * w, materials, *dynamic, *albedo);
//   FinaliseAlbedoBuffer(*albedo, *dynamic, materials);

#include "Platform/GIKit/KitBlocks.h"
#include "Platform/GIKit/KitTypes.h"

#include <cstddef>
#include <cstdint>

namespace Nuvra::GIKit
{
struct AlbedoBuffer
{
    uint32_t m_TexelCount = 0;
    Float4* m_Texels = nullptr;
    bool m_Final = false; // set by FinaliseAlbedoBuffer; the solver reads final buffers only
};

// One emissive multiplier per material entry, 1 until set.
struct DynamicMaterialWorkspace
{
    uint32_t m_EntryCount = 0;
    Float4* m_Colours = nullptr;
};

// What a system hands its solver: either buffer may be null.
struct SystemAlbedoData
{
    const AlbedoBuffer* m_Albedo = nullptr;
    const AlbedoBuffer* m_Emissive = nullptr;
};

AlbedoBuffer* CreateAlbedoBuffer(const InputWorkspace& workspace);
void Release(AlbedoBuffer* buffer);
DynamicMaterialWorkspace* CreateDynamicMaterialWorkspace(const ClusterAlbedoMaterialData& materials);
void Release(DynamicMaterialWorkspace* workspace);

// Texel i of the buffer is pixel (i mod width, i / width) of the image, its
// bytes over 255. False when the image does not cover the buffer.
bool ConvertAlbedoTexture(const uint8_t* rgba, int32_t width, int32_t height, int32_t rowPitch,
                          const ClusterAlbedoMaterialData& materials, const DynamicMaterialWorkspace& dynamic,
                          AlbedoBuffer& buffer);
// As the albedo, times the colour of the material entry each texel belongs to.
bool ConvertEmissiveTexture(const uint8_t* rgba, int32_t width, int32_t height, int32_t rowPitch,
                            const ClusterAlbedoMaterialData& materials, const DynamicMaterialWorkspace& dynamic,
                            AlbedoBuffer& buffer);
// Checks the buffer against the material data and marks it ready.
bool FinaliseAlbedoBuffer(AlbedoBuffer& buffer, const DynamicMaterialWorkspace& dynamic,
                          const ClusterAlbedoMaterialData& materials);

// The scratch a material lookup needs, and the lookup itself: every entry
// of the renderer instance gets the colour. False when none matches or the
// scratch is too small.
size_t CalcMaterialGuidsLookupWorkspaceSize(const ClusterAlbedoMaterialData& materials);
bool SetMaterialEmissiveColour(void* scratch, size_t scratchSize, const ClusterAlbedoMaterialData& materials,
                               uint64_t instanceHash, const Float4& colour, DynamicMaterialWorkspace& dynamic);
} // namespace Nuvra::GIKit
