// The on-screen keyboard over the virtual text input: the engine's calls,
// the deferred show, Done and Cancel, emoji refusal, hidden input and the
// keyboard frame.

#include "Runtime/Platform/Keyboard.h"
#include "Runtime/Player/ScreenSeams.h"
#include "Tests/Runtime/Platform/InputTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

namespace Nuvra::Testing
{
namespace
{
class KeyboardTest : public InputWorldTest
{
protected:
    // The keyboard height and the hidden-input flag outlive a single test, so each test starts
    // from 216 points and visible input.
    KeyboardTest()
    {
        SetVirtualKeyboardHeight(216.0f);
        ShellKeyboardSetInputHidden(false);
    }
    // The delegate is shared by the whole process. The keyboard is taken down, hidden input
    // switched off and any unfinished rotation ended, so that the next test meets none of it; then
    // the native keyboards made through Open are destroyed.
    ~KeyboardTest() override
    {
        ShellKeyboardHide();
        ShellKeyboardSetInputHidden(false);
        KeyboardDelegate::FinishReorientation();
        for (NativeTouchKeyboard* keyboard : m_Keyboards)
            TouchScreenKeyboardDestroy(keyboard);
    }

    // Creates the native keyboard and files it for the destructor. The platform keyboard is only
    // requested here; it comes up when a test calls EngineDeliverDeferredEvents.
    NativeTouchKeyboard* Open(int32_t type, const char* text, bool multiline = false)
    {
        m_Keyboards.push_back(TouchScreenKeyboardCreate(type, true, multiline, false, false, text, "name"));
        return m_Keyboards.back();
    }

    KeyboardDelegate& Delegate() { return KeyboardDelegate::Instance(); }
    std::vector<NativeTouchKeyboard*> m_Keyboards;
};

TEST_F(KeyboardTest, OpensOneFrameLaterAndDoneKeepsTheTypedText)
{
    NativeTouchKeyboard* keyboard = Open(0, "Ada");
    EXPECT_TRUE(TouchScreenKeyboardGetActive(keyboard)) << "active while requested";
    EXPECT_FALSE(Delegate().IsFirstResponder());
    EngineDeliverDeferredEvents();
    EXPECT_TRUE(Delegate().IsFirstResponder());
    // The keyboard is 216 points high, so its top is at 480 - 216 = 264. The field takes 64 points
    // above that, so the area starts at 200 and is 216 + 64 = 280 high.
    EXPECT_EQ(Delegate().visibleState(), kKeyboardShown);
    // The keyboard spans the bottom of the 320 x 480 root view.
    EXPECT_EQ(Delegate().queryArea(), (KeyboardRect{0, 200, 320, 280})) << "the keyboard and the field above it";
    EXPECT_EQ(Delegate().GetTextField().m_Frame.m_Width, 320.0f - 154.0f);

    EXPECT_TRUE(Delegate().TypeText(" Lovelace"));
    Delegate().textInputDone();
    EXPECT_FALSE(TouchScreenKeyboardGetActive(keyboard));
    EXPECT_TRUE(TouchScreenKeyboardGetDone(keyboard));
    EXPECT_FALSE(TouchScreenKeyboardGetWasCanceled(keyboard));
    EXPECT_EQ(TouchScreenKeyboardGetText(keyboard), "Ada Lovelace");
    EXPECT_FALSE(Delegate().TypeText("x")) << "nothing is typed once the keyboard is down";
}

TEST_F(KeyboardTest, CancelGivesBackTheInitialText)
{
    NativeTouchKeyboard* keyboard = Open(0, "before");
    EngineDeliverDeferredEvents();
    Delegate().TypeText(" and after");
    // Cancel sets the done flag as well as the canceled one, so done alone does not tell the two
    // endings apart. The typed " and after" is thrown away.
    Delegate().textInputCancel();
    EXPECT_TRUE(TouchScreenKeyboardGetWasCanceled(keyboard));
    EXPECT_TRUE(TouchScreenKeyboardGetDone(keyboard));
    EXPECT_EQ(TouchScreenKeyboardGetText(keyboard), "before");
}

TEST_F(KeyboardTest, OpeningAnotherClosesTheFirst)
{
    Open(0, "first");
    EngineDeliverDeferredEvents();
    ASSERT_TRUE(Delegate().IsFirstResponder());
    // The first keyboard goes down within this call, while the second still waits for the deferred
    // events. Closing the first must not leave its done flag on the second.
    NativeTouchKeyboard* second = Open(3, "second");
    EXPECT_FALSE(Delegate().IsFirstResponder()) << "the first keyboard went down";
    EXPECT_FALSE(TouchScreenKeyboardGetDone(second)) << "the new configuration starts over";
    EXPECT_EQ(TouchScreenKeyboardGetText(second), "second");
    EXPECT_EQ(Delegate().GetTextField().m_AutocapitalizationType, 0) << "no capitals for addresses";
}

TEST_F(KeyboardTest, WithoutANativeKeyboardTheCallsAnswerNothing)
{
    NativeTouchKeyboard* keyboard = Open(0, "kept");
    EngineDeliverDeferredEvents();
    // A null native keyboard is ignored even though a platform keyboard is up, whose text has to
    // stay "kept".
    TouchScreenKeyboardSetText(nullptr, "ignored");
    EXPECT_EQ(TouchScreenKeyboardGetText(nullptr), "");
    EXPECT_FALSE(TouchScreenKeyboardGetActive(nullptr));
    EXPECT_FALSE(TouchScreenKeyboardGetDone(nullptr));
    EXPECT_EQ(TouchScreenKeyboardGetText(keyboard), "kept");
    // Destroying the native keyboard leaves the platform keyboard up.
    m_Keyboards.clear();
    // The list was emptied beforehand so that the fixture's destructor does not destroy this
    // keyboard a second time.
    TouchScreenKeyboardDestroy(keyboard);
    EXPECT_TRUE(Delegate().IsFirstResponder());
}

TEST_F(KeyboardTest, EmojiAreRefusedWhole)
{
    struct Case
    {
        const char* m_Text;
        bool m_Emoji;
    };
    // The escapes are UTF-8. A digit followed by the combining keycap U+20E3 counts as emoji, as
    // do the symbols U+270B and U+2600 from below U+FFFF. Accented Latin and Chinese letters do
    // not, so being outside ASCII is not the test.
    for (const Case& c : {Case{"plain text", false}, Case{"smile \xF0\x9F\x98\x80 here", true},
                          Case{"1\xE2\x83\xA3", true}, Case{"\xE2\x9C\x8B", true}, Case{"\xE2\x98\x80", true},
                          Case{"caf\xC3\xA9", false}, Case{"\xE4\xB8\xAD\xE6\x96\x87", false}})
        EXPECT_EQ(ContainsEmoji(c.m_Text), c.m_Emoji) << c.m_Text;

    NativeTouchKeyboard* keyboard = Open(0, "");
    EngineDeliverDeferredEvents();
    // The insertion is refused as a whole, not stripped of its emoji: had "ok " gone in, the final
    // text would be longer than "ok".
    EXPECT_FALSE(Delegate().TypeText("ok \xF0\x9F\x98\x80"));
    EXPECT_FALSE(Delegate().TypeText("\xFF\xFE")) << "bytes that are not text";
    EXPECT_TRUE(Delegate().TypeText("ok"));
    EXPECT_EQ(TouchScreenKeyboardGetText(keyboard), "ok");
}

TEST_F(KeyboardTest, HiddenInputDependsOnTheKeyboardType)
{
    // This is a request, not a guarantee: types 4 and 5 keep their input visible regardless. The
    // flag is set once and holds for every keyboard opened in the loop.
    TouchScreenKeyboardSetHideInput(true);
    struct Case
    {
        int32_t m_Type;
        bool m_Hidden;
    };
    // Types outside 0..7 open the default keyboard.
    for (const Case& c : {Case{0, true}, Case{4, false}, Case{5, false}, Case{7, true}, Case{42, true}})
    {
        Open(c.m_Type, "");
        EngineDeliverDeferredEvents();
        EXPECT_EQ(Delegate().IsInputHidden(), c.m_Hidden) << c.m_Type;
        EXPECT_EQ(Delegate().IsEditViewHidden(), c.m_Hidden) << c.m_Type;
        // With the input hidden, the return key becomes Done.
        EXPECT_EQ(Delegate().GetTextField().m_ReturnKey, c.m_Hidden ? kReturnKeyDone : kReturnKeyDefault) << c.m_Type;
    }
    // Turning it off while a keyboard is up applies at once.
    TouchScreenKeyboardSetHideInput(false);
    EXPECT_FALSE(Delegate().IsEditViewHidden());
}

TEST_F(KeyboardTest, AKeyboardLeavingTheScreenHidesTheInputExceptDuringARotation)
{
    Open(0, "");
    EngineDeliverDeferredEvents();
    // A frame starting at y 480 lies just below the 480-point root view. During a rotation that is
    // a passing state, so the input stays; the same frame after FinishReorientation counts as the
    // keyboard leaving.
    KeyboardDelegate::StartReorientation();
    Delegate().keyboardDidChangeFrame({0, 480, 320, 216});
    EXPECT_FALSE(Delegate().IsEditViewHidden());
    EXPECT_NE(Delegate().queryArea(), KeyboardRect{});
    KeyboardDelegate::FinishReorientation();

    Delegate().keyboardDidChangeFrame({0, 480, 320, 216});
    EXPECT_TRUE(Delegate().IsEditViewHidden());
    EXPECT_EQ(Delegate().queryArea(), KeyboardRect{});
}

TEST_F(KeyboardTest, TheMultiLineViewGrowsOnLowDensityScreens)
{
    // Supplies a density the test can change while the keyboard is up.
    class Density final : public ScreenDensityServices
    {
    public:
        float GetDeviceDPI() override { return m_DPI; }
        float m_DPI = 160.0f;
    } density;
    ScreenDensityServices* previous = SetScreenDensityServices(&density);
    Open(0, "lines", true);
    EngineDeliverDeferredEvents();
    // The view sits 64 points above the keyboard's top at 264, and at 160 DPI it is 100 points
    // high.
    EXPECT_EQ(Delegate().GetEditViewFrame(), (KeyboardRect{0, 264 - 64, 320, 100}));
    // The density is looked up again when the frame changes. A 200-point keyboard has its top at
    // 280, so the view moves to 216, and at 326 DPI its height is 75.
    density.m_DPI = 326.0f;
    Delegate().keyboardDidChangeFrame({0, 280, 320, 200});
    EXPECT_EQ(Delegate().GetEditViewFrame(), (KeyboardRect{0, 280 - 64, 320, 75}));
    // The local density object is about to go away, so the earlier services return. The checks
    // above are EXPECT, not ASSERT, so a failed one still gets here.
    SetScreenDensityServices(previous);
}

TEST_F(KeyboardTest, TheDelegateIsMadeOnce)
{
    // Makes sure the delegate exists before the capture starts, so both calls below are late ones
    // and log one message each.
    KeyboardDelegate::Instance();
    LogCapture log;
    KeyboardDelegate::Initialize();
    KeyboardDelegate second;
    const std::vector<LogCapture::Entry> entries = log.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].m_Message, "[KeyboardDelegate Initialize] called after creating keyboard");
    EXPECT_EQ(entries[1].m_Message, "You can have only one instance of KeyboardDelegate");
    // The extra object did not take the first one's place.
    EXPECT_EQ(&KeyboardDelegate::Instance(), KeyboardDelegate::InstanceIfMade());
}
} // namespace
} // namespace Nuvra::Testing
