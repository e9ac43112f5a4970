#pragma once
// The kit's precomputed data blocks and their stored forms. Each stored
// block opens with a four-byte tag and a 32-bit version; a reader answers
// null for another tag or version, for a short stream and for any count
// the stream cannot hold (checked before anything is allocated), so data
// made by anything but our own writers reads as absent.
//
//   MemoryStream stream(bytes.data(), bytes.size());
//   if (SystemCore* core = ReadSystemCore(stream)) { ...; Release(core); }
//
// Blocks live in one allocation each through the kit's allocator and are
// given back with the matching Release.

#include "Platform/GIKit/KitTypes.h"

#include <cstddef>
#include <cstdint>

namespace Nuvra::GIKit
{
class Stream;

constexpr uint32_t kBlockVersion = 1;
// Far above any system or probe set the kit is meant for; a stored count
// beyond it is refused even when the stream would hold it.
constexpr uint32_t kMaxBlockElements = 1u << 24;

// A system's solver core: which system it is and the size of its output.
struct SystemCore
{
    Guid m_SystemGuid; // first, as the host reads it
    uint32_t m_OutputWidth = 0;
    uint32_t m_OutputHeight = 0;
};

// Where each output texel lies and which way it faces; one entry per
// texel, so a system's clusters are its texels.
struct InputWorkspace
{
    Guid m_SystemGuid;
    uint32_t m_TexelCount = 0;
    Float4* m_Positions = nullptr; // w = 1
    Float4* m_Normals = nullptr;   // unit length, w = 0
};

// Opaque visibility bytes of a system (the kit bakes no occlusion; it only
// carries and checks them).
struct VisibilityData
{
    uint32_t m_Length = 0;
    uint8_t* m_Bytes = nullptr;
};

// Which texels belong to which renderer instance, so that one renderer's
// emissive colour can be changed without rendering.
struct ClusterAlbedoMaterialEntry
{
    uint64_t m_InstanceHash = 0;
    uint32_t m_FirstTexel = 0;
    uint32_t m_TexelCount = 0;
};
struct ClusterAlbedoMaterialData
{
    uint32_t m_TexelCount = 0; // of the system the entries index
    uint32_t m_EntryCount = 0;
    ClusterAlbedoMaterialEntry* m_Entries = nullptr;
};

// Four bytes per texel, rows width × 4 bytes apart.
struct RGBXTexture
{
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    uint8_t* m_Pixels = nullptr;
};

struct ProbeSetCore
{
    Guid m_ProbeSetGuid; // first, as the host reads it
    uint32_t m_ProbeCount = 0;
};

SystemCore* ReadSystemCore(Stream& stream);
InputWorkspace* ReadInputWorkspace(Stream& stream);
VisibilityData* ReadVisibilityData(Stream& stream);
ClusterAlbedoMaterialData* ReadClusterAlbedoMaterialData(Stream& stream);
RGBXTexture* ReadRGBXTexture(Stream& stream);
ProbeSetCore* ReadProbeSetCore(Stream& stream);

void Release(SystemCore* block);
void Release(InputWorkspace* block);
void Release(VisibilityData* block);
void Release(ClusterAlbedoMaterialData* block);
void Release(RGBXTexture* block);
void Release(ProbeSetCore* block);

// Writers of the same forms (the fixture writer, tests and fuzz seeds).
// Each answers whether the stream took every byte.
bool WriteSystemCore(Stream& stream, const Guid& system, uint32_t width, uint32_t height);
bool WriteInputWorkspace(Stream& stream, const Guid& system, const Float4* positions, const Float4* normals,
                         uint32_t texelCount);
bool WriteVisibilityData(Stream& stream, const uint8_t* bytes, uint32_t length);
bool WriteClusterAlbedoMaterialData(Stream& stream, uint32_t texelCount, const ClusterAlbedoMaterialEntry* entries,
                                    uint32_t entryCount);
bool WriteRGBXTexture(Stream& stream, uint32_t width, uint32_t height, const uint8_t* pixels);
bool WriteProbeSetCore(Stream& stream, const Guid& probeSet, uint32_t probeCount);
} // namespace Nuvra::GIKit
