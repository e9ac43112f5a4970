// Halos: the near fade, the 21-vertex strip of one halo, and the handles
// and order of the manager's entries. Drawing is tested on the device.

#include "Runtime/Camera/HaloManager.h"

#include <gtest/gtest.h>

namespace Nuvra
{
TEST(HaloManager, HalosNearerThanTwiceTheirSizeFade)
{
    const ColorRGBA32 color(200, 100, 50, 255);
    struct Case
    {
        float z;
        ColorRGBA32 expected;
    };
    // Size 2 at depth -3: k = floor(255 * 0.5 + 0.5) = 128, so each
    // channel times 129, shifted right by 8.
    const Case cases[] = {
        {-3.0f, ColorRGBA32(200 * 129 >> 8, 100 * 129 >> 8, 50 * 129 >> 8, 255 * 129 >> 8)},
        {-4.0f, color},
        {-10.0f, color},
        {-2.0f, ColorRGBA32(0, 0, 0, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FadeHaloColor(color, c.z, 2.0f), c.expected) << c.z;
}

TEST(HaloManager, AHaloIsOneStripOfTwentyOneVerticesAroundItsCentre)
{
    HaloEntry halo;
    halo.m_ViewPosition = Vector3f(1, 2, -10);
    halo.m_Size = 0.5f;
    halo.m_Color = ColorRGBA32(10, 20, 30, 40);
    HaloVertex strip[kHaloStripVertices];
    BuildHaloStrip(halo, false, strip);
    // Every second vertex is the centre, raised a third of the size.
    for (int i : {0, 1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 20})
    {
        EXPECT_FLOAT_EQ(strip[i].m_Position.z, -10.0f + 0.333f * 0.5f) << i;
        EXPECT_EQ(strip[i].m_U, 0.5f);
    }
    // L, BL, B, BR, R, TR, T, TL, L.
    const float ring[9][4] = {{0.5f, 2, 0, 0.5f},  {0.5f, 1.5f, 0, 0}, {1, 1.5f, 0.5f, 0},
                              {1.5f, 1.5f, 1, 0},  {1.5f, 2, 1, 0.5f}, {1.5f, 2.5f, 1, 1},
                              {1, 2.5f, 0.5f, 1},  {0.5f, 2.5f, 0, 1}, {0.5f, 2, 0, 0.5f}};
    for (int i = 0; i < 9; ++i)
    {
        const HaloVertex& v = strip[2 + 2 * i];
        EXPECT_FLOAT_EQ(v.m_Position.x, ring[i][0]) << i;
        EXPECT_FLOAT_EQ(v.m_Position.y, ring[i][1]) << i;
        EXPECT_EQ(v.m_Position.z, -10.0f);
        EXPECT_EQ(v.m_U, ring[i][2]);
        EXPECT_EQ(v.m_V, ring[i][3]);
    }
    for (const HaloVertex& v : strip)
        EXPECT_EQ(v.m_Color, halo.m_Color.GetUInt32());
}

TEST(HaloManager, HandlesFollowTheLastEntryAndDeletingKeepsTheOrder)
{
    HaloManager halos;
    EXPECT_EQ(halos.AddHalo(), 1);
    EXPECT_EQ(halos.AddHalo(), 2);
    EXPECT_EQ(halos.AddHalo(), 3);
    const HaloEntry& fresh = halos.GetHalos()[0];
    EXPECT_EQ(fresh.m_Size, 1.0f);
    EXPECT_EQ(fresh.m_LayerMask, 1u);
    EXPECT_EQ(fresh.m_Color, ColorRGBA32(0, 0, 0, 1));
    halos.UpdateHalo(3, Vector3f(3, 0, 0), ColorRGBA32(1, 2, 3, 4), 8u, 5.0f);
    halos.UpdateHalo(99, Vector3f(9, 9, 9), ColorRGBA32(), 0u, 0.0f); // no such halo: nothing
    halos.DeleteHalo(2);
    halos.DeleteHalo(99);
    ASSERT_EQ(halos.GetHalos().size(), 2u);
    EXPECT_EQ(halos.GetHalos()[0].m_Handle, 1);
    EXPECT_EQ(halos.GetHalos()[1].m_Handle, 3);
    EXPECT_EQ(halos.GetHalos()[1].m_Size, 5.0f);
    EXPECT_EQ(halos.GetHalos()[1].m_LayerMask, 8u);
    // The next handle follows the last entry's: deleting the last lets its handle be given again.
    halos.DeleteHalo(3);
    EXPECT_EQ(halos.AddHalo(), 2);
}
} // namespace Nuvra
