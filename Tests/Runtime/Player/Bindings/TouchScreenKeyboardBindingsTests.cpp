// TouchScreenKeyboard from scripts: the options reaching the platform's
// keyboard, the request owned through the handle, a keyboard without a
// request (destroyed, or a null receiver), the static hide-input switch and
// the type conversion.

#include "Platform/Vorpex/InternalCallSlot.h"
#include "Runtime/Platform/Keyboard.h"
#include "ScriptingAPI/Platform/TouchScreenKeyboard.h"
#include "Tests/Runtime/Platform/InputTestSupport.h"
#include "Tests/Runtime/Player/Bindings/PlayerBindingsTestSupport.h"
#include "Tests/Runtime/Scripting/CatchManaged.h"

#include <gtest/gtest.h>

namespace Nuvra::PlayerBindingTests
{
namespace
{
using NuvraEngine::TouchScreenKeyboard;
using NuvraEngine::TouchScreenKeyboardType;
using ScriptingTests::CatchManaged;

class TouchScreenKeyboardBindings : public Testing::InputWorldTest
{
protected:
    TouchScreenKeyboardBindings()
    {
        SetVirtualKeyboardHeight(216.0f);
        ShellKeyboardSetInputHidden(false);
    }
    ~TouchScreenKeyboardBindings() override
    {
        ShellKeyboardHide();
        ShellKeyboardSetInputHidden(false);
    }

    KeyboardDelegate& Delegate() { return KeyboardDelegate::Instance(); }
};

TEST_F(TouchScreenKeyboardBindings, TheOptionsOpenThePlatformKeyboardAndTheObjectDrivesIt)
{
    EXPECT_TRUE(TouchScreenKeyboard::get_isSupported());

    TouchScreenKeyboard* keyboard =
        TouchScreenKeyboard::Open(S("Ada"), TouchScreenKeyboardType::EmailAddress, false, true, true, false, S("name"));
    ASSERT_NE(keyboard->m_NativeHandle, nullptr);
    const NativeTouchKeyboard& request = *static_cast<const NativeTouchKeyboard*>(keyboard->m_NativeHandle);
    EXPECT_EQ(request.m_KeyboardType, 7);
    EXPECT_EQ(request.m_Placeholder, "name");
    EXPECT_FALSE(request.m_Autocorrection);
    EXPECT_TRUE(request.m_Multiline);
    EXPECT_TRUE(request.m_Secure);
    EXPECT_FALSE(request.m_Alert);

    EngineDeliverDeferredEvents();
    EXPECT_TRUE(keyboard->get_active());
    EXPECT_TRUE(Delegate().IsMultiline());
    EXPECT_EQ(Delegate().GetTextView().m_KeyboardType, kPlatformKeyboardEmailAddress);
    EXPECT_EQ(Utf8(keyboard->get_text()), "Ada");
    keyboard->set_text(S("Grace"));
    EXPECT_EQ(Utf8(keyboard->get_text()), "Grace");
    EXPECT_FALSE(keyboard->get_done());

    keyboard->set_active(false);
    EXPECT_FALSE(keyboard->get_active());
    keyboard->set_active(true);
    EngineDeliverDeferredEvents();
    EXPECT_TRUE(keyboard->get_active());

    Delegate().textInputCancel();
    EXPECT_TRUE(keyboard->get_done());
    EXPECT_TRUE(keyboard->get_wasCanceled());
    keyboard->Destroy();
}

TEST_F(TouchScreenKeyboardBindings, WithoutARequestTheGettersAnswerNothingAndOnlyHideInputForwards)
{
    TouchScreenKeyboard* keyboard = TouchScreenKeyboard::Open(S("kept"));
    EngineDeliverDeferredEvents();
    Delegate().textInputDone();
    ASSERT_TRUE(keyboard->get_done());

    keyboard->Destroy();
    EXPECT_EQ(keyboard->m_NativeHandle, nullptr);
    keyboard->Destroy(); // a second time finds nothing to free
    System::String* text = keyboard->get_text();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(Utf8(text), "");
    EXPECT_FALSE(keyboard->get_active());
    EXPECT_FALSE(keyboard->get_done());
    EXPECT_FALSE(keyboard->get_wasCanceled());
    // The platform keyboard is left alone.
    keyboard->set_text(S("ignored"));
    keyboard->set_active(true);
    EXPECT_EQ(ShellKeyboardGetText(), "kept");
    EXPECT_FALSE(IsKeyboardShowDeferred());

    // The static switch reaches the platform with no keyboard open: the
    // next keyboard comes up without its text field.
    TouchScreenKeyboard::set_hideInput(true);
    TouchScreenKeyboard* next = TouchScreenKeyboard::Open(S(""));
    EngineDeliverDeferredEvents();
    EXPECT_TRUE(Delegate().IsInputHidden());
    next->Destroy();

    // A null receiver is a keyboard without a request, not an error.
    using GetText = Vorpex::InstanceInternalCall<"NuvraEngine.TouchScreenKeyboard::get_text",
                                                 System::String*(TouchScreenKeyboard*)>;
    using GetActive =
        Vorpex::InstanceInternalCall<"NuvraEngine.TouchScreenKeyboard::get_active", bool(TouchScreenKeyboard*)>;
    using Destroy =
        Vorpex::InstanceInternalCall<"NuvraEngine.TouchScreenKeyboard::Destroy", void(TouchScreenKeyboard*)>;
    const auto raised = CatchManaged([&] {
        EXPECT_EQ(Utf8(GetText::Invoke(nullptr)), "");
        EXPECT_FALSE(GetActive::Invoke(nullptr));
        Destroy::Invoke(nullptr);
    });
    EXPECT_FALSE(raised.m_WasRaised) << raised.m_Message;
}

TEST_F(TouchScreenKeyboardBindings, ANegativeTypeFailsToConvertAndOpensNothing)
{
    const auto raised = CatchManaged(
        [] { TouchScreenKeyboard::Open(S("x"), static_cast<TouchScreenKeyboardType>(-1)); });
    EXPECT_EQ(raised.m_ClassName, "OverflowException");
    EXPECT_FALSE(IsKeyboardShowDeferred());
}

TEST_F(TouchScreenKeyboardBindings, TheFinaliserFreesTheRequestAndAReconstructionReplacesIt)
{
    TouchScreenKeyboard* keyboard = TouchScreenKeyboard::Open(S("dropped"));
    ASSERT_NE(keyboard->m_NativeHandle, nullptr);
    keyboard->Finalize();
    EXPECT_EQ(keyboard->m_NativeHandle, nullptr);

    // The constructor's helper run again on a keyboard with a request: the
    // new request replaces the old one, which is freed rather than lost.
    TouchScreenKeyboard* again = TouchScreenKeyboard::Open(S("first"));
    NuvraEngine::TouchScreenKeyboard_InternalConstructorHelperArguments options;
    options.keyboardType = 4;
    again->TouchScreenKeyboard_InternalConstructorHelper(options, S("second"), nullptr);
    ASSERT_NE(again->m_NativeHandle, nullptr);
    EXPECT_EQ(static_cast<const NativeTouchKeyboard*>(again->m_NativeHandle)->m_KeyboardType, 4);
    EXPECT_EQ(static_cast<const NativeTouchKeyboard*>(again->m_NativeHandle)->m_Placeholder, "");
    EXPECT_EQ(Utf8(again->get_text()), "second");
    again->Destroy();
}
} // namespace
} // namespace Nuvra::PlayerBindingTests
