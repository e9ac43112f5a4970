#pragma once
// ToolkitTextInput: a one-line text field over a label. Selecting it gives
// it the keyboard (the event system's input-focus flag); typed text goes in
// at the caret through the validation kind and the character limit; arrow,
// Home and End keys move the caret through the label's index queries;
// Return runs the submit list. Empty and unselected, the label shows the
// default text in the default colour.
//
//   input->label = nameLabel;                  // implements IKiteTextTarget
//   input->validation = static_cast<int32_t>(InputValidation::Alphanumeric);
//   EventDelegate::Add(input->onSubmit, menu, NewString("OnNameEntered"));
//   input->set_value(NewString("Ada"));

#include "Kits/Kite/Events/EventDelegate.h"
#include "Kits/Kite/KiteList.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Vectors.h"
#include "ScriptingAPI/Platform/Input.h"

#include <cstdint>
#include <string>

namespace Kite
{
class IKiteTextTarget;

enum class InputValidation : int32_t
{
    None = 0,
    Integer = 1,
    Float = 2,
    Alphanumeric = 3,
    // Letters and digits, lower case.
    Username = 4,
    // Letters, spaces and apostrophes; each word starts upper case.
    Name = 5,
};

class ToolkitTextInput : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ToolkitTextInput, NuvraEngine::ScriptBehaviour)
    void ManagedConstructor() override;

    System::String* get_value();
    // Validated and cut to the limit; the caret goes to the end; the change
    // list runs when the text changed.
    void set_value(System::String* text);
    System::String* get_defaultText();
    void set_defaultText(System::String* text);
    bool get_isSelected() const { return hasFocus; }
    void set_isSelected(bool selected);
    int32_t get_caretIndex() const { return caretIndex; }
    void set_caretIndex(int32_t index);
    int32_t get_selectionStart() const { return selectionStart; }
    int32_t get_selectionEnd() const { return caretIndex; }
    void SelectRange(int32_t start, int32_t end);
    IKiteTextTarget* get_Label();

    // Typed text at the caret (over the selection).
    void Insert(System::String* text);
    // The keys the field handles; true when it used the key.
    bool ProcessKey(NuvraEngine::KeyCode key, bool shift);
    void Submit();
    // The character after validation (0: refused) at pos of text.
    char16_t Validate(const std::u16string& text, int32_t pos, char16_t ch) const;

    // The input whose submit list is running; null outside it.
    static ToolkitTextInput* current;

    // The event camera's messages.
    void OnSelect(bool isSelected);
    void OnKey(NuvraEngine::KeyCode key) { ProcessKey(key, false); }
    void OnInput(System::String* text) { Insert(text); }
    void Start();
    void Update();
    void OnDisable();

    // Serialized, in this order.
    NuvraEngine::Component* label;
    int32_t validation;
    int32_t characterLimit;
    bool hideInput;
    NuvraEngine::Color activeTextColor;
    NuvraEngine::Color caretColor;
    NuvraEngine::Color selectionColor;
    System::String* savedValue;
    EventDelegate::List* onSubmit;
    EventDelegate::List* onChange;

    // Run time.
    System::String* text;
    System::String* defaultValue;
    NuvraEngine::Color defaultColor;
    KiteList<NuvraEngine::Vector3>* caretGeometry;
    KiteList<NuvraEngine::Vector3>* selectionGeometry;
    int32_t caretIndex;
    int32_t selectionStart;
    bool hasFocus;
    bool initialized;

private:
    void Initialize();
    void Replace(const std::u16string& updated, int32_t caret);
    void UpdateLabel();
    std::u16string Current() const;
};
// The name one caller of the toolkit's operations uses for this class.
using UIInput = ToolkitTextInput;
} // namespace Kite
