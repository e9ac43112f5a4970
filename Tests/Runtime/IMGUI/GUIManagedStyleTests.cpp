// Contents, styles, states, offsets, skins and settings as scripts use them,
// checked against the native style records they wrap.

#include "Platform/Vorpex/Finalization.h"
#include "Platform/Vorpex/GarbageCollector.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/IMGUI/GUIRenderResources.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Text/Font.h"
#include "ScriptingAPI/GUI/Event.h"
#include "ScriptingAPI/GUI/GUIContent.h"
#include "ScriptingAPI/GUI/GUISkin.h"
#include "ScriptingAPI/GUI/GUIStyle.h"
#include "Tests/Runtime/IMGUI/IMGUITestSupport.h"
#include "Tests/Runtime/Scripting/CatchManaged.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

namespace Nuvra::IMGUITests
{
namespace
{
using NuvraEngine::GUIContent;
using NuvraEngine::GUISkin;
using ManagedStyle = NuvraEngine::GUIStyle;
using ManagedOffset = NuvraEngine::RectOffset;
using ManagedState = NuvraEngine::GUIStyleState;
using NuvraEngine::Rect;
using NuvraEngine::Vector2;
using ScriptingTests::CatchManaged;

using ManagedStyleTest = GUIPassTest;

// Checks the managed GUI classes by acting on one side and looking at the other: a value set
// through a wrapper must appear in the native record, and a value written into the record must be
// seen by the wrapper. A style owns its record, while the states it hands out are views into slots
// of that record and hold on to the style to keep it alive; a state made on its own has a record
// of its own. The skin tests build on this with lookup by name, and with the current skin and
// default font, which are shared by the whole module. Refused input is checked by the exception or
// log entry it causes.
GUIStyle& Record(ManagedStyle* style)
{
    return *static_cast<GUIStyle*>(style->m_NativeHandle);
}

// For a state taken from a style this reference lies inside the style's record, so a write through
// it changes the style.
GUIStyleState& Record(ManagedState* state)
{
    return *static_cast<GUIStyleState*>(state->m_NativeHandle);
}

bool SameRect(const Rect& rect, float x, float y, float width, float height)
{
    // Exact comparison is enough, since the expected numbers are small whole values that a float
    // holds without error.
    return rect.m_XMin == x && rect.m_YMin == y && rect.m_Width == width && rect.m_Height == height;
}

// Both calls return the same object, so a second call overwrites the text for anyone still holding
// the first result. A temporary content must be used up before the next one is asked for.
TEST_F(ManagedStyleTest, TheTemporaryContentIsOneObjectThatTheEndOfAPassEmpties)
{
    GUIContent* first = GUIContent::Temporary(Vorpex::NewString("first"));
    GUIContent* second = GUIContent::Temporary(Vorpex::NewString("second"));
    EXPECT_EQ(first, second);
    EXPECT_EQ(Vorpex::StringToUtf8(first->get_text()), "second");
    GUIContent::ResetTemporaries();
    // The text goes back to null but the tooltip to an empty string, so the two need different
    // checks.
    EXPECT_EQ(first->get_text(), nullptr);
    EXPECT_EQ(Vorpex::StringToUtf8(first->get_tooltip()), "");
    // The cast selects the constructor that copies another content; a bare nullptr does not say
    // which one is meant.
    EXPECT_EQ(CatchManaged([] { GUIContent::New(static_cast<GUIContent*>(nullptr)); }).m_ClassName,
              "NullReferenceException");
}

TEST_F(ManagedStyleTest, ANewStyleHasTheDefaultsAndItsStateAndOffsetViewsReachTheirOwnSlots)
{
    ManagedStyle* style = Vorpex::New<ManagedStyle>();
    EXPECT_TRUE(style->get_richText());
    EXPECT_TRUE(style->get_stretchWidth());
    EXPECT_FALSE(style->get_stretchHeight());
    EXPECT_FALSE(style->get_wordWrap());
    EXPECT_EQ(Vorpex::StringToUtf8(style->get_name()), "");
    // The loop goes over the record's own array, so a default missing in one of the rarer states
    // shows up as well.
    for (const GUIStyleState& state : Record(style).m_States)
        EXPECT_EQ(state.m_TextColor, ColorRGBA(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(style->get_padding()->get_horizontal(), 0);

    // The same wrapper every time; setting copies into the slot it shows.
    ManagedState* normal = style->get_normal();
    EXPECT_EQ(style->get_normal(), normal);
    ManagedStyle* other = Vorpex::New<ManagedStyle>();
    other->get_normal()->set_textColor(NuvraEngine::Color(0.25f, 0.5f, 0.75f, 1.0f));
    // The background is written into the record and not through the wrapper. Finding 77 in the
    // other style then proves that the setter copies more than the text colour.
    Record(other).m_States[0].m_Background = 77;
    style->set_normal(other->get_normal());
    // Assigning a state copies its values and leaves the wrapper in place, so a script that kept
    // the earlier object sees the new colour.
    EXPECT_EQ(style->get_normal(), normal);
    EXPECT_EQ(Record(normal).m_TextColor, ColorRGBA(0.25f, 0.5f, 0.75f, 1.0f));
    EXPECT_EQ(Record(normal).m_Background, 77);
    EXPECT_EQ(CatchManaged([&] { style->set_normal(nullptr); }).m_ClassName, "NullReferenceException");

    // Margin and padding are declared the other way round from the record.
    style->get_margin()->set_left(3);
    style->get_padding()->set_left(5);
    // The offsets are checked through the record's named getters with two different values, so
    // views connected to each other's slot would be noticed.
    EXPECT_EQ(Record(style).GetMargin().left, 3);
    EXPECT_EQ(Record(style).GetPadding().left, 5);
    style->set_border(ManagedOffset::New(1, 2, 3, 4));
    // The arguments run left, right, top, bottom, so the last one is the bottom.
    EXPECT_EQ(Record(style).GetBorder().bottom, 4);

    // A copy takes every field, the name included; a missing source keeps nothing.
    style->set_name(Vorpex::NewString("panel"));
    ManagedStyle* copy = ManagedStyle::New(style);
    EXPECT_EQ(Vorpex::StringToUtf8(copy->get_name()), "panel");
    EXPECT_EQ(Record(copy).GetMargin().left, 3);
    // Allocated without running a constructor, so the object has no record yet. The refused copy
    // must leave it that way and not half made.
    ManagedStyle* refused = static_cast<ManagedStyle*>(Vorpex::AllocateObject(ManagedStyle::VorpexClass()));
    EXPECT_EQ(CatchManaged([&] { refused->InitCopy(nullptr); }).m_Message, "GetRef");
    EXPECT_EQ(refused->m_NativeHandle, nullptr);

    // Regression: slot indexes and record pointers from scripts are checked
    // instead of reaching memory outside the record.
    EXPECT_EQ(CatchManaged([&] { style->GetStyleStatePtr(8); }).m_ClassName, "IndexOutOfRangeException");
    EXPECT_EQ(CatchManaged([&] { style->AssignRectOffset(-1, style->GetRectOffsetPtr(0)); }).m_ClassName,
              "IndexOutOfRangeException");
    EXPECT_EQ(CatchManaged([] { ManagedStyle::Internal_GetLineHeight(nullptr); }).m_Message, "GetRef");
}

// The padding is added first and the sum rounded up: 10.2 + 1 + 2 = 13.2 becomes 14. The height
// has no padding and stays 5. A fixed width replaces the result altogether, so it is 30 and not
// 33.
TEST_F(ManagedStyleTest, PaddingIsAddedToAContentSizeUnlessASizeIsFixed)
{
    ManagedStyle* style = Vorpex::New<ManagedStyle>();
    style->get_padding()->set_left(1);
    style->get_padding()->set_right(2);
    Vector2 size = style->CalcSizeWithPadding(Vector2(10.2f, 5.0f));
    EXPECT_EQ(size.x, 14.0f);
    EXPECT_EQ(size.y, 5.0f);
    style->set_fixedWidth(30.0f);
    EXPECT_EQ(style->CalcSizeWithPadding(Vector2(10.2f, 5.0f)).x, 30.0f);

    // Height follows width only when text can wrap. Without word wrap, or when only the image is
    // drawn, the answer is false.
    EXPECT_FALSE(style->get_heightDependsOnWidth());
    style->set_wordWrap(true);
    EXPECT_TRUE(style->get_heightDependsOnWidth());
    style->set_imagePosition(NuvraEngine::ImagePosition::ImageOnly);
    EXPECT_FALSE(style->get_heightDependsOnWidth());
}

TEST_F(ManagedStyleTest, TheLineHeightRoundsHalvesToEven)
{
    Font* font = static_cast<Font*>(ProduceObject(ClassIDs::Font, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_NE(font, nullptr);
    font->m_FontSize = 20;
    ManagedStyle* style = Vorpex::New<ManagedStyle>();
    style->set_font(static_cast<NuvraEngine::Font*>(GetOrCreateScriptingWrapper(font)));
    style->set_fontSize(10);
    for (auto [spacing, rounded] : {std::pair{25.0f, 12.0f}, std::pair{27.0f, 14.0f}})
    {
        font->m_LineSpacing = spacing; // 10 x spacing / 20: 12.5, then 13.5
        EXPECT_EQ(style->get_lineHeight(), rounded) << spacing;
    }
    // The getter has to return the very wrapper that belongs to the native font, not a second one
    // for the same object.
    EXPECT_EQ(style->get_font(), GetOrCreateScriptingWrapper(font));
    DestroySingleObject(font);
}

TEST_F(ManagedStyleTest, RemovingOffsetsShrinksARectangleEdgeByEdge)
{
    ManagedOffset* fresh = Vorpex::New<ManagedOffset>();
    EXPECT_EQ(fresh->get_horizontal(), 0);
    EXPECT_EQ(fresh->get_vertical(), 0);
    // Left and top move the corner, and each pair shrinks its side: x = 1, y = 3, width 10 - 1 - 2
    // = 7, height 10 - 3 - 4 = 3. In the next case 100 - 2 - 3 = 95 and 50 - 4 - 5 = 41.
    EXPECT_TRUE(SameRect(ManagedOffset::New(1, 2, 3, 4)->Remove(Rect(0.0f, 0.0f, 10.0f, 10.0f)), 1, 3, 7, 3));
    EXPECT_TRUE(
        SameRect(ManagedOffset::New(2, 3, 4, 5)->Remove(Rect(10.0f, 20.0f, 100.0f, 50.0f)), 12, 24, 95, 41));
    // An offset whose constructor did not run has no record, and reading it must raise instead of
    // following a null pointer.
    ManagedOffset* bare = static_cast<ManagedOffset*>(Vorpex::AllocateObject(ManagedOffset::VorpexClass()));
    EXPECT_EQ(CatchManaged([&] { bare->get_left(); }).m_Message, "GetRef");
}

// Made in a frame of its own so that nothing on the test's stack refers to the style.
[[gnu::noinline]] ManagedState* StateOfAStyleNobodyKeeps()
{
    ManagedStyle* style = Vorpex::New<ManagedStyle>();
    // Only the state leaves this function. Whether the style lives on depends solely on the
    // reference that the state holds.
    return style->get_hover();
}

TEST_F(ManagedStyleTest, AStateKeepsItsStyleAndItsRecordAlive)
{
    // Regression: a state points into its style's record, so the style's
    // finaliser must not run while the state is reachable.
    ManagedState* state = StateOfAStyleNobodyKeeps();
    // Finalisers run separately from the collection that finds an object unreachable, so the two
    // alternate. A style that was not held would lose its record here.
    for (int i = 0; i < 3; ++i)
    {
        Vorpex::CollectGarbage();
        Vorpex::RunPendingFinalizers();
    }
    ASSERT_NE(state->m_SourceStyle, nullptr);
    ASSERT_NE(state->m_SourceStyle->m_NativeHandle, nullptr);
    state->set_textColor(NuvraEngine::Color(1.0f, 0.0f, 0.0f, 1.0f));
    // Read through the style's record and not through the state, to show that the colour arrived
    // in the hover slot.
    EXPECT_EQ(Record(state->m_SourceStyle).m_States[GUIStyle::kHover].m_TextColor, ColorRGBA(1.0f, 0.0f, 0.0f, 1.0f));
    // Views never free; a standalone state frees its own record once.
    state->Cleanup();
    // A state that names a source style borrows its memory, so its Cleanup leaves the pointer
    // alone. Freeing it would release the middle of the style's record.
    EXPECT_NE(state->m_NativeHandle, nullptr);
    ManagedState* own = Vorpex::New<ManagedState>();
    own->Cleanup();
    EXPECT_EQ(own->m_NativeHandle, nullptr);
}

// The drawing takes place inside a probe during a repaint, because Draw needs a pass under way.
// The cast picks the overload that takes a content, and the log capture starts before the repaint
// so that the warning is caught.
TEST_F(ManagedStyleTest, ANullContentIsDrawnEmptyWithAWarning)
{
    AddProbe(1, false);
    SetProbeAction(1, [](GUIState& state, GUIProbe&) {
        if (state.m_Event->GetType() == kGUIEventRepaint)
            Vorpex::New<ManagedStyle>()->Draw(Rect(0.0f, 0.0f, 10.0f, 10.0f), static_cast<GUIContent*>(nullptr),
                                               false, false, false, false);
    });
    LogCapture log;
    GUIManager::RepaintDisplay(0);
    ASSERT_FALSE(log.Entries().empty());
    EXPECT_EQ(log.Entries()[0].m_Message, "GUIContent is null. Use GUIContent.none.");
}

TEST_F(ManagedStyleTest, ASkinCachesItsStylesByNameInAnyCase)
{
    GUISkin* skin = NuvraEngine::ScriptableObject::CreateInstance<GUISkin>();
    ASSERT_NE(skin, nullptr);
    ASSERT_EQ(skin->get_customStyles()->GetLength(), 1);
    // The skin already has one custom style, yet the cache counts only the built-in ones.
    EXPECT_EQ(skin->GetCachedStyles()->GetCount(), GUISkin::kBuiltinStyleCount);
    ManagedStyle* builtinBox = skin->get_box();
    EXPECT_EQ(skin->FindStyle(Vorpex::NewString("BOX")), builtinBox);
    // The stored name is in lower case although the lookup used capitals; the comparison ignores
    // case and leaves the name as it is.
    EXPECT_EQ(Vorpex::StringToUtf8(builtinBox->get_name()), "box");

    // A custom style named like a built-in one, in other letters, takes its place in the cache.
    ManagedStyle* custom = Vorpex::New<ManagedStyle>();
    custom->set_name(Vorpex::NewString("Box"));
    System::ArrayOf<ManagedStyle*>* customs = Vorpex::NewArray<ManagedStyle*>(1);
    (*customs)[0] = custom;
    skin->set_customStyles(customs);
    // The cache and the skin's own property now differ on purpose: a lookup by name finds the
    // custom style, while get_box still returns the built-in one. The count stays the same because
    // the entry was replaced and not added.
    EXPECT_EQ(skin->FindStyle(Vorpex::NewString("box")), custom);
    EXPECT_EQ(skin->get_box(), builtinBox);
    EXPECT_EQ(skin->GetCachedStyles()->GetCount(), GUISkin::kBuiltinStyleCount);
    // FindStyle reports a missing name with a plain null. GetStyle, used below, puts the error
    // style in its place.
    EXPECT_EQ(skin->FindStyle(Vorpex::NewString("nothing")), nullptr);

    // A name that is not there, during a repaint: the red error style, with a warning.
    NuvraEngine::Event::Internal_MakeMasterEventCurrent(0);
    NuvraEngine::Event::get_current()->set_type(NuvraEngine::EventType::Repaint);
    LogCapture log;
    ManagedStyle* error = skin->GetStyle(Vorpex::NewString("nothing"));
    EXPECT_EQ(error, GUISkin::get_error());
    EXPECT_TRUE(error->get_stretchHeight());
    EXPECT_EQ(Record(error).m_States[GUIStyle::kNormal].m_TextColor, ColorRGBA(1.0f, 0.0f, 0.0f, 1.0f));
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_LogType, kLogTypeWarning);
    EXPECT_NE(log.Entries()[0].m_Message.find("nothing"), std::string::npos);
}

TEST_F(ManagedStyleTest, AStyleNameConvertsThroughTheCurrentSkinOrToTheErrorStyle)
{
    GUISkin* previous = GUISkin::s_Current;
    // The current skin is a static shared with other tests, so the previous one is kept here and
    // put back at the end.
    GUISkin::s_Current = nullptr;
    {
        LogCapture log;
        // With no current skin there is nothing to search, and that is logged as an error. A name
        // missing from an existing skin only gives a warning.
        EXPECT_EQ(ManagedStyle::op_Implicit(Vorpex::NewString("label")), GUISkin::get_error());
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].m_LogType, kLogTypeError);
    }
    GUISkin* skin = NuvraEngine::ScriptableObject::CreateInstance<GUISkin>();
    skin->MakeCurrent();
    // The conversion uses the same lookup as the skin, so "Label" finds the built-in label
    // whatever its case.
    EXPECT_EQ(ManagedStyle::op_Implicit(Vorpex::NewString("Label")), skin->get_label());
    GUISkin::s_Current = previous;
}

TEST_F(ManagedStyleTest, AReadStyleGetsViewsOfAllEightStates)
{
    ManagedStyle* style = Vorpex::New<ManagedStyle>();
    Record(style).m_States[GUIStyle::kOnFocused].m_TextColor = ColorRGBA(0.0f, 1.0f, 0.0f, 1.0f);
    style->InternalOnAfterDeserialize();
    // The order must match the record's state indexes, because the loop compares each view with
    // the slot of the same number.
    ManagedState* views[] = {style->m_Normal,   style->m_Hover,   style->m_Active,   style->m_Focused,
                             style->m_OnNormal, style->m_OnHover, style->m_OnActive, style->m_OnFocused};
    for (int index = 0; index < GUIStyle::kStateCount; ++index)
    {
        ASSERT_NE(views[index], nullptr) << index;
        EXPECT_EQ(views[index]->m_SourceStyle, style) << index;
        // Comparing addresses shows that the view points into the style's own record and not at a
        // copy of the state.
        EXPECT_EQ(views[index]->m_NativeHandle, &Record(style).m_States[index]) << index;
    }
    // The getter must hand out the view that reading the style created, not make another.
    EXPECT_EQ(style->get_onFocused(), views[GUIStyle::kOnFocused]);
}

TEST_F(ManagedStyleTest, SettingsFallBackToThePlatformFlashSpeed)
{
    NuvraEngine::GUISettings* settings = Vorpex::New<NuvraEngine::GUISettings>();
    EXPECT_EQ(settings->get_cursorFlashSpeed(), 2.0f);
    settings->m_CursorFlashSpeed = 0.0f;
    // A speed of 0 is a setting in its own right and must not fall back to the platform's 2.
    EXPECT_EQ(settings->get_cursorFlashSpeed(), 0.0f);
    EXPECT_TRUE(settings->get_doubleClickSelectsWord());
}

TEST_F(ManagedStyleTest, TheCurrentSkinsFontIsTheModulesDefaultFontAtOnce)
{
    Font* font = static_cast<Font*>(ProduceObject(ClassIDs::Font, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_NE(font, nullptr);
    auto* managedFont = static_cast<NuvraEngine::Font*>(GetOrCreateScriptingWrapper(font));
    GUISkin* current = NuvraEngine::ScriptableObject::CreateInstance<GUISkin>();
    GUISkin* other = NuvraEngine::ScriptableObject::CreateInstance<GUISkin>();
    current->MakeCurrent();
    // Only the current skin may change the module's default font, so setting one on the other skin
    // leaves it null.
    other->set_font(managedFont);
    EXPECT_EQ(GetGUIScriptDefaultFont(), nullptr);
    current->set_font(managedFont);
    EXPECT_EQ(GetGUIScriptDefaultFont(), font);
    // Clearing the skin's font clears the default at once. This happens before the font is
    // destroyed, so the module is not left pointing at it.
    current->set_font(nullptr);
    EXPECT_EQ(GetGUIScriptDefaultFont(), nullptr);
    DestroySingleObject(font);
}
} // namespace
} // namespace Nuvra::IMGUITests
