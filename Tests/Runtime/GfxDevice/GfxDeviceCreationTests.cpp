/*
 * Checks how a graphics device is chosen, created and made current, and which threads then reach
 * the real one. The fixture registers a factory that builds a fake device for three renderer kinds
 * and counts its calls, so a test sees both the result and how often the factory ran. Factories,
 * current device, real device and replay mark outlive a single test and have to be put back, and a
 * device stops being current before it is deleted. The access tests at the end need no factory and
 * work on a scoped recording device.
 */
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/NativeTextureMap.h"
#include "Tests/Support/GraphicsFakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace Nuvra
{
namespace
{
// A device of whatever kind the factory was asked for.
class KindDevice final : public RecordingGfxDevice
{
public:
    // m_Renderer is inherited, so it is set in the body and not in an initialiser list;
    // GetRenderer then reports the kind that was asked for.
    explicit KindDevice(GfxDeviceRenderer kind) { m_Renderer = kind; }
};

int s_FactoryCalls = 0;
GfxDevice* MakeKindDevice(GfxDeviceRenderer kind)
{
    ++s_FactoryCalls;
    // Made under the kMemGfxDevice label, so whoever ends up owning it has to delete it with the
    // same label.
    return NUVRA_NEW(KindDevice, kMemGfxDevice)(kind);
}

// The one test that uses this counter resets it itself; SetUp leaves it alone.
int s_BeforeCreationCalls = 0;
void CountBeforeCreation()
{
    ++s_BeforeCreationCalls;
}

class GfxDeviceCreation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_FactoryCalls = 0;
        for (GfxDeviceRenderer kind : {kGfxRendererOpenGLES20, kGfxRendererOpenGLES3x, kGfxRendererMetal})
            RegisterRealGfxDeviceFactory(kind, &MakeKindDevice);
    }
    void TearDown() override
    {
        // A null factory takes the registration back. The list also names OpenGLCore, which SetUp
        // does not register.
        for (GfxDeviceRenderer kind :
             {kGfxRendererOpenGLES20, kGfxRendererOpenGLES3x, kGfxRendererMetal, kGfxRendererOpenGLCore})
            RegisterRealGfxDeviceFactory(kind, nullptr);
        // Cleared before the delete so that the current pointer does not dangle. In tests that
        // kept no device, m_Created is still null here.
        SetGfxDevice(nullptr);
        NUVRA_DELETE(m_Created, kMemGfxDevice);
    }

    GfxDevice* m_Created = nullptr;
};

TEST_F(GfxDeviceCreation, WithoutADeviceNothingIsCurrent)
{
    // Passes only if the tests run before it have cleared the current and the real device.
    EXPECT_FALSE(HasGfxDevice());
    EXPECT_EQ(GetRealGfxDevicePointer(), nullptr);
}

TEST_F(GfxDeviceCreation, RenderingAPICodesChooseTheDeviceKind)
{
    struct Case
    {
        int32_t m_API;
        int32_t m_ExpectedKind; // 0: creation fails
    };
    // Codes 2, 3 and 4 give renderer kinds 8, 11 and 16; the values just outside that range, and
    // 0, must give no device.
    const Case cases[] = {{2, 8}, {3, 11}, {4, 16}, {0, 0}, {1, 0}, {5, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_API);
        // Lives for one pass of the loop, so the next case starts with its own code.
        FakeRenderingAPISource api(c.m_API);
        m_Created = CreateGraphicsDevice(0);
        if (c.m_ExpectedKind == 0)
        {
            EXPECT_EQ(m_Created, nullptr);
            EXPECT_FALSE(HasGfxDevice());
            continue;
        }
        ASSERT_NE(m_Created, nullptr);
        EXPECT_EQ(m_Created->GetRenderer(), c.m_ExpectedKind);
        EXPECT_TRUE(HasGfxDevice());
        EXPECT_EQ(&GetGfxDevice(), m_Created);
        // The device is released inside the loop so that the next case starts with none; the null
        // keeps TearDown from deleting the last one again.
        SetGfxDevice(nullptr);
        NUVRA_DELETE(m_Created, kMemGfxDevice);
        m_Created = nullptr;
    }
}

// While a thread replays a client's stream, that thread alone reaches the
// real device; every other thread, and every thread before and after the
// replay, or with no real device registered, gets the current one.
TEST_F(GfxDeviceCreation, OnlyTheReplayingThreadReachesTheRealDevice)
{
    // Both devices are on the stack, so the global pointers to them have to be cleared before the
    // test returns.
    KindDevice client(kGfxRendererOpenGLES3x);
    KindDevice real(kGfxRendererOpenGLES3x);
    SetGfxDevice(&client);
    const auto fromAnotherThread = []
    {
        GfxDevice* seen = nullptr;
        // Joining before the return guarantees that seen has been written and that the reference
        // to it is no longer in use.
        std::thread([&seen] { seen = &GetGfxDevice(); }).join();
        return seen;
    };
    SetGfxDeviceReplayThread(true);
    EXPECT_EQ(&GetGfxDevice(), &client); // no real device yet
    SetGfxDeviceReplayThread(false);

    SetRealGfxDevice(&real);
    EXPECT_EQ(&GetGfxDevice(), &client);
    SetGfxDeviceReplayThread(true);
    EXPECT_EQ(&GetGfxDevice(), &real);
    // The replay mark belongs to the thread that set it: a new thread still gets the client while
    // this one gets the real device.
    EXPECT_EQ(fromAnotherThread(), &client);
    SetGfxDeviceReplayThread(false);
    EXPECT_EQ(&GetGfxDevice(), &client);
    EXPECT_EQ(fromAnotherThread(), &client);
    SetRealGfxDevice(nullptr);
    SetGfxDevice(nullptr);
}

TEST_F(GfxDeviceCreation, StartUpRunsItsStepsAroundTheFactory)
{
    s_BeforeCreationCalls = 0;
    GetGlobalCallbacks().m_BeforeGraphicsDeviceCreated.Register(&CountBeforeCreation);
    FakeRenderingAPISource api(3);
    // Has to exist before creation starts, or the start-up calls would not be counted.
    CountingRenderTextureStartup renderTextures;
    m_Created = CreateGraphicsDevice(0);
    // Unregistered ahead of the assertions, because a failed ASSERT returns at once and would
    // leave the callback in place for later tests.
    GetGlobalCallbacks().m_BeforeGraphicsDeviceCreated.Unregister(&CountBeforeCreation);

    ASSERT_NE(m_Created, nullptr);
    EXPECT_EQ(s_BeforeCreationCalls, 1);
    EXPECT_EQ(s_FactoryCalls, 1);
    EXPECT_TRUE(NativeTextureMap::Exists());
    EXPECT_EQ(renderTextures.m_GlobalsCreated, 1);
    EXPECT_EQ(renderTextures.m_BackBufferActivations, 1);
}

TEST_F(GfxDeviceCreation, TheDontMakeCurrentFlagLeavesNoCurrentDevice)
{
    FakeRenderingAPISource api(2);
    m_Created = CreateGraphicsDevice(kGfxCreateDontMakeCurrent);
    // The caller still owns a device that was not made current, and TearDown deletes it through
    // m_Created.
    ASSERT_NE(m_Created, nullptr);
    EXPECT_FALSE(HasGfxDevice());
}

TEST_F(GfxDeviceCreation, TheNullKindIsNeverMadeThroughTheFactory)
{
    EXPECT_FALSE(RegisterRealGfxDeviceFactory(kGfxRendererNull, &MakeKindDevice));
    EXPECT_EQ(CreateRealGfxDevice(kGfxRendererNull), nullptr);
    EXPECT_EQ(s_FactoryCalls, 0);
    // A threaded client makes the kind's device once, for its worker, and
    // ending the client ends the worker and leaves no real device behind.
    GfxDevice* threaded = CreateGfxDeviceWithFlags(kGfxRendererOpenGLES3x, kGfxCreateThreaded);
    ASSERT_NE(threaded, nullptr);
    EXPECT_EQ(s_FactoryCalls, 1);
    // The cast relies on kGfxCreateThreaded having produced a client.
    EXPECT_NE(static_cast<GfxDeviceClient*>(threaded)->GetWorker(), nullptr);
    NUVRA_DELETE(threaded, kMemGfxDevice);
    EXPECT_EQ(GetRealGfxDevicePointer(), nullptr);
}

TEST(GfxDeviceAccess, WithoutAClientTheCurrentDeviceIsRealAndEveryThreadRenders)
{
    ScopedRecordingDevice device;
    EXPECT_EQ(GetRealGfxDevicePointer(), &*device);
    EXPECT_TRUE(IsRenderThread());
    // Starts as the opposite of the expected answer, so the check passes only if the thread has
    // written it.
    bool otherThreadRenders = false;
    std::thread other([&] { otherThreadRenders = IsRenderThread(); });
    other.join();
    EXPECT_TRUE(otherThreadRenders);
}

TEST(GfxDeviceAccess, ARealDeviceMakesOnlyItsThreadTheRenderThread)
{
    ScopedRecordingDevice client;
    // Registering a real device from this thread is what makes it the render thread.
    SetRealGfxDevice(CreateRecordingGfxDevice());
    bool otherThreadRenders = true;
    std::thread other([&] { otherThreadRenders = IsRenderThread(); });
    other.join();
    EXPECT_TRUE(IsRenderThread());
    EXPECT_FALSE(otherThreadRenders);
    EXPECT_NE(GetRealGfxDevicePointer(), &*client);
    // Once the real device is gone, the lookup falls back to the current one.
    DestroyRealGfxDevice();
    EXPECT_EQ(GetRealGfxDevicePointer(), &*client);
}

TEST(GfxDeviceAccess, TheDynamicBufferIsMadeOnce)
{
    ScopedRecordingDevice device;
    device->SetRecording(true);
    DynamicVBO& first = device->GetDynamicVBO();
    DynamicVBO& second = device->GetDynamicVBO();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(std::count(device->GetRecordedCalls().begin(), device->GetRecordedCalls().end(), "CreateDynamicVBO"), 1);
}
} // namespace
} // namespace Nuvra
