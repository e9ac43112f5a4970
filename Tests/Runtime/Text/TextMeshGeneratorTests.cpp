// Text generation over a DejaVu Sans dynamic font (16 pixels, line spacing
// 19, ascent 15) whose glyph texture lives in memory: the generated mesh and
// its sub-meshes, the text rectangle, the process-wide cache with its anchor
// wildcard and frame-based release, the cursor queries, the length limit,
// and a request without any font.

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Callbacks/ModuleCallbackRegistry.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/PlayerLoopHooks.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/Text/TextRenderingModule.h"
#include "Tests/Runtime/Text/TextTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
// Sizes, offsets and spacings here are small whole or half numbers that a float holds exactly, so
// the tests compare them with plain equality and keep the float tolerance for results computed
// from glyph advances.
constexpr float kLineHeight = 19.0f;   // 16 × 19 / 16
constexpr float kBaselineDrop = 15.0f; // 19 / 19 × 15

// Compares the whole text of each entry, so a message with a different prefix or ending does not
// count. Returning a number lets the same helper check for exactly one report as well as for none.
int CountMessages(const LogCapture& log, const std::string& message)
{
    int count = 0;
    for (const auto& entry : log.Entries())
        count += entry.m_Message == message ? 1 : 0;
    return count;
}

// The font services, the clock and the generator cache are shared by the whole process, so each
// test starts by installing its own services and clock and ends by emptying the cache and putting
// the earlier ones back. The tests edit m_Settings and then call Generate, which goes through the
// cache like any other request.
class TextMeshGeneratorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetFaceState();
        // The services and the rebuild callback go in before the font is loaded, because loading
        // already reports through them.
        m_PreviousServices = SetFontServices(&m_Services);
        m_PreviousClock = SetTimeManagerInterface(&m_Clock);
        // A generated mesh holds texture coordinates into the glyph texture. After the texture is
        // rebuilt those coordinates are out of date, so the cached generators are dropped and the
        // next request builds new ones.
        m_Services.m_OnRebuild = [] { FreeCachedTextGenerators(); };
        LoadSans16(*m_Font);
        m_Settings.m_Font = m_Font.get();
    }
    void TearDown() override
    {
        // The generators go first, while the font, the clock and the in-memory services they were
        // built with are still in place. The fixture's members are destroyed after TearDown
        // returns.
        CleanupTextGenerators();
        SetTimeManagerInterface(m_PreviousClock);
        SetFontServices(m_PreviousServices);
        ResetFaceState();
    }

    TextMeshGenerator* Generate(const char* text) { return Generate(Utf16(text)); }
    // The length is passed separately, so the array needs no terminator. The cache owns the
    // result: two requests can be compared by pointer, but the pointer dangles once the generator
    // is released.
    TextMeshGenerator* Generate(const std::vector<uint16_t>& text)
    {
        return GetCachedTextGenerator(text.data(), text.size(), m_Settings);
    }
    // Expected widths are read from the font, so the tests do not depend on particular advances.
    // The cast keeps a negative char from being sign-extended into a huge character code.
    float Advance(char c) { return m_Font->GetCharacterAdvance(static_cast<uint8_t>(c), 0, 0); }

    // Copies the vertices out, so the result stays usable after the mesh is rebuilt or released.
    static std::vector<Vector3f> Vertices(const TextMeshGenerator& generator)
    {
        dynamic_array<Vector3f> vertices;
        generator.GetMesh()->GetVertices(vertices);
        return std::vector<Vector3f>(vertices.begin(), vertices.end());
    }
    // A drawn letter is two triangles of three indices, so it adds 6 to the count.
    static size_t TriangleIndexCount(const TextMeshGenerator& generator, int subMesh)
    {
        dynamic_array<uint32_t> triangles;
        generator.GetMesh()->GetTriangles(triangles, subMesh);
        return triangles.size();
    }

    MemoryTextureServices m_Services;
    ManualFrames m_Clock;
    // Declared after the services, so it is constructed after them and destroyed before them.
    ScopedFont m_Font{Font::kDynamicConvertCase};
    TextGenerationSettings m_Settings;
    FontServices* m_PreviousServices = nullptr;
    TimeManagerInterface* m_PreviousClock = nullptr;
};

// A text has one quad per character plus one for its end, so a text of no characters still has 1 ×
// 4 vertices. The end quad has no area and no triangles, yet its line takes the full height of 19.
TEST_F(TextMeshGeneratorTest, EmptyTextIsOneEmptyLineOfFourVerticesAtTheBaseline)
{
    TextMeshGenerator* generator = Generate("");
    ASSERT_NE(generator->GetMesh(), nullptr);
    const std::vector<Vector3f> vertices = Vertices(*generator);
    ASSERT_EQ(vertices.size(), 4u);
    for (const Vector3f& v : vertices)
        EXPECT_EQ(v, Vector3f(0.0f, kBaselineDrop, 0.0f));
    EXPECT_EQ(generator->GetMesh()->GetSubMeshCount(), 1u);
    EXPECT_EQ(TriangleIndexCount(*generator, -1), 0u);
    EXPECT_EQ(generator->GetTextRect(), Rectf(0.0f, 0.0f, 0.0f, kLineHeight));
    EXPECT_EQ(generator->GetMesh()->GetHideFlags(), 61u);
    EXPECT_EQ(generator->GetFont(), m_Font.get());
}

// Three characters and the end make four quads, or 16 vertices. The line feed and the end keep
// their vertices although they draw nothing, so character i starts at vertex 4 × i.
TEST_F(TextMeshGeneratorTest, TwoLettersAndALineFeedMakeTwoLinesOfDrawnQuads)
{
    // The factor applies to the line height and one line of it is already there: 19 × (1.5 - 1) =
    // 9.5.
    m_Settings.m_LineSpacing = 1.5f; // extra spacing E = 9.5
    m_Settings.m_Colour = ColorRGBA32::FromUInt32(0x11223344u);
    TextMeshGenerator* generator = Generate("ab\n");
    Mesh& mesh = *generator->GetMesh();
    ASSERT_EQ(mesh.GetVertexCount(), 16u);
    EXPECT_EQ(TriangleIndexCount(*generator, 0), 12u) << "two drawn letters; the line feed and the end draw nothing";

    const dynamic_array<Vector2f>& cursors = generator->GetCursorPositions();
    ASSERT_EQ(cursors.size(), 4u);
    EXPECT_EQ(cursors[1].x, Advance('a'));
    EXPECT_EQ(cursors[3], Vector2f(0.0f, kLineHeight + 9.5f)) << "the end of the text is the empty second line";
    // The extra spacing lies between the lines and is counted once: 19 + 9.5 + 19 = 47.5. The
    // empty second line adds height but no width.
    EXPECT_EQ(generator->GetTextRect(), Rectf(0.0f, 0.0f, Advance('a') + Advance('b'), 2 * kLineHeight + 9.5f));

    // The letter quads carry the request's colour and the glyphs' texture rectangles.
    dynamic_array<ColorRGBA32> colours;
    mesh.GetColors32(colours);
    EXPECT_EQ(colours[0], m_Settings.m_Colour);
    dynamic_array<float> uvs;
    mesh.GetUV(0, uvs, 2);
    const FontCharacterRenderInfo a = m_Font->GetCharacterRenderInfo('a', 0, 0);
    // Two floats per vertex put the x of vertex 3 at index 6. For a flipped glyph this corner
    // takes the opposite side of the texture rectangle, at x plus width.
    EXPECT_FLOAT_EQ(uvs[6], a.m_Flipped ? a.m_UV.x + a.m_UV.width : a.m_UV.x); // bottom-left corner
    const std::vector<Vector3f> vertices = Vertices(*generator);
    EXPECT_LT(vertices[0].y, vertices[3].y) << "top above bottom in a y-down layout";

    // The layout starts at (0, 0), so half the text rectangle's size is also its centre.
    const AABB& bounds = mesh.GetLocalAABB();
    EXPECT_EQ(bounds.m_Center, Vector3f(generator->GetTextRect().width / 2, generator->GetTextRect().height / 2, 0));
}

// The highest material index in use decides the number of sub-meshes, so unused lower indices
// leave empty ones. With material 3, "ab" gives sub-meshes 0 to 2 without indices and 12 indices
// in sub-mesh 3. Index 8 is past the last allowed one, 7, so "y" is drawn with "x" in sub-mesh 0
// and the limit is reported.
TEST_F(TextMeshGeneratorTest, MaterialTagsMakeOneSubMeshPerMaterialIndex)
{
    m_Settings.m_RichText = true;
    struct Case
    {
        const char* text;
        std::vector<size_t> indicesPerSubMesh;
    };
    const Case cases[] = {
        {"<quad material=1>x", {6, 6}},
        {"<material=3>ab</material>", {0, 0, 0, 12}},
        {"x<material=8>y</material>", {12}},
    };
    for (const Case& c : cases)
    {
        // A new capture for each case starts the message count at zero again.
        LogCapture log;
        TextMeshGenerator* generator = Generate(c.text);
        // This has to stop the test on a mismatch, because the loop below asks for sub-meshes by
        // index.
        ASSERT_EQ(generator->GetMesh()->GetSubMeshCount(), c.indicesPerSubMesh.size()) << c.text;
        for (size_t s = 0; s < c.indicesPerSubMesh.size(); ++s)
            EXPECT_EQ(TriangleIndexCount(*generator, static_cast<int>(s)), c.indicesPerSubMesh[s])
                << c.text << " sub-mesh " << s;
        // The case with the refused index is the one that expects a single sub-mesh, so that size
        // also tells whether a message is due.
        EXPECT_EQ(CountMessages(log, "Only 8 materials are allowed per TextMesh."),
                  c.indicesPerSubMesh.size() == 1 ? 1 : 0)
            << c.text;
    }
}

// Each line is centred by its own width, not by the widest one. Cursor 3 is the "a" after the line
// feed, as "a", "b" and the line feed take 0 to 2, and it starts at minus half the width of
// "abcd".
TEST_F(TextMeshGeneratorTest, CentreAlignmentCentresEveryLineOnZero)
{
    m_Settings.m_Alignment = 1;
    TextMeshGenerator* generator = Generate("ab\nabcd");
    const float first = Advance('a') + Advance('b');
    const float widest = first + Advance('c') + Advance('d');
    const dynamic_array<Vector2f>& cursors = generator->GetCursorPositions();
    EXPECT_FLOAT_EQ(cursors[0].x, -first / 2);
    EXPECT_FLOAT_EQ(cursors[3].x, -widest / 2);
    EXPECT_FLOAT_EQ(generator->GetTextRect().x, -widest / 2);
    EXPECT_FLOAT_EQ(generator->GetTextRect().width, widest);
}

TEST_F(TextMeshGeneratorTest, RequestsShareGeneratorsAndAnAnyAnchorMatchesWhateverWasCached)
{
    m_Settings.m_Anchor = kTextAnchorLowerRight;
    m_Settings.m_Alignment = kTextAlignmentOfAnchor; // becomes right
    TextMeshGenerator* cached = Generate("Hello");
    EXPECT_EQ(cached->GetAlignment(), 2);
    EXPECT_EQ(Generate("Hello"), cached);

    // The wildcard takes the cached generator although the alignment asked for is 0 and the stored
    // one is 2.
    m_Settings.m_Anchor = kTextAnchorAny;
    m_Settings.m_Alignment = 0;
    EXPECT_EQ(Generate("Hello"), cached);

    m_Settings.m_Anchor = kTextAnchorUpperLeft;
    TextMeshGenerator* other = Generate("Hello");
    EXPECT_NE(other, cached);
    m_Settings.m_Colour = ColorRGBA32::FromUInt32(0xFF0000FFu);
    EXPECT_NE(Generate("Hello"), other) << "every setting is part of the key";
    // The three entries are lower right, upper left, and upper left with the other colour. The
    // repeated request and the wildcard request added none.
    EXPECT_EQ(GetCachedTextGeneratorCount(), 3u);

    m_Settings.m_Anchor = kTextAnchorAny;
    // A colour that is not cached yet keeps the wildcard from finding a match, so a generator has
    // to be built and needs a real anchor.
    m_Settings.m_Colour = ColorRGBA32::FromUInt32(0x00FF00FFu);
    EXPECT_EQ(Generate("Hello")->GetAnchor(), kTextAnchorUpperLeft) << "a new generator stores 9 as 0";
}

// Both generators are made in frame 1. In frame 6 "dropped" has been unused for 5 frames and
// stays; in frame 7 it is 6 frames and it goes. "kept" is asked for in each frame, which renews
// it.
TEST_F(TextMeshGeneratorTest, AGeneratorUnusedForMoreThanFiveFramesIsReleased)
{
    TextMeshGenerator* kept = Generate("kept");
    TextMeshGenerator* dropped = Generate("dropped");
    // The ID is noted now because the pointer must not be followed once the generator has been
    // released.
    const int32_t droppedMesh = dropped->GetMesh()->GetInstanceID();
    for (m_Clock.m_Frame = 2; m_Clock.m_Frame <= 7; ++m_Clock.m_Frame)
    {
        EXPECT_EQ(Generate("kept"), kept) << "frame " << m_Clock.m_Frame;
        CollectUnusedTextGenerators();
        EXPECT_EQ(GetCachedTextGeneratorCount(), m_Clock.m_Frame < 7 ? 2u : 1u) << "frame " << m_Clock.m_Frame;
    }
    EXPECT_EQ(FindInObjectIDMap(droppedMesh), nullptr) << "the mesh goes with its generator";
    EXPECT_EQ(Generate("kept"), kept);

    // A font read from a file leaves text alone; one changed in place has
    // text built with its old glyphs build again, emptying the cache.
    m_Font->AwakeAfterLoad(kAwakeLoadedFromFile);
    EXPECT_EQ(GetCachedTextGeneratorCount(), 1u);
    m_Font->AwakeAfterLoad(kAwakeDefault);
    EXPECT_EQ(GetCachedTextGeneratorCount(), 0u);
}

// "ab\ncd" has cursors 0 to 5, where 2 is the line feed and 5 the end of the text. An index
// outside that range is moved to the nearest end, so -5 acts as 0 and 99 as 5.
TEST_F(TextMeshGeneratorTest, CursorQueriesClampAndFindCharactersByLine)
{
    TextMeshGenerator* generator = Generate("ab\ncd");
    const Rectf rect(10.0f, 20.0f, 300.0f, 100.0f);
    const dynamic_array<Vector2f>& cursors = generator->GetCursorPositions();
    EXPECT_EQ(generator->GetTextOffset(rect), Vector2f(10.0f, 20.0f));
    EXPECT_EQ(GetCursorPosition(*generator, rect, -5), Vector2f(10.0f, 20.0f));
    EXPECT_EQ(GetCursorPosition(*generator, rect, 99), Vector2f(10.0f + cursors[5].x, 20.0f + cursors[5].y));

    // Five pixels below a line's top is well inside its 19 pixels, so rounding cannot move the
    // point to the other line.
    const float line1 = 20.0f + 5.0f;
    const float line2 = 20.0f + kLineHeight + 5.0f;
    struct Case
    {
        Vector2f point;
        int index;
    };
    const Case cases[] = {
        {{-50.0f, line2}, 3}, // left of the second line: its first character
        {{500.0f, line1}, 2}, // right of the first line: its line feed
        {{500.0f, line2}, 5}, // right of the last line: the end of the text
        {{10.0f + Advance('a') + 1.0f, line1}, 1},
        {{10.0f, -100.0f}, 0}, // above the text
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetCharacterIndexAtPosition(*generator, rect, c.point), c.index)
            << "(" << c.point.x << ", " << c.point.y << ")";

    m_Settings.m_Anchor = kTextAnchorMiddleCenter;
    m_Settings.m_PixelCorrect = true;
    const Rectf odd(0.0f, 0.0f, 101.0f, 51.0f);
    const Vector2f centred = Generate("ab\ncd")->GetTextOffset(odd);
    // The x is 101 / 2 = 50.5, which becomes 51; the width of the text plays no part in it.
    EXPECT_EQ(centred, Vector2f(51.0f, 7.0f)) << "(51 - 38) / 2 = 6.5, on whole pixels";
}

// Four vertices per quad and 16-bit indices leave no room for this text: 16383 letters and the end
// would need 16384 × 4 = 65536 vertices. One letter is cut, which gives 16383 quads, 65532
// vertices and cursors 0 to 16382.
TEST_F(TextMeshGeneratorTest, TextsPastTheIndexLimitAreCutAndQueriesClampToTheCut)
{
    LogCapture log;
    const std::vector<uint16_t> text(16383, 'a');
    TextMeshGenerator* generator = Generate(text);
    EXPECT_EQ(CountMessages(log, "String too long for TextMeshGenerator. Cutting off characters."), 1);
    EXPECT_EQ(generator->GetMesh()->GetVertexCount(), 65532u);
    EXPECT_EQ(generator->GetCursorPositions().size(), 16383u);
    const Rectf origin;
    EXPECT_EQ(GetCursorPosition(*generator, origin, 16383), generator->GetCursorPositions()[16382]);
    // Asking again with the uncut text finds the same generator, so an overlong text is not built
    // anew for each request.
    EXPECT_EQ(Generate(text), generator) << "the whole text is the key";
}

TEST_F(TextMeshGeneratorTest, ARequestWithoutAFontUsesTheDefaultOrBuildsAnEmptyMesh)
{
    m_Settings.m_Font = nullptr;
    m_Services.m_DefaultFont = m_Font.get();
    EXPECT_EQ(Generate("ab")->GetFont(), m_Font.get());

    // Empties the cache so that "ab" is built again, this time with no font to fall back on.
    CleanupTextGenerators();
    m_Services.m_DefaultFont = nullptr;
    LogCapture log;
    TextMeshGenerator* empty = Generate("ab");
    // A different text needs a generator of its own, so this shows that the report is not repeated
    // for each one.
    Generate("another text");
    EXPECT_EQ(log.Entries().size(), 1u) << "reported once";
    EXPECT_EQ(empty->GetFont(), nullptr);
    const std::vector<Vector3f> vertices = Vertices(*empty);
    ASSERT_EQ(vertices.size(), 4u);
    // Without a font there is no ascent, so the vertices lie at the origin and not at the baseline
    // as they do for an empty text with a font.
    for (const Vector3f& v : vertices)
        EXPECT_EQ(v, Vector3f(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(TriangleIndexCount(*empty, -1), 0u);
    const Rectf rect(5.0f, 6.0f, 10.0f, 10.0f);
    EXPECT_EQ(GetCursorPosition(*empty, rect, 2), Vector2f(5.0f, 6.0f));
    EXPECT_EQ(GetCharacterIndexAtPosition(*empty, rect, Vector2f(50.0f, 50.0f)), 0);
}

// Texture-rebuilt callbacks that destroy the font they are told about, as a
// script may do with a font it made at run time.
class FontDestroyingServices : public MemoryTextureServices
{
public:
    // When armed, this leaves the caller with a dangling reference. Code that goes on after the
    // call has to find out first whether the font still exists.
    void InvokeTextureRebuilt(Font& font) override
    {
        ++m_ScriptCalls;
        if (m_Armed)
            DestroySingleObject(&font);
    }
    bool m_Armed = false; // loading tells scripts too
};

TEST_F(TextMeshGeneratorTest, AFontDestroyedByItsTextureRebuiltCallbackLeavesTheEmptyMesh)
{
    FontDestroyingServices services;
    SetFontServices(&services);
    // Made by hand and not held by a ScopedFont, because the callback destroys it during the test.
    Font* made = static_cast<Font*>(ProduceObject(Font::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    made->m_ConvertCase = Font::kDynamicConvertCase;
    LoadSans16(*made);
    const int32_t madeID = made->GetInstanceID();
    // Loading has already called the callback. The count restarts and the destruction is armed
    // after that, so the first call that follows comes from generating the text.
    services.m_ScriptCalls = 0;
    services.m_Armed = true;
    m_Settings.m_Font = made;
    m_Settings.m_FontSize = 40;

    // Every printable character at 40 pixels overflows the first texture.
    std::string printable;
    // From '!' to '~' this gives 94 characters.
    for (char c = '!'; c <= '~'; ++c)
        printable += c;
    const TextMeshGenerator* generator = Generate(printable.c_str());

    ASSERT_EQ(services.m_ScriptCalls, 1) << "the texture was not rebuilt";
    EXPECT_EQ(FindInObjectIDMap(madeID), nullptr);
    EXPECT_EQ(generator->GetFont(), nullptr);
    EXPECT_EQ(Vertices(*generator).size(), 4u);
    EXPECT_EQ(generator->GetTextRect().width, 0.0f);
    // The services object is local to this test, so the cache is emptied and the fixture's
    // services are installed again before it goes out of scope.
    CleanupTextGenerators();
    SetFontServices(&m_Services);
}

TEST_F(TextMeshGeneratorTest, SizeAndStyleOverridesOfAStaticFontWarnOncePerNewGenerator)
{
    ScopedFont fixed;
    fixed->m_FontSize = 16;
    fixed->m_LineSpacing = 19.0f;
    AddGlyph(*fixed, 'x', 10.0f);
    // The glyph was added directly, so the lookup has to be built again before the character can
    // be found.
    fixed->RebuildCharacterLookup();
    m_Settings.m_Font = fixed.get();
    m_Settings.m_FontSize = 40;
    LogCapture log;
    TextMeshGenerator* generator = Generate("x");
    // This request still asks for size 40. It has to come from the cache, since a new generator
    // would warn a second time.
    Generate("x");
    EXPECT_EQ(CountMessages(log, "Font size and style overrides are only supported for dynamic fonts."), 1);
    EXPECT_EQ(generator->GetFontSize(), 0);
    // The glyph keeps its own advance of 10; scaled from 16 to 40 it would be 25.
    EXPECT_EQ(generator->GetTextRect().width, 10.0f);
}

// The module's interface object reaches the cache, and the module hooks the
// release pass into the frame, empties the cache after scene loads and at
// shut-down, and after the graphics context goes.
TEST_F(TextMeshGeneratorTest, TheTextModuleWiresTheCacheIntoFrameAndSceneLoads)
{
    ModuleCallbackRegistry registry;
    RegisterTextModule(registry);
    // Registering just adds the callbacks. The module and its frame hook exist once the initialise
    // callbacks have run.
    registry.m_Initialize.Invoke();
    TextRenderingModule* module = TextRenderingModule::GetInstance();
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(GetPlayerLoopHooks().textUpdate, &CollectUnusedTextGenerators);

    const std::vector<uint16_t> text = Utf16("hook");
    TextMeshGenerator* generator = module->GetCachedTextGenerator(text.data(), text.size(), m_Settings);
    EXPECT_EQ(module->GetCursorPosition(*generator, Rectf(), 0), Vector2f(0.0f, 0.0f));
    GetGlobalCallbacks().m_SceneLoadOperationFinished.Invoke();
    EXPECT_EQ(GetCachedTextGeneratorCount(), 0u);

    // Each release path below starts from a newly filled cache, since a count of zero would prove
    // nothing if the cache were already empty.
    module->GetCachedTextGenerator(text.data(), text.size(), m_Settings);
    GetGlobalCallbacks().m_GraphicsContextChanged.Invoke(1, 8);
    EXPECT_EQ(GetCachedTextGeneratorCount(), 0u) << "a lost context takes the glyph textures";

    // Shutdown's object teardown reaches the module through the registry
    // and lets go of the cache while the fonts still exist.
    ASSERT_EQ(GetTextRenderingModule(), module);
    module->GetCachedTextGenerator(text.data(), text.size(), m_Settings);
    GetTextRenderingModule()->ReleaseFontData();
    EXPECT_EQ(GetCachedTextGeneratorCount(), 0u);

    module->GetCachedTextGenerator(text.data(), text.size(), m_Settings);
    // Cleanup has to undo all that initialising did: the instance, the registered interface, the
    // frame hook, the cached generators and the font services.
    registry.m_Cleanup.Invoke();
    EXPECT_EQ(TextRenderingModule::GetInstance(), nullptr);
    EXPECT_EQ(GetTextRenderingModule(), nullptr);
    EXPECT_EQ(GetCachedTextGeneratorCount(), 0u);
    EXPECT_EQ(GetPlayerLoopHooks().textUpdate, nullptr);
    EXPECT_EQ(&GetFontServices(), &m_Services) << "the module puts back the services it replaced";
}
} // namespace
} // namespace Nuvra::Testing
