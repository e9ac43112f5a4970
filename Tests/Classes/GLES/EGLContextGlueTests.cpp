// The master context's creation and end reach the global graphics-context
// callbacks (the text module's glyph caches listen) with the renderer kind
// of the context's API version, once each.

#define EGL_NO_X11 1
#include "Classes/GLES/EGLContextGlue.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
std::vector<std::pair<int, int>> s_Changes;

void RecordContextChange(int destroyed, int rendererKind)
{
    s_Changes.emplace_back(destroyed, rendererKind);
}

class EGLContextGlueRender : public ::testing::TestWithParam<std::pair<int32_t, int>>
{
protected:
    void SetUp() override
    {
        s_Changes.clear();
        GetGlobalCallbacks().m_GraphicsContextChanged.Register(&RecordContextChange);
    }
    void TearDown() override { GetGlobalCallbacks().m_GraphicsContextChanged.Unregister(&RecordContextChange); }
};

TEST_P(EGLContextGlueRender, CreatingAndDestroyingTheMasterContextRaisesTheContextCallbacks)
{
    const auto [api, rendererKind] = GetParam();
    EGLContextGlue glue(4, 4);
    GLESContextGlue* previous = SetGLESContextGlue(&glue);
    ASSERT_TRUE(glue.CreateMasterContextGLES(api));
    // The device asks again for the context made at API selection: no second notice.
    ASSERT_TRUE(glue.CreateMasterContextGLES(api));
    EXPECT_EQ(s_Changes, (std::vector<std::pair<int, int>>{{0, rendererKind}}));
    glue.PresentFrameGLES();
    glue.DestroyContext();
    glue.DestroyContext();
    SetGLESContextGlue(previous);
    EXPECT_EQ(s_Changes, (std::vector<std::pair<int, int>>{{0, rendererKind}, {1, rendererKind}}));
}

INSTANTIATE_TEST_SUITE_P(BothAPIs, EGLContextGlueRender,
                         ::testing::Values(std::pair<int32_t, int>{3, kGfxRendererOpenGLES3x},
                                           std::pair<int32_t, int>{2, kGfxRendererOpenGLES20}));
} // namespace
} // namespace Nuvra::Testing
