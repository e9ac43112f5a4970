// The sliding curtain on the manual clock at 1/60 s with the game's time
// scale at 0: its opening and closing paths, the jumps when a slide turns
// round, the screen overlay it darkens, the closing routine callers wait
// on, the transition guard it holds back and the console's speed factor.

#include "Tests/Game/UI/Manager/UiManagerFixture.h"

#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/UI/Manager/SlidingPanel.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/ScriptingApiClasses.h"
#include "Tests/Support/ConsoleCapture.h"

#include <string>
#include <vector>

namespace Nuvra::KiteTests
{
// Yields on the curtain's closing routine and notes when it resumed.
class CurtainWaiter : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(CurtainWaiter, NuvraEngine::ScriptBehaviour)
public:
    void Begin(Game::SlidingPanel* curtain) { StartCoroutine(Wait(curtain)); }
    Nuvra::Vorpex::ManagedEnumerator Wait(Game::SlidingPanel* curtain)
    {
        co_yield curtain->HideAndRunClosing();
        resumed = true;
        positionAtResume = curtain->position;
    }
    bool resumed;
    float positionAtResume;
};
} // namespace Nuvra::KiteTests

VORPEX_BEGIN_CLASS(Nuvra::KiteTests::CurtainWaiter, "Game", "CurtainWaiter", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(resumed, kFieldPublic)
    VORPEX_FIELD(positionAtResume, kFieldPublic)
VORPEX_END_CLASS()

namespace Nuvra::KiteTests
{
namespace
{
using Game::SlidingPanel;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

// Anchors on the x axis; with the linear ease the curtain's x is 100 × the
// shaped parameter along either path.
constexpr float kFromX = -100.0f;
constexpr float kRestX = 0.0f;
constexpr float kOpenX = 100.0f;
constexpr int32_t kLinearEase = 2;

class SlidingPanelTest : public UiManagerTest
{
protected:
    void SetUp() override
    {
        UiManagerTest::SetUp();
        CurtainWaiter::VorpexClass();
        SetTimeScale(0.0f);
        GameObject* root = MakeObject("Curtain");
        m_Curtain = Add<SlidingPanel>(root);
        m_Curtain->movedObject = MakeObject("Curtain Sheet", root);
        m_Curtain->anchorFrom = Anchor("From", kFromX);
        m_Curtain->anchorRest = Anchor("Rest", kRestX);
        m_Curtain->anchorOpen = Anchor("Open", kOpenX);
        m_Curtain->easeKind = kLinearEase;
        m_Curtain->closeSpeed = 2.0f;
        m_Ui->slidingPanel = m_Curtain;
    }
    NuvraEngine::Transform* Anchor(const char* name, float x)
    {
        NuvraEngine::Transform* anchor = MakeObject(name)->get_transform();
        anchor->set_position(Vector3(x, 10.0f, 0.0f));
        return anchor;
    }
    float SheetX() { return m_Curtain->movedObject->get_transform()->get_position().x; }
    float ScreenAlpha() { return m_Ui->screenOverlay->get_Alpha(); }
    void Place(float position, float target)
    {
        m_Curtain->target = target;
        m_Curtain->SetPosition(position);
    }

    SlidingPanel* m_Curtain = nullptr;
};

enum Call
{
    kShow,
    kShowInstant,
    kHide,
    kHideInstant,
    kShowLongFade,
};

void Apply(SlidingPanel* curtain, Call call)
{
    switch (call)
    {
    case kShow: curtain->Show(false); break;
    case kShowInstant: curtain->Show(true); break;
    case kHide: curtain->Hide(false); break;
    case kHideInstant: curtain->Hide(true); break;
    case kShowLongFade: curtain->ShowLongFade(); break;
    }
}

TEST_F(SlidingPanelTest, EachCallFromEachStartStateMovesAlongItsPath)
{
    const struct
    {
        const char* m_What;
        float m_StartPosition, m_StartTarget, m_CloseSpeed;
        Call m_Call;
        int m_Frames;
        float m_Position, m_Target;
        float m_FadeRate; // of the overlay's fade after going opaque; 0 for none
    } cases[] = {
        {"show from closed starts a fifth of the way in", 0.0f, 0.0f, 2.0f, kShow, 0, 0.2f, 1.0f, 1.6f},
        {"... and is still opening after 23 frames", 0.0f, 0.0f, 2.0f, kShow, 23, 0.2f + 23.0f / 30.0f, 1.0f, 1.6f},
        {"... and open after 0.4 s at speed 2", 0.0f, 0.0f, 2.0f, kShow, 25, 1.0f, 1.0f, 1.6f},
        {"show while open does nothing", 1.0f, 1.0f, 2.0f, kShow, 0, 1.0f, 1.0f, 0.0f},
        {"hide from open restarts at the first anchor", 1.0f, 1.0f, 2.0f, kHide, 1, -1.0f + 1.0f / 30.0f, 0.0f, 0.0f},
        {"... and rests after 0.5 s at speed 2", 1.0f, 1.0f, 2.0f, kHide, 31, 0.0f, 0.0f, 0.0f},
        {"show during a close opens from 0.2", -0.5f, 0.0f, 2.0f, kShow, 0, 0.2f, 1.0f, 1.6f},
        {"hide during an open jumps to the first anchor", 0.4f, 1.0f, 2.0f, kHide, 1, -1.0f + 1.0f / 30.0f, 0.0f, 0.0f},
        {"an instant show opens at once", 0.0f, 0.0f, 2.0f, kShowInstant, 0, 1.0f, 1.0f, 0.0f},
        {"an instant hide rests at once", 0.6f, 1.0f, 2.0f, kHideInstant, 0, 0.0f, 0.0f, 0.0f},
        {"the long-fade show opens like a show", 0.0f, 0.0f, 2.0f, kShowLongFade, 25, 1.0f, 1.0f, 2.0f},
        {"close speed 0 never leaves the first anchor", 1.0f, 1.0f, 0.0f, kHide, 120, -1.0f, 0.0f, 0.0f},
    };
    for (const auto& c : cases)
    {
        m_Ui->FadeScreen(false, true);
        m_Curtain->closeSpeed = c.m_CloseSpeed;
        Place(c.m_StartPosition, c.m_StartTarget);
        Apply(m_Curtain, c.m_Call);
        // A hide only moves the position; the sheet follows at the next update.
        if (c.m_Call == kHide)
        {
            EXPECT_EQ(m_Curtain->position, -1.0f) << c.m_What;
        }
        // Opaque at once, then the fade's first step runs inside the call.
        EXPECT_NEAR(ScreenAlpha(), c.m_FadeRate > 0.0f ? 1.0f - c.m_FadeRate / 60.0f : 0.0f, 1e-5f) << c.m_What;
        Step(c.m_Frames);
        EXPECT_NEAR(m_Curtain->position, c.m_Position, 1e-4f) << c.m_What;
        EXPECT_EQ(m_Curtain->target, c.m_Target) << c.m_What;
        // Below 0 on the closing path (from -100 to 0), else on the opening one.
        const float expectedX = c.m_Position < 0.0f ? kFromX + 100.0f * (c.m_Position + 1.0f) : kOpenX * c.m_Position;
        EXPECT_NEAR(SheetX(), expectedX, 1e-2f) << c.m_What;
        EXPECT_EQ(m_Curtain->movedObject->get_transform()->get_position().y, 10.0f) << c.m_What;
    }
}

TEST_F(SlidingPanelTest, AnOpenDarkensTheScreenAtOnceAndTheDarknessClearsAtItsRate)
{
    // Rate 1.6 clears in 0.625 s (37.5 frames, the first step inside the
    // call), the long fade's 2 in 0.5 s.
    const struct
    {
        Call m_Call;
        float m_Rate;
        int m_StillDark, m_Clear;
    } cases[] = {{kShow, 1.6f, 36, 38}, {kShowLongFade, 2.0f, 28, 30}};
    for (const auto& c : cases)
    {
        Place(0.0f, 0.0f);
        Apply(m_Curtain, c.m_Call);
        EXPECT_NEAR(ScreenAlpha(), 1.0f - c.m_Rate / 60.0f, 1e-5f);
        Step(c.m_StillDark);
        EXPECT_GT(ScreenAlpha(), 0.0f) << c.m_StillDark;
        Step(c.m_Clear - c.m_StillDark);
        EXPECT_EQ(ScreenAlpha(), 0.0f) << c.m_Clear;
    }
}

TEST_F(SlidingPanelTest, ACloseIsNeitherClosedNorStillWhileItRunsAndHoldsBackScreenTransitions)
{
    Place(1.0f, 1.0f);
    EXPECT_FALSE(m_Curtain->IsClosed());
    m_Curtain->Hide(false);
    // No fade runs, so only the moving curtain refuses the transition.
    ASSERT_EQ(m_Ui->screenFade, nullptr);
    int frames = 0;
    while (m_Curtain->position != 0.0f && frames < 60)
    {
        EXPECT_FALSE(m_Curtain->IsClosed()) << frames;
        EXPECT_TRUE(m_Curtain->IsMoving()) << frames;
        EXPECT_FALSE(m_Ui->TryStartScreenTransition(-1.0f)) << frames;
        Step(1);
        ++frames;
    }
    EXPECT_EQ(frames, 30);
    EXPECT_TRUE(m_Curtain->IsClosed());
    EXPECT_FALSE(m_Curtain->IsMoving());
    EXPECT_TRUE(m_Ui->TryStartScreenTransition(-1.0f));
}

TEST_F(SlidingPanelTest, TheClosingRoutineEndsOnTheFrameTheCurtainRests)
{
    Place(1.0f, 1.0f);
    auto* waiter = Add<CurtainWaiter>(MakeObject("Waiter"));
    waiter->Begin(m_Curtain);
    EXPECT_EQ(m_Curtain->position, -1.0f);
    for (int frame = 0; frame < 40 && !waiter->resumed; ++frame)
    {
        Step(1);
        // Resumed exactly when the position arrived, never a frame before or after.
        EXPECT_EQ(waiter->resumed, m_Curtain->position == 0.0f) << frame;
    }
    EXPECT_TRUE(waiter->resumed);
    EXPECT_EQ(waiter->positionAtResume, 0.0f);
}

TEST_F(SlidingPanelTest, TheUiManagersDrawerCallsReachItsCurtain)
{
    Place(1.0f, 1.0f);
    Game::GetUiServices().HideDrawer(false);
    EXPECT_EQ(m_Curtain->position, -1.0f);
    NuvraEngine::Coroutine* closing = Game::GetUiServices().HideDrawerAndRunClosing();
    EXPECT_NE(closing, nullptr);
    Game::GetUiServices().ShowDrawer(true);
    EXPECT_EQ(m_Curtain->position, 1.0f);
    m_Ui->slidingPanel = nullptr;
    EXPECT_EQ(Game::GetUiServices().HideDrawerAndRunClosing(), nullptr);
}

TEST_F(SlidingPanelTest, TheConsolesSpeedFactorScalesTheSlide)
{
    SetTouchMode(false);
    Game::DevConsole* console = Game::DevConsole::Instance;
    console->TimeScale = 2.0f;
    Place(0.0f, 0.0f);
    m_Curtain->Show(false);
    // Twice the speed: 0.8 of the path at 4 per second is 12 frames.
    Step(11);
    EXPECT_LT(m_Curtain->position, 1.0f);
    Step(2);
    EXPECT_EQ(m_Curtain->position, 1.0f);
}

TEST_F(SlidingPanelTest, DebugLinesAndAMissingSheetAreReported)
{
    m_Curtain->debugLog = true;
    LogCapture log;
    Place(0.0f, 0.0f);
    m_Curtain->Show(true);
    m_Curtain->Hide(false);
    m_Curtain->SetTarget(m_Curtain->position);
    std::vector<std::string> lines;
    for (const LogCapture::Entry& entry : log.Entries())
        lines.push_back(entry.m_Message);
    EXPECT_EQ(lines, (std::vector<std::string>{"Sliding panel: show (instant)", "Sliding panel: hide",
                                                 "Sliding panel: already at its target"}));

    // Without its sheet the curtain still arrives, with one error.
    m_Curtain->debugLog = false;
    m_Curtain->movedObject = nullptr;
    LogCapture errors;
    Place(1.0f, 1.0f);
    m_Curtain->Hide(false);
    Step(31);
    EXPECT_TRUE(m_Curtain->IsClosed());
    int errorCount = 0;
    for (const LogCapture::Entry& entry : errors.Entries())
        errorCount += entry.m_LogType == kLogTypeError ? 1 : 0;
    EXPECT_EQ(errorCount, 1);
}
} // namespace
} // namespace Nuvra::KiteTests
