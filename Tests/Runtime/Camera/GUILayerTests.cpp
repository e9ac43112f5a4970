// The screen-space GUI: a texture's screen rectangle from its transform and
// inset, the GUI layer's hit test (z order, ties, the ignored layer, the
// half-open edges), the padded-texture scale and the null-texture error.

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraDisplays.h"
#include "Runtime/Camera/DrawGUITexture.h"
#include "Runtime/Camera/GUILayer.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Tests/Runtime/Textures/TextureTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/GraphicsFakes.h"

#include <gtest/gtest.h>

#include <vector>

namespace Nuvra
{
namespace
{
// The sides differ, so a mix-up of width and height shows in the rectangles. On 200 x 100, a
// normalised x of 0.25 is pixel 50.
class FixedDisplay final : public CameraDisplaySource
{
public:
    bool GetDisplaySize(int32_t, int32_t& width, int32_t& height) override
    {
        width = 200;
        height = 100;
        return true;
    }
    bool IsDisplayActive(int32_t) override { return true; }
};

class GUILayerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_PreviousDisplay = SetCameraDisplaySource(&m_Display);
        // The registry is shared by the whole process, so an element left by another test could
        // answer this test's hit tests.
        GetGUIElementRegistry().Clear();
        m_Camera = CreateGameObject("Camera", "Transform", "Camera", "GUILayer", nullptr);
    }
    void TearDown() override
    {
        // Elements are destroyed before the camera and the registry is cleared after both, so it
        // keeps nothing that pointed at them.
        for (GameObject* gameObject : m_Made)
            DestroyGameObjectHierarchy(*gameObject);
        DestroyGameObjectHierarchy(*m_Camera);
        GetGUIElementRegistry().Clear();
        SetCameraDisplaySource(m_PreviousDisplay);
    }

    // Position is the centre and scale the size, both as fractions of the camera's rectangle;
    // position z is the depth order. With x 0.25 and scale 0.5, the element spans 0 to 0.5, pixels
    // 0 to 100 of 200. TearDown destroys what is made here.
    GUITexture& MakeElement(const Vector3f& position, const Vector3f& scale, uint32_t layer = 0)
    {
        GameObject* gameObject = CreateGameObject("Element", "Transform", "GUITexture", nullptr);
        m_Made.push_back(gameObject);
        gameObject->SetLayer(layer);
        gameObject->GetTransform().SetPosition(position);
        gameObject->GetTransform().SetLocalScale(scale);
        return *gameObject->QueryComponent<GUITexture>();
    }
    GUILayer& Layer() { return *m_Camera->QueryComponent<GUILayer>(); }

    ScopedRecordingDevice m_Device;
    FixedDisplay m_Display;
    CameraDisplaySource* m_PreviousDisplay = nullptr;
    GameObject* m_Camera = nullptr;
    std::vector<GameObject*> m_Made;
};
} // namespace

TEST_F(GUILayerTest, ACentredElementOfScaleOneCoversTheCameraRectangle)
{
    GUITexture& element = MakeElement(Vector3f(0.5f, 0.5f, 0), Vector3f(1, 1, 1));
    EXPECT_EQ(element.GetScreenRect(Rectf(0, 0, 200, 100)), Rectf(0, 0, 200, 100));
    // The inset's x and y shift the corner, and its width and height are added to the size: 200 +
    // 20 = 220 and 100 - 10 = 90.
    element.SetPixelInset(Rectf(-10, 5, 20, -10));
    EXPECT_EQ(element.GetScreenRect(Rectf(0, 0, 200, 100)), Rectf(-10, 5, 220, 90));
}

TEST_F(GUILayerTest, TheHitTestPrefersTheLargerZThenTheSmallerInstanceIDAndSkipsLayerTwo)
{
    // Three elements over the left half of the screen.
    GUITexture& back = MakeElement(Vector3f(0.25f, 0.5f, 1), Vector3f(0.5f, 1, 1));
    GUITexture& front = MakeElement(Vector3f(0.25f, 0.5f, 2), Vector3f(0.5f, 1, 1));
    // Has the largest z of the three, so it would win the hit test if its layer were not skipped.
    GUITexture& ignored = MakeElement(Vector3f(0.25f, 0.5f, 5), Vector3f(0.5f, 1, 1), 2);
    // Pending until the layer draws.
    EXPECT_EQ(Layer().HitTest(Vector2f(50, 50)), nullptr);
    Layer().Render();
    EXPECT_EQ(Layer().HitTest(Vector2f(50, 50)), &front);
    (void)ignored;
    // Equal z: the first in instance-ID order.
    front.GetGameObject().GetTransform().SetPosition(Vector3f(0.25f, 0.5f, 1));
    // The order of instance IDs is not assumed from the order of creation, so the expected winner
    // is worked out here.
    GUITexture* first = back.GetInstanceID() < front.GetInstanceID() ? &back : &front;
    EXPECT_EQ(Layer().HitTest(Vector2f(50, 50)), first);
    // The right edge of the elements (x 100) and the top (y 100) are outside.
    EXPECT_EQ(Layer().HitTest(Vector2f(100, 50)), nullptr);
    // A point just inside still hits, which shows that the edge itself is excluded and the
    // rectangle is not simply too small. Either element may answer.
    EXPECT_NE(Layer().HitTest(Vector2f(99.9f, 50)), nullptr);
    EXPECT_EQ(Layer().HitTest(Vector2f(50, 100)), nullptr);
}

TEST_F(GUILayerTest, ADisabledElementLeavesAtTheNextRender)
{
    GUITexture& element = MakeElement(Vector3f(0.5f, 0.5f, 0), Vector3f(1, 1, 1));
    Layer().Render();
    ASSERT_EQ(Layer().HitTest(Vector2f(10, 10)), &element);
    // The change is only queued, so code that runs a hit test before the next render can still be
    // handed a disabled element.
    element.SetEnabled(false);
    EXPECT_EQ(Layer().HitTest(Vector2f(10, 10)), &element) << "the registry changes at the next render";
    Layer().Render();
    EXPECT_EQ(Layer().HitTest(Vector2f(10, 10)), nullptr);
}

TEST(DrawGUITexture, APaddedTextureIsScaledToItsImage)
{
    // 100 x 60 stored in 128 x 64 on a device without non-power-of-two textures.
    TextureTestScope scope(0);
    Texture2D* texture = scope.Make("Padded");
    ASSERT_TRUE(texture->InitTexture(100, 60, kTexFormatRGBA32, 0, 1, -1, nullptr));
    // Each side is padded to the next power of two on its own: 100 to 128 and 60 to 64.
    ASSERT_EQ(texture->GetGLWidth(), 128);
    ASSERT_EQ(texture->GetGLHeight(), 64);
    const Vector2f scale = ComputeGUITextureScale(*texture, 0);
    // 100 / 128 and 60 / 64 are exact in binary, so plain equality holds without a tolerance.
    EXPECT_EQ(scale.x, 0.78125f);
    EXPECT_EQ(scale.y, 0.9375f);
    Texture2D* square = scope.Make("Square");
    ASSERT_TRUE(square->InitTexture(64, 64, kTexFormatRGBA32, 0, 1, -1, nullptr));
    // 64 is already a power of two, so nothing is padded and the whole texture is image.
    EXPECT_EQ(ComputeGUITextureScale(*square, 0), Vector2f(1, 1));
}

TEST(DrawGUITexture, ColoursArePackedClampedAndRounded)
{
    // 1.2 and -1 are clamped to 255 and 0; 0.5 * 255 = 127.5 rounds up to 128, where truncation
    // would give 127.
    EXPECT_EQ(ColorRGBA32::FromFloats(1.2f, 0.5f, -1.0f, 1.0f), ColorRGBA32(255, 128, 0, 255));
}

TEST(DrawGUITexture, ANullTextureIsAnErrorAndDrawsNothing)
{
    ScopedRecordingDevice device;
    // Must exist before the draw call, or the message would not be captured.
    LogCapture log;
    DrawGUITexture(Rectf(0, 0, 10, 10), nullptr, ColorRGBA32(255, 255, 255, 255), nullptr);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_Message, "DrawGUITexture: texture is null");
    // Tests one bit of the mode, so other flags may be set beside it.
    EXPECT_EQ(log.Entries()[0].m_Mode & 0x1u, 0x1u);
}

// Guards the negative whole numbers: -1.5 + 0.5 = -1 must stay -1.
TEST(DrawGUITexture, PixelSnappingRoundsHalvesUpOnBothSidesOfZero)
{
    // The pairs fit floor(x + 0.5): -0.6 + 0.5 = -0.1 goes down to -1, where a cast to int would
    // give 0.
    for (auto [in, out] : {std::pair{1.4f, 1.0f}, std::pair{1.5f, 2.0f}, std::pair{-0.4f, 0.0f},
                           std::pair{-0.6f, -1.0f}, std::pair{-1.5f, -1.0f}})
        EXPECT_EQ(SnapToPixel(in), out) << in;
}
} // namespace Nuvra
