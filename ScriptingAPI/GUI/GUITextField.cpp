// GUI's text fields and areas: the text lives in the control's text editor
// (kept in the state-object cache under the field's ID), edited with the
// keys on the desktop and through the on-screen keyboard on touch platforms.

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/CustomAttributes.h"
#include "ScriptingAPI/GUI/Event.h"
#include "ScriptingAPI/GUI/GUI.h"
#include "ScriptingAPI/GUI/GUIContent.h"
#include "ScriptingAPI/GUI/GUILayoutHooks.h"
#include "ScriptingAPI/GUI/GUISkin.h"
#include "ScriptingAPI/GUI/GUIStyle.h"
#include "ScriptingAPI/GUI/TextEditState.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/Platform/TouchScreenKeyboard.h"
#include "ScriptingAPI/Text/Font.h"

namespace NuvraEngine
{
namespace
{
constexpr char16_t kTab = 9;
constexpr char16_t kLineFeed = 10;

System::String* CutTo(System::String* text, int32_t maxLength)
{
    if (text == nullptr || maxLength < 0 || text->GetLength() <= maxLength)
        return text;
    return Nuvra::Vorpex::NewStringFromUtf16(text->GetChars(), static_cast<size_t>(maxLength));
}


TextEditState* EditorOf(int32_t id)
{
    return static_cast<TextEditState*>(
        GUIUtility::GetStateObject(Nuvra::Vorpex::TypeOf<TextEditState>(), id));
}
} // namespace

System::String* GUI::TextField(Rect position, System::String* text, int32_t maxLength)
{
    GUIContent* content = GUIContent::Temporary(text);
    const int32_t id = GUIUtility::GetControlID(FocusType::Keyboard, position);
    DoTextField(position, id, content, false, maxLength, Skin()->get_textField());
    return content->get_text();
}

System::String* GUI::TextArea(Rect position, System::String* text) { return TextArea(position, text, -1); }

System::String* GUI::TextArea(Rect position, System::String* text, int32_t maxLength)
{
    GUIContent* content = GUIContent::Temporary(text);
    const int32_t id = GUIUtility::GetControlID(FocusType::Keyboard, position);
    DoTextField(position, id, content, true, maxLength, Skin()->get_textArea());
    return content->get_text();
}

void GUI::DoTextField(Rect position, int32_t id, GUIContent* content, bool multiline, int32_t maxLength,
                      GUIStyle* style)
{
    DoTextField(position, id, content, multiline, maxLength, style, nullptr);
}

void GUI::DoTextField(Rect position, int32_t id, GUIContent* content, bool multiline, int32_t maxLength,
                      GUIStyle* style, System::String* secureText)
{
    DoTextField(position, id, content, multiline, maxLength, style, secureText, 0);
}

void GUI::DoTextField(Rect position, int32_t id, GUIContent* content, bool multiline, int32_t maxLength,
                      GUIStyle* style, System::String* secureText, char16_t maskChar)
{
    content->set_text(CutTo(content->get_text(), maxLength));
    GUIUtility::EnsureInsideGUIPass();
    TextEditState* editor = EditorOf(id);
    editor->set_text(content->get_text());
    editor->set_area(position);
    editor->m_Style = style;
    editor->m_Multiline = multiline;
    editor->m_ControlId = id;
    editor->SyncFocus();
    if (TouchScreenKeyboard::get_isSupported())
        HandleTouchTextField(position, id, content, multiline, maxLength, style, secureText, maskChar, editor);
    else
        HandleDesktopTextField(position, id, content, multiline, maxLength, style, editor);
    editor->UpdateScrollOutsideDrawing();
}

System::String* GUI::MaskedTextForDisplay(System::String* password, char16_t maskChar)
{
    const EventType type = Event::get_current()->get_type();
    if (type != EventType::Repaint && type != EventType::MouseDown)
        return password;
    const int32_t length = password->GetLength();
    System::String* masked = System::NewStringOfLength(length);
    for (int32_t i = 0; i < length; ++i)
        masked->GetChars()[i] = maskChar;
    return masked;
}

void GUI::HandleTouchTextField(Rect position, int32_t id, GUIContent* content, bool multiline, int32_t maxLength,
                               GUIStyle* style, System::String* secureText, char16_t maskChar, TextEditState* editor)
{
    Event* current = Event::get_current();
    switch (current->get_type())
    {
    case EventType::MouseDown:
        if (!position.Contains(current->get_mousePosition()))
            return;
        GUIUtility::set_hotControl(id);
        if (s_HotTextField != -1 && s_HotTextField != id)
        {
            if (auto* other = static_cast<TextEditState*>(
                    QueryGUIStateObject(Nuvra::Vorpex::TypeOf<TextEditState>(), s_HotTextField)))
                other->m_KeyboardOnScreen = nullptr;
        }
        s_HotTextField = id;
        if (GUIUtility::get_keyboardControl() != id)
            GUIUtility::set_keyboardControl(id);
        editor->m_KeyboardOnScreen =
            TouchScreenKeyboard::Open(secureText != nullptr ? secureText : content->get_text(),
                                      TouchScreenKeyboardType::Default, true, multiline, secureText != nullptr, false,
                                      nullptr);
        current->Use();
        return;
    case EventType::Repaint:
    {
        if (TouchScreenKeyboard* keyboard = editor->m_KeyboardOnScreen)
        {
            content->set_text(CutTo(keyboard->get_text(), maxLength));
            if (keyboard->get_done())
            {
                editor->m_KeyboardOnScreen = nullptr;
                set_changed(true);
            }
        }
        System::String* real = content->get_text();
        if (secureText != nullptr)
            content->set_text(MaskedTextForDisplay(real, maskChar));
        style->Draw(position, content, id, false);
        content->set_text(real);
        return;
    }
    default:
        return;
    }
}

void GUI::HandleDesktopTextField(Rect position, int32_t id, GUIContent* content, bool multiline, int32_t maxLength,
                                 GUIStyle* style, TextEditState* editor)
{
    Event* current = Event::get_current();
    bool change = false;
    switch (current->get_type())
    {
    case EventType::MouseDown:
        if (!position.Contains(current->get_mousePosition()))
            break;
        GUIUtility::set_hotControl(id);
        GUIUtility::set_keyboardControl(id);
        editor->m_Focused = true;
        editor->PlaceCaretAtPoint(current->get_mousePosition());
        if (current->get_clickCount() == 2 && Skin()->get_settings()->get_doubleClickSelectsWord())
        {
            editor->SelectWordAtCaret();
            editor->SetDragUnit(TextEditState::DragUnit::Words);
            editor->SetDragSelectsUnits(true);
        }
        else if (current->get_clickCount() == 3 && Skin()->get_settings()->get_tripleClickSelectsLine())
        {
            editor->SelectParagraphAtCaret();
            editor->SetDragSelectsUnits(true);
            editor->SetDragUnit(TextEditState::DragUnit::Paragraphs);
        }
        current->Use();
        break;
    case EventType::MouseUp:
        if (GUIUtility::get_hotControl() != id)
            break;
        editor->m_DragByUnits = false;
        GUIUtility::set_hotControl(0);
        current->Use();
        break;
    case EventType::MouseDrag:
        if (GUIUtility::get_hotControl() != id)
            break;
        if (current->get_shift())
            editor->PlaceCaretAtPoint(current->get_mousePosition());
        else
            editor->ExtendSelectionToPoint(current->get_mousePosition());
        current->Use();
        break;
    case EventType::KeyDown:
    {
        if (GUIUtility::get_keyboardControl() != id)
            return;
        if (editor->HandleKey(current))
        {
            current->Use();
            content->set_text(editor->get_text());
            change = true;
            break;
        }
        const char16_t character = current->get_character();
        if (static_cast<int32_t>(current->get_keyCode()) == kTab || character == kTab)
            return;
        if (character == kLineFeed && !multiline && !current->get_alt())
            return;
        Font* font = style->get_font();
        if (!NuvraEngine::Object::op_Implicit(font))
            font = Skin()->get_font();
        if (character == kLineFeed || (NuvraEngine::Object::op_Implicit(font) && font->HasCharacter(character)))
        {
            editor->InsertCharacter(character);
            change = true;
        }
        else if (character == 0)
        {
            System::String* composition = Input::get_compositionString();
            if (composition != nullptr && composition->GetLength() > 0)
            {
                editor->ReplaceSelectedText(Nuvra::Vorpex::NewString(""));
                change = true;
            }
            current->Use();
        }
        break;
    }
    case EventType::Repaint:
        if (GUIUtility::get_keyboardControl() == id)
            editor->DrawText(content->get_text());
        else
            style->Draw(position, content, id, false);
        break;
    default:
        break;
    }
    if (GUIUtility::get_keyboardControl() == id)
        GUIUtility::set_textFieldInput(true);
    if (change)
    {
        set_changed(true);
        content->set_text(CutTo(editor->get_text(), maxLength));
        current->Use();
    }
}
} // namespace NuvraEngine
