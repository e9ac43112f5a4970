/*
 * Implements the widgets and receivers the toolkit tests put in their scenes, and registers them
 * as managed classes. The widgets produce simple geometry that can be worked out by hand, while
 * the receivers write what reaches them into static lists that a test reads afterwards. Some
 * callbacks also misbehave on purpose, by raising an exception or by changing the list that is
 * calling them. RegisterKiteTestClasses must run before the scripting runtime starts, as the test
 * environment does.
 */
#include "Tests/Kits/Kite/KiteTestClasses.h"

#include "Kits/Kite/Text/KiteText.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "Platform/Vorpex/ScriptingServices.h"
#include "ScriptingAPI/Platform/Input.h"

#include <algorithm>
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace KiteTests
{
// Static and only appended to here, so entries from one test are still present in the next unless
// the test clears them.
std::vector<std::string> BroadcastReceiver::s_Heard;
std::string BroadcastReceiver::s_ActOn;
std::function<void()> BroadcastReceiver::s_Action;
std::vector<std::string> CallbackReceiver::s_Calls;

namespace
{
std::string NameOf(NuvraEngine::Component* component)
{
    return Nuvra::Vorpex::StringToUtf8(component->get_gameObject()->get_name()).c_str();
}
} // namespace

void CallbackReceiver::Count()
{
    s_Calls.push_back(NameOf(this) + ".Count");
}

void CallbackReceiver::Fail()
{
    s_Calls.push_back(NameOf(this) + ".Fail");
    // The call is written down before the exception is raised, so a test can see that the callback
    // was reached.
    Nuvra::Vorpex::RaiseException(
        Nuvra::ScriptingClassFromName(Nuvra::ScriptingCoreLibraryImage(), "System", "InvalidOperationException"),
        "callback failed");
}

void CallbackReceiver::TakeNumber(int32_t value)
{
    s_Calls.push_back(NameOf(this) + ".TakeNumber " + std::to_string(value));
}

void CallbackReceiver::TakeText(System::String* value)
{
    s_Calls.push_back(NameOf(this) + ".TakeText " + Nuvra::Vorpex::StringToUtf8(value).c_str());
}

void CallbackReceiver::ChangeList()
{
    s_Calls.push_back(NameOf(this) + ".ChangeList");
    // Both edits are made on the list that may be running this very callback, which lets a test
    // check how the run copes with entries added and removed under it.
    Kite::EventDelegate::Add(list, extra, false);
    Kite::EventDelegate::Remove(list, removed);
}

int32_t TestLabel::GetCharacterAtPosition(NuvraEngine::Vector3 worldPosition, bool)
{
    const int32_t length = text != nullptr ? text->GetLength() : 0;
    // Only x counts, measured from the world origin. With 10 units a character, x = 25 gives index
    // 2; a negative x gives 0, and an x past the text gives its length.
    return std::clamp(static_cast<int32_t>(worldPosition.x / kAdvance), 0, length);
}

int32_t TestLabel::CharacterIndexForKey(int32_t currentIndex, int32_t key)
{
    const int32_t length = text != nullptr ? text->GetLength() : 0;
    // Integer division drops the column: index 6 with lines of 4 gives 6 / 4 * 4 = 4.
    const int32_t lineStart = currentIndex / kLineLength * kLineLength;
    switch (key)
    {
    case static_cast<int32_t>(NuvraEngine::KeyCode::UpArrow):
        // Moves a whole line back and stops at the start of the text: 6 goes to 2, and 2 goes to
        // 0.
        return std::max(0, currentIndex - kLineLength);
    case static_cast<int32_t>(NuvraEngine::KeyCode::DownArrow):
        // Moves a whole line on and stops at the end of the text: with 9 characters, 6 goes to 9
        // rather than 10.
        return std::min(length, currentIndex + kLineLength);
    case 278: // Home
        return lineStart;
    case 279: // End
        return std::min(length, lineStart + kLineLength);
    default:
        return currentIndex;
    }
}

void TestLabel::FillCaretAndSelection(int32_t start, int32_t end, Kite::KiteList<NuvraEngine::Vector3>* caret,
                                      Kite::KiteList<NuvraEngine::Vector3>* highlight, NuvraEngine::Color,
                                      NuvraEngine::Color)
{
    // The caret follows the end that moves, not the larger index: a selection from 5 to 2 puts it
    // at x = 20.
    const float x = end * kAdvance;
    caret->Add(NuvraEngine::Vector3(x, 0.0f, 0.0f));
    caret->Add(NuvraEngine::Vector3(x, 10.0f, 0.0f));
    caret->Add(NuvraEngine::Vector3(x + 1.0f, 10.0f, 0.0f));
    caret->Add(NuvraEngine::Vector3(x + 1.0f, 0.0f, 0.0f));
    // Without a highlight list, or with nothing selected, the caret is the only quad written.
    if (highlight == nullptr || start == end)
        return;
    // Ordered here because a selection may run backwards: from 5 to 2 still covers x = 20 to 50.
    const float from = std::min(start, end) * kAdvance, to = std::max(start, end) * kAdvance;
    highlight->Add(NuvraEngine::Vector3(from, 0.0f, 0.0f));
    highlight->Add(NuvraEngine::Vector3(from, 10.0f, 0.0f));
    highlight->Add(NuvraEngine::Vector3(to, 10.0f, 0.0f));
    highlight->Add(NuvraEngine::Vector3(to, 0.0f, 0.0f));
}

void QuadWidget::ManagedConstructor()
{
    Kite::ToolkitWidget::ManagedConstructor();
    // Set after the base constructor, so a new widget draws one quad unless the test asks for
    // another number.
    quads = 1;
}

void QuadWidget::OnFill(Kite::KiteList<NuvraEngine::Vector3>* verts, Kite::KiteList<NuvraEngine::Vector2>* uvs,
                        Kite::KiteList<NuvraEngine::Color32>* cols)
{
    ++fills;
    const NuvraEngine::Vector4 d = get_DrawingDimensions();
    const NuvraEngine::Color32 colour = get_DrawColor();
    // All the quads lie on the same rectangle, so the number changes the amount of geometry and
    // not its extent; zero leaves the lists untouched.
    for (int32_t q = 0; q < quads; ++q)
        AddQuad(verts, uvs, cols, d, NuvraEngine::Vector4(0.0f, 0.0f, 1.0f, 1.0f), colour);
}

NuvraEngine::Object* TextWidget::get_material()
{
    if (!NuvraEngine::Object::op_Implicit(font))
        return nullptr;
    return font->get_material();
}

void TextWidget::OnFill(Kite::KiteList<NuvraEngine::Vector3>* verts, Kite::KiteList<NuvraEngine::Vector2>* uvs,
                        Kite::KiteList<NuvraEngine::Color32>* cols)
{
    using Kite::KiteText;
    // The layout settings are static and shared by every user of KiteText. Each one this widget
    // relies on is therefore set on every fill, or values from an earlier layout would still
    // apply.
    KiteText::bitmapFont = nullptr;
    KiteText::dynamicFont = font;
    KiteText::fontSize = fontSize;
    KiteText::fontScale = 1.0f;
    KiteText::pixelDensity = 1.0f;
    KiteText::alignment = KiteText::kAlignLeft;
    KiteText::rectWidth = KiteText::regionWidth = width;
    KiteText::rectHeight = KiteText::regionHeight = height;
    KiteText::maxLines = 0;
    KiteText::spacingX = 0.0f;
    KiteText::spacingY = 0.0f;
    KiteText::encoding = true;
    KiteText::gradient = false;
    KiteText::premultiply = false;
    const NuvraEngine::Color32 drawColour = get_DrawColor();
    // The draw colour has byte channels while the tint takes floats, so 255 becomes 1.0 and 51
    // becomes 0.2.
    KiteText::tint = NuvraEngine::Color(drawColour.r / 255.0f, drawColour.g / 255.0f, drawColour.b / 255.0f,
                                        drawColour.a / 255.0f);
    KiteText::Update();
    System::String* wrapped = nullptr;
    KiteText::WrapText(text, wrapped, true);
    // The lists may already hold geometry, so the steps below touch only what Print adds from this
    // index on.
    const int32_t start = verts->get_Count();
    KiteText::Print(wrapped, verts, uvs, cols);
    KiteText::ClearFonts();

    // Layout space starts at the rectangle's top left.
    const NuvraEngine::Vector4 d = get_DrawingDimensions();
    // Adds the left edge d.x and the top edge d.w. With a left edge of -50 and a top of 20, a
    // vertex at (0, -10) lands at (-50, 10).
    for (int32_t i = start; i < verts->get_Count(); ++i)
        (*verts)[i] = NuvraEngine::Vector3((*verts)[i].x + d.x, (*verts)[i].y + d.w, 0.0f);
    if (!outline)
        return;
    // Each step copies the last set on top and turns the set below into a
    // black copy one unit off.
    const NuvraEngine::Vector2 offsets[] = {{1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}, {-1.0f, -1.0f}};
    int32_t from = start;
    for (const NuvraEngine::Vector2& offset : offsets)
    {
        // Fixed before the loop, because the loop itself makes the list grow. One glyph of 4
        // vertices at 0 to 3 is copied to 4 to 7, then 8 to 11, 12 to 15 and 16 to 19; the last
        // set keeps the colour and is drawn on top of the four black ones.
        const int32_t to = verts->get_Count();
        for (int32_t i = from; i < to; ++i)
        {
            // The copy has to come before the shift: the other way round, offsets would add up
            // from step to step and the top set would turn black.
            verts->Add((*verts)[i]);
            uvs->Add((*uvs)[i]);
            cols->Add((*cols)[i]);
            (*verts)[i] = NuvraEngine::Vector3((*verts)[i].x + offset.x, (*verts)[i].y + offset.y, 0.0f);
            (*cols)[i] = NuvraEngine::Color32(0, 0, 0, (*cols)[i].a);
        }
        from = to;
    }
}

void WidgetHooks::ShiftRight(Kite::ToolkitWidget*, int32_t bufferOffset, Kite::KiteList<NuvraEngine::Vector3>* verts,
                             Kite::KiteList<NuvraEngine::Vector2>*, Kite::KiteList<NuvraEngine::Color32>*)
{
    // Starts at the offset passed in, so vertices already in the buffer before it stay where they
    // are.
    for (int32_t i = bufferOffset; i < verts->get_Count(); ++i)
        (*verts)[i].x += kShift;
}

void BroadcastReceiver::OnKiteTest()
{
    std::string name = Nuvra::Vorpex::StringToUtf8(get_gameObject()->get_name()).c_str();
    s_Heard.push_back(name);
    if (name == s_ActOn && s_Action)
    {
        // Taken out and cleared before it runs, so a broadcast sent by the action cannot start it
        // again, and the action may store a new one. The explicit null is needed because a
        // moved-from std::function has no specified state.
        auto action = std::move(s_Action);
        s_Action = nullptr;
        action();
    }
}
} // namespace KiteTests

// These blocks list the members registered for each managed class. Run-time state such as the fill
// count is marked as not serialized, unlike the fields that describe the widget.
VORPEX_BEGIN_CLASS(KiteTests::QuadWidget, "KiteTests", "QuadWidget", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(texture, kFieldPublic)
    VORPEX_FIELD(quads, kFieldPublic)
    VORPEX_FIELD(fills, kFieldPublic | kFieldNotSerialized)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(KiteTests::TextWidget, "KiteTests", "TextWidget", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(font, kFieldPublic)
    VORPEX_FIELD(fontTexture, kFieldPublic)
    VORPEX_FIELD(text, kFieldPublic)
    VORPEX_FIELD(fontSize, kFieldPublic)
    VORPEX_FIELD(outline, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(KiteTests::WidgetHooks, "KiteTests", "WidgetHooks", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_METHOD(ShiftRight)
    VORPEX_METHOD(LeftOfOrigin)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(KiteTests::BroadcastReceiver, "KiteTests", "BroadcastReceiver", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(OnKiteTest)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(KiteTests::CallbackReceiver, "KiteTests", "CallbackReceiver", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(number, kFieldPublic)
    VORPEX_FIELD(text, kFieldPublic)
    VORPEX_FIELD(list, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(extra, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(removed, kFieldPublic | kFieldNotSerialized)
    VORPEX_METHOD(Count)
    VORPEX_METHOD(Fail)
    VORPEX_METHOD(TakeNumber)
    VORPEX_METHOD(TakeText)
    VORPEX_METHOD(ChangeList)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(KiteTests::TestLabel, "KiteTests", "TestLabel", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(text, kFieldPublic)
    VORPEX_IMPLEMENTS(Kite::IKiteTextTarget)
VORPEX_END_CLASS()

namespace Nuvra::KiteTests
{
// A new test class needs its line here as well as its own registration block above.
void RegisterKiteTestClasses()
{
    ::KiteTests::QuadWidget::VorpexClass();
    ::KiteTests::TextWidget::VorpexClass();
    ::KiteTests::WidgetHooks::VorpexClass();
    ::KiteTests::BroadcastReceiver::VorpexClass();
    ::KiteTests::CallbackReceiver::VorpexClass();
    ::KiteTests::TestLabel::VorpexClass();
}
} // namespace Nuvra::KiteTests
