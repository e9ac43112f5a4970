#pragma once
// NuvraEngine.TextEditState: the editing model behind text fields and text
// areas. One object per edited field holds the text (in a GUIContent), the
// caret and the anchor that make the selection, the rectangle the text is
// laid out in, the scroll offset that keeps the caret visible, focus and the
// state of word- and paragraph-wise mouse selection. Graphical positions come
// from the field's style; the copy buffer and the composition text from the
// GUIUtility and Input internal calls. Key events reach the operations
// through the binding table (HandleKey, Perform).
//
//   TextEditState* editor = Vorpex::New<TextEditState>();
//   editor->set_text(NewString("foo bar"));
//   editor->SelectEverything();
//   editor->CopySelection();                       // the system copy buffer
//   editor->HandleKey(Event::KeyboardEvent(NewString("^left")));
//
// Indexes are UTF-16 code units into the text; every index assignment goes
// through the clamping setters, so both stay within 0..length. Main thread
// only (GUI pass).

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedTypeName.h"
#include "ScriptingAPI/Math/Geometry.h"
#include "ScriptingAPI/Math/Vectors.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace NuvraEngine
{
class Event;
class GUIContent;
class GUIStyle;
class TouchScreenKeyboard;

// The operation codes the key bindings map to, each named after the editor
// member it runs; 8, 9, 24 and 25 run none.
enum class EditOperation : int32_t
{
    MoveCaretLeft = 0,
    MoveCaretRight = 1,
    MoveCaretUp = 2,
    MoveCaretDown = 3,
    MoveCaretToLineStart = 4,
    MoveCaretToLineEnd = 5,
    MoveCaretToTextStart = 6,
    MoveCaretToTextEnd = 7,
    Unhandled8 = 8,
    Unhandled9 = 9,
    MoveCaretToVisualLineStart = 10,
    MoveCaretToVisualLineEnd = 11,
    MoveCaretToWordStartBackward = 12,
    MoveCaretToWordEndForward = 13,
    MoveCaretToParagraphEnd = 14,
    MoveCaretToParagraphStart = 15,
    MoveCaretToNextWordStart = 16,
    MoveCaretToPreviousWordStart = 17,
    ExtendLeft = 18,
    ExtendRight = 19,
    ExtendUp = 20,
    ExtendDown = 21,
    ExtendToTextStart = 22,
    ExtendToTextEnd = 23,
    Unhandled24 = 24,
    Unhandled25 = 25,
    GrowToVisualLineStart = 26,
    GrowToVisualLineEnd = 27,
    ExtendToVisualLineStart = 28,
    ExtendToVisualLineEnd = 29,
    ExtendToWordStartBackward = 30,
    ExtendToWordEndForward = 31,
    ExtendToPreviousWordStart = 32,
    ExtendToNextWordStart = 33,
    ExtendToParagraphStart = 34,
    ExtendToParagraphEnd = 35,
    DeleteForward = 36,
    DeleteBackward = 37,
    DeleteWordBackward = 38,
    DeleteWordForward = 39,
    DeleteToLineStart = 40,
    CutSelection = 41,
    CopySelection = 42,
    PasteText = 43,
    SelectEverything = 44,
    ClearSelection = 45,
};
VORPEX_ENUM(EditOperation, "NuvraEngine", "EditOperation", kEngineImageName)
VORPEX_MANAGED_NAME(EditOperation, "NuvraEngine.EditOperation")

class TextEditState : public System::Object
{
    VORPEX_CLASS(TextEditState, System::Object)

    // What whole-unit mouse drags select.
    enum class DragUnit : uint8_t
    {
        Words = 0,
        Paragraphs = 1,
    };
    friend ::Nuvra::Vorpex::ScriptingClass* VorpexEnumClass(DragUnit*);

    // TextEditState(): the shared empty style, an empty content, all else 0.
    void ManagedConstructor() override;

    // --- Text and indexes -----------------------------------------------------
    System::String* get_text();
    // Stores the text, then clamps caret and anchor to its length (no reveal).
    void set_text(System::String* value);
    Rect get_area() { return m_Area; }
    // A changed rectangle is stored and the scroll offset brought up to date.
    void set_area(Rect value);
    int32_t get_caretIndex() { return m_Caret; }
    // Clamped; a changed caret asks the next scroll update to reveal it.
    void set_caretIndex(int32_t value);
    int32_t get_anchorIndex() { return m_Anchor; }
    void set_anchorIndex(int32_t value);
    bool get_hasSelectedText() { return m_Caret != m_Anchor; }
    void ClampIndex(int32_t& index);

    // --- Focus ----------------------------------------------------------------
    void GainFocus();
    void LoseFocus();
    // Follows the keyboard control: loses focus when it moved away, gains it
    // when the owner's control took it.
    void SyncFocus();

    // --- Editing (true when the text changed) ----------------------------------
    bool DeleteSelectedText();
    // Raises ArgumentNullException for a null text, after the selection went.
    void ReplaceSelectedText(System::String* replacement);
    void InsertCharacter(char16_t c);
    bool DeleteForward();
    bool DeleteBackward();
    bool DeleteWordBackward();
    bool DeleteWordForward();
    bool DeleteToLineStart();
    void SelectEverything();
    void ClearSelection();
    void CopySelection();
    bool CutSelection();
    bool PasteText();
    // Line breaks become spaces (CR LF pairs one space); null raises
    // NullReferenceException.
    static System::String* FlattenLineBreaks(System::String* text);

    // --- Caret movement (the selection ends empty unless noted) -------------
    void MoveCaretLeft();
    void MoveCaretRight();
    void MoveCaretUp();
    void MoveCaretDown();
    void MoveCaretToLineStart();
    void MoveCaretToLineEnd();
    void MoveCaretToTextStart();
    void MoveCaretToTextEnd();
    void MoveCaretToVisualLineStart();
    void MoveCaretToVisualLineEnd();
    void MoveCaretToParagraphEnd();
    void MoveCaretToParagraphStart();
    void MoveCaretToNextWordStart();
    void MoveCaretToPreviousWordStart();
    void MoveCaretToWordEndForward();
    void MoveCaretToWordStartBackward();

    // --- Selection extension (the caret moves, the anchor stays) --------------
    void ExtendLeft();
    void ExtendRight();
    void ExtendUp();
    void ExtendDown();
    void ExtendToTextStart();
    void ExtendToTextEnd();
    void ExtendToVisualLineStart();
    void ExtendToVisualLineEnd();
    void GrowToVisualLineStart();
    void GrowToVisualLineEnd();
    void ExtendToPreviousWordStart();
    void ExtendToNextWordStart();
    void ExtendToWordStartBackward();
    void ExtendToWordEndForward();
    void ExtendToParagraphStart();
    void ExtendToParagraphEnd();
    void SelectWordAtCaret();
    void SelectParagraphAtCaret();

    // --- Finders (read the text, change nothing) -------------------------------
    // 3 white space, 0 letter, digit or apostrophe, 1 anything else.
    static int32_t ClassifyCharacter(char16_t c);
    static bool IsWordCharacter(char16_t c);
    int32_t FindLineEnd(int32_t start);
    int32_t FindVisualLineStart(int32_t index);
    int32_t FindVisualLineEnd(int32_t index);
    int32_t FindNextWordStart(int32_t p);
    int32_t FindPreviousWordStart(int32_t p);
    int32_t FindWordEndForward(int32_t p);
    int32_t FindWordStartBackward(int32_t p);
    int32_t FindClassRunEnd(int32_t p, int32_t direction);

    // --- Mouse selection --------------------------------------------------------
    void PlaceCaretAtPoint(Vector2 point);
    void ExtendSelectionToPoint(Vector2 point);
    void SetDragSelectsUnits(bool on);
    void SetDragUnit(DragUnit unit) { m_DragUnit = unit; }

    // --- Graphical positions, scrolling and drawing -----------------------------
    void CaptureGraphicalPositions();
    void UpdateScroll();
    // Nothing during repaint and layout events.
    void UpdateScrollOutsideDrawing();
    // Draws newText with the selection, the cursor and any composition text;
    // leaves the stored text and the style's offsets as they were.
    void DrawText(System::String* newText);

    // --- Key bindings -------------------------------------------------------------
    // Runs the operation (and asks for the caret to be revealed); the result
    // of the deleting, cutting and pasting operations, false otherwise.
    bool Perform(EditOperation operation);
    // Performs the operation bound to the key event; false when none is.
    bool HandleKey(Event* e);
    static void BindKey(System::String* descriptor, EditOperation operation);
    static void EnsureKeyBindings();

    TouchScreenKeyboard* m_KeyboardOnScreen;
    int32_t m_ControlId;
    GUIStyle* m_Style;
    bool m_Multiline;
    bool m_Focused;
    Vector2 m_Scroll;
    GUIContent* m_ContentHolder;
    Rect m_Area;
    int32_t m_Caret;
    int32_t m_Anchor;
    bool m_Reveal;
    Vector2 m_CaretPixel;
    bool m_DragByUnits;
    int32_t m_DragOrigin;
    DragUnit m_DragUnit;
    bool m_JustSelectedWord;

private:
    int32_t TextLength();
    void SetBoth(int32_t index);
    int32_t IndexAtPoint(Vector2 point);
    void ReplaceRange(int32_t start, int32_t end, const char16_t* units, int32_t count);
};
VORPEX_MANAGED_NAME(TextEditState, "NuvraEngine.TextEditState")

void RegisterTextEditStateApiClasses();
} // namespace NuvraEngine
