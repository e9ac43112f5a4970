/*
 * Turns 8-bit images into float texel buffers and keeps one emissive colour per material entry. A
 * buffer is created for a system's texel count, filled by one of the two conversions, then marked
 * final by FinaliseAlbedoBuffer; converting again clears that mark. SetMaterialEmissiveColour
 * changes only the dynamic workspace, so a new colour reaches the texels at the next
 * ConvertEmissiveTexture. The conversions and the finalising step refuse material data whose
 * counts do not match.
 */
#include "Platform/GIKit/KitAlbedo.h"

#include "Platform/GIKit/KitAllocator.h"

#include <cstring>

namespace Nuvra::GIKit
{
namespace
{
const char* const kAlbedoBufferName = "AlbedoBuffer";
const char* const kDynamicWorkspaceName = "DynamicMaterialWorkspace";
constexpr size_t kHeaderBytes = 32; // both records fit; arrays follow 16-byte aligned

// Places the record and its array in one allocation, so a single Delete on the record gives both
// back. With 16-byte Float4, 100 elements take 32 + 1600 = 1632 bytes, the array starting at byte
// 32.
template <class Record> Record* CreateWithArray(uint32_t count, const char* tag, Float4*& array)
{
    static_assert(sizeof(Record) <= kHeaderBytes);
    uint8_t* memory = static_cast<uint8_t*>(Allocate(kHeaderBytes + size_t(count) * sizeof(Float4), 16, tag));
    if (memory == nullptr)
        return nullptr;
    std::memset(memory, 0, kHeaderBytes + size_t(count) * sizeof(Float4));
    Record* record = new (memory) Record();
    array = reinterpret_cast<Float4*>(memory + kHeaderBytes);
    return record;
}

bool Convert(const uint8_t* rgba, int32_t width, int32_t height, int32_t rowPitch,
             const ClusterAlbedoMaterialData& materials, const DynamicMaterialWorkspace* dynamic, AlbedoBuffer& buffer)
{
    // rowPitch may exceed width * 4 for padded rows. The image may have more pixels than the
    // buffer has texels, the rest being ignored, but not fewer. A refusal leaves the texels and
    // the final mark untouched.
    if (rgba == nullptr || width <= 0 || height <= 0 || rowPitch < width * 4 ||
        uint64_t(width) * uint64_t(height) < buffer.m_TexelCount || materials.m_TexelCount != buffer.m_TexelCount)
        return false;
    for (uint32_t i = 0; i < buffer.m_TexelCount; ++i)
    {
        // With width 4, texel 6 is row 1, column 2, so its bytes start at rowPitch + 8.
        const uint8_t* pixel = rgba + size_t(i / width) * rowPitch + size_t(i % width) * 4;
        buffer.m_Texels[i] = Float4{pixel[0] / 255.0f, pixel[1] / 255.0f, pixel[2] / 255.0f, pixel[3] / 255.0f};
    }
    if (dynamic != nullptr)
    {
        for (uint32_t e = 0; e < materials.m_EntryCount && e < dynamic->m_EntryCount; ++e)
        {
            const ClusterAlbedoMaterialEntry& entry = materials.m_Entries[e];
            const Float4& c = dynamic->m_Colours[e];
            // Entry ranges were checked against the material data's texel count when read, and
            // that count equals the buffer's, so t stays inside m_Texels. Alpha is not multiplied.
            // The texels were rewritten just above, so repeated conversions do not compound the
            // colours.
            for (uint32_t t = entry.m_FirstTexel; t < entry.m_FirstTexel + entry.m_TexelCount; ++t)
            {
                buffer.m_Texels[t].x *= c.x;
                buffer.m_Texels[t].y *= c.y;
                buffer.m_Texels[t].z *= c.z;
            }
        }
    }
    buffer.m_Final = false;
    return true;
}
} // namespace

AlbedoBuffer* CreateAlbedoBuffer(const InputWorkspace& workspace)
{
    Float4* texels = nullptr;
    AlbedoBuffer* buffer = CreateWithArray<AlbedoBuffer>(workspace.m_TexelCount, kAlbedoBufferName, texels);
    if (buffer != nullptr)
    {
        buffer->m_TexelCount = workspace.m_TexelCount;
        buffer->m_Texels = texels;
    }
    return buffer;
}

void Release(AlbedoBuffer* buffer)
{
    Delete(buffer, kAlbedoBufferName);
}

DynamicMaterialWorkspace* CreateDynamicMaterialWorkspace(const ClusterAlbedoMaterialData& materials)
{
    Float4* colours = nullptr;
    DynamicMaterialWorkspace* workspace =
        CreateWithArray<DynamicMaterialWorkspace>(materials.m_EntryCount, kDynamicWorkspaceName, colours);
    if (workspace != nullptr)
    {
        workspace->m_EntryCount = materials.m_EntryCount;
        workspace->m_Colours = colours;
        // White is the neutral multiplier: until a colour is set, the emissive conversion leaves
        // the image's values as they are.
        for (uint32_t i = 0; i < materials.m_EntryCount; ++i)
            colours[i] = Float4{1.0f, 1.0f, 1.0f, 1.0f};
    }
    return workspace;
}

void Release(DynamicMaterialWorkspace* workspace)
{
    Delete(workspace, kDynamicWorkspaceName);
}

// The workspace is unused: albedo is not tinted, and the null passed on skips the multiplying
// step.
bool ConvertAlbedoTexture(const uint8_t* rgba, int32_t width, int32_t height, int32_t rowPitch,
                          const ClusterAlbedoMaterialData& materials, const DynamicMaterialWorkspace&,
                          AlbedoBuffer& buffer)
{
    return Convert(rgba, width, height, rowPitch, materials, nullptr, buffer);
}

bool ConvertEmissiveTexture(const uint8_t* rgba, int32_t width, int32_t height, int32_t rowPitch,
                            const ClusterAlbedoMaterialData& materials, const DynamicMaterialWorkspace& dynamic,
                            AlbedoBuffer& buffer)
{
    return Convert(rgba, width, height, rowPitch, materials, &dynamic, buffer);
}

// Compares counts only and does not look at or change the texels. On a mismatch m_Final keeps its
// former value.
bool FinaliseAlbedoBuffer(AlbedoBuffer& buffer, const DynamicMaterialWorkspace& dynamic,
                          const ClusterAlbedoMaterialData& materials)
{
    if (buffer.m_TexelCount != materials.m_TexelCount || dynamic.m_EntryCount != materials.m_EntryCount)
        return false;
    buffer.m_Final = true;
    return true;
}

size_t CalcMaterialGuidsLookupWorkspaceSize(const ClusterAlbedoMaterialData& materials)
{
    // One index per entry: the matches are gathered before any colour changes.
    return size_t(materials.m_EntryCount) * sizeof(uint32_t);
}

// The scratch is used as a uint32_t array and must be aligned for it; three entries need 12 bytes.
// Several entries may share one instance hash, and all of them get the colour. With no match the
// workspace is unchanged and the answer is false.
bool SetMaterialEmissiveColour(void* scratch, size_t scratchSize, const ClusterAlbedoMaterialData& materials,
                               uint64_t instanceHash, const Float4& colour, DynamicMaterialWorkspace& dynamic)
{
    if (scratch == nullptr || scratchSize < CalcMaterialGuidsLookupWorkspaceSize(materials) ||
        dynamic.m_EntryCount != materials.m_EntryCount)
        return false;
    uint32_t* matches = static_cast<uint32_t*>(scratch);
    uint32_t matchCount = 0;
    for (uint32_t i = 0; i < materials.m_EntryCount; ++i)
        if (materials.m_Entries[i].m_InstanceHash == instanceHash)
            matches[matchCount++] = i;
    for (uint32_t i = 0; i < matchCount; ++i)
        dynamic.m_Colours[matches[i]] = colour;
    return matchCount != 0;
}
} // namespace Nuvra::GIKit
