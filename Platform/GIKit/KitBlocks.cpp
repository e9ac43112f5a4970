/*
 * Reads and writes the kit's precomputed blocks as tagged, versioned binary records. Each reader
 * checks the header, then the counts, and only then allocates and fills a block; a failure at any
 * step returns null and gives back what was allocated. Blocks with arrays hold header and arrays
 * in one allocation, so the matching Release frees everything at once. Each writer emits its
 * fields in the order the reader takes them, so the two must change together. Structs and arrays
 * are stored as their raw memory, which makes their layout part of the format.
 */
#include "Platform/GIKit/KitBlocks.h"

#include "Platform/GIKit/KitAllocator.h"
#include "Platform/GIKit/KitStream.h"

#include <cstring>

namespace Nuvra::GIKit
{
namespace
{
// Stored tags, four characters read as a little-endian word.
constexpr uint32_t Tag(char a, char b, char c, char d)
{
    // The first character lands in the lowest byte: 'N', 'G', 'R', 'S' gives 0x5352474E, which a
    // little-endian machine stores as the bytes N G R S. The casts through uint8_t keep a negative
    // char from spreading its sign into the higher bytes.
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 | uint32_t(uint8_t(d)) << 24;
}
constexpr uint32_t kSystemCoreTag = Tag('N', 'G', 'R', 'S');
constexpr uint32_t kInputWorkspaceTag = Tag('N', 'G', 'I', 'W');
constexpr uint32_t kVisibilityTag = Tag('N', 'G', 'V', 'I');
constexpr uint32_t kMaterialDataTag = Tag('N', 'G', 'C', 'A');
constexpr uint32_t kRGBXTag = Tag('N', 'G', 'T', 'X');
constexpr uint32_t kProbeSetCoreTag = Tag('N', 'G', 'P', 'S');

constexpr size_t kBlockAlignment = 16;

bool ReadValue(Stream& stream, void* destination, size_t size)
{
    // Asks for one element of the full size, so a value cut short by the end of the stream counts
    // as zero elements and fails.
    return stream.Read(destination, size, 1) == 1;
}

bool ReadU32(Stream& stream, uint32_t& value)
{
    return ReadValue(stream, &value, sizeof(value));
}

// Consumes both words before judging them. A mismatch does not rewind, so a caller that wants to
// try another reader must reposition the stream itself.
bool ReadHeader(Stream& stream, uint32_t tag)
{
    uint32_t storedTag = 0, version = 0;
    return ReadU32(stream, storedTag) && ReadU32(stream, version) && storedTag == tag && version == kBlockVersion;
}

// Whether count elements of elementSize bytes can still follow in the
// stream, and are within the kit's limit; nothing is allocated before.
bool Fits(const Stream& stream, uint64_t count, uint64_t elementSize)
{
    // This limit comes first so that the product below cannot wrap: at most 2^24 elements times a
    // small struct size stays far within 64 bits.
    if (count > kMaxBlockElements)
        return false;
    return count * elementSize <= stream.GetRemaining();
}

// Returns zeroed memory, or null when the allocator has none.
uint8_t* AllocateBlock(size_t size, const char* tag)
{
    void* memory = Allocate(size, kBlockAlignment, tag);
    if (memory != nullptr)
        std::memset(memory, 0, size);
    return static_cast<uint8_t*>(memory);
}

// Header structs are padded to the block alignment so the arrays after them stay aligned.
constexpr size_t Padded(size_t size)
{
    // Rounds up to a multiple of 16: 20 becomes 32, while 32 stays 32.
    return (size + kBlockAlignment - 1) / kBlockAlignment * kBlockAlignment;
}

bool WriteU32(Stream& stream, uint32_t value)
{
    return stream.Write(&value, sizeof(value), 1) == 1;
}

bool WriteHeader(Stream& stream, uint32_t tag)
{
    return WriteU32(stream, tag) && WriteU32(stream, kBlockVersion);
}

bool WriteBytes(Stream& stream, const void* bytes, size_t size)
{
    // Zero bytes succeed without touching the stream, so an empty array may come with a null
    // pointer.
    return size == 0 || stream.Write(bytes, size, 1) == 1;
}

const char* const kSystemCoreName = "SystemCore";
const char* const kInputWorkspaceName = "InputWorkspace";
const char* const kVisibilityName = "VisibilityData";
const char* const kMaterialDataName = "ClusterAlbedoMaterialData";
const char* const kRGBXName = "RGBXTexture";
const char* const kProbeSetCoreName = "ProbeSetCore";
} // namespace

SystemCore* ReadSystemCore(Stream& stream)
{
    SystemCore stored;
    if (!ReadHeader(stream, kSystemCoreTag) || !ReadValue(stream, &stored.m_SystemGuid, sizeof(Guid)) ||
        !ReadU32(stream, stored.m_OutputWidth) || !ReadU32(stream, stored.m_OutputHeight))
        return nullptr;
    // The area is limited, not each side, and is computed in 64 bits. 4096 x 4096 is exactly 2^24
    // and passes; 4097 x 4096 is refused.
    if (uint64_t(stored.m_OutputWidth) * stored.m_OutputHeight > kMaxBlockElements)
        return nullptr;
    // The local copy is complete by now, so nothing needs releasing on the earlier exits.
    return New<SystemCore>(kSystemCoreName, stored);
}

InputWorkspace* ReadInputWorkspace(Stream& stream)
{
    Guid guid;
    uint32_t count = 0;
    if (!ReadHeader(stream, kInputWorkspaceTag) || !ReadValue(stream, &guid, sizeof(guid)) || !ReadU32(stream, count))
        return nullptr;
    // Each texel needs a position and a normal, so both arrays are checked against the remaining
    // bytes in one go.
    if (!Fits(stream, count, 2 * sizeof(Float4)))
        return nullptr;
    const size_t arrayBytes = size_t(count) * sizeof(Float4);
    uint8_t* memory = AllocateBlock(Padded(sizeof(InputWorkspace)) + 2 * arrayBytes, kInputWorkspaceName);
    if (memory == nullptr)
        return nullptr;
    InputWorkspace* block = new (memory) InputWorkspace();
    block->m_SystemGuid = guid;
    block->m_TexelCount = count;
    block->m_Positions = reinterpret_cast<Float4*>(memory + Padded(sizeof(InputWorkspace)));
    // Both arrays share the block: all positions first, then all normals, as in the stream.
    block->m_Normals = block->m_Positions + count;
    if (count != 0 && (stream.Read(block->m_Positions, sizeof(Float4), count) != count ||
                       stream.Read(block->m_Normals, sizeof(Float4), count) != count))
    {
        // The header was already constructed in place, so the ordinary Release also works for a
        // half-filled block.
        Release(block);
        return nullptr;
    }
    return block;
}

VisibilityData* ReadVisibilityData(Stream& stream)
{
    uint32_t length = 0;
    // Elements are single bytes here, so the element limit caps the data at 16 MiB.
    if (!ReadHeader(stream, kVisibilityTag) || !ReadU32(stream, length) || !Fits(stream, length, 1))
        return nullptr;
    uint8_t* memory = AllocateBlock(Padded(sizeof(VisibilityData)) + length, kVisibilityName);
    if (memory == nullptr)
        return nullptr;
    VisibilityData* block = new (memory) VisibilityData();
    block->m_Length = length;
    block->m_Bytes = memory + Padded(sizeof(VisibilityData));
    if (length != 0 && stream.Read(block->m_Bytes, 1, length) != length)
    {
        Release(block);
        return nullptr;
    }
    return block;
}

ClusterAlbedoMaterialData* ReadClusterAlbedoMaterialData(Stream& stream)
{
    uint32_t texelCount = 0, entryCount = 0;
    if (!ReadHeader(stream, kMaterialDataTag) || !ReadU32(stream, texelCount) || !ReadU32(stream, entryCount))
        return nullptr;
    // No texels follow in this block, so texelCount is held only to the kit's limit, while
    // entryCount must also fit the remaining bytes.
    if (texelCount > kMaxBlockElements || !Fits(stream, entryCount, sizeof(ClusterAlbedoMaterialEntry)))
        return nullptr;
    uint8_t* memory = AllocateBlock(Padded(sizeof(ClusterAlbedoMaterialData)) +
                                        size_t(entryCount) * sizeof(ClusterAlbedoMaterialEntry),
                                    kMaterialDataName);
    if (memory == nullptr)
        return nullptr;
    ClusterAlbedoMaterialData* block = new (memory) ClusterAlbedoMaterialData();
    block->m_TexelCount = texelCount;
    block->m_EntryCount = entryCount;
    block->m_Entries = reinterpret_cast<ClusterAlbedoMaterialEntry*>(memory + Padded(sizeof(ClusterAlbedoMaterialData)));
    bool ok = entryCount == 0 ||
              stream.Read(block->m_Entries, sizeof(ClusterAlbedoMaterialEntry), entryCount) == entryCount;
    // Every entry must index texels of its system.
    for (uint32_t i = 0; ok && i < entryCount; ++i)
    {
        const ClusterAlbedoMaterialEntry& entry = block->m_Entries[i];
        // Written as a subtraction because first + count could wrap in 32 bits. With 100 texels,
        // first 90 and count 10 pass, count 11 fails; the first test keeps the subtraction from
        // going below zero. Convert in KitAlbedo.cpp indexes texels by these ranges without
        // checking them again.
        ok = entry.m_FirstTexel <= texelCount && entry.m_TexelCount <= texelCount - entry.m_FirstTexel;
    }
    if (!ok)
    {
        Release(block);
        return nullptr;
    }
    return block;
}

RGBXTexture* ReadRGBXTexture(Stream& stream)
{
    uint32_t width = 0, height = 0;
    if (!ReadHeader(stream, kRGBXTag) || !ReadU32(stream, width) || !ReadU32(stream, height))
        return nullptr;
    // Widened before multiplying: 65536 x 65536 would be 0 in 32 bits and slip past the limit.
    const uint64_t texels = uint64_t(width) * height;
    if (!Fits(stream, texels, 4))
        return nullptr;
    uint8_t* memory = AllocateBlock(Padded(sizeof(RGBXTexture)) + size_t(texels) * 4, kRGBXName);
    if (memory == nullptr)
        return nullptr;
    RGBXTexture* block = new (memory) RGBXTexture();
    block->m_Width = width;
    block->m_Height = height;
    block->m_Pixels = memory + Padded(sizeof(RGBXTexture));
    if (texels != 0 && stream.Read(block->m_Pixels, 4, size_t(texels)) != texels)
    {
        Release(block);
        return nullptr;
    }
    return block;
}

// Only the count is stored, with no probe data after it, so it is compared with the limit and not
// with the remaining bytes.
ProbeSetCore* ReadProbeSetCore(Stream& stream)
{
    ProbeSetCore stored;
    if (!ReadHeader(stream, kProbeSetCoreTag) || !ReadValue(stream, &stored.m_ProbeSetGuid, sizeof(Guid)) ||
        !ReadU32(stream, stored.m_ProbeCount) || stored.m_ProbeCount > kMaxBlockElements)
        return nullptr;
    return New<ProbeSetCore>(kProbeSetCoreName, stored);
}

// Each Release passes the tag its block was allocated with, and null is accepted. The memory goes
// to the allocator installed at that moment, so it must be the one that supplied the block.
void Release(SystemCore* block) { Delete(block, kSystemCoreName); }
void Release(InputWorkspace* block) { Delete(block, kInputWorkspaceName); }
void Release(VisibilityData* block) { Delete(block, kVisibilityName); }
void Release(ClusterAlbedoMaterialData* block) { Delete(block, kMaterialDataName); }
void Release(RGBXTexture* block) { Delete(block, kRGBXName); }
void Release(ProbeSetCore* block) { Delete(block, kProbeSetCoreName); }

// As in the other writers, the first failed write ends the chain, and what was written before it
// stays in the stream.
bool WriteSystemCore(Stream& stream, const Guid& system, uint32_t width, uint32_t height)
{
    return WriteHeader(stream, kSystemCoreTag) && WriteBytes(stream, &system, sizeof(system)) &&
           WriteU32(stream, width) && WriteU32(stream, height);
}

bool WriteInputWorkspace(Stream& stream, const Guid& system, const Float4* positions, const Float4* normals,
                         uint32_t texelCount)
{
    return WriteHeader(stream, kInputWorkspaceTag) && WriteBytes(stream, &system, sizeof(system)) &&
           WriteU32(stream, texelCount) && WriteBytes(stream, positions, size_t(texelCount) * sizeof(Float4)) &&
           WriteBytes(stream, normals, size_t(texelCount) * sizeof(Float4));
}

bool WriteVisibilityData(Stream& stream, const uint8_t* bytes, uint32_t length)
{
    return WriteHeader(stream, kVisibilityTag) && WriteU32(stream, length) && WriteBytes(stream, bytes, length);
}

// Entries go out as raw structs of 16 bytes: an 8-byte hash and two 4-byte counts. Their ranges
// are not checked here; one that runs past texelCount is written, but the reader then refuses the
// whole block.
bool WriteClusterAlbedoMaterialData(Stream& stream, uint32_t texelCount, const ClusterAlbedoMaterialEntry* entries,
                                    uint32_t entryCount)
{
    return WriteHeader(stream, kMaterialDataTag) && WriteU32(stream, texelCount) && WriteU32(stream, entryCount) &&
           WriteBytes(stream, entries, size_t(entryCount) * sizeof(ClusterAlbedoMaterialEntry));
}

bool WriteRGBXTexture(Stream& stream, uint32_t width, uint32_t height, const uint8_t* pixels)
{
    // The cast comes first so the product is taken in size_t; a 2 x 2 texture writes 16 bytes. The
    // pixels must be tightly packed, as no row pitch is taken.
    return WriteHeader(stream, kRGBXTag) && WriteU32(stream, width) && WriteU32(stream, height) &&
           WriteBytes(stream, pixels, size_t(width) * height * 4);
}

// Goes with ReadProbeSetCore: header, guid, count, and nothing after them.
bool WriteProbeSetCore(Stream& stream, const Guid& probeSet, uint32_t probeCount)
{
    return WriteHeader(stream, kProbeSetCoreTag) && WriteBytes(stream, &probeSet, sizeof(probeSet)) &&
           WriteU32(stream, probeCount);
}
} // namespace Nuvra::GIKit
