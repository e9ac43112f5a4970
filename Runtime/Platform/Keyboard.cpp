/*
 * Runs the on-screen keyboard as plain state in one delegate that the native keyboards share.
 * Creating a keyboard configures the delegate, marks it requested and defers the show;
 * EngineDeliverDeferredEvents then gives the input the virtual keyboard and places the input above
 * it. Typed text goes to the field or the text view, whichever m_Multiline selects. Done, Cancel
 * and Return all end in hide(), which closes the view and sets the done flag the engine polls. The
 * hide-input setting lives outside the delegate and carries over between keyboards.
 */
#include "Runtime/Platform/Keyboard.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/UnicodeConversion.h"
#include "Runtime/Platform/PlatformStrings.h"
#include "Runtime/Player/ScreenSeams.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Nuvra
{
namespace
{
constexpr float kToolbarHeight = 64.0f;
constexpr float kFieldWidthInset = 154.0f;
constexpr float kDenseTextViewHeight = 75.0f;
constexpr float kTextViewHeight = 100.0f;
constexpr float kDenseScreenDPI = 300.0f;
// The desktop and headless screens have no status bar above the content.
constexpr float kStatusBarHeight = 0.0f;
constexpr int32_t kEngineKeyboardTypeCount = 8;
constexpr int64_t kNoAutocorrection = 1;
constexpr int64_t kAppearanceAlert = 1;
constexpr int64_t kCapitalizeNone = 0;
constexpr int64_t kCapitalizeSentences = 2;

KeyboardDelegate* s_Instance = nullptr;
bool s_HideInput = false;
bool s_HideInputChanged = false;
bool s_DeferredShow = false;
float s_VirtualKeyboardHeight = 216.0f;

// Units that attach to the one before them, so ContainsEmoji keeps e plus 0x0301 as one sequence.
// The joiner 0x200D is not among them: a joined emoji splits there and its parts are tested one by
// one.
bool IsCombiningUnit(char16_t unit)
{
    return (unit >= 0x0300 && unit <= 0x036F) || (unit >= 0x1AB0 && unit <= 0x1AFF) ||
           (unit >= 0x1DC0 && unit <= 0x1DFF) || (unit >= 0x20D0 && unit <= 0x20FF) ||
           (unit >= 0xFE00 && unit <= 0xFE0F) || (unit >= 0xFE20 && unit <= 0xFE2F);
}

bool IsSingleUnitEmoji(char16_t h)
{
    if ((h >= 0x2100 && h <= 0x26FF) || (h >= 0x27C0 && h <= 0x27FF) || (h >= 0x2900 && h <= 0x297F) ||
        (h >= 0x2B05 && h <= 0x2BFF))
        return true;
    static constexpr char16_t kSingles[] = {0x2702, 0x2705, 0x270F, 0x2712, 0x2714, 0x2716, 0x271D, 0x2721,
                                            0x2728, 0x2733, 0x2734, 0x2744, 0x2747, 0x274C, 0x274E, 0x2757,
                                            0x2763, 0x2764, 0x27A1, 0x27B0, 0x27BF};
    if ((h >= 0x2708 && h <= 0x270D) || (h >= 0x2753 && h <= 0x2755) || (h >= 0x2795 && h <= 0x2797))
        return true;
    return std::find(std::begin(kSingles), std::end(kSingles), h) != std::end(kSingles);
}

// One composed character sequence: its first unit (a surrogate pair stays
// together) and the combining marks that follow.
bool IsEmojiSequence(const char16_t* units, size_t count)
{
    const char16_t h = units[0];
    if (h >= 0xD800 && h <= 0xDBFF)
    {
        if (count < 2)
            return false;
        // Joins the surrogate pair into a code point: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200
        // = 0x1F600, which lies in the accepted range.
        const uint32_t codePoint = 0x10000u + ((static_cast<uint32_t>(h) - 0xD800u) << 10) +
                                   (static_cast<uint32_t>(units[1]) - 0xDC00u);
        return codePoint >= 0x1D000 && codePoint <= 0x1F9FF;
    }
    // With a mark attached, the sequence counts when the first mark is the keycap 0x20E3, as in 1
    // plus 0x20E3, or when the base is 0x270A to 0x270D.
    if (count >= 2)
        return units[1] == 0x20E3 || (h >= 0x270A && h <= 0x270D);
    return IsSingleUnitEmoji(h);
}

KeyboardRect Union(const KeyboardRect& a, const KeyboardRect& b)
{
    const float left = std::min(a.m_X, b.m_X);
    const float top = std::min(a.m_Y, b.m_Y);
    const float right = std::max(a.m_X + a.m_Width, b.m_X + b.m_Width);
    const float bottom = std::max(a.m_Y + a.m_Height, b.m_Y + b.m_Height);
    return {left, top, right - left, bottom - top};
}

float RootWidth()
{
    const TouchView* root = GetTouchRootView();
    return root != nullptr ? root->m_Width : 0.0f;
}

float RootHeight()
{
    const TouchView* root = GetTouchRootView();
    return root != nullptr ? root->m_Height : 0.0f;
}

void SetTextInputTraits(VirtualTextInput& input, const KeyboardParams& params, int64_t capitalization)
{
    input.m_KeyboardType = params.m_KeyboardType;
    input.m_AutocorrectionType = params.m_AutocorrectionType;
    input.m_Secure = params.m_Secure;
    input.m_KeyboardAppearance = params.m_KeyboardAppearance;
    input.m_AutocapitalizationType = capitalization;
}

// The bar is registered by its address and the destructor unregisters that same address, so the
// bar must not move in memory while the delegate lives.
void MakeToolbar(VirtualToolbar& toolbar, bool holdsTextField)
{
    toolbar.m_View = TouchView{0.0f, 160.0f, 320.0f, kToolbarHeight};
    toolbar.m_HoldsTextField = holdsTextField;
    toolbar.m_Hidden = false;
    // Taps on the bar's buttons are not the game's touches.
    RegisterTouchView(&toolbar.m_View, 0);
}
} // namespace

// Cuts the text into composed sequences and stops at the first emoji. Null text and text that
// fails to convert give false.
bool ContainsEmoji(const char* utf8)
{
    if (utf8 == nullptr)
        return false;
    const size_t length = std::strlen(utf8);
    // UTF-8 never needs more UTF-16 units than it has bytes (four bytes make two units), so length
    // + 1 is room enough.
    std::vector<char16_t> units(length + 1);
    size_t count = 0;
    if (!ConvertUTF8toUTF16(utf8, length, units.data(), count))
        return false;
    size_t start = 0;
    while (start < count)
    {
        size_t end = start + 1;
        if (units[start] >= 0xD800 && units[start] <= 0xDBFF && end < count && units[end] >= 0xDC00 &&
            units[end] <= 0xDFFF)
            ++end;
        while (end < count && IsCombiningUnit(units[end]))
            ++end;
        if (IsEmojiSequence(units.data() + start, end - start))
            return true;
        start = end;
    }
    return false;
}

void SetVirtualKeyboardHeight(float height)
{
    s_VirtualKeyboardHeight = height;
}

void KeyboardDelegate::Initialize()
{
    if (s_Instance != nullptr)
    {
        ErrorString("[KeyboardDelegate Initialize] called after creating keyboard");
        return;
    }
    s_Instance = new KeyboardDelegate();
}

KeyboardDelegate& KeyboardDelegate::Instance()
{
    if (s_Instance == nullptr)
        s_Instance = new KeyboardDelegate();
    return *s_Instance;
}

KeyboardDelegate* KeyboardDelegate::InstanceIfMade()
{
    return s_Instance;
}

// While the flag is set systemHideKeyboard does nothing, so a hide notice during the rotation
// leaves the area and the input's visibility as they were.
void KeyboardDelegate::StartReorientation()
{
    if (s_Instance != nullptr && s_Instance->active())
        s_Instance->m_Rotating = true;
}

void KeyboardDelegate::FinishReorientation()
{
    if (s_Instance != nullptr)
        s_Instance->m_Rotating = false;
}

KeyboardDelegate::KeyboardDelegate()
{
    if (s_Instance != nullptr)
        ErrorString("You can have only one instance of KeyboardDelegate");
    m_TextView.m_Frame = {0.0f, 480.0f, 480.0f, 30.0f};
    m_TextView.m_Hidden = true;
    m_TextField.m_Frame = {0.0f, 0.0f, 120.0f, 30.0f};
    MakeToolbar(m_ViewToolbar, false);
    MakeToolbar(m_FieldToolbar, true);
}

KeyboardDelegate::~KeyboardDelegate()
{
    UnregisterTouchView(&m_ViewToolbar.m_View);
    UnregisterTouchView(&m_FieldToolbar.m_View);
}

void KeyboardDelegate::setKeyboardParams(const KeyboardParams& params)
{
    // Hides while m_Multiline still describes the old input; switching it first would close the
    // wrong view. A new delegate starts as requested and so counts as active, which sends its
    // first configuration through hide() as well.
    if (active())
        hide();
    m_InitialText = CStringToPlatformString(params.m_Text);
    m_KeyboardType = params.m_KeyboardType;
    m_Multiline = params.m_Multiline;
    const int64_t capitalization =
        params.m_KeyboardType == kPlatformKeyboardURL || params.m_KeyboardType == kPlatformKeyboardEmailAddress
            ? kCapitalizeNone
            : kCapitalizeSentences;
    VirtualTextInput& input = InputView();
    input.m_Text = m_InitialText;
    SetTextInputTraits(input, params, capitalization);
    if (!m_Multiline)
        input.m_Placeholder = CStringToPlatformString(params.m_Placeholder);
    shouldHideInput(s_HideInput);
    // Cleared after the hide() above, which sets m_Done. Clearing m_Canceled also makes getText
    // read the input again.
    m_Done = false;
    m_Canceled = false;
}

void KeyboardDelegate::shouldHideInput(bool hide)
{
    // The number pads have no keys of their own to show the text on.
    const bool hidingType = m_KeyboardType == kPlatformKeyboardDefault ||
                            m_KeyboardType == kPlatformKeyboardASCIICapable ||
                            m_KeyboardType == kPlatformKeyboardNumbersAndPunctuation ||
                            m_KeyboardType == kPlatformKeyboardURL ||
                            m_KeyboardType == kPlatformKeyboardEmailAddress;
    m_InputHidden = hide && hidingType;
}

// Applies m_InputHidden to the views, after recomputing it if the setting has changed. For the
// field, both the toolbar and the field inside it are marked; for the text view the two writes
// reach the same flag.
void KeyboardDelegate::updateInputHidden()
{
    if (s_HideInputChanged)
    {
        shouldHideInput(s_HideInput);
        s_HideInputChanged = false;
    }
    m_TextField.m_ReturnKey = m_InputHidden ? kReturnKeyDone : kReturnKeyDefault;
    SetEditViewHidden(m_InputHidden);
    InputView().m_Hidden = m_InputHidden;
}

bool KeyboardDelegate::IsEditViewHidden() const
{
    return m_Multiline ? m_TextView.m_Hidden : m_FieldToolbar.m_Hidden;
}

KeyboardRect KeyboardDelegate::GetEditViewFrame() const
{
    const TouchView& bar = m_FieldToolbar.m_View;
    return m_Multiline ? m_TextView.m_Frame : KeyboardRect{bar.m_X, bar.m_Y, bar.m_Width, bar.m_Height};
}

void KeyboardDelegate::SetEditViewHidden(bool hidden)
{
    if (m_Multiline)
        m_TextView.m_Hidden = hidden;
    else
        m_FieldToolbar.m_Hidden = hidden;
}

void KeyboardDelegate::SetEditViewFrame(const KeyboardRect& frame)
{
    if (m_Multiline)
    {
        m_TextView.m_Frame = frame;
        return;
    }
    TouchView& bar = m_FieldToolbar.m_View;
    bar.m_X = frame.m_X;
    bar.m_Y = frame.m_Y;
    bar.m_Width = frame.m_Width;
    bar.m_Height = frame.m_Height;
}

void KeyboardDelegate::show()
{
    showUI();
}

// The edit view starts out hidden; positionInput reveals it through updateInputHidden once its
// frame is known, unless the input is to stay hidden.
void KeyboardDelegate::showUI()
{
    SetEditViewHidden(true);
    m_EditViewInRootView = true;
    BecomeFirstResponder();
}

void KeyboardDelegate::BecomeFirstResponder()
{
    if (m_FirstResponder)
        return;
    m_FirstResponder = true;
    // The virtual keyboard comes up at once along the bottom of the root view.
    const KeyboardRect frame{0.0f, RootHeight() - s_VirtualKeyboardHeight, RootWidth(), s_VirtualKeyboardHeight};
    // A root view of 320 by 480 and a height of 216 give the frame 0, 264, 320, 216. Both notices
    // place the input; only the second moves the state to shown.
    keyboardDidChangeFrame(frame);
    keyboardDidShow(frame);
}

void KeyboardDelegate::ResignFirstResponder()
{
    if (!m_FirstResponder)
        return;
    // Cleared before textInputDone, which runs hide() and comes back to this method; the inner
    // call then returns at once. With the flag still set the calls would recurse without end.
    m_FirstResponder = false;
    // The field's editing ends with it, which closes like Done.
    if (!m_Multiline)
        textInputDone();
    keyboardWillHide();
    keyboardDidHide();
}

void KeyboardDelegate::hide()
{
    hideUI();
    m_Done = true;
}

void KeyboardDelegate::hideUI()
{
    // Set first because keyboardDidHide leaves a requested state alone, and a keyboard left as
    // requested would still count as active. If the input held the keyboard the state moves on to
    // hidden by system; otherwise it stays at closing.
    setVisibleState(kKeyboardClosing);
    ResignFirstResponder();
    m_EditViewInRootView = false;
    SetEditViewHidden(true);
}

void KeyboardDelegate::systemHideKeyboard()
{
    if (m_Rotating)
        return;
    SetEditViewHidden(true);
    m_Area = KeyboardRect{};
}

// Places the input against a keyboard whose top is at y. With y 264 and width 320 the field's bar
// goes to 0, 200, 320, 64 and the field becomes 320 - 154 = 166 wide. m_Area keeps the keyboard's
// own rectangle, without the input.
void KeyboardDelegate::positionInput(const KeyboardRect& frame, float x, float y)
{
    if (m_Multiline)
    {
        const float height = DeviceDPI() > kDenseScreenDPI ? kDenseTextViewHeight : kTextViewHeight;
        SetEditViewFrame({0.0f, y - kToolbarHeight, frame.m_Width, height});
    }
    else
    {
        const float statusBar = static_cast<float>(static_cast<uint32_t>(kStatusBarHeight));
        SetEditViewFrame({0.0f, y - kToolbarHeight - statusBar, frame.m_Width, kToolbarHeight});
        m_TextField.m_Frame.m_Width = frame.m_Width - kFieldWidthInset;
    }
    m_Area = {x, y, frame.m_Width, frame.m_Height};
    updateInputHidden();
}

// With the keyboard at 0, 264, 320, 216 and the bar at 0, 200, 320, 64 the result is 0, 200, 320,
// 280; with the input hidden it is the keyboard alone.
KeyboardRect KeyboardDelegate::queryArea() const
{
    return IsEditViewHidden() ? m_Area : Union(m_Area, GetEditViewFrame());
}

// Cancel leaves the typed text in the input and changes only what is read: the initial text is
// returned until the next configuration, even after a setText.
EngineString KeyboardDelegate::getText() const
{
    return m_Canceled ? m_InitialText : InputView().m_Text;
}

void KeyboardDelegate::setText(const char* text)
{
    InputView().m_Text = CStringToPlatformString(text);
}

bool KeyboardDelegate::textFieldShouldChangeCharacters(const char* replacement) const
{
    return !ContainsEmoji(replacement);
}

bool KeyboardDelegate::textFieldShouldReturn()
{
    hide();
    return true;
}

void KeyboardDelegate::textInputDone()
{
    hide();
}

void KeyboardDelegate::textInputCancel()
{
    // A canceled keyboard is also done, since hide() sets m_Done; this flag is what tells the two
    // endings apart.
    m_Canceled = true;
    hide();
}

void KeyboardDelegate::keyboardDidShow(const KeyboardRect& endFrame)
{
    positionInput(endFrame, endFrame.m_X, endFrame.m_Y);
    setVisibleState(kKeyboardShown);
}

void KeyboardDelegate::keyboardWillHide()
{
    systemHideKeyboard();
}

void KeyboardDelegate::keyboardDidHide()
{
    if (m_VisibleState != kKeyboardRequested)
        setVisibleState(kKeyboardHiddenBySystem);
}

// A frame whose top is at or below the root view's bottom is off screen: with a root height of
// 480, y 480 hides the input and y 264 places it.
void KeyboardDelegate::keyboardDidChangeFrame(const KeyboardRect& endFrame)
{
    if (endFrame.m_Y >= RootHeight())
        systemHideKeyboard();
    else
        positionInput(endFrame, endFrame.m_X, endFrame.m_Y);
}

bool KeyboardDelegate::TypeText(const char* text)
{
    if (!m_FirstResponder || text == nullptr)
        return false;
    const EngineString typed = CStringToPlatformString(text);
    // Text that converts to nothing though it had bytes is refused, while an empty string is
    // accepted and adds nothing.
    if (typed.empty() && text[0] != '\0')
        return false;
    if (!m_Multiline && !textFieldShouldChangeCharacters(typed.c_str()))
        return false;
    InputView().m_Text += typed;
    return true;
}

// Requested counts as active, so a keyboard waiting for its deferred show already answers true.
bool KeyboardDelegate::active() const
{
    if (m_VisibleState == kKeyboardRequested || m_VisibleState == kKeyboardShown)
        return true;
    // Only the text view is both the shown view and the one with the keyboard.
    return m_Multiline && m_FirstResponder;
}

void ShellKeyboardConfigure(int32_t type, bool autocorrection, bool multiline, bool secure, bool alert,
                            const char* text, const char* placeholder)
{
    KeyboardParams params;
    params.m_Text = text;
    params.m_Placeholder = placeholder;
    // Types the platform table has no entry for open the default keyboard.
    params.m_KeyboardType = type >= 0 && type < kEngineKeyboardTypeCount ? static_cast<int64_t>(type) : int64_t{kPlatformKeyboardDefault};
    params.m_AutocorrectionType = autocorrection ? 0 : kNoAutocorrection;
    params.m_KeyboardAppearance = alert ? kAppearanceAlert : 0;
    params.m_Multiline = multiline;
    params.m_Secure = secure;
    KeyboardDelegate::Instance().setKeyboardParams(params);
}

void ShellKeyboardMarkRequested()
{
    KeyboardDelegate::Instance().setVisibleState(kKeyboardRequested);
}

void ShellKeyboardShow()
{
    if (s_Instance != nullptr)
        s_Instance->show();
}

void ShellKeyboardHide()
{
    if (s_Instance != nullptr)
        s_Instance->hide();
}

void ShellKeyboardSetText(const char* text)
{
    KeyboardDelegate::Instance().setText(text);
}

EngineString ShellKeyboardGetText()
{
    return KeyboardDelegate::Instance().getText();
}

bool ShellKeyboardIsActive()
{
    return s_Instance != nullptr && s_Instance->active();
}

bool ShellKeyboardIsDone()
{
    return s_Instance != nullptr && s_Instance->done();
}

bool ShellKeyboardWasCanceled()
{
    return s_Instance != nullptr && s_Instance->canceled();
}

void ShellKeyboardSetInputHidden(bool hidden)
{
    s_HideInput = hidden;
    s_HideInputChanged = true;
    if (s_Instance != nullptr && s_Instance->active())
        s_Instance->updateInputHidden();
}

NativeTouchKeyboard* TouchScreenKeyboardCreate(int32_t type, bool autocorrection, bool multiline, bool secure,
                                               bool alert, const char* text, const char* placeholder)
{
    NativeTouchKeyboard* keyboard = new NativeTouchKeyboard();
    keyboard->m_KeyboardType = type;
    keyboard->m_Placeholder = CStringToPlatformString(placeholder);
    keyboard->m_Autocorrection = autocorrection;
    keyboard->m_Multiline = multiline;
    keyboard->m_Secure = secure;
    keyboard->m_Alert = alert;
    // Configuring comes before marking, because it can hide the old keyboard and leave the state
    // at closing, which would wipe out the request.
    ShellKeyboardConfigure(type, autocorrection, multiline, secure, alert, text, placeholder);
    ShellKeyboardMarkRequested();
    // A flag, not a queue: several keyboards created before the next repaint lead to one show,
    // with the last configuration.
    s_DeferredShow = true;
    return keyboard;
}

void TouchScreenKeyboardDestroy(NativeTouchKeyboard* keyboard)
{
    delete keyboard;
}

// The native keyboard is only tested for null. The text comes from the shared delegate, so an
// older native keyboard reads the text of the latest one.
EngineString TouchScreenKeyboardGetText(const NativeTouchKeyboard* keyboard)
{
    return keyboard != nullptr ? ShellKeyboardGetText() : EngineString();
}

void TouchScreenKeyboardSetText(const NativeTouchKeyboard* keyboard, const char* text)
{
    if (keyboard != nullptr)
        ShellKeyboardSetText(text);
}

bool TouchScreenKeyboardGetActive(const NativeTouchKeyboard* keyboard)
{
    return keyboard != nullptr && ShellKeyboardIsActive();
}

void TouchScreenKeyboardSetActive(const NativeTouchKeyboard* keyboard, bool active)
{
    if (keyboard == nullptr)
        return;
    if (active)
        ShellKeyboardShow();
    else
        ShellKeyboardHide();
}

bool TouchScreenKeyboardGetDone(const NativeTouchKeyboard* keyboard)
{
    return keyboard != nullptr && ShellKeyboardIsDone();
}

bool TouchScreenKeyboardGetWasCanceled(const NativeTouchKeyboard* keyboard)
{
    return keyboard != nullptr && ShellKeyboardWasCanceled();
}

void TouchScreenKeyboardSetHideInput(bool hidden)
{
    ShellKeyboardSetInputHidden(hidden);
}

void EngineDeliverDeferredEvents()
{
    if (!s_DeferredShow)
        return;
    // Cleared so that one request gives one show; later repaints return early until another
    // keyboard is created.
    s_DeferredShow = false;
    ShellKeyboardShow();
}

bool IsKeyboardShowDeferred()
{
    return s_DeferredShow;
}
} // namespace Nuvra
