// Flares with injected flare data: an element's quad, the texture layouts,
// and the per-camera fades under a manual clock with a fake occlusion
// source (fading in over 1 / speed seconds, out at half the speed), the far
// plane for point and directional flares.

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraDisplays.h"
#include "Runtime/Camera/DrawGUITexture.h"
#include "Runtime/Camera/FlareManager.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/TimeManagerInterface.h"
#include "Runtime/Objects/Transform.h"
#include "Tests/Support/GraphicsFakes.h"

#include <gtest/gtest.h>

namespace Nuvra
{
namespace
{
// Gives any display index the same square 100 x 100 size, so what counts as on screen does not
// depend on the machine that runs the tests.
class FixedDisplay final : public CameraDisplaySource
{
public:
    bool GetDisplaySize(int32_t, int32_t& width, int32_t& height) override
    {
        width = height = 100;
        return true;
    }
    bool IsDisplayActive(int32_t) override { return true; }
};

// Delta time is the one value that is not 0, so fades can only move by it. Each update counts as
// 0.1 s: a speed of 2 raises a fade by 0.2 per step.
class StepClock final : public TimeManagerInterface
{
public:
    double GetFixedTime() const override { return 0.0; }
    double GetFrameTime() const override { return 0.0; }
    double GetActiveTime() const override { return 0.0; }
    int32_t GetFrameCount() const override { return 0; }
    float GetDeltaTime() const override { return 0.1f; }
};

// Gives the same answer whatever ray it is asked about, so a test switches all occlusion through
// m_Blocked, between two updates.
class Blocker final : public FlareOcclusionSource
{
public:
    bool IsBlocked(const Vector3f&, const Vector3f&, float, uint32_t) override { return m_Blocked; }
    bool m_Blocked = false;
};

class FlareFadeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Each setter returns the source it replaces. These sources outlive the fixture, so the
        // old ones are kept for TearDown to put back.
        m_PreviousDisplay = SetCameraDisplaySource(&m_Display);
        m_PreviousClock = SetTimeManagerInterface(&m_Clock);
        m_PreviousOcclusion = SetFlareOcclusionSource(&m_Blocker);
        m_CameraObject = CreateGameObject("Camera", "Transform", "Camera", nullptr);
        m_Camera = m_CameraObject->QueryComponent<Camera>();
        // Fades are stored per camera, so the camera is registered before a test updates or reads
        // them.
        m_Flares.AddCamera(*m_Camera);
    }
    void TearDown() override
    {
        // The manager is a fixture member and outlives the camera, so the camera is taken out
        // while the reference to it is still valid.
        m_Flares.RemoveCamera(*m_Camera);
        DestroyGameObjectHierarchy(*m_CameraObject);
        // The fakes are members of the fixture; leaving them installed would give the next test
        // pointers to dead objects.
        SetFlareOcclusionSource(m_PreviousOcclusion);
        SetTimeManagerInterface(m_PreviousClock);
        SetCameraDisplaySource(m_PreviousDisplay);
    }
    // A new slot holds no useful flare until UpdateFlare fills it, so both calls are made
    // together. Tests vary position, kind and fade speed; the rest stays fixed.
    int32_t AddFlare(const Vector3f& position, bool directional, float fadeSpeed)
    {
        const int32_t slot = m_Flares.AddFlare();
        m_Flares.UpdateFlare(slot, 0, position, directional, ColorRGBA(1, 1, 1, 1), 1u, 6u, 1.0f, fadeSpeed);
        return slot;
    }
    // Moves the clock by count times 0.1 s as the fades see it, for the fixture's camera alone.
    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
            m_Flares.UpdateOcclusion(*m_Camera);
    }

    ScopedRecordingDevice m_Device;
    FixedDisplay m_Display;
    StepClock m_Clock;
    Blocker m_Blocker;
    CameraDisplaySource* m_PreviousDisplay = nullptr;
    TimeManagerInterface* m_PreviousClock = nullptr;
    FlareOcclusionSource* m_PreviousOcclusion = nullptr;
    GameObject* m_CameraObject = nullptr;
    Camera* m_Camera = nullptr;
    // Declared last and so destroyed first, while the device and the fakes still exist.
    FlareManager m_Flares;
};
} // namespace

TEST(FlareQuad, AFlareAtTheScreenCentreFacesRightUnrotated)
{
    FlareElement element;
    element.m_Rotate = true;
    element.m_Size = 2.0f;
    const FlareQuadInput input{Vector3f(0, 0, -10), &element, 1.0f, ColorRGBA(1, 1, 1, 1), 2, 0.0f, 0.0f, false};
    GUIVertex quad[4];
    BuildFlareQuad(input, quad);
    // Direction (1, 0): D = 2 * -10 * 0.01 = -0.2, Dx = 1.4 * D, Dy = 0.
    const float dx = 1.4f * -0.2f;
    EXPECT_FLOAT_EQ(quad[0].m_Position.x, -dx);
    EXPECT_FLOAT_EQ(quad[0].m_Position.y, 0.0f);
    EXPECT_FLOAT_EQ(quad[1].m_Position.x, 0.0f);
    EXPECT_FLOAT_EQ(quad[1].m_Position.y, -dx);
    EXPECT_FLOAT_EQ(quad[2].m_Position.x, dx);
    EXPECT_FLOAT_EQ(quad[2].m_Position.y, 0.0f);
    // This loop is the one check that reaches the fourth corner; the others also have their x and
    // y tested.
    for (const GUIVertex& v : quad)
        EXPECT_EQ(v.m_Position.z, -10.0f);
}

TEST(FlareQuad, ImagesComeFromTheirLayoutsCells)
{
    struct Case
    {
        int32_t layout, image;
        float rect[4];
    };
    // Each rect is left, low edge, right, high edge. Layout 4 is a 3 x 3 grid: image 5 is column 2
    // of row 1, so x runs from 2/3 to 1 and y from 1/3 to 2/3.
    const Case cases[] = {
        {0, 0, {0, 0, 1, 0.5f}},        {0, 1, {0, 0.5f, 0.5f, 0.75f}}, {0, 2, {0.5f, 0.5f, 1, 0.75f}},
        {1, 2, {0, 0.75f, 0.5f, 1}},    {1, 3, {0.5f, 0.5f, 0.75f, 0.625f}},
        {4, 5, {2.0f / 3, 1.0f / 3, 1, 2.0f / 3}}, {5, 15, {0.75f, 0.75f, 1, 1}}, {3, 1, {0.5f, 0, 1, 0.5f}},
    };
    for (const Case& c : cases)
    {
        float rect[4];
        GetFlareImageRect(c.layout, c.image, 0.0f, 0.0f, rect);
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(rect[i], c.rect[i]) << c.layout << " " << c.image << " " << i;
    }
}

TEST_F(FlareFadeTest, ANewCameraFadesInOverOneOverTheSpeedAndABlockedFlareTakesTwiceAsLongToGo)
{
    const int32_t slot = AddFlare(Vector3f(0, 0, 10), false, 2.0f);
    EXPECT_EQ(m_Flares.GetFade(*m_Camera, slot), 0.0f) << "a camera starts every flare at 0";
    // Four steps of 0.2 give 0.8, so the fade must still be short of 1 here.
    Steps(4);
    EXPECT_LT(m_Flares.GetFade(*m_Camera, slot), 1.0f);
    Steps(1); // 0.5 s = 1 / 2
    EXPECT_NEAR(m_Flares.GetFade(*m_Camera, slot), 1.0f, 1e-5f);
    // From here a step takes off 0.1, half the rise: five steps leave 0.5 and ten leave 0.
    m_Blocker.m_Blocked = true;
    Steps(5);
    EXPECT_NEAR(m_Flares.GetFade(*m_Camera, slot), 0.5f, 1e-5f);
    Steps(5); // 1 s: twice as long
    EXPECT_NEAR(m_Flares.GetFade(*m_Camera, slot), 0.0f, 1e-5f);
}

TEST_F(FlareFadeTest, BeyondTheFarPlaneOnlyADirectionalFlareIsVisible)
{
    m_Camera->SetFar(100.0f);
    const int32_t far = AddFlare(Vector3f(0, 0, 1000), false, 2.0f);
    // For a directional flare the vector is a direction, not a place, so its length of 1 says
    // nothing about distance.
    const int32_t sun = AddFlare(Vector3f(0, 0, 1), true, 2.0f);
    // Within the far plane but ten times as far to the side as ahead, so it fails on the screen
    // bounds alone.
    const int32_t aside = AddFlare(Vector3f(100, 0, 10), false, 2.0f);
    Steps(5);
    // An exact 0 is right: a flare that was not visible in any step never started to rise.
    EXPECT_EQ(m_Flares.GetFade(*m_Camera, far), 0.0f);
    EXPECT_NEAR(m_Flares.GetFade(*m_Camera, sun), 1.0f, 1e-5f);
    EXPECT_EQ(m_Flares.GetFade(*m_Camera, aside), 0.0f) << "off screen";
}

TEST_F(FlareFadeTest, DeletedSlotsAreReusedAndStartAtZero)
{
    const int32_t first = AddFlare(Vector3f(0, 0, 10), false, 2.0f);
    // Brings the old fade up to 1. Had the slot kept it, the next flare there would appear at full
    // strength at once.
    Steps(5);
    m_Flares.DeleteFlare(first);
    const int32_t again = m_Flares.AddFlare();
    EXPECT_EQ(again, first);
    EXPECT_EQ(m_Flares.GetFade(*m_Camera, again), 0.0f);
    // A slot number is also the index into the flare list, which is why slots are reused in place
    // and not moved.
    const FlareEntry& fresh = m_Flares.GetFlares()[static_cast<size_t>(again)];
    EXPECT_TRUE(fresh.m_Used);
}
} // namespace Nuvra
