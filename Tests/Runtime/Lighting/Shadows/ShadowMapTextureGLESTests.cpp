// Shadow-map textures on Mesa's software rasteriser: the format chosen from
// the device's own capabilities is made for a directional and a point
// light, and a map the device cannot make comes back null while the pool
// keeps lending what it held; a camera's cache of maps keeps the first map
// filed per light and hands every map back to the pool when emptied.

#include "Runtime/Camera/CameraShadowMapCache.h"
#include "Runtime/Core/Services/TemporaryRenderTexturePool.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Lighting/Shadows/ShadowMapTexture.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/RenderTextureTempPool.h"
#include "Tests/Runtime/GfxDevice/GLES/DeviceHelpersGLES.h"
#include "Tests/Support/RenderFixtureGLES.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Nuvra
{
namespace
{
class ShadowMapTextureRender : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Context.IsValid());
        m_Device = std::make_unique<ScopedDeviceGLES>(3);
        ASSERT_NE(m_Device->Get(), nullptr);
        CreateTemporaryRenderTexturePool();
    }
    void TearDown() override
    {
        TrimTemporaryRenderTextures(-1);
        DestroyTemporaryRenderTexturePool();
        m_Device.reset();
    }

    GLESRenderContext m_Context{64, 64, 3};
    std::unique_ptr<ScopedDeviceGLES> m_Device;
};

TEST_F(ShadowMapTextureRender, DeviceFormatsAreMadeAndFailuresLeaveThePool)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    const ShadowMapFormat directional = ChooseShadowMapFormat(kLightDirectional, caps, false);
    ASSERT_GE(directional.format, 0);
    EXPECT_FALSE(directional.cube);
    const int32_t filter = ChooseShadowMapFilterMode(directional.format, false, false, false, kShadowsSoft);

    RenderTexture* map = AcquireShadowMapTexture({256, 256}, directional, filter);
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->IsCreated());
    EXPECT_EQ(map->GetColorFormat(), directional.format);
    EXPECT_EQ(std::string(map->GetName()), "Shadowmap");
    EXPECT_EQ(map->GetSettings().m_FilterMode, caps.hasNativeShadowMaps ? 1 : 0);
    RenderTextureTempPool::ReleaseTempBuffer(map);

    // A format the device cannot render: null, and the idle map stays the
    // one the pool lends next.
    ShadowMapFormat unsupported;
    for (int32_t f = 0; f < kRenderTextureFormatCount && unsupported.format < 0; ++f)
        if (!caps.renderTextureFormatSupported[f])
            unsupported.format = f;
    ASSERT_GE(unsupported.format, 0);
    EXPECT_EQ(AcquireShadowMapTexture({256, 256}, unsupported, filter), nullptr);
    RenderTexture* again = AcquireShadowMapTexture({256, 256}, directional, filter);
    EXPECT_EQ(again, map);
    RenderTextureTempPool::ReleaseTempBuffer(again);

    // Point lights render distances into a cube.
    const ShadowMapFormat point = ChooseShadowMapFormat(kLightPoint, caps, false);
    ASSERT_TRUE(caps.hasRenderToCubemap);
    ASSERT_GE(point.format, 0);
    RenderTexture* cube = AcquireShadowMapTexture({128, 128}, point, 0);
    ASSERT_NE(cube, nullptr);
    EXPECT_TRUE(cube->IsCreated());
    EXPECT_EQ(cube->GetDimension(), kTexDimCube);
    RenderTextureTempPool::ReleaseTempBuffer(cube);
}
TEST_F(ShadowMapTextureRender, TheCameraCacheKeepsTheFirstMapPerLightAndHandsThemBackWhenEmptied)
{
    const ShadowMapFormat format = ChooseShadowMapFormat(kLightDirectional, GetGraphicsCaps(), false);
    RenderTexture* first = AcquireShadowMapTexture({128, 128}, format, 0);
    RenderTexture* second = AcquireShadowMapTexture({128, 128}, format, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first, second);

    CameraShadowMapCache cache;
    CachedShadowMap record;
    record.m_Texture = first;
    record.m_CascadeCount = 2;
    EXPECT_TRUE(cache.Insert(7, record));
    record.m_Texture = second;
    record.m_CascadeCount = 4;
    EXPECT_FALSE(cache.Insert(7, record));
    ASSERT_NE(cache.Find(7), nullptr);
    EXPECT_EQ(cache.Find(7)->m_Texture, first);
    EXPECT_EQ(cache.Find(7)->m_CascadeCount, 2);
    EXPECT_EQ(cache.Find(8), nullptr);
    EXPECT_EQ(cache.GetCount(), 1u);
    RenderTextureTempPool::ReleaseTempBuffer(second);

    // Emptied: the filed map is idle in the pool again, lent out next
    // (the two idle ones are lent before a new one is made).
    cache.Clear();
    EXPECT_EQ(cache.GetCount(), 0u);
    EXPECT_EQ(cache.Find(7), nullptr);
    RenderTexture* a = AcquireShadowMapTexture({128, 128}, format, 0);
    RenderTexture* b = AcquireShadowMapTexture({128, 128}, format, 0);
    EXPECT_TRUE((a == first && b == second) || (a == second && b == first));
    RenderTextureTempPool::ReleaseTempBuffer(a);
    RenderTextureTempPool::ReleaseTempBuffer(b);
}
} // namespace
} // namespace Nuvra
