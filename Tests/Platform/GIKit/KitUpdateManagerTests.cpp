/*
 * Drives the update manager through its public calls, with a thread group that solves on the
 * calling thread and a texture held in plain memory, so that passes and writes can be counted.
 * Calls made on the test thread become commands for the worker; Update starts a pass, which enters
 * Execute when there is something to solve and then writes the output texture. Flush waits for
 * that work, so tests read results only after it. The manager and system subclasses exist to hand
 * the memory texture to the kit.
 */
#include "Platform/GIKit/KitAllocator.h"
#include "Platform/GIKit/KitBlocks.h"
#include "Platform/GIKit/KitThreadGroup.h"
#include "Platform/GIKit/KitUpdateManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
using namespace Nuvra;
using namespace Nuvra::GIKit;

// Runs every task on the caller's thread, optionally held at a gate so a
// test can keep a pass in flight.
class GatedGroup final : public ThreadGroup
{
public:
    void CreateThreads() override { ++m_Created; }
    void DestroyThreads() override { ++m_Destroyed; }
    int GetNumThreads() const override { return 2; }
    void Execute(ThreadTask* tasks, const char*) override
    {
        {
            std::unique_lock<std::mutex> lock(m_Mutex);
            // Set before the wait below, so a test in WaitUntilEntered wakes while this thread is
            // still held at the gate. It is not reset, so only the first entry can be waited for.
            m_Entered = true;
            m_Changed.notify_all();
            // With the gate open, as it is by default, the condition already holds and this
            // returns at once.
            m_Changed.wait(lock, [&] { return m_Open; });
        }
        // The lock is released by now, and the tasks run one after another in index order. The
        // array must hold GetNumThreads() entries, here 2.
        for (int i = 0; i < GetNumThreads(); ++i)
            RunThreadTask(tasks[i]);
        m_Executions.fetch_add(1);
    }
    void WaitUntilEntered()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Changed.wait(lock, [&] { return m_Entered; });
    }
    void Open()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Open = true;
        m_Changed.notify_all();
    }

    std::atomic<int> m_Executions{0};
    int m_Created = 0, m_Destroyed = 0;

private:
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    bool m_Entered = false;
    bool m_Open = true;

public:
    void Close() { m_Open = false; }
};

// Output memory of one texture, counting the kit's writes.
class MemoryTexture final : public GpuTexture, public GpuTextureUpdater
{
public:
    // Four bytes a texel and no padding between rows: a 2 x 1 texture has a pitch of 8 and 8 bytes
    // in all.
    explicit MemoryTexture(int width, int height) : m_Pixels(size_t(width) * height * 4), m_Pitch(width * 4) {}
    // Only noted, not freed: the test owns the texture and still reads it after the kit has let go
    // of it.
    void Release() override { m_Released = true; }
    GpuTextureUpdater* GetUpdater() override { return this; }
    uint8_t* GetPixelAddress() override { return m_Pixels.data(); }
    int32_t GetRowPitch() const override { return m_Pitch; }
    void FinishUpdate() override { ++m_Writes; }
    bool IsForTexture(int32_t id) const override { return id == 0; }

    std::vector<uint8_t> m_Pixels;
    int32_t m_Pitch;
    int m_Writes = 0;
    bool m_Released = false;
};

class TextureSystem final : public System
{
public:
    TextureSystem(const SystemCore* core, const InputWorkspace* workspace, const VisibilityData* vis,
                  MemoryTexture* texture)
        : System(core, workspace, vis), m_Texture(texture)
    {
    }
    // Only the irradiance output gets a texture, so m_Writes counts writes of that one output.
    GpuTexture* CreateOutputTexture(int32_t, int outputIndex) override
    {
        return outputIndex == kOutputIrradiance ? m_Texture : nullptr;
    }

private:
    MemoryTexture* m_Texture;
};

class TextureManager final : public UpdateManager
{
public:
    TextureManager(const UpdateManagerProperties& properties, MemoryTexture* texture)
        : UpdateManager(properties), m_Texture(texture)
    {
    }

protected:
    System* CreateSystem(const SystemCore* core, const InputWorkspace* workspace,
                         const VisibilityData* vis) override
    {
        // The system is constructed in place in memory from the kit's Allocate, so a plain delete
        // would not match it.
        void* memory = Allocate(sizeof(TextureSystem), 16, "System");
        return new (memory) TextureSystem(core, workspace, vis, m_Texture);
    }

private:
    MemoryTexture* m_Texture;
};

// A 2 × 1 system facing up, lit by a constant white sky.
struct OneSystem
{
    // The identifier must be the same in core and workspace, and the texel count must equal width
    // times height (2 x 1 = 2); AllocateSystem returns null otherwise.
    OneSystem()
    {
        core.m_SystemGuid = kGuid;
        core.m_OutputWidth = 2;
        core.m_OutputHeight = 1;
        workspace.m_SystemGuid = kGuid;
        workspace.m_TexelCount = 2;
        workspace.m_Positions = positions;
        workspace.m_Normals = normals;
        albedo.m_TexelCount = 2;
        albedo.m_Texels = albedoTexels;
        albedo.m_Final = true;
    }
    static constexpr Guid kGuid{1, 2};
    SystemCore core;
    InputWorkspace workspace;
    VisibilityData visibility;
    Float4 positions[2] = {{0, 0, 0, 1}, {1, 0, 0, 1}};
    Float4 normals[2] = {{0, 1, 0, 0}, {0, 1, 0, 0}};
    Float4 albedoTexels[2] = {{1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 1}};
    AlbedoBuffer albedo;
};

const Guid kEnvironment{0, 8};

std::vector<float> WhiteSky()
{
    // Six faces of one RGBA texel, 24 floats, to be passed with resolution 1.
    return std::vector<float>(6 * 4, 1.0f);
}

TEST(KitUpdateManagerThreaded, CommandsQueuedBeforeAFlushHaveRunWhenItReturns)
{
    GatedGroup group;
    UpdateManagerProperties properties;
    properties.m_ThreadGroup = &group;
    UpdateManager manager(properties);
    manager.Update(); // starts the worker: from here commands are queued
    ASSERT_TRUE(manager.IsQueueActive());
    EXPECT_EQ(group.m_Created, 1);

    std::vector<int> order;
    // The commands append to order without a lock, which works because they run one at a time and
    // the vector is read only after Flush.
    for (int i = 0; i < 100; ++i)
        manager.EnqueueCommand([&order, i] { order.push_back(i); });
    manager.Flush();
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(order[i], i);
    manager.StopWorker();
    EXPECT_EQ(group.m_Destroyed, 1);
}

TEST(KitUpdateManagerThreaded, ASecondUpdateWhileOneIsInFlightIsNotQueued)
{
    GatedGroup group;
    // The gate has to be closed before the first Update, or the pass could be over before the test
    // looks at it.
    group.Close();
    UpdateManagerProperties properties;
    properties.m_ThreadGroup = &group;
    UpdateManager manager(properties);
    Float4 position{0, 0, 0, 1};
    ProbeSetCore core;
    // One probe gives the pass something to solve. Without it Execute might not be entered, and
    // WaitUntilEntered would not return.
    core.m_ProbeCount = 1;
    float coefficients[kProbeCoefficientCount] = {};
    ASSERT_TRUE(manager.AddProbeSet(manager.AllocateProbeSet(&core, 0, &position, 1, 9, coefficients, Guid{5, 5})));

    manager.Update();
    group.WaitUntilEntered(); // the pass is held inside the probe solve
    EXPECT_TRUE(manager.IsUpdateBusy());
    manager.Update(); // refused: one pass in flight
    // The gate must open before Flush, which would otherwise wait for a pass that cannot end. The
    // second Update was dropped, not postponed, so the pass count below stays at 1.
    group.Open();
    manager.Flush();
    EXPECT_FALSE(manager.IsUpdateBusy());
    EXPECT_EQ(manager.GetPassCount(), 1u);
    EXPECT_EQ(group.m_Executions.load(), 1);
}

TEST(KitUpdateManagerThreaded, ProbeSetUnderAWhiteSkyAndSystemOutputAreSolvedOnTheWorker)
{
    GatedGroup group;
    UpdateManagerProperties properties;
    properties.m_ThreadGroup = &group;
    MemoryTexture texture(2, 1);
    TextureManager manager(properties, &texture);

    OneSystem data;
    System* system = manager.AllocateSystem(&data.core, &data.workspace, &data.visibility, 1);
    ASSERT_NE(system, nullptr);
    ASSERT_TRUE(manager.AddSystem(system));
    EXPECT_FALSE(manager.AddSystem(system)) << "one identifier is added once";
    ProbeSetCore probeCore;
    probeCore.m_ProbeCount = 3;
    const Float4 positions[3] = {{0, 0, 0, 1}, {1, 0, 0, 1}, {2, 0, 0, 1}};
    // Starts at zero, so the ones expected below can only come from the solve.
    float coefficients[3 * kProbeCoefficientCount] = {};
    ASSERT_TRUE(manager.AddProbeSet(manager.AllocateProbeSet(&probeCore, 0, positions, 3, 9, coefficients, Guid{7, 7})));

    const std::vector<float> sky = WhiteSky();
    manager.UpdateEnvironment(kEnvironment, 1, sky.data());
    manager.SetSystemEnvironment(OneSystem::kGuid, kEnvironment);
    manager.SetProbeSetEnvironment(Guid{7, 7}, kEnvironment);
    manager.SetSystemAlbedo(OneSystem::kGuid, SystemAlbedoData{&data.albedo, nullptr});
    // The environment, its assignments and the albedo are all handed over before this call, so
    // that this one pass sees them.
    manager.Update();
    manager.Flush();

    // A probe's coefficients lie channel after channel, nine each, so the constant terms of red,
    // green and blue are at 0, 9 and 18 within its block.
    for (int probe = 0; probe < 3; ++probe)
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(coefficients[probe * kProbeCoefficientCount + channel * 9], 1.0f, 1e-5f);
    // White sky over an upward normal: irradiance 1, times albedo 1 and 0.5.
    EXPECT_EQ(texture.m_Writes, 1);
    // Red times the alpha multiplier, both scaled from bytes. Texel 1 reads bytes 4 and 7.
    const auto decode = [&](int texel) {
        return texture.m_Pixels[texel * 4] / 255.0f * texture.m_Pixels[texel * 4 + 3] / 255.0f * kRGBMRange;
    };
    EXPECT_NEAR(decode(0), 1.0f, 0.03f);
    EXPECT_NEAR(decode(1), 0.5f, 0.03f);

    std::vector<Float4> lighting(2);
    // The copy is carried out as a command too, so the vector has to stay alive and unread until
    // the Flush below.
    manager.CopyInputLighting(OneSystem::kGuid, lighting.data(), 2);
    manager.Flush();
    EXPECT_NEAR(lighting[0].x, 1.0f, 1e-4f);
}

// One system added to a manager of its own and solved by a first pass.
struct SolvedSystem
{
    // The outcome of AddSystem is kept in a member because gtest's ASSERT macros cannot be used in
    // a constructor; each test asserts it first.
    SolvedSystem()
    {
        added = manager.AddSystem(manager.AllocateSystem(&data.core, &data.workspace, &data.visibility, 1));
        manager.Update();
        manager.Flush();
    }
    // Must stay declared before manager: members are initialised in declaration order, and manager
    // is built from it.
    UpdateManagerProperties properties;
    MemoryTexture texture{2, 1};
    TextureManager manager{properties, &texture};
    OneSystem data;
    bool added = false;
};

TEST(KitUpdateManagerThreaded, RemovingASystemStopsItsOutputWrites)
{
    SolvedSystem solved;
    TextureManager& manager = solved.manager;
    MemoryTexture& texture = solved.texture;
    ASSERT_TRUE(solved.added);
    ASSERT_EQ(texture.m_Writes, 1);

    manager.RemoveSystem(OneSystem::kGuid);
    // Without the removal this would raise the count to 2, as the next test shows, so an unchanged
    // count proves that the system is gone.
    manager.EnvironmentChanged(); // would solve every system again
    manager.Update();
    manager.Flush();
    EXPECT_EQ(texture.m_Writes, 1);
    EXPECT_TRUE(texture.m_Released);
}

TEST(KitUpdateManagerThreaded, AnUpdateWithNothingQueuedSinceTheLastPassIsDoneAtOnce)
{
    SolvedSystem solved;
    TextureManager& manager = solved.manager;
    MemoryTexture& texture = solved.texture;
    ASSERT_TRUE(solved.added);
    ASSERT_EQ(texture.m_Writes, 1);
    ASSERT_EQ(manager.GetPassCount(), 1u);

    // Nothing changed: the pass is counted before Update returns, with no
    // pass left in flight and no output written.
    manager.Update();
    EXPECT_FALSE(manager.IsUpdateBusy());
    EXPECT_EQ(manager.GetPassCount(), 2u);
    manager.Flush();
    EXPECT_EQ(texture.m_Writes, 1);

    // A command after a skipped pass still reaches the next one.
    manager.EnvironmentChanged();
    // The skipped pass was number 2 and wrote nothing, so this one is number 3 and makes the
    // second write.
    manager.Update();
    manager.Flush();
    EXPECT_EQ(texture.m_Writes, 2);
    EXPECT_EQ(manager.GetPassCount(), 3u);

    // So does one queued while a pass is in flight.
    manager.EnvironmentChanged();
    manager.Update();
    // Two writes so far. The pass started just above makes the third; this command comes after
    // that Update, so it is left for the next pass, which makes the fourth.
    manager.SetSystemAlbedo(OneSystem::kGuid, SystemAlbedoData{&solved.data.albedo, nullptr});
    manager.Flush();
    manager.Update();
    manager.Flush();
    EXPECT_EQ(texture.m_Writes, 4);
}

TEST(KitUpdateManager, CommandsRunAtOnceWhileNoWorkerRuns)
{
    UpdateManager manager(UpdateManagerProperties{});
    bool ran = false;
    // Update has not been called, so there is no worker and the command runs inside this call.
    // That is why ran can be checked without a Flush.
    manager.EnqueueCommand([&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_FALSE(manager.IsQueueActive());
}

TEST(KitUpdateManager, MismatchedBlocksMakeNoSystemOrProbeSet)
{
    UpdateManager manager(UpdateManagerProperties{});
    OneSystem data;
    data.workspace.m_TexelCount = 3; // the core says 2 × 1
    EXPECT_EQ(manager.AllocateSystem(&data.core, &data.workspace, &data.visibility, 1), nullptr);
    // The count is put right again so that the identifier is the only mismatch in the next call.
    data.workspace.m_TexelCount = 2;
    data.workspace.m_SystemGuid = Guid{9, 9};
    EXPECT_EQ(manager.AllocateSystem(&data.core, &data.workspace, &data.visibility, 1), nullptr);

    ProbeSetCore core;
    // The core says two probes, while the call below passes one position.
    core.m_ProbeCount = 2;
    Float4 position;
    float out[kProbeCoefficientCount];
    EXPECT_EQ(manager.AllocateProbeSet(&core, 0, &position, 1, 9, out, Guid{}), nullptr);
}
} // namespace
