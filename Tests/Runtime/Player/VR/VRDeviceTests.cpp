// The built-in VR devices: what the null and stereo devices answer, the
// stereo eye matrices and culling frustum from a real camera, the mirror
// mode warning and the tracked poses applied to transforms.

#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Player/VR/VRDevice.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace Nuvra
{
namespace
{
// Checks VR devices through the values they return, with no frame drawn. The fixture gives each of
// its tests a fresh camera at (1, 2, -3); the camera tests set separation, field of view or mirror
// mode on it, pass it to a stereo device and compare the answers with values worked out by hand
// from the same camera. The tracking test instead queues poses by instance ID and looks for them
// on a transform. Expected matrices are built by separate float arithmetic, so they are compared
// element by element within a tolerance.
bool MatricesNear(const Matrix4x4f& a, const Matrix4x4f& b, float tolerance = 1e-5f)
{
    for (int i = 0; i < 16; ++i)
        if (std::fabs(a.m_Data[i] - b.m_Data[i]) > tolerance)
            return false;
    return true;
}

class VRDeviceTest : public ::testing::Test
{
protected:
    VRDeviceTest()
    {
        // Created only when none exists, and the destructor leaves it in place, so a later fixture
        // in the same process reuses it.
        if (GetScreenManagerPtr() == nullptr)
            CreateScreenManager();
        m_CameraObject = CreateGameObject("Eyes", "Transform", "Camera", nullptr);
        m_CameraObject->QueryComponent<Transform>()->SetLocalPosition(Vector3f(1.0f, 2.0f, -3.0f));
        m_Camera = m_CameraObject->QueryComponent<Camera>();
    }
    ~VRDeviceTest() override { DestroyGameObjectHierarchy(*m_CameraObject); }

    // The fixture destroys this object; m_Camera is a component of it and must not be used after
    // that.
    GameObject* m_CameraObject = nullptr;
    Camera* m_Camera = nullptr;
};

TEST_F(VRDeviceTest, TheNullDeviceIsNoVR)
{
    VRDeviceNull device;
    EXPECT_FALSE(device.GetEnabled());
    EXPECT_FALSE(device.IsStereoRendering());
    EXPECT_FALSE(device.IsActive());
    EXPECT_FALSE(device.ShouldShowSplashScreen());
    EXPECT_EQ(device.GetDeviceKind(), kVRDeviceNone);
    EXPECT_STREQ(device.GetDeviceName(), "none");
    // The slots with fixed answers.
    EXPECT_FLOAT_EQ(device.GetFieldOfView(), 60.0f);
    EXPECT_FLOAT_EQ(device.GetAspect(), 1.0f);
    EXPECT_FLOAT_EQ(device.GetStereoSeparation(), 0.064f);
    EXPECT_FALSE(device.GetPauseOverride());
    EXPECT_TRUE(device.HasFocus());
    EXPECT_TRUE(device.RendersBackgroundMonoscopic());
}

TEST(VRDeviceKinds, NamesAndIndicesOfTheKindTable)
{
    // Listed in the order of the kind values, since the loop uses its index both as kind and as
    // array position. A new kind needs its name here too.
    const char* names[] = {"none", "stereo", "split", "oculus", "morpheus", "hololens"};
    for (int32_t kind = 0; kind < kVRDeviceKindCount; ++kind)
    {
        EXPECT_STREQ(GetVRDeviceKindName(kind), names[kind]);
        EXPECT_EQ(GetVRDeviceKindFromName(names[kind]), kind);
    }
    // Six names take indices 0 to 5, so 6 is the first index past the table and -1 the last one
    // before it.
    EXPECT_STREQ(GetVRDeviceKindName(6), "unknown");
    EXPECT_STREQ(GetVRDeviceKindName(-1), "unknown");
    // The lookup ignores case, and whatever it cannot match, null included, falls back to the none
    // kind.
    EXPECT_EQ(GetVRDeviceKindFromName("StErEo"), kVRDeviceStereo);
    EXPECT_EQ(GetVRDeviceKindFromName(""), kVRDeviceNone);
    EXPECT_EQ(GetVRDeviceKindFromName(nullptr), kVRDeviceNone);
    EXPECT_EQ(GetVRDeviceKindFromName("unknown"), kVRDeviceNone);
}

TEST_F(VRDeviceTest, TheStereoDeviceIsDisabledWithoutStereoOutput)
{
    // The answers below hold only while the screen has no stereo output, so the test stops here
    // otherwise.
    ASSERT_FALSE(GetScreenManager().IsStereoscopic());
    VRDeviceStereo device;
    EXPECT_FALSE(device.GetEnabled());
    EXPECT_FALSE(device.IsStereoRendering());
    EXPECT_FALSE(device.IsActive());
    EXPECT_FALSE(device.RendersBackgroundMonoscopic());
    EXPECT_STREQ(device.GetDeviceName(), "stereo");
}

TEST_F(VRDeviceTest, EyeViewsAreTheCameraMovedByHalfTheSeparation)
{
    m_Camera->SetStereoSeparation(0.064f);
    VRDeviceStereo device;
    device.SetupCamera(*m_Camera);
    const Matrix4x4f& view = m_Camera->GetWorldToCameraMatrix();
    for (int32_t eye = 0; eye < 2; ++eye)
    {
        Matrix4x4f expected = view;
        // Element (0, 3) is the view's x translation. An eye moved 0.032 to the left sees the
        // world shifted 0.032 to the right, hence the plus sign for eye 0.
        expected.Get(0, 3) += eye == 0 ? 0.032f : -0.032f;
        EXPECT_TRUE(MatricesNear(device.GetEyeViewMatrix(eye), expected)) << "eye " << eye;
        // Both eyes keep the camera's own projection; only the views differ.
        EXPECT_TRUE(MatricesNear(device.GetEyeProjectionMatrix(eye), m_Camera->GetProjectionMatrix())) << eye;
    }
    // A point straight ahead lands left of centre for the right eye and right of it for the left.
    const Vector3f ahead = m_Camera->GetWorldToCameraMatrix().MultiplyPoint3(Vector3f(1.0f, 2.0f, 0.0f));
    // The point shares the camera's x and y and lies 3 units in front of it, so any sideways shift
    // comes from the eye offset alone.
    const float leftX = device.GetEyeViewMatrix(0).MultiplyPoint3(Vector3f(1.0f, 2.0f, 0.0f)).x;
    const float rightX = device.GetEyeViewMatrix(1).MultiplyPoint3(Vector3f(1.0f, 2.0f, 0.0f)).x;
    EXPECT_NEAR(leftX - ahead.x, 0.032f, 1e-5f);
    EXPECT_NEAR(rightX - ahead.x, -0.032f, 1e-5f);
}

TEST_F(VRDeviceTest, TheCullingFrustumMovesBackToEncloseBothEyes)
{
    m_Camera->SetStereoSeparation(0.064f);
    m_Camera->SetFieldOfView(90.0f);
    VRDeviceStereo device;
    VRCullingParameters parameters;
    ASSERT_TRUE(device.GetCullingParameters(*m_Camera, parameters));
    // tan(45 degrees) is 1: the frustum moves back by half the separation.
    const float back = 0.032f;
    Matrix4x4f view = m_Camera->GetWorldToCameraMatrix();
    // View space looks down negative z, so lowering the z translation pushes the scene away, just
    // as moving the camera back does.
    view.Get(2, 3) -= back;
    EXPECT_TRUE(MatricesNear(parameters.m_WorldToCamera, view));
    Matrix4x4f projection;
    // Both planes grow by the same distance, so they stay where they were in the world although
    // the viewpoint has moved back.
    projection.SetPerspective(90.0f, m_Camera->GetAspect(), m_Camera->GetNear() + back, m_Camera->GetFar() + back);
    EXPECT_TRUE(MatricesNear(parameters.m_Projection, projection));
}

TEST_F(VRDeviceTest, MirrorModeWarnsOnTheStereoDevice)
{
    VRDeviceStereo device;
    for (const bool mirror : {false, true})
    {
        m_Camera->SetStereoMirrorMode(mirror);
        // A new capture for each pass, so entries from one pass cannot be counted in the other.
        LogCapture log;
        device.SetupCamera(*m_Camera);
        device.AfterCameraRender();
        const auto entries = log.Entries();
        if (!mirror)
        {
            EXPECT_TRUE(entries.empty());
            continue;
        }
        // One entry for setup and after-render together: the warning must not come from both
        // calls.
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].m_Message, "StereoMirrorMode not yet supported with Stereo renderer.");
        EXPECT_NE(entries[0].m_Mode & kLogModeWarning, 0u);
    }
}

// A device with tracked-object input, as a headset's would have.
class TrackingDevice final : public VRDeviceStereo
{
public:
    // The test dereferences GetInput() straight away, so the input has to exist from construction.
    TrackingDevice() { m_Input = std::make_unique<VRInput>(); }
};

TEST_F(VRDeviceTest, TrackedPosesReachLiveTransformsAndAreForgotten)
{
    GameObject* tracked = CreateGameObject("Hand", "Transform", nullptr);
    GameObject* gone = CreateGameObject("Gone", "Transform", nullptr);
    // Read before the object is destroyed, to queue a pose for an ID that no longer has a live
    // object.
    const int32_t goneID = gone->GetInstanceID();
    DestroyGameObjectHierarchy(*gone);

    TrackingDevice device;
    VRInput& input = *device.GetInput();
    // This quaternion is a half turn about the y axis.
    input.m_Poses[tracked->GetInstanceID()] = VRPose{Vector3f(4.0f, 5.0f, 6.0f), Quaternionf(0.0f, 1.0f, 0.0f, 0.0f)};
    input.m_Poses[goneID] = VRPose{Vector3f(7.0f, 7.0f, 7.0f), Quaternionf()};
    input.m_FixedPoses[2].m_Position = Vector3f(1.0f, 1.0f, 1.0f);
    device.UpdateTracking();

    Transform& transform = *tracked->QueryComponent<Transform>();
    EXPECT_EQ(transform.GetLocalPosition(), Vector3f(4.0f, 5.0f, 6.0f));
    EXPECT_FLOAT_EQ(transform.GetLocalRotation().y, 1.0f);
    // The pose for the destroyed object is dropped as well, not kept for a later update.
    EXPECT_TRUE(input.m_Poses.empty());
    EXPECT_EQ(input.m_FixedPoses[2].m_Position, Vector3f(0.0f, 0.0f, 0.0f));

    // Start and stop apply poses too and mark the running period.
    input.m_Poses[tracked->GetInstanceID()] = VRPose{Vector3f(-1.0f, 0.0f, 0.0f), Quaternionf()};
    // The pose had to be queued again because the update above emptied the map.
    device.Start();
    EXPECT_TRUE(device.IsRunning());
    EXPECT_EQ(transform.GetLocalPosition(), Vector3f(-1.0f, 0.0f, 0.0f));
    device.Stop();
    EXPECT_FALSE(device.IsRunning());
    DestroyGameObjectHierarchy(*tracked);
}
} // namespace
} // namespace Nuvra
