// The camera component and the camera lists, on the recording device: the
// stored field list, rectangles, projections, conversions and the order in
// which the manager renders cameras.

#include "Runtime/Camera/Camera.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Camera/CullingGroup.h"
#include "Runtime/Camera/CameraDisplays.h"
#include "Runtime/Camera/CameraRenderManager.h"
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Camera/ProjectionUtilities.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Meshes/IntermediateRenderers.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectScriptingBridge.h"
#include "Runtime/Objects/TimeManagerInterface.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Runtime/Meshes/RendererTestSupport.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"
#include "Tests/Runtime/Serialize/TypeTreeTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
// Stands in for the real displays for as long as it lives: the constructor installs it as the
// camera display source and the destructor puts the earlier source back. Instances may nest, as
// one test does, but must then end in reverse order, or a source that is already gone would be
// reinstalled.
class FixedDisplay final : public CameraDisplaySource
{
public:
    FixedDisplay(int32_t width, int32_t height) : m_Width(width), m_Height(height)
    {
        m_Previous = SetCameraDisplaySource(this);
    }
    ~FixedDisplay() override { SetCameraDisplaySource(m_Previous); }
    bool GetDisplaySize(int32_t display, int32_t& width, int32_t& height) override
    {
        // Display 0 is the one that exists here. Other indices return false and leave width and
        // height untouched.
        if (display != 0)
            return false;
        width = m_Width;
        height = m_Height;
        return true;
    }
    bool IsDisplayActive(int32_t display) override { return display == 0; }

private:
    int32_t m_Width, m_Height;
    // Borrowed, not owned. It is handed back in the destructor and must still be alive by then.
    CameraDisplaySource* m_Previous;
};

// The order in which cameras announce their renders.
std::vector<std::string>* s_RenderLog = nullptr;
// Name of the camera that OnPostRender disables as soon as its render ends. Disabling it from
// inside the message is what lets a test change the camera list while the manager is still
// rendering from it. TearDown empties it again.
std::string s_DisableInPostRender;

// Appends "<camera name> <what>" to the active log and does nothing when a test has set none. The
// cast is unchecked, so the receiver must be a Camera; the handlers below meet this by being
// registered for ClassIDs::Camera.
void LogMessage(Object& receiver, const char* what)
{
    if (s_RenderLog != nullptr)
        s_RenderLog->push_back(std::string(static_cast<Camera&>(receiver).GetName()) + " " + what);
}
void OnPreCull(Object& receiver, int32_t, const MessageData&)
{
    LogMessage(receiver, "OnPreCull");
}
void OnPreRender(Object& receiver, int32_t, const MessageData&)
{
    LogMessage(receiver, "OnPreRender");
}
void OnPostRender(Object& receiver, int32_t, const MessageData&)
{
    LogMessage(receiver, "OnPostRender");
    Camera& camera = static_cast<Camera&>(receiver);
    // This comes after the log entry, so the camera's own OnPostRender is recorded before it is
    // disabled.
    if (s_DisableInPostRender == camera.GetName())
        camera.SetEnabled(false);
}

// Base of the camera tests. It routes the three render messages to the logging handlers, gives
// display 0 a fixed size, and checks at the end that no camera is left in the manager.
class CameraTest : public Testing::RendererTest
{
protected:
    void RegisterTestHandlers() override
    {
        Camera::InitializeClass();
        RegisterMessageHandler(ClassIDs::Camera, kOnPreCull, &OnPreCull, kMessageParameterNone);
        RegisterMessageHandler(ClassIDs::Camera, kOnPreRender, &OnPreRender, kMessageParameterNone);
        RegisterMessageHandler(ClassIDs::Camera, kOnPostRender, &OnPostRender, kMessageParameterNone);
    }
    // The log pointer refers to a vector local to the test body, which is already gone here, so it
    // is cleared before the base class cleans up and could cause further messages. The camera
    // count is read after the base TearDown, when the test's game objects should have left the
    // manager.
    void TearDown() override
    {
        s_RenderLog = nullptr;
        s_DisableInPostRender.clear();
        Testing::RendererTest::TearDown();
        EXPECT_EQ(GetCameraRenderManager().GetCameraCount(), 0u);
    }

    // Makes a game object with a Transform and a Camera and records its instance ID, so
    // m_GameObjects is in creation order; a test can use that to find a camera that has left the
    // onscreen list. The depth is set after creation, so a non-zero one passes through the
    // re-sorting in SetDepth.
    Camera& MakeCamera(const char* name, float depth = 0.0f)
    {
        GameObject* gameObject = CreateGameObject(name, "Transform", "Camera", nullptr);
        m_GameObjects.push_back(gameObject->GetInstanceID());
        Camera& camera = *gameObject->QueryComponent<Camera>();
        camera.SetDepth(depth);
        return camera;
    }

    // Names in list order, which is also the order in which the manager renders the cameras.
    std::vector<std::string> OnscreenNames() const
    {
        std::vector<std::string> names;
        for (const PPtr<Camera>& camera : GetCameraRenderManager().GetOnscreenCameras())
            names.push_back(camera->GetName());
        return names;
    }

    // The pixel numbers in the tests rest on this size: a full viewport is 1000 x 500, its centre
    // is (500, 250) and its aspect is 2.
    FixedDisplay m_Display{1000, 500};
};

// Serializes the camera into memory without a type tree. Finish must run before the bytes are
// used, and its result is checked so that a failed write does not pass for short data.
dynamic_array<uint8_t> WriteCamera(Camera& camera)
{
    dynamic_array<uint8_t> bytes(kMemSerialization);
    MemoryCacheWriter provider(bytes);
    BinaryStreamWriter writer;
    writer.GetCachedWriter().Open(&provider);
    camera.VirtualTransferWrite(writer);
    EXPECT_TRUE(writer.GetCachedWriter().Finish());
    return bytes;
}

// Counterpart of WriteCamera. It succeeds only if the reader stops exactly at the end of the bytes
// and reports no error, so a field list that reads too little or too much fails even when the
// values look right. Close is evaluated before HasError.
bool ReadCamera(const dynamic_array<uint8_t>& bytes, Camera& camera)
{
    MemoryCacheReader provider(bytes);
    BinaryStreamReader reader(kTransferNoFlags, kMemSerialization);
    reader.GetCachedReader().Open(&provider, 0, bytes.size());
    camera.VirtualTransferRead(reader);
    return reader.GetCachedReader().Close() == bytes.size() && !reader.GetCachedReader().HasError();
}

// Compares each component within an absolute tolerance. A NaN in a component makes its comparison
// false, so such vectors are never near.
bool Near(const Vector3f& a, const Vector3f& b, float eps = 1e-4f)
{
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
}

TEST_F(CameraTest, PixelRectanglesAreCutToTheTarget)
{
    Camera& camera = MakeCamera("Main");
    struct Case
    {
        Rectf m_Viewport, m_Pixels;
    };
    // The viewport is scaled to pixels and then cut to the target. (0.5, 0.5, 1, 1) scales to
    // (500, 250, 1000, 500), and the right and top cuts leave 500 x 250. (-0.25, 0, 0.5, 1) spans
    // x from -250 to 250, so 0 to 250 remains. A rectangle starting at 1500 keeps its x and gets
    // width 0, not a negative width.
    const Case cases[] = {
        {Rectf(0, 0, 1, 1), Rectf(0, 0, 1000, 500)},
        {Rectf(0.5f, 0.5f, 1, 1), Rectf(500, 250, 500, 250)},
        {Rectf(-0.25f, 0, 0.5f, 1), Rectf(0, 0, 250, 500)},
        {Rectf(1.5f, 0, 0.5f, 1), Rectf(1500, 0, 0, 500)},
    };
    for (const Case& c : cases)
    {
        camera.SetNormalizedViewportRect(c.m_Viewport);
        EXPECT_EQ(camera.GetPixelRect(), c.m_Pixels) << c.m_Viewport.x << " " << c.m_Viewport.y;
    }
    // The last case left an empty rectangle, so the full viewport is set again before the aspect
    // is read: 1000 / 500 = 2.
    camera.SetNormalizedViewportRect(Rectf(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(camera.GetAspect(), 2.0f);
}

TEST_F(CameraTest, ValidityFollowsTheSettersWithoutCorrection)
{
    Camera& camera = MakeCamera("Main");
    EXPECT_TRUE(camera.IsValidToRender());
    struct Case
    {
        const char* m_What;
        void (*m_Apply)(Camera&);
    };
    // Each entry breaks one rule. The last one starts at x = 1, which is pixel 1000 and the edge
    // of the target, so nothing is left after the cut although the viewport itself has a size.
    const Case invalid[] = {
        {"near 0", [](Camera& c) { c.SetNear(0.0f); }},
        {"far at near", [](Camera& c) { c.SetFar(c.GetNear()); }},
        {"zero field of view", [](Camera& c) { c.SetFieldOfView(0.0f); }},
        {"zero orthographic size", [](Camera& c) { c.SetOrthographic(true); c.SetOrthographicSize(0.0f); }},
        {"empty viewport", [](Camera& c) { c.SetNormalizedViewportRect(Rectf(0, 0, 0, 1)); }},
        {"viewport off the target", [](Camera& c) { c.SetNormalizedViewportRect(Rectf(1, 0, 1, 1)); }},
    };
    for (const Case& c : invalid)
    {
        // A new camera for each case keeps one broken setting from hiding the effect of the next.
        Camera& other = MakeCamera(c.m_What);
        c.m_Apply(other);
        EXPECT_FALSE(other.IsValidToRender()) << c.m_What;
    }
    // An orthographic camera may have near 0.
    camera.SetOrthographic(true);
    camera.SetNear(0.0f);
    EXPECT_TRUE(camera.IsValidToRender());
    // The setter stored the 0 as given; raising it is left to CheckConsistency, tested below.
    EXPECT_EQ(camera.GetNear(), 0.0f);
}

TEST_F(CameraTest, TheConsistencyCheckRaisesNearAndFarAndClampsThePath)
{
    Camera& camera = MakeCamera("Main");
    // All three values are out of range on purpose: near 0 becomes 0.01, far 0.005 would then lie
    // in front of near and becomes 0.02, and path 7 is clamped to 3. The camera is valid to render
    // afterwards.
    camera.SetNear(0.0f);
    camera.SetFar(0.005f);
    camera.SetRenderingPath(7);
    camera.CheckConsistency();
    EXPECT_FLOAT_EQ(camera.GetNear(), 0.01f);
    EXPECT_FLOAT_EQ(camera.GetFar(), 0.02f);
    EXPECT_EQ(camera.GetRenderingPath(), 3);
    EXPECT_TRUE(camera.IsValidToRender());
}

TEST_F(CameraTest, AnObliqueProjectionKeepsTheLastNonObliqueOneForOtherNearPlanes)
{
    Camera& camera = MakeCamera("Main");
    Matrix4x4f straight;
    straight.SetPerspective(90.0f, 2.0f, 0.3f, 1000.0f);
    camera.SetProjectionMatrix(straight);
    Matrix4x4f oblique = straight;
    // A perspective matrix has 0 in row 2, column 0. A value there makes clip depth depend on x,
    // which tilts the near plane, and that is what makes the projection oblique.
    oblique.Get(2, 0) = 0.25f;
    camera.SetProjectionMatrix(oblique);
    EXPECT_TRUE(CompareApproximately(camera.GetProjectionMatrix(), oblique, 1e-6f));

    Matrix4x4f expected;
    expected.SetPerspective(90.0f, 2.0f, 1.0f, 1000.0f);
    // The expected matrix is the straight one with near moved from 0.3 to 1 and without the 0.25
    // term, so the result must come from the stored straight projection and not from the oblique
    // one now in use.
    EXPECT_TRUE(CompareApproximately(camera.GetProjectionMatrixForNear(1.0f), expected, 1e-4f));
    // Near and far read back from an explicit diagonal projection.
    camera.SetProjectionMatrix(straight);
    EXPECT_NEAR(camera.GetProjectionNear(), 0.3f, 1e-4f);
    // Far is much less exact than near. With near 0.3 and far 1000 the depth scale is about
    // 1.0006, and far comes from its small difference to 1, where float rounding weighs heavily.
    // Hence the tolerance of a whole unit.
    EXPECT_NEAR(camera.GetProjectionFar(), 1000.0f, 1.0f);
}

TEST_F(CameraTest, ConversionsBetweenWorldAndScreen)
{
    Camera& camera = MakeCamera("Main");
    // At the origin looking along +z; the screen is 1000 x 500.
    Vector3f screen;
    // A point on the view axis lands in the middle of the 1000 x 500 screen, and z carries its
    // distance along the view, 5.
    ASSERT_TRUE(camera.WorldToScreenPoint(Vector3f(0, 0, 5), screen));
    EXPECT_TRUE(Near(screen, Vector3f(500, 250, 5))) << screen.x << " " << screen.y << " " << screen.z;
    // A point in the camera plane has no screen position.
    EXPECT_FALSE(camera.WorldToScreenPoint(Vector3f(3, 1, 0), screen));
    // The failed call must also zero the output, which still held (500, 250, 5) from the call
    // before.
    EXPECT_TRUE(Near(screen, Vector3f(0, 0, 0)));

    Vector3f world;
    // Round trip: a pixel at depth 10 goes to the world and back. The values are in the hundreds
    // and pass through a matrix and its inverse in floats, so the tolerance is wider than the
    // default.
    ASSERT_TRUE(camera.ScreenToWorldPoint(Vector3f(750, 100, 10), world));
    ASSERT_TRUE(camera.WorldToScreenPoint(world, screen));
    EXPECT_TRUE(Near(screen, Vector3f(750, 100, 10), 1e-2f));
    EXPECT_TRUE(Near(camera.WorldToViewportPoint(Vector3f(0, 0, 5)), Vector3f(0.5f, 0.5f, 5)));

    // Perspective rays fan out; orthographic rays are parallel to the view.
    const Ray centre = camera.ScreenPointToRay(Vector2f(500, 250));
    EXPECT_TRUE(Near(centre.m_Direction, Vector3f(0, 0, 1)));
    EXPECT_FALSE(Near(camera.ScreenPointToRay(Vector2f(0, 0)).m_Direction, Vector3f(0, 0, 1)));
    camera.SetOrthographic(true);
    for (const Vector2f& point : {Vector2f(0, 0), Vector2f(999, 499), Vector2f(120, 400)})
    {
        const Ray ray = camera.ScreenPointToRay(point);
        EXPECT_TRUE(Near(ray.m_Direction, Vector3f(0, 0, 1))) << point.x << "," << point.y;
        // The rays start on the near plane. With the camera at the origin looking along +z, that
        // makes the origin's z equal to near for each of the points.
        EXPECT_NEAR(ray.m_Origin.z, camera.GetNear(), 1e-4f);
    }
}

// The camera keeps the last inverse of its view: whatever changes the view
// (its transform, a set or reset matrix, a singular one, a pose it had
// before), the inverse it gives is the one made afresh from the view.
TEST_F(CameraTest, TheCameraToWorldMatrixFollowsEveryChangeOfTheView)
{
    Camera& camera = MakeCamera("Main");
    Transform& transform = camera.GetGameObject().GetTransform();
    // Inverts the current view afresh and compares it byte for byte with the inverse the camera
    // hands out. A tolerance could let a slightly stale inverse through; equal bytes require the
    // same view and the same inversion.
    const auto expectFresh = [&camera](const char* what)
    {
        Matrix4x4f fresh;
        InvertMatrix4x4Full(camera.GetWorldToCameraMatrix(), fresh);
        const Matrix4x4f kept = camera.GetCameraToWorldMatrix();
        EXPECT_EQ(std::memcmp(kept.m_Data, fresh.m_Data, sizeof(fresh.m_Data)), 0) << what;
    };
    expectFresh("at the origin");
    Vector3f screen;
    ASSERT_TRUE(camera.WorldToScreenPoint(Vector3f(0, 0, 5), screen));
    EXPECT_FLOAT_EQ(screen.z, 5.0f);

    // With the camera at z = -3, the point at z = 5 is 8 units ahead. An inverse or view left over
    // from the first pose would still give 5.
    transform.SetPosition(Vector3f(0, 0, -3));
    expectFresh("moved");
    ASSERT_TRUE(camera.WorldToScreenPoint(Vector3f(0, 0, 5), screen));
    EXPECT_FLOAT_EQ(screen.z, 8.0f);
    // (0, sin 22.5°, 0, cos 22.5°) is a turn of 45 degrees about the y axis.
    transform.SetRotation(Quaternionf(0.0f, 0.38268343f, 0.0f, 0.92387953f));
    expectFresh("turned");

    Matrix4x4f custom;
    custom.SetTranslate(Vector3f(0, 0, 10));
    // From here the view no longer comes from the transform, so the kept inverse has to be dropped
    // although the transform has not changed.
    camera.SetWorldToCameraMatrix(custom);
    expectFresh("a set matrix");
    camera.SetWorldToCameraMatrix(Matrix4x4f()); // singular: the all-zero inverse
    expectFresh("a singular matrix");
    // The transform is still moved and turned at this point, so the reset must bring back that
    // pose and not the custom matrix or the zero inverse.
    camera.ResetWorldToCameraMatrix();
    expectFresh("reset to the transform");
    // Returns to the very first pose, one the camera has already had. The inverse must again be
    // made for this view and not be the one kept from the turned pose.
    transform.SetRotation(Quaternionf(0.0f, 0.0f, 0.0f, 1.0f));
    transform.SetPosition(Vector3f(0, 0, 0));
    expectFresh("back at the first pose");
    ASSERT_TRUE(camera.WorldToScreenPoint(Vector3f(0, 0, 5), screen));
    EXPECT_FLOAT_EQ(screen.z, 5.0f);
}

// Screen points use the pixel rect rounded to whole pixels; the rounded
// rect a camera keeps must follow the display size and its viewport.
TEST_F(CameraTest, ScreenPointsFollowEveryChangeOfThePixelRect)
{
    Camera& camera = MakeCamera("Main");
    const Vector3f world(1.5f, -0.75f, 6.0f);
    // Recomputes by hand what WorldToScreenPoint should give and compares the two exactly. The
    // rectangle is taken anew from GetPixelRect on each call, so a rounded rectangle that the
    // camera failed to refresh shows up as a difference.
    const auto expectFresh = [&](const char* what) {
        const RectInt r = RoundRectToPixels(camera.GetPixelRect());
        const Rectf rect(float(r.x), float(r.y), float(r.width), float(r.height));
        const Matrix4x4f& m = camera.GetWorldToClipMatrix();
        // x, y and w are rows 0, 1 and 3 of the world-to-clip matrix times (world, 1). Row 2 is
        // left out because the screen position does not use clip depth.
        const float x = m.Get(0, 0) * world.x + m.Get(0, 1) * world.y + m.Get(0, 2) * world.z + m.Get(0, 3);
        const float y = m.Get(1, 0) * world.x + m.Get(1, 1) * world.y + m.Get(1, 2) * world.z + m.Get(1, 3);
        const float w = m.Get(3, 0) * world.x + m.Get(3, 1) * world.y + m.Get(3, 2) * world.z + m.Get(3, 3);
        // The same steps in the same order: the same bits, NaN included
        // (an empty viewport has no aspect).
        const auto same = [](float a, float b) { return (std::isnan(a) && std::isnan(b)) || a == b; };
        Vector3f screen;
        ASSERT_TRUE(camera.WorldToScreenPoint(world, screen)) << what;
        // x / w runs from -1 to 1 across the view and is mapped to the rectangle: with x / w = 0,
        // a rectangle at 0 of width 1000 gives 500. The comparison has no tolerance, so the order
        // of these operations matters; regrouping them may change the last bit.
        EXPECT_TRUE(same(screen.x, rect.x + (x / w + 1.0f) * rect.width * 0.5f)) << what << ": " << screen.x;
        EXPECT_TRUE(same(screen.y, rect.y + (y / w + 1.0f) * rect.height * 0.5f)) << what << ": " << screen.y;
        // Back from the screen: an empty rect unprojects nothing.
        Vector3f back;
        // The result must be true exactly when the rectangle has both a width and a height.
        EXPECT_EQ(camera.ScreenToWorldPoint(screen, back), rect.width != 0.0f && rect.height != 0.0f) << what;
    };
    expectFresh("the whole display");
    // On the 1000 x 500 display this is the rectangle (250, 50, 500, 350). As 0.1 and 0.7 are not
    // exact in binary, the products may miss whole numbers slightly, which is where the rounding
    // comes in.
    camera.SetNormalizedViewportRect(Rectf(0.25f, 0.1f, 0.5f, 0.7f));
    expectFresh("a part of it");
    {
        // Replaces the fixture's display inside this block, so the same viewport now means (160,
        // 48, 320, 336) with no setter called on the camera. The end of the block brings the 1000
        // x 500 display back, again without telling the camera.
        FixedDisplay other(640, 480);
        expectFresh("another display size");
        camera.SetNormalizedViewportRect(Rectf(0.5f, 0.5f, 0.0f, 0.5f));
        expectFresh("an empty viewport");
    }
    expectFresh("the first display again, empty viewport");
    camera.SetNormalizedViewportRect(Rectf(0, 0, 1, 1));
    expectFresh("the whole display again");
}

TEST_F(CameraTest, CopyFromTakesTheSettingsAndRefusesNull)
{
    Camera& source = MakeCamera("Source", 3.0f);
    source.SetFieldOfView(35.0f);
    source.SetBackgroundColor(ColorRGBA(1, 0, 0, 1));
    source.GetGameObject().GetTransform().SetPosition(Vector3f(1, 2, 3));
    Camera& copy = MakeCamera("Copy");
    // The source differs from the copy in depth, field of view, background colour and position, so
    // each comparison below would show a setting that was not taken over.
    copy.CopyFrom(&source);
    EXPECT_EQ(copy.GetDepth(), 3.0f);
    EXPECT_EQ(copy.GetFieldOfView(), 35.0f);
    EXPECT_EQ(copy.GetBackgroundColor().r, 1.0f);
    EXPECT_TRUE(CompareApproximately(copy.GetWorldToCameraMatrix(), source.GetWorldToCameraMatrix(), 1e-6f));
    // Not re-registered: the list still has the copy where depth 0 put it.
    EXPECT_EQ(OnscreenNames(), (std::vector<std::string>{"Copy", "Source"}));

    LogCapture log;
    // A null source logs one error and leaves the camera as it was; the field of view is still the
    // 35 taken from the earlier copy.
    copy.CopyFrom(nullptr);
    const auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].m_Message, "Camera to copy from must not be null");
    EXPECT_EQ(copy.GetFieldOfView(), 35.0f);
}

TEST_F(CameraTest, TheFieldListRoundTripsAndReadsTheOldOrthographicName)
{
    // This camera is made directly, without a game object, so the fixture's clean-up does not know
    // it. Each object made this way in the test needs its own DestroySingleObject.
    Camera* camera = static_cast<Camera*>(ProduceObject(ClassIDs::Camera, 0, kMemBaseObject, kCreateObjectDefault));
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(7.5f);
    camera->SetNormalizedViewportRect(Rectf(0.25f, 0, 0.5f, 1));
    camera->SetCullingMask(0x5);
    camera->SetClearFlags(kCameraClearDepthOnly);
    camera->SetDepth(-2.0f);
    StoredData stored;
    // The type tree describes the fields and the bytes hold their values. They must come from the
    // same camera state, because a guided read finds the values through the tree.
    stored.m_Tree = GenerateTree(*camera, "Camera");
    stored.m_Bytes = WriteCamera(*camera);

    {
        Camera* read = static_cast<Camera*>(ProduceObject(ClassIDs::Camera, 0, kMemBaseObject, kCreateObjectDefault));
        ASSERT_TRUE(ReadGuided(stored, *read, "Camera"));
        EXPECT_TRUE(read->GetOrthographic());
        EXPECT_EQ(read->GetOrthographicSize(), 7.5f);
        EXPECT_EQ(read->GetNormalizedViewportRect(), Rectf(0.25f, 0, 0.5f, 1));
        EXPECT_EQ(read->GetCullingMask(), 0x5u);
        EXPECT_EQ(read->GetClearFlags(), uint32_t(kCameraClearDepthOnly));
        EXPECT_EQ(read->GetDepth(), -2.0f);
        DestroySingleObject(read);
    }
    // A plain read of the written bytes writes the same bytes again.
    Camera* plain = static_cast<Camera*>(ProduceObject(ClassIDs::Camera, 0, kMemBaseObject, kCreateObjectDefault));
    const dynamic_array<uint8_t> bytes = WriteCamera(*camera);
    ASSERT_TRUE(ReadCamera(bytes, *plain));
    EXPECT_TRUE(plain->GetOrthographic());
    // Comparing the rewritten bytes also covers the fields that have no check of their own in this
    // test.
    EXPECT_EQ(ToVector(WriteCamera(*plain)), ToVector(bytes));
    DestroySingleObject(plain);

    // Data written under the old name reads into "orthographic".
    bool renamed = false;
    // Looks for the field by name, so the test does not depend on its position in the field list.
    // The flag then proves that a field was in fact renamed; otherwise the read below would
    // succeed without testing anything.
    for (uint32_t i = 0; i < stored.m_Tree.GetNodeCount(); ++i)
        if (std::string(TypeTreeIterator(&stored.m_Tree, i).GetFieldName()) == "orthographic")
        {
            // Only the name in the tree changes. The stored bytes stay the same, so the value that
            // must arrive is still the true set on the first camera.
            stored.m_Tree.SetFieldName(TypeTreeIterator(&stored.m_Tree, i), "is ortho graphic");
            renamed = true;
        }
    ASSERT_TRUE(renamed);
    Camera* old = static_cast<Camera*>(ProduceObject(ClassIDs::Camera, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_TRUE(ReadGuided(stored, *old, "Camera"));
    EXPECT_TRUE(old->GetOrthographic());
    DestroySingleObject(old);
    DestroySingleObject(camera);
}

TEST_F(CameraTest, ScreenRaysFallBackToTheCameraPositionWhenNothingUnprojects)
{
    Camera& camera = MakeCamera("Main");
    // Turned to look along +x, so the fallback direction (0, 0, 1) differs
    // from the view direction.
    Transform& transform = camera.GetGameObject().GetTransform();
    transform.SetPosition(Vector3f(1, 2, 3));
    // A turn of 90 degrees about y takes the view direction from +z to +x.
    transform.SetLocalEulerAngles(Vector3f(0, 90, 0), kRotationOrderZXY);
    const Ray good = camera.ScreenPointToRay(Vector2f(500, 250));
    EXPECT_TRUE(Near(good.m_Direction, Vector3f(1, 0, 0))) << good.m_Direction.x << " " << good.m_Direction.z;

    struct Case
    {
        const char* m_Name;
        void (*m_Break)(Camera&);
    };
    // Both settings leave nothing to invert: the viewport has no width to map a pixel into, and an
    // orthographic size of 0 collapses the view volume.
    const Case cases[] = {
        {"empty viewport", [](Camera& c) { c.SetNormalizedViewportRect(Rectf(0.5f, 0.5f, 0.0f, 0.5f)); }},
        {"orthographic size 0",
         [](Camera& c)
         {
             c.SetOrthographic(true);
             c.SetOrthographicSize(0.0f);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        Camera& broken = MakeCamera("Broken");
        broken.GetGameObject().GetTransform().SetPosition(Vector3f(1, 2, 3));
        broken.GetGameObject().GetTransform().SetLocalEulerAngles(Vector3f(0, 90, 0), kRotationOrderZXY);
        c.m_Break(broken);
        for (const Vector2f& point : {Vector2f(500, 250), Vector2f(0, 0)})
        {
            const Ray ray = broken.ScreenPointToRay(point);
            // The fallback ray starts at the camera's own position, not on the near plane, and
            // points along world +z whatever the camera's rotation. The centre and the corner must
            // give the same ray, since the screen point no longer plays a part.
            EXPECT_TRUE(Near(ray.m_Origin, Vector3f(1, 2, 3)));
            EXPECT_TRUE(Near(ray.m_Direction, Vector3f(0, 0, 1)));
        }
    }
}

TEST_F(CameraTest, ViewportPointsToCameraSpace)
{
    Camera& camera = MakeCamera("Main");
    // 60 degrees, aspect 2 (1000 x 500): the near plane's right edge.
    camera.SetNear(0.3f);
    camera.SetFar(1000.0f);
    Vector3f point = camera.ViewportToCameraPoint(Vector3f(1.0f, 0.5f, 0.3f));
    // The half height at the near plane is near times the tangent of half the field of view, and
    // the aspect of 2 doubles it for the width: 2 * 0.3 * tan(30°) is about 0.346. Viewport y =
    // 0.5 is the middle, so y is 0.
    EXPECT_NEAR(point.x, 2.0f * 0.3f * std::tan(3.14159265f / 6.0f), 1e-4f);
    EXPECT_NEAR(point.y, 0.0f, 1e-5f);
    EXPECT_EQ(point.z, 0.3f);
    // Near 1 and far 3: depth 5.5 unprojects to w = 0, so x and y are 0.
    camera.SetNear(1.0f);
    camera.SetFar(3.0f);
    point = camera.ViewportToCameraPoint(Vector3f(1.0f, 1.0f, 5.5f));
    EXPECT_TRUE(point.x == 0.0f && point.y == 0.0f && point.z == 5.5f) << point.x << " " << point.y;
    // Orthographic size 5: viewport corners at (+-10, +-5), depth kept.
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(5.0f);
    // The orthographic size is half the view's height, so half its width is 5 * 2 = 10. Viewport
    // 0, 0.5 and 1 then map to -10, 0 and 10 in x, whatever the depth.
    EXPECT_TRUE(Near(camera.ViewportToCameraPoint(Vector3f(1.0f, 0.5f, 7.0f)), Vector3f(10, 0, 7)));
    EXPECT_TRUE(Near(camera.ViewportToCameraPoint(Vector3f(0.0f, 0.0f, 2.0f)), Vector3f(-10, -5, 2)));
}

// A clock whose frames last a tenth of a second.
class TenthSecondClock final : public TimeManagerInterface
{
public:
    double GetFixedTime() const override { return 0.0; }
    double GetFrameTime() const override { return 0.0; }
    double GetActiveTime() const override { return 0.0; }
    int32_t GetFrameCount() const override { return 0; }
    float GetDeltaTime() const override { return 0.1f; }
    // Must stay the reciprocal of GetDeltaTime, so that a velocity formed by dividing by one or
    // multiplying by the other comes out the same.
    float GetInverseDeltaTime() const override { return 10.0f; }
};

TEST_F(CameraTest, VelocityIsTheStepSinceTheLastRenderPerSecond)
{
    TenthSecondClock clock;
    // The clock is a local object, so the earlier interface is kept and put back at the end of the
    // test; otherwise later code would call a clock that no longer exists.
    TimeManagerInterface* previous = SetTimeManagerInterface(&clock);
    Camera& camera = MakeCamera("Main");
    // The camera was added at the origin and has not rendered yet. The move of 0.5 in 0.1 seconds
    // gives 0.5 / 0.1 = 5 units per second along x.
    camera.GetGameObject().GetTransform().SetPosition(Vector3f(0.5f, 0, 0));
    GetCameraRenderManager().RenderDisplayCameras(0);
    // Added at the origin; half a unit in a tenth of a second.
    EXPECT_TRUE(Near(camera.GetVelocity(), Vector3f(5, 0, 0)));
    // The render before this one stored the new position, so with no further move the step, and
    // with it the velocity, is zero.
    GetCameraRenderManager().RenderDisplayCameras(0);
    EXPECT_TRUE(Near(camera.GetVelocity(), Vector3f(0, 0, 0)));
    SetTimeManagerInterface(previous);
}

TEST_F(CameraTest, CamerasRenderInDepthOrderAndChangesWaitForTheEndOfRendering)
{
    std::vector<std::string> log;
    s_RenderLog = &log;
    MakeCamera("A", 0.0f);
    MakeCamera("B", -1.0f);
    MakeCamera("C", 0.0f);
    // Lower depths come first. A and C share depth 0 and stay in the order in which they were
    // added.
    EXPECT_EQ(OnscreenNames(), (std::vector<std::string>{"B", "A", "C"}));

    s_DisableInPostRender = "B";
    GetCameraRenderManager().RenderDisplayCameras(0);
    // B disabled itself after rendering and stays listed until the display is done.
    EXPECT_EQ(log, (std::vector<std::string>{"B OnPreCull", "B OnPreRender", "B OnPostRender", "A OnPreCull",
                                             "A OnPreRender", "A OnPostRender", "C OnPreCull", "C OnPreRender",
                                             "C OnPostRender"}));
    // With rendering over, the removal that B asked for has taken effect.
    EXPECT_EQ(OnscreenNames(), (std::vector<std::string>{"A", "C"}));

    // Depth changes of an enabled camera re-sort at once; a disabled one only stores.
    Camera& a = *GetCameraRenderManager().GetOnscreenCameras()[0];
    // A goes from depth 0 to 5 and so moves behind C, which is still at 0.
    a.SetDepth(5.0f);
    EXPECT_EQ(OnscreenNames(), (std::vector<std::string>{"C", "A"}));
    // B is no longer in the onscreen list, so it is found through its game object, the second one
    // made.
    Camera& b = *PPtr<GameObject>::FromInstanceID(m_GameObjects[1])->QueryComponent<Camera>();
    // Depth 10 would put B last if it were listed. The list must not change, because setting a
    // depth does not bring a disabled camera back.
    b.SetDepth(10.0f);
    EXPECT_EQ(b.GetDepth(), 10.0f);
    EXPECT_EQ(OnscreenNames(), (std::vector<std::string>{"C", "A"}));

    // Camera::GetAllCameras: nulls in a longer array's tail, an error for a short one.
    Camera* all[4] = {&b, &b, &b, &b};
    // The array was filled with B, which is not one of the two listed cameras, so the null entries
    // at the end must have been written by the call.
    EXPECT_EQ(GetCameraRenderManager().GetAllCameras(all, 4), 2u);
    EXPECT_EQ(all[1], &a);
    EXPECT_EQ(all[2], nullptr);
    EXPECT_EQ(all[3], nullptr);
    LogCapture errors;
    // Even when the array is too short, the return value is the number of cameras, here 2, so a
    // caller can make a larger array and ask again.
    EXPECT_EQ(GetCameraRenderManager().GetAllCameras(all, 1), 2u);
    ASSERT_EQ(errors.Entries().size(), 1u);
    EXPECT_EQ(errors.Entries()[0].m_Message,
              "Passed in array to fill with cameras is to small to hold the number of cameras. Use "
              "Camera.allCamerasCount to get the needed size.");
}

// Render-object scripts, as the script layer would hand them over: a node
// per script, the name of its game object logged when it is called; a
// script may make another leave while the list is walked.
struct RenderObjectScript
{
    explicit RenderObjectScript(Behaviour& behaviour) : m_Node(&behaviour) {}
    // The list links to the node inside this object, so the node has to leave the list before its
    // memory goes.
    ~RenderObjectScript() { m_Node.RemoveFromList(); }
    BehaviourListNode m_Node;
    BehaviourListNode* m_RemovesOnCall = nullptr;
};
// Borrowed pointers to the scripts of the running test, used by LogRenderObject to find the script
// behind a behaviour. The test clears them before its scripts are destroyed.
std::vector<RenderObjectScript*> s_Scripts;

// Installed as the render-object script invoker. It needs s_RenderLog to be set. After logging the
// call it removes the node that the called script names, which happens in the middle of the
// manager's walk, so the walk must cope with a list that changes under it.
void LogRenderObject(Behaviour& behaviour)
{
    s_RenderLog->push_back(std::string(behaviour.GetGameObjectPtr()->GetName()) + " OnRenderObject");
    for (RenderObjectScript* script : s_Scripts)
        if (script->m_Node.GetBehaviour() == &behaviour && script->m_RemovesOnCall != nullptr)
            script->m_RemovesOnCall->RemoveFromList();
}

TEST_F(CameraTest, RenderObjectScriptsRunAfterEachCameraNewestFirst)
{
    std::vector<std::string> log;
    s_RenderLog = &log;
    MakeCamera("Main");
    // Scripts sit on disabled cameras' game objects, so only Main renders.
    auto script = [&](const char* name) {
        Camera& holder = MakeCamera(name);
        holder.SetEnabled(false);
        // Made on the heap so that the node's address stays fixed: the manager's list, s_Scripts
        // and m_RemovesOnCall all point to it.
        return std::make_unique<RenderObjectScript>(holder);
    };
    auto first = script("First"), inactive = script("Inactive"), last = script("Last");
    // The script stays in the list but must not be called while its game object is inactive.
    inactive->m_Node.GetBehaviour()->GetGameObjectPtr()->SetActive(false);
    // The newest script runs first and makes the oldest leave before its turn.
    last->m_RemovesOnCall = &first->m_Node;
    s_Scripts = {first.get(), inactive.get(), last.get()};
    SetRenderObjectScriptInvoker(&LogRenderObject);
    CameraRenderManager& manager = GetCameraRenderManager();
    // Added in the order First, Inactive, Last, and walked in reverse. Last is called and removes
    // First, Inactive is skipped, and nothing else is left to call.
    for (RenderObjectScript* entry : s_Scripts)
        manager.AddRenderObjectScript(entry->m_Node);

    manager.RenderDisplayCameras(0);
    EXPECT_EQ(log, (std::vector<std::string>{"Main OnPreCull", "Main OnPreRender", "Main OnPostRender",
                                             "Last OnRenderObject"}));
    // The walk left the others in the list: the inactive one stays, the
    // removed one is gone; joining again puts it in front.
    EXPECT_TRUE(inactive->m_Node.IsInList());
    EXPECT_FALSE(first->m_Node.IsInList());
    // Without this, Last would go on removing First each time it is called.
    last->m_RemovesOnCall = nullptr;
    manager.AddRenderObjectScript(first->m_Node);
    log.clear();
    // Runs the walk alone, with no camera rendering, so the log holds script calls only. First
    // rejoined at the front and is now called before Last.
    manager.RunRenderObjectScripts();
    EXPECT_EQ(log, (std::vector<std::string>{"First OnRenderObject", "Last OnRenderObject"}));

    // The invoker reads the log and the script pointers of this test, neither of which outlives
    // it.
    SetRenderObjectScriptInvoker(nullptr);
    s_Scripts.clear();
}

TEST_F(CameraTest, ACameraDisabledInPreCullSendsItButIsNotRenderedUnlessForced)
{
    std::vector<std::string> log;
    s_RenderLog = &log;
    Camera& camera = MakeCamera("Main");
    camera.SetEnabled(false);
    CullResults results;
    // A disabled camera still sends OnPreCull when culled, but the cull stops after the message:
    // no OnPreRender follows and the results stay unculled.
    camera.StandardCull(results);
    EXPECT_EQ(log, (std::vector<std::string>{"Main OnPreCull"}));
    EXPECT_FALSE(results.m_Culled);
    // The flag lets the cull go through for a camera that is still disabled, and the results it
    // fills can then be rendered through to OnPostRender.
    camera.StandardCull(results, kCullFlagForceEvenIfCameraIsNotActive);
    EXPECT_TRUE(results.m_Culled);
    camera.Render(results, nullptr, kRenderFlagExplicitRender);
    EXPECT_EQ(log.back(), "Main OnPostRender");

    // An invalid camera is skipped silently: no message, nothing culled.
    log.clear();
    // Near 0 makes this perspective camera invalid. The force flag overrides the disabled state
    // but not this check.
    camera.SetNear(0.0f);
    CullResults skipped;
    LogCapture quiet;
    camera.StandardCull(skipped, kCullFlagForceEvenIfCameraIsNotActive);
    EXPECT_FALSE(skipped.m_Culled);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(quiet.Entries().empty());
}

// A camera's cull evaluates the culling groups first: the group targeting
// it hears of its sphere, the other group only loses visibility.
TEST_F(CameraTest, ACameraCullEvaluatesTheCullingGroups)
{
    // Notes one (group, event count) pair per call and keeps none of the events, so nothing refers
    // to the event array once the call has returned.
    struct CountingSink final : CullingGroupEventSink
    {
        void SendEvents(CullingGroup& group, const CullingGroupEvent* events, int32_t count) override
        {
            m_Batches.emplace_back(&group, count);
        }
        std::vector<std::pair<CullingGroup*, int32_t>> m_Batches;
    } sink;
    CullingGroupEventSink* previous = SetCullingGroupEventSink(&sink);
    Camera& camera = MakeCamera("Main");
    // Large enough to meet the view whichever way the camera looks.
    const Sphere everywhere(Vector3f(0, 0, 0), 50.0f);
    CullingGroup* mine = CreateCullingGroup();
    mine->SetTargetCamera(camera.GetInstanceID());
    mine->SetBoundingSpheres(&everywhere, 1, 1);
    CullingGroup* other = CreateCullingGroup();
    // Any ID other than the camera's own would do here: this group must not react to the camera
    // although its sphere is the same.
    other->SetTargetCamera(camera.GetInstanceID() + 2);
    other->SetBoundingSpheres(&everywhere, 1, 1);

    CullResults results;
    camera.StandardCull(results);
    // Both batches belong to the targeting group, the first with one event for its one sphere and
    // the second with none. The other group sends no batch, as it had no visibility to lose.
    ASSERT_EQ(sink.m_Batches.size(), 2u);
    EXPECT_EQ(sink.m_Batches[0], std::make_pair(mine, 1));
    EXPECT_EQ(sink.m_Batches[1], std::make_pair(mine, 0));
    EXPECT_EQ(mine->GetState(0), kCullingGroupVisibleBit);
    EXPECT_EQ(other->GetState(0), 0);

    // The groups are destroyed while the sink is still installed. The sink is a local object, so
    // the earlier one is put back before the test ends.
    DestroyCullingGroup(mine);
    DestroyCullingGroup(other);
    SetCullingGroupEventSink(previous);
}

TEST_F(CameraTest, ACameraDrawsItsIntermediateRenderersInItsNextRenderOnly)
{
    Camera& camera = MakeCamera("Main");
    IntermediateRenderers& own = camera.GetIntermediateRenderers();
    // Large enough to meet the view whichever way the camera looks.
    const AABB everywhere(Vector3f(0, 0, 0), Vector3f(50, 50, 50));
    own.Add(Testing::BoxIntermediateRenderer::Make(everywhere), 0);

    // Kept by a render that asks to keep them, gone after the next one.
    for (uint32_t flags : {uint32_t(kRenderFlagKeepIntermediateRenderers), 0u})
    {
        CullResults results;
        camera.StandardCull(results);
        // This must hold in both passes. In the second it proves that the render with the keep
        // flag left the renderer in place, since nothing is added in between.
        ASSERT_EQ(results.m_VisibleIndices[kCullCameraIntermediate].size(), 1u);
        ASSERT_EQ(results.m_VisibleNodes.size(), 1u);
        camera.Render(results, nullptr, flags);
    }
    EXPECT_EQ(own.GetCount(), 0u);
    // An empty list alone would not show that the renderer was destroyed; the count of living
    // instances does.
    EXPECT_EQ(Testing::BoxIntermediateRenderer::s_Alive, 0);

    // A frame that is not rendered drops them, and so does disabling the camera.
    own.Add(Testing::BoxIntermediateRenderer::Make(everywhere), 0);
    GetCameraRenderManager().ClearCameraIntermediateRenderers();
    EXPECT_EQ(own.GetCount(), 0u);
    own.Add(Testing::BoxIntermediateRenderer::Make(everywhere), 0);
    camera.SetEnabled(false);
    EXPECT_EQ(own.GetCount(), 0u);
    EXPECT_EQ(Testing::BoxIntermediateRenderer::s_Alive, 0);
}

// Releasing every intermediate renderer takes the renderer scene's and each
// camera's; with no cameras, the scene's only.
TEST_F(CameraTest, ClearingAllIntermediateRenderersTakesTheScenesAndEveryCamerasOwn)
{
    const AABB everywhere(Vector3f(0, 0, 0), Vector3f(50, 50, 50));
    IntermediateRenderers& scene = GetRendererScene().GetIntermediateRenderers();
    scene.Add(Testing::BoxIntermediateRenderer::Make(everywhere), 0);
    ClearAllIntermediateRenderers();
    EXPECT_EQ(scene.GetCount(), 0u);

    Camera& first = MakeCamera("First");
    Camera& second = MakeCamera("Second");
    scene.Add(Testing::BoxIntermediateRenderer::Make(everywhere), 0);
    first.GetIntermediateRenderers().Add(Testing::BoxIntermediateRenderer::Make(everywhere), 0);
    second.GetIntermediateRenderers().Add(Testing::BoxIntermediateRenderer::Make(everywhere), 0);
    // One renderer for the scene and one for each camera, so a list missed by the clearing would
    // leave the count above 0 at the end.
    ASSERT_EQ(Testing::BoxIntermediateRenderer::s_Alive, 3);
    ClearAllIntermediateRenderers();
    EXPECT_EQ(scene.GetCount(), 0u);
    EXPECT_EQ(first.GetIntermediateRenderers().GetCount(), 0u);
    EXPECT_EQ(second.GetIntermediateRenderers().GetCount(), 0u);
    EXPECT_EQ(Testing::BoxIntermediateRenderer::s_Alive, 0);
}

// The shutdown clean-up: the manager is gone (made again only when asked
// for), the callback is off the graphics-context array, and no scene
// settings manager is loaded here.
TEST(CameraRenderManagerLifetime, DestroyingTheManagerClearsItAndItsCallback)
{
    InitializeCameraRenderManager();
    ASSERT_NE(GetCameraRenderManagerIfExists(), nullptr);
    // Taken after the first initialization, so it includes the manager's own callback. The second
    // initialization must leave the count as it is, and destroying the manager must lower it by
    // exactly one.
    const uint32_t registered = GetGlobalCallbacks().m_GraphicsContextChanged.GetCount();
    InitializeCameraRenderManager(); // registered once only
    EXPECT_EQ(GetGlobalCallbacks().m_GraphicsContextChanged.GetCount(), registered);

    DestroyCameraRenderManager();
    EXPECT_EQ(GetCameraRenderManagerIfExists(), nullptr);
    EXPECT_EQ(GetHaloManagerIfCreated(), nullptr);
    EXPECT_EQ(GetGlobalCallbacks().m_GraphicsContextChanged.GetCount(), registered - 1);
    // Nothing to clear a camera in: only the scene's renderers go.
    ClearAllIntermediateRenderers();
    // The clearing must look the manager up without creating it; otherwise it would bring back
    // what was just destroyed.
    EXPECT_EQ(GetCameraRenderManagerIfExists(), nullptr);

    EXPECT_EQ(GetSceneSettingsRaw(), nullptr);
    EXPECT_EQ(GetSceneSettings(), nullptr);
    // Sets the manager and its callback up again for tests that run later in the same process.
    InitializeCameraRenderManager();
}

TEST_F(CameraTest, RenderingPathsAndHDRFallBackOnThisDevice)
{
    Camera& camera = MakeCamera("Main");
    struct Case
    {
        int32_t m_Path;
        bool m_Orthographic;
        int32_t m_Expected;
    };
    // Paths 0 and 1 come back as they were set. Path 3 falls back to 1 even for a perspective
    // camera, and path 2 does so for an orthographic one.
    for (const Case& c : {Case{3, false, 1}, Case{2, true, 1}, Case{0, false, 0}, Case{1, false, 1}})
    {
        camera.SetRenderingPath(c.m_Path);
        camera.SetOrthographic(c.m_Orthographic);
        EXPECT_EQ(camera.CalculateRenderingPath(), c.m_Expected) << c.m_Path;
    }
    // Asking for HDR does not settle it: the calculated answer also depends on the device and is
    // false here.
    camera.SetHDR(true);
    EXPECT_FALSE(camera.CalculateUsesHDR());
}

// A deferred path needs the device's support for it and a perspective,
// non-oblique projection; anything else renders forward.
TEST_F(CameraTest, DeferredPathsNeedTheirDeviceSupportAndAPlainPerspective)
{
    Camera& camera = MakeCamera("Main");
    GraphicsCaps& caps = GetGraphicsCaps();
    // The capabilities are one shared object that the cases change in place, so a full copy is
    // kept and put back after the loop. EXPECT does not leave the test early, so the restoring
    // line is reached even when a case fails.
    const GraphicsCaps saved = caps;
    struct Case
    {
        const char* m_What;
        bool m_Shading, m_Legacy;
        int32_t m_Path;
        bool m_Orthographic, m_Oblique;
        int32_t m_Expected;
    };
    // The fallback goes straight to 1 and never from one deferred path to the other: path 3 with
    // legacy support only gives 1, not 2, and path 2 with shading support only gives 1, not 3.
    const Case cases[] = {
        {"both supported, perspective", true, true, 3, false, false, 3},
        {"legacy on a perspective camera", true, true, 2, false, false, 2},
        {"legacy on an orthographic camera", true, true, 2, true, false, 1},
        {"deferred with an oblique projection", true, true, 3, false, true, 1},
        {"deferred shading on a device with legacy only (ES 2)", false, true, 3, false, false, 1},
        {"legacy on a device without it", true, false, 2, false, false, 1},
    };
    for (const Case& c : cases)
    {
        caps.hasDeferredShading = c.m_Shading;
        caps.hasLegacyDeferred = c.m_Legacy;
        // An explicit projection stays until it is reset, so without this the oblique matrix of
        // one case would carry over into the next.
        camera.ResetProjectionMatrix();
        camera.SetOrthographic(c.m_Orthographic);
        if (c.m_Oblique)
        {
            // Starts from the camera's current projection, after the orthographic setting has been
            // applied, and changes a single element, so being oblique is the only difference from
            // a plain one.
            Matrix4x4f oblique = camera.GetProjectionMatrix();
            oblique.Get(2, 0) = 0.25f;
            camera.SetProjectionMatrix(oblique);
        }
        camera.SetRenderingPath(c.m_Path);
        EXPECT_EQ(camera.CalculateRenderingPath(), c.m_Expected) << c.m_What;
    }
    caps = saved;
}

// Records the managed camera events between the native messages.
class RecordingBridge final : public ObjectScriptingBridge
{
public:
    // Installs itself on construction and puts the earlier bridge back on destruction, in the
    // manner of FixedDisplay. The overrides up to FireCameraEvent do nothing or return 0.
    RecordingBridge() : m_Previous(SetObjectScriptingBridge(this)) {}
    ~RecordingBridge() override { SetObjectScriptingBridge(m_Previous); }
    ScriptingGCHandle NewPinnedHandle(ScriptingObjectPtr) override { return 0; }
    void FreeHandle(ScriptingGCHandle) override {}
    void SetWrapperInstanceID(ScriptingObjectPtr, int32_t) override {}
    void SetWrapperCachedPtr(ScriptingObjectPtr, Object*) override {}
    int32_t GetScriptInstanceID(const Object&) override { return 0; }
    int32_t GetScriptExecutionOrder(const Object&) override { return 0; }
    void SendReapplyDrivenProperties(Object&) override {}
    void FireCameraEvent(Object& camera, int32_t event) override
    {
        // Indexed directly by the event number, so the order must match the events: 0 before the
        // cull, 1 before the render, 2 after it. Other values are out of range.
        static const char* const kNames[] = {"FireOnPreCull", "FireOnPreRender", "FireOnPostRender"};
        LogMessage(camera, kNames[event]);
    }

private:
    ObjectScriptingBridge* m_Previous;
};

TEST_F(CameraTest, EachMessageIsFollowedByItsManagedEvent)
{
    std::vector<std::string> log;
    s_RenderLog = &log;
    MakeCamera("Main");
    RecordingBridge bridge;
    GetCameraRenderManager().RenderDisplayCameras(0);
    // Native and managed entries share one log, because the bridge writes through LogMessage too.
    // That is what makes their relative order visible: each native message comes first, directly
    // followed by its event.
    EXPECT_EQ(log, (std::vector<std::string>{"Main OnPreCull", "Main FireOnPreCull", "Main OnPreRender",
                                             "Main FireOnPreRender", "Main OnPostRender", "Main FireOnPostRender"}));
}

TEST(CameraClear, ClearFlagsAndGammaConversion)
{
    EXPECT_EQ(ClearBitsOfClearFlags(1), 7u);
    EXPECT_EQ(ClearBitsOfClearFlags(2), 7u);
    // Value 3 drops the lowest bit of the full mask 7, and 4 clears nothing. 9 lies outside the
    // values tested before it and is treated like 1 and 2, as a full clear.
    EXPECT_EQ(ClearBitsOfClearFlags(3), 6u);
    EXPECT_EQ(ClearBitsOfClearFlags(4), 0u);
    EXPECT_EQ(ClearBitsOfClearFlags(9), 7u);
    // Follows the sRGB curve: ((0.5 + 0.055) / 1.055) ^ 2.4 is about 0.214.
    EXPECT_NEAR(GammaToLinearSpace(0.5f), 0.214f, 1e-3f);
    // Small inputs lie on the straight part of the curve, which is a plain division by 12.92: 0.04
    // gives about 0.0031.
    EXPECT_NEAR(GammaToLinearSpace(0.04f), 0.04f / 12.92f, 1e-7f);
    EXPECT_EQ(GammaToLinearSpace(1.0f), 1.0f);
    // Above 1 the function uses a plain power of 2.2 instead of the sRGB curve, so 2 becomes about
    // 4.59. Exactly 1 stays exactly 1.
    EXPECT_NEAR(GammaToLinearSpace(2.0f), std::pow(2.0f, 2.2f), 1e-5f);
}
} // namespace
} // namespace Nuvra
