#pragma once
// The on-screen keyboard over a virtual text input. Nothing is drawn: the
// delegate keeps a single-line field inside a toolbar and a multi-line text
// view as plain records, shows one of them above a keyboard of configured
// height, follows the keyboard's frame, refuses emoji and keeps the state
// the engine polls. Typed text, Done and Cancel come from the backend (the
// replay file headless, the desktop's text input later).
//
//   ShellKeyboardConfigure(0, true, false, false, false, "hi", "");   // a script opens one
//   EngineDeliverDeferredEvents();          // the next repaint shows it
//   KeyboardDelegate::Instance().TypeText(" there");                 // the backend
//   KeyboardDelegate::Instance().textInputDone();
//   EngineString text = TouchScreenKeyboardGetText(keyboard);
//
// Main thread only.

#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Platform/TouchTracking.h"

#include <cstdint>

namespace Nuvra
{
struct KeyboardRect
{
    float m_X = 0.0f;
    float m_Y = 0.0f;
    float m_Width = 0.0f;
    float m_Height = 0.0f;
    friend bool operator==(const KeyboardRect&, const KeyboardRect&) = default;
};

// The platform's keyboard types; the engine's 0..7 map onto them one to one.
enum PlatformKeyboardType : int64_t
{
    kPlatformKeyboardDefault = 0,
    kPlatformKeyboardASCIICapable = 1,
    kPlatformKeyboardNumbersAndPunctuation = 2,
    kPlatformKeyboardURL = 3,
    kPlatformKeyboardNumberPad = 4,
    kPlatformKeyboardPhonePad = 5,
    kPlatformKeyboardNamePhonePad = 6,
    kPlatformKeyboardEmailAddress = 7,
};

enum PlatformReturnKey : int32_t
{
    kReturnKeyDefault = 0,
    kReturnKeyDone = 9,
};

struct KeyboardParams
{
    const char* m_Text = nullptr; // null: empty
    const char* m_Placeholder = "";
    int64_t m_KeyboardType = kPlatformKeyboardDefault;
    int64_t m_AutocorrectionType = 0;
    int64_t m_KeyboardAppearance = 0;
    bool m_Multiline = false;
    bool m_Secure = false;
};

// One input of the virtual text input (the text field or the text view).
struct VirtualTextInput
{
    KeyboardRect m_Frame;
    EngineString m_Text;
    EngineString m_Placeholder;
    int64_t m_KeyboardType = 0;
    int64_t m_AutocorrectionType = 0;
    int64_t m_KeyboardAppearance = 0;
    int64_t m_AutocapitalizationType = 0;
    bool m_Secure = false;
    bool m_Hidden = false;
    int32_t m_ReturnKey = kReturnKeyDefault;
};

// A toolbar of Done and Cancel (and, for the field, the field itself).
struct VirtualToolbar
{
    TouchView m_View;
    bool m_Hidden = false;
    bool m_HoldsTextField = false;
};

enum KeyboardVisibleState : int32_t
{
    kKeyboardRequested = 0,
    kKeyboardShown = 1,
    kKeyboardClosing = 2,
    kKeyboardHiddenBySystem = 3,
};

class KeyboardDelegate
{
public:
    // Once when launching finishes; a second call reports and keeps the first.
    static void Initialize();
    // Made on first use.
    static KeyboardDelegate& Instance();
    static KeyboardDelegate* InstanceIfMade();
    static void StartReorientation();
    static void FinishReorientation();

    KeyboardDelegate();
    ~KeyboardDelegate();
    KeyboardDelegate(const KeyboardDelegate&) = delete;
    KeyboardDelegate& operator=(const KeyboardDelegate&) = delete;

    void setKeyboardParams(const KeyboardParams& params);
    void show();
    void hide();
    void showUI();
    void hideUI();
    void systemHideKeyboard();
    void updateInputHidden();
    void shouldHideInput(bool hide);
    void positionInput(const KeyboardRect& frame, float x, float y);
    KeyboardRect queryArea() const;
    EngineString getText() const;
    void setText(const char* text);

    // The text field's question before an edit: false refuses the whole
    // replacement (it holds an emoji).
    bool textFieldShouldChangeCharacters(const char* replacement) const;
    bool textFieldShouldReturn();
    void textInputDone();
    void textInputCancel();

    // The platform keyboard's notifications; end frames in root-view points.
    void keyboardDidShow(const KeyboardRect& endFrame);
    void keyboardWillHide();
    void keyboardDidHide();
    void keyboardDidChangeFrame(const KeyboardRect& endFrame);

    // The backend's typed text: appended to the active input when the
    // input accepts it; false when it was refused.
    bool TypeText(const char* text);

    int32_t visibleState() const { return m_VisibleState; }
    void setVisibleState(int32_t state) { m_VisibleState = state; }
    bool active() const;
    bool done() const { return m_Done; }
    bool canceled() const { return m_Canceled; }
    bool IsInputHidden() const { return m_InputHidden; }
    bool IsRotating() const { return m_Rotating; }
    bool IsMultiline() const { return m_Multiline; }
    // The input holds the virtual keyboard (it is up).
    bool IsFirstResponder() const { return m_FirstResponder; }
    const VirtualTextInput& GetTextField() const { return m_TextField; }
    const VirtualTextInput& GetTextView() const { return m_TextView; }
    const VirtualToolbar& GetFieldToolbar() const { return m_FieldToolbar; }
    const VirtualToolbar& GetViewToolbar() const { return m_ViewToolbar; }
    // The shown input: the text view or the field's toolbar.
    bool IsEditViewHidden() const;
    KeyboardRect GetEditViewFrame() const;

private:
    VirtualTextInput& InputView() { return m_Multiline ? m_TextView : m_TextField; }
    const VirtualTextInput& InputView() const { return m_Multiline ? m_TextView : m_TextField; }
    void SetEditViewHidden(bool hidden);
    void SetEditViewFrame(const KeyboardRect& frame);
    void BecomeFirstResponder();
    void ResignFirstResponder();

    VirtualTextInput m_TextView;
    VirtualToolbar m_ViewToolbar;
    VirtualTextInput m_TextField;
    VirtualToolbar m_FieldToolbar;
    KeyboardRect m_Area;
    EngineString m_InitialText;
    int64_t m_KeyboardType = 0;
    bool m_Multiline = false;
    bool m_InputHidden = false;
    bool m_Done = false;
    bool m_Canceled = false;
    bool m_Rotating = false;
    bool m_FirstResponder = false; // the input has the (virtual) keyboard
    bool m_EditViewInRootView = false;
    int32_t m_VisibleState = kKeyboardRequested;
};

// Whether the text holds an emoji, read as the text field reads it.
bool ContainsEmoji(const char* utf8);

// The virtual keyboard's height in points; it spans the root view's width.
void SetVirtualKeyboardHeight(float height);

// The shell's functions the engine drives the delegate through.
void ShellKeyboardConfigure(int32_t type, bool autocorrection, bool multiline, bool secure, bool alert,
                            const char* text, const char* placeholder);
void ShellKeyboardMarkRequested();
void ShellKeyboardShow();
void ShellKeyboardHide();
void ShellKeyboardSetText(const char* text);
EngineString ShellKeyboardGetText();
bool ShellKeyboardIsActive();
bool ShellKeyboardIsDone();
bool ShellKeyboardWasCanceled();
void ShellKeyboardSetInputHidden(bool hidden);

// The engine side: one native keyboard per managed keyboard.
struct NativeTouchKeyboard
{
    int32_t m_KeyboardType = 0;
    EngineString m_Placeholder;
    bool m_Autocorrection = false;
    bool m_Multiline = false;
    bool m_Secure = false;
    bool m_Alert = false;
};

// Opens a keyboard (shown from the next repaint); the caller owns the result.
NativeTouchKeyboard* TouchScreenKeyboardCreate(int32_t type, bool autocorrection, bool multiline, bool secure,
                                               bool alert, const char* text, const char* placeholder);
// Frees the native keyboard; the platform keyboard stays open.
void TouchScreenKeyboardDestroy(NativeTouchKeyboard* keyboard);
// Each answers "" or false, or does nothing, without a native keyboard.
EngineString TouchScreenKeyboardGetText(const NativeTouchKeyboard* keyboard);
void TouchScreenKeyboardSetText(const NativeTouchKeyboard* keyboard, const char* text);
bool TouchScreenKeyboardGetActive(const NativeTouchKeyboard* keyboard);
void TouchScreenKeyboardSetActive(const NativeTouchKeyboard* keyboard, bool active);
bool TouchScreenKeyboardGetDone(const NativeTouchKeyboard* keyboard);
bool TouchScreenKeyboardGetWasCanceled(const NativeTouchKeyboard* keyboard);
void TouchScreenKeyboardSetHideInput(bool hidden);

// From the shell's repaint before the frame: a keyboard opened by a
// script comes up now.
void EngineDeliverDeferredEvents();
bool IsKeyboardShowDeferred();
} // namespace Nuvra
