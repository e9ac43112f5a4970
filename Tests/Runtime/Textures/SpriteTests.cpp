// Sprites: texture coordinates made from positions on awake (by packing
// rotation, and only once the texture exists), bounds from rectangle,
// offset and pixels per unit, the reload notification, the field list
// through the writer and the three readers, and refused render data.

#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Textures/Sprite.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"
#include "Tests/Runtime/Serialize/TypeTreeTestSupport.h"
#include "Tests/Runtime/Textures/TextureTestSupport.h"

#include <gtest/gtest.h>

namespace Nuvra
{
namespace
{
// Owns one sprite for the length of a test: the constructor produces, registers and names it, and
// the destructor destroys it, also when a failed ASSERT leaves the test early. The arrow operator
// reaches the sprite's methods; helpers that take a Sprite& are given *m_Sprite instead.
struct ScopedSprite
{
    Sprite* m_Sprite = nullptr;
    explicit ScopedSprite(const char* name = "Sprite")
    {
        m_Sprite = static_cast<Sprite*>(Sprite::Produce(kMemBaseObject, kCreateObjectDefault));
        RegisterRuntimeObject(m_Sprite);
        m_Sprite->SetName(name);
    }
    ~ScopedSprite() { DestroySingleObject(m_Sprite); }
    Sprite* operator->() { return m_Sprite; }
};

// Replaces the sprite's geometry with a rectangle of four vertices, running along x first and then
// y, so vertex 3 is always the corner (x1, y1). The tests read that one because both of its
// coordinates depend on the arguments. The flag for out-of-date coordinates is not touched here.
void SetQuad(Sprite& sprite, float x0, float y0, float x1, float y1)
{
    SharedSpriteRenderData& geometry = sprite.GetRenderData().GetGeometry();
    geometry.m_Vertices.clear();
    // The coordinates start at -7, a value that no mapping in these tests produces, so a vertex
    // still holding it was not written by the awake.
    for (const Vector3f& p : {Vector3f(x0, y0, 0), Vector3f(x1, y0, 0), Vector3f(x0, y1, 0), Vector3f(x1, y1, 0)})
        geometry.m_Vertices.push_back(SpriteVertex{p, Vector2f(-7.0f, -7.0f)});
    // Two triangles that share the edge between vertices 1 and 2. The last entry, index 5, names
    // vertex 3; the test for refused data overwrites that entry.
    const uint16_t indices[] = {0, 2, 1, 1, 2, 3};
    geometry.m_Indices.assign(indices, indices + 6);
}

// EXPECT is used because a gtest ASSERT cannot appear in a function that returns a value. If the
// set-up fails, the failure is recorded and the pointer is still returned.
Texture2D* MakeTexture(TextureTestScope& scope, int32_t width, int32_t height)
{
    Texture2D* texture = scope.Make("Atlas");
    EXPECT_TRUE(texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1, -1, nullptr));
    return texture;
}

// The stored layout written out field by field, apart from the sprite's
// own list, so that data of the other byte order can be made from it.
struct StoredSprite
{
    // Holds the position alone: texture coordinates are not part of the stored layout, so a sprite
    // that has been read must compute them on awake.
    struct Vertex
    {
        // The type names and the field names given to Transfer go with the tree that is compared
        // with the sprite's own, so they must stay equal to the ones the sprite uses.
        static constexpr const char* kTypeName = "SpriteVertex";
        Vector3f pos;
        template <class TransferFunction> void Transfer(TransferFunction& transfer)
        {
            transfer.SetVersion(2);
            transfer.Transfer(pos, "pos", 0x200000);
        }
    };
    struct RenderData
    {
        static constexpr const char* kTypeName = "SpriteRenderData";
        PPtr<Texture2D> texture, alphaTexture;
        dynamic_array<Vertex> vertices{kMemSerialization};
        dynamic_array<uint16_t> indices{kMemSerialization};
        Rectf textureRect;
        Vector2f textureRectOffset;
        uint32_t settingsRaw = 0;
        Vector4f uvTransform;
        // Order is part of the format, since the plain readers find a field by its position alone.
        // The Align after the indices matters for an array of 16-bit values, whose length may end
        // between boundaries. A change to the sprite's own list needs the same change here, or the
        // byte comparison in the round trip fails.
        template <class TransferFunction> void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(texture, "texture");
            transfer.Transfer(alphaTexture, "alphaTexture");
            transfer.Transfer(vertices, "vertices");
            transfer.Transfer(indices, "indices");
            transfer.Align();
            transfer.Transfer(textureRect, "textureRect");
            transfer.Transfer(textureRectOffset, "textureRectOffset", 0x200000);
            transfer.Transfer(settingsRaw, "settingsRaw");
            transfer.Transfer(uvTransform, "uvTransform", 0x200000);
        }
    };
    EngineString m_Name{"Sprite"};
    Rectf m_Rect;
    Vector2f m_Offset;
    Vector4f m_Border;
    float m_PixelsToUnits = 100.0f;
    uint32_t m_Extrude = 0;
    bool m_IsPolygon = false;
    RenderData m_RD;
    // Align follows the name, whose length varies, and the bool, which is shorter than the fields
    // around it, so that what comes after starts on a boundary again.
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Name, "m_Name", kMetaReferenceField);
        transfer.Align();
        transfer.Transfer(m_Rect, "m_Rect");
        transfer.Transfer(m_Offset, "m_Offset", 0x200000);
        transfer.Transfer(m_Border, "m_Border", 0x200000);
        transfer.Transfer(m_PixelsToUnits, "m_PixelsToUnits");
        transfer.Transfer(m_Extrude, "m_Extrude");
        transfer.Transfer(m_IsPolygon, "m_IsPolygon");
        transfer.Align();
        transfer.Transfer(m_RD, "m_RD");
        transfer.Align();
    }
};

// Runs the sprite's own field list through the writer and returns the bytes.
dynamic_array<uint8_t> Write(Sprite& sprite)
{
    dynamic_array<uint8_t> bytes(kMemSerialization);
    MemoryCacheWriter provider(bytes);
    BinaryStreamWriter writer;
    writer.GetCachedWriter().Open(&provider);
    sprite.VirtualTransferWrite(writer);
    // Finish has to come before the return: the writer caches its output, and the array is
    // complete once the cache has been handed to the provider.
    EXPECT_TRUE(writer.GetCachedWriter().Finish());
    return bytes;
}

// Reads without a type tree, so the bytes must match the sprite's field list exactly. The caller
// passes flags that suit the reader: kTransferNoFlags for BinaryStreamReader, kTransferSwapEndian
// for the swapped one.
template <class Reader> bool ReadPlain(const dynamic_array<uint8_t>& bytes, Sprite& sprite, uint32_t flags)
{
    MemoryCacheReader provider(bytes);
    Reader reader(flags, kMemSerialization);
    reader.GetCachedReader().Open(&provider, 0, bytes.size());
    // The choice is made at compile time because each method takes its own reader type; with an
    // ordinary if, both calls would have to compile for both readers.
    if constexpr (std::is_same_v<Reader, BinaryStreamReader>)
        sprite.VirtualTransferRead(reader);
    else
        sprite.VirtualTransferReadSwapped(reader);
    // Success means that the final position equals the size and no error was raised. A field list
    // that reads too few bytes therefore fails here even if the values it did read look right.
    return reader.GetCachedReader().Close() == bytes.size() && !reader.GetCachedReader().HasError();
}
} // namespace

TEST(Sprite, ATextureThatDoesNotExistYetLeavesTheCoordinatesOutOfDate)
{
    // Declared before the sprite and so destroyed after it, which keeps the scope alive for as
    // long as the sprite can refer to a texture made through it.
    TextureTestScope scope;
    ScopedSprite sprite;
    SetQuad(*sprite.m_Sprite, 0, 0, 64, 32);
    sprite->AwakeAfterLoad(kAwakeDefault);
    EXPECT_TRUE(sprite->GetRenderData().m_UVsOutOfDate);
    EXPECT_EQ(sprite->GetRenderData().GetGeometry().m_Vertices[3].m_TexCoord.x, -7.0f) << "left as it was";

    // Once the texture exists the next awake fills them.
    sprite->GetRenderData().m_Texture = MakeTexture(scope, 256, 128);
    sprite->AwakeAfterLoad(kAwakeDefault);
    EXPECT_FALSE(sprite->GetRenderData().m_UVsOutOfDate);
    // Vertex 3 is at (64, 32) and the texture is 256 x 128, so 64 / 256 and 32 / 128 both give
    // 0.25.
    EXPECT_EQ(sprite->GetRenderData().GetGeometry().m_Vertices[3].m_TexCoord.x, 0.25f);
    EXPECT_EQ(sprite->GetRenderData().GetGeometry().m_Vertices[3].m_TexCoord.y, 0.25f);
}

TEST(Sprite, TheRotationBitsChooseHowPositionsMapToTexels)
{
    // The vertex (64, 32) on a 256 x 128 texture, texture rectangle
    // (0, 0, 128, 64), sprite rectangle 128 x 64 with the pivot at its
    // centre: L = 128 - 64 = 64, M = 64 - 32 = 32, so the mirrors are
    // (2L - 128) / 256 = 0 and (2M - 64) / 128 = 0.
    struct Case
    {
        uint32_t rotation;
        float u, v;
    };
    // Rotation 1 mirrors u: 0 - 64 / 256 = -0.25. Rotation 2 does the same to v, and 3 to both.
    // Rotation 4 swaps the axes, so u comes from y (32 / 256 = 0.125) and v from x (64 / 128 =
    // 0.5). For 5 and 15 no mapping is applied and the -7 from SetQuad remains.
    const Case cases[] = {
        {0, 0.25f, 0.25f}, {1, -0.25f, 0.25f}, {2, 0.25f, -0.25f}, {3, -0.25f, -0.25f},
        {4, 32.0f / 256.0f, 64.0f / 128.0f}, {5, -7.0f, -7.0f}, {15, -7.0f, -7.0f},
    };
    TextureTestScope scope;
    Texture2D* texture = MakeTexture(scope, 256, 128);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rotation);
        ScopedSprite sprite;
        SetQuad(*sprite.m_Sprite, 0, 0, 64, 32);
        SpriteRenderData& data = sprite->GetRenderData();
        data.m_Texture = texture;
        data.m_TextureRect = Rectf(0, 0, 128, 64);
        // The rotation starts at bit 2 of the settings, so rotation 3 is stored as 12 and 15 as
        // 60; the two bits below it stay zero here.
        data.m_Settings = c.rotation << 2;
        sprite->SetRect(Rectf(0, 0, 128, 64));
        sprite->AwakeAfterLoad(kAwakeDefault);
        EXPECT_FLOAT_EQ(data.GetGeometry().m_Vertices[3].m_TexCoord.x, c.u);
        EXPECT_FLOAT_EQ(data.GetGeometry().m_Vertices[3].m_TexCoord.y, c.v);
        // Holds for 5 and 15 as well: an awake with a texture present clears the flag even when
        // the rotation leaves the coordinates alone.
        EXPECT_FALSE(data.m_UVsOutOfDate);
    }
}

TEST(Sprite, BoundsFollowRectangleOffsetPixelsPerUnitAndFlip)
{
    struct Case
    {
        Vector2f offset;
        bool flipX;
        Vector3f centre;
    };
    // An offset of 10 pixels at 100 pixels per unit is 0.1 units. It moves the centre the opposite
    // way, to -0.1, and flipping x mirrors that to 0.1.
    const Case cases[] = {
        {{0, 0}, false, {0, 0, 0}},
        {{10, 0}, false, {-0.1f, 0, 0}},
        {{10, 0}, true, {0.1f, 0, 0}},
    };
    for (const Case& c : cases)
    {
        ScopedSprite sprite;
        sprite->SetRect(Rectf(0, 0, 100, 50));
        sprite->SetOffset(c.offset);
        const AABB box = sprite->GetBounds(Vector2f(0, 0), c.flipX, false);
        EXPECT_FLOAT_EQ(box.m_Center.x, c.centre.x);
        EXPECT_FLOAT_EQ(box.m_Center.y, c.centre.y);
        EXPECT_FLOAT_EQ(box.m_Center.z, 0.0f);
        // Extents are half sizes: 100 pixels are 1 unit wide, giving 0.5, and 50 pixels give 0.25.
        // The depth of 0.1 does not come from the rectangle, and neither offset nor flip changes
        // any extent.
        EXPECT_FLOAT_EQ(box.m_Extent.x, 0.5f);
        EXPECT_FLOAT_EQ(box.m_Extent.y, 0.25f);
        EXPECT_FLOAT_EQ(box.m_Extent.z, 0.1f);
    }
}

TEST(Sprite, ReloadingAllTexturesMarksEverySpriteOutOfDate)
{
    TextureTestScope scope;
    Texture2D* texture = MakeTexture(scope, 64, 64);
    ScopedSprite first("First"), second("Second");
    for (Sprite* sprite : {first.m_Sprite, second.m_Sprite})
    {
        SetQuad(*sprite, 0, 0, 8, 8);
        sprite->GetRenderData().m_Texture = texture;
        sprite->GetRenderData().m_TextureRect = Rectf(0, 0, 8, 8);
        sprite->AwakeAfterLoad(kAwakeDefault);
        // The flag must be clear before the reload; otherwise the checks after it would pass
        // without the notification having done anything.
        ASSERT_FALSE(sprite->GetRenderData().m_UVsOutOfDate);
    }
    ReloadAllTextures(true, true, false);
    EXPECT_TRUE(first->GetRenderData().m_UVsOutOfDate);
    EXPECT_TRUE(second->GetRenderData().m_UVsOutOfDate);
}

// The expected bytes come from StoredSprite, not from the sprite's writer, so a mistake made
// equally in the sprite's reading and writing still shows up.
TEST(Sprite, TheFieldListRoundTripsThroughTheWriterAndTheThreeReaders)
{
    StoredSprite stored;
    stored.m_Rect = Rectf(1, 2, 30, 40);
    stored.m_Offset = Vector2f(3, -4);
    stored.m_PixelsToUnits = 32.0f;
    // The ids need not belong to real textures, because the sprites read here are never awakened
    // and the ids are merely compared. They differ so that swapping the two references would be
    // noticed.
    stored.m_RD.texture.SetInstanceID(1234);
    stored.m_RD.alphaTexture.SetInstanceID(5678);
    for (const Vector3f& p : {Vector3f(-1, -2, 0), Vector3f(3, -2, 0), Vector3f(-1, 4, 0), Vector3f(3, 4, 0)})
        stored.m_RD.vertices.push_back(StoredSprite::Vertex{p});
    for (uint16_t index : {0, 2, 1, 1, 2, 3})
        stored.m_RD.indices.push_back(index);
    stored.m_RD.textureRect = Rectf(4, 8, 30, 40);
    stored.m_RD.textureRectOffset = Vector2f(0.5f, 1.5f);
    stored.m_RD.settingsRaw = 0x13;
    stored.m_RD.uvTransform = Vector4f(2, 3, 4, 5);
    const StoredData plainData = StoreWithTree(stored, "Sprite");

    // The ASSERT inside leaves this lambda, not the test; it keeps vertex 3 from being accessed
    // when the vertex count is wrong. Several checks look at the last component, which is right
    // only if those before it were read at their proper size.
    auto expectSame = [](Sprite& read) {
        EXPECT_STREQ(read.GetName(), "Sprite");
        EXPECT_EQ(read.GetRect(), Rectf(1, 2, 30, 40));
        EXPECT_EQ(read.GetOffset().y, -4.0f);
        EXPECT_EQ(read.GetPixelsToUnits(), 32.0f);
        SpriteRenderData& d = read.GetRenderData();
        EXPECT_EQ(d.m_Texture.GetInstanceID(), 1234);
        EXPECT_EQ(d.m_AlphaTexture.GetInstanceID(), 5678);
        EXPECT_EQ(d.m_TextureRect, Rectf(4, 8, 30, 40));
        EXPECT_EQ(d.m_TextureRectOffset.y, 1.5f);
        EXPECT_EQ(d.m_Settings, 0x13u);
        EXPECT_EQ(d.m_UVTransform.w, 5.0f);
        const SharedSpriteRenderData& g = d.GetGeometry();
        ASSERT_EQ(g.m_Vertices.size(), 4u);
        EXPECT_EQ(g.m_Vertices[3].m_Position.y, 4.0f);
        EXPECT_EQ(g.m_Vertices[3].m_TexCoord.x, 0.0f) << "coordinates are not stored";
        EXPECT_EQ(std::vector<uint16_t>(g.m_Indices.begin(), g.m_Indices.end()),
                  (std::vector<uint16_t>{0, 2, 1, 1, 2, 3}));
    };

    ScopedSprite plain;
    ASSERT_TRUE(ReadPlain<BinaryStreamReader>(plainData.m_Bytes, *plain.m_Sprite, kTransferNoFlags));
    expectSame(*plain.m_Sprite);
    // Writing back what was just read must give the same bytes, which covers the writer's field
    // order and padding along with the values.
    EXPECT_EQ(ToVector(Write(*plain.m_Sprite)), ToVector(plainData.m_Bytes)) << "written as it was read";
    EXPECT_EQ(DescribeTree(GenerateTree(*plain.m_Sprite, "Sprite")), DescribeTree(plainData.m_Tree));

    ScopedSprite guided;
    // This reader is also given the stored tree, while the plain readers work from the bytes
    // alone.
    ASSERT_TRUE(ReadGuided(plainData, *guided.m_Sprite, "Sprite"));
    expectSame(*guided.m_Sprite);

    // The same values in the other byte order. StoredSprite is what makes this possible, as the
    // Write helper has no such option.
    const StoredData swappedData = StoreWithTree(stored, "Sprite", true);
    ScopedSprite swapped;
    ASSERT_TRUE(ReadPlain<SwappedBinaryStreamReader>(swappedData.m_Bytes, *swapped.m_Sprite, kTransferSwapEndian));
    expectSame(*swapped.m_Sprite);
}

// Render data from a file is checked before it is drawn: an index past the
// vertices, or a texture rectangle outside the texture, would read out of
// bounds when drawn, so the geometry is dropped with an error naming the sprite.
TEST(Sprite, RenderDataThatWouldReadOutOfBoundsIsRefusedWithAnError)
{
    TextureTestScope scope;
    Texture2D* texture = MakeTexture(scope, 64, 64);
    struct Case
    {
        const char* what;
        uint16_t badIndex;
        Rectf textureRect;
    };
    // Each case breaks one thing. Index 4 is one past the last of four vertices, while its
    // rectangle fits. The other two keep the valid index 3 and move the rectangle: one starts at
    // -1, the other ends at 60 + 8 = 68 on a texture 64 wide.
    const Case cases[] = {
        {"index", 4, Rectf(0, 0, 8, 8)},
        {"rectangle left of the texture", 3, Rectf(-1, 0, 8, 8)},
        {"rectangle past the texture", 3, Rectf(60, 0, 8, 8)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ScopedSprite source("Broken");
        SetQuad(*source.m_Sprite, 0, 0, 8, 8);
        source->GetRenderData().GetGeometry().m_Indices[5] = c.badIndex;
        source->GetRenderData().m_TextureRect = c.textureRect;
        source->GetRenderData().m_Texture = texture;
        // The source is written without being awakened, so the bad values reach the bytes as they
        // were set.
        const dynamic_array<uint8_t> bytes = Write(*source.m_Sprite);

        // Capturing starts after the source has been written, so the single message expected below
        // must come from the reading or the awake.
        LogCapture log;
        ScopedSprite read("Broken");
        ReadPlain<BinaryStreamReader>(bytes, *read.m_Sprite, kTransferNoFlags);
        read->AwakeAfterLoad(kAwakeDefault);
        EXPECT_TRUE(read->GetRenderData().GetGeometry().m_Vertices.empty());
        EXPECT_TRUE(read->GetRenderData().GetGeometry().m_Indices.empty());
        const std::vector<std::string> messages = LoggedMessages(log);
        // Exactly one message is required, and the ASSERT also protects the access to messages[0].
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find("Sprite 'Broken'"), std::string::npos) << messages[0];
    }
}

TEST(Sprite, GeometryIsCopiedBeforeItIsWrittenWhileADrawHoldsIt)
{
    TextureTestScope scope;
    ScopedSprite sprite;
    SetQuad(*sprite.m_Sprite, 0, 0, 64, 32);
    // Takes a reference to the geometry as a draw would. While it is held, the awake must put its
    // coordinates into a copy, or the holder would see vertices change under it.
    SharedSpriteRenderData* held = sprite->GetRenderData().AcquireGeometry();
    sprite->GetRenderData().m_Texture = MakeTexture(scope, 256, 128);
    sprite->AwakeAfterLoad(kAwakeDefault);
    EXPECT_EQ(held->m_Vertices[3].m_TexCoord.x, -7.0f) << "the held copy is untouched";
    // The sprite now refers to different geometry, so a reference obtained from GetGeometry before
    // the awake would still show the old vertices.
    EXPECT_NE(&sprite->GetRenderData().GetGeometry(), held);
    EXPECT_EQ(sprite->GetRenderData().GetGeometry().m_Vertices[3].m_TexCoord.x, 0.25f);
    // Gives back the reference taken by AcquireGeometry. The checks above are EXPECTs, so this
    // line is reached even when one of them fails.
    held->Release(kMemSprites);
}
} // namespace Nuvra
