// Cube-map blending and convolution on the recording device: which mips
// and faces each step draws, what the calls answer, the remap levels, and
// the refusals without their shaders.

#include "Runtime/Camera/CubemapFiltering.h"
#include "Tests/Runtime/Camera/CameraRenderTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
using namespace Testing;

const char* const kCubeShaderText = "Shader \"Cube\" { SubShader { Pass {" NUVRA_TEST_PROGRAMS " } } }";

class CubemapFilteringTest : public CameraRenderTest
{
protected:
    void TearDown() override
    {
        ReleaseCubemapFilterMaterials();
        CameraRenderTest::TearDown();
    }
    // Answers the blend shader.
    Shader* InstallCubeShaders()
    {
        Shader* blend = AddToNameMap("Hidden/CubeBlend", kCubeShaderText);
        AddToNameMap("Hidden/CubeBlur", kCubeShaderText);
        AddToNameMap("Hidden/CubeCopy", kCubeShaderText);
        return blend;
    }
    // The hidden material made from shader, null for none.
    static Material* MaterialOf(const Shader* shader)
    {
        dynamic_array<Object*> materials(kMemTempAlloc);
        FindAllObjectsOfClass(ClassIDs::Material, materials, true);
        for (Object* object : materials)
            if (static_cast<Material*>(object)->GetShader() == shader)
                return static_cast<Material*>(object);
        return nullptr;
    }
    RenderTexture* MakeCube(int32_t side)
    {
        RenderTexture* cube = MakeTexture(side, side);
        cube->SetDimension(kTexDimCube);
        cube->SetMipMap(true);
        EXPECT_TRUE(cube->Create());
        return cube;
    }
    // The mip and face of every quad drawn, in order ("mip:face").
    std::vector<std::string> Targets()
    {
        std::vector<std::string> out;
        for (const std::string& call : Matching("SetRenderTargets 1 "))
        {
            int count = 0, mip = 0, face = 0;
            if (std::sscanf(call.c_str(), "SetRenderTargets %d %d %d", &count, &mip, &face) == 3 && face >= 0)
                out.push_back(std::to_string(mip) + ":" + std::to_string(face));
        }
        return out;
    }
    static std::vector<std::string> Faces(const std::vector<int32_t>& mips, int32_t mask = 0x3F)
    {
        std::vector<std::string> out;
        for (int32_t mip : mips)
            for (int32_t face = 0; face < 6; ++face)
                if ((mask & (1 << face)) != 0)
                    out.push_back(std::to_string(mip) + ":" + std::to_string(face));
        return out;
    }
};

TEST_F(CubemapFilteringTest, AFinalConvolutionBlursGathersAndRemapsTheWholeChain)
{
    InstallCubeShaders();
    RenderTexture* source = MakeCube(128);
    RenderTexture* work = MakeCube(128);
    m_Kind->ClearRecordedCalls();
    EXPECT_EQ(ConvolveCubemap(source, work, false, 0x3F, 1, 7, true), 1);
    // Blur mips 1 to 7 (alternately into W and S), gather S's even mips
    // into W, then remap mips 1 to 7 of S.
    std::vector<std::string> want = Faces({1, 2, 3, 4, 5, 6, 7});
    for (const std::string& face : Faces({0, 2, 4, 6}))
        want.push_back(face);
    for (const std::string& face : Faces({1, 2, 3, 4, 5, 6, 7}))
        want.push_back(face);
    EXPECT_EQ(Targets(), want);
    EXPECT_EQ(source->GetSettings().m_FilterMode, 2);
    EXPECT_EQ(work->GetSettings().m_FilterMode, 2);
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
}

TEST_F(CubemapFilteringTest, AConvolutionSpreadOverFramesFinishesWithTheLastFace)
{
    InstallCubeShaders();
    RenderTexture* source = MakeCube(128);
    RenderTexture* work = MakeCube(128);
    m_Kind->ClearRecordedCalls();
    EXPECT_EQ(ConvolveCubemap(source, work, false, 0x1F, 1, 7, true), 0);
    EXPECT_EQ(Targets().size(), 5u * (7 + 4 + 7));
    EXPECT_EQ(ConvolveCubemap(source, work, false, 0x20, 1, 7, true), 1);
    // Not final: the odd mips blurred into W go back to S; only the call
    // that reached the 1 x 1 mip with face 5 is done.
    EXPECT_EQ(ConvolveCubemap(source, work, false, 0x3F, 1, 3, false), 0);
    EXPECT_EQ(ConvolveCubemap(source, work, false, 0x3F, 4, 7, false), 1);
}

TEST_F(CubemapFilteringTest, RemapLevelsFollowTheGlossCurveWithinTheChain)
{
    struct Case
    {
        int32_t m_Mip, m_Size;
        float m_Level;
    };
    // v = (m / 6)^1.9 x 2N; level = (E - 1) + (v - 2^E) / 2^E for the largest E with 2^E <= v.
    const double v1 = std::pow(1.0 / 6.0, 1.9) * 256.0;
    const double v6 = std::pow(1.0, 1.9) * 256.0;
    const Case cases[] = {
        {1, 128, static_cast<float>(2.0 + (v1 - 8.0) / 8.0)},
        {6, 128, static_cast<float>(7.0 + (v6 - 256.0) / 256.0)},
        {7, 128, 7.0f}, // the 1 x 1 mip
        // Small cube maps: below 1 no exponent fits, and 7 lies beyond the chain.
        {1, 4, 0.0f},
        {2, 4, 2.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(CubeRemapLevel(c.m_Mip, c.m_Size), c.m_Level) << c.m_Mip << " of " << c.m_Size;
}

TEST_F(CubemapFilteringTest, BlendsClampTheirWeightAndNeedTheirShader)
{
    RenderTexture* a = MakeCube(16);
    RenderTexture* b = MakeCube(16);
    RenderTexture* target = MakeCube(16);
    m_Kind->ClearRecordedCalls();
    EXPECT_FALSE(BlendCubemaps(a, b, target, 0.5f));
    EXPECT_EQ(ConvolveCubemap(a, b, false, 0x3F, 1, 4, true), -1);
    EXPECT_EQ(Draws(), 0u);

    const Shader* blendShader = InstallCubeShaders();
    EXPECT_TRUE(BlendCubemaps(a, b, target, 2.0f));
    // Every face of every mip, 16 down to 1, with the weight clamped to 1.
    EXPECT_EQ(Targets(), Faces({0, 1, 2, 3, 4}));
    Material* blend = MaterialOf(blendShader);
    ASSERT_NE(blend, nullptr);
    EXPECT_EQ(blend->GetFloat(GetShaderPropertyId("_value")), 1.0f);
    EXPECT_EQ(blend->GetHideFlags(), 61u);
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
}
} // namespace
} // namespace Nuvra
