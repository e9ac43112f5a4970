// Rectangles to pixels and the scopes that restore the device's matrices.

#include "Runtime/Camera/ProjectionUtilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Tests/Support/GraphicsFakes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Nuvra
{
namespace
{
TEST(ProjectionUtilities, RoundRectToPixelsRoundsBothEdgesHalfUp)
{
    struct Case
    {
        Rectf m_Rect;
        RectInt m_Expected;
    };
    const Case cases[] = {
        {{-0.5f, 10.4f, 100.2f, 50.6f}, {0, 10, 100, 51}},
        {{0.5f, 0.5f, 10.0f, 10.0f}, {1, 1, 10, 10}},
        // A far edge left of zero counts as 0.
        {{-20.0f, 0.0f, 5.0f, 1.0f}, {-20, 0, 20, 1}},
    };
    for (const Case& c : cases)
    {
        const RectInt got = RoundRectToPixels(c.m_Rect);
        EXPECT_EQ(got, c.m_Expected) << got.x << " " << got.y << " " << got.width << " " << got.height;
    }
}

TEST(ProjectionUtilities, IntersectRectsKeepsTheOverlapOrNothing)
{
    // The second rectangle covers x 5 to 15 and y -5 to 5, so the overlap is x 5 to 10 and y 0 to
    // 5, written back into the first argument.
    RectInt a{0, 0, 10, 10};
    IntersectRects(a, RectInt{5, -5, 10, 10});
    EXPECT_EQ(a, (RectInt{5, 0, 5, 5}));
    Rectf f{0, 0, 1, 1};
    IntersectRects(f, Rectf{2, 2, 1, 1});
    EXPECT_EQ(f.width, 0.0f);
    EXPECT_EQ(f.height, 0.0f);
}

bool SameMatrix(const Matrix4x4f& a, const Matrix4x4f& b)
{
    // Compares bit for bit without a tolerance, since a restored matrix has to be the saved one
    // exactly.
    return std::memcmp(a.m_Data, b.m_Data, sizeof(a.m_Data)) == 0;
}

TEST(ProjectionUtilities, DeviceMatricesScopeRestoresMatricesAndPlanes)
{
    ScopedRecordingDevice recording;
    GfxDevice& device = *recording;
    Matrix4x4f world, view, projection;
    world.SetTranslate(Vector3f(1, 2, 3));
    view.SetTranslate(Vector3f(0, 0, -5));
    projection.SetPerspective(60.0f, 1.5f, 0.5f, 50.0f);
    device.SetViewMatrix(view);
    device.SetProjectionMatrix(projection);
    device.SetWorldMatrix(world);
    // The planes come from the device's current matrices, so this has to follow the view and
    // projection setters.
    UpdateDeviceFrustumPlanes(device);
    ASSERT_TRUE(SameMatrix(device.GetWorldMatrix(), world));
    Plane planes[6];
    std::memcpy(planes, device.GetFrustumPlanes(), sizeof(planes));
    {
        DeviceMatricesScope scope(device);
        LoadPixelMatrix(Rectf{0, 0, 320, 200}, device, true, false);
        device.SetWorldMatrix(projection);
        UpdateDeviceFrustumPlanes(device);
        // Shows that the planes really changed inside the scope; otherwise the comparisons after
        // it would prove nothing.
        EXPECT_FALSE(device.GetFrustumPlanes()[0] == planes[0]);
    }
    EXPECT_TRUE(SameMatrix(device.GetWorldMatrix(), world));
    EXPECT_TRUE(SameMatrix(device.GetViewMatrix(), view));
    EXPECT_TRUE(SameMatrix(device.GetProjectionMatrix(), projection));
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(device.GetFrustumPlanes()[i] == planes[i]) << i;
}
} // namespace
} // namespace Nuvra
