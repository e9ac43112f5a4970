// The text editor behind text fields as scripts drive it: the word finders,
// deletion and the clamped indexes, focus inside a caret move, graphical up
// and down over a font of 10-point letters (lines 20 apart), mouse drags by
// whole words, the system copy buffer, scrolling, drawing with a
// composition text, and the key-binding table.

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Core/Utilities/SystemCopyBuffer.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Player/Bindings/PlayerBindings.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "ScriptingAPI/GUI/Event.h"
#include "ScriptingAPI/GUI/GUIContent.h"
#include "ScriptingAPI/GUI/GUIStyle.h"
#include "ScriptingAPI/GUI/GUIUtility.h"
#include "ScriptingAPI/GUI/TextEditState.h"
#include "Tests/Runtime/IMGUI/GUITestText.h"
#include "Tests/Runtime/IMGUI/IMGUITestSupport.h"
#include "Tests/Runtime/Scripting/CatchManaged.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/GraphicsFakes.h"

#include <gtest/gtest.h>

#include <string>

namespace Nuvra::IMGUITests
{
namespace
{
using NuvraEngine::EditOperation;
using NuvraEngine::Event;
using NuvraEngine::EventModifiers;
using NuvraEngine::GUIUtility;
using NuvraEngine::Rect;
using NuvraEngine::TextEditState;
using NuvraEngine::Vector2;
using ScriptingTests::CatchManaged;

// The editor reads the platform, the system and the composition text
// through the player's internal calls.
class PlayerServicesEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        InstallPlayerBindings();
        RegisterAllInternalCalls();
    }
};
::testing::Environment* const s_PlayerServices = ::testing::AddGlobalTestEnvironment(new PlayerServicesEnvironment);

std::string Text(TextEditState* editor)
{
    return Vorpex::StringToUtf8(editor->get_text()).c_str();
}

class TextEditTest : public GUIPassTest
{
protected:
    void SetUp() override
    {
        GUIPassTest::SetUp();
        Font* font = m_Text.Start();
        m_Style = Vorpex::New<NuvraEngine::GUIStyle>();
        m_Style->set_font(static_cast<NuvraEngine::Font*>(GetOrCreateScriptingWrapper(font)));
        SetSystemCopyBuffer("");
    }
    void TearDown() override
    {
        m_Text.Stop();
        GUIPassTest::TearDown();
    }

    // An editor over the text with the caret and anchor placed, laid out in
    // a 500 x 200 area with the test font.
    TextEditState* Editor(const char* text, int32_t caret = 0, int32_t anchor = -1, bool multiline = false)
    {
        TextEditState* editor = Vorpex::New<TextEditState>();
        editor->m_Style = m_Style;
        editor->m_Multiline = multiline;
        editor->set_text(Vorpex::NewString(text));
        editor->set_area(Rect(0.0f, 0.0f, 500.0f, 200.0f));
        editor->set_caretIndex(caret);
        editor->set_anchorIndex(anchor < 0 ? caret : anchor);
        return editor;
    }

    ScopedRecordingDevice m_Device;
    GUITestText m_Text;
    NuvraEngine::GUIStyle* m_Style = nullptr;
};

TEST_F(TextEditTest, WordFindersFollowTheCharacterClasses)
{
    enum Finder
    {
        kNext,
        kPrevious,
        kStartBackward,
        kEndForward
    };
    const struct
    {
        const char* m_Text;
        Finder m_Finder;
        int32_t m_From;
        int32_t m_Expected;
    } cases[] = {
        {"foo bar", kNext, 3, 4},          // on the space: past it
        {"foo bar", kNext, 0, 4},          // the run, then the space
        {"foo, bar", kPrevious, 5, 3},     // the comma run
        {"foo, bar", kStartBackward, 5, 0}, // punctuation is skipped to the word
        {"don't", kNext, 0, 5},            // the apostrophe is a letter
        {"don't", kPrevious, 5, 0},
        {"don't", kStartBackward, 5, 0},
        {"don't", kEndForward, 0, 5},
        {"a\rb", kNext, 1, 1},             // a start on CR does not move
        {"ab\tc", kNext, 0, 2},            // a run stops before a tab
        {"ab\tc", kNext, 2, 3},            // a tab is stepped over alone
        {"a\n\nb", kNext, 1, 2},           // so is LF
        {"ab  \ncd", kNext, 0, 5},         // spaces then any white space
        {"ab  cd", kPrevious, 4, 0},       // spaces before the caret are skipped
        {",x", kStartBackward, 1, 1},      // index 0 is never tested
        {"foo", kNext, 3, 3},
        {"foo", kPrevious, 0, 0},
        {"foo", kNext, 99, 3},             // indexes outside the text start at its end
        {"foo", kStartBackward, 99, 0},
        {"foo", kPrevious, -4, 0},
    };
    for (const auto& c : cases)
    {
        TextEditState* editor = Editor(c.m_Text);
        int32_t result = -1;
        switch (c.m_Finder)
        {
        case kNext: result = editor->FindNextWordStart(c.m_From); break;
        case kPrevious: result = editor->FindPreviousWordStart(c.m_From); break;
        case kStartBackward: result = editor->FindWordStartBackward(c.m_From); break;
        case kEndForward: result = editor->FindWordEndForward(c.m_From); break;
        }
        EXPECT_EQ(result, c.m_Expected) << c.m_Text << " finder " << c.m_Finder << " from " << c.m_From;
    }
    // Letters of other scripts are letters; a sign is not.
    EXPECT_EQ(TextEditState::ClassifyCharacter(u'\u00e9'), 0);
    EXPECT_EQ(TextEditState::ClassifyCharacter(u'\u0669'), 0); // Arabic-Indic digit nine
    EXPECT_EQ(TextEditState::ClassifyCharacter(u'\u00a0'), 3); // no-break space
    EXPECT_EQ(TextEditState::ClassifyCharacter(u'+'), 1);
}

TEST_F(TextEditTest, DeletingWordsAndLinesReportsWhetherTheTextChanged)
{
    // On a CR the finder does not move, so nothing goes, yet the call says it did.
    TextEditState* onReturn = Editor("a\rb", 1);
    EXPECT_TRUE(onReturn->DeleteWordForward());
    EXPECT_EQ(Text(onReturn), "a\rb");
    onReturn->set_caretIndex(3);
    onReturn->set_anchorIndex(3);
    EXPECT_FALSE(onReturn->DeleteWordForward());

    TextEditState* words = Editor("foo bar baz", 4);
    EXPECT_TRUE(words->DeleteWordForward());
    EXPECT_EQ(Text(words), "foo baz");
    EXPECT_EQ(words->get_caretIndex(), 4);
    EXPECT_TRUE(words->DeleteWordBackward());
    EXPECT_EQ(Text(words), "baz");
    EXPECT_EQ(words->get_caretIndex(), 0);
    EXPECT_FALSE(words->DeleteWordBackward());
    EXPECT_FALSE(words->DeleteBackward());

    TextEditState* lines = Editor("ab\ncd", 5);
    EXPECT_TRUE(lines->DeleteToLineStart());
    EXPECT_EQ(Text(lines), "ab\n");
    EXPECT_EQ(lines->get_caretIndex(), 3);
    EXPECT_FALSE(lines->DeleteToLineStart());

    // A selection goes first, whatever the operation.
    TextEditState* selected = Editor("abcdef", 4, 1);
    EXPECT_TRUE(selected->DeleteForward());
    EXPECT_EQ(Text(selected), "aef");
    EXPECT_EQ(selected->get_caretIndex(), 1);
    EXPECT_EQ(selected->get_anchorIndex(), 1);
}

TEST_F(TextEditTest, IndexesStayInsideTheTextAndOnlyACaretChangeAsksForReveal)
{
    TextEditState* editor = Editor("abcdef");
    editor->m_Reveal = false;
    editor->set_caretIndex(-5);
    EXPECT_EQ(editor->get_caretIndex(), 0);
    EXPECT_FALSE(editor->m_Reveal) << "clamped to where it was";
    editor->set_anchorIndex(99);
    EXPECT_EQ(editor->get_anchorIndex(), 6);
    editor->set_caretIndex(99);
    EXPECT_EQ(editor->get_caretIndex(), 6);
    EXPECT_TRUE(editor->m_Reveal);

    editor->m_Reveal = false;
    editor->set_text(Vorpex::NewString("ab"));
    EXPECT_EQ(editor->get_caretIndex(), 2);
    EXPECT_EQ(editor->get_anchorIndex(), 2);
    EXPECT_FALSE(editor->m_Reveal);
}

TEST_F(TextEditTest, ReplacingWithNullRaisesAfterTheSelectionWent)
{
    TextEditState* editor = Editor("abcdef", 1, 4);
    EXPECT_EQ(CatchManaged([&] { editor->ReplaceSelectedText(nullptr); }).m_ClassName, "ArgumentNullException");
    EXPECT_EQ(Text(editor), "aef");
    EXPECT_EQ(editor->get_caretIndex(), 1);

    editor->ReplaceSelectedText(Vorpex::NewString("XY"));
    EXPECT_EQ(Text(editor), "aXYef");
    EXPECT_EQ(editor->get_caretIndex(), 3);
    EXPECT_EQ(editor->get_anchorIndex(), 3);
}

TEST_F(TextEditTest, MovingRightAtTheEndGainsFocusInsideTheMove)
{
    const int32_t control = 7;
    for (bool multiline : {false, true})
    {
        TextEditState* editor = Editor("abc", 3, 3, multiline);
        editor->m_ControlId = control;

        // Without the keyboard control the caret stays at the end.
        GUIUtility::set_keyboardControl(0);
        editor->MoveCaretRight();
        EXPECT_EQ(editor->get_caretIndex(), 3);
        EXPECT_EQ(editor->get_anchorIndex(), 3);
        EXPECT_FALSE(editor->m_Focused);

        // With it, the focus gain selects (or goes to 0) between the caret's
        // and the anchor's move, and anchor = caret leaves both at 0.
        GUIUtility::set_keyboardControl(control);
        editor->MoveCaretRight();
        EXPECT_TRUE(editor->m_Focused) << multiline;
        EXPECT_EQ(editor->get_caretIndex(), 0) << multiline;
        EXPECT_EQ(editor->get_anchorIndex(), 0) << multiline;

        // Losing the keyboard control drops the focus and the scroll.
        editor->m_Scroll = Vector2(4.0f, 4.0f);
        GUIUtility::set_keyboardControl(0);
        editor->SyncFocus();
        EXPECT_FALSE(editor->m_Focused);
        EXPECT_EQ(editor->m_Scroll, Vector2(0.0f, 0.0f));
    }
}

TEST_F(TextEditTest, UpAndDownStartFromOneEndOfTheSelectionAndFromWhereTheCaretNowIs)
{
    // Lines: "abcdefgh" (0-8), "ab" (9-11), "abcdefgh" (12-20).
    const char* text = "abcdefgh\nab\nabcdefgh";
    TextEditState* up = Editor(text, 2, 20, true);
    up->MoveCaretUp(); // from 20, the larger index: onto the short line's end
    EXPECT_EQ(up->get_caretIndex(), 11);
    EXPECT_EQ(up->get_anchorIndex(), 11);
    up->MoveCaretUp(); // from the short line's end, not from column 8
    EXPECT_EQ(up->get_caretIndex(), 2);

    TextEditState* down = Editor(text, 20, 3, true);
    down->MoveCaretDown(); // from 3, the smaller index
    EXPECT_EQ(down->get_caretIndex(), 11);
    EXPECT_EQ(down->get_anchorIndex(), 11);

    TextEditState* extend = Editor(text, 14, 14, true);
    extend->ExtendUp();
    EXPECT_EQ(extend->get_caretIndex(), 11);
    EXPECT_EQ(extend->get_anchorIndex(), 14);
    extend->ExtendDown();
    EXPECT_EQ(extend->get_caretIndex(), 14);
}

TEST_F(TextEditTest, ParagraphMovesAndExtensions)
{
    // Near the start the extension collapses the selection to 0.
    for (int32_t caret : {0, 1})
    {
        TextEditState* editor = Editor("ab\ncdef", caret, 5);
        editor->ExtendToParagraphStart();
        EXPECT_EQ(editor->get_caretIndex(), 0) << caret;
        EXPECT_EQ(editor->get_anchorIndex(), 0) << caret;
    }
    TextEditState* editor = Editor("ab\ncdef", 6, 6);
    editor->ExtendToParagraphStart();
    EXPECT_EQ(editor->get_caretIndex(), 3);
    EXPECT_EQ(editor->get_anchorIndex(), 6);
    // Growing back past the anchor stops on it.
    TextEditState* crossing = Editor("ab\ncdef", 6, 5);
    crossing->ExtendToParagraphStart();
    EXPECT_EQ(crossing->get_caretIndex(), 5);

    TextEditState* forward = Editor("ab\ncd\nef", 0);
    forward->MoveCaretToParagraphEnd();
    EXPECT_EQ(forward->get_caretIndex(), 2);
    forward->MoveCaretToParagraphEnd();
    EXPECT_EQ(forward->get_caretIndex(), 5);
    forward->MoveCaretToParagraphStart();
    EXPECT_EQ(forward->get_caretIndex(), 3);
}

TEST_F(TextEditTest, DraggingAfterADoubleClickKeepsTheClickedWordSelected)
{
    // "foo bar baz": letters 10 wide, spaces 5; "bar" spans x 35 to 65.
    TextEditState* editor = Editor("foo bar baz", 5);
    editor->SelectWordAtCaret();
    EXPECT_EQ(editor->get_anchorIndex(), 4);
    EXPECT_EQ(editor->get_caretIndex(), 7);
    editor->SetDragUnit(TextEditState::DragUnit::Words);
    editor->SetDragSelectsUnits(true);

    editor->ExtendSelectionToPoint(Vector2(82.0f, 5.0f)); // inside "baz"
    EXPECT_EQ(editor->get_anchorIndex(), 4);
    EXPECT_EQ(editor->get_caretIndex(), 11);
    editor->ExtendSelectionToPoint(Vector2(12.0f, 5.0f)); // inside "foo"
    EXPECT_EQ(editor->get_caretIndex(), 0);
    EXPECT_EQ(editor->get_anchorIndex(), 8);

    // Regression: a drag origin left past the end of a shortened text reads
    // inside the text instead of raising.
    editor->SetDragUnit(TextEditState::DragUnit::Paragraphs);
    editor->set_text(Vorpex::NewString("ab"));
    editor->m_DragOrigin = 9;
    editor->ExtendSelectionToPoint(Vector2(1.0f, 5.0f));
    EXPECT_EQ(editor->get_caretIndex(), 0);
    EXPECT_EQ(editor->get_anchorIndex(), 0);
}

TEST_F(TextEditTest, CopyAndPasteGoThroughTheSystemCopyBuffer)
{
    TextEditState* source = Editor("one two", 4, 7);
    source->CopySelection();
    EXPECT_EQ(GetSystemCopyBuffer(), "two");

    // Pasting into a single line flattens line breaks; a text area keeps them.
    SetSystemCopyBuffer("a\r\nb\nc\rd");
    TextEditState* line = Editor("[]", 1);
    EXPECT_TRUE(line->PasteText());
    EXPECT_EQ(Text(line), "[a b c d]");
    TextEditState* area = Editor("", 0, 0, true);
    EXPECT_TRUE(area->PasteText());
    EXPECT_EQ(Text(area), "a\r\nb\nc\rd");

    // An empty buffer changes nothing.
    SetSystemCopyBuffer("");
    TextEditState* untouched = Editor("keep", 1, 3);
    EXPECT_FALSE(untouched->PasteText());
    EXPECT_EQ(Text(untouched), "keep");
    EXPECT_EQ(untouched->get_anchorIndex(), 3);

    EXPECT_EQ(CatchManaged([] { TextEditState::FlattenLineBreaks(nullptr); }).m_ClassName, "NullReferenceException");
}

TEST_F(TextEditTest, ScrollingRevealsTheCaretOnlyWhenTheContentOverflows)
{
    // Narrow content: the horizontal offset goes back to 0 whatever reveal says.
    TextEditState* narrow = Editor("ab");
    narrow->m_Scroll = Vector2(50.0f, 30.0f);
    narrow->m_Reveal = false;
    narrow->UpdateScroll();
    EXPECT_EQ(narrow->m_Scroll, Vector2(0.0f, 0.0f));

    // Ten letters (100 points) in a 40-point area: the caret at the end is
    // brought to the right edge, back at the start to the left one.
    TextEditState* wide = Editor("abcdefghij");
    wide->set_area(Rect(0.0f, 0.0f, 40.0f, 200.0f));
    wide->set_caretIndex(10);
    wide->UpdateScroll();
    EXPECT_EQ(wide->m_Scroll.x, 60.0f);
    EXPECT_FALSE(wide->m_Reveal);
    wide->set_caretIndex(0);
    wide->UpdateScroll();
    EXPECT_EQ(wide->m_Scroll.x, 0.0f);
    EXPECT_EQ(wide->m_Scroll.y, 0.0f);
}

TEST_F(TextEditTest, DrawingWithACompositionLeavesTextAndOffsetsAsTheyWere)
{
    InputManager* input =
        static_cast<InputManager*>(ProduceObject(InputManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_NE(input, nullptr);
    input->ResetToDefaults();
    SetManagerInTable(kInputManagerIndex, input);
    input->SetCompositionString("xy");
    TextEditState* editor = Editor("abcd", 1, 3);
    editor->m_Scroll = Vector2(3.0f, 0.0f);
    m_Style->set_contentOffset(Vector2(2.0f, 1.0f));
    bool drawn = false;
    AddProbe(1, false);
    SetProbeAction(1, [&](GUIState& state, GUIProbe&) {
        if (state.m_Event->GetType() != kGUIEventRepaint)
            return;
        editor->DrawText(Vorpex::NewString("abcd"));
        drawn = true;
    });
    GUIManager::RepaintDisplay(0);
    const auto cursor = input->GetCompositionCursorPosition();
    SetManagerInTable(kInputManagerIndex, nullptr);
    DestroySingleObject(input);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(Text(editor), "abcd");
    EXPECT_EQ(m_Style->get_contentOffset(), Vector2(2.0f, 1.0f));
    EXPECT_EQ(m_Style->get_Internal_clipOffset(), Vector2(0.0f, 0.0f));
    // The composition cursor sits after the composed text ("a" + "xy": 30
    // points, moved by the content offset (2, 1)), a line lower, less the
    // scroll.
    EXPECT_EQ(cursor[0], 29.0f);
    EXPECT_EQ(cursor[1], 1.0f + m_Style->get_lineHeight());
}

TEST_F(TextEditTest, PerformRevealsAndAnswersOnlyForTheEditingOperations)
{
    for (int32_t code : {8, 24, 60})
    {
        TextEditState* editor = Editor("abc", 1);
        editor->m_Reveal = false;
        LogCapture log;
        EXPECT_FALSE(editor->Perform(static_cast<EditOperation>(code))) << code;
        EXPECT_TRUE(editor->m_Reveal) << code;
        ASSERT_EQ(log.Entries().size(), 1u) << code;
        EXPECT_EQ(log.Entries()[0].m_Message, "Unimplemented edit operation: " + std::to_string(code));
    }

    // Copy answers false even when it copied; cut true only when it deleted.
    TextEditState* editor = Editor("abcd", 1, 3);
    EXPECT_FALSE(editor->Perform(EditOperation::CopySelection));
    EXPECT_EQ(GetSystemCopyBuffer(), "bc");
    EXPECT_TRUE(editor->Perform(EditOperation::CutSelection));
    EXPECT_EQ(Text(editor), "ad");
    EXPECT_FALSE(editor->Perform(EditOperation::CutSelection));
    EXPECT_FALSE(editor->Perform(EditOperation::MoveCaretToTextEnd));
    EXPECT_EQ(editor->get_caretIndex(), 2);
}

TEST_F(TextEditTest, KeysFindTheirBindingWhateverTheLockStateAndKeepTheirModifiers)
{
    // The lock-state bit does not change the binding and survives the call.
    TextEditState* editor = Editor("foo bar", 7);
    Event* key = Event::KeyboardEvent(Vorpex::NewString("^left"));
    const int32_t locked = static_cast<int32_t>(key->get_modifiers()) | 0x20;
    key->set_modifiers(static_cast<EventModifiers>(locked));
    EXPECT_TRUE(editor->HandleKey(key));
    EXPECT_EQ(static_cast<int32_t>(key->get_modifiers()), locked);
    EXPECT_EQ(editor->get_caretIndex(), 4) << "this player takes the general set: word start backward";

    // Two keys for backspace.
    for (const char* backspace : {"backspace", "#backspace"})
    {
        TextEditState* deleting = Editor("ab", 2);
        EXPECT_TRUE(deleting->HandleKey(Event::KeyboardEvent(Vorpex::NewString(backspace)))) << backspace;
        EXPECT_EQ(Text(deleting), "a") << backspace;
    }

    // A key not in the table is left to the caller.
    TextEditState* untouched = Editor("ab", 1);
    EXPECT_FALSE(untouched->HandleKey(Event::KeyboardEvent(Vorpex::NewString("^q"))));
    EXPECT_EQ(Text(untouched), "ab");
    EXPECT_EQ(untouched->get_caretIndex(), 1);

    // A later binding of an equal event replaces the earlier one.
    TextEditState::BindKey(Vorpex::NewString("^q"), EditOperation::MoveCaretToTextEnd);
    EXPECT_TRUE(untouched->HandleKey(Event::KeyboardEvent(Vorpex::NewString("^q"))));
    EXPECT_EQ(untouched->get_caretIndex(), 2);
    TextEditState::BindKey(Vorpex::NewString("^q"), EditOperation::MoveCaretToTextStart);
    EXPECT_TRUE(untouched->HandleKey(Event::KeyboardEvent(Vorpex::NewString("^q"))));
    EXPECT_EQ(untouched->get_caretIndex(), 0);
}
} // namespace
} // namespace Nuvra::IMGUITests
