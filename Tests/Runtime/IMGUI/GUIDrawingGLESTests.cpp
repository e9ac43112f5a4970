// GUI drawing on Mesa's software rasteriser at both OpenGL ES levels: the
// GUI materials and clip texture, the clip matrix, textured and nine-sliced
// rectangles cut at the clip rectangle, the state a style shows and the
// vertical culling of style drawing. Pixels are read back and compared with
// a tolerance; draw calls are counted where nothing visible tells.

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIDrawingService.h"
#include "Runtime/IMGUI/GUINeighbours.h"
#include "Runtime/IMGUI/GUIRenderResources.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/InterimBuiltinShaders.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/Texture2D.h"
#include "Tests/Runtime/GfxDevice/GLES/DeviceHelpersGLES.h"
#include "Tests/Runtime/IMGUI/GUITestText.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
// Side of the square target. The projection maps one GUI point to one pixel, so coordinates in the
// tests are also pixel positions.
constexpr int32_t kSize = 96;
// The background differs from green, red, blue and black by far more than the tolerance, so a
// pixel nothing has drawn on can be told from a drawn one.
constexpr RGBA8 kClear{26, 51, 77, 255};
constexpr RGBA8 kGreen{0, 255, 0, 255};
constexpr RGBA8 kRed{255, 0, 0, 255};
constexpr RGBA8 kBlue{0, 0, 255, 255};

ColorRGBA ToColor(RGBA8 c) { return ColorRGBA(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f); }

// Compares the three colour channels and ignores alpha. The 8-bit values are promoted to int
// before the subtraction, so a negative difference does not wrap.
bool Near(RGBA8 a, RGBA8 b, int tolerance = 3)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::string Describe(RGBA8 c)
{
    return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b);
}

// The parameter is the OpenGL ES level, 2 or 3. A test sets the clip or a style, draws into a 96 x
// 96 target and compares pixels read back through At, or compares draw counters where pixels would
// not tell.
class GUIDrawingRender : public testing::TestWithParam<int32_t>
{
protected:
    // A failed ASSERT leaves SetUp early and skips the test body, but TearDown still runs.
    void SetUp() override
    {
        ASSERT_TRUE(m_Context.IsValid());
        m_Device = std::make_unique<ScopedDeviceGLES>(GetParam());
        ASSERT_NE(m_Device->Get(), nullptr);
        ASSERT_TRUE(m_Builtins.Load());
        // The earlier query is kept because the object installed here belongs to the fixture and
        // must not stay registered after it.
        m_PreviousBuiltins = SetBuiltinResourceQuery(&m_Builtins);
        ASSERT_NE(Shader::GetErrorShader(), nullptr);
        InstallGUIDrawing();
        // Drawing covers the target in GUI points, y down, as a repaint sets it.
        Matrix4x4f projection;
        // With bottom given as 96 and top as 0, GUI y = 0 falls on the top row of the target and y
        // grows downwards.
        projection.SetOrtho(0.0f, float(kSize), float(kSize), 0.0f, -1.0f, 100.0f);
        GetGUIDrawing().SetRenderState(Rectf(0.0f, 0.0f, float(kSize), float(kSize)), projection);
        m_State.m_Event->SetType(kGUIEventRepaint);
        // The visible rectangle covers the whole target, so nothing is culled or cut by it until a
        // test narrows it.
        m_State.m_ClipState.m_VisibleRect = Rectf(0.0f, 0.0f, float(kSize), float(kSize));
        ClearTarget();
    }

    // Goes from users to what they use: GUI resources, test objects and shaders are released while
    // the device still exists. The builtin query is put back before the builtins are unloaded, so
    // no lookup can reach an unloaded set.
    void TearDown() override
    {
        m_Text.Stop();
        ReleaseGUIRenderResources();
        UninstallGUIDrawing();
        for (Object* object : m_Objects)
            DestroySingleObject(object);
        m_Objects.clear();
        Shader::ReleaseDefaultShader();
        SetBuiltinResourceQuery(m_PreviousBuiltins);
        m_Builtins.Unload();
        m_Device.reset();
    }

    // Tests also call this between cases, so a pixel left over from one case cannot satisfy the
    // next.
    void ClearTarget()
    {
        (*m_Device)->SetViewport(RectInt{0, 0, kSize, kSize});
        (*m_Device)->Clear(kGfxClearColor | kGfxClearDepth, ToColor(kClear), 1.0f, 0);
    }

    // A point-filtered texture of width x height whose pixel (x, y) (row 0
    // at the bottom) is colour(x, y).
    template <class ColourAt> Texture2D* MakeTexture(int32_t width, int32_t height, ColourAt colour)
    {
        Texture2D* texture =
            static_cast<Texture2D*>(ProduceObject(ClassIDs::Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
        // Recorded at once, since TearDown destroys everything in this list and callers never free
        // a texture themselves.
        m_Objects.push_back(texture);
        EXPECT_TRUE(texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1, -1, nullptr));
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                texture->SetPixel(0, x, y, ToColor(colour(x, y)));
        texture->SetFilterMode(0);
        texture->SetWrapMode(1);
        // SetPixel writes the texture's own pixel copy; Apply passes it on to the device, so it
        // has to follow the last write.
        texture->Apply(false, false);
        return texture;
    }
    // The size matters as well as the colour: the image tests below count on 4 x 4 points.
    Texture2D* Solid(RGBA8 colour)
    {
        return MakeTexture(4, 4, [colour](int32_t, int32_t) { return colour; });
    }

    // The pixel at GUI point (x, y) (y down).
    RGBA8 At(const std::vector<uint8_t>& pixels, int32_t x, int32_t y) const
    {
        // The buffer starts with the bottom row, so y is flipped. Point (0, 0) reads row 95, which
        // begins at byte 95 * 96 * 4 = 36480. There is no range check; x and y must lie in 0 to
        // 95.
        const uint8_t* p = &pixels[(size_t(kSize - 1 - y) * kSize + x) * 4];
        return RGBA8{p[0], p[1], p[2], p[3]};
    }

    // Also writes the image as a PNG, so it serves tests with one picture to look at; the loops
    // over drawing cases read the buffer directly.
    std::vector<uint8_t> ReadBack()
    {
        std::vector<uint8_t> pixels = m_Context.ReadBackBuffer();
        EXPECT_TRUE(WriteRenderPNG(pixels, kSize, kSize));
        return pixels;
    }

    // A style on the test font (10-point letters drawn as solid blocks,
    // lines 20 apart) with green normal text.
    GUIStyle TextStyle()
    {
        // The first call starts the test font and later calls reuse it. Its letters are white, so
        // the text colour multiplied onto them appears unchanged.
        Font* font = m_Text.GetFont() != nullptr ? m_Text.GetFont() : m_Text.Start(Solid(RGBA8{255, 255, 255, 255}));
        GUIStyle style;
        style.m_Font = font->GetInstanceID();
        style.m_States[GUIStyle::kNormal].m_TextColor = ToColor(kGreen);
        return style;
    }
    static GUIContent Text(const char* text)
    {
        GUIContent content;
        content.m_Text = UTF16String(text);
        return content;
    }
    // The top and bottom rows (exclusive) of each vertical run of the colour in a column.
    std::vector<std::pair<int32_t, int32_t>> Runs(const std::vector<uint8_t>& pixels, int32_t x, RGBA8 colour) const
    {
        std::vector<std::pair<int32_t, int32_t>> runs;
        for (int32_t y = 0; y < kSize; ++y)
        {
            if (!Near(At(pixels, x, y), colour))
                continue;
            // A matching row extends the last run if it follows on directly, and otherwise opens a
            // new one. Matches in rows 14 to 27 and 34 to 47 give (14, 28) and (34, 48).
            if (runs.empty() || runs.back().second != y)
                runs.emplace_back(y, y + 1);
            else
                runs.back().second = y + 1;
        }
        return runs;
    }

    // A running count for the frame, so the tests compare a value taken before drawing with one
    // taken after.
    int32_t DrawCalls() { return (*m_Device)->GetFrameStats().GetDrawCounters().m_DrawCalls; }

    // Declared first and therefore destroyed last: the render context has to outlive the device
    // and everything made on it.
    GLESRenderContext m_Context{kSize, kSize, GetParam()};
    std::unique_ptr<ScopedDeviceGLES> m_Device;
    InterimBuiltinShaders m_Builtins;
    BuiltinResourceQuery* m_PreviousBuiltins = nullptr;
    std::vector<Object*> m_Objects;
    // Must stay above m_State, which is constructed with a reference to it.
    GUISharedState m_Shared;
    GUIState m_State{0, m_Shared};
    GUIContent m_Empty;
    GUITestText m_Text;
};

TEST_P(GUIDrawingRender, TheMaterialsShareOneClipTextureMadeByWhicheverComesFirst)
{
    // Relies on the TearDown of the previous test having released the GUI resources; the texture
    // is made on first use, not by SetUp.
    EXPECT_EQ(GetGUIClipTexture(), nullptr);
    Material* blit = GetGUIBlitMaterial();
    ASSERT_NE(blit, nullptr);
    Texture2D* clip = GetGUIClipTexture();
    ASSERT_NE(clip, nullptr) << "the blit material alone makes the clip texture ready";
    EXPECT_STREQ(clip->GetName(), "NuvraGUIClip");
    EXPECT_EQ(clip->GetFormat(), kTexFormatAlpha8);
    EXPECT_EQ(clip->GetDataWidth(), 16);
    EXPECT_EQ(clip->GetDataHeight(), 16);
    EXPECT_EQ(clip->GetSettings().m_FilterMode, 0);
    EXPECT_EQ(clip->GetSettings().m_WrapMode, 1);
    EXPECT_EQ(clip->GetHideFlags(), kGUIResourceHideFlags);
    EXPECT_EQ(blit->GetHideFlags(), kGUIResourceHideFlags);
    std::vector<ColorRGBA> alphas(16 * 16);
    ASSERT_TRUE(clip->GetPixels(0, 0, 16, 16, 0, alphas.data(), 0));
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x)
        {
            // The outermost texels have alpha 0 and the inner 14 x 14 have alpha 1. Since the
            // texture clamps, a lookup beyond its border also reads 0, which is what hides drawing
            // outside the clip rectangle.
            const bool edge = x == 0 || y == 0 || x == 15 || y == 15;
            EXPECT_EQ(alphas[y * 16 + x].a, edge ? 0.0f : 1.0f) << x << "," << y;
        }
    const ShaderPropertySheet& globals = GlobalShaderState::Get().GetProperties();
    const int32_t entry = globals.FindEntry(kShaderPropTexture, GetShaderPropertyId("_GUIClipTexture"));
    // A missing property gives a negative index, so the ASSERT has to come before the index is
    // used.
    ASSERT_GE(entry, 0);
    EXPECT_EQ(globals.GetTextureEntryAt(entry).m_Texture.m_TextureID, clip->GetTextureID());

    Material* rectangles = GetGUIClipMaterial();
    Material* text = GetGUITextMaterial();
    ASSERT_NE(rectangles, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_NE(rectangles, blit);
    EXPECT_NE(text, rectangles);
    EXPECT_EQ(GetGUIClipMaterial(), rectangles) << "made once and kept";
    EXPECT_EQ(GetGUIClipTexture(), clip) << "no second clip texture";
    EXPECT_STREQ(rectangles->GetShader()->GetName(), "Hidden/Internal-GUITextureClip");
    EXPECT_STREQ(text->GetShader()->GetName(), "Hidden/Internal-GUITextureClipText");
    EXPECT_STREQ(blit->GetShader()->GetName(), "Hidden/Internal-GUITextureBlit");
}

TEST_P(GUIDrawingRender, TheClipMatrixMapsTheRectangleOntoTheInnerPixels)
{
    // A reference into the device's values, so it shows the result of each later SetGUIClipRect
    // without being fetched again.
    const Matrix4x4f& matrix =
        (*m_Device)->GetBuiltinParamValues().m_Matrices[FindBuiltinMatrix("_GUIClipTextureMatrix")];
    // The rectangle maps to 1/16 through 15/16, one texel in from each border. In x the scale is
    // 0.875 / 200 = 0.004375 and the offset 0.0625 - 100 * 0.004375 = -0.375, so x = 200 gives
    // 0.5.
    SetGUIClipRect(Rectf(100.0f, 50.0f, 200.0f, 100.0f));
    EXPECT_EQ(GetGUIClipRect(), Rectf(100.0f, 50.0f, 200.0f, 100.0f));
    struct Case
    {
        Vector2f point, mapped;
    };
    for (const Case& c : {Case{{100, 50}, {0.0625f, 0.0625f}}, Case{{300, 150}, {0.9375f, 0.9375f}},
                          Case{{200, 100}, {0.5f, 0.5f}}})
    {
        const Vector3f p = matrix.MultiplyPoint3(Vector3f(c.point.x, c.point.y, 7.0f));
        EXPECT_FLOAT_EQ(p.x, c.mapped.x);
        EXPECT_FLOAT_EQ(p.y, c.mapped.y);
        EXPECT_FLOAT_EQ(p.z, 1.0f) << "depth does not matter";
    }

    // An empty rectangle gives an infinite scale. The height of -3 has to count as 0 for this:
    // dividing by -3 itself would give a finite negative scale.
    SetGUIClipRect(Rectf(10.0f, 10.0f, 0.0f, -3.0f));
    EXPECT_TRUE(std::isinf(matrix.Get(0, 0)) && matrix.Get(0, 0) > 0.0f);
    EXPECT_TRUE(std::isinf(matrix.Get(1, 1)) && matrix.Get(1, 1) > 0.0f);
}

TEST_P(GUIDrawingRender, TheRenderTargetSizeIsTheActiveRenderTexturesOrTheScreens)
{
    ASSERT_EQ(RenderTexture::GetActive(), nullptr);
    const Vector2f screen = GetGUIDrawing().GetRenderTargetSize();
    RenderTexture* target =
        static_cast<RenderTexture*>(ProduceObject(ClassIDs::RenderTexture, 0, kMemBaseObject, kCreateObjectDefault));
    m_Objects.push_back(target);
    target->AwakeAfterLoad(kAwakeDefault);
    // Width and height differ from each other and from the 96 x 96 screen, so swapped axes or a
    // stale screen size would be noticed.
    target->SetWidth(128);
    target->SetHeight(64);
    ASSERT_TRUE(RenderTexture::SetActive(target));
    EXPECT_EQ(GetGUIDrawing().GetRenderTargetSize().x, 128.0f);
    EXPECT_EQ(GetGUIDrawing().GetRenderTargetSize().y, 64.0f);
    // The texture is deselected here because TearDown destroys it, and it must not be the active
    // target at that point.
    RenderTexture::SetActive(nullptr);
    EXPECT_EQ(GetGUIDrawing().GetRenderTargetSize().x, screen.x);
    EXPECT_EQ(GetGUIDrawing().GetRenderTargetSize().y, screen.y);
}

TEST_P(GUIDrawingRender, ATextureIsDrawnOnlyInsideTheClipRectangle)
{
    // The clip covers x from 20 to 60 and y from 30 to 50, while the texture is drawn over the
    // whole target, so any edge in the picture comes from the clip. The sample points keep one or
    // two pixels away from each edge to avoid depending on rounding there.
    SetGUIClipRect(Rectf(20.0f, 30.0f, 40.0f, 20.0f));
    DrawGUITexture(Rectf(0.0f, 0.0f, float(kSize), float(kSize)), Solid(kGreen), ColorRGBA(1, 1, 1, 1), 0, 0, 0, 0);
    const std::vector<uint8_t> pixels = ReadBack();
    struct Case
    {
        int32_t x, y;
        RGBA8 expected;
    };
    for (const Case& c : {Case{21, 31, kGreen}, Case{58, 48, kGreen}, Case{40, 40, kGreen}, Case{18, 40, kClear},
                          Case{62, 40, kClear}, Case{40, 28, kClear}, Case{40, 52, kClear}, Case{2, 2, kClear}})
        EXPECT_TRUE(Near(At(pixels, c.x, c.y), c.expected)) << c.x << "," << c.y << ": " << Describe(At(pixels, c.x, c.y));
}

TEST_P(GUIDrawingRender, BordersKeepTheirPixelSizeAndTheMiddleStretches)
{
    // A 12 x 12 texture: a red frame 4 pixels wide around a blue middle.
    Texture2D* framed = MakeTexture(12, 12, [](int32_t x, int32_t y) {
        return x >= 4 && x < 8 && y >= 4 && y < 8 ? kBlue : kRed;
    });
    // The clip is opened to the whole target, so the picture and the counters depend on the
    // nine-slice geometry alone.
    SetGUIClipRect(Rectf(0.0f, 0.0f, float(kSize), float(kSize)));
    const int32_t before = DrawCalls();
    const int32_t trianglesBefore = (*m_Device)->GetFrameStats().GetDrawCounters().m_Triangles;
    // The rectangle covers x 10 to 70 and y 10 to 50, so the blue starts at 14 and ends at 66
    // across and 46 down. Plain stretching would widen the left border to 4 * 60 / 12 = 20 pixels
    // and turn (15, 15) red. Three columns by three rows, at two triangles a quad, make the 18
    // triangles.
    DrawGUITexture(Rectf(10.0f, 10.0f, 60.0f, 40.0f), framed, ColorRGBA(1, 1, 1, 1), 4, 4, 4, 4);
    EXPECT_EQ(DrawCalls() - before, 1);
    EXPECT_EQ((*m_Device)->GetFrameStats().GetDrawCounters().m_Triangles - trianglesBefore, 18) << "nine quads";
    const std::vector<uint8_t> pixels = ReadBack();
    struct Case
    {
        int32_t x, y;
        RGBA8 expected;
    };
    // The borders stay 4 pixels wide on the 60 x 40 rectangle; the middle
    // stretches over everything between them.
    for (const Case& c : {Case{11, 11, kRed}, Case{13, 30, kRed}, Case{40, 12, kRed}, Case{67, 48, kRed},
                          Case{69, 30, kRed}, Case{15, 15, kBlue}, Case{40, 30, kBlue}, Case{65, 45, kBlue},
                          Case{8, 30, kClear}, Case{71, 30, kClear}})
        EXPECT_TRUE(Near(At(pixels, c.x, c.y), c.expected)) << c.x << "," << c.y << ": " << Describe(At(pixels, c.x, c.y));
}

// The style: green normal background, a hover state with a text colour but
// no background, red active background, blue on-normal background for the
// "on" cases that have it.
TEST_P(GUIDrawingRender, TheStateShownAndDisabledGUIAtHalfAlpha)
{
    GUIStyle style;
    style.m_States[GUIStyle::kNormal].m_Background = Solid(kGreen)->GetInstanceID();
    style.m_States[GUIStyle::kHover].m_TextColor = ColorRGBA(1, 0, 1, 1);
    style.m_States[GUIStyle::kActive].m_Background = Solid(kRed)->GetInstanceID();
    // Copied after the normal, hover and active states are set, so the two styles differ only in
    // the on-normal background.
    GUIStyle onStyle(style);
    onStyle.m_States[GUIStyle::kOnNormal].m_Background = Solid(kBlue)->GetInstanceID();

    // Half of green over the clear colour: 26 / 2 = 13, (255 + 51) / 2 = 153 and 77 / 2 = 38. The
    // integer divisions drop fractions, and the comparison below allows a tolerance of 4.
    const RGBA8 halfGreen{uint8_t(kClear.r / 2), uint8_t((255 + kClear.g) / 2), uint8_t(kClear.b / 2), 255};
    struct Case
    {
        const char* name;
        const GUIStyle* style;
        bool hover, active, on, enabled;
        RGBA8 expected;
    };
    // The last two rows differ only in the style. Without on states the control falls back to
    // normal green, not to the red active background, although hover and active are both set.
    const Case cases[] = {
        {"hover without a background shows normal", &style, true, false, false, true, kGreen},
        {"hover and active show active", &style, true, true, false, true, kRed},
        {"active without hover is not shown", &style, false, true, false, true, kGreen},
        {"disabled shows normal at half alpha though active", &style, true, true, false, false, halfGreen},
        {"on without on states shows normal", &style, true, true, true, true, kGreen},
        {"on shows on normal when on active has no background", &onStyle, true, true, true, true, kBlue},
    };
    for (const Case& c : cases)
    {
        ClearTarget();
        m_State.m_Enabled = c.enabled ? 1 : 0;
        c.style->Draw(m_State, Rectf(10.0f, 10.0f, 40.0f, 20.0f), m_Empty, c.hover, c.active, c.on, false);
        const std::vector<uint8_t> pixels = m_Context.ReadBackBuffer();
        // (30, 20) is the middle of the drawn rectangle, and (60, 20) lies to its right and must
        // keep the clear colour.
        EXPECT_TRUE(Near(At(pixels, 30, 20), c.expected, 4)) << c.name << ": " << Describe(At(pixels, 30, 20));
        EXPECT_TRUE(Near(At(pixels, 60, 20), kClear)) << c.name;
    }
}

TEST_P(GUIDrawingRender, AControlShowsHoverOnlyWhileTheMouseIsOverItAndNothingElseIsHot)
{
    GUIStyle style;
    style.m_States[GUIStyle::kNormal].m_Background = Solid(kGreen)->GetInstanceID();
    style.m_States[GUIStyle::kHover].m_Background = Solid(kBlue)->GetInstanceID();
    style.m_States[GUIStyle::kActive].m_Background = Solid(kRed)->GetInstanceID();
    const Rectf rect(10.0f, 10.0f, 40.0f, 20.0f);
    struct Case
    {
        const char* name;
        Vector2f mouse;
        int32_t mouseInsideClip, hot;
        RGBA8 expected;
        bool mouseUsed;
    };
    // The control drawn has id 7, so hot 7 means this control and hot 8 another one. With another
    // control hot the style stays normal, yet the pointer is still marked used, because it lies
    // over the rectangle.
    const Case cases[] = {
        {"mouse over, nothing hot", {20, 20}, 1, 0, kBlue, true},
        {"mouse over, the control hot", {20, 20}, 1, 7, kRed, true},
        {"mouse over, another control hot", {20, 20}, 1, 8, kGreen, true},
        {"mouse over but outside the clip", {20, 20}, 0, 0, kGreen, false},
        {"mouse elsewhere", {70, 70}, 1, 0, kGreen, false},
    };
    for (const Case& c : cases)
    {
        ClearTarget();
        // Drawing sets this mark, so it is cleared for each case; otherwise the cases that expect
        // 0 would see the mark of an earlier one.
        m_State.m_MouseUsed = 0;
        m_State.m_Event->m_MousePosition = c.mouse;
        m_State.m_ClipState.m_MouseInside = c.mouseInsideClip;
        m_Shared.m_HotControl = c.hot;
        style.DrawForControl(m_State, rect, m_Empty, 7, false);
        const std::vector<uint8_t> pixels = m_Context.ReadBackBuffer();
        EXPECT_TRUE(Near(At(pixels, 30, 20), c.expected)) << c.name << ": " << Describe(At(pixels, 30, 20));
        EXPECT_EQ(m_State.m_MouseUsed, c.mouseUsed ? 1 : 0) << c.name;
    }
    // Hover is gated by the shared flag (a window on top takes it).
    ClearTarget();
    // Same pointer, clip and hot control as in the first case, which showed blue. Only
    // m_HoverAllowed differs, so the green below is due to that flag.
    m_Shared.m_HotControl = 0;
    m_Shared.m_HoverAllowed = 0;
    m_State.m_Event->m_MousePosition = Vector2f(20, 20);
    m_State.m_ClipState.m_MouseInside = 1;
    style.DrawForControl(m_State, rect, m_Empty, 7, false);
    EXPECT_TRUE(Near(At(m_Context.ReadBackBuffer(), 30, 20), kGreen));
}

TEST_P(GUIDrawingRender, OnlyRectanglesAboveOrBelowTheVisibleAreaAreSkipped)
{
    GUIStyle style;
    style.m_States[GUIStyle::kNormal].m_Background = Solid(kGreen)->GetInstanceID();
    // Rows 40 to 70 are visible. A bottom edge at 39.6 rounds to 40 and still counts as touching,
    // while x = 5000 is drawn because the horizontal position is not tested.
    m_State.m_ClipState.m_VisibleRect = Rectf(0.0f, 40.0f, 50.0f, 30.0f);
    struct Case
    {
        const char* name;
        Rectf rect;
        int32_t draws;
    };
    const Case cases[] = {
        {"wholly above", Rectf(0, 0, 40, 30), 0},
        {"wholly below", Rectf(0, 80, 40, 10), 0},
        {"bottom edge rounds onto the top of the visible area", Rectf(0, 0, 40, 39.6f), 1},
        {"far to the right", Rectf(5000, 45, 40, 10), 1},
        {"inside", Rectf(5, 45, 40, 10), 1},
    };
    for (const Case& c : cases)
    {
        // Counted rather than read from pixels: the rectangle at x = 5000 leaves no visible trace
        // whether it is drawn or skipped.
        const int32_t before = DrawCalls();
        style.Draw(m_State, c.rect, m_Empty, false, false, false, false);
        EXPECT_EQ(DrawCalls() - before, c.draws) << c.name;
    }
    // The visible rectangle is also where the background is cut.
    ClearTarget();
    // Rows 30 to 90 reach beyond the visible rows 40 to 70 on both sides, so row 35 and row 75
    // have to stay clear and row 50 green.
    style.Draw(m_State, Rectf(0, 30, 40, 60), m_Empty, false, false, false, false);
    const std::vector<uint8_t> pixels = ReadBack();
    EXPECT_TRUE(Near(At(pixels, 20, 35), kClear));
    EXPECT_TRUE(Near(At(pixels, 20, 50), kGreen));
    EXPECT_TRUE(Near(At(pixels, 20, 75), kClear));
}

TEST_P(GUIDrawingRender, ImagesScaleIntoTheContentRectangleWithTheContentTint)
{
    GUIStyle style;
    style.m_ImagePosition = 2;
    style.m_Alignment = 4; // middle centre
    // Five points on each side turn the 40 x 40 rectangle into content from 15 to 45, with its
    // centre at 30. The 4 x 4 image therefore covers 28 to 32, and columns 26 and 33 fall just
    // outside it.
    style.GetPadding() = RectOffset{5, 5, 5, 5};
    GUIContent content;
    content.m_Image = Solid(kRed)->GetInstanceID();
    // An 4 x 4 image in a 30 x 30 content rectangle stays 4 x 4, centred.
    m_State.m_ContentColor = ColorRGBA(0.0f, 1.0f, 1.0f, 1.0f); // takes the red out: black
    style.Draw(m_State, Rectf(10.0f, 10.0f, 40.0f, 40.0f), content, false, false, false, false);
    const std::vector<uint8_t> pixels = ReadBack();
    // Red (1, 0, 0) times the tint (0, 1, 1) is black, which also differs from the clear colour,
    // so this shows that the image was drawn and not just left out.
    EXPECT_TRUE(Near(At(pixels, 30, 30), RGBA8{0, 0, 0, 255})) << Describe(At(pixels, 30, 30));
    EXPECT_TRUE(Near(At(pixels, 26, 30), kClear)) << "only 4 pixels wide";
    EXPECT_TRUE(Near(At(pixels, 33, 30), kClear));
}

TEST_P(GUIDrawingRender, TextBesideAnImageStartsOnePointAfterItAndWrapsAtWhatItLeaves)
{
    GUIStyle style = TextStyle();
    style.m_WordWrap = true;
    // 45 wide: it would fit the 48-wide content rectangle, not the 44 the
    // image leaves.
    GUIContent content = Text("aa aa");
    content.m_Image = Solid(kRed)->GetInstanceID();
    // The 4 x 4 image is not scaled: it sits at (10, 28) beside two 20-point lines.
    style.Draw(m_State, Rectf(10.0f, 10.0f, 48.0f, 60.0f), content, false, false, false, false);
    const std::vector<uint8_t> pixels = ReadBack();
    EXPECT_TRUE(Near(At(pixels, 12, 29), kRed));
    // Column 16 runs through the first letter of both lines, since both words start at x = 15.
    const auto runs = Runs(pixels, 16, kGreen);
    ASSERT_EQ(runs.size(), 2u) << "two lines of text";
    EXPECT_EQ(runs[0], std::make_pair(14, 28)) << "the first line from the top of the content rectangle";
    EXPECT_EQ(runs[1].first - runs[0].first, 20) << "a line apart";
    for (const auto& [top, bottom] : runs)
    {
        // The middle row of a letter, away from the gaps above and below it. On one line the
        // second word would begin at 40 and colour column 45.
        const int32_t row = (top + bottom) / 2;
        EXPECT_FALSE(Near(At(pixels, 14, row), kGreen)) << "the column right after the image stays empty";
        EXPECT_TRUE(Near(At(pixels, 15, row), kGreen)) << "text starts 1 point after the image";
        EXPECT_TRUE(Near(At(pixels, 34, row), kGreen));
        EXPECT_FALSE(Near(At(pixels, 45, row), kGreen)) << "the second word moved to its own line";
    }
}

TEST_P(GUIDrawingRender, ClippingCutsContentLargerThanTheContentRectangle)
{
    GUIStyle style = TextStyle();
    style.GetPadding() = RectOffset{5, 5, 5, 5};
    const GUIContent content = Text("aaaaaaaaaa"); // 100 wide in a 40-wide content rectangle
    struct Case
    {
        int32_t clipping;
        bool drawnBeyond;
    };
    // The content rectangle spans x 15 to 55 and the text would run on to 115. With clipping 0
    // columns 56 and 90 are therefore green; with 1 they are clear, while 54 is green in both
    // cases.
    for (const Case& c : {Case{0, true}, Case{1, false}})
    {
        ClearTarget();
        style.m_Clipping = c.clipping;
        style.Draw(m_State, Rectf(10.0f, 10.0f, 50.0f, 30.0f), content, false, false, false, false);
        const std::vector<uint8_t> pixels = m_Context.ReadBackBuffer();
        const auto runs = Runs(pixels, 20, kGreen);
        ASSERT_EQ(runs.size(), 1u) << c.clipping;
        const int32_t row = (runs[0].first + runs[0].second) / 2;
        EXPECT_TRUE(Near(At(pixels, 54, row), kGreen)) << c.clipping;
        EXPECT_EQ(Near(At(pixels, 56, row), kGreen), c.drawnBeyond) << c.clipping;
        EXPECT_EQ(Near(At(pixels, 90, row), kGreen), c.drawnBeyond) << c.clipping;
    }
    // Content whose clip rectangle lies outside the visible area is not drawn.
    ClearTarget();
    // The loop leaves clipping at 1, and this check needs that. The content ends at x = 55 and the
    // visible area starts at 60, so they do not overlap. The style has no background, so any draw
    // call counted would come from the text.
    m_State.m_ClipState.m_VisibleRect = Rectf(60.0f, 0.0f, 36.0f, float(kSize));
    const int32_t before = DrawCalls();
    style.Draw(m_State, Rectf(10.0f, 10.0f, 50.0f, 30.0f), content, false, false, false, false);
    EXPECT_EQ(DrawCalls() - before, 0);
}

TEST_P(GUIDrawingRender, KeyboardFocusDrawsTheCursorOrTheSelectionUnderTheText)
{
    GUIStyle style = TextStyle();
    style.m_States[GUIStyle::kNormal].m_TextColor = ColorRGBA(0, 0, 0, 0); // only what lies under the text shows
    const GUIContent content = Text("abcd");
    const Rectf rect(10.0f, 10.0f, 80.0f, 30.0f);
    const ColorRGBA cursor = ToColor(kBlue), selection = ToColor(kRed);
    struct Case
    {
        const char* name;
        bool focus;
        int32_t cursorIndex, selectIndex;
        int32_t from, to; // the coloured columns, [from, to)
        RGBA8 colour;
    };
    // Letters are 10 wide from x = 10, so index i stands at 10 + 10 * i. The cursor at 2 fills
    // column 30 alone; the selection between 1 and 3 runs from 20 to 40 and takes one column more.
    const Case cases[] = {
        {"cursor", true, 2, 2, 30, 31, kBlue},
        {"selection, either way round", true, 3, 1, 20, 41, kRed},
        {"nothing without focus", false, 1, 3, 0, 0, kClear},
    };
    for (const Case& c : cases)
    {
        ClearTarget();
        style.DrawWithTextSelection(m_State, rect, content, false, false, false, c.focus, c.cursorIndex,
                                    c.selectIndex, false, cursor, selection);
        const std::vector<uint8_t> pixels = m_Context.ReadBackBuffer();
        // Row 20 is in the middle of the line. Scanning starts left of the text and goes beyond
        // both ends of the selection, so a colour that is too wide or too narrow fails.
        for (int32_t x = 8; x < 50; ++x)
        {
            const bool inside = x >= c.from && x < c.to;
            EXPECT_TRUE(Near(At(pixels, x, 20), inside ? c.colour : kClear)) << c.name << " at " << x;
        }
        // One line high: from the line's top at 10 to 30.
        EXPECT_TRUE(Near(At(pixels, c.from, 9), kClear)) << c.name;
        EXPECT_TRUE(Near(At(pixels, c.from, 30), kClear)) << c.name;
        if (c.focus)
        {
            EXPECT_TRUE(Near(At(pixels, c.from, 29), c.colour)) << c.name;
        }
    }

    // Text being composed: a one-point underline between the two indices
    // (either way round) 0.95 of a line down, in the text colour, and the
    // cursor at the select index over it.
    style.m_States[GUIStyle::kNormal].m_TextColor = ToColor(kGreen);
    struct Composition
    {
        int32_t cursorIndex, selectIndex, cursorX;
    };
    // Swapping the indices leaves the underline at 20 to 40 but moves the cursor from index 3 at x
    // = 40 to index 1 at x = 20.
    for (const Composition& c : {Composition{1, 3, 40}, Composition{3, 1, 20}})
    {
        ClearTarget();
        style.DrawWithTextSelection(m_State, rect, content, false, false, false, true, c.cursorIndex, c.selectIndex,
                                    true, cursor, selection);
        const std::vector<uint8_t> composed = m_Context.ReadBackBuffer();
        for (int32_t x = 8; x < 50; ++x)
        {
            // The cursor is tested first because it covers the underline in its column. The
            // letters end above row 28, so green in this row is the underline.
            const RGBA8 expected = x == c.cursorX ? kBlue : (x >= 20 && x <= 40 ? kGreen : kClear);
            EXPECT_TRUE(Near(At(composed, x, 28), expected)) << c.cursorIndex << " to " << c.selectIndex << " at " << x;
            EXPECT_TRUE(Near(At(composed, x, 29), x == c.cursorX ? kBlue : kClear)) << "one point thick, at " << x;
        }
    }

    // Over a line break: from the first index to the right edge, then from
    // the left edge to the second index.
    style.m_States[GUIStyle::kNormal].m_TextColor = ColorRGBA(0, 0, 0, 0);
    ClearTarget();
    style.m_WordWrap = true;
    // The line is 50 wide and breaks after the space, so index 7 is two letters into the second
    // line, at x = 30. Index 2 is also at x = 30, but on the first line.
    style.DrawWithTextSelection(m_State, Rectf(10.0f, 10.0f, 50.0f, 40.0f), Text("abcd efgh"), false, false, false,
                                true, 7, 2, false, cursor, selection);
    const std::vector<uint8_t> pixels = ReadBack();
    struct Row
    {
        int32_t y, from, to;
    };
    // Row 20 lies in the first line and row 40 in the second. The first is red from 30 to the
    // right edge at 60; the second from the left edge at 10 through column 30.
    for (const Row& row : {Row{20, 30, 60}, Row{40, 10, 31}})
        for (int32_t x = 5; x < 65; ++x)
        {
            const bool inside = x >= row.from && x < row.to;
            EXPECT_TRUE(Near(At(pixels, x, row.y), inside ? kRed : kClear)) << "row " << row.y << " at " << x;
        }
}

// DejaVu Sans rasterised by FreeType into the font's Alpha8 texture on the
// device: the label's letters land inside the size the style measures for
// it, centred in the rectangle.
TEST_P(GUIDrawingRender, ALabelInARealFontLandsInsideItsMeasuredSize)
{
    // Reset here and again at the end, so that faces loaded by another test do not affect this
    // one, nor those loaded here a later one.
    Testing::ResetFaceState();
    m_Text.StartModule();
    Texture2D* glyphs =
        static_cast<Texture2D*>(ProduceObject(ClassIDs::Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
    Font* font = static_cast<Font*>(ProduceObject(ClassIDs::Font, 0, kMemBaseObject, kCreateObjectDefault));
    // TearDown destroys the list in order, so the font goes before the texture it refers to.
    m_Objects.push_back(font);
    m_Objects.push_back(glyphs);
    font->m_ConvertCase = Font::kDynamicConvertCase;
    font->SetName("Sans");
    font->m_FontNames.emplace_back("DejaVu Sans");
    font->m_FontSize = 16;
    font->m_LineSpacing = 19.0f;
    font->m_Ascent = 15.0f;
    font->m_Texture = glyphs;
    Testing::ReadFontFile(*font, "DejaVuSans.ttf");
    // Awaking comes last, once the names, sizes, texture and font data are in place, because the
    // object is treated here as one just loaded from a file.
    font->AwakeAfterLoad(kAwakeLoadedFromFile);

    GUIStyle style;
    style.m_Font = font->GetInstanceID();
    style.m_Alignment = 4; // middle centre
    style.m_States[GUIStyle::kNormal].m_TextColor = ColorRGBA(1, 1, 1, 1);
    const GUIContent label = Text("Hi");
    const Vector2f size = style.CalcSize(m_State, label);
    EXPECT_GT(size.x, 10.0f);
    // A single line is as high as the font's line spacing, not as high as its letters.
    EXPECT_FLOAT_EQ(size.y, 19.0f);
    const Rectf rect(8.0f, 8.0f, 80.0f, 40.0f);
    style.Draw(m_State, rect, label, false, false, false, false);
    const std::vector<uint8_t> pixels = ReadBack();

    // Repeats the centring, rounded to whole pixels. For the height that is 8 + (40 - 19) * 0.5 =
    // 18.5, which becomes 19.
    const float left = std::floor(rect.x + (rect.width - size.x) * 0.5f + 0.5f);
    const float top = std::floor(rect.y + (rect.height - size.y) * 0.5f + 0.5f);
    int32_t lit = 0, stray = 0;
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x)
        {
            // The background has red 26 and the text 255, so 160 is reached at roughly 59 percent
            // coverage; fainter antialiased edges are not counted as lit.
            if (At(pixels, x, y).r < 160)
                continue;
            ++lit;
            // One pixel of slack on each side allows for rounding of glyph positions.
            if (x < left - 1 || x > left + size.x + 1 || y < top - 1 || y > top + size.y + 1)
                ++stray;
        }
    // Without this check an empty picture would pass, since it has no stray pixels either.
    EXPECT_GT(lit, 30) << "the letters are drawn";
    EXPECT_EQ(stray, 0) << "nothing outside the measured text";
    // Stopped before the faces are reset below. TearDown calls Stop once more, so it has to accept
    // a second call.
    m_Text.Stop();
    Testing::ResetFaceState();
}

// Runs each test once per level and names the runs by suffix. Any value other than 2 is named ES3,
// so a further level would need its own name, as test names must be unique.
INSTANTIATE_TEST_SUITE_P(Levels, GUIDrawingRender, testing::Values(2, 3),
                         [](const testing::TestParamInfo<int32_t>& info) {
                             return info.param == 2 ? std::string("ES2") : std::string("ES3");
                         });
} // namespace
} // namespace Nuvra
