// Skybox meshes: the cube's 36 vertices of +-1, the sphere's unit vertices
// looking up their own direction, and each buffer made once on the device.

#include "Runtime/Camera/SkyboxMeshes.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Support/GraphicsFakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace Nuvra
{
TEST(SkyboxMeshes, TheCubeHoldsThirtySixVerticesOfUnitComponents)
{
    SkyboxCubeVertex vertices[kSkyboxCubeVertexCount];
    BuildSkyboxCubeVertices(vertices);
    EXPECT_EQ(sizeof(vertices), 864u);
    for (const SkyboxCubeVertex& v : vertices)
        for (float c : {v.m_Position.x, v.m_Position.y, v.m_Position.z})
            EXPECT_EQ(std::fabs(c), 1.0f);
    // Face 2 (x = +1) starts at vertex 12 with its first corner.
    EXPECT_EQ(vertices[12].m_Position.x, 1.0f);
    EXPECT_EQ(vertices[12].m_Position.z, 1.0f);
    EXPECT_EQ(vertices[12].m_TexCoord.y, 1.0f);
    // Every face is flat: one axis is the same on its six vertices.
    for (int face = 0; face < 6; ++face)
    {
        int sharedAxes = 0;
        for (int axis = 0; axis < 3; ++axis)
        {
            const float value = (&vertices[face * 6].m_Position.x)[axis];
            sharedAxes += std::all_of(vertices + face * 6, vertices + face * 6 + 6, [&](const SkyboxCubeVertex& v) {
                return (&v.m_Position.x)[axis] == value;
            });
        }
        EXPECT_EQ(sharedAxes, 1) << "face " << face;
    }
}

TEST(SkyboxMeshes, TheSphereIsUnitVerticesLookingUpTheirOwnDirection)
{
    dynamic_array<SkyboxSphereVertex> base(kMemTempAlloc);
    BuildSkyboxSphereBase(base);
    EXPECT_EQ(base.size(), 512u * 3);
    dynamic_array<SkyboxSphereVertex> sphere(kMemTempAlloc);
    BuildSkyboxSphere(sphere);
    // The band near the horizon is split further.
    EXPECT_GT(sphere.size(), base.size());
    EXPECT_EQ(sphere.size() % 3, 0u);
    for (const SkyboxSphereVertex& v : sphere)
    {
        const Vector3f& p = v.m_Position;
        EXPECT_NEAR(p.x * p.x + p.y * p.y + p.z * p.z, 1.0f, 1e-5f);
        EXPECT_EQ(v.m_TexCoord.x, p.x);
        EXPECT_EQ(v.m_TexCoord.y, p.y);
        EXPECT_EQ(v.m_TexCoord.z, p.z);
        EXPECT_EQ(v.m_Color, 0xFFFFFFFFu);
    }
}

TEST(SkyboxMeshes, AskingTwiceBuildsEachBufferOnce)
{
    ScopedRecordingDevice device;
    device->SetRecording(true);
    VertexBuffer* cube = GetSkyboxCube();
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(GetSkyboxCube(), cube);
    VertexBuffer* sphere = GetSkyboxSphere();
    EXPECT_EQ(GetSkyboxSphere(), sphere);
    dynamic_array<SkyboxSphereVertex> expected(kMemTempAlloc);
    BuildSkyboxSphere(expected);
    EXPECT_EQ(GetSkyboxSphereVertexCount(), static_cast<int32_t>(expected.size()));
    const std::vector<std::string>& calls = device->GetRecordedCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "CreateVertexBuffer"), 2);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "UpdateBuffer 0 0 864"), 1);
    // After a release the next use builds it again.
    ReleaseSkyboxMeshes();
    GetSkyboxCube();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "CreateVertexBuffer"), 3);
    ReleaseSkyboxMeshes();
}
} // namespace Nuvra
