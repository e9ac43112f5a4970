// The objective entry: the fade's length on unscaled time (and a fade with
// nothing to cross), the snap after a deactivation, the title split on the
// bar, results during and between levels, the event subscriptions that
// follow the binding, and the two progress displays.

#include "Tests/Game/UI/Objectives/ObjectiveEntryFixture.h"

#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Progression/Balance/BalanceSettings.h"
#include "Game/Progression/Stats/ProgressGoal.h"
#include "Game/Run/Widgets/ResourceCounter.h"
#include "Game/UI/Objectives/ObjectiveEntry.h"
#include "Game/UI/Objectives/ObjectiveProgressView.h"
#include "Game/UI/Toolkit/Localization.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Kits/Kite/Tweens/KiteTweener.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

#include <cmath>

namespace Nuvra::KiteTests
{
namespace
{
using Game::ObjectiveEntry;
using Game::ProgressGoal;

float Alpha(ObjectiveEntry* entry)
{
    return entry->widget->get_Alpha();
}

// Reads the object's own flag, so an inactive parent does not change the answer.
bool Active(NuvraEngine::GameObject* object)
{
    return object->get_activeSelf();
}

// Frames until the alpha first reads the target (-1: not within the limit);
// a NaN on the way fails the test.
int FramesToReach(ObjectiveEntryTest& test, ObjectiveEntry* entry, float target, int limit,
                  void (ObjectiveEntryTest::*step)(int))
{
    // Steps before it looks, so 1 means the target was reached in the first frame; an alpha
    // already on target before the call is not reported as 0.
    for (int frame = 1; frame <= limit; ++frame)
    {
        (test.*step)(1);
        EXPECT_FALSE(std::isnan(Alpha(entry))) << "frame " << frame;
        // The exact comparison demands that the fade ends by writing the target itself; an alpha
        // that stops just short of it runs into the limit.
        if (Alpha(entry) == target)
            return frame;
    }
    return -1;
}
} // namespace

class ObjectiveEntryFadeTest : public ObjectiveEntryTest
{
protected:
    // Step is passed as a member pointer named through this class, which lets the free helper call
    // it whatever its access.
    int Reach(ObjectiveEntry* entry, float target, int limit) { return FramesToReach(*this, entry, target, limit, &ObjectiveEntryFadeTest::Step); }
};

// The expected frames are distance x duration x 60 / console speed: half the distance at 0.5 s
// gives 0.5 x 0.5 x 60 = 15, and the full distance at speed 2 gives 30 / 2 = 15.
TEST_F(ObjectiveEntryFadeTest, AFullFadeLastsItsDurationAndAPartialOneItsShareOfIt)
{
    const struct
    {
        float m_Start;
        bool m_Shown;
        float m_Duration;
        float m_ConsoleSpeed;
        int m_Frames; // at 1/60 s
    } cases[] = {
        {0.0f, true, 0.5f, 1.0f, 30},  // 0 to 1: 0.5 s
        {0.5f, true, 0.5f, 1.0f, 15},  // 0.5 to 1: 0.25 s
        {1.0f, false, 0.5f, 1.0f, 30}, // and out again
        {0.0f, true, 1.0f, 1.0f, 60},
        {0.0f, true, 0.5f, 2.0f, 15},  // the console's speed factor
    };
    Game::DevConsole* console = Add<Game::DevConsole>(m_Inert);
    // Set by hand, since the console sits on the inactive object and does not wake.
    Game::DevConsole::Instance = console;
    for (const auto& c : cases)
    {
        ObjectiveEntry* entry = MakeEntry("Entry");
        entry->fadeDuration = c.m_Duration;
        console->TimeScale = c.m_ConsoleSpeed;
        entry->SetShown(c.m_Shown, false);
        // Written after the target is chosen but before any frame runs, so the fade measures its
        // distance from this value.
        entry->SetAlpha(c.m_Start);
        // The limit lies far above the longest row's 60 frames. A fade that never arrives returns
        // -1 and fails the lower bound.
        const int frames = Reach(entry, c.m_Shown ? 1.0f : 0.0f, 200);
        // The first frame starts the fade; a step of float rounding either way.
        EXPECT_GE(frames, c.m_Frames) << c.m_Start << " " << c.m_Duration << " " << c.m_ConsoleSpeed;
        // For a 30 frame row, 30 to 32 frames pass.
        EXPECT_LE(frames, c.m_Frames + 2) << c.m_Start << " " << c.m_Duration << " " << c.m_ConsoleSpeed;
        EXPECT_FALSE(entry->NeedsFade());
        // Removed at once rather than at the end of a frame, so the next row starts without this
        // entry.
        NuvraEngine::Object::DestroyImmediate(entry->get_gameObject());
    }
}

// Regression: the rate 1 / (duration x distance) divided by zero when the
// fade had nothing to cross or no time; the target is written at once.
TEST_F(ObjectiveEntryFadeTest, AFadeWithNothingToCrossOrNoTimeEndsAtOnceOnTheTarget)
{
    ObjectiveEntry* entry = MakeEntry("Entry");
    entry->fadeDuration = 0.0f;
    entry->SetShown(false, false);
    // Guards the check below: if the entry already stood at the target, no fade would be tested.
    ASSERT_TRUE(entry->NeedsFade());
    EXPECT_EQ(Reach(entry, 0.0f, 2), 1);
    // A later change of target still fades: no handle of the ended fade
    // stays behind.
    entry->fadeDuration = 0.5f;
    entry->SetShown(true, false);
    // From 0 to 1 in 0.5 s takes at least 30 frames. A lower count would mean the alpha jumped,
    // and a fade that never started would give -1.
    EXPECT_GE(Reach(entry, 1.0f, 60), 30);

    // Started on an entry already at its target.
    entry->StartCoroutine(entry->FadeRoutine());
    // No Step comes between, because a coroutine runs up to its first yield inside StartCoroutine;
    // with no distance left it has to finish there.
    EXPECT_EQ(Alpha(entry), 1.0f);
    // A handle left behind would make the entry look as if it were still fading.
    EXPECT_EQ(entry->fade, nullptr);
}

// Deactivating an object stops its coroutines, so a half-done fade would stay stuck at its middle
// alpha unless enabling wrote the target.
TEST_F(ObjectiveEntryFadeTest, DisablingDuringAFadeAndEnablingSnapsToTheTarget)
{
    for (const bool shown : {false, true})
    {
        ObjectiveEntry* entry = MakeEntry("Entry");
        // Starts at the opposite end, so both directions have the full distance to cross.
        entry->SetAlpha(shown ? 0.0f : 1.0f);
        entry->SetShown(shown, false);
        Step(10);
        // These two asserts prove the fade is halfway. Had it not begun or already ended, the snap
        // below would show nothing.
        ASSERT_GT(Alpha(entry), 0.0f);
        ASSERT_LT(Alpha(entry), 1.0f);
        entry->get_gameObject()->SetActive(false);
        entry->get_gameObject()->SetActive(true);
        EXPECT_EQ(Alpha(entry), shown ? 1.0f : 0.0f) << shown;
        EXPECT_TRUE(Active(entry->marker));
        // More frames show that no leftover fade moves the alpha off its target again.
        Step(5);
        EXPECT_EQ(Alpha(entry), shown ? 1.0f : 0.0f) << shown;
        NuvraEngine::Object::DestroyImmediate(entry->get_gameObject());
    }
}

// The spaces before the bar must not reach the title: "Gamma   |Delta Epsilon" gives "Gamma". Row
// 4 has an empty title but does have a bar, so its subtitle stays at y 30; only row 3, with no
// bar, moves to -100.
TEST_F(ObjectiveEntryTest, TheTitleSplitsOnTheBarAndATitleWithoutOneMovesTheSubtitleDown)
{
    const struct
    {
        int32_t m_Id;
        const char* m_Title;
        const char* m_Subtitle;
        float m_SubtitleY;
    } cases[] = {
        {1, "Alpha", "Beta", 30.0f},
        {2, "Gamma", "Delta Epsilon", 30.0f},
        {3, "Zeta", "", -100.0f},
        {4, "", "Eta", 30.0f},
    };
    for (const auto& c : cases)
    {
        ObjectiveEntry* entry = MakeEntry("Entry");
        entry->Bind(Goal(c.m_Id), nullptr);
        EXPECT_EQ(Text(entry->titleLabel->get_text()), c.m_Title) << c.m_Id;
        EXPECT_EQ(Text(entry->subtitleLabel->get_text()), c.m_Subtitle) << c.m_Id;
        const NuvraEngine::Vector3 at = entry->subtitleLabel->get_transform()->get_localPosition();
        EXPECT_EQ(at.y, c.m_SubtitleY) << c.m_Id;
        // The move down must change y only.
        EXPECT_EQ(at.x, 5.0f) << c.m_Id;
        EXPECT_TRUE(Active(entry->levelLabel->get_gameObject()));
        // Without a row for the level key, the key itself.
        EXPECT_EQ(Text(entry->levelLabel->get_text()), "objective_level_2");
        NuvraEngine::Object::DestroyImmediate(entry->get_gameObject());
    }
}

// The factor applies to "ja" but not to "en": 20 x 1.35 = 27 against an unchanged 20.
TEST_F(ObjectiveEntryTest, SubtitlesInTheScaledLanguageTakeTheFontFactor)
{
    auto* balance = Add<Game::BalanceSettings>(m_Inert);
    balance->SubtitleFontFactor = 1.35f;
    Game::BalanceSettings::Instance = balance;
    const struct
    {
        const char* m_Language;
        int32_t m_Size;
    } cases[] = {{"en", 20}, {"ja", 27}};
    for (const auto& c : cases)
    {
        Game::Localization::SetLanguage(Name(c.m_Language));
        ObjectiveEntry* entry = MakeEntry("Entry");
        // The remembered size stays unscaled in either language.
        EXPECT_EQ(entry->BaseFontSize(), 20);
        entry->Bind(Goal(1), nullptr);
        EXPECT_EQ(entry->subtitleLabel->get_fontSize(), c.m_Size) << c.m_Language;
        // Every bind starts from the size read at wake-up.
        entry->Bind(Goal(2), nullptr);
        // A second bind that scaled the current size would give 27 x 1.35, about 36, instead of
        // 27.
        EXPECT_EQ(entry->subtitleLabel->get_fontSize(), c.m_Size) << c.m_Language;
        NuvraEngine::Object::DestroyImmediate(entry->get_gameObject());
    }
    // The settings object belongs to this test's world, so the static pointer must not outlast it.
    Game::BalanceSettings::Instance = nullptr;
}

// Each row ends a goal in one flow state and checks when the sound and effect come. Kind 1 defers
// them to the presentation; kind 0 plays them at once at level 3, yet a completion at level 6 is
// deferred even there. Whichever way it goes, the result may be heard only once.
TEST_F(ObjectiveEntryTest, AResultDuringALevelWaitsForThePresentationAndBetweenLevelsPlaysAtOnce)
{
    const struct
    {
        const char* m_What;
        bool m_Failed;
        int32_t m_Kind, m_Level;
        bool m_Deferred;
    } cases[] = {
        {"completed in a level", false, 1, 3, true},
        {"completed between levels", false, 0, 3, false},
        {"completed between levels after level 5", false, 0, 6, true},
        {"failed in a level", true, 1, 2, true},
        {"failed between levels", true, 0, 5, false},
    };
    for (const auto& c : cases)
    {
        // The recorders are shared by all rows, so the earlier row's entries must go first.
        m_Link.m_Calls.clear();
        m_Sounds.m_Played.clear();
        SetFlow(c.m_Kind, c.m_Level);
        ObjectiveEntry* entry = MakeEntry("Entry");
        ProgressGoal* goal = Goal(1);
        // An owner is needed here: with a null owner the entry would not hear the goal's events.
        entry->Bind(goal, m_Owner);
        const char* sound = c.m_Failed ? "ObjectiveFailed" : "ObjectiveCompleted";
        NuvraEngine::GameObject* state = c.m_Failed ? entry->failedObject : entry->completedObject;
        NuvraEngine::GameObject* state2 = c.m_Failed ? entry->failedObject2 : entry->completedObject2;
        if (c.m_Failed)
            goal->Fail();
        else
            goal->ForceComplete();

        // The state shows at once either way.
        EXPECT_TRUE(Active(state)) << c.m_What;
        EXPECT_TRUE(Active(state2)) << c.m_What;
        EXPECT_EQ(Count(sound), c.m_Deferred ? 0 : 1) << c.m_What;
        // An effect instance exists at this point only if the result was played at once.
        EXPECT_EQ(c.m_Failed ? entry->failedInstance != nullptr : entry->completedInstance != nullptr, !c.m_Deferred)
            << c.m_What;
        // The order matters, since the lists are compared whole: "queue Entry" comes before
        // "completed Entry". A failure between levels hands the panel nothing at all.
        std::vector<std::string> handed;
        if (c.m_Deferred)
            handed.push_back("queue Entry");
        if (!c.m_Failed)
            handed.push_back("completed Entry");
        EXPECT_EQ(m_Link.m_Calls, handed) << c.m_What;

        // The owner's presentation brings the progress over and plays the
        // pending result once, on the secondary display.
        entry->ApplyProgress();
        entry->ApplyProgress();
        // A deferred result goes from 0 to 1 here, an immediate one stays at 1, and the second
        // ApplyProgress adds nothing in either case.
        EXPECT_EQ(Count(sound), 1) << c.m_What;
        NuvraEngine::GameObject* instance = c.m_Failed ? entry->failedInstance : entry->completedInstance;
        // The engine's own conversion also treats a destroyed object as null, which a plain
        // pointer check would miss.
        ASSERT_TRUE(NuvraEngine::Object::op_Implicit(instance)) << c.m_What;
        // The parent tells which display played the effect: the secondary one if deferred,
        // otherwise the main one.
        EXPECT_EQ(instance->get_transform()->get_parent(),
                  (c.m_Deferred ? state2 : state)->get_transform()) << c.m_What;
        NuvraEngine::Object::DestroyImmediate(entry->get_gameObject());
    }
}

// Kind 1 would normally queue a presentation, but in mode 2 the panel hears only of the completion
// and the entry times the effect itself.
TEST_F(ObjectiveEntryTest, InGameModeTwoACompletionPlaysAfterHalfASecondOfGameTime)
{
    SetGameMode(2);
    SetFlow(1, 1);
    ObjectiveEntry* entry = MakeEntry("Entry");
    ProgressGoal* goal = Goal(1);
    entry->Bind(goal, m_Owner);
    // Calls the handler directly, so the goal's own completion logic plays no part.
    entry->OnObjectiveCompleted(goal);
    EXPECT_TRUE(Active(entry->completedObject));
    EXPECT_EQ(m_Link.m_Calls, std::vector<std::string>{"completed Entry"});
    // 28 frames are about 0.47 s, just short of the half second; the 4 below bring it to about
    // 0.53 s.
    Step(28);
    EXPECT_EQ(Count("ObjectiveCompleted"), 0);
    Step(4);
    EXPECT_EQ(Count("ObjectiveCompleted"), 1);
    EXPECT_FALSE(entry->effectPending);
}

// Tells the bound goal from the others by the numbers shown: each raise either changes the label
// to a new value or must leave the old one standing.
TEST_F(ObjectiveEntryTest, TheEventsFollowTheBindingAndLeaveWithTheEntry)
{
    SetFlow(0, 1);
    ObjectiveEntry* entry = MakeEntry("Entry");
    ProgressGoal* first = Goal(1);
    ProgressGoal* second = Goal(2);
    entry->Bind(first, m_Owner);
    entry->Bind(second, m_Owner);

    // The first objective's events reach the entry no more.
    first->Progress = 0.7;
    // The test raises the event itself after writing the field. If the first goal were still
    // subscribed, the label would read "7", not the second goal's "3".
    first->OnProgress->Raise(first);
    EXPECT_EQ(Text(entry->main->currentLabel->get_text()), "3");
    second->Progress = 0.5;
    second->OnProgress->Raise(second);
    EXPECT_EQ(Text(entry->main->currentLabel->get_text()), "5");
    EXPECT_EQ(entry->counter->Shown, 5) << "between levels the progress applies at once";

    // Without owner (a mirror's or a popup's entry) nothing is subscribed.
    ObjectiveEntry* loose = MakeEntry("Loose");
    loose->Bind(first, nullptr);
    first->OnProgress->Raise(first);
    // The "7" comes from the bind, which reads the goal's progress of 0.7 at that moment.
    EXPECT_EQ(Text(loose->main->currentLabel->get_text()), "7");
    first->Progress = 0.9;
    first->OnProgress->Raise(first);
    // A subscribed entry would show "9" by now.
    EXPECT_EQ(Text(loose->main->currentLabel->get_text()), "7");

    // A destroyed entry is unsubscribed: raising reaches nothing dead.
    NuvraEngine::Object::DestroyImmediate(entry->get_gameObject());
    second->OnProgress->Raise(second);
    second->ForceComplete();
    // Between levels at level 1 a live entry would have played the sound at once, so 0 shows that
    // the destroyed one was not reached.
    EXPECT_EQ(Count("ObjectiveCompleted"), 0);
}

// Runs values and counter goals through a normal entry and a mirror. The main display is filled in
// all four cases, the secondary one only without the mirror mark.
TEST_F(ObjectiveEntryTest, ProgressShowsAsCounterOrValuesAndAMirrorLeavesItsSecondaryDisplayAlone)
{
    const struct
    {
        bool m_Counter;
        bool m_Mirror;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto& c : cases)
    {
        ObjectiveEntry* entry = MakeEntry("Entry");
        // Marked before binding, because the bind is what fills the secondary display.
        if (c.m_Mirror)
            entry->MarkAsMirror();
        // The placeholder text and the inactive roots below make any write or activation by the
        // bind visible.
        entry->secondary->currentLabel->SetText(Name("untouched"));
        entry->secondary->counterLabel->SetText(Name("untouched"));
        entry->secondary->root->SetActive(false);
        entry->counterRoot2->SetActive(false);
        entry->Bind(Goal(1, c.m_Counter), nullptr);
        Game::ObjectiveProgressView* main = entry->main;
        Game::ObjectiveProgressView* compact = entry->secondary;
        const std::string what = std::string(c.m_Counter ? "counter" : "values") + (c.m_Mirror ? " mirror" : "");
        EXPECT_TRUE(Active(entry->progressRoot)) << what;
        EXPECT_EQ(Active(entry->counterRoot), c.m_Counter) << what;
        EXPECT_EQ(Active(main->root), !c.m_Counter) << what;
        if (c.m_Counter)
        {
            EXPECT_EQ(Text(main->counterLabel->get_text()), "3") << what;
            EXPECT_EQ(Text(main->unitLabel->get_text()), " kills") << what;
            // The two displays place the space differently: the main unit label holds " kills",
            // while the compact counter ends in a space, "3 ".
            EXPECT_EQ(Text(compact->counterLabel->get_text()), c.m_Mirror ? "untouched" : "3 ") << what;
            EXPECT_EQ(Active(entry->counterRoot2), !c.m_Mirror) << what;
        }
        else
        {
            EXPECT_EQ(Text(main->currentLabel->get_text()), "3") << what;
            EXPECT_EQ(Text(main->targetLabel->get_text()), "10") << what;
            EXPECT_EQ(Text(compact->currentLabel->get_text()), c.m_Mirror ? "untouched" : "3") << what;
            EXPECT_EQ(Active(compact->root), !c.m_Mirror) << what;
            // A mirror's counter is not fed either and stays at 0.
            EXPECT_EQ(entry->counter->Shown, c.m_Mirror ? 0 : 3) << what;
        }
        NuvraEngine::Object::DestroyImmediate(entry->get_gameObject());
    }

    // No progress shown at all.
    ObjectiveEntry* entry = MakeEntry("Entry");
    ProgressGoal* goal = Goal(1);
    goal->NoProgress = true;
    entry->Bind(goal, nullptr);
    EXPECT_FALSE(Active(entry->progressRoot));
    EXPECT_FALSE(Active(entry->main->root));
}

// Follows one entry through a whole presentation: refused without a goal, in with its sound,
// pulsed, out, and reset.
TEST_F(ObjectiveEntryTest, APresentationGoesInWithItsSoundAndThePulseSendsItOut)
{
    ObjectiveEntry* entry = MakeEntry("Entry");
    // Without an objective there is nothing to present.
    entry->Present(true);
    EXPECT_FALSE(entry->get_IsPresenting());
    EXPECT_TRUE(m_Sounds.m_Played.empty());

    entry->Bind(Goal(1, true), m_Owner);
    entry->Present(true);
    EXPECT_TRUE(entry->get_IsPresenting());
    // A counter goal has its own sound, and the full list is compared, so a second sound would
    // fail too.
    EXPECT_EQ(m_Sounds.m_Played, std::vector<std::string>{"ObjectivePresentCounter"});
    EXPECT_TRUE(entry->presentInTween->get_enabled());

    entry->TogglePulse();
    EXPECT_EQ(entry->counter->get_transform()->get_localScale().x, 1.2f);
    // 32 frames are about 0.53 s, enough for the pulse to end and send the entry out by itself.
    Step(32);
    // After the pulse the entry leaves.
    EXPECT_FALSE(entry->get_IsPresenting());
    EXPECT_TRUE(entry->get_IsLeaving());
    EXPECT_TRUE(entry->presentOutTween->get_enabled());
    // Lets the way out move for a while, so the reset has a shifted position to undo.
    Step(10);
    entry->ResetPresentation();
    EXPECT_FALSE(entry->get_IsLeaving());
    EXPECT_FALSE(entry->presentOutTween->get_enabled());
    EXPECT_EQ(entry->presentOutTween->get_transform()->get_localPosition().x, 0.0f);
    // With no frame between them, the second toggle must undo the first: the scale goes to 1.2 and
    // back to 1.
    entry->TogglePulse();
    entry->TogglePulse();
    EXPECT_EQ(entry->counter->get_transform()->get_localScale().x, 1.0f);
}
} // namespace Nuvra::KiteTests
