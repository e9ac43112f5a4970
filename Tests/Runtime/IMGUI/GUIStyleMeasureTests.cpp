// Measuring with a GUIStyle and choosing its font, over the recording
// device: image sizes under constraints, fixed sizes and padding, text sizes
// through the text module's generators (a font of 10-point-wide glyph
// records), cursor queries, the line height of a font size, the default
// font scripts set and the content of a null managed object.

#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIRenderResources.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Textures/Texture2D.h"
#include "Tests/Runtime/IMGUI/GUITestText.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/GraphicsFakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace Nuvra
{
namespace
{

// The built-in resources as far as the GUI's defaults go: one font as
// "Arial.ttf" and one object as the game skin (a script component, 114).
class BuiltinFontQuery final : public BuiltinResourceQuery
{
public:
    // Resolves the stored ID on each call instead of holding a pointer, so a test can swap or
    // destroy the object between lookups. While an ID is 0 the resource counts as missing.
    Object* GetResource(int32_t classID, const char* name) override
    {
        // Counts misses too, so an unchanged count proves that no lookup was made at all.
        ++m_Requests;
        if (classID == ClassIDs::Font && std::strcmp(name, "Arial.ttf") == 0)
            return ResolveInstanceId(m_Font);
        if (classID == 114 && std::strcmp(name, "GameSkin/GameSkin.guiskin") == 0)
            return ResolveInstanceId(m_Skin);
        return nullptr;
    }
    int32_t m_Font = 0;
    int32_t m_Skin = 0;
    int m_Requests = 0;
};

// Holds the global hooks and the objects a test creates. Objects from Image and MakeFont go into
// m_Objects and are destroyed in TearDown, while the font from StartTextModule belongs to m_Text.
class GUIStyleMeasure : public testing::Test
{
protected:
    void SetUp() override
    {
        m_PreviousQuery = SetBuiltinResourceQuery(&m_Query);
    }
    void TearDown() override
    {
        // Does nothing if the module never started or was already stopped by the test.
        StopTextModule();
        // The default font is static and would otherwise carry over into the next test.
        GUIStyle::SetDefaultFont(nullptr);
        ReleaseGUIRenderResources();
        SetBuiltinResourceQuery(m_PreviousQuery);
        // Comes last, after the text module, the default font and the render resources have let go
        // of what they might refer to.
        for (Object* object : m_Objects)
            DestroySingleObject(object);
    }

    Texture2D* Image(int32_t width, int32_t height)
    {
        Texture2D* texture =
            static_cast<Texture2D*>(ProduceObject(ClassIDs::Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
        m_Objects.push_back(texture);
        EXPECT_TRUE(texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1, -1, nullptr));
        return texture;
    }
    // Has no glyphs, so it suits tests of line height and font choice but not of text width.
    Font* MakeFont(float lineSpacing, int32_t fontSize)
    {
        Font* font = static_cast<Font*>(ProduceObject(ClassIDs::Font, 0, kMemBaseObject, kCreateObjectDefault));
        m_Objects.push_back(font);
        font->m_LineSpacing = lineSpacing;
        font->m_FontSize = fontSize;
        return font;
    }

    // The text module running with a font of 10-point letters, which is
    // also the built-in font.
    Font* StartTextModule()
    {
        // Not added to m_Objects: GUITestText::Stop destroys this font, and a second owner would
        // destroy it twice.
        Font* font = m_Text.Start();
        m_Query.m_Font = font->GetInstanceID();
        return font;
    }
    void StopTextModule() { m_Text.Stop(); }
    static GUIContent Text(const char* text)
    {
        GUIContent content;
        content.m_Text = UTF16String(text);
        return content;
    }

    // Declared first and so destroyed last, after the members that may use the device.
    ScopedRecordingDevice m_Device;
    BuiltinFontQuery m_Query;
    GUITestText m_Text;
    BuiltinResourceQuery* m_PreviousQuery = nullptr;
    std::vector<Object*> m_Objects;
    GUISharedState m_Shared;
    GUIState m_State{0, m_Shared};
};

TEST_F(GUIStyleMeasure, AnImageBesideOrAboveTextScalesIntoTheConstraints)
{
    GUIContent content;
    content.m_Image = Image(200, 100)->GetInstanceID();
    struct Case
    {
        const char* name;
        int32_t imagePosition;
        Vector2f constraints, expected;
    };
    // The image is 200 by 100 and a limit of 0 means no limit. With two limits the smaller scale
    // wins: {150, 30} gives 0.75 and 0.3, so 60 by 30; {50, 60} gives 0.25 and 0.6, so 50 by 25.
    const Case cases[] = {
        {"left, width limits", 0, {100, 0}, {100, 50}},
        {"left, height limits", 0, {0, 20}, {40, 20}},
        {"left, both limit, height more", 0, {150, 30}, {60, 30}},
        {"left, both limit, width more", 0, {50, 60}, {50, 25}},
        {"left, no constraints", 0, {0, 0}, {200, 100}},
        {"above, width limits", 1, {100, 0}, {100, 50}},
        {"above, height limits", 1, {0, 40}, {80, 40}},
        {"image only is not scaled", 2, {100, 0}, {200, 100}},
        // Without text the height is the line height (no font here: 0).
        {"text only", 3, {0, 0}, {0, 0}},
    };
    LogCapture log; // the missing built-in font
    for (const Case& c : cases)
    {
        GUIStyle style;
        style.m_ImagePosition = c.imagePosition;
        EXPECT_EQ(style.CalcSizeWithConstraints(m_State, content, c.constraints), c.expected) << c.name;
    }
}

TEST_F(GUIStyleMeasure, PaddingIsAddedAndFixedSizesWin)
{
    GUIContent content;
    content.m_Image = Image(30, 20)->GetInstanceID();
    GUIStyle style;
    // The order is left, right, top, bottom: 30 + 1 + 2 = 33 wide and 20 + 3 + 4 = 27 high.
    style.GetPadding() = RectOffset{1, 2, 3, 4};
    EXPECT_EQ(style.CalcSize(m_State, content), Vector2f(33, 27));
    // The width of 100 on offer does not change the height of an image.
    EXPECT_FLOAT_EQ(style.CalcHeight(m_State, content, 100.0f), 27.0f);
    float minWidth = 0.0f, maxWidth = 0.0f;
    style.CalcMinMaxWidth(m_State, content, minWidth, maxWidth);
    EXPECT_EQ(Vector2f(minWidth, maxWidth), Vector2f(33, 33));

    // A fixed width replaces the padded one: the result is 70, not 70 + 3.
    style.m_FixedWidth = 70.0f;
    EXPECT_EQ(style.CalcSize(m_State, content), Vector2f(70, 27));
    style.CalcMinMaxWidth(m_State, content, minWidth, maxWidth);
    EXPECT_EQ(Vector2f(minWidth, maxWidth), Vector2f(70, 70));
    style.m_FixedHeight = 9.0f;
    EXPECT_EQ(style.CalcSize(m_State, content), Vector2f(70, 9));
    EXPECT_FLOAT_EQ(style.CalcHeight(m_State, content, 100.0f), 9.0f);
}

TEST_F(GUIStyleMeasure, LineHeightFollowsTheFontSizeUpTo500)
{
    Font* font = MakeFont(20.0f, 16);
    GUIStyle style;
    style.m_Font = font->GetInstanceID();
    struct Case
    {
        int32_t size;
        float expected;
    };
    // Size 0 takes the font's own spacing. 32 scales it to 20 * 32 / 16 = 40, and 800 is capped at
    // 500, which gives 625.
    for (const Case& c : {Case{0, 20.0f}, Case{32, 40.0f}, Case{800, 20.0f * 500.0f / 16.0f}})
    {
        style.m_FontSize = c.size;
        EXPECT_FLOAT_EQ(style.GetLineHeight(), c.expected) << c.size;
    }
    font->m_FontSize = 0; // a font without a size of its own: its spacing as is
    style.m_FontSize = 32;
    EXPECT_FLOAT_EQ(style.GetLineHeight(), 20.0f);
}

TEST_F(GUIStyleMeasure, FontsFallBackToTheScriptDefaultThenTheBuiltinOne)
{
    Font* builtin = MakeFont(10.0f, 10);
    Font* scriptDefault = MakeFont(12.0f, 12);
    Font* own = MakeFont(14.0f, 14);
    GUIStyle style;
    {
        LogCapture log;
        EXPECT_EQ(style.GetCurrentFont(), nullptr);
        EXPECT_FLOAT_EQ(style.GetLineHeight(), 0.0f);
        // An assertion rather than an expectation, because the next line reads entry 0.
        ASSERT_FALSE(log.Entries().empty());
        EXPECT_EQ(log.Entries()[0].m_Message, "Couldn't load default font or font material!");
    }
    // The failed lookup above is not remembered: the font is found as soon as the query can supply
    // it.
    m_Query.m_Font = builtin->GetInstanceID();
    EXPECT_EQ(style.GetCurrentFont(), builtin);
    GUIStyle::SetDefaultFont(scriptDefault);
    EXPECT_EQ(style.GetCurrentFont(), scriptDefault);
    style.m_Font = own->GetInstanceID();
    EXPECT_EQ(style.GetCurrentFont(), own);
    // A style font that is gone falls back again.
    style.m_Font = own->GetInstanceID() + 1000;
    // The own ID no longer resolves, so the choice goes to the script default before the built-in
    // font.
    EXPECT_EQ(style.GetCurrentFont(), scriptDefault);
    GUIStyle::SetDefaultFont(nullptr);
    EXPECT_EQ(style.GetCurrentFont(), builtin);
}

TEST_F(GUIStyleMeasure, TextMeasuresThroughTheGeneratorsAndWrappedTextMaySqueezeTo32)
{
    StartTextModule();
    GUIStyle style;
    // Adds 5 to widths and 9 to heights in all the results below.
    style.GetPadding() = RectOffset{2, 3, 4, 5};
    const GUIContent thirty = Text("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"); // 300 wide
    float minWidth = 0.0f, maxWidth = 0.0f;
    style.CalcMinMaxWidth(m_State, thirty, minWidth, maxWidth);
    EXPECT_EQ(Vector2f(minWidth, maxWidth), Vector2f(305, 305));
    style.m_WordWrap = true;
    style.CalcMinMaxWidth(m_State, thirty, minWidth, maxWidth);
    // Wrapped text may shrink to 32, plus 5 of padding, while the maximum stays at the unwrapped
    // 300 + 5.
    EXPECT_EQ(Vector2f(minWidth, maxWidth), Vector2f(37, 305));
    const GUIContent two = Text("aa");
    style.CalcMinMaxWidth(m_State, two, minWidth, maxWidth);
    EXPECT_EQ(Vector2f(minWidth, maxWidth), Vector2f(25, 25)) << "narrower than 32 stays as it is";

    style.m_WordWrap = false;
    EXPECT_EQ(style.CalcSize(m_State, two), Vector2f(25, 29));
    // One word a line in 45 points: three lines.
    style.m_WordWrap = true;
    // Padding leaves 40 points. A word takes 30 and a second would need 65 with the space, so each
    // word gets its own line: 3 * 20 + 9 = 69.
    EXPECT_FLOAT_EQ(style.CalcHeight(m_State, Text("aaa aaa aaa"), 45.0f), 69.0f);
    // Empty text is one line high.
    EXPECT_EQ(style.CalcSize(m_State, GUIContent()), Vector2f(5, 29));
    // An image left of the text adds its width; above it, its height.
    GUIContent both = Text("aa");
    both.m_Image = Image(8, 30)->GetInstanceID();
    // Beside the text: 8 + 20 + 5 = 33 wide, and the taller image sets the height, 30 + 9 = 39.
    EXPECT_EQ(style.CalcSize(m_State, both), Vector2f(33, 39));
    style.m_ImagePosition = 1;
    // Above the text: the wider text sets the width, 20 + 5 = 25, and the heights add up to 30 +
    // 20 + 9 = 59.
    EXPECT_EQ(style.CalcSize(m_State, both), Vector2f(25, 59));
}

TEST_F(GUIStyleMeasure, CursorQueriesFollowTheContentRectangleAndOffsets)
{
    StartTextModule();
    GUIStyle style;
    style.GetPadding() = RectOffset{5, 0, 7, 0};
    style.m_ContentOffset = Vector2f(1.0f, 2.0f);
    style.m_ClipOffset = Vector2f(-10.0f, 0.0f);
    const GUIContent content = Text("abcd");
    const Rectf rect(100.0f, 50.0f, 200.0f, 40.0f);
    struct Case
    {
        int32_t index;
        Vector2f position;
    };
    // Content starts at (105, 57); offsets move it by (-9, 2).
    for (const Case& c : {Case{0, {96, 59}}, Case{2, {116, 59}}, Case{4, {136, 59}}})
        EXPECT_EQ(style.GetCursorPixelPosition(m_State, rect, content, c.index), c.position) << c.index;
    // The text starts at x = 96, so 117 is 21 points in, next to the boundary after the second
    // letter.
    EXPECT_EQ(style.GetCursorStringIndex(m_State, rect, content, Vector2f(117.0f, 60.0f)), 2);
    // A point far past the end gives the index after the last letter.
    EXPECT_EQ(style.GetCursorStringIndex(m_State, rect, content, Vector2f(500.0f, 60.0f)), 4);
    // Empty text still has a place to type at.
    EXPECT_EQ(style.GetCursorPixelPosition(m_State, rect, GUIContent(), 0), Vector2f(96, 59));
    EXPECT_EQ(style.GetCursorStringIndex(m_State, rect, GUIContent(), Vector2f(117.0f, 60.0f)), 0);
    style.m_ImagePosition = 2;
    EXPECT_EQ(style.GetCursorPixelPosition(m_State, rect, content, 2), Vector2f()) << "an image-only style has no text";
    // Back to a position that shows text, as the queries below measure it.
    style.m_ImagePosition = 0;

    // Letters are 10 wide: four fit in 45 points less the 5 of padding, not five.
    EXPECT_EQ(style.GetNumCharactersThatFitWithinWidth(UTF16String("abcdefgh"), 45.0f), 4);
    StopTextModule();
    EXPECT_EQ(style.GetNumCharactersThatFitWithinWidth(UTF16String("abcdefgh"), 45.0f), 0) << "no text module";
    // What remains is the padding alone, 5 + 0 by 7 + 0.
    EXPECT_EQ(style.CalcSize(m_State, content), Vector2f(5, 7)) << "no text module: no text size";
}

TEST_F(GUIStyleMeasure, WithoutTheGUIShadersNothingIsDrawnAndTheMissingShaderIsReportedOnce)
{
    GUIStyle style;
    // A background gives Draw something to paint, so the empty result comes from the missing
    // shader and not from an empty style.
    style.m_States[GUIStyle::kNormal].m_Background = Image(4, 4)->GetInstanceID();
    LogCapture log;
    for (int i = 0; i < 3; ++i)
        style.Draw(m_State, Rectf(0.0f, 0.0f, 40.0f, 20.0f), GUIContent(), false, false, false, false);
    // Three draws leave one entry, so the report is not repeated per draw.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_Message, "The built-in GUI shader Internal-GUITextureClip.shader is missing.");
    EXPECT_EQ(GetGUIClipTexture(), nullptr);
}

TEST_F(GUIStyleMeasure, TheDefaultSkinIsKeptAndLookedUpAgainOnceItIsGone)
{
    EXPECT_EQ(GetGUIDefaultSkin(), nullptr);
    // Only the object's identity is compared, so a small texture serves as the skin.
    Object* skin = Image(1, 1);
    m_Query.m_Skin = skin->GetInstanceID();
    EXPECT_EQ(GetGUIDefaultSkin(), skin);
    const int requests = m_Query.m_Requests;
    EXPECT_EQ(GetGUIDefaultSkin(), skin);
    EXPECT_EQ(m_Query.m_Requests, requests) << "kept while it lives";
    Object* replacement = Image(1, 1);
    // The query already names the replacement while the old skin still lives; the switch comes
    // only once the old one is destroyed.
    m_Query.m_Skin = replacement->GetInstanceID();
    DestroySingleObject(skin);
    // Taken out of the list because TearDown would otherwise destroy it a second time.
    m_Objects.erase(std::find(m_Objects.begin(), m_Objects.end(), skin));
    EXPECT_EQ(GetGUIDefaultSkin(), replacement);
}

TEST_F(GUIStyleMeasure, ANullManagedContentWarnsAndIsEmpty)
{
    GUIContent content;
    // Filled beforehand, so the checks show that old values are cleared and not merely left at
    // their defaults.
    content.m_Text = UTF16String("left over");
    content.m_Image = 12;
    LogCapture log;
    GUIContentFromManaged(nullptr, content);
    EXPECT_EQ(content.m_Text.GetLength(), 0);
    EXPECT_EQ(content.m_Tooltip.GetLength(), 0);
    EXPECT_EQ(content.m_Image, 0);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_Message, "GUIContent is null. Use GUIContent.none.");
}
} // namespace
} // namespace Nuvra
