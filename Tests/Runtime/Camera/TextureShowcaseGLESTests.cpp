// The render demo's texture showcase on Mesa's software rasteriser: a cube
// map seen on a sphere, each face where the surface faces its axis, and a
// PVRTC texture, which llvmpipe cannot sample, drawn with the texels the CPU
// decoder makes. Left as a PNG beside the test output.

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRenderManager.h"
#include "Runtime/Core/Math/ColorSpace.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Textures/TextureDecompression.h"
#include "Tests/Runtime/GfxDevice/GLES/DeviceHelpersGLES.h"
#include "Tests/Support/GraphicsFakes.h"
#include "Tools/RenderDemo/TextureShowcaseScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
constexpr int32_t kSize = 128;

class TextureShowcaseRender : public testing::TestWithParam<int32_t>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Context.IsValid());
        m_Device = std::make_unique<ScopedDeviceGLES>(GetParam());
        ASSERT_NE(m_Device->Get(), nullptr);
        PrepareRenderDemoClasses();
        std::string error;
        ASSERT_TRUE(m_Scene.Build(NUVRA_CONTENT_SHADERS_DIR, error)) << error;
    }
    void TearDown() override
    {
        m_Scene.Destroy();
        m_Device.reset();
    }

    RGBA8 At(const std::vector<uint8_t>& pixels, const Vector3f& point) const
    {
        Vector3f screen;
        EXPECT_TRUE(m_Scene.GetCamera().WorldToScreenPoint(point, screen));
        const int32_t x = static_cast<int32_t>(screen.x);
        const int32_t y = static_cast<int32_t>(screen.y);
        EXPECT_TRUE(x >= 0 && x < kSize && y >= 0 && y < kSize) << x << "," << y;
        const uint8_t* p = &pixels[(static_cast<size_t>(std::clamp(y, 0, kSize - 1)) * kSize +
                                    static_cast<size_t>(std::clamp(x, 0, kSize - 1))) * 4];
        return RGBA8{p[0], p[1], p[2], p[3]};
    }

    static testing::AssertionResult Near(RGBA8 got, RGBA8 want)
    {
        if (std::abs(got.r - want.r) <= 3 && std::abs(got.g - want.g) <= 3 && std::abs(got.b - want.b) <= 3)
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "got " << int(got.r) << "," << int(got.g) << "," << int(got.b)
                                           << " want " << int(want.r) << "," << int(want.g) << "," << int(want.b);
    }

    GLESRenderContext m_Context{kSize, kSize, 3};
    std::unique_ptr<ScopedDeviceGLES> m_Device;
    TextureShowcaseScene m_Scene;
    ScopedColorSpace m_Gamma{kGammaColorSpace};
};

TEST_P(TextureShowcaseRender, TheSphereShowsTheCubeFacesAndTheQuadTheDecodedPVRTCTexels)
{
    ASSERT_FALSE(GetGraphicsCaps().textureFormatSupported[kTexFormatPVRTC_RGB4])
        << "the showcase means the CPU decode; this device samples PVRTC itself";
    GetCameraRenderManager().RenderDisplayCameras(0);
    const std::vector<uint8_t> pixels = m_Context.ReadBackBuffer();
    EXPECT_TRUE(WriteRenderPNG(pixels, kSize, kSize));

    // The camera looks along +z: the sphere's middle faces -z, its sides -x
    // and +x, its top +y, each showing that face's colour.
    const auto face = [](int32_t index) {
        const RGBA8Colour c = TextureShowcaseScene::kFaceColours[index];
        return RGBA8{c.r, c.g, c.b, 255};
    };
    const Vector3f sphere = m_Scene.GetSpherePosition();
    const float r = TextureShowcaseScene::kSphereRadius;
    EXPECT_TRUE(Near(At(pixels, sphere + Vector3f(0.0f, 0.0f, -r)), face(5)));
    EXPECT_TRUE(Near(At(pixels, sphere + Vector3f(-0.85f * r, 0.0f, -0.4f * r)), face(1)));
    EXPECT_TRUE(Near(At(pixels, sphere + Vector3f(0.85f * r, 0.0f, -0.4f * r)), face(0)));
    EXPECT_TRUE(Near(At(pixels, sphere + Vector3f(0.0f, 0.85f * r, -0.4f * r)), face(2)));

    // The quad's texels, point sampled, are the CPU decoder's.
    const std::vector<uint8_t> data = TextureShowcaseScene::MakePVRTCData();
    constexpr int32_t kSide = TextureShowcaseScene::kPVRTCSide;
    std::vector<uint8_t> decoded(size_t(kSide) * kSide * 4);
    ASSERT_TRUE(DecompressImage(kTexFormatPVRTC_RGB4, kSide, kSide, data.data(), data.size(), kSide, kSide,
                                decoded.data()));
    const float half = TextureShowcaseScene::kQuadSide / 2.0f;
    for (const auto& [tx, ty] : {std::pair{3, 5}, std::pair{16, 16}, std::pair{27, 9}, std::pair{10, 29}})
    {
        const float u = (tx + 0.5f) / kSide;
        const float v = (ty + 0.5f) / kSide;
        const RGBA8 got = At(pixels, m_Scene.GetQuadPosition() + Vector3f((u * 2.0f - 1.0f) * half, (v * 2.0f - 1.0f) * half, 0.0f));
        const uint8_t* texel = &decoded[(size_t(ty) * kSide + size_t(tx)) * 4];
        EXPECT_TRUE(Near(got, RGBA8{texel[0], texel[1], texel[2], 255})) << "texel " << tx << "," << ty;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, TextureShowcaseRender, testing::Values(2, 3),
                         [](const testing::TestParamInfo<int32_t>& info)
                         { return "Level" + std::to_string(LevelForAPI(info.param)); });
} // namespace
} // namespace Nuvra
