// Fonts from scripts: glyph records before and after a request on a real
// dynamic font over the recording device, family names, the material, the
// texture-rebuilt notice reaching managed handlers, and calls through a
// destroyed font.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Text/Bindings/TextBindings.h"
#include "Runtime/Text/FontTextureServices.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Text/Font.h"
#include "Tests/Runtime/Scripting/CatchManaged.h"
#include "Tests/Runtime/Text/TextTestSupport.h"
#include "Tests/Runtime/Textures/TextureTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
using ManagedFont = NuvraEngine::Font;
using NuvraEngine::CharacterInfo;
using NuvraEngine::FontStyle;
using ScriptingTests::CatchManaged;
using ScriptingTests::RaisedException;

constexpr const char* kTestImage = "TextBindingTests.dll";

// The handlers are static methods with no test object to write to, so they log here. SetUp empties
// the list for each test.
std::vector<std::string> s_Events;

// Managed handlers of the rebuild notice; the static one tries to notify
// again from inside the notice, as a handler whose request rebuilds does.
class RebuildListener : public System::Object
{
    // Declares the class to the managed runtime. Together with the registration below, it lets
    // ScriptingClassFindMethod find the handlers by name.
    VORPEX_CLASS(RebuildListener, System::Object)
    static void OnTextureChanged(ManagedFont* font)
    {
        // The event carries the font's instance id, or 0 when the font is null.
        s_Events.push_back("static " + std::to_string(GetManagedInstanceID(font)));
        // Sends the notice again from inside itself. The tests expect a single "static" event, so
        // the nested notice must be dropped; otherwise this handler would call itself without end.
        // A null font has no native object and skips this.
        if (auto* native = static_cast<Font*>(GetCachedNativePointer(font)))
            InvokeTextureRebuiltInScripts(*native);
    }
    static void OnOwnCallback() { s_Events.push_back("own"); }
};
VORPEX_BEGIN_CLASS(RebuildListener, "Tests", "RebuildListener", kTestImage, kTypeAttributePublic)
    VORPEX_METHOD(OnTextureChanged)
    VORPEX_METHOD(OnOwnCallback)
VORPEX_END_CLASS()

ManagedFont* Wrap(Font& font)
{
    // Repeated calls for one font give the same wrapper, so a callback stored on it is still there
    // when the notice arrives.
    return static_cast<ManagedFont*>(GetOrCreateScriptingWrapper(&font));
}

// Installs its own font services for each test. m_Font is declared last and so is destroyed first,
// while the texture scope and the services still exist.
class FontBindingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The face state outlives a single test, so it is reset both before and after each one.
        ResetFaceState();
        m_PreviousServices = SetFontServices(&m_Services);
        s_Events.clear();
    }
    void TearDown() override
    {
        // The earlier services must be back before m_Services is destroyed with the fixture, or
        // the installed pointer would dangle.
        SetFontServices(m_PreviousServices);
        ResetFaceState();
    }

    // A dynamic DejaVu Sans font at 16 pixels over an Alpha8 texture.
    void LoadDynamicFont()
    {
        m_Font->SetName("Sans");
        m_Font->m_FontNames.emplace_back("DejaVu Sans");
        m_Font->m_FontSize = 16;
        m_Font->m_Ascent = 1.0f;
        m_Font->m_Texture = PPtr<Object>(m_Scope.Make("Font Texture"));
        ReadFontFile(*m_Font, "DejaVuSans.ttf");
        // Waking comes last because it works from the names, size, texture and file data set
        // above. For a dynamic font it also starts the texture over, which sends the rebuild
        // notice.
        m_Font->AwakeAfterLoad(kAwakeDefault);
    }

    TextureTestScope m_Scope{2, 16384};
    FontTextureServices m_Services;
    FontServices* m_PreviousServices = nullptr;
    ScopedFont m_Font{Font::kDynamicConvertCase};
};

TEST_F(FontBindingsTest, AGlyphIsReportedOnlyAfterItWasRequestedAtThatSizeAndStyle)
{
    LoadDynamicFont();
    ManagedFont* font = Wrap(*m_Font);

    // The record is filled with values no glyph would give, so the checks after the failed call
    // show that it leaves the caller's record alone.
    CharacterInfo info{};
    info.index = 77;
    info.width = 3.5f;
    info.size = 9;
    EXPECT_FALSE(font->GetCharacterInfo(u'W', info, 24, FontStyle::Normal));
    EXPECT_EQ(info.index, 77);
    EXPECT_EQ(info.width, 3.5f);
    EXPECT_EQ(info.size, 9);

    // The request names no style, and the glyphs are then found under Normal. Size and style are
    // part of what was asked for: 'W' at 24 does not answer for 30 or for Bold.
    font->RequestCharactersInTexture(Vorpex::NewString("Wave"), 24);
    ASSERT_TRUE(font->GetCharacterInfo(u'W', info, 24));
    EXPECT_EQ(info.index, 'W');
    EXPECT_EQ(info.size, 24);
    EXPECT_EQ(info.style, FontStyle::Normal);
    // The native record is read for the same character, size and style, to show that the binding
    // hands over rectangles and the flip flag unchanged.
    const FontCharacterRenderInfo glyph = m_Font->GetCharacterRenderInfo('W', 24, 0);
    EXPECT_EQ(info.uv.m_XMin, glyph.m_UV.x);
    EXPECT_EQ(info.uv.m_YMin, glyph.m_UV.y);
    EXPECT_EQ(info.uv.m_Width, glyph.m_UV.width);
    EXPECT_EQ(info.uv.m_Height, glyph.m_UV.height);
    EXPECT_EQ(info.vert.m_XMin, glyph.m_Vert.x);
    EXPECT_EQ(info.vert.m_Height, glyph.m_Vert.height);
    EXPECT_EQ(info.flipped, glyph.m_Flipped);
    EXPECT_GT(info.width, 0.0f);
    // The managed width is the advance to the next character, not the width of the glyph's
    // rectangle.
    EXPECT_EQ(info.width, m_Font->GetCharacterAdvance('W', 24, 0));
    EXPECT_GT(info.uv.m_Width, 0.0f) << "a visible glyph has texture space";

    // Other sizes, styles and characters were not asked for.
    EXPECT_FALSE(font->GetCharacterInfo(u'W', info, 30));
    EXPECT_FALSE(font->GetCharacterInfo(u'W', info, 24, FontStyle::Bold));
    EXPECT_FALSE(font->GetCharacterInfo(u'Z', info, 24));
    // After three failed lookups the record still holds the last glyph that was found.
    EXPECT_EQ(info.index, 'W');

    // A dynamic font can give any character from the space up, asked for or not.
    EXPECT_TRUE(font->HasCharacter(u'Z'));
    // The newline lies below the space character, so even a dynamic font does not offer it.
    EXPECT_FALSE(font->HasCharacter(u'\n'));
    // A null text asks for nothing and does not fail.
    font->RequestCharactersInTexture(nullptr);
}

TEST_F(FontBindingsTest, AStaticFontAnswersFromItsRecordsAtItsOwnSize)
{
    ScopedFont bitmap;
    AddGlyph(*bitmap, 'a', 10.0f);
    // The glyph was added straight to the font's records, so the lookup has to be rebuilt before
    // characters can be found.
    bitmap->RebuildCharacterLookup();
    ManagedFont* font = Wrap(*bitmap);
    EXPECT_TRUE(font->HasCharacter(u'a'));
    EXPECT_FALSE(font->HasCharacter(u'b'));
    CharacterInfo info{};
    // No size is passed: a static font answers at the size its records were made for, without a
    // request.
    ASSERT_TRUE(font->GetCharacterInfo(u'a', info));
    EXPECT_EQ(info.width, 10.0f);
    EXPECT_EQ(info.vert.m_YMin, 12.0f);
    // The rectangle starts at the top, 12, and its height is negative. The lower edge is therefore
    // 12 - 14 = -2, which get_minY returns.
    EXPECT_EQ(info.vert.m_Height, -14.0f);
    EXPECT_EQ(info.get_minY(), -2);
    EXPECT_EQ(info.get_maxX(), 10);
}

TEST_F(FontBindingsTest, FamilyNamesComeInOrderAndAFontWithoutNamesGivesAnEmptyArray)
{
    ScopedFont unnamed;
    System::ArrayOf<System::String*>* none = Wrap(*unnamed)->get_fontNames();
    // No names means an array of length 0, not null, so scripts can loop over the result without a
    // check.
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->GetLength(), 0);

    ScopedFont named;
    named->m_FontNames = {EngineString("DejaVu Sans"), EngineString("Liberation Sans")};
    System::ArrayOf<System::String*>* names = Wrap(*named)->get_fontNames();
    ASSERT_EQ(names->GetLength(), 2);
    EXPECT_STREQ(Vorpex::StringToUtf8((*names)[0]).c_str(), "DejaVu Sans");
    EXPECT_STREQ(Vorpex::StringToUtf8((*names)[1]).c_str(), "Liberation Sans");
}

TEST_F(FontBindingsTest, TheMaterialIsTheWrapperOfTheDefaultMaterialOrNull)
{
    ScopedFont font;
    EXPECT_EQ(Wrap(*font)->get_material(), nullptr);

    auto* material =
        static_cast<Material*>(ProduceObject(Material::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    font->m_DefaultMaterial = PPtr<Object>(material);
    NuvraEngine::Material* wrapper = Wrap(*font)->get_material();
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->GetScriptingClass(), NuvraEngine::Material::VorpexClass()) << "a managed Material";
    // The getter gives the wrapper that belongs to the native material. Asking twice returns the
    // same managed object, so scripts can compare materials by reference.
    EXPECT_EQ(wrapper, GetOrCreateScriptingWrapper(material));
    EXPECT_EQ(Wrap(*font)->get_material(), wrapper);
    // The font still refers to the material after this. The reference no longer resolves, and the
    // getter gives null instead of a wrapper for a dead object.
    DestroySingleObject(material);
    EXPECT_EQ(Wrap(*font)->get_material(), nullptr) << "a material that is gone does not resolve";
}

TEST_F(FontBindingsTest, ARebuiltTextureReachesTheStaticHandlersThenTheFontsOwnCallbackOnce)
{
    // The target is null because the handler is a static method; the last argument is the number
    // of parameters, 1 here and 0 for the font's own callback.
    auto* handler = static_cast<ManagedFont::TextureChangedHandler*>(
        Vorpex::NewDelegate(ManagedFont::TextureChangedHandler::VorpexClass(), nullptr,
                            ScriptingClassFindMethod(RebuildListener::VorpexClass(), "OnTextureChanged", 1)));
    // This list of handlers is static, shared by all fonts and not tied to the fixture. Each add
    // here needs its remove, or later tests would log events too.
    ManagedFont::add_textureChanged(handler);
    ManagedFont* font = Wrap(*m_Font);
    // Unlike the static list, this callback belongs to one wrapper. It has to be set before the
    // font is loaded, since loading already sends the notice.
    font->m_TextureChangedCallback = static_cast<ManagedFont::FontTextureChangedCallback*>(
        Vorpex::NewDelegate(ManagedFont::FontTextureChangedCallback::VorpexClass(), nullptr,
                            ScriptingClassFindMethod(RebuildListener::VorpexClass(), "OnOwnCallback", 0)));

    // A dynamic font woken after loading starts its texture over.
    LoadDynamicFont();
    const std::string id = std::to_string(m_Font->GetInstanceID());
    // The static handlers run first and the font's own callback after them, each once, although
    // the static handler notifies again.
    EXPECT_EQ(s_Events, (std::vector<std::string>{"static " + id, "own"}));

    // The same through the services' notice, now that nothing else runs.
    s_Events.clear();
    m_Services.InvokeTextureRebuilt(*m_Font);
    EXPECT_EQ(s_Events, (std::vector<std::string>{"static " + id, "own"}));

    ManagedFont::remove_textureChanged(handler);
    s_Events.clear();
    m_Services.InvokeTextureRebuilt(*m_Font);
    // With the static handler removed, the font's own callback still runs.
    EXPECT_EQ(s_Events, (std::vector<std::string>{"own"}));

    // A null font: the static handlers run, then the null reference is raised.
    ManagedFont::add_textureChanged(handler);
    s_Events.clear();
    // The static handlers get the null font and log id 0. The exception comes afterwards, when the
    // font's own callback is looked up.
    const RaisedException raised = CatchManaged([] { ManagedFont::InvokeTextureRebuilt_Internal(nullptr); });
    // Removed before the checks, so the static list is empty again for the wrong-type case below.
    ManagedFont::remove_textureChanged(handler);
    EXPECT_EQ(s_Events, (std::vector<std::string>{"static 0"}));
    EXPECT_EQ(raised.m_ClassName, "NullReferenceException");

    // A callback of another type is refused and the handlers stay as they were.
    auto* wrongType = reinterpret_cast<ManagedFont::TextureChangedHandler*>(font->m_TextureChangedCallback);
    EXPECT_EQ(CatchManaged([&] { ManagedFont::add_textureChanged(wrongType); }).m_ClassName, "InvalidCastException");
    EXPECT_EQ(ManagedFont::s_TextureChanged, nullptr);
}

TEST_F(FontBindingsTest, EveryCallThroughADestroyedFontRaisesANullReferenceWithAnEmptyMessage)
{
    // Made without the scoped helper because the test destroys the font itself. The wrapper stays
    // and has no native object behind it any more.
    auto* doomed = static_cast<Font*>(ProduceObject(Font::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ManagedFont* font = Wrap(*doomed);
    DestroySingleObject(doomed);

    CharacterInfo info{};
    // Each call is stored with its name, so a failure tells which binding it was. The lambdas hold
    // references to locals and must run before the test ends.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"get_material", [&] { font->get_material(); }},
        {"HasCharacter", [&] { font->HasCharacter(u'a'); }},
        {"get_fontNames", [&] { font->get_fontNames(); }},
        {"RequestCharactersInTexture", [&] { font->RequestCharactersInTexture(Vorpex::NewString("a")); }},
        {"GetCharacterInfo", [&] { font->GetCharacterInfo(u'a', info); }},
    };
    for (const auto& [name, call] : calls)
    {
        const RaisedException raised = CatchManaged(call);
        // The message is checked as well as the class: the exception comes with an empty text.
        EXPECT_TRUE(raised.m_WasRaised) << name;
        EXPECT_EQ(raised.m_ClassName, "NullReferenceException") << name;
        EXPECT_EQ(raised.m_Message, "") << name;
    }
}

TEST(UITextMaterialProperties, TheFivePropertyNamesAreInterned)
{
    const UITextMaterialPropertyIDs& ids = GetUITextMaterialPropertyIDs();
    // The registry is shared by the process, so it is created only if no earlier test did so.
    if (!IsShaderPropertyRegistryCreated())
        CreateShaderPropertyRegistry();
    EXPECT_STREQ(GetShaderPropertyName(ids.m_MainTex), "_MainTex");
    EXPECT_STREQ(GetShaderPropertyName(ids.m_AlphaTex), "_AlphaTex");
    EXPECT_STREQ(GetShaderPropertyName(ids.m_TextureSampleAdd), "_TextureSampleAdd");
    EXPECT_STREQ(GetShaderPropertyName(ids.m_UseClipRect), "_UseClipRect");
    EXPECT_STREQ(GetShaderPropertyName(ids.m_ClipRect), "_ClipRect");
}
} // namespace
} // namespace Nuvra::Testing

namespace Nuvra::Testing
{
namespace
{
TEST(ManagedCharacterInfo, IntegerMetricsTruncateAndFlippedGlyphsSwapOnlyTheOffDiagonalCorners)
{
    CharacterInfo info{};
    // The corners give minX 1, maxX 1 + 8 = 9, maxY 12 and minY 12 - 14 = -2.
    info.vert = NuvraEngine::Rect(1.0f, 12.0f, 8.0f, -14.0f);
    EXPECT_EQ(info.get_minX(), 1);
    EXPECT_EQ(info.get_maxX(), 9);
    EXPECT_EQ(info.get_maxY(), 12);
    EXPECT_EQ(info.get_minY(), -2);
    // The advance is cut toward zero, not rounded down: 7.9 gives 7, -0.5 gives 0 and -1.5 gives
    // -1, where rounding down would give -2.
    for (auto [width, advance] : {std::pair{7.9f, 7}, std::pair{-0.5f, 0}, std::pair{-1.5f, -1}})
    {
        info.width = width;
        EXPECT_EQ(info.get_advance(), advance) << width;
    }

    info.uv = NuvraEngine::Rect(0.25f, 0.5f, 0.125f, 0.0625f);
    // Comparing floats exactly works here because all the numbers are sums of powers of two, such
    // as 0.25 + 0.125 = 0.375.
    auto same = [](NuvraEngine::Vector2 a, float x, float y) { return a.x == x && a.y == y; };
    for (bool flipped : {false, true})
    {
        info.flipped = flipped;
        EXPECT_TRUE(same(info.get_uvBottomLeft(), 0.25f, 0.5f)) << flipped;
        EXPECT_TRUE(same(info.get_uvTopRight(), 0.375f, 0.5625f)) << flipped;
        // For a flipped glyph the bottom right and top left corners trade places: bottom right
        // moves from (0.375, 0.5) to (0.25, 0.5625). Bottom left and top right stay the same.
        EXPECT_TRUE(same(info.get_uvBottomRight(), flipped ? 0.25f : 0.375f, flipped ? 0.5625f : 0.5f)) << flipped;
        EXPECT_TRUE(same(info.get_uvTopLeft(), flipped ? 0.375f : 0.25f, flipped ? 0.5f : 0.5625f)) << flipped;
    }
}
} // namespace
} // namespace Nuvra::Testing
