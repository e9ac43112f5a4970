// The UI manager's notice queues, its message box calls under the touch
// and controller modes, the pause request that waits for an idle UI, the
// one-time prompt panel and the segment-row layout, on the manual clock
// at 1/60 s.

#include "Tests/Game/UI/Manager/UiManagerFixture.h"

#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Progression/SaveStore.h"
#include "Game/UI/Hud/SegmentedGauge.h"
#include "Game/UI/Manager/MessageBox.h"
#include "Game/UI/Manager/UiNotice.h"
#include "Game/UI/Panels/PauseController.h"
#include "Game/UI/Screens/RatePromptPanel.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ScriptingServices.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

#include <string>

namespace Nuvra::KiteTests
{
namespace
{
using Game::UiNotice;
using NuvraEngine::GameObject;

std::string Text(System::String* text)
{
    // A null string gets a text of its own, so a failed comparison tells it apart from an empty
    // one.
    return text == nullptr ? std::string("<null>") : std::string(Vorpex::StringToUtf8(text).c_str());
}

// The save store's answered flag and the run statistic the prompt reads.
struct PromptProgress : Game::ProgressionServices
{
    // The flag lives in the store's data; the preferences never hold it.
    bool GetBool(System::String*, bool fallback, bool direct) override { return direct ? fallback : m_Answered; }
    int32_t GetStatValue(System::String*, int32_t category, int32_t character) override
    {
        // With the defaults below, category 0 and character 2 give 1, while category 0 and
        // character 3 give 0.
        return category == 0 && character == m_Character ? m_Statistic : 0;
    }
    bool HasStat(System::String*) override { return m_Kept; }
    // Together these defaults meet the prompt's conditions on progress; a test then changes one at
    // a time to see it refused.
    bool m_Kept = true;
    bool m_Answered = false;
    int32_t m_Character = 2;
    int32_t m_Statistic = 1;
};

// Adds a closed message box with a label to the manager's world, and puts back the services that a
// test replaced.
class UiManagerNoticeTest : public UiManagerTest
{
protected:
    void SetUp() override
    {
        UiManagerTest::SetUp();
        // Game time stands still, so a wait counted in scaled game seconds would not end; the
        // timed hide below has to run on another clock.
        SetTimeScale(0.0f);
        GameObject* boxObject = MakeObject("Message Box");
        m_Label = Add<Game::UILabel>(MakeObject("Message Label", boxObject));
        m_Ui->messageBox = Add<Game::MessageBox>(boxObject);
        m_Ui->messageBox->label = m_Label;
        // Switched off after its components are added, so BoxShown() is false until a message
        // opens the box.
        boxObject->SetActive(false);
    }
    void TearDown() override
    {
        if (m_Previous != nullptr)
            Game::SetUiServices(m_Previous);
        // The replacement services are a local of the test body and are gone by now, so the former
        // ones return before the base class destroys the objects.
        if (m_PreviousProgress != nullptr)
            Game::SetProgressionServices(m_PreviousProgress);
        Game::EntityRegistry::Instance = nullptr;
        UiManagerTest::TearDown();
    }
    // Reads the box's own active flag, not the state of its parents.
    bool BoxShown() { return m_Ui->messageBox->get_gameObject()->get_activeSelf(); }

    Game::UILabel* m_Label = nullptr;
    Game::UiServices* m_Previous = nullptr;
    Game::ProgressionServices* m_PreviousProgress = nullptr;
};

TEST_F(UiManagerNoticeTest, NoticesLeaveTheirQueuesOldestFirstAndAnEmptyQueueGivesNull)
{
    // Taking from an empty queue returns null, so a caller may take without asking first.
    EXPECT_EQ(m_Ui->TakeAcquiredNotice(), nullptr);
    EXPECT_EQ(m_Ui->TakeRemovedNotice(), nullptr);
    EXPECT_FALSE(m_Ui->HasAcquiredNotice());

    // The arguments land in kind, id, text, flagA and flagB, in that order; true followed by false
    // would expose a swap of the two flags.
    m_Ui->ShowUpgradeNotice(2, Name("dash_range"), Name(""), true, false);
    m_Ui->ShowUpgradeNotice(5, Name("stat_speed"), Name("+10%"), false, true);
    // First in, first out: kinds 2 and 5 were queued, so this take gives 2 and leaves 5.
    UiNotice* first = m_Ui->TakeAcquiredNotice();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->kind, 2);
    EXPECT_EQ(Text(first->id), "dash_range");
    EXPECT_TRUE(first->flagA);
    EXPECT_FALSE(first->flagB);
    EXPECT_TRUE(m_Ui->HasAcquiredNotice()) << "the second acquisition is still queued";

    // A removal carries both flags false; clearing the acquired queue
    // leaves the removed one alone.
    m_Ui->ShowUpgradeRemovedNotice(4, Name("orbit_blade"), Name("x"));
    // At this point one notice waits in each queue, kind 5 as acquired and kind 4 as removed, so a
    // clear that reached both would show.
    m_Ui->ClearAcquiredNotices();
    EXPECT_FALSE(m_Ui->HasAcquiredNotice());
    EXPECT_EQ(m_Ui->TakeAcquiredNotice(), nullptr);
    ASSERT_TRUE(m_Ui->HasRemovedNotice());
    UiNotice* removed = m_Ui->TakeRemovedNotice();
    EXPECT_EQ(removed->kind, 4);
    EXPECT_EQ(Text(removed->text), "x");
    EXPECT_FALSE(removed->flagA);
    EXPECT_FALSE(removed->flagB);
    EXPECT_FALSE(m_Ui->HasRemovedNotice());
}

TEST_F(UiManagerNoticeTest, HidingAfterZeroHidesAtOnceUnlessInTouchModeWithoutAController)
{
    // All four combinations of the two modes; the box stays open just where touch is on and the
    // controller is off.
    const struct
    {
        bool m_Touch, m_Controller, m_Hidden;
    } cases[] = {
        {false, false, true},
        {false, true, true},
        {true, true, true},
        {true, false, false},
    };
    for (const auto& c : cases)
    {
        SetTouchMode(c.m_Touch);
        SetControllerMode(c.m_Controller);
        m_Ui->messageBox->Show(0.0f);
        // Set after Show, so that the label has a text for the hide to empty.
        m_Label->SetText(Name("Shown"));
        m_Ui->HideMessageAfter(0.0f);
        // No wait: the answer is there before the next frame.
        EXPECT_EQ(BoxShown(), !c.m_Hidden) << c.m_Touch << c.m_Controller;
        // Hiding also empties the label, while a refused hide leaves both the box and its text as
        // they were.
        EXPECT_EQ(Text(m_Label->get_text()), c.m_Hidden ? "" : "Shown") << c.m_Touch << c.m_Controller;
        // Closes the box that the touch-only row leaves open, so the rows do not depend on their
        // order.
        m_Ui->HideMessageNow();
    }
}

TEST_F(UiManagerNoticeTest, InTouchModeAMessageStaysUntilHiddenAndCancelsThePendingHide)
{
    // Timed hides wait on the flow controller, in console seconds; the
    // controller only hosts the wait here (its start-up stays off).
    auto* flow = Add<Game::GameFlowController>(MakeObject("Flow"));
    flow->set_enabled(false);
    // The instance has to be found although the component is disabled, since the timed hide needs
    // it as its host.
    ASSERT_EQ(Game::GameFlowController::get_Instance(), flow);
    SetTouchMode(true);
    // The controller is on because touch mode without one ignores a hide, as the table in the test
    // above shows for zero seconds.
    SetControllerMode(true);
    // At scale 1 a console second equals a second of the manual clock, so 0.5 s is 30 frames.
    Game::DevConsole::get_Instance()->TimeScale = 1.0f;
    m_Ui->ShowMessage(Name("First"), true, true, 0.0f, 0.0f, 0.0f, 0.0f);
    m_Ui->HideMessageAfter(0.5f);
    // A handle that is not null means a hide is waiting; the next message has to cancel it.
    ASSERT_NE(m_Ui->messageHide, nullptr);

    m_Ui->ShowMessage(Name("hint.touch"), false, false, 1.0f, 2.0f, 3.0f, 2.0f);
    EXPECT_EQ(m_Ui->messageHide, nullptr);
    EXPECT_EQ(Text(m_Label->get_text()), "hint.touch");
    EXPECT_EQ(m_Label->get_Width(), 1000);
    // Neither the box's two seconds nor the cancelled hide end the message.
    Step(180);
    // 180 frames are 3 s, past both the 0.5 s of the cancelled hide and the 2 s given to the
    // message.
    EXPECT_TRUE(BoxShown());

    // Outside touch mode the timed hide runs on console seconds.
    SetTouchMode(false);
    m_Ui->HideMessageAfter(0.5f);
    // 20 frames are about 0.33 s, short of the 0.5 s; the next 20 bring it to about 0.67 s, past
    // the end.
    Step(20);
    EXPECT_TRUE(BoxShown());
    Step(20);
    EXPECT_FALSE(BoxShown());
    // A hide that has run clears its handle just as a cancelled one does, so null means that no
    // hide is pending.
    EXPECT_EQ(m_Ui->messageHide, nullptr);
}

TEST_F(UiManagerNoticeTest, APauseRequestWaitsForTheIdleUiAndASecondOneWhileItWaitsIsDropped)
{
    // The pause state is held by the class, not the object, so it is reset at both ends of the
    // test to keep it from other tests.
    Game::PauseController::ResetClassState();
    auto* pause = Add<Game::PauseController>(MakeObject("Pause", m_Prefabs));
    m_Ui->set_IsBusy(true);
    m_Ui->RequestPauseWhenIdle(pause);
    Step(3);
    // Made while the first request still waits. Were both kept, the second would act on a game
    // that the first had just paused.
    m_Ui->RequestPauseWhenIdle(pause);
    Step(3);
    EXPECT_FALSE(Game::PauseController::get_IsPaused()) << "nothing runs while the UI is busy";
    EXPECT_TRUE(m_Ui->pauseRequestPending);

    m_Ui->set_IsBusy(false);
    // The waiting request notices the idle UI during a frame, not inside the set_IsBusy call.
    Step(3);
    EXPECT_TRUE(Game::PauseController::get_IsPaused()) << "one pause step, not a pause and a resume";
    EXPECT_FALSE(m_Ui->pauseRequestPending);

    // Once the first request ended, the next one is taken again, at once;
    // a game already paused is never resumed by it.
    m_Ui->RequestPauseWhenIdle(pause);
    // No Step comes before this check: with the UI idle, the request is carried out inside the
    // call and leaves nothing pending.
    EXPECT_TRUE(Game::PauseController::get_IsPaused());
    EXPECT_FALSE(m_Ui->pauseRequestPending);
    Game::PauseController::set_Paused(false);
    m_Ui->RequestPauseWhenIdle(pause);
    EXPECT_TRUE(Game::PauseController::get_IsPaused());
    Game::PauseController::ResetClassState();
}

TEST_F(UiManagerNoticeTest, ASegmentRowSharesTheWidthAmongItsItemsAndNoSegmentsBuildNothing)
{
    GameObject* itemPrefab = MakeObject("Segment Prefab", m_Prefabs);
    Add<Game::SegmentItem>(itemPrefab);
    AddQuad(itemPrefab, "Segment Quad", 0, 10, 8);
    auto* gauge = Add<Game::SegmentedGauge>(MakeObject("Gauge"));
    gauge->itemPrefab = itemPrefab;
    // Three gaps of 4 leave 100 - 12 = 88 for four items, so each is 22 wide. Items start 22 + 4 =
    // 26 apart, and the last one ends at 78 + 22 = 100, the full width.
    gauge->totalWidth = 100.0f;
    gauge->spacing = 4.0f;
    gauge->segmentCount = 4;

    Game::UiManager::BuildSegmentRow(gauge);
    ASSERT_EQ(gauge->get_Items()->GetCount(), 4);
    const float expectedX[] = {0.0f, 26.0f, 52.0f, 78.0f};
    for (int32_t index = 0; index < 4; ++index)
    {
        GameObject* item = (*gauge->get_Items())[index];
        EXPECT_EQ(Text(item->get_name()), "Segment" + std::to_string(index));
        EXPECT_EQ(item->get_transform()->get_parent(), gauge->get_transform());
        // An exact float comparison works here because the positions are small whole numbers.
        EXPECT_EQ(item->get_transform()->get_localPosition().x, expectedX[index]) << index;
        auto* widget = item->GetComponentInChildren<Kite::ToolkitWidget>(true);
        // The prefab's quad is 10 wide; the layout stretches it to 22 and leaves its height at 8.
        EXPECT_EQ(widget->get_Width(), 22) << index;
        EXPECT_EQ(widget->get_Pivot(), Kite::Pivot::Left) << index;
        // The item's base is the laid-out widget.
        auto* segment = item->GetComponent<Game::SegmentItem>();
        EXPECT_EQ(segment->widget, widget);
        EXPECT_EQ(segment->baseWidth, 22);
        EXPECT_EQ(segment->baseHeight, 8);
    }

    // Kept from the first build, so that its destruction can be checked after the row is rebuilt.
    GameObject* old = (*gauge->get_Items())[0];
    gauge->segmentCount = 0;
    Game::UiManager::BuildSegmentRow(gauge);
    // Destruction is deferred to the end of the frame, so the old item is tested after a whole
    // frame.
    Step(1);
    EXPECT_EQ(gauge->get_Items()->GetCount(), 0);
    // The pointer itself is not null; op_Implicit gives false because the object behind it was
    // destroyed.
    EXPECT_FALSE(NuvraEngine::Object::op_Implicit(old)) << "the old items are destroyed";
}
TEST_F(UiManagerNoticeTest, ThePromptPanelOpensOnlyWhenEveryConditionHoldsAndThenTakesTheCallback)
{
    GameObject* prefab = MakePanelPrefab("RatePrompt");
    Add<Game::RatePromptPanel>(prefab);
    GameObject* asleep = MakeObject("Run");
    // Under an inactive parent the registry doesn't wake, so its instance is set by hand below.
    asleep->SetActive(false);
    auto* registry = Add<Game::EntityRegistry>(MakeObject("Registry", asleep));
    Game::EntityRegistry::Instance = registry;
    PromptProgress progress;
    // The former services are kept for TearDown, which puts them back.
    m_PreviousProgress = Game::SetProgressionServices(&progress);
    // The delegate is compared by identity and not raised here, so which method it is bound to
    // makes no difference to the checks.
    auto* callback = static_cast<Game::RatePromptClosed*>(Vorpex::NewDelegate(
        Game::RatePromptClosed::VorpexClass(), m_Ui, ScriptingClassFindMethod(Game::UiManager::VorpexClass(), "HideMessageNow", 0)));

    // Each row breaks one condition of the accepted set: touch mode on, not answered, character 2,
    // statistic 1. The rows with 0 and 2 show that the statistic has to be exactly 1, not just
    // above zero.
    const struct
    {
        const char* m_Case;
        bool m_Touch, m_Answered;
        int32_t m_Character, m_Statistic;
    } refused[] = {
        {"not in touch mode", false, false, 2, 1},
        {"already answered", true, true, 2, 1},
        {"character 0", true, false, 0, 1},
        {"statistic 0", true, false, 2, 0},
        {"statistic 2", true, false, 2, 2},
    };
    for (const auto& c : refused)
    {
        SetTouchMode(c.m_Touch);
        progress.m_Answered = c.m_Answered;
        progress.m_Character = c.m_Character;
        progress.m_Statistic = c.m_Statistic;
        // The registry and the progress stub get the same character; otherwise the stub would
        // return 0 and the "character 0" row would be refused for its statistic instead.
        registry->set_SelectedCharacter(c.m_Character);
        EXPECT_FALSE(m_Ui->TryShowPromptPanel(callback)) << c.m_Case;
        EXPECT_EQ(m_Ui->FindPanel(Name("RatePrompt")), nullptr) << c.m_Case << ": no panel made";
    }

    SetTouchMode(true);
    progress.m_Answered = false;
    progress.m_Character = 2;
    progress.m_Statistic = 1;
    registry->set_SelectedCharacter(2);
    // The other conditions hold now, so this refusal can come from HasStat alone.
    progress.m_Kept = false;
    EXPECT_FALSE(m_Ui->TryShowPromptPanel(callback)) << "content without the statistic";
    progress.m_Kept = true;
    // Same state as the refused call just above, except that the statistic is present again.
    EXPECT_TRUE(m_Ui->TryShowPromptPanel(callback));
    Kite::ToolkitPanel* panel = m_Ui->FindPanel(Name("RatePrompt"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->get_Depth(), 99);
    // After the panel's own empty listener.
    auto* listeners = panel->GetComponent<Game::RatePromptPanel>()->closed->GetInvocationList();
    // The callback is appended to the panel's listener list and does not replace what is there:
    // entry 0 is the panel's own, entry 1 the one passed in.
    ASSERT_EQ(listeners->GetLength(), 2);
    EXPECT_EQ((*listeners)[1], callback);
}
} // namespace
} // namespace Nuvra::KiteTests
