/*
 * Writes the kit's data blocks into a byte vector and reads them back, checking both faithful
 * round trips and the refusal of damaged input. Blocks lie one after another in the stream, so
 * they must be read in the order they were written. A reader returns an object that the caller
 * hands to Release, or null when it refuses the block. The fixture routes the kit's allocations
 * through a counter for the length of each test and then restores the previous allocator.
 */
#include "Platform/GIKit/KitAllocator.h"
#include "Platform/GIKit/KitBlocks.h"
#include "Platform/GIKit/KitStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
using namespace Nuvra::GIKit;

// Counts what the readers ask for, so a refused count shows that nothing
// was allocated from it.
class CountingAllocator final : public Allocator
{
public:
    void* Allocate(size_t size, size_t alignment, const char* tag) override
    {
        ++m_Allocations;
        m_LargestRequest = std::max(m_LargestRequest, size);
        return m_Fallback.Allocate(size, alignment, tag);
    }
    void Free(void* memory, const char* tag) override { m_Fallback.Free(memory, tag); }

    size_t m_Allocations = 0;
    size_t m_LargestRequest = 0;

private:
    // Bound while the fixture is constructed, before SetUp installs this object. Fetched any
    // later, it could refer to this same object, and Allocate would call itself without end.
    Allocator& m_Fallback = GetAllocator();
};

class KitBlocks : public ::testing::Test
{
protected:
    void SetUp() override { m_Previous = SetAllocator(&m_Counting); }
    void TearDown() override { SetAllocator(m_Previous); }

    CountingAllocator m_Counting;
    Allocator* m_Previous = nullptr;
};

const Guid kSystem{0x1122334455667788ull, 0x99aabbccddeeff00ull};

TEST_F(KitBlocks, EveryBlockReadsBackWhatItsWriterStored)
{
    std::vector<uint8_t> bytes;
    VectorStream out(bytes);
    const Float4 positions[2] = {{1, 2, 3, 1}, {4, 5, 6, 1}};
    const Float4 normals[2] = {{0, 1, 0, 0}, {0, 0, 1, 0}};
    const uint8_t visibility[3] = {7, 8, 9};
    // Instance hash 42 covers two texels from texel 0, which just fits the system size of 2 passed
    // to the writer.
    const ClusterAlbedoMaterialEntry entries[1] = {{42, 0, 2}};
    const uint8_t pixels[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_TRUE(WriteSystemCore(out, kSystem, 2, 1));
    ASSERT_TRUE(WriteInputWorkspace(out, kSystem, positions, normals, 2));
    ASSERT_TRUE(WriteVisibilityData(out, visibility, 3));
    ASSERT_TRUE(WriteClusterAlbedoMaterialData(out, 2, entries, 1));
    ASSERT_TRUE(WriteRGBXTexture(out, 2, 1, pixels));
    ASSERT_TRUE(WriteProbeSetCore(out, kSystem, 5));

    MemoryStream in(bytes.data(), bytes.size());
    SystemCore* core = ReadSystemCore(in);
    InputWorkspace* workspace = ReadInputWorkspace(in);
    VisibilityData* vis = ReadVisibilityData(in);
    ClusterAlbedoMaterialData* materials = ReadClusterAlbedoMaterialData(in);
    RGBXTexture* texture = ReadRGBXTexture(in);
    ProbeSetCore* probes = ReadProbeSetCore(in);
    ASSERT_TRUE(core && workspace && vis && materials && texture && probes);
    // Reaching the end exactly shows that the readers together consumed as many bytes as the
    // writers produced.
    EXPECT_TRUE(in.IsEnd());

    EXPECT_EQ(core->m_SystemGuid, kSystem);
    EXPECT_EQ(core->m_OutputWidth, 2u);
    EXPECT_EQ(core->m_OutputHeight, 1u);
    ASSERT_EQ(workspace->m_TexelCount, 2u);
    EXPECT_EQ(workspace->m_Positions[1].y, 5.0f);
    EXPECT_EQ(workspace->m_Normals[1].z, 1.0f);
    // The array itself must start on a 16-byte boundary, not merely the object that holds it.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(workspace->m_Positions) % 16, 0u);
    ASSERT_EQ(vis->m_Length, 3u);
    EXPECT_EQ(vis->m_Bytes[2], 9);
    ASSERT_EQ(materials->m_EntryCount, 1u);
    EXPECT_EQ(materials->m_Entries[0].m_InstanceHash, 42u);
    EXPECT_EQ(0, std::memcmp(texture->m_Pixels, pixels, 8));
    EXPECT_EQ(probes->m_ProbeCount, 5u);

    Release(core);
    Release(workspace);
    Release(vis);
    Release(materials);
    Release(texture);
    Release(probes);
}

// Another format, another version, a short file and a count the file
// cannot hold all read as absent, the last without allocating from it.
TEST_F(KitBlocks, ForeignShortAndOversizedBlocksReadAsAbsentWithoutAllocating)
{
    // Each bad copy below differs from this valid block in one respect, so a refusal can be traced
    // to a single check.
    std::vector<uint8_t> good;
    VectorStream out(good);
    const uint8_t pixels[16] = {};
    ASSERT_TRUE(WriteRGBXTexture(out, 2, 2, pixels));

    std::vector<uint8_t> foreignTag = good;
    // Flipping all bits changes the byte whatever its value is.
    foreignTag[0] ^= 0xff;
    std::vector<uint8_t> otherVersion = good;
    otherVersion[4] = 2;
    // The header stays intact, so the reader has to compare the size it implies with the bytes
    // that remain before it allocates.
    std::vector<uint8_t> shortFile(good.begin(), good.end() - 1);
    std::vector<uint8_t> hugeCount = good;
    // Both dimensions get this value. In 32-bit arithmetic their product wraps round to 1, giving
    // 4 bytes of pixels, which would seem to fit the file; the size must be computed in wider
    // arithmetic or bounded first.
    const uint32_t huge = 0x7fffffff;
    std::memcpy(hugeCount.data() + 8, &huge, 4);
    std::memcpy(hugeCount.data() + 12, &huge, 4);

    for (const std::vector<uint8_t>* bytes : {&foreignTag, &otherVersion, &shortFile, &hugeCount})
    {
        // Reset for each case, as the fixture shares one counter across the loop.
        m_Counting.m_Allocations = 0;
        MemoryStream in(bytes->data(), bytes->size());
        EXPECT_EQ(ReadRGBXTexture(in), nullptr);
        EXPECT_EQ(m_Counting.m_Allocations, 0u);
    }
}

TEST_F(KitBlocks, MaterialEntriesOutsideTheirSystemAreRefused)
{
    std::vector<uint8_t> bytes;
    VectorStream out(bytes);
    const ClusterAlbedoMaterialEntry entries[1] = {{1, 3, 2}}; // texels 3 and 4 of 4
    // The write succeeds although 3 + 2 = 5 exceeds the 4 texels, so it is the reader that
    // enforces the range, and one bad entry makes it refuse the whole block.
    ASSERT_TRUE(WriteClusterAlbedoMaterialData(out, 4, entries, 1));
    MemoryStream in(bytes.data(), bytes.size());
    EXPECT_EQ(ReadClusterAlbedoMaterialData(in), nullptr);
}
} // namespace
