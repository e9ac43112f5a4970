// Atlases, sprites and texture widgets: look-up by name, the sprite kinds'
// geometry (sliced borders at any size, filled parts at 0, half and full),
// pixel-perfect sizes, and sprite rectangles from data kept inside the
// texture.

#include "Tests/Kits/Kite/KiteTestFixture.h"

#include "Kits/Kite/Sprites/KiteAtlas.h"
#include "Kits/Kite/Sprites/KiteSprite.h"
#include "Kits/Kite/Sprites/KiteTexture.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Tests/Support/ConsoleCapture.h"

#include <cmath>
#include <string>

namespace Nuvra::KiteTests
{
namespace
{
using ::Kite::KiteAtlas;
using ::Kite::KiteList;
using ::Kite::KiteSprite;
using ::Kite::KiteSpriteData;
using ::Kite::KiteTexture;
using ::Kite::ToolkitPanel;
using NuvraEngine::Color32;
using NuvraEngine::Vector2;
using NuvraEngine::Vector3;

// The atlas of the running test: SetUp makes a fresh one and TearDown drops the pointer, so
// changes a test makes to its sprites do not reach the next.
KiteAtlas* s_Atlas;

class KiteSpriteTest : public KiteTest
{
protected:
    void SetUp() override
    {
        KiteTest::SetUp();
        // A 64 x 32 texture: "button" with a 4-texel border, "icon" with padding.
        s_Atlas = KiteAtlas::New();
        // The size matters to the expected values below: texture coordinates are texels divided by
        // 64 across and by 32 down.
        s_Atlas->texture = MakeTexture(64, 32);
        KiteSpriteData* button = KiteSpriteData::New(Vorpex::NewString("button"), 0, 0, 16, 16);
        button->SetBorder(4, 4, 4, 4);
        s_Atlas->sprites->Add(button);
        KiteSpriteData* icon = KiteSpriteData::New(Vorpex::NewString("icon"), 16, 0, 10, 12);
        // The order is left, bottom, right, top, as the pixel-perfect test shows: 1 + 10 + 3 wide
        // and 2 + 12 + 4 high.
        icon->SetPadding(1, 2, 3, 4);
        s_Atlas->sprites->Add(icon);
    }
    void TearDown() override
    {
        s_Atlas = nullptr;
        KiteTest::TearDown();
    }

    // Each call makes a panel of its own with one sprite below it. The bottom-left pivot makes
    // local coordinates run from 0 to the width and height, so tests can compare vertices with
    // plain sizes.
    KiteSprite* MakeSprite(const char* spriteName, int32_t type, int32_t width, int32_t height)
    {
        NuvraEngine::GameObject* root = MakeObject("Panel");
        Add<ToolkitPanel>(root);
        KiteSprite* sprite = Add<KiteSprite>(MakeObject("Sprite", root));
        sprite->set_Atlas(s_Atlas);
        sprite->set_SpriteName(Vorpex::NewString(spriteName));
        sprite->type = type;
        sprite->set_Pivot(::Kite::Pivot::BottomLeft);
        sprite->SetDimensions(width, height);
        return sprite;
    }

    struct Geometry
    {
        KiteList<Vector3>* verts = KiteList<Vector3>::New();
        KiteList<Vector2>* uvs = KiteList<Vector2>::New();
        KiteList<Color32>* cols = KiteList<Color32>::New();
    };
    // Calls OnFill directly on empty lists, without going through the panel, so the result holds
    // this widget's vertices alone. Every fill must give whole quads and one texture coordinate
    // per vertex.
    static Geometry Fill(::Kite::ToolkitWidget* widget)
    {
        Geometry geometry;
        widget->OnFill(geometry.verts, geometry.uvs, geometry.cols);
        EXPECT_EQ(geometry.verts->get_Count() % 4, 0);
        EXPECT_EQ(geometry.uvs->get_Count(), geometry.verts->get_Count());
        return geometry;
    }
    // The summed area of the quads (each a convex fan piece).
    static float Area(const Geometry& geometry)
    {
        float area = 0.0f;
        for (int32_t q = 0; q + 3 < geometry.verts->get_Count(); q += 4)
            for (int32_t i = 0; i < 4; ++i)
            {
                const Vector3& a = (*geometry.verts)[q + i];
                const Vector3& b = (*geometry.verts)[q + (i + 1) % 4];
                // The shoelace term of the edge from a to b. For the corners (0,0), (0,40),
                // (40,40), (40,0) the terms are 0, -800, -800 and 0, which sum to -1600.
                area += 0.5f * (a.x * b.y - b.x * a.y);
            }
        // The sign depends only on the winding, so it is dropped once at the end. Quads wound in
        // opposite directions would cancel out in the sum and show up as a wrong area.
        return std::fabs(area);
    }
};

TEST_F(KiteSpriteTest, TheAtlasFindsSpritesByNameAndAnswersNullForAMissingOne)
{
    KiteSpriteData* button = s_Atlas->GetSprite("button");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->width, 16);
    EXPECT_EQ(s_Atlas->GetSprite("nothing"), nullptr);
    EXPECT_EQ(s_Atlas->GetSprite(static_cast<System::String*>(nullptr)), nullptr);
    auto* names = s_Atlas->GetSpriteNames();
    ASSERT_EQ(names->GetCount(), 2);
    EXPECT_STREQ(Vorpex::StringToUtf8((*names)[1]).c_str(), "icon");

    // A replacement atlas answers for the one that names it.
    KiteAtlas* front = KiteAtlas::New();
    front->set_Replacement(s_Atlas);
    EXPECT_EQ(front->GetSprite("icon"), s_Atlas->GetSprite("icon"));
}

TEST_F(KiteSpriteTest, ASpriteReachingOutsideTheTextureIsClampedOnceWithAnError)
{
    KiteSpriteData* wide = KiteSpriteData::New(Vorpex::NewString("wide"), 60, 30, 20, 8);
    wide->SetBorder(30, 0, 0, 0);
    s_Atlas->sprites->Add(wide);
    // The capture starts before the first look-up, because that is when the sprite is clamped and
    // the error written. The second look-up must add no further entry.
    LogCapture log;
    ASSERT_EQ(s_Atlas->GetSprite("wide"), wide);
    s_Atlas->GetSprite("wide");
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_NE(log.Entries()[0].m_Message.find("Sprite 'wide' reaches outside its atlas texture"), std::string::npos);
    EXPECT_EQ(wide->x, 60);
    // The sprite starts at 60, 30 in a 64 x 32 texture, so 64 - 60 = 4 texels of its width and 32
    // - 30 = 2 of its height remain. The left border of 30 is then cut to the new width.
    EXPECT_EQ(wide->width, 4);
    EXPECT_EQ(wide->height, 2);
    EXPECT_EQ(wide->borderLeft, 4) << "a border never wider than the sprite";

    // Its geometry samples only inside the texture.
    KiteSprite* sprite = MakeSprite("wide", KiteSprite::kSimple, 40, 40);
    const Geometry geometry = Fill(sprite);
    for (int32_t i = 0; i < geometry.uvs->get_Count(); ++i)
    {
        EXPECT_GE((*geometry.uvs)[i].x, 0.0f);
        EXPECT_LE((*geometry.uvs)[i].x, 1.0f);
        EXPECT_GE((*geometry.uvs)[i].y, 0.0f);
        EXPECT_LE((*geometry.uvs)[i].y, 1.0f);
    }
}

TEST_F(KiteSpriteTest, ASlicedSpriteKeepsItsBorderAtAnySize)
{
    // The heights come out as 16, 28 and 108, so the first case is the sprite's own size and the
    // other two stretch it unevenly.
    for (int32_t side : {16, 40, 200})
    {
        KiteSprite* sprite = MakeSprite("button", KiteSprite::kSliced, side, side / 2 + 8);
        const Geometry geometry = Fill(sprite);
        ASSERT_EQ(geometry.verts->get_Count(), 9 * 4) << side;
        // The bottom-left cell: 4 x 4 units and 4 x 4 texels.
        EXPECT_EQ((*geometry.verts)[2].x, 4.0f) << side;
        // Vertex 2 is the corner opposite vertex 0, here the cell's inner corner, so its position
        // is the border's size.
        EXPECT_EQ((*geometry.verts)[2].y, 4.0f) << side;
        EXPECT_FLOAT_EQ((*geometry.uvs)[2].x, 4.0f / 64.0f) << side;
        // Sprite rectangles count rows from the top of the texture while v runs from the bottom.
        // The sprite's lower edge is at row 16, the border's inner edge 4 texels above it at row
        // 12, which gives v = 1 - 12/32 = 0.625.
        EXPECT_FLOAT_EQ((*geometry.uvs)[2].y, 1.0f - 12.0f / 32.0f) << side;
        EXPECT_FLOAT_EQ(Area(geometry), static_cast<float>(side * (side / 2 + 8))) << side;
    }
    // Smaller than its borders: they shrink in proportion and still cover it.
    KiteSprite* small = MakeSprite("button", KiteSprite::kSliced, 6, 6);
    const Geometry geometry = Fill(small);
    // The two borders need 4 + 4 = 8 units but only 6 are there, so each is scaled by 6/8 to 3.
    EXPECT_EQ((*geometry.verts)[2].x, 3.0f);
    EXPECT_FLOAT_EQ(Area(geometry), 36.0f);
}

TEST_F(KiteSpriteTest, FilledSpritesCoverTheirShareOfTheWidget)
{
    struct Case
    {
        int32_t direction;
        bool invert;
    };
    const Case cases[] = {{KiteSprite::kHorizontal, false}, {KiteSprite::kVertical, true},
                          {KiteSprite::kRadial90, false},   {KiteSprite::kRadial180, false},
                          {KiteSprite::kRadial360, false},  {KiteSprite::kRadial360, true}};
    // Each amount gets a new sprite, so no fill state carries over from one case to the next.
    for (const Case& c : cases)
        for (float amount : {0.0f, 0.5f, 1.0f})
        {
            KiteSprite* sprite = MakeSprite("button", KiteSprite::kFilled, 40, 40);
            sprite->fillDirection = c.direction;
            sprite->invert = c.invert;
            sprite->set_FillAmount(amount);
            const Geometry geometry = Fill(sprite);
            // The full widget is 40 x 40 = 1600, so half must cover 800 whichever way the fill
            // runs. The tolerance allows for rounding in the radial cuts.
            EXPECT_NEAR(Area(geometry), 1600.0f * amount, 0.5f) << "direction " << c.direction << " at " << amount;
            if (amount == 0.0f)
            {
                // An empty fill must add no vertices at all; quads of zero area would pass the
                // area check above.
                EXPECT_EQ(geometry.verts->get_Count(), 0);
            }
        }
    // Radial 360 at a quarter from the top, clockwise: the top-right quarter.
    KiteSprite* quarter = MakeSprite("button", KiteSprite::kFilled, 40, 40);
    quarter->fillDirection = KiteSprite::kRadial360;
    quarter->set_FillAmount(0.25f);
    const Geometry geometry = Fill(quarter);
    // The widget's centre is at 20, 20, so no vertex of the top-right quarter may lie left of it
    // or below it, apart from rounding.
    for (int32_t i = 0; i < geometry.verts->get_Count(); ++i)
    {
        EXPECT_GE((*geometry.verts)[i].x, 20.0f - 1e-3f);
        EXPECT_GE((*geometry.verts)[i].y, 20.0f - 1e-3f);
    }
    quarter->set_FillAmount(7.0f);
    // An amount above the range is clamped by the setter to 1.
    EXPECT_EQ(quarter->get_FillAmount(), 1.0f);
}

TEST_F(KiteSpriteTest, TheNameSetterMarksChangedOnlyForAnotherName)
{
    KiteSprite* sprite = MakeSprite("button", KiteSprite::kSimple, 20, 20);
    // This look-up also fills the sprite's cache, without which the last check could not tell a
    // stale entry from a fresh one.
    ASSERT_NE(sprite->GetAtlasSprite(), nullptr);
    // MakeSprite has just set several properties, so the changed flag is cleared first to give the
    // name setter a known start.
    sprite->Refresh();
    ASSERT_FALSE(sprite->get_HasChanged());
    sprite->set_SpriteName(Vorpex::NewString("button"));
    EXPECT_FALSE(sprite->get_HasChanged()) << "the same name";
    sprite->set_SpriteName(Vorpex::NewString("icon"));
    EXPECT_TRUE(sprite->get_HasChanged());
    EXPECT_EQ(sprite->GetAtlasSprite(), s_Atlas->GetSprite("icon")) << "the cached sprite was dropped";
}

TEST_F(KiteSpriteTest, PixelPerfectTakesTheSpritesOrTheTexturesOwnSize)
{
    KiteSprite* icon = MakeSprite("icon", KiteSprite::kSimple, 100, 100);
    icon->MakePixelPerfect();
    EXPECT_EQ(icon->get_Width(), 1 + 10 + 3);
    EXPECT_EQ(icon->get_Height(), 2 + 12 + 4);
    // The padding stays empty: the quad is the sprite's part of the widget.
    const Geometry geometry = Fill(icon);
    ASSERT_EQ(geometry.verts->get_Count(), 4);
    EXPECT_EQ((*geometry.verts)[0].x, 1.0f);
    EXPECT_EQ((*geometry.verts)[0].y, 2.0f);
    // The quad starts after the left and bottom padding and spans the 10 x 12 sprite: 1 + 10 = 11
    // and 2 + 12 = 14.
    EXPECT_EQ((*geometry.verts)[2].x, 11.0f);
    EXPECT_EQ((*geometry.verts)[2].y, 14.0f);

    KiteTexture* texture = Add<KiteTexture>(MakeObject("Texture"));
    texture->set_MainTexture(MakeTexture(64, 32));
    texture->set_UvRect(NuvraEngine::Rect(0.0f, 0.0f, 0.5f, 1.0f));
    texture->MakePixelPerfect();
    // Half of the 64 texels across are shown and all 32 down, so the widget becomes 32 x 32.
    EXPECT_EQ(texture->get_Width(), 32);
    EXPECT_EQ(texture->get_Height(), 32);
    const Geometry drawn = Fill(texture);
    EXPECT_EQ((*drawn.uvs)[2].x, 0.5f);
    EXPECT_EQ((*drawn.uvs)[2].y, 1.0f);
}
} // namespace
} // namespace Nuvra::KiteTests
