// The mirror panel over the objectives panel's entries (the entries it
// keeps, the states it copies, when it hides, the panel it re-activates)
// and the mode-2 popup's offer, timing and close.

#include "Tests/Game/UI/Objectives/ObjectiveEntryFixture.h"

#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Progression/Stats/ProgressGoal.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/UI/Objectives/ModeTwoObjectivePopup.h"
#include "Game/UI/Objectives/ObjectiveEntry.h"
#include "Game/UI/Objectives/ObjectiveMirrorPanel.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace Nuvra::KiteTests
{
namespace
{
using Game::ObjectiveEntry;
using Game::ObjectiveMirrorPanel;
using Game::ProgressGoal;
using EntryList = System::Collections::Generic::List<ObjectiveEntry*>;
} // namespace

// The source side is faked in two parts: m_Link hands out the panel object and the static
// s_Entries holds the entries to mirror. Tests fill that list with SetPanelObjectives before they
// activate a mirror, because activation is the moment the mirror reads it.
class ObjectiveMirrorTest : public ObjectiveEntryTest
{
protected:
    void SetUp() override
    {
        ObjectiveEntryTest::SetUp();
        MakePanelPrefab("Objectives");
        m_Panel = m_Ui->CreatePanel(Name("Objectives"));
        ASSERT_NE(m_Panel, nullptr);
        m_Link.m_Panel = m_Panel->get_gameObject();
        // The list is static and outlives a test, so each test starts with a new one instead of
        // entries left by the test before.
        RecordingPanelLink::s_Entries = Vorpex::New<EntryList>();
    }
    // The objectives panel's entries, bound to the objectives (none: an
    // entry without objective).
    void SetPanelObjectives(std::initializer_list<ProgressGoal*> goals)
    {
        // This empties only the list; entry objects made by an earlier call stay under the panel
        // but are no longer offered to the mirror.
        RecordingPanelLink::s_Entries->Clear();
        for (ProgressGoal* goal : goals)
        {
            ObjectiveEntry* entry = MakeEntry("Panel Entry", m_Panel->get_gameObject());
            if (goal != nullptr)
                entry->Bind(goal, m_Owner);
            RecordingPanelLink::s_Entries->Add(entry);
        }
    }
    // A mirror with three entries, activated.
    ObjectiveMirrorPanel* MakeMirror()
    {
        NuvraEngine::GameObject* object = MakeObject("Mirror");
        // Inactive while it is filled, so the refresh at activation finds all three entries.
        object->SetActive(false);
        auto* mirror = Add<ObjectiveMirrorPanel>(object);
        // The order matters: surplus entries go from the end, so with one objective Mirror A is
        // the one kept.
        for (const char* name : {"Mirror A", "Mirror B", "Mirror C"})
        {
            ObjectiveEntry* entry = MakeEntry(name, object);
            // A mirror's prefab may hide its secondary display; the mirror
            // leaves it so.
            entry->completedObject2->SetActive(false);
            mirror->entries->Add(entry);
        }
        object->SetActive(true);
        return mirror;
    }

    Kite::ToolkitPanel* m_Panel = nullptr;
};

TEST_F(ObjectiveMirrorTest, TheMirrorKeepsAnEntryPerObjectiveWithItsStatesAndNeverGrowsBack)
{
    ProgressGoal* done = Goal(1);
    done->ForceComplete();
    SetPanelObjectives({done});
    ObjectiveMirrorPanel* mirror = MakeMirror();

    ASSERT_EQ(mirror->entries->GetCount(), 1);
    ObjectiveEntry* kept = (*mirror->entries)[0];
    EXPECT_EQ(Text(kept->get_gameObject()->get_name()), "Mirror A");
    EXPECT_EQ(kept->get_Objective(), done);
    EXPECT_TRUE(kept->mirror);
    EXPECT_EQ(kept->owner, nullptr);
    EXPECT_TRUE(kept->completedObject->get_activeSelf());
    // A mirror entry leaves the secondary display alone.
    EXPECT_FALSE(kept->completedObject2->get_activeSelf());

    // Two objectives now: the destroyed entries do not come back.
    ProgressGoal* failed = Goal(2);
    failed->Fail();
    SetPanelObjectives({failed, Goal(3)});
    // Only a change from inactive to active refreshes the mirror, so it is switched off first.
    mirror->get_gameObject()->SetActive(false);
    mirror->get_gameObject()->SetActive(true);
    ASSERT_EQ(mirror->entries->GetCount(), 1);
    // The surviving entry is bound anew to the first source objective; the second, Goal(3), finds
    // no entry to show it.
    EXPECT_EQ(kept->get_Objective(), failed);
    EXPECT_TRUE(kept->failedObject->get_activeSelf());
    EXPECT_FALSE(kept->completedObject->get_activeSelf());

    // A source entry without objective empties the mirror.
    SetPanelObjectives({nullptr});
    mirror->get_gameObject()->SetActive(false);
    mirror->get_gameObject()->SetActive(true);
    EXPECT_EQ(mirror->entries->GetCount(), 0);
}

TEST_F(ObjectiveMirrorTest, TheMirrorsRefreshReactivatesTheObjectivesPanel)
{
    SetPanelObjectives({Goal(1), Goal(2)});
    // Switched off before the mirror exists, so the active state checked below can only come from
    // the mirror's own refresh.
    m_Panel->get_gameObject()->SetActive(false);
    ObjectiveMirrorPanel* mirror = MakeMirror();
    EXPECT_TRUE(m_Panel->get_gameObject()->get_activeSelf());
    EXPECT_EQ(mirror->entries->GetCount(), 2);
}

TEST_F(ObjectiveMirrorTest, TheMirrorHidesFromRank13InTheFlowsPresetModeAndWithoutThePanel)
{
    const struct
    {
        const char* m_What;
        int32_t m_Rank;
        int32_t m_FlowMode;
        bool m_Shown;
    } cases[] = {
        {"rank 12", 12, 0, true},
        {"rank 13", 13, 0, false},
        {"flow mode 1", 0, 1, true},
        {"flow mode 2", 0, 2, false},
    };
    SetPanelObjectives({Goal(1)});
    for (const auto& c : cases)
    {
        // Rank and flow mode are set before the mirror is made, so they already hold at its
        // activation and through its first frame.
        m_Rank.m_Rank = c.m_Rank;
        m_Flow->launchMode = c.m_FlowMode;
        ObjectiveMirrorPanel* mirror = MakeMirror();
        Step(1);
        EXPECT_EQ(mirror->get_gameObject()->get_activeSelf(), c.m_Shown) << c.m_What;
        // Removed at once so that the next case starts with no mirror left from this one.
        NuvraEngine::Object::DestroyImmediate(mirror->get_gameObject());
    }
}

class ModeTwoPopupTest : public ObjectiveEntryTest
{
protected:
    void SetUp() override
    {
        ObjectiveEntryTest::SetUp();
        // The tracker claims its instance when it wakes.
        m_Tracker = Add<Game::ProgressTracker>(MakeObject("Tracker"));
        ASSERT_EQ(Game::ProgressTracker::get_Instance(), m_Tracker);
        Game::ProgressTracker* tracker = m_Tracker;
        tracker->objectives = Vorpex::New<System::Collections::Generic::List<ProgressGoal*>>();
        // Objective 3 stands ahead of objective 1, so a popup that simply took the first list
        // element would fail the offer test.
        tracker->objectives->Add(Goal(3));
        m_Offered = Goal(1);
        tracker->objectives->Add(m_Offered);
        NuvraEngine::GameObject* prefab = MakePanelPrefab("ModeTwoObjective");
        auto* popup = Add<Game::ModeTwoObjectivePopup>(prefab);
        popup->entry = MakeEntry("Popup Entry", prefab);
        // The entry starts hidden; the popup fades it in.
        popup->entry->widget->set_Alpha(0.0f);
    }
    void TearDown() override
    {
        // The tracker goes while the base fixture is still intact; the immediate form leaves no
        // destruction pending for a later frame.
        NuvraEngine::Object::DestroyImmediate(m_Tracker->get_gameObject());
        ObjectiveEntryTest::TearDown();
    }
    bool Open() { return m_Ui->FindPanel(Name("ModeTwoObjective")) != nullptr; }

    ProgressGoal* m_Offered = nullptr;
    Game::ProgressTracker* m_Tracker = nullptr;
};

// The third case uses mode 2, where the popup would otherwise stay, so only the console's switch
// can close it. One objective serves all cases, so an offer made in any of them would still show
// in Tracking.
TEST_F(ModeTwoPopupTest, OutsideGameModeTwoOrWithObjectivesOffThePopupClosesInItsFirstFrame)
{
    const struct
    {
        const char* m_What;
        int32_t m_Mode;
        bool m_ObjectivesOff;
    } cases[] = {{"mode 0", 0, false}, {"mode 1", 1, false}, {"objectives off", 2, true}};
    auto* console = Add<Game::DevConsole>(m_Inert);
    // Assigned by hand, so the popup finds this console whether or not the component has woken.
    Game::DevConsole::Instance = console;
    for (const auto& c : cases)
    {
        SetGameMode(c.m_Mode);
        console->GoalsOff = c.m_ObjectivesOff;
        m_Ui->CreatePanel(Name("ModeTwoObjective"));
        Step(2);
        EXPECT_FALSE(Open()) << c.m_What;
        EXPECT_FALSE(m_Offered->Tracking) << c.m_What;
    }
}

// The steps add up at 60 frames a second, counted from the panel's creation. The checks fall just
// before and after each expected moment: completion effect at 1.0 s, start of the fade at 3.5 s,
// close at 4.0 s.
TEST_F(ModeTwoPopupTest, InGameModeTwoThePopupOffersObjectiveOneShowsItCompletedAndClosesAfterItsFade)
{
    SetGameMode(2);
    m_Rank.m_Rank = 0;
    m_Ui->CreatePanel(Name("ModeTwoObjective"));
    Step(1);
    ASSERT_TRUE(Open());
    EXPECT_TRUE(m_Offered->Tracking);
    EXPECT_EQ(m_Offered->AcceptCount, 1);
    // Rank 0 earns the first points.
    EXPECT_EQ(m_Rank.m_Points[0], 1);
    // Completed after 0.5 s, its effect after another 0.5 s of the
    // completion sequence; visible for 3.5 s, then the 0.5 s fade.
    Step(58);
    // 1 + 58 = 59 frames, about 0.98 s: still short of the 0.5 s + 0.5 s the effect needs.
    EXPECT_EQ(Count("ObjectiveCompleted"), 0);
    Step(4);
    EXPECT_EQ(Count("ObjectiveCompleted"), 1);
    // Frame 63 (1.05 s) had the effect; 63 + 144 = 207 frames is 3.45 s, just before the fade.
    Step(144);
    EXPECT_TRUE(Open()) << "3.45 s";
    Step(24);
    EXPECT_TRUE(Open()) << "fading";
    // 207 + 24 = 231 frames (3.85 s) lay inside the fade; 20 more make 251, about 4.18 s, past its
    // end.
    Step(20);
    EXPECT_FALSE(Open()) << "closed by 4.1 s";
}

TEST_F(ModeTwoPopupTest, WithoutObjectiveOneThePopupSaysSoAndCloses)
{
    SetGameMode(2);
    // The mode gate passes here and the list is empty rather than null, so the absent objective is
    // what closes the popup.
    m_Tracker->objectives->Clear();
    m_Ui->CreatePanel(Name("ModeTwoObjective"));
    Step(2);
    EXPECT_FALSE(Open());
}
} // namespace Nuvra::KiteTests
