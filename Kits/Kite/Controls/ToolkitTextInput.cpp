/*
 * Holds the text, caret and selection of an editable field and draws them through a label that
 * implements IKiteTextTarget. Typed characters come in through Update and Insert, editing keys
 * through ProcessKey, and text from code through set_value; edits end in Replace, which applies
 * the length limit, redraws and runs the change list. OnSelect switches focus and tells the event
 * system, which makes key navigation and key bindings stand back. Initialize runs lazily from the
 * entry points, so the field can be used before Start. The caret and selectionStart are indexes
 * into the text and are equal when nothing is selected.
 */
#include "Kits/Kite/Controls/ToolkitTextInput.h"

#include "Kits/Kite/Controls/IKiteTextTarget.h"
#include "Kits/Kite/Events/KiteEventSystem.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>

namespace Kite
{
// The field whose submit list is running, so that a shared handler can tell which one called it.
ToolkitTextInput* ToolkitTextInput::current;

namespace
{
// Key codes the field reads that the engine's key list does not name.
constexpr int32_t kKeyDelete = 127;
constexpr int32_t kKeyKeypadEnter = 271;
constexpr int32_t kKeyHome = 278;
constexpr int32_t kKeyEnd = 279;

// A null string becomes empty text, so callers need no null test of their own.
std::u16string ToText(const System::String* text)
{
    return text != nullptr ? std::u16string(text->GetChars(), static_cast<size_t>(text->GetLength())) : std::u16string();
}

System::String* ToManaged(const std::u16string& text)
{
    return Nuvra::Vorpex::NewStringFromUtf16(text.data(), text.size());
}

// These tests and the case changes below cover plain ASCII only. An accented letter is therefore
// refused by the Alphanumeric, Username and Name rules.
bool IsDigit(char16_t ch)
{
    return ch >= u'0' && ch <= u'9';
}
bool IsLower(char16_t ch)
{
    return ch >= u'a' && ch <= u'z';
}
bool IsUpper(char16_t ch)
{
    return ch >= u'A' && ch <= u'Z';
}
char16_t ToLower(char16_t ch)
{
    return IsUpper(ch) ? static_cast<char16_t>(ch - u'A' + u'a') : ch;
}
char16_t ToUpper(char16_t ch)
{
    return IsLower(ch) ? static_cast<char16_t>(ch - u'a' + u'A') : ch;
}
} // namespace

void ToolkitTextInput::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    activeTextColor = NuvraEngine::Color::get_white();
    caretColor = NuvraEngine::Color(1.0f, 1.0f, 1.0f, 0.8f);
    selectionColor = NuvraEngine::Color(1.0f, 0.87f, 0.55f, 0.5f);
    onSubmit = EventDelegate::NewList();
    onChange = EventDelegate::NewList();
    // UpdateLabel clears both geometry lists without a null test, so they must exist before
    // anything redraws.
    caretGeometry = KiteList<NuvraEngine::Vector3>::New();
    selectionGeometry = KiteList<NuvraEngine::Vector3>::New();
}

// Gives null when there is no usable label. The field still edits text without one, so callers
// must test the result.
IKiteTextTarget* ToolkitTextInput::get_Label()
{
    if (label == nullptr || !NuvraEngine::Object::op_Implicit(label))
        return nullptr;
    return NuvraEngine::ManagedAs<IKiteTextTarget>(label);
}

void ToolkitTextInput::Initialize()
{
    if (initialized)
        return;
    // Raised before the label is touched, so a nested call returns at once.
    initialized = true;
    if (IKiteTextTarget* target = get_Label())
    {
        // The label's own text and colour are kept as the prompt for an empty field. They must be
        // read before UpdateLabel below, which overwrites them.
        defaultValue = target->get_text();
        defaultColor = target->get_color();
    }
    // Text already present wins over the saved value. The saved value is taken as it is, without
    // validation or the length limit.
    if (text == nullptr)
        text = savedValue;
    UpdateLabel();
}

std::u16string ToolkitTextInput::Current() const
{
    return ToText(text);
}

System::String* ToolkitTextInput::get_value()
{
    Initialize();
    return text != nullptr ? text : Nuvra::Vorpex::NewString("");
}

System::String* ToolkitTextInput::get_defaultText()
{
    Initialize();
    return defaultValue;
}

void ToolkitTextInput::set_defaultText(System::String* value)
{
    Initialize();
    defaultValue = value;
    UpdateLabel();
}

// Decides on one character about to go in at pos, given the text without it. The result is the
// character to store, perhaps in another case, or 0 to refuse it.
char16_t ToolkitTextInput::Validate(const std::u16string& current, int32_t pos, char16_t ch) const
{
    switch (static_cast<InputValidation>(validation))
    {
    case InputValidation::Integer:
        if (IsDigit(ch))
            return ch;
        // A minus is taken only at the front and only once: in "12" it is accepted at position 0
        // and refused at position 2.
        return ch == u'-' && pos == 0 && current.find(u'-') == std::u16string::npos ? ch : 0;
    case InputValidation::Float:
        if (IsDigit(ch))
            return ch;
        if (ch == u'-' && pos == 0 && current.find(u'-') == std::u16string::npos)
            return ch;
        // Text is judged one character at a time, so an unfinished number such as "-" or "." can
        // stand in the field. Code that parses the value must allow for that.
        return ch == u'.' && current.find(u'.') == std::u16string::npos ? ch : 0;
    case InputValidation::Alphanumeric:
        return IsDigit(ch) || IsLower(ch) || IsUpper(ch) ? ch : 0;
    case InputValidation::Username:
        return IsDigit(ch) || IsLower(ch) || IsUpper(ch) ? ToLower(ch) : 0;
    case InputValidation::Name:
    {
        // The start of the text counts as following a space, so the first letter becomes a
        // capital. "mary ann" becomes "Mary Ann", while "o'neil" becomes "O'neil", since an
        // apostrophe does not start a new word.
        const char16_t before = pos > 0 && pos <= static_cast<int32_t>(current.size()) ? current[pos - 1] : u' ';
        if (IsLower(ch) || IsUpper(ch))
            return before == u' ' ? ToUpper(ch) : ToLower(ch);
        // No space at the front, after another space or after an apostrophe.
        if (ch == u' ')
            return pos > 0 && before != u' ' && before != u'\'' ? ch : 0;
        // One apostrophe in the whole text, and only straight after a letter.
        if (ch == u'\'')
            return (IsLower(before) || IsUpper(before)) && current.find(u'\'') == std::u16string::npos ? ch : 0;
        return 0;
    }
    default:
        // Control characters never go into a one-line field.
        return ch >= 0x20 && ch != 0x7f ? ch : 0;
    }
}

// Stores edited text, puts the caret in place and drops any selection. A limit of 0 or less means
// no limit; with a limit of 5, "abcdefg" and caret 7 become "abcde" and caret 5. The limit counts
// UTF-16 units, so a character outside the basic plane uses two.
void ToolkitTextInput::Replace(const std::u16string& updated, int32_t caret)
{
    std::u16string cut = updated;
    if (characterLimit > 0 && static_cast<int32_t>(cut.size()) > characterLimit)
        cut.resize(static_cast<size_t>(characterLimit));
    // Compared before text is assigned, since Current reads that field.
    const bool changed = cut != Current();
    text = ToManaged(cut);
    caretIndex = std::clamp(caret, 0, static_cast<int32_t>(cut.size()));
    selectionStart = caretIndex;
    UpdateLabel();
    // Runs last, so a handler that reads the value or the caret sees the finished edit. An edit
    // that leaves the text the same still redraws but runs no list.
    if (changed)
        EventDelegate::ExecuteList(onChange);
}

void ToolkitTextInput::set_value(System::String* value)
{
    Initialize();
    // Outside text goes through the same validation as typing.
    const std::u16string source = ToText(value);
    std::u16string valid;
    // Each character is checked against what has been accepted so far, not against the source.
    // Under Integer "1-2" becomes "12", and under Float "1.2.3" becomes "1.23". A null value
    // leaves nothing to add and so clears the field.
    for (char16_t ch : source)
        if (const char16_t accepted = Validate(valid, static_cast<int32_t>(valid.size()), ch))
            valid.push_back(accepted);
    Replace(valid, static_cast<int32_t>(valid.size()));
}

void ToolkitTextInput::Insert(System::String* typed)
{
    Initialize();
    if (!hasFocus || typed == nullptr)
        return;
    std::u16string current = Current();
    // A selection can run backwards, with the caret before its start, so the two ends are put in
    // order first. In "hello" with start 4 and caret 1, "ell" is erased, and typing "ey" gives
    // "heyo".
    const int32_t from = std::min(selectionStart, caretIndex), to = std::max(selectionStart, caretIndex);
    current.erase(static_cast<size_t>(from), static_cast<size_t>(to - from));
    int32_t caret = from;
    for (char16_t ch : ToText(typed))
    {
        // Checked after the selection is erased, so replaced characters make room for new ones
        // even in a full field.
        if (characterLimit > 0 && static_cast<int32_t>(current.size()) >= characterLimit)
            break;
        // The caret moves only past accepted characters, and each one is validated against the
        // text including those before it.
        if (const char16_t accepted = Validate(current, caret, ch))
            current.insert(static_cast<size_t>(caret++), 1, accepted);
    }
    Replace(current, caret);
}

void ToolkitTextInput::set_caretIndex(int32_t index)
{
    Initialize();
    caretIndex = std::clamp(index, 0, static_cast<int32_t>(Current().size()));
    selectionStart = caretIndex;
    UpdateLabel();
}

// The end becomes the caret and may lie before the start. Both are clamped, so a range past the
// text selects up to its end.
void ToolkitTextInput::SelectRange(int32_t start, int32_t end)
{
    Initialize();
    const int32_t length = static_cast<int32_t>(Current().size());
    selectionStart = std::clamp(start, 0, length);
    caretIndex = std::clamp(end, 0, length);
    UpdateLabel();
}

// Returns true when the field has used the key, even if nothing changed, such as Backspace at the
// very front. Without focus, or for a key it does not handle, it returns false.
bool ToolkitTextInput::ProcessKey(NuvraEngine::KeyCode key, bool shift)
{
    Initialize();
    if (!hasFocus)
        return false;
    const int32_t code = static_cast<int32_t>(key);
    std::u16string current = Current();
    const int32_t length = static_cast<int32_t>(current.size());
    const int32_t from = std::min(selectionStart, caretIndex), to = std::max(selectionStart, caretIndex);
    // With shift, selectionStart stays put as the anchor and the selection stretches to the new
    // caret; without it, the selection collapses. The clamp uses the length read before any edit,
    // so this serves only the keys that move.
    auto moveTo = [&](int32_t index) {
        caretIndex = std::clamp(index, 0, length);
        if (!shift)
            selectionStart = caretIndex;
        UpdateLabel();
    };
    switch (code)
    {
    case static_cast<int32_t>(NuvraEngine::KeyCode::Backspace):
    case kKeyDelete:
        // A selection goes as a whole with either key. Otherwise, in "abc" with the caret at 1,
        // Backspace gives "bc" with the caret at 0, and Delete gives "ac" with the caret still at
        // 1.
        if (from != to)
        {
            current.erase(static_cast<size_t>(from), static_cast<size_t>(to - from));
            Replace(current, from);
        }
        else if (code == kKeyDelete && caretIndex < length)
        {
            current.erase(static_cast<size_t>(caretIndex), 1);
            Replace(current, caretIndex);
        }
        else if (code != kKeyDelete && caretIndex > 0)
        {
            current.erase(static_cast<size_t>(caretIndex - 1), 1);
            Replace(current, caretIndex - 1);
        }
        return true;
    case static_cast<int32_t>(NuvraEngine::KeyCode::LeftArrow):
        // Without shift, an arrow first collapses a selection to its edge instead of moving one
        // step: with 1 to 4 selected, left goes to 1 and right to 4.
        moveTo(!shift && from != to ? from : caretIndex - 1);
        return true;
    case static_cast<int32_t>(NuvraEngine::KeyCode::RightArrow):
        moveTo(!shift && from != to ? to : caretIndex + 1);
        return true;
    case static_cast<int32_t>(NuvraEngine::KeyCode::UpArrow):
    case static_cast<int32_t>(NuvraEngine::KeyCode::DownArrow):
    case kKeyHome:
    case kKeyEnd:
        // The label works out these moves from the caret and the key. Without a label, Home and
        // End go to the ends of the text, and up and down do nothing but still count as used.
        if (IKiteTextTarget* target = get_Label())
            moveTo(target->CharacterIndexForKey(caretIndex, code));
        else if (code == kKeyHome || code == kKeyEnd)
            moveTo(code == kKeyHome ? 0 : length);
        return true;
    case static_cast<int32_t>(NuvraEngine::KeyCode::Return):
    case kKeyKeypadEnter:
        Submit();
        return true;
    case static_cast<int32_t>(NuvraEngine::KeyCode::Escape):
        // Leaves the field but keeps what was typed; the earlier text is not brought back.
        set_isSelected(false);
        return true;
    default:
        return false;
    }
}

void ToolkitTextInput::Submit()
{
    // Saved before the list runs, so handlers find savedValue up to date. Submitting does not
    // itself take focus away.
    savedValue = get_value();
    // A handler may submit another field. Restoring the previous one keeps current right for the
    // rest of the outer list.
    ToolkitTextInput* previous = current;
    current = this;
    EventDelegate::ExecuteList(onSubmit);
    current = previous;
}

void ToolkitTextInput::set_isSelected(bool selected)
{
    KiteEventSystem& events = GetKiteEventSystem();
    if (selected)
    {
        if (events.GetSelectedObject() != get_gameObject())
            events.SetSelectedObject(get_gameObject(), events.GetCurrentScheme());
        // Called even after the selection change above: if that has already reached OnSelect, the
        // second call finds the focus as asked and returns.
        OnSelect(true);
    }
    else if (hasFocus)
    {
        // Clears the selection only while it is still this field, so losing focus to another
        // control does not deselect that control.
        if (events.GetSelectedObject() == get_gameObject())
            events.SetSelectedObject(nullptr, events.GetCurrentScheme());
        OnSelect(false);
    }
}

void ToolkitTextInput::OnSelect(bool isSelected)
{
    Initialize();
    if (isSelected == hasFocus)
        return;
    // Must be set before UpdateLabel, which uses it to choose between the prompt and the text and
    // to decide whether to draw a caret.
    hasFocus = isSelected;
    GetKiteEventSystem().SetInputHasFocus(isSelected);
    if (isSelected)
    {
        // Gaining focus puts the caret at the end with nothing selected.
        caretIndex = static_cast<int32_t>(Current().size());
        selectionStart = caretIndex;
    }
    UpdateLabel();
}

void ToolkitTextInput::UpdateLabel()
{
    IKiteTextTarget* target = get_Label();
    // Emptied before any early return, so an old caret or highlight is not left behind when focus
    // or the label goes away.
    caretGeometry->Clear();
    selectionGeometry->Clear();
    if (target == nullptr)
        return;
    const std::u16string current = Current();
    // The prompt shows only while the field is empty and unfocused. It is shown as it is, even
    // when hideInput is set.
    if (current.empty() && !hasFocus)
    {
        target->set_text(defaultValue);
        target->set_color(defaultColor);
        return;
    }
    // One asterisk for each UTF-16 unit keeps the shown text as long as the real one, so caret and
    // selection indexes fit both.
    target->set_text(hideInput ? ToManaged(std::u16string(current.size(), u'*')) : ToManaged(current));
    target->set_color(activeTextColor);
    if (hasFocus)
        target->FillCaretAndSelection(selectionStart, caretIndex, caretGeometry, selectionGeometry, caretColor,
                                      selectionColor);
}

void ToolkitTextInput::Start()
{
    Initialize();
}

void ToolkitTextInput::Update()
{
    if (!hasFocus)
        return;
    // Text typed this frame; keys come as the event camera's key messages.
    System::String* typed = NuvraEngine::Input::get_inputString();
    if (typed != nullptr && typed->GetLength() > 0)
        Insert(typed);
}

void ToolkitTextInput::OnDisable()
{
    // A field disabled while focused would otherwise leave the event system's input focus flag
    // set, and arrow navigation and other objects' key bindings would stay blocked.
    if (hasFocus)
        set_isSelected(false);
}
} // namespace Kite

VORPEX_BEGIN_INTERFACE(Kite::IKiteTextTarget, "Kite", "IKiteTextTarget", NuvraEngine::kGameScriptImageName)
    VORPEX_METHOD_EX("get_text", &Self::get_text, kMethodPublic | kMethodVirtual | kMethodAbstract)
    VORPEX_METHOD_EX("set_text", &Self::set_text, kMethodPublic | kMethodVirtual | kMethodAbstract)
    VORPEX_METHOD_EX("get_color", &Self::get_color, kMethodPublic | kMethodVirtual | kMethodAbstract)
    VORPEX_METHOD_EX("set_color", &Self::set_color, kMethodPublic | kMethodVirtual | kMethodAbstract)
    VORPEX_METHOD_EX("GetCharacterAtPosition", &Self::GetCharacterAtPosition,
                     kMethodPublic | kMethodVirtual | kMethodAbstract)
    VORPEX_METHOD_EX("CharacterIndexForKey", &Self::CharacterIndexForKey, kMethodPublic | kMethodVirtual | kMethodAbstract)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Kite::ToolkitTextInput, "Kite", "ToolkitTextInput", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(current, kFieldPublic | kFieldStatic)
    VORPEX_FIELD(label, kFieldPublic)
    VORPEX_FIELD(validation, kFieldPublic)
    VORPEX_FIELD(characterLimit, kFieldPublic)
    VORPEX_FIELD(hideInput, kFieldPublic)
    VORPEX_FIELD(activeTextColor, kFieldPublic)
    VORPEX_FIELD(caretColor, kFieldPublic)
    VORPEX_FIELD(selectionColor, kFieldPublic)
    VORPEX_FIELD(savedValue, kFieldPublic)
    VORPEX_FIELD(onSubmit, kFieldPublic)
    VORPEX_FIELD(onChange, kFieldPublic)
    VORPEX_FIELD(text, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(defaultValue, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(defaultColor, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(caretGeometry, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(selectionGeometry, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(caretIndex, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(selectionStart, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(hasFocus, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(initialized, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(OnSelect)
    VORPEX_METHOD(OnKey)
    VORPEX_METHOD(OnInput)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(get_value)
    VORPEX_METHOD(set_value)
    VORPEX_METHOD(get_defaultText)
    VORPEX_METHOD(set_defaultText)
    VORPEX_METHOD(Submit)
VORPEX_END_CLASS()
