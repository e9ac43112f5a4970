// Data buffers, the buffer pool and uniform buffer sets on a real context.

#include "Runtime/GfxDevice/GLES/DataBufferGLES.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Tests/Runtime/GfxDevice/GLES/RenderHelpersGLES.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace Nuvra
{
// Gives each test a context of its own, an interface object bound to it and a copy of the global
// capabilities, so a test may change a capability flag without the next one seeing it. Tests reach
// the pool through Pool(); buffers they construct directly still take the pool as an argument,
// because frame numbers come from there.
class DataBufferGLESRender : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Context.IsValid());
        InitAndReset(m_Api, 2);
        // The copy is taken after InitAndReset, so TearDown puts back what that call left in the
        // global capabilities, not what a test changed.
        m_SavedCaps = GetGraphicsCaps();
        // A pool left by an earlier test would bring its frame counter and free lists along. The
        // tests count on a new pool that starts at frame 4 with nothing in it.
        DestroyDataBufferPool();
    }
    void TearDown() override
    {
        // Runs while m_Context is still alive, since members are destroyed after TearDown; the
        // pool's buffers are GL objects of that context.
        DestroyDataBufferPool();
        GetGraphicsCaps() = m_SavedCaps;
    }
    static DataBufferPoolGLES& Pool() { return GetDataBufferPool(); }
    // Maps the whole buffer for reading and copies it out. If the mapping comes back null the
    // result stays all zeros, of the buffer's size. The map is read-only on purpose: a write
    // mapping would move the buffer's last-write frame, which some tests check.
    std::vector<uint8_t> ReadBack(DataBufferGLES& buffer)
    {
        std::vector<uint8_t> bytes(static_cast<size_t>(buffer.GetSize()));
        const void* mapped = buffer.Map(0, buffer.GetSize(), GL_MAP_READ_BIT);
        if (mapped != nullptr)
            std::memcpy(bytes.data(), mapped, bytes.size());
        buffer.Unmap();
        return bytes;
    }

    // Declared first so that it is built before m_Api and destroyed after it.
    GLESRenderContext m_Context{kRenderTestSize, kRenderTestSize};
    GLInterfaceGLES m_Api;
    GraphicsCaps m_SavedCaps;
};

TEST_F(DataBufferGLESRender, WithoutFencesAUsedBufferIsReusableAfterFourFrames)
{
    GetGraphicsCaps().hasFenceSync = false;
    DataBufferGLES* buffer = Pool().AcquireBuffer(1000, 1, false);
    ASSERT_EQ(Pool().GetCurrentFrame(), 4u);
    // Marking the buffer used is what sends it to the pending list on release; a buffer that was
    // not marked goes straight to the free list.
    buffer->MarkUsed();
    Pool().ReleaseBuffer(buffer);
    EXPECT_EQ(Pool().GetPendingCount(), 1u);
    // Used in frame 4, the buffer is still held in frames 5, 6 and 7. The next advance reaches
    // frame 8, and 8 - 4 = 4 frees it.
    for (int frame = 0; frame < 3; ++frame)
        Pool().AdvanceFrame();
    EXPECT_TRUE(buffer->IsInUse()) << "three frames later the GPU may still read it";
    EXPECT_EQ(Pool().GetFreeCount(1), 0u);
    Pool().AdvanceFrame();
    EXPECT_FALSE(buffer->IsInUse());
    EXPECT_EQ(Pool().GetPendingCount(), 0u);
    // Getting the same pointer back shows that the pool kept the object through pending and free,
    // which is also why the test may still read it after releasing it.
    EXPECT_EQ(Pool().AcquireBuffer(1000, 1, false), buffer);
    Pool().ReleaseBuffer(buffer);
}

TEST_F(DataBufferGLESRender, WithFencesABufferWaitsUntilItsFrameHasSignalled)
{
    ASSERT_TRUE(GetGraphicsCaps().hasFenceSync);
    DataBufferGLES* buffer = Pool().AcquireBuffer(256, 1, false);
    buffer->Upload(0, 256, std::vector<uint8_t>(256, 7).data());
    buffer->MarkUsed();
    Pool().ReleaseBuffer(buffer);
    Pool().AdvanceFrame(); // the fence of frame 4 goes in now
    EXPECT_EQ(Pool().GetPendingCount(), 1u);
    // glFinish returns only when the submitted commands are done, the fence of frame 4 among them.
    // Without it the next AdvanceFrame might find the fence unsignalled and the counts below would
    // depend on timing.
    GLES_CALL(m_Api, glFinish)();
    Pool().AdvanceFrame();
    EXPECT_EQ(Pool().GetLastCompletedFrame(), 4u);
    EXPECT_EQ(Pool().GetPendingCount(), 0u);
    EXPECT_EQ(Pool().GetFreeCount(1), 1u);
}

TEST_F(DataBufferGLESRender, AcquireReusesBuffersBelowOneAndAHalfTimesTheRequest)
{
    struct Case
    {
        int32_t freeSize;
        bool reused;
    };
    // For a request of 1000 bytes a free buffer fits from 1000 up to, but not including, 1500. So
    // 1499 and 1000 are reused, 1500 wastes too much and 999 is too small.
    for (const Case c : {Case{1499, true}, Case{1500, false}, Case{1000, true}, Case{999, false}})
    {
        // Starting from an empty pool leaves the buffer of c.freeSize as the one candidate for the
        // request.
        DestroyDataBufferPool();
        DataBufferGLES* free = Pool().AcquireBuffer(c.freeSize, 1, false);
        Pool().ReleaseBuffer(free); // never used: straight to the free list
        ASSERT_EQ(Pool().GetFreeCount(1), 1u);
        DataBufferGLES* acquired = Pool().AcquireBuffer(1000, 1, false);
        EXPECT_EQ(acquired == free, c.reused) << "free buffer of " << c.freeSize << " bytes";
        // In the 1500 and 999 cases the buffer still lies in the free list of kind 1 here, so the
        // request for kind 2 really has the chance to take it.
        DataBufferGLES* otherKind = Pool().AcquireBuffer(1000, 2, false);
        EXPECT_NE(otherKind, free) << "another kind never takes it";
        Pool().ReleaseBuffer(otherKind);
        Pool().ReleaseBuffer(acquired);
    }
}

TEST_F(DataBufferGLESRender, TrimFreesLargeIdleBuffersSoonerThanSmallOnes)
{
    GetGraphicsCaps().hasFenceSync = false;
    // Neither buffer is marked used, so both enter the free list of kind 0 at once and only their
    // size sets them apart.
    Pool().ReleaseBuffer(Pool().AcquireBuffer(300000, 0, false));
    Pool().ReleaseBuffer(Pool().AcquireBuffer(64, 0, false));
    // The loops run to absolute frame numbers. A new pool starts at 4, so this one advances six
    // times.
    while (Pool().GetCurrentFrame() < 10)
        Pool().AdvanceFrame();
    EXPECT_EQ(Pool().GetFreeCount(0), 1u) << "the 300000-byte buffer lives about 9 frames";
    while (Pool().GetCurrentFrame() < 50)
        Pool().AdvanceFrame();
    EXPECT_EQ(Pool().GetFreeCount(0), 1u);
    while (Pool().GetCurrentFrame() < 60)
        Pool().AdvanceFrame();
    EXPECT_EQ(Pool().GetFreeCount(0), 0u) << "a small idle buffer lives about 59 frames";
}

TEST_F(DataBufferGLESRender, UploadsCopiesClearsAndMapsReachTheGPU)
{
    std::vector<uint8_t> bytes(64);
    // The bytes run from 1 to 64, all different and none zero, so a shifted or missing range shows
    // up in the comparison.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i + 1);
    DataBufferGLES source(Pool(), 64, 0, false);
    source.Upload(0, 64, bytes.data());
    EXPECT_TRUE(source.IsAllocated());
    const uint8_t patch[4] = {0xAA, 0xBB, 0xCC, 0xDD};
    source.Upload(8, 4, patch);
    std::memcpy(bytes.data() + 8, patch, 4);
    EXPECT_EQ(ReadBack(source), bytes);

    // Nothing is uploaded to this buffer; with the last argument true it must read as 32 zeros
    // from the start.
    DataBufferGLES cleared(Pool(), 32, 1, true);
    EXPECT_EQ(ReadBack(cleared), std::vector<uint8_t>(32, 0));
    // Moves from frame 4 to 5, so the copy's write frame can be told from the frame the buffer was
    // made in.
    Pool().AdvanceFrame();
    // Takes eight bytes from source offset 4 to destination offset 16. They straddle the patch: 5,
    // 6, 7, 8, then 0xAA to 0xDD.
    cleared.CopyFrom(source, 4, 16, 8);
    std::vector<uint8_t> expected(32, 0);
    std::memcpy(expected.data() + 16, bytes.data() + 4, 8);
    EXPECT_EQ(ReadBack(cleared), expected);
    EXPECT_EQ(cleared.GetLastWriteFrame(), 5u);

    // A read-only mapping leaves the last-write frame alone; a write mapping does not.
    Pool().AdvanceFrame();
    ReadBack(cleared);
    EXPECT_EQ(cleared.GetLastWriteFrame(), 5u);
    void* mapped = cleared.Map(0, 4, GL_MAP_WRITE_BIT);
    ASSERT_NE(mapped, nullptr);
    std::memset(mapped, 0x11, 4);
    cleared.Unmap();
    EXPECT_EQ(cleared.GetLastWriteFrame(), 6u);
    EXPECT_EQ(ReadBack(cleared)[3], 0x11);
}

TEST_F(DataBufferGLESRender, AnInvalidUsageKindIsReportedAndDrawsDynamically)
{
    // Has to be in place before the buffer is constructed, as the constructor itself reports the
    // bad kind.
    ConsoleCapture console;
    DataBufferGLES buffer(Pool(), 16, 11, false);
    EXPECT_EQ(console.Text(), "ERROR: Invalid DataBufferGLES usage: 11\n");
    EXPECT_EQ(buffer.GetGLUsage(), static_cast<uint32_t>(GL_DYNAMIC_DRAW));
    EXPECT_EQ(UsageToTargetGLES(11), 0xDEADDEADu);
    buffer.Upload(0, 16, std::vector<uint8_t>(16, 3).data());
    EXPECT_EQ(ReadBack(buffer), std::vector<uint8_t>(16, 3)) << "the buffer still works";
}

TEST_F(DataBufferGLESRender, UsageKindsChooseTargetsByCapability)
{
    struct Case
    {
        bool mali, copy;
        int32_t kind;
        uint32_t target;
    };
    // Kind 0 takes the copy-write target when there is one and the array target otherwise. On
    // Mali, kinds 2 and 6 get array and element-array targets although copy buffers exist, while
    // kind 3 still gets copy-write.
    const Case cases[] = {
        {false, true, 0, kGLESCopyWriteBuffer},     {false, false, 0, kGLESArrayBuffer},
        {true, true, 2, kGLESArrayBuffer},          {false, true, 5, kGLESCopyWriteBuffer},
        {false, false, 5, kGLESElementArrayBuffer}, {true, true, 6, kGLESElementArrayBuffer},
        {true, true, 3, kGLESCopyWriteBuffer},      {true, false, 8, kGLESArrayBuffer},
    };
    for (const Case& c : cases)
    {
        // The flags are set in the global capabilities because UsageToTargetGLES looks there at
        // each call; TearDown restores them.
        GetGraphicsCaps().isMaliGpu = c.mali;
        GetGraphicsCaps().hasCopyBuffer = c.copy;
        EXPECT_EQ(UsageToTargetGLES(c.kind), c.target) << "kind " << c.kind << " mali " << c.mali;
    }
}

TEST_F(DataBufferGLESRender, DeletingABufferClearsOnlyTheBindingsThatHoldIt)
{
    uint32_t kept = m_Api.CreateBuffer(kGLESArrayBuffer, 16, nullptr, GL_DYNAMIC_DRAW);
    uint32_t deleted = m_Api.CreateBuffer(kGLESArrayBuffer, 16, nullptr, GL_DYNAMIC_DRAW);
    m_Api.BindUniformBufferBase(6, kept);
    m_Api.BindUniformBufferBase(7, deleted);
    // The name is passed by reference and overwritten with kGLESStale, which is how a second
    // delete is recognised.
    m_Api.DeleteBuffer(deleted);
    EXPECT_EQ(deleted, kGLESStale);
    EXPECT_EQ(m_Api.GetBoundUniformBuffer(7), 0u);
    EXPECT_EQ(m_Api.GetBoundUniformBuffer(6), kept);
    // Starting at -1 makes a query that writes nothing fail both checks. The driver is asked as
    // well because the interface's own record of bindings has to agree with the context, where
    // deleting a buffer resets its bindings to 0.
    GLint bound7 = -1, bound6 = -1;
    GLES_CALL(m_Api, glGetIntegeri_v)(GL_UNIFORM_BUFFER_BINDING, 7, &bound7);
    GLES_CALL(m_Api, glGetIntegeri_v)(GL_UNIFORM_BUFFER_BINDING, 6, &bound6);
    EXPECT_EQ(bound7, 0);
    EXPECT_EQ(bound6, static_cast<GLint>(kept));
    m_Api.DeleteBuffer(deleted); // a second delete of the stale name does nothing
    m_Api.DeleteBuffer(kept);
}

TEST_F(DataBufferGLESRender, UniformBufferSetsKeyBySizeAndUploadOnlyChanges)
{
    UniformBufferSetGLES set;
    set.AddBuffer(3, 64);
    set.AddBuffer(3, 64);
    EXPECT_EQ(set.GetCount(), 1u);
    set.AddBuffer(3, 128);
    EXPECT_EQ(set.GetCount(), 2u);
    EXPECT_EQ(set.FindBuffer(3, -1, 32), -1);
    // The second argument is the binding point: Apply later binds this entry's buffer to slot 5.
    // Size is part of the key, so the 128-byte buffer with the same identifier is not a match.
    const int32_t entry = set.FindBuffer(3, 5, 64);
    ASSERT_EQ(entry, 0);
    set.Apply();
    EXPECT_FALSE(set.GetEntry(entry).dirty);
    EXPECT_EQ(m_Api.GetBoundUniformBuffer(5), set.GetEntry(entry).buffer->GetBuffer());

    const float value = 2.5f;
    set.SetData(entry, 12, &value, 4);
    EXPECT_TRUE(set.GetEntry(entry).dirty);
    set.Apply();
    // SetData compares with the shadow copy and marks the entry dirty only on a difference, which
    // spares Apply an upload.
    set.SetData(entry, 12, &value, 4);
    EXPECT_FALSE(set.GetEntry(entry).dirty) << "the same four bytes again";
    const float zeros[2] = {};
    set.SetData(entry, 16, zeros, 8);
    EXPECT_FALSE(set.GetEntry(entry).dirty) << "unchanged bytes of another length";

    std::vector<uint8_t> expected(64, 0);
    std::memcpy(expected.data() + 12, &value, 4);
    EXPECT_EQ(ReadBack(*set.GetEntry(entry).buffer), expected);
    set.Clear();
    EXPECT_EQ(set.GetCount(), 0u);
}

TEST_F(DataBufferGLESRender, UniformBufferSetsRefuseWritesOutsideABufferAndFailedShadows)
{
    UniformBufferSetGLES set;
    set.AddBuffer(3, 64);
    // Identifiers that agree in their low 16 bits are still two buffers.
    set.AddBuffer(3 + 0x10000, 64);
    EXPECT_EQ(set.GetCount(), 2u);
    const int32_t entry = set.FindBuffer(3, 0, 64);
    ASSERT_EQ(entry, 0);
    // Uploads the new entry and clears its dirty flag, so a refused write below is seen as a flag
    // that stays false.
    set.Apply();

    const uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    struct Write
    {
        int32_t m_Entry, m_Offset, m_Length;
    };
    // The buffer has 64 bytes: 60 + 8 and 64 + 4 both end at 68, -4 starts before it though it
    // would end inside, and -1 is no length. Entries 5 and -1 do not exist in a set of two.
    for (const Write& write : {Write{entry, 60, 8}, Write{entry, 64, 4}, Write{entry, -4, 8}, Write{entry, 0, -1},
                               Write{5, 0, 4}, Write{-1, 0, 4}})
    {
        set.SetData(write.m_Entry, write.m_Offset, bytes, write.m_Length);
        EXPECT_FALSE(set.GetEntry(entry).dirty) << write.m_Entry << " " << write.m_Offset << " " << write.m_Length;
    }
    set.SetData(entry, 56, bytes, 8); // the last eight bytes fit
    EXPECT_TRUE(set.GetEntry(entry).dirty);

    // A shadow copy that cannot be had is no entry; nothing is written.
    LogCapture log;
    FailNextAllocationsOnThisThread(kMemGfxDevice, 1);
    set.AddBuffer(9, 256);
    // Sets the count back to 0, so no later allocation fails if AddBuffer did not use up the one
    // failure asked for.
    FailNextAllocationsOnThisThread(kMemGfxDevice, 0);
    EXPECT_EQ(set.GetCount(), 2u);
    EXPECT_EQ(set.FindBuffer(9, 0, 256), -1);
    set.AddBuffer(10, 0);
    EXPECT_EQ(set.GetCount(), 2u);
    set.Clear();
}
} // namespace Nuvra
