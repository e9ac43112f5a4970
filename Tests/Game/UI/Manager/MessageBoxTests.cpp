// The message box's timed showing on unscaled time, its label's size mode
// and texts, and the panel tween that shows and hides a panel, on the
// manual clock at 1/60 s with the game's time scale at 0.

#include "Tests/Game/UI/Manager/UiManagerFixture.h"

#include "Game/UI/Manager/MessageBox.h"
#include "Game/UI/Manager/UiPanelTween.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Kite/Tweens/KiteTweenKinds.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Tests/Support/ConsoleCapture.h"

#include <string>

namespace Nuvra::KiteTests
{
namespace
{
using Game::MessageBox;
using Game::UILabel;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

std::string Text(System::String* text)
{
    // A null string reads as "<null>", so a label whose text is null cannot pass for the empty
    // text that ClearText is expected to leave.
    return text == nullptr ? std::string("<null>") : std::string(Vorpex::StringToUtf8(text).c_str());
}

class MessageBoxTest : public UiManagerTest
{
protected:
    void SetUp() override
    {
        UiManagerTest::SetUp();
        // With scaled time standing still, a hide counted on it would never come due, so each
        // timed hide below shows that the box runs on unscaled time.
        SetTimeScale(0.0f);
        GameObject* boxObject = MakeObject("Message Box");
        m_Label = Add<UILabel>(MakeObject("Message Label", boxObject));
        // Differs from the box's own width of 1000, so the size mode test can tell a width left
        // alone from one that was set.
        m_Label->set_Width(300);
        m_Box = Add<MessageBox>(boxObject);
        m_Box->label = m_Label;
        // The box starts hidden, so Show itself has to activate the object.
        boxObject->SetActive(false);
    }
    bool Shown() { return m_Box->get_gameObject()->get_activeSelf(); }

    MessageBox* m_Box = nullptr;
    UILabel* m_Label = nullptr;
};

TEST_F(MessageBoxTest, AShownBoxHidesAfterItsDurationOfUnscaledTimeOrStaysForZero)
{
    const struct
    {
        // At 60 frames a second 2 s is 120 frames. The checks stand one frame either side, at 119
        // and 121, so rounding in the summed frame times cannot decide the result.
        float m_Duration;
        int m_StillShown, m_Hidden; // frames; 0 for never hidden
    } cases[] = {
        {-1.0f, 239, 241}, // the default of 4 s
        {-3.0f, 239, 241}, // any other negative duration too
        {2.0f, 119, 121},
        {0.5f, 29, 31},
        {0.0f, 600, 0},
    };
    for (const auto& c : cases)
    {
        m_Box->Show(c.m_Duration);
        EXPECT_TRUE(Shown()) << c.m_Duration;
        Step(c.m_StillShown);
        EXPECT_TRUE(Shown()) << c.m_Duration;
        // Zero has no hide to wait for: after 600 frames, or 10 s, the box is hidden by hand, and
        // the step below, which would be negative here, is skipped.
        if (c.m_Hidden == 0)
        {
            m_Box->Hide();
            continue;
        }
        Step(c.m_Hidden - c.m_StillShown);
        EXPECT_FALSE(Shown()) << c.m_Duration;
    }
}

TEST_F(MessageBoxTest, ShowingAgainRestartsTheTimeAndHidingStopsThePendingHide)
{
    m_Box->Show(1.0f);
    Step(40);
    m_Box->Show(1.0f);
    // 85 frames after the first Show, past its 60, but only 45 after the second.
    Step(45);
    EXPECT_TRUE(Shown()) << "the first show's hide was dropped";
    // 61 frames after the second Show, so its own hide has now run.
    Step(16);
    EXPECT_FALSE(Shown());

    m_Box->Show(1.0f);
    m_Box->Hide();
    EXPECT_FALSE(Shown());
    // Shown by other code, the box is not hidden by the stopped routine.
    m_Box->get_gameObject()->SetActive(true);
    // Longer than the 60 frames the dropped hide had left to wait.
    Step(90);
    EXPECT_TRUE(Shown());
}

TEST_F(MessageBoxTest, TheLabelGrowsFreelyOrKeepsTheBoxsWidthAndTakesRawLocalisedAndClearedTexts)
{
    EXPECT_EQ(m_Box->boxWidth, 1000);
    EXPECT_EQ(m_Box->defaultDuration, 4.0f);
    m_Box->SetFreeSize(true);
    EXPECT_EQ(m_Label->get_overflowMethod(), UILabel::ResizeFreely);
    EXPECT_EQ(m_Label->get_Width(), 300);
    m_Box->SetFreeSize(false);
    EXPECT_EQ(m_Label->get_overflowMethod(), UILabel::ResizeHeight);
    EXPECT_EQ(m_Label->get_Width(), 1000);

    m_Box->SetText(Name("Ten coins"));
    EXPECT_EQ(Text(m_Label->get_text()), "Ten coins");
    // Without a localisation table the key is its own text.
    m_Box->SetLocalizedText(Name("hint.unknown"));
    EXPECT_EQ(Text(m_Label->get_text()), "hint.unknown");
    m_Box->ClearText();
    EXPECT_EQ(Text(m_Label->get_text()), "");

    m_Box->SetTargetPosition(3.0f, -2.0f, 7.0f);
    const Vector3 at = m_Box->get_transform()->get_position();
    EXPECT_EQ(at.x, 3.0f);
    EXPECT_EQ(at.y, -2.0f);
    EXPECT_EQ(at.z, 7.0f);
}

TEST_F(MessageBoxTest, ABoxWithoutItsLabelReportsAndStillShowsAndHides)
{
    m_Box->label = nullptr;
    LogCapture log;
    m_Box->SetText(Name("lost"));
    m_Box->SetFreeSize(false);
    int errors = 0;
    for (const LogCapture::Entry& entry : log.Entries())
        errors += entry.m_LogType == kLogTypeError ? 1 : 0;
    // One error from each of the two calls; the count is taken before Show, so it covers nothing
    // later.
    EXPECT_EQ(errors, 2);
    m_Box->Show(0.5f);
    Step(31);
    EXPECT_FALSE(Shown());
}

class UiPanelTweenTest : public UiManagerTest
{
protected:
    void SetUp() override
    {
        UiManagerTest::SetUp();
        SetTimeScale(0.0f);
        GameObject* panel = MakeObject("Companion Panel");
        m_Scale = Add<Kite::KiteTweenScale>(panel);
        m_Scale->from = Vector3(0.0f, 0.0f, 0.0f);
        m_Scale->to = Vector3(1.0f, 1.0f, 1.0f);
        m_Scale->duration = 0.5f;
        // Without this the tween would stand still at time scale 0.
        m_Scale->ignoreTimeScale = true;
        m_Scale->set_enabled(false);
        m_Tween = Add<Game::UiPanelTween>(panel);
        panel->SetActive(false);
    }
    float Scale() { return m_Tween->get_transform()->get_localScale().x; }

    Kite::KiteTweenScale* m_Scale = nullptr;
    Game::UiPanelTween* m_Tween = nullptr;
};

TEST_F(UiPanelTweenTest, ShownPlaysThePanelsTweensForwardAndHiddenTurnsThemRoundWhereTheyAre)
{
    m_Tween->SetShown(true);
    EXPECT_TRUE(m_Tween->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(m_Tween->get_Shown());
    // 15 frames are 0.25 s, half of the tween's 0.5 s, hence a scale near the middle.
    Step(15);
    const float midway = Scale();
    EXPECT_GT(midway, 0.3f);
    EXPECT_LT(midway, 0.7f);
    m_Tween->SetShown(false);
    EXPECT_FALSE(m_Tween->get_Shown());
    Step(1);
    // Back from where it stood, not from the end.
    EXPECT_LT(Scale(), midway);
    // At an even pace one frame moves the scale by about 0.033, so a drop of 0.1 or more would
    // mean a jump towards the hidden end.
    EXPECT_GT(Scale(), midway - 0.1f);
    // The way back from the middle takes about 15 frames; 30 leave room to land on exactly 0.
    Step(30);
    EXPECT_EQ(Scale(), 0.0f);
    m_Tween->SetShown(true);
    Step(31);
    EXPECT_EQ(Scale(), 1.0f);
}
} // namespace
} // namespace Nuvra::KiteTests
