// Dynamic fonts over their Alpha8 Texture2D on the recording device: the
// texture is made at the atlas size and cleared in one upload, requested
// glyphs arrive as sub-image uploads where their records point, and a font
// without a texture or past the device's size limit answers false.

#include "Runtime/Shaders/Shader.h"
#include "Runtime/Text/FontTextureServices.h"
#include "Tests/Runtime/Text/TextTestSupport.h"
#include "Tests/Runtime/Textures/TextureTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
class FontTextureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Reset before and after each test, so that face state neither comes in from an earlier
        // test nor stays behind for a later one.
        ResetFaceState();
        // The services pointer is global and m_Services lives in the fixture, so TearDown must put
        // the previous one back before the members are destroyed.
        m_PreviousServices = SetFontServices(&m_Services);
    }
    void TearDown() override
    {
        SetFontServices(m_PreviousServices);
        ResetFaceState();
    }

    // A DejaVu Sans font at 16 pixels, with the texture given, after its load-time reset.
    void LoadFont(Texture2D* texture)
    {
        m_Font->SetName("Sans");
        m_Font->m_FontNames.emplace_back("DejaVu Sans");
        m_Font->m_FontSize = 16;
        m_Font->m_Ascent = 1.0f;
        m_Font->m_Texture = PPtr<Object>(texture);
        ReadFontFile(*m_Font, "DejaVuSans.ttf");
        // Has to come last: this call makes and clears the texture, using the size, texture and
        // font bytes set above. With a null texture nothing is uploaded.
        m_Font->AwakeAfterLoad(kAwakeLoadedFromFile);
    }
    bool Request(const std::u16string& text)
    {
        // The cast is needed because char16_t and uint16_t are distinct types of equal width. The
        // two zeros are the same ones the tests pass to HasCharacterInTexture, so request and
        // lookup mean the same record.
        return m_Font->RequestCharacters(reinterpret_cast<const uint16_t*>(text.data()), text.size(), 0, 0);
    }
    int CountCalls(const char* prefix) const { return static_cast<int>(m_Scope.m_Device.Calls(prefix).size()); }

    // Declared first, so the device is there before the services and the font are built and goes
    // away after them.
    TextureTestScope m_Scope{2, 16384};
    FontTextureServices m_Services;
    FontServices* m_PreviousServices = nullptr;
    ScopedFont m_Font{Font::kDynamicConvertCase};
};

TEST_F(FontTextureTest, RequestedGlyphPixelsLandInTheAlpha8TextureWhereTheRecordPoints)
{
    Texture2D* texture = m_Scope.Make("Font Texture");
    LoadFont(texture);
    ASSERT_EQ(texture->GetDataWidth(), 256);
    ASSERT_EQ(texture->GetDataHeight(), 256);
    EXPECT_EQ(texture->GetFormat(), kTexFormatAlpha8);
    EXPECT_EQ(texture->GetMipmapCount(), 1);
    EXPECT_TRUE(texture->IsUploaded());
    EXPECT_EQ(m_Services.GetTextureDataWidth(*m_Font), 256);

    const auto& subUploads = m_Scope.m_Device.m_SubUploads;
    ASSERT_EQ(subUploads.size(), 1u) << "the clear is one upload";
    // Used only until the next request, since recording another upload may move the entries of the
    // list.
    const CapturingDevice::SubUpload& clear = subUploads[0];
    EXPECT_EQ(clear.texture, texture->GetTextureID());
    EXPECT_EQ(clear.x, 0);
    EXPECT_EQ(clear.y, 0);
    EXPECT_EQ(clear.width, 256);
    EXPECT_EQ(clear.height, 256);
    EXPECT_EQ(clear.format, kTexFormatAlpha8);
    EXPECT_TRUE(std::all_of(clear.bytes.begin(), clear.bytes.end(), [](uint8_t b) { return b == 0; }));

    ASSERT_TRUE(Request(u"H"));
    ASSERT_TRUE(m_Font->HasCharacterInTexture('H', 0, 0));
    ASSERT_EQ(subUploads.size(), 2u);
    const CapturingDevice::SubUpload& glyph = subUploads[1];
    EXPECT_EQ(glyph.texture, texture->GetTextureID());
    EXPECT_EQ(glyph.format, kTexFormatAlpha8);

    // The record's texture rectangle is the upload's rectangle.
    const FontCharacterRenderInfo info = m_Font->GetCharacterRenderInfo('H', 0, 0);
    ASSERT_FALSE(info.m_Flipped) << "a tall glyph is stored as drawn";
    EXPECT_EQ(glyph.x, static_cast<int>(std::lround(info.m_UV.x * 256)));
    // The record's height is negative: y is the far edge, and y + height is the first row. A
    // 13-row glyph at row 0 has y = 13/256 and height = -13/256, giving upload row 0 and 13 rows.
    // Rounding removes the float error of the division by 256.
    EXPECT_EQ(glyph.y, static_cast<int>(std::lround((info.m_UV.y + info.m_UV.height) * 256)));
    EXPECT_EQ(glyph.width, static_cast<int>(std::lround(info.m_UV.width * 256)));
    EXPECT_EQ(glyph.height, static_cast<int>(std::lround(-info.m_UV.height * 256)));

    // The bytes are the rasterised glyph's rows.
    FontGlyphRender render;
    // The glyph is rasterised again on its own, to compare the uploaded bytes with the source and
    // not just with the record.
    ASSERT_TRUE(m_Font->RenderGlyph('H', 0, 0, 1.0f, render));
    ASSERT_EQ(glyph.width, render.m_Width);
    ASSERT_EQ(glyph.height, render.m_Rows);
    ASSERT_EQ(glyph.bytes.size(), static_cast<size_t>(render.m_Width) * render.m_Rows);
    // Counts non-zero pixels, because two blank images would also match.
    int inked = 0;
    for (int row = 0; row < render.m_Rows; ++row)
        for (int column = 0; column < render.m_Width; ++column)
        {
            // Source rows are m_Pitch apart, uploaded rows are packed to the width. At width 10
            // and pitch 12, row 2 column 3 is source byte 27 and upload byte 23.
            const uint8_t expected = render.m_Pixels[row * render.m_Pitch + column];
            ASSERT_EQ(glyph.bytes[static_cast<size_t>(row) * render.m_Width + column], expected)
                << "at " << column << ", " << row;
            inked += expected != 0;
        }
    EXPECT_GT(inked, 0);
}

TEST_F(FontTextureTest, ResetsReinitialiseOnlyWhenTheSizeChangesAndAlwaysClear)
{
    Texture2D* texture = m_Scope.Make("Font Texture");
    LoadFont(texture);
    const int initialUploads = CountCalls("UploadTexture2D");
    ASSERT_EQ(initialUploads, 1);

    ASSERT_TRUE(m_Font->ResetTexture());
    EXPECT_EQ(CountCalls("UploadTexture2D"), initialUploads) << "same size, already uploaded: no new texture";
    EXPECT_EQ(m_Scope.m_Device.m_SubUploads.size(), 2u) << "but cleared again";

    // The first growth of a 256 x 256 atlas doubles its height only. The texture must be made anew
    // at 256 x 512, so the growth and the reset together add one full upload.
    m_Font->GrowTexture(0);
    ASSERT_TRUE(m_Font->ResetTexture());
    EXPECT_EQ(CountCalls("UploadTexture2D"), initialUploads + 1);
    EXPECT_EQ(texture->GetDataWidth(), 256);
    EXPECT_EQ(texture->GetDataHeight(), 512);
    const CapturingDevice::SubUpload& clear = m_Scope.m_Device.m_SubUploads.back();
    EXPECT_EQ(clear.width, 256);
    EXPECT_EQ(clear.height, 512);
    // One byte per pixel, 131072 in all: the clear covers the new half as well as the old.
    EXPECT_EQ(clear.bytes.size(), 256u * 512u);
}

TEST_F(FontTextureTest, WithoutATextureRequestsAnswerFalseAndOneGivenLaterIsMadeByTheRequest)
{
    LoadFont(nullptr);
    EXPECT_FALSE(Request(u"H"));
    EXPECT_FALSE(m_Font->HasCharacterInTexture('H', 0, 0));
    EXPECT_TRUE(m_Scope.m_Device.m_SubUploads.empty());

    Texture2D* texture = m_Scope.Make("Font Texture");
    m_Font->m_Texture = PPtr<Object>(texture);
    // No second load-time reset is needed: the request itself makes the texture. The clear must
    // come before the glyph, or it would wipe the pixels just uploaded.
    ASSERT_TRUE(Request(u"H"));
    EXPECT_EQ(texture->GetDataWidth(), 256);
    EXPECT_EQ(texture->GetFormat(), kTexFormatAlpha8);
    ASSERT_EQ(m_Scope.m_Device.m_SubUploads.size(), 2u) << "the clear, then the glyph";
    EXPECT_EQ(m_Scope.m_Device.m_SubUploads[1].texture, texture->GetTextureID());
}

TEST_F(FontTextureTest, TheDeviceLimitBelowTheAtlasFailsOnceAndTheTextureStartsOverAtTheLimit)
{
    // Set before the font is loaded, because the load-time reset is what meets the limit: the
    // atlas starts at 256 and the device takes 128.
    GetGraphicsCaps().maxTextureSize = 128;
    Texture2D* texture = m_Scope.Make("Font Texture");
    {
        ConsoleCapture console;
        LoadFont(texture);
        const auto prints = console.Prints();
        ASSERT_EQ(prints.size(), 1u);
        EXPECT_NE(prints[0].m_Text.find("(Sans)"), std::string::npos);
        EXPECT_NE(prints[0].m_Text.find("(max size 128)"), std::string::npos);
    }
    // The load that printed the message has already made the texture at the clamped size, so the
    // request below works without another reset.
    EXPECT_EQ(texture->GetDataWidth(), 128);
    EXPECT_EQ(texture->GetDataHeight(), 128);
    ASSERT_TRUE(Request(u"H"));
    EXPECT_TRUE(m_Font->HasCharacterInTexture('H', 0, 0));
    const CapturingDevice::SubUpload& glyph = m_Scope.m_Device.m_SubUploads.back();
    // The sum is one past the last column, so 128 is still inside.
    EXPECT_LE(glyph.x + glyph.width, 128);
    EXPECT_LE(glyph.y + glyph.height, 128);
}

// Built-in resources answering from a table, counting the questions.
class TableResources : public BuiltinResourceQuery
{
public:
    Object* GetResource(int32_t classID, const char* name) override
    {
        // Noted before the answer is chosen, so misses are counted like hits.
        m_Asked.push_back(std::to_string(classID) + " " + name);
        return classID == Font::kClassID && std::string(name) == "Arial.ttf" ? m_Font : nullptr;
    }
    Object* m_Font = nullptr;
    std::vector<std::string> m_Asked;
};

TEST(FontTextureServicesDefaultFont, TheBuiltInFontIsAskedForOnceAndFollowedByItsID)
{
    for (bool present : {true, false})
    {
        SCOPED_TRACE(present);
        ScopedFont builtin(Font::kDynamicConvertCase);
        TableResources resources;
        // A null entry makes the table miss even on the right question, which covers the case of a
        // missing built-in font.
        resources.m_Font = present ? builtin.get() : nullptr;
        BuiltinResourceQuery* previous = SetBuiltinResourceQuery(&resources);
        // New in each pass, because the object remembers its answer, and a shared one would carry
        // the first pass's font into the second.
        FontTextureServices services;
        EXPECT_EQ(services.GetBuiltinDefaultFont(), resources.m_Font);
        EXPECT_EQ(services.GetBuiltinDefaultFont(), resources.m_Font);
        EXPECT_EQ(resources.m_Asked, std::vector<std::string>{"128 Arial.ttf"}) << "a miss is not asked again either";
        // Put back while resources still exists. The checks above are EXPECTs, so a failing one
        // doesn't leave the loop before this line.
        SetBuiltinResourceQuery(previous);
    }
}
} // namespace
} // namespace Nuvra::Testing
