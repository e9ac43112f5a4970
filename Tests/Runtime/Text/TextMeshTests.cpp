// TextMesh on game objects with a MeshRenderer, over a DejaVu Sans dynamic
// font (16 pixels, line spacing 19, ascent 15, pixel scale 0.1) whose glyph
// texture lives in memory: rebuilding only on change, the world-unit size,
// anchoring, the renderer's material and mesh, inactive objects, and the
// rebuild after a font texture rebuild; the stored field list.

#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshFilter.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Serialize/BinaryStreamReader.h"
#include "Runtime/Serialize/BinaryStreamWriter.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Text/FontTextureServices.h"
#include "Runtime/Text/TextMesh.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Tests/Runtime/Text/TextTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
// Runs text mesh components against an in-memory glyph texture and a clock set by hand. Make
// creates a labelled game object and records its ID, the setters and Rebuild then drive the
// component, and the checks read its mesh and its renderer. The message table, the services, the
// clock and the generator cache are process-wide, so SetUp installs them and TearDown takes them
// down again.
class TextMeshTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The binary's environment builds no message table; the renderers'
        // and the text mesh's messages need one, as the player builds it.
        GameObject::InitializeClass();
        CreateMessageHandler();
        Renderer::InitializeClass();
        MeshRenderer::InitializeClass();
        MeshFilter::InitializeClass();
        TextMesh::InitializeClass();
        // Built last, after the classes above have been initialised, so that it can cover their
        // messages.
        BuildMessageTable();

        ResetFaceState();
        m_PreviousServices = SetFontServices(&m_Services);
        m_PreviousClock = SetTimeManagerInterface(&m_Clock);
        // The order matters: were the components rebuilt first, they would find the cached
        // generators and take over meshes with the old texture coordinates.
        m_Services.m_OnRebuild = [] {
            FreeCachedTextGenerators();
            RebuildAllTextMeshComponents();
        };
        LoadSans16(*m_Font);
        m_Material = static_cast<Material*>(ProduceObject(ClassIDs::Material, 0, kMemBaseObject, kCreateObjectDefault));
        m_Font->m_DefaultMaterial = PPtr<Object>(m_Material);
        // No test here gives its text mesh a font, so their text is built with this default.
        m_Services.m_DefaultFont = m_Font.get();
    }
    void TearDown() override
    {
        // A test may have destroyed its game object already. Its ID then resolves to null and is
        // skipped, where a stored pointer would dangle.
        for (int32_t id : m_GameObjects)
            if (GameObject* gameObject = PPtr<GameObject>::FromInstanceID(id).Dereference())
                DestroyGameObjectHierarchy(*gameObject);
        // The renderers refer to this material, so it goes after the game objects.
        DestroySingleObject(m_Material);
        CleanupTextGenerators();
        SetTimeManagerInterface(m_PreviousClock);
        SetFontServices(m_PreviousServices);
        ResetFaceState();
        DestroyMessageHandler();
    }

    // A game object with a TextMesh (and the MeshRenderer it requires).
    TextMesh& Make(bool active = true)
    {
        // The component names end with a null pointer. The mesh renderer is not among them,
        // because the text mesh brings it along.
        GameObject* gameObject = CreateGameObjectWithHideFlags("Label", active, 0, "Transform", "TextMesh", nullptr);
        m_GameObjects.push_back(gameObject->GetInstanceID());
        return *gameObject->QueryComponent<TextMesh>();
    }
    static MeshRenderer* RendererOf(TextMesh& text)
    {
        return text.GetGameObject().QueryComponent<MeshRenderer>();
    }
    // Returns a copy, so bounds taken before a rebuild can be compared with those after it.
    static AABB Bounds(TextMesh& text) { return text.GetMesh()->GetLocalAABB(); }
    static std::vector<Vector3f> Vertices(TextMesh& text)
    {
        dynamic_array<Vector3f> vertices;
        text.GetMesh()->GetVertices(vertices);
        return std::vector<Vector3f>(vertices.begin(), vertices.end());
    }

    MemoryTextureServices m_Services;
    ManualFrames m_Clock;
    ScopedFont m_Font{Font::kDynamicConvertCase};
    Material* m_Material = nullptr;
    std::vector<int32_t> m_GameObjects;
    FontServices* m_PreviousServices = nullptr;
    TimeManagerInterface* m_PreviousClock = nullptr;
};

// The end of the text has a quad too, so "ab" has 3 × 4 = 12 vertices and "abc" has 16. SetText
// builds at once, without a call to Rebuild.
TEST_F(TextMeshTest, ANewTextRebuildsAndTheSameTextDoesNot)
{
    TextMesh& text = Make();
    ASSERT_NE(RendererOf(text), nullptr) << "the renderer comes with the text mesh";
    text.SetText("ab");
    EXPECT_EQ(text.GetMesh()->GetVertexCount(), 12u);
    EXPECT_EQ(RendererOf(text)->GetSharedMeshID(), text.GetMesh()->GetInstanceID());
    text.SetText("abc");
    EXPECT_EQ(text.GetMesh()->GetVertexCount(), 16u);

    // An unneeded rebuild would ask for the generator again and keep it
    // alive past the frame in which it was made.
    CleanupTextGenerators();
    text.SetText("abcd");
    // The generator was last asked for in frame 1, so in frame 7 it has been unused for 6 frames
    // and is released. Had the second SetText asked for it in frame 2, it would be 5 frames and
    // the generator would stay.
    m_Clock.m_Frame = 2;
    text.SetText("abcd");
    m_Clock.m_Frame = 7;
    CollectUnusedTextGenerators();
    EXPECT_EQ(GetCachedTextGeneratorCount(), 0u) << "the second SetText built nothing";
}

TEST_F(TextMeshTest, CharacterSizeScalesTheMeshInWorldUnits)
{
    TextMesh& text = Make();
    text.SetText("Hi");
    const std::vector<Vector3f> single = Vertices(text);
    const AABB singleBounds = Bounds(text);
    text.SetCharacterSize(2.0f);
    // The size setter just stores the value; the mesh keeps its old scale until it is rebuilt.
    text.Rebuild();
    const std::vector<Vector3f> twice = Vertices(text);
    ASSERT_EQ(single.size(), twice.size());
    for (size_t v = 0; v < single.size(); ++v)
    {
        EXPECT_FLOAT_EQ(twice[v].x, 2.0f * single[v].x) << v;
        EXPECT_FLOAT_EQ(twice[v].y, 2.0f * single[v].y) << v;
    }
    EXPECT_FLOAT_EQ(Bounds(text).m_Extent.x, 2.0f * singleBounds.m_Extent.x);
    // One font pixel is a tenth of a unit: the end of the text sits after both advances.
    EXPECT_NEAR(single[8].x, 0.1f * (m_Font->GetCharacterAdvance('H', 0, 0) + m_Font->GetCharacterAdvance('i', 0, 0)),
                1e-5f);
}

// The generator lays text out with y downwards, and the component turns that into world units with
// y upwards. Two lines are 38 pixels, or 3.8 units: centred they reach 1.9 units to each side of
// the origin, and with the upper left anchor they run from 0 down to -3.8.
TEST_F(TextMeshTest, AnchorsPlaceTheBlockAroundTheOriginWithYUp)
{
    TextMesh& text = Make();
    text.SetAlignment(1);
    text.SetAnchor(kTextAnchorMiddleCenter);
    text.SetText("Wide\nW");
    const AABB centred = Bounds(text);
    EXPECT_NEAR(centred.m_Center.x, 0.0f, 1e-4f);
    EXPECT_NEAR(centred.m_Center.y, 0.0f, 1e-4f);
    EXPECT_NEAR(centred.m_Extent.y, 0.1f * (2 * 19.0f) / 2, 1e-4f) << "two lines of 19 pixels";

    text.SetAnchor(kTextAnchorUpperLeft);
    // Changing the anchor does not move the existing mesh, so a rebuild is needed before its
    // bounds are read.
    text.Rebuild();
    const AABB upperLeft = Bounds(text);
    EXPECT_NEAR(upperLeft.GetMin().x, 0.0f, 1e-4f) << "the block's left edge";
    EXPECT_NEAR(upperLeft.GetMax().y, 0.0f, 1e-4f) << "the block's top edge";
    EXPECT_NEAR(upperLeft.GetMin().y, -0.1f * 2 * 19.0f, 1e-4f) << "the text extends downwards";
}

// Covers the three states of the first slot: empty, which takes the font's material; filled, which
// is left alone; and absent, where no slot is added.
TEST_F(TextMeshTest, ARendererWithoutAFirstMaterialGetsTheFontsMaterial)
{
    TextMesh& empty = Make();
    MeshRenderer* renderer = RendererOf(empty);
    renderer->SetMaterialCount(1);
    empty.ApplyToMeshRenderer();
    EXPECT_EQ(renderer->GetMaterial(0).GetInstanceID(), m_Material->GetInstanceID());

    TextMesh& chosen = Make();
    Material* own = static_cast<Material*>(ProduceObject(ClassIDs::Material, 0, kMemBaseObject, kCreateObjectDefault));
    RendererOf(chosen)->SetMaterialCount(1);
    RendererOf(chosen)->SetMaterialAt(own->GetInstanceID(), 0);
    chosen.ApplyToMeshRenderer();
    EXPECT_EQ(RendererOf(chosen)->GetMaterial(0).GetInstanceID(), own->GetInstanceID());
    DestroySingleObject(own);

    TextMesh& none = Make();
    RendererOf(none)->SetMaterialCount(0);
    none.ApplyToMeshRenderer();
    EXPECT_EQ(RendererOf(none)->GetMaterialCount(), 0) << "no slot, no material";
}

// While the object is inactive the setters store their values without asking for a generator, and
// the renderer's mesh ID stays 0. Activation then builds the text. The text is still empty here,
// but an empty text has a generator too, hence the count of 1.
TEST_F(TextMeshTest, AnInactiveObjectBuildsNothingUntilItWakesUpActive)
{
    TextMesh& text = Make(false);
    text.SetAnchor(kTextAnchorMiddleCenter);
    EXPECT_EQ(GetCachedTextGeneratorCount(), 0u);
    EXPECT_EQ(RendererOf(text)->GetSharedMeshID(), 0);

    text.GetGameObject().Activate();
    EXPECT_EQ(GetCachedTextGeneratorCount(), 1u);
    EXPECT_EQ(RendererOf(text)->GetSharedMeshID(), text.GetMesh()->GetInstanceID());
}

TEST_F(TextMeshTest, AFontTextureRebuildBuildsActiveTextMeshesAgainAndDestroyingFreesTheMesh)
{
    TextMesh& text = Make();
    text.SetText("abc");
    TextMesh& asleep = Make(false);
    // Kept as an ID, because the component and its mesh are gone when this is looked up at the
    // end.
    const int32_t meshID = text.GetMesh()->GetInstanceID();
    text.SetCharacterSize(3.0f); // shows whether the rebuild ran
    const float before = Bounds(text).m_Extent.x;

    // Reaches the components through the callback set in SetUp, which empties the cache and then
    // rebuilds the active text meshes. One entry in the cache afterwards is the generator of
    // "abc".
    RebuildAllDynamicFonts();
    EXPECT_EQ(m_Services.m_Rebuilds, 1);
    EXPECT_FLOAT_EQ(Bounds(text).m_Extent.x, 3.0f * before);
    EXPECT_EQ(GetCachedTextGeneratorCount(), 1u) << "the inactive one stays unbuilt";
    EXPECT_EQ(RendererOf(asleep)->GetSharedMeshID(), 0);

    DestroyGameObjectHierarchy(text.GetGameObject());
    EXPECT_EQ(FindInObjectIDMap(meshID), nullptr);
}

// Calls the module's own services object directly, without the fixture's callback. The size set
// beforehand is still pending, so doubled bounds show that the component was really rebuilt.
TEST_F(TextMeshTest, TheModulesServicesRebuildTextMeshesWithTheGenerators)
{
    TextMesh& text = Make();
    text.SetText("abc");
    text.SetCharacterSize(2.0f);
    const float before = Bounds(text).m_Extent.x;
    FontTextureServices services;
    services.RebuildAllTextMeshes();
    EXPECT_FLOAT_EQ(Bounds(text).m_Extent.x, 2.0f * before);
}
} // namespace
} // namespace Nuvra::Testing

namespace Nuvra::Testing
{
namespace
{
// Copies the bytes out, so the offset need not be aligned for T. Nothing checks the range: offset
// plus the size of T must stay within the array, which is why the test settles the total size
// before it reads any field.
template <class T> T At(const dynamic_array<uint8_t>& bytes, size_t offset)
{
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

// The stored layout: the component's game object reference, the text with
// its length padded to 4, the two 16-bit fields unpadded, the flag padded
// to 4, the font reference and one colour word; read back field by field.
TEST(TextMeshTransfer, TheFieldListIsStoredInOrderAndReadsBack)
{
    auto* source = static_cast<TextMesh*>(ProduceObject(ClassIDs::TextMesh, 0, kMemBaseObject, kCreateObjectDefault));
    // Fields of the same type get different values, so two that were swapped in the layout would
    // show up in the checks.
    source->SetText("abc");
    source->SetOffsetZ(0.5f);
    source->SetCharacterSize(2.0f);
    source->SetLineSpacing(1.5f);
    source->SetAnchor(4);
    source->SetAlignment(2);
    source->SetTabSize(8.0f);
    source->SetFontSize(20);
    source->SetFontStyle(3);
    source->SetRichText(false);
    source->SetColor(ColorRGBA32::FromUInt32(0x11223344u));

    dynamic_array<uint8_t> bytes(kMemSerialization);
    {
        MemoryCacheWriter provider(bytes);
        BinaryStreamWriter writer;
        writer.GetCachedWriter().Open(&provider);
        source->VirtualTransferWrite(writer);
        // Finishes the writer before the bytes are looked at, so that buffered data has reached
        // the array.
        ASSERT_TRUE(writer.GetCachedWriter().Finish());
    }
    constexpr size_t kBase = 12; // m_GameObject: file ID and path ID
    // The 56 bytes are 4 for the length, 4 for "abc" and its padding, 12 for three floats, 4 for
    // the two 16-bit fields, 12 for tab size, font size and style, 4 for the padded flag, 12 for
    // the font reference and 4 for the colour.
    ASSERT_EQ(bytes.size(), kBase + 56);
    EXPECT_EQ(At<int32_t>(bytes, kBase), 3);
    EXPECT_EQ(std::memcmp(bytes.data() + kBase + 4, "abc", 3), 0);
    EXPECT_EQ(At<float>(bytes, kBase + 8), 0.5f);
    EXPECT_EQ(At<float>(bytes, kBase + 12), 2.0f);
    EXPECT_EQ(At<float>(bytes, kBase + 16), 1.5f);
    EXPECT_EQ(At<int16_t>(bytes, kBase + 20), 4);
    // Two bytes after the anchor, since there is no padding between the two. Stored as 32-bit
    // values they would move every later field.
    EXPECT_EQ(At<int16_t>(bytes, kBase + 22), 2);
    EXPECT_EQ(At<float>(bytes, kBase + 24), 8.0f);
    EXPECT_EQ(At<int32_t>(bytes, kBase + 28), 20);
    EXPECT_EQ(At<int32_t>(bytes, kBase + 32), 3);
    EXPECT_EQ(bytes[kBase + 36], 0);
    // The flag at 36 is padded to 40, and the 12 bytes of the font reference end at 52.
    EXPECT_EQ(At<uint32_t>(bytes, kBase + 52), 0x11223344u);

    auto* copy = static_cast<TextMesh*>(ProduceObject(ClassIDs::TextMesh, 0, kMemBaseObject, kCreateObjectDefault));
    {
        MemoryCacheReader provider(bytes);
        BinaryStreamReader reader(kTransferNoFlags, kMemSerialization);
        reader.GetCachedReader().Open(&provider, 0, bytes.size());
        copy->VirtualTransferRead(reader);
        // The reader has to end exactly at the last byte. A field skipped or read twice would give
        // another position even if the values happened to match.
        EXPECT_EQ(reader.GetCachedReader().Close(), bytes.size());
    }
    EXPECT_EQ(copy->GetText(), "abc");
    EXPECT_EQ(copy->GetOffsetZ(), 0.5f);
    EXPECT_EQ(copy->GetCharacterSize(), 2.0f);
    EXPECT_EQ(copy->GetLineSpacing(), 1.5f);
    EXPECT_EQ(copy->GetAnchor(), 4);
    EXPECT_EQ(copy->GetAlignment(), 2);
    EXPECT_EQ(copy->GetTabSize(), 8.0f);
    EXPECT_EQ(copy->GetFontSize(), 20);
    EXPECT_EQ(copy->GetFontStyle(), 3);
    EXPECT_FALSE(copy->GetRichText());
    EXPECT_EQ(copy->GetColor(), ColorRGBA32::FromUInt32(0x11223344u));
    DestroySingleObject(copy);
    DestroySingleObject(source);
    CleanupTextGenerators(); // SetText built the text (without a font: an empty mesh)
}
} // namespace
} // namespace Nuvra::Testing
