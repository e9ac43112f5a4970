/*
 * Holds the editing state of a text field and carries out typing, deletion, caret movement,
 * selection, clipboard work, scrolling and drawing. The selection is the stretch between m_Caret
 * and m_Anchor, in either order; equal values mean there is none. HandleKey looks a key event up
 * in a table shared by the whole process, and Perform runs the operation bound to it, often by
 * asking a finder for an index and passing that to a setter, which clamps it. Moving the caret
 * sets m_Reveal, which the next UpdateScroll uses and clears. Indexes count UTF-16 units.
 */
#include "ScriptingAPI/GUI/TextEditState.h"

#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/GUI/Event.h"
#include "ScriptingAPI/GUI/GUIContent.h"
#include "ScriptingAPI/GUI/GUIStyle.h"
#include "ScriptingAPI/GUI/GUIUtility.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/Platform/SystemInfo.h"
#include "ScriptingAPI/Platform/TouchScreenKeyboard.h"

#include <gc/gc_allocator.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <iterator>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>

namespace NuvraEngine
{
namespace
{
constexpr char16_t kTab = 9;
constexpr char16_t kLineFeed = 10;
constexpr char16_t kCarriageReturn = 13;
constexpr char16_t kSpace = 32;
constexpr char16_t kApostrophe = 39;

// Runs of characters are compared by class. ClassifyCharacter has a third answer, 1, for what is
// neither a word character nor white space.
constexpr int32_t kClassWord = 0;
constexpr int32_t kClassWhiteSpace = 3;

// A vertical step down must clear the caret's own line.
constexpr float kLineStepSlack = 5.0f;
// Far enough right to reach the end of any visual line.
constexpr float kVisualLineEndReach = 5000.0f;

std::u16string_view Units(System::String* text)
{
    // The view points into the string's characters and is no copy. It keeps describing the string
    // it was taken from, not a text set afterwards.
    if (text == nullptr)
        Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(), nullptr);
    return std::u16string_view(text->GetChars(), static_cast<size_t>(text->GetLength()));
}

System::String* NewText(std::u16string_view units)
{
    return Nuvra::Vorpex::NewStringFromUtf16(units.data(), units.size());
}

// The last LF at or before `at`, -1 when there is none. `at` is clamped into
// the text, so a drag origin left past the end by a shorter text reads the
// last character instead of raising.
int32_t LastLineFeedAtOrBefore(std::u16string_view text, int32_t at)
{
    // An empty text must return before the clamp, whose upper bound would be -1 and so below its
    // lower bound.
    if (text.empty())
        return -1;
    at = std::clamp(at, 0, static_cast<int32_t>(text.size()) - 1);
    // In "ab\ncd" with `at` 4 the answer is 2. Callers add 1 to get the start of the line, here 3,
    // and the -1 for no line feed becomes 0, the start of the text.
    for (int32_t i = at; i >= 0; --i)
        if (text[static_cast<size_t>(i)] == kLineFeed)
            return i;
    return -1;
}

// The key bindings: looked up by the events' own equality and hash, held in
// memory the collector scans so the key events stay alive.
struct EventHash
{
    size_t operator()(Event* e) const { return static_cast<size_t>(static_cast<uint32_t>(e->GetHashCode())); }
};
struct EventEquals
{
    bool operator()(Event* a, Event* b) const { return a->Equals(b); }
};
using KeyBindingTable =
    std::unordered_map<Event*, EditOperation, EventHash, EventEquals,
                       traceable_allocator<std::pair<Event* const, EditOperation>>>;
// Null until EnsureKeyBindings first runs; then one table serves all TextEditState objects.
KeyBindingTable* s_KeyBindings = nullptr;

struct Binding
{
    const char* m_Descriptor;
    EditOperation m_Operation;
};

// Descriptors shared by the two platform sets (they mean different things
// in each).
constexpr const char* kD12 = "%left";
constexpr const char* kD13 = "%right";
constexpr const char* kD18 = "^left";
constexpr const char* kD19 = "^right";
constexpr const char* kD20 = "%up";
constexpr const char* kD21 = "%down";
constexpr const char* kD22 = "#home";
constexpr const char* kD23 = "#end";
constexpr const char* kD24 = "#%left";
constexpr const char* kD25 = "#%right";
constexpr const char* kD26 = "#&up";
constexpr const char* kD27 = "#&down";
constexpr const char* kD44 = "^a";
constexpr const char* kD48 = "%backspace";

using Op = EditOperation;
// Bound before the platform's own set. BindKey assigns, so a descriptor repeated in a platform set
// would replace the entry made from here.
constexpr Binding kCommonBindings[] = {
    {"left", Op::MoveCaretLeft},       {"right", Op::MoveCaretRight},   {"up", Op::MoveCaretUp},
    {"down", Op::MoveCaretDown},       {"#left", Op::ExtendLeft},       {"#right", Op::ExtendRight},
    {"#up", Op::ExtendUp},             {"#down", Op::ExtendDown},       {"delete", Op::DeleteForward},
    {"backspace", Op::DeleteBackward}, {"#backspace", Op::DeleteBackward},
};

// Platforms whose editing keys centre on a command key.
constexpr Binding kCommandKeyBindings[] = {
    {kD12, Op::MoveCaretToVisualLineStart},   {kD13, Op::MoveCaretToVisualLineEnd},
    {"&left", Op::MoveCaretToWordStartBackward}, {"&right", Op::MoveCaretToWordEndForward},
    {"&up", Op::MoveCaretToParagraphStart},   {"&down", Op::MoveCaretToParagraphEnd},
    {kD18, Op::MoveCaretToVisualLineStart},   {kD19, Op::MoveCaretToVisualLineEnd},
    {kD20, Op::MoveCaretToTextStart},         {kD21, Op::MoveCaretToTextEnd},
    {kD22, Op::ExtendToTextStart},            {kD23, Op::ExtendToTextEnd},
    {kD24, Op::GrowToVisualLineStart},        {kD25, Op::GrowToVisualLineEnd},
    {kD26, Op::ExtendToParagraphStart},       {kD27, Op::ExtendToParagraphEnd},
    {"#&left", Op::ExtendToWordStartBackward}, {"#&right", Op::ExtendToWordEndForward},
    {"#^up", Op::ExtendToParagraphStart},     {"#^down", Op::ExtendToParagraphEnd},
    {"#^left", Op::GrowToVisualLineStart},    {"#^right", Op::GrowToVisualLineEnd},
    {"#%up", Op::ExtendToTextStart},          {"#%down", Op::ExtendToTextEnd},
    {"%a", Op::SelectEverything},             {"%x", Op::CutSelection},
    {"%c", Op::CopySelection},                {"%v", Op::PasteText},
    {"^d", Op::DeleteForward},                {"^h", Op::DeleteBackward},
    {"^b", Op::MoveCaretLeft},                {"^f", Op::MoveCaretRight},
    {kD44, Op::MoveCaretToLineStart},         {"^e", Op::MoveCaretToLineEnd},
    {"&delete", Op::DeleteWordForward},       {"&backspace", Op::DeleteWordBackward},
    {kD48, Op::DeleteToLineStart},
};
// Adding or dropping a binding above means changing this number too, or the build stops. The
// general set has the same check.
static_assert(sizeof(kCommandKeyBindings) / sizeof(Binding) == 37);

// Every other platform, this player's included.
constexpr Binding kGeneralBindings[] = {
    {"home", Op::MoveCaretToVisualLineStart},   {"end", Op::MoveCaretToVisualLineEnd},
    {kD18, Op::MoveCaretToWordStartBackward},   {kD19, Op::MoveCaretToWordEndForward},
    {kD20, Op::MoveCaretToParagraphStart},      {kD21, Op::MoveCaretToParagraphEnd},
    {kD12, Op::MoveCaretToPreviousWordStart},   {kD13, Op::MoveCaretToNextWordStart},
    {"^up", Op::MoveCaretToParagraphStart},     {"^down", Op::MoveCaretToParagraphEnd},
    {kD24, Op::ExtendToPreviousWordStart},      {kD25, Op::ExtendToNextWordStart},
    {kD26, Op::ExtendToParagraphStart},         {kD27, Op::ExtendToParagraphEnd},
    {kD22, Op::ExtendToVisualLineStart},        {kD23, Op::ExtendToVisualLineEnd},
    {"^delete", Op::DeleteWordForward},         {"^backspace", Op::DeleteWordBackward},
    {kD48, Op::DeleteToLineStart},              {kD44, Op::SelectEverything},
    {"^x", Op::CutSelection},                   {"^c", Op::CopySelection},
    {"^v", Op::PasteText},                      {"#delete", Op::CutSelection},
    {"^insert", Op::CopySelection},             {"#insert", Op::PasteText},
};
static_assert(sizeof(kGeneralBindings) / sizeof(Binding) == 26);

// The desktop system whose keys follow the command-key set.
constexpr const char16_t kCommandKeySystemPrefix[] = u"Darwin";

bool UsesCommandKeyBindings()
{
    const int32_t platform = static_cast<int32_t>(Application::get_platform());
    // These four platform values decide alone, while 17 also needs the system's name. A null name
    // falls back to the general bindings.
    if (platform == 0 || platform == 1 || platform == 3 || platform == 4)
        return true;
    if (platform != 17)
        return false;
    System::String* system = SystemInfo::get_operatingSystem();
    if (system == nullptr)
        return false;
    return Units(system).starts_with(kCommandKeySystemPrefix);
}

void BindAll(const Binding* bindings, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        TextEditState::BindKey(Nuvra::Vorpex::NewString(bindings[i].m_Descriptor), bindings[i].m_Operation);
}
} // namespace

VORPEX_ENUM(TextEditState::DragUnit, "NuvraEngine", "DragUnit", kEngineImageName)

void TextEditState::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    m_KeyboardOnScreen = nullptr;
    m_ControlId = 0;
    // The style starts out as a real object because the measuring and drawing methods use it
    // without a null check.
    m_Style = GUIStyle::get_none();
    m_Multiline = false;
    m_Focused = false;
    m_Scroll = Vector2(0.0f, 0.0f);
    // The field's text lives in this holder, which is handed whole to the style for measuring and
    // drawing.
    m_ContentHolder = Nuvra::Vorpex::New<GUIContent>();
    m_Area = Rect();
    m_Caret = 0;
    m_Anchor = 0;
    m_Reveal = false;
    m_CaretPixel = Vector2(0.0f, 0.0f);
    m_DragByUnits = false;
    m_DragOrigin = 0;
    m_DragUnit = DragUnit::Words;
    m_JustSelectedWord = false;
}

// --- Text and indexes ------------------------------------------------------------

System::String* TextEditState::get_text()
{
    return m_ContentHolder->get_text();
}

void TextEditState::set_text(System::String* value)
{
    // The new text goes in first, because ClampIndex measures the current text: with the caret at
    // 6, changing "abcdef" to "abc" brings it to 3. The indexes are clamped directly and not
    // through set_caretIndex, so this does not ask for a scroll to the caret.
    m_ContentHolder->set_text(value);
    ClampIndex(m_Caret);
    ClampIndex(m_Anchor);
}

int32_t TextEditState::TextLength()
{
    return static_cast<int32_t>(Units(get_text()).size());
}

void TextEditState::ClampIndex(int32_t& index)
{
    // The length itself is a legal index: it is the place behind the last character.
    index = Mathf::Clamp(index, 0, TextLength());
}

void TextEditState::set_area(Rect value)
{
    // An unchanged area returns early, so setting the same rectangle again costs no text measuring
    // and leaves the scroll alone.
    if (value.m_XMin == m_Area.m_XMin && value.m_YMin == m_Area.m_YMin && value.m_Width == m_Area.m_Width &&
        value.m_Height == m_Area.m_Height)
        return;
    m_Area = value;
    UpdateScroll();
}

void TextEditState::set_caretIndex(int32_t value)
{
    // The comparison is made after clamping, so asking for a place past the end while the caret is
    // already at the end does not count as a move.
    const int32_t previous = m_Caret;
    m_Caret = value;
    ClampIndex(m_Caret);
    if (m_Caret != previous)
        m_Reveal = true;
}

void TextEditState::set_anchorIndex(int32_t value)
{
    m_Anchor = value;
    ClampIndex(m_Anchor);
}

void TextEditState::SetBoth(int32_t index)
{
    // The anchor takes the clamped caret and not the argument, so the two agree even for an index
    // outside the text: in a text of 5, SetBoth(9) gives 5 and 5.
    set_caretIndex(index);
    set_anchorIndex(m_Caret);
}

void TextEditState::ReplaceRange(int32_t start, int32_t end, const char16_t* units, int32_t count)
{
    // Needs 0 <= start <= end <= length. An insertion has start equal to end; a deletion has count
    // 0, and then units may be null. Replacing 2 to 4 of "abcdef" by "X" gives "abXef". Caret and
    // anchor are not adjusted, so callers must move them afterwards where the edit requires it.
    const std::u16string_view text = Units(get_text());
    std::u16string result;
    result.reserve(text.size() - static_cast<size_t>(end - start) + static_cast<size_t>(count));
    result.append(text.substr(0, static_cast<size_t>(start)));
    result.append(units, static_cast<size_t>(count));
    result.append(text.substr(static_cast<size_t>(end)));
    m_ContentHolder->set_text(NewText(result));
}

// --- Focus -----------------------------------------------------------------------

void TextEditState::GainFocus()
{
    // A multi-line field starts at the top with nothing selected. A single-line field selects its
    // whole text, so the first typed character replaces it.
    if (m_Multiline)
    {
        set_anchorIndex(0);
        set_caretIndex(0);
    }
    else
        SelectEverything();
    m_Focused = true;
}

void TextEditState::LoseFocus()
{
    // Caret and anchor are kept; only the scroll goes back to the start.
    m_Focused = false;
    m_Scroll = Vector2(0.0f, 0.0f);
}

void TextEditState::SyncFocus()
{
    // Acts only when m_Focused and the keyboard's owner disagree. Repeated calls therefore do not
    // select the text again or reset the caret.
    const bool ownsKeyboard = m_ControlId == GUIUtility::get_keyboardControl();
    if (m_Focused)
    {
        if (!ownsKeyboard)
            LoseFocus();
        return;
    }
    if (ownsKeyboard)
        GainFocus();
}

// --- Editing ---------------------------------------------------------------------

bool TextEditState::DeleteSelectedText()
{
    if (m_Caret == m_Anchor)
        return false;
    // Both indexes end at the lower of the two, since the higher one may lie past the shortened
    // text. In "hello" with the caret at 4 and the anchor at 1, "ho" remains and both are 1.
    if (m_Caret < m_Anchor)
    {
        ReplaceRange(m_Caret, m_Anchor, nullptr, 0);
        set_anchorIndex(m_Caret);
    }
    else
    {
        ReplaceRange(m_Anchor, m_Caret, nullptr, 0);
        set_caretIndex(m_Anchor);
    }
    return true;
}

void TextEditState::ReplaceSelectedText(System::String* replacement)
{
    DeleteSelectedText();
    if (replacement == nullptr)
        Nuvra::Vorpex::RaiseException(System::ArgumentNullException::VorpexClass(),
                                      "Value cannot be null.\nParameter name: value");
    const std::u16string_view units = Units(replacement);
    // Caret and anchor agree once the selection is gone, so this is a pure insertion, and SetBoth
    // puts both behind it: "XY" inserted at 2 in "abcd" gives "abXYcd" with the caret at 4.
    ReplaceRange(m_Caret, m_Caret, units.data(), static_cast<int32_t>(units.size()));
    SetBoth(m_Caret + static_cast<int32_t>(units.size()));
}

void TextEditState::InsertCharacter(char16_t c)
{
    // Going through ReplaceSelectedText makes a typed character overwrite the selection.
    ReplaceSelectedText(NewText(std::u16string_view(&c, 1)));
}

bool TextEditState::DeleteForward()
{
    // With a selection, the key removes just that and no further character. The other delete
    // methods begin the same way.
    if (DeleteSelectedText())
        return true;
    if (m_Caret >= TextLength())
        return false;
    // The caret keeps its index, because the character behind the deleted one moves into that
    // place.
    ReplaceRange(m_Caret, m_Caret + 1, nullptr, 0);
    return true;
}

bool TextEditState::DeleteBackward()
{
    if (DeleteSelectedText())
        return true;
    if (m_Caret <= 0)
        return false;
    // The caret moves only after the cut, since the range is worked out from its old index.
    ReplaceRange(m_Caret - 1, m_Caret, nullptr, 0);
    SetBoth(m_Caret - 1);
    return true;
}

bool TextEditState::DeleteWordBackward()
{
    if (DeleteSelectedText())
        return true;
    // In "foo bar" with the caret at 7 the start is 4, which leaves "foo " and the caret at 4.
    const int32_t start = FindPreviousWordStart(m_Caret);
    if (start == m_Caret)
        return false;
    ReplaceRange(start, m_Caret, nullptr, 0);
    SetBoth(start);
    return true;
}

bool TextEditState::DeleteWordForward()
{
    if (DeleteSelectedText())
        return true;
    // The finder also steps over the spaces behind the word, so the gap goes with it: "foo bar"
    // with the caret at 0 becomes "bar".
    const int32_t end = FindNextWordStart(m_Caret);
    if (m_Caret >= TextLength())
        return false;
    ReplaceRange(m_Caret, end, nullptr, 0);
    return true;
}

bool TextEditState::DeleteToLineStart()
{
    if (DeleteSelectedText())
        return true;
    const std::u16string_view text = Units(get_text());
    int32_t n = m_Caret;
    // The walk stops behind a line feed and does not take it along: "ab\ncd" with the caret at 5
    // becomes "ab\n". At the start of a line nothing is left to delete, so the method answers
    // false and does not join the lines.
    while (n > 0 && text[static_cast<size_t>(n - 1)] != kLineFeed)
        --n;
    if (n == m_Caret)
        return false;
    ReplaceRange(n, m_Caret, nullptr, 0);
    SetBoth(n);
    return true;
}

void TextEditState::SelectEverything()
{
    // The caret goes to the start and the anchor to the end, so the scroll that follows the caret
    // shows the beginning of the text.
    set_caretIndex(0);
    set_anchorIndex(TextLength());
}

void TextEditState::ClearSelection()
{
    set_anchorIndex(m_Caret);
}

void TextEditState::CopySelection()
{
    // Without a selection the clipboard is not touched, so what was copied earlier stays there.
    if (m_Caret == m_Anchor)
        return;
    const std::u16string_view text = Units(get_text());
    const int32_t start = std::min(m_Caret, m_Anchor);
    const int32_t end = std::max(m_Caret, m_Anchor);
    GUIUtility::set_systemCopyBuffer(NewText(text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start))));
}

bool TextEditState::CutSelection()
{
    // The copy has to come first, because the deletion removes the text it reads.
    CopySelection();
    return DeleteSelectedText();
}

bool TextEditState::PasteText()
{
    System::String* pasted = GUIUtility::get_systemCopyBuffer();
    // An empty clipboard returns before the replacement, so the selected text is not deleted for
    // nothing.
    if (pasted == nullptr || pasted->GetLength() == 0)
        return false;
    // A single-line field must not receive line breaks, so they are turned into spaces before the
    // insertion.
    if (!m_Multiline)
        pasted = FlattenLineBreaks(pasted);
    ReplaceSelectedText(pasted);
    return true;
}

System::String* TextEditState::FlattenLineBreaks(System::String* text)
{
    const std::u16string_view units = Units(text);
    std::u16string result;
    result.reserve(units.size());
    // "a\r\nb\nc" becomes "a b c". In the opposite order, LF before CR, each of the two gives a
    // space of its own.
    for (size_t i = 0; i < units.size(); ++i)
    {
        // A CR LF pair is one line break, so it becomes one space.
        if (units[i] == kCarriageReturn && i + 1 < units.size() && units[i + 1] == kLineFeed)
        {
            result.push_back(kSpace);
            ++i;
        }
        else if (units[i] == kLineFeed || units[i] == kCarriageReturn)
            result.push_back(kSpace);
        else
            result.push_back(units[i]);
    }
    return NewText(result);
}

// --- Caret movement ----------------------------------------------------------------

void TextEditState::MoveCaretLeft()
{
    // Without a selection the caret steps by one. With one, both indexes collapse to its left edge
    // and no step is made: caret 5 and anchor 2 both become 2.
    if (m_Caret == m_Anchor)
    {
        set_caretIndex(m_Anchor - 1);
        set_anchorIndex(m_Caret);
    }
    else if (m_Caret > m_Anchor)
        set_caretIndex(m_Anchor);
    else
        set_anchorIndex(m_Caret);
}

void TextEditState::MoveCaretRight()
{
    // The mirror of MoveCaretLeft: a selection collapses to its right edge, so caret 2 and anchor
    // 5 both become 5.
    if (m_Caret == m_Anchor)
    {
        set_caretIndex(m_Anchor + 1);
        SyncFocus();
        set_anchorIndex(m_Caret);
    }
    else if (m_Caret < m_Anchor)
        set_caretIndex(m_Anchor);
    else
        set_anchorIndex(m_Caret);
}

void TextEditState::MoveCaretUp()
{
    if (m_Anchor < m_Caret)
        set_anchorIndex(m_Caret);
    else
        set_caretIndex(m_Anchor);
    CaptureGraphicalPositions();
    // The captured y is the top of the caret's line, so one pixel less falls into the line above.
    // The x is kept, which holds the caret's column by width on screen and not by number of
    // characters.
    m_CaretPixel.y -= 1.0f;
    SetBoth(IndexAtPoint(m_CaretPixel));
}

void TextEditState::MoveCaretDown()
{
    if (m_Caret < m_Anchor)
        set_anchorIndex(m_Caret);
    else
        set_caretIndex(m_Anchor);
    CaptureGraphicalPositions();
    // From the top of the caret's line, a line height of 15 gives a step of 20 pixels, which lands
    // inside the next line.
    m_CaretPixel.y += m_Style->get_lineHeight() + kLineStepSlack;
    SetBoth(IndexAtPoint(m_CaretPixel));
}

void TextEditState::MoveCaretToLineStart()
{
    const std::u16string_view text = Units(get_text());
    // Lines here are separated by line feeds, whatever the wrapping on screen. The search starts
    // at the left edge of the selection: in "ab\ncd" the caret goes from 5 to 3.
    int32_t n = std::min(m_Caret, m_Anchor);
    while (n > 0 && text[static_cast<size_t>(n - 1)] != kLineFeed)
        --n;
    SetBoth(n);
}

void TextEditState::MoveCaretToLineEnd()
{
    const std::u16string_view text = Units(get_text());
    const int32_t length = static_cast<int32_t>(text.size());
    // Starts at the right edge of the selection and stops on the line feed, so the caret stays in
    // its line.
    int32_t i = std::max(m_Caret, m_Anchor);
    while (i < length && text[static_cast<size_t>(i)] != kLineFeed)
        ++i;
    SetBoth(i);
}

void TextEditState::MoveCaretToTextStart()
{
    SetBoth(0);
}

void TextEditState::MoveCaretToTextEnd()
{
    SetBoth(TextLength());
}

void TextEditState::MoveCaretToVisualLineStart()
{
    // Works on lines as wrapped on screen, from the left edge of the selection.
    // MoveCaretToVisualLineEnd starts from the right edge.
    const int32_t p = FindVisualLineStart(std::min(m_Caret, m_Anchor));
    set_anchorIndex(p);
    set_caretIndex(p);
}

void TextEditState::MoveCaretToVisualLineEnd()
{
    const int32_t p = FindVisualLineEnd(std::max(m_Caret, m_Anchor));
    set_anchorIndex(p);
    set_caretIndex(p);
}

void TextEditState::MoveCaretToParagraphEnd()
{
    set_caretIndex(std::max(m_Caret, m_Anchor));
    // The search begins one character on, so a caret already standing on a line feed goes to the
    // end of the next paragraph: in "ab\ncd" it moves from 2 to 5, not back to 2.
    if (m_Caret < TextLength())
        SetBoth(FindLineEnd(m_Caret + 1));
}

void TextEditState::MoveCaretToParagraphStart()
{
    set_caretIndex(std::min(m_Caret, m_Anchor));
    // Starting two back skips a line feed directly before the caret, so a repeated key reaches the
    // paragraph before. In "ab\ncd" the caret goes from 5 to 3 and then from 3 to 0.
    if (m_Caret > 1)
        SetBoth(LastLineFeedAtOrBefore(Units(get_text()), m_Caret - 2) + 1);
    else
        SetBoth(0);
}

void TextEditState::MoveCaretToNextWordStart()
{
    // With a selection the key only collapses it to its right edge; the jump to a word needs a
    // second press. MoveCaretToPreviousWordStart does the same to the left.
    if (m_Caret != m_Anchor)
    {
        MoveCaretRight();
        return;
    }
    const int32_t p = FindNextWordStart(m_Caret);
    set_anchorIndex(p);
    set_caretIndex(p);
}

void TextEditState::MoveCaretToPreviousWordStart()
{
    if (m_Caret != m_Anchor)
    {
        MoveCaretLeft();
        return;
    }
    const int32_t p = FindPreviousWordStart(m_Caret);
    set_anchorIndex(p);
    set_caretIndex(p);
}

void TextEditState::MoveCaretToWordEndForward()
{
    // Unlike MoveCaretToNextWordStart, this does not stop at the edge of a selection but goes on
    // from there to the end of a word.
    set_caretIndex(std::max(m_Caret, m_Anchor));
    const int32_t p = FindWordEndForward(m_Caret);
    set_anchorIndex(p);
    set_caretIndex(p);
}

void TextEditState::MoveCaretToWordStartBackward()
{
    set_caretIndex(std::min(m_Caret, m_Anchor));
    set_caretIndex(FindWordStartBackward(m_Caret));
    set_anchorIndex(m_Caret);
}

// --- Selection extension --------------------------------------------------------------

void TextEditState::ExtendLeft()
{
    // SelectWordAtCaret leaves the caret on the right side. Swapping the ends lets the first key
    // to the left widen the selection where it would otherwise shrink: with "bar" selected in "foo
    // bar", caret 7 and anchor 4 become caret 4 and anchor 7, and the step then gives caret 3.
    if (m_JustSelectedWord && m_Anchor < m_Caret)
    {
        const int32_t oldCaret = m_Caret;
        set_caretIndex(m_Anchor);
        set_anchorIndex(oldCaret);
    }
    // The swap is meant for the first key after a word selection; later keys move the caret from
    // where it stands.
    m_JustSelectedWord = false;
    set_caretIndex(m_Caret - 1);
}

void TextEditState::ExtendRight()
{
    if (m_JustSelectedWord && m_Caret < m_Anchor)
    {
        const int32_t oldCaret = m_Caret;
        set_caretIndex(m_Anchor);
        set_anchorIndex(oldCaret);
    }
    m_JustSelectedWord = false;
    set_caretIndex(m_Caret + 1);
}

void TextEditState::ExtendUp()
{
    // The same pixel step as in MoveCaretUp, but nothing is collapsed first and the anchor stays,
    // so the selection changes by one line.
    CaptureGraphicalPositions();
    m_CaretPixel.y -= 1.0f;
    set_caretIndex(IndexAtPoint(m_CaretPixel));
}

void TextEditState::ExtendDown()
{
    CaptureGraphicalPositions();
    m_CaretPixel.y += m_Style->get_lineHeight() + kLineStepSlack;
    set_caretIndex(IndexAtPoint(m_CaretPixel));
}

void TextEditState::ExtendToTextStart()
{
    set_caretIndex(0);
}

void TextEditState::ExtendToTextEnd()
{
    set_caretIndex(TextLength());
}

void TextEditState::ExtendToVisualLineStart()
{
    set_caretIndex(FindVisualLineStart(m_Caret));
}

void TextEditState::ExtendToVisualLineEnd()
{
    set_caretIndex(FindVisualLineEnd(m_Caret));
}

void TextEditState::GrowToVisualLineStart()
{
    // The left end of the selection moves out to the line start, whichever index holds it. With
    // caret 8, anchor 5 and a line starting at 0, this gives caret 0 and anchor 8, where
    // ExtendToVisualLineStart would give caret 0 and anchor 5.
    if (m_Caret < m_Anchor)
    {
        set_caretIndex(FindVisualLineStart(m_Caret));
        return;
    }
    const int32_t old = m_Caret;
    set_caretIndex(FindVisualLineStart(m_Anchor));
    set_anchorIndex(old);
}

void TextEditState::GrowToVisualLineEnd()
{
    // The mirror case: the right end moves out. With caret 2, anchor 5 and a line ending at 9, the
    // caret becomes 9 and the anchor 2.
    if (m_Caret > m_Anchor)
    {
        set_caretIndex(FindVisualLineEnd(m_Caret));
        return;
    }
    const int32_t old = m_Caret;
    set_caretIndex(FindVisualLineEnd(m_Anchor));
    set_anchorIndex(old);
}

void TextEditState::ExtendToPreviousWordStart()
{
    set_caretIndex(FindPreviousWordStart(m_Caret));
}

void TextEditState::ExtendToNextWordStart()
{
    set_caretIndex(FindNextWordStart(m_Caret));
}

void TextEditState::ExtendToWordStartBackward()
{
    // The anchor is set aside and moved to the caret, because MoveCaretToWordStartBackward starts
    // from the lower of the two indexes. Without that it would search from the anchor whenever the
    // anchor lies to the left.
    const int32_t saved = m_Anchor;
    const int32_t old = m_Caret;
    set_anchorIndex(m_Caret);
    MoveCaretToWordStartBackward();
    set_anchorIndex(saved);
    // A caret coming from the right stops on the anchor before it crosses it. In "foo bar" with
    // anchor 5 and caret 7 the word starts at 4, but the caret halts at 5; the next key takes it
    // to 4.
    if (saved < old)
        set_caretIndex(std::max(m_Caret, m_Anchor));
}

void TextEditState::ExtendToWordEndForward()
{
    const int32_t saved = m_Anchor;
    const int32_t old = m_Caret;
    set_anchorIndex(m_Caret);
    MoveCaretToWordEndForward();
    set_anchorIndex(saved);
    // The same stop in the other direction: in "foo bar" with caret 0 and anchor 2 the word ends
    // at 3, but the caret halts at 2.
    if (old < saved)
        set_caretIndex(std::min(m_Caret, m_Anchor));
}

void TextEditState::ExtendToParagraphStart()
{
    const int32_t old = m_Caret;
    if (m_Caret < 2)
    {
        set_caretIndex(0);
        set_anchorIndex(0);
        return;
    }
    set_caretIndex(LastLineFeedAtOrBefore(Units(get_text()), m_Caret - 2) + 1);
    // As in the word versions, a caret that would jump over the anchor stops on it first.
    if (old > m_Anchor && m_Caret < m_Anchor)
        set_caretIndex(m_Anchor);
}

void TextEditState::ExtendToParagraphEnd()
{
    const int32_t old = m_Caret;
    if (m_Caret >= TextLength())
        return;
    set_caretIndex(FindLineEnd(m_Caret + 1));
    if (old < m_Anchor && m_Anchor < m_Caret)
        set_caretIndex(m_Anchor);
}

void TextEditState::SelectWordAtCaret()
{
    set_anchorIndex(m_Caret);
    const int32_t length = TextLength();
    if (length == 0)
        return;
    // Behind the last character there is nothing to classify, so both indexes step back onto it.
    // This way a caret at the very end selects the last word.
    if (m_Caret >= length)
        set_caretIndex(length - 1);
    if (m_Anchor >= length)
        set_anchorIndex(length - 1);
    if (m_Caret < m_Anchor)
    {
        set_caretIndex(FindClassRunEnd(m_Caret, -1));
        set_anchorIndex(FindClassRunEnd(m_Anchor, +1));
    }
    else
    {
        // The run is widened to both sides from the same character: in "foo bar" with the caret at
        // 5, the caret goes to 7 and the anchor to 4.
        set_caretIndex(FindClassRunEnd(m_Caret, +1));
        set_anchorIndex(FindClassRunEnd(m_Anchor, -1));
    }
    m_JustSelectedWord = true;
}

void TextEditState::SelectParagraphAtCaret()
{
    // The added 1 takes the line feed into the selection; in the last paragraph, which has none,
    // the setter clamps it away. In "ab\ncd" with both indexes at 1, the caret becomes 3 and the
    // anchor 0.
    if (m_Caret < TextLength())
        set_caretIndex(FindLineEnd(m_Caret) + 1);
    if (m_Anchor != 0)
        set_anchorIndex(LastLineFeedAtOrBefore(Units(get_text()), m_Anchor - 1) + 1);
}

// --- Finders ---------------------------------------------------------------------------

int32_t TextEditState::ClassifyCharacter(char16_t c)
{
    // White space is tested first, so tabs and line breaks share the class of the space. Finders
    // that treat them differently compare the character itself.
    if (u_isUWhiteSpace(c))
        return kClassWhiteSpace;
    if (IsWordCharacter(c))
        return kClassWord;
    return 1;
}

// The apostrophe belongs to the word, so "don't" is one run of five characters and not three runs.
bool TextEditState::IsWordCharacter(char16_t c)
{
    // Letters of any script and decimal digits; surrogate halves are neither.
    return c == kApostrophe || u_isalnum(c);
}

int32_t TextEditState::FindLineEnd(int32_t start)
{
    // Answers the index of the line feed itself, or the text's length when none follows. A start
    // outside the text is clamped, so -1 searches from the beginning.
    const std::u16string_view text = Units(get_text());
    const size_t found = text.find(kLineFeed, static_cast<size_t>(std::clamp(start, 0, static_cast<int32_t>(text.size()))));
    return found == std::u16string_view::npos ? static_cast<int32_t>(text.size()) : static_cast<int32_t>(found);
}

int32_t TextEditState::FindVisualLineStart(int32_t index)
{
    // The index is turned into a pixel position and the style is then asked which index lies at x
    // = 0 on that height. This follows the wrapping on screen, which a search for line feeds would
    // miss.
    const Vector2 p = m_Style->GetCursorPixelPosition(m_Area, m_ContentHolder, index);
    return m_Style->GetCursorStringIndex(m_Area, m_ContentHolder, Vector2(0.0f, p.y));
}

int32_t TextEditState::FindVisualLineEnd(int32_t index)
{
    const Vector2 p = m_Style->GetCursorPixelPosition(m_Area, m_ContentHolder, index);
    return m_Style->GetCursorStringIndex(m_Area, m_ContentHolder, Vector2(p.x + kVisualLineEndReach, p.y));
}

int32_t TextEditState::FindNextWordStart(int32_t p)
{
    const std::u16string_view text = Units(get_text());
    const int32_t length = static_cast<int32_t>(text.size());
    // Indexes from outside the text start at its nearest end.
    p = std::clamp(p, 0, length);
    if (p == length)
        return p;
    const char16_t c = text[static_cast<size_t>(p)];
    const int32_t k = ClassifyCharacter(c);
    int32_t i = p;
    // On a space i stays at p, and the loop at the end skips the gap. A tab or line feed is a stop
    // of its own and is passed one at a time.
    if (k == kClassWhiteSpace)
    {
        if (c == kTab || c == kLineFeed)
            return p + 1;
    }
    else
    {
        // Runs of one class are crossed whole: from 0, "foo  bar" gives 5, while "foo, bar" gives
        // 3, the comma, and from there 5.
        i = p + 1;
        while (i < length && ClassifyCharacter(text[static_cast<size_t>(i)]) == k)
            ++i;
    }
    if (i == length)
        return length;
    // A run that ends before a tab, LF or CR stops there; so does a start on CR.
    if (text[static_cast<size_t>(i)] != kSpace)
        return i;
    while (i < length && ClassifyCharacter(text[static_cast<size_t>(i)]) == kClassWhiteSpace)
        ++i;
    return i;
}

int32_t TextEditState::FindPreviousWordStart(int32_t p)
{
    const std::u16string_view text = Units(get_text());
    p = std::clamp(p, 0, static_cast<int32_t>(text.size()));
    if (p == 0)
        return 0;
    // Only plain spaces are skipped, so "foo  bar" from 5 gives 0. A tab or line break stops the
    // search at its own index: "a\nb" from 2 gives 1.
    int32_t n = p - 1;
    while (n > 0 && text[static_cast<size_t>(n)] == kSpace)
        --n;
    const int32_t k = ClassifyCharacter(text[static_cast<size_t>(n)]);
    if (k == kClassWhiteSpace)
        return n;
    while (n > 0 && ClassifyCharacter(text[static_cast<size_t>(n - 1)]) == k)
        --n;
    return n;
}

int32_t TextEditState::FindWordEndForward(int32_t p)
{
    const std::u16string_view text = Units(get_text());
    const int32_t length = static_cast<int32_t>(text.size());
    int32_t i = std::clamp(p, 0, length);
    // Crosses the gap first and then the word, so the answer lies behind a word: in "foo, bar" 0
    // gives 3, and 3 gives 8.
    while (i < length && !IsWordCharacter(text[static_cast<size_t>(i)]))
        ++i;
    while (i < length && IsWordCharacter(text[static_cast<size_t>(i)]))
        ++i;
    return i;
}

int32_t TextEditState::FindWordStartBackward(int32_t p)
{
    const std::u16string_view text = Units(get_text());
    // Looks at the character before p. A p of 0 or less makes n negative and answers 0.
    int32_t n = std::min(p, static_cast<int32_t>(text.size())) - 1;
    if (n < 0)
        return 0;
    // Index 0 is not tested here: text that opens with a non-word character
    // can answer 1.
    while (n >= 1 && !IsWordCharacter(text[static_cast<size_t>(n)]))
        --n;
    while (n >= 0 && IsWordCharacter(text[static_cast<size_t>(n)]))
        --n;
    return n + 1;
}

int32_t TextEditState::FindClassRunEnd(int32_t p, int32_t direction)
{
    const std::u16string_view text = Units(get_text());
    const int32_t length = static_cast<int32_t>(text.size());
    // An index outside the text comes back unchanged. ExtendSelectionToPoint can pass -1 this way,
    // and the index setter then clamps it to 0.
    if (p < 0 || p >= length)
        return p;
    const int32_t k = ClassifyCharacter(text[static_cast<size_t>(p)]);
    int32_t c = p;
    for (;;)
    {
        c += direction;
        if (c < 0)
            return 0;
        if (c >= length)
            return length;
        // The answer is a boundary between characters: going forward, the index of the first
        // character of another class; going backward, the index just behind it.
        if (ClassifyCharacter(text[static_cast<size_t>(c)]) != k)
            return direction == 1 ? c : c + 1;
    }
}

// --- Mouse selection --------------------------------------------------------------------

int32_t TextEditState::IndexAtPoint(Vector2 point)
{
    return m_Style->GetCursorStringIndex(m_Area, m_ContentHolder, point);
}

void TextEditState::PlaceCaretAtPoint(Vector2 point)
{
    // The point is relative to the visible part, so the scroll is added before the text is
    // measured. With shift held the caret stays, and the stretch between it and the point becomes
    // the selection.
    set_anchorIndex(IndexAtPoint(point + m_Scroll));
    Event* current = Event::get_current();
    if (current == nullptr)
        Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(), nullptr);
    if (!current->get_shift())
        set_caretIndex(m_Anchor);
    SyncFocus();
}

void TextEditState::ExtendSelectionToPoint(Vector2 point)
{
    int32_t i = IndexAtPoint(point + m_Scroll);
    if (!m_DragByUnits)
    {
        set_caretIndex(i);
        return;
    }
    const int32_t o = m_DragOrigin;
    const int32_t length = TextLength();
    if (m_DragUnit == DragUnit::Words)
    {
        // Dragging to the right selects whole runs from the origin's to the pointer's. After a
        // word selection the origin is the word's end, so o - 1 lies inside the word. In "foo bar
        // baz" with "bar" selected, the origin is 7; a pointer at 9 gives caret 11 and anchor 4.
        if (i >= o)
        {
            // A pointer behind the text has no character to classify, so the last one is taken.
            if (i >= length)
                i = length - 1;
            set_caretIndex(FindClassRunEnd(i, +1));
            set_anchorIndex(FindClassRunEnd(o - 1, -1));
        }
        else
        {
            set_caretIndex(FindClassRunEnd(i, -1));
            set_anchorIndex(FindClassRunEnd(o, +1));
        }
        return;
    }
    const std::u16string_view text = Units(get_text());
    if (i >= o)
    {
        // After a paragraph selection the origin lies just behind the paragraph's line feed, and o
        // - 2 steps back over that one. In "ab\ncd\nef" with origin 6, the search from 4 finds the
        // line feed at 2, so the anchor is 3.
        set_caretIndex(i < length ? FindLineEnd(i) : length);
        set_anchorIndex(LastLineFeedAtOrBefore(text, std::max(0, o - 2)) + 1);
    }
    else
    {
        set_caretIndex(i >= 1 ? LastLineFeedAtOrBefore(text, std::max(0, i - 2)) + 1 : 0);
        set_anchorIndex(LastLineFeedAtOrBefore(text, o));
    }
}

void TextEditState::SetDragSelectsUnits(bool on)
{
    // The caret's present index becomes the origin of the drag, so the word or paragraph has to be
    // selected before this call.
    m_DragByUnits = on;
    m_DragOrigin = m_Caret;
}

// --- Graphical positions, scrolling and drawing -------------------------------------------

void TextEditState::CaptureGraphicalPositions()
{
    m_CaretPixel = m_Style->GetCursorPixelPosition(m_Area, m_ContentHolder, m_Caret);
}

void TextEditState::UpdateScroll()
{
    // The caret is measured as if the area stood at 0, 0, which puts it in the same coordinates as
    // the scroll wherever the field is on screen.
    const Rect local(0.0f, 0.0f, m_Area.m_Width, m_Area.m_Height);
    m_CaretPixel = m_Style->GetCursorPixelPosition(local, m_ContentHolder, m_Caret);
    RectOffset* padding = m_Style->get_padding();
    const Rect inner = padding->Remove(m_Area);
    const Vector2 size(m_Style->CalcSize(m_ContentHolder).x, m_Style->CalcHeight(m_ContentHolder, m_Area.m_Width));
    const float left = static_cast<float>(padding->get_left());
    const float top = static_cast<float>(padding->get_top());
    const float bottom = static_cast<float>(padding->get_bottom());

    // Content that fits needs no scroll. Otherwise the scroll changes only when the caret asks to
    // be shown, so a position reached in another way is kept.
    if (size.x < m_Area.m_Width)
        m_Scroll.x = 0.0f;
    else if (m_Reveal)
    {
        // Scrolls just far enough. With an inner width of 100, a scroll of 0 and the caret at 130,
        // the scroll becomes 30. Going back to a caret at 20 with a left padding of 4 gives 16.
        if (m_CaretPixel.x + 1.0f > m_Scroll.x + inner.m_Width)
            m_Scroll.x = m_CaretPixel.x - inner.m_Width;
        if (m_CaretPixel.x < m_Scroll.x + left)
            m_Scroll.x = m_CaretPixel.x - left;
    }

    if (size.y < inner.m_Height)
        m_Scroll.y = 0.0f;
    else if (m_Reveal)
    {
        const float lineHeight = m_Style->get_lineHeight();
        // Vertically the caret's whole line has to fit. With an inner height of 60, a top padding
        // of 4, a line height of 15, a scroll of 0 and the caret at 80, 95 exceeds 64 and the
        // scroll becomes 80 - 60 - 4 + 15 = 31.
        if (m_CaretPixel.y + lineHeight > m_Scroll.y + inner.m_Height + top)
            m_Scroll.y = m_CaretPixel.y - inner.m_Height - top + lineHeight;
        if (m_CaretPixel.y < m_Scroll.y + top)
            m_Scroll.y = m_CaretPixel.y - top;
    }

    // After text was deleted, the view may reach past the end of the content, so it is pulled
    // back: a height of 100 with an inner height of 60, padding of 4 and 4 and a scroll of 50
    // gives 32.
    if (m_Scroll.y > 0.0f && size.y - m_Scroll.y < inner.m_Height)
        m_Scroll.y = size.y - inner.m_Height - top - bottom;
    // The line above can go below 0 when the content is barely higher than the view: 62 - 60 - 4 -
    // 4 = -6.
    m_Scroll.y = std::max(m_Scroll.y, 0.0f);
    // The request is used up, so later calls leave the scroll where it is until the caret moves or
    // an operation runs.
    m_Reveal = false;
}

void TextEditState::UpdateScrollOutsideDrawing()
{
    Event* current = Event::get_current();
    if (current == nullptr)
        Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(), nullptr);
    // During these two passes the scroll stays as it is. A pending m_Reveal is kept as well and
    // takes effect at the next update.
    const EventType type = current->get_type();
    if (type == EventType::Repaint || type == EventType::Layout)
        return;
    UpdateScroll();
}

void TextEditState::DrawText(System::String* newText)
{
    // The content holder is lent to the drawing and gets this text back at the end, so a
    // composition that is still being typed does not become part of the field's text.
    System::String* saved = get_text();
    int32_t position = m_Caret;
    System::String* composition = Input::get_compositionString();
    const int32_t compositionLength = composition != nullptr ? composition->GetLength() : 0;

    if (compositionLength > 0)
    {
        // The composition stands in for the selection while it is typed.
        const std::u16string_view shown = Units(newText);
        // The shown text can be shorter than the field's own, which the indexes were clamped to;
        // the minimum keeps substr within it. With "abcd", both indexes at 2 and "xy" being
        // composed, "abxycd" is drawn and the caret is measured at 4.
        const size_t before = std::min(static_cast<size_t>(m_Caret), shown.size());
        const size_t after = std::min(static_cast<size_t>(m_Anchor), shown.size());
        std::u16string text(shown.substr(0, before));
        text.append(Units(composition));
        text.append(shown.substr(after));
        m_ContentHolder->set_text(NewText(text));
        position = m_Caret + compositionLength;
    }
    else
        m_ContentHolder->set_text(newText);

    m_CaretPixel = m_Style->GetCursorPixelPosition(Rect(0.0f, 0.0f, m_Area.m_Width, m_Area.m_Height),
                                                   m_ContentHolder, position);
    const Vector2 contentOffset = m_Style->get_contentOffset();
    // The style is changed in place. Without the reset after drawing, whatever is drawn with it
    // next would be shifted by this field's scroll.
    m_Style->set_contentOffset(contentOffset - m_Scroll);
    m_Style->set_Internal_clipOffset(m_Scroll);
    // The position is one line below the caret's top and takes in the area's origin: caret (30,
    // 15), area at (100, 200), line height 15 and no scroll give (130, 230).
    Input::set_compositionCursorPos(m_CaretPixel + Vector2(m_Area.m_XMin, m_Area.m_YMin + m_Style->get_lineHeight()) -
                                    m_Scroll);

    System::String* again = Input::get_compositionString();
    if (again != nullptr && again->GetLength() > 0)
        m_Style->DrawWithTextSelection(m_Area, m_ContentHolder, m_ControlId, m_Caret, m_Caret + compositionLength,
                                       true);
    else
        m_Style->DrawWithTextSelection(m_Area, m_ContentHolder, m_ControlId, m_Caret, m_Anchor);

    m_Style->set_contentOffset(contentOffset);
    m_Style->set_Internal_clipOffset(Vector2(0.0f, 0.0f));
    m_ContentHolder->set_text(saved);
}

// --- Key bindings ---------------------------------------------------------------------------

bool TextEditState::Perform(EditOperation operation)
{
    // Set for all operations, even those that do not move the caret. A right arrow at the end of
    // the text thus still brings a caret that was scrolled out of sight back into view.
    m_Reveal = true;
    switch (operation)
    {
    case Op::MoveCaretLeft: MoveCaretLeft(); break;
    case Op::MoveCaretRight: MoveCaretRight(); break;
    case Op::MoveCaretUp: MoveCaretUp(); break;
    case Op::MoveCaretDown: MoveCaretDown(); break;
    case Op::MoveCaretToLineStart: MoveCaretToLineStart(); break;
    case Op::MoveCaretToLineEnd: MoveCaretToLineEnd(); break;
    case Op::MoveCaretToTextStart: MoveCaretToTextStart(); break;
    case Op::MoveCaretToTextEnd: MoveCaretToTextEnd(); break;
    case Op::MoveCaretToVisualLineStart: MoveCaretToVisualLineStart(); break;
    case Op::MoveCaretToVisualLineEnd: MoveCaretToVisualLineEnd(); break;
    case Op::MoveCaretToWordStartBackward: MoveCaretToWordStartBackward(); break;
    case Op::MoveCaretToWordEndForward: MoveCaretToWordEndForward(); break;
    case Op::MoveCaretToParagraphEnd: MoveCaretToParagraphEnd(); break;
    case Op::MoveCaretToParagraphStart: MoveCaretToParagraphStart(); break;
    case Op::MoveCaretToNextWordStart: MoveCaretToNextWordStart(); break;
    case Op::MoveCaretToPreviousWordStart: MoveCaretToPreviousWordStart(); break;
    case Op::ExtendLeft: ExtendLeft(); break;
    case Op::ExtendRight: ExtendRight(); break;
    case Op::ExtendUp: ExtendUp(); break;
    case Op::ExtendDown: ExtendDown(); break;
    case Op::ExtendToTextStart: ExtendToTextStart(); break;
    case Op::ExtendToTextEnd: ExtendToTextEnd(); break;
    case Op::GrowToVisualLineStart: GrowToVisualLineStart(); break;
    case Op::GrowToVisualLineEnd: GrowToVisualLineEnd(); break;
    case Op::ExtendToVisualLineStart: ExtendToVisualLineStart(); break;
    case Op::ExtendToVisualLineEnd: ExtendToVisualLineEnd(); break;
    case Op::ExtendToWordStartBackward: ExtendToWordStartBackward(); break;
    case Op::ExtendToWordEndForward: ExtendToWordEndForward(); break;
    case Op::ExtendToPreviousWordStart: ExtendToPreviousWordStart(); break;
    case Op::ExtendToNextWordStart: ExtendToNextWordStart(); break;
    case Op::ExtendToParagraphStart: ExtendToParagraphStart(); break;
    case Op::ExtendToParagraphEnd: ExtendToParagraphEnd(); break;
    // Deleting, cutting and pasting pass on whether they did something. Moving, selecting and
    // copying fall through to the false at the end.
    case Op::DeleteForward: return DeleteForward();
    case Op::DeleteBackward: return DeleteBackward();
    case Op::DeleteWordBackward: return DeleteWordBackward();
    case Op::DeleteWordForward: return DeleteWordForward();
    case Op::DeleteToLineStart: return DeleteToLineStart();
    case Op::CutSelection: return CutSelection();
    case Op::CopySelection: CopySelection(); break;
    case Op::PasteText: return PasteText();
    case Op::SelectEverything: SelectEverything(); break;
    case Op::ClearSelection: ClearSelection(); break;
    // An operation without a case is logged and ignored; it raises nothing and answers false like
    // a caret move.
    default:
    {
        const std::string message = "Unimplemented edit operation: " + std::to_string(static_cast<int32_t>(operation));
        Debug::Log(Nuvra::Vorpex::NewString(message.c_str()));
        break;
    }
    }
    return false;
}

bool TextEditState::HandleKey(Event* e)
{
    EnsureKeyBindings();
    if (e == nullptr)
        Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(), nullptr);
    // The event itself serves as the lookup key, so the caps lock bit is taken out of it for the
    // search. The caller still owns the event, and each way out of the method, not found,
    // exception or success, restores its modifiers.
    const EventModifiers kept = e->get_modifiers();
    // The lock state never changes what a key does.
    e->set_modifiers(static_cast<EventModifiers>(static_cast<int32_t>(kept) & ~static_cast<int32_t>(EventModifiers::CapsLock)));
    const auto found = s_KeyBindings->find(e);
    if (found == s_KeyBindings->end())
    {
        e->set_modifiers(kept);
        return false;
    }
    const EditOperation operation = found->second;
    try
    {
        Perform(operation);
    }
    catch (...)
    {
        e->set_modifiers(kept);
        throw;
    }
    e->set_modifiers(kept);
    // True means that the key was bound and its operation ran. Perform's own answer is dropped,
    // because it is false for caret moves, which also count as handled.
    return true;
}

void TextEditState::BindKey(System::String* descriptor, EditOperation operation)
{
    // The defaults go in first, so a binding made by a caller replaces a default and is not
    // overwritten by one later.
    EnsureKeyBindings();
    (*s_KeyBindings)[Event::KeyboardEvent(descriptor)] = operation;
}

void TextEditState::EnsureKeyBindings()
{
    if (s_KeyBindings != nullptr)
        return;
    // The table lives for the process, in memory the collector scans.
    void* memory = GC_MALLOC_UNCOLLECTABLE(sizeof(KeyBindingTable));
    // The pointer is set before anything is bound, because BindAll works through BindKey, which
    // calls this method again. With the pointer still null that would recurse without end.
    s_KeyBindings = new (memory) KeyBindingTable();
    BindAll(kCommonBindings, std::size(kCommonBindings));
    if (UsesCommandKeyBindings())
        BindAll(kCommandKeyBindings, std::size(kCommandKeyBindings));
    else
        BindAll(kGeneralBindings, std::size(kGeneralBindings));
}

// Of the caret moves, only MoveCaretToTextEnd is registered by name; the others have no entry here
// and run through Perform.
VORPEX_BEGIN_CLASS(TextEditState, "NuvraEngine", "TextEditState", kEngineImageName, kTypeAttributePublic)
    VORPEX_FIELD(m_KeyboardOnScreen, kFieldPublic)
    VORPEX_FIELD(m_ControlId, kFieldPublic)
    VORPEX_FIELD(m_Style, kFieldPublic)
    VORPEX_FIELD(m_Multiline, kFieldPublic)
    VORPEX_FIELD(m_Focused, kFieldPublic)
    VORPEX_FIELD(m_Scroll, kFieldPublic)
    VORPEX_FIELD(m_ContentHolder, kFieldPrivate)
    VORPEX_FIELD(m_Area, kFieldPrivate)
    VORPEX_FIELD(m_Caret, kFieldPrivate)
    VORPEX_FIELD(m_Anchor, kFieldPrivate)
    VORPEX_FIELD(m_Reveal, kFieldPrivate)
    VORPEX_FIELD(m_CaretPixel, kFieldPublic)
    VORPEX_FIELD(m_DragByUnits, kFieldPrivate)
    VORPEX_FIELD(m_DragOrigin, kFieldPrivate)
    VORPEX_FIELD(m_DragUnit, kFieldPrivate)
    VORPEX_FIELD(m_JustSelectedWord, kFieldPrivate)
    VORPEX_METHOD(get_text)
    VORPEX_METHOD(set_text)
    VORPEX_METHOD(get_area)
    VORPEX_METHOD(set_area)
    VORPEX_METHOD(get_caretIndex)
    VORPEX_METHOD(set_caretIndex)
    VORPEX_METHOD(get_anchorIndex)
    VORPEX_METHOD(set_anchorIndex)
    VORPEX_METHOD(get_hasSelectedText)
    VORPEX_METHOD(GainFocus)
    VORPEX_METHOD(LoseFocus)
    VORPEX_METHOD(SyncFocus)
    VORPEX_METHOD(DeleteSelectedText)
    VORPEX_METHOD(ReplaceSelectedText)
    VORPEX_METHOD(InsertCharacter)
    VORPEX_METHOD(DeleteForward)
    VORPEX_METHOD(DeleteBackward)
    VORPEX_METHOD(SelectEverything)
    VORPEX_METHOD(CopySelection)
    VORPEX_METHOD(CutSelection)
    VORPEX_METHOD(PasteText)
    VORPEX_METHOD(MoveCaretToTextEnd)
    VORPEX_METHOD(SelectWordAtCaret)
    VORPEX_METHOD(SelectParagraphAtCaret)
    VORPEX_METHOD(PlaceCaretAtPoint)
    VORPEX_METHOD(ExtendSelectionToPoint)
    VORPEX_METHOD(SetDragSelectsUnits)
    VORPEX_METHOD(UpdateScroll)
    VORPEX_METHOD(UpdateScrollOutsideDrawing)
    VORPEX_METHOD(DrawText)
    VORPEX_METHOD(Perform)
    VORPEX_METHOD(HandleKey)
    VORPEX_METHOD(BindKey)
VORPEX_END_CLASS()

void RegisterTextEditStateApiClasses()
{
    TextEditState::VorpexClass();
}
} // namespace NuvraEngine
