// The enemy's effect list in the running arena: registration with and
// without merge and refresh, the boss's crowd-control resistance, the name
// operations and the tick pass, and the statistics a registration feeds.
// Enemies stay switched off and are ticked by hand after each frame, so
// every step has exactly the frame time it names.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Enemies/EnemySpawn.h"
#include "Tests/Game/Progression/ProgressArena.h"

#include "Game/Combat/Effects/ControlEffects.h"
#include "Game/Combat/HitData.h"
#include "Game/Combat/Effects/MarkEffects.h"
#include "Game/Combat/Effects/PeriodicHitEffect.h"
#include "Game/Combat/Effects/VisualEffects.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/Character/EnemySettings.h"
#include "Game/Enemies/Character/TimedEffectHolder.h"
#include "Game/Progression/Balance/BalanceSettings.h"
#include "Game/Progression/Stats/ProgressStatDefinition.h"
#include "Game/Progression/Stats/ProgressTracker.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdio>
#include <string>
#include <vector>

namespace Game::Testing
{
// An effect that counts its starts and ticks, answers crowd control as told
// and, when asked, registers a follower on its target from its first tick.
class StatusProbeEffect : public TimedEffect
{
    VORPEX_CLASS(StatusProbeEffect, TimedEffect)
public:
    // A duration of 0 makes an untimed probe: the third Init argument is then 0, and in the
    // registration cases such a probe refreshes a running effect to "timed 0 duration 0.00".
    static StatusProbeEffect* Make(const char* name, float duration, bool crowdControl = false)
    {
        auto* effect = Nuvra::Vorpex::New<StatusProbeEffect>();
        effect->Init(Nuvra::Vorpex::NewString(name), kMarker, duration != 0.0f ? 1 : 0, false, duration);
        effect->crowdControl = crowdControl;
        return effect;
    }
    // Counts without calling the base. The registration scenario reads the count straight after
    // RegisterHitEffect with no frame between, so a start has to happen inside the registration
    // itself.
    void OnStart(EnemyCharacter*) override { ++starts; }
    void Tick(EnemyCharacter* target) override
    {
        ++ticks;
        if (spawnOnTick)
        {
            // Cleared before the registration so that one probe spawns one follower, however many
            // passes it lives through. The follower comes from Make with the flag off and so
            // spawns nothing in turn.
            spawnOnTick = false;
            follower = Make("Follower", 10.0f);
            // This changes the target's effect list while UpdateTimedEffects is still going
            // through it, which is the situation NamesAndTicks wants to see survived.
            target->RegisterHitEffect(follower, false, false);
        }
        TimedEffect::Tick(target);
    }
    bool IsCrowdControl() override { return crowdControl; }

    int32_t starts = 0;
    int32_t ticks = 0;
    bool crowdControl = false;
    bool spawnOnTick = false;
    StatusProbeEffect* follower = nullptr;
};
} // namespace Game::Testing

// Of the probe's own fields only follower is registered; it is also the only one that refers to
// another managed object, the rest being plain counters and flags.
VORPEX_BEGIN_CLASS(Game::Testing::StatusProbeEffect, "Game", "ArenaStatusProbeEffect", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(follower, kFieldPublic)
VORPEX_END_CLASS()

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;
using Probe = StatusProbeEffect;

// Passed to GameArena::Run as the registration step. It adds the probe's class to the arena's
// usual scripts, so scenarios that create probes must start through RunStatus.
void RegisterStatusScripts()
{
    RegisterArenaScripts();
    StatusProbeEffect::VorpexClass();
}

class EnemyStatusEffectsTest : public CoreArenaTest
{
protected:
    // Differs from a plain arena run in the third argument, which brings in the probe class. Every
    // test in this fixture goes through here, including those that use no probe.
    static ArenaRun RunStatus(GameArena::Scenario scenario)
    {
        return GameArena::Run(s_Bundle->GetPath(), scenario, &RegisterStatusScripts);
    }
};

// Kind 3 is what the resistance and statistics scenarios treat as a boss; 2 and the default 0 get
// no resistance. The enemy is placed inactive, so its effects and resistance move on when a
// scenario calls the updates itself.
EnemyCharacter* Target(const char* name, int32_t kind = 0)
{
    EnemyCharacter* enemy = PlaceInactive(name, Vector3(0.0f, 0.0f, 0.0f), 0.5f);
    enemy->health->current = 100.0f;
    enemy->settings->kind = kind;
    return enemy;
}

// The hit that periodic effects carry here, with an amount of 0. The scenarios using it look at
// registration and queries and do not run the tick pass.
HitData NoDamage()
{
    return HitData::Make(false, false, false, false, nullptr, NewString("test"), false, 0.0f, Vector3(0, 0, 0));
}

int32_t Listed(EnemyCharacter* enemy) { return enemy->effects->list->GetCount(); }

// Two decimals are enough to tell the states apart: the scenarios set elapsed to 0.50 or 0.08 by
// hand, or advance it in steps of 0.25.
std::string Timer(TimedEffect* effect)
{
    char text[80];
    std::snprintf(text, sizeof(text), "timed %d duration %.2f elapsed %.2f", effect->timed, effect->duration,
                  effect->elapsed);
    return text;
}

void Registration(GameArena& arena)
{
    FakeServices fakes;
    arena.StepFrames(1);
    // One registration on top of a running "Burn" of 2 s. The flags merge and refresh go straight
    // to RegisterHitEffect; dead marks the enemy first, and missing passes null in place of the
    // new effect.
    struct Case
    {
        const char* label;
        const char* newName;
        float newDuration;
        bool merge;
        bool refresh;
        bool dead;
        bool missing;
    };
    const Case cases[] = {
        {"merge and refresh", "Burn", 3.0f, true, true, false, false},
        {"merge only", "Burn", 3.0f, true, false, false, false},
        {"refresh by an untimed one", "Burn", 0.0f, true, true, false, false},
        {"merge off", "Burn", 3.0f, false, false, false, false},
        {"another name", "Chill", 3.0f, true, true, false, false},
        {"dead enemy", "Burn", 3.0f, false, false, true, false},
        {"missing effect", "Burn", 3.0f, true, true, false, true},
    };
    for (const Case& entry : cases)
    {
        // A fresh enemy for each case, so that no list, timer or death flag carries over from the
        // case before.
        EnemyCharacter* enemy = Target("Registered");
        Probe* running = Probe::Make("Burn", 2.0f);
        enemy->RegisterHitEffect(running, false, false);
        // A quarter of the 2 s has run, which makes a refresh visible: elapsed falls back to 0.00
        // if it happened and stays 0.50 if not.
        running->elapsed = 0.5f;
        // Set after "Burn" is registered, because a dead enemy would refuse that one too and the
        // case would have no running effect to compare with.
        enemy->isDead = entry.dead;
        Probe* added = Probe::Make(entry.newName, entry.newDuration);
        TimedEffect* answer = enemy->RegisterHitEffect(entry.missing ? nullptr : added, entry.merge, entry.refresh);
        // Compared by reference, since both effects may bear the same name. A merge must answer
        // with the older object, an addition with the new one and a refusal with null.
        const char* returned = answer == running ? "running" : answer == added ? "new" : answer == nullptr ? "none" : "?";
        // The start count tells whether a merged newcomer was dropped unstarted. The last value
        // matters when merge is off: two effects named "Burn" are then listed, and the search by
        // name must yield the older.
        Trace("%s: returned %s, listed %d, running %s, new started %d, Burn finds the older %d", entry.label, returned,
              Listed(enemy), Timer(running).c_str(), added->starts, enemy->FindTimedEffect(NewString("Burn")) == running);
    }
}

TEST_F(EnemyStatusEffectsTest, RegistrationMergesByNameRefreshesOrAddsAndRefusesTheDeadAndTheMissing)
{
    const ArenaRun run = RunStatus(&Registration);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // A refresh takes over the newcomer's duration and its timed state, and sets elapsed to 0:
    // 2.00 at 0.50 becomes 3.00 at 0.00, or untimed when the newcomer is. A merge without refresh
    // leaves the running effect as it was.
    const std::vector<std::string> expected = {
        "1 merge and refresh: returned running, listed 1, running timed 1 duration 3.00 elapsed 0.00, new started 0, "
        "Burn finds the older 1",
        "1 merge only: returned running, listed 1, running timed 1 duration 2.00 elapsed 0.50, new started 0, "
        "Burn finds the older 1",
        "1 refresh by an untimed one: returned running, listed 1, running timed 0 duration 0.00 elapsed 0.00, new "
        "started 0, Burn finds the older 1",
        "1 merge off: returned new, listed 2, running timed 1 duration 2.00 elapsed 0.50, new started 1, Burn finds the "
        "older 1",
        "1 another name: returned new, listed 2, running timed 1 duration 2.00 elapsed 0.50, new started 1, Burn finds "
        "the older 1",
        "1 dead enemy: returned none, listed 1, running timed 1 duration 2.00 elapsed 0.50, new started 0, Burn finds "
        "the older 1",
        "1 missing effect: returned none, listed 1, running timed 1 duration 2.00 elapsed 0.50, new started 0, Burn "
        "finds the older 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// One frame of that length, then the resistance update as the enemy's main
// update runs it.
void ResistanceFrame(GameArena& arena, EnemyCharacter* enemy, double seconds)
{
    // The frame has to come first, so that the update below works with this frame's length and not
    // the previous one's.
    arena.StepFramesOf(1, seconds);
    enemy->UpdateCrowdControlResistance();
}

// Walks one boss through resting, three stuns, control, quiet and recovery. UpdateTimedEffects is
// not called here, so no stun runs out by itself; they last until End is called on them.
void Resistance(GameArena& arena)
{
    FakeServices fakes;
    GameObject::New(NewString("Balance"))->AddComponent<BalanceSettings>();
    // The engine caps a frame at 1/3 s by default; the quiet frames are longer.
    NuvraEngine::Time::set_maximumDeltaTime(1.0f);
    arena.StepFrames(1);
    EnemyCharacter* boss = Target("Boss", 3);
    // A boss starts at factor 1 and takes up its resting 0.5 in its first resistance update. A
    // stun created before that update would therefore last its full tuned time.
    Trace("boss before its first update: factor %.4f", boss->get_EffectDurationFactor());
    ResistanceFrame(arena, boss, 0.1);
    Trace("first update: factor %.4f, count %.0f", boss->get_EffectDurationFactor(), boss->controlAccumulated);

    // Each creator reads the factor, then registers: three stuns of 2 s.
    std::vector<TimedEffect*> stuns;
    for (const char* name : {"BoltStun", "SlamStun", "ChainStun"})
    {
        // The factor must be read before the registration, because registering lowers it for the
        // next stun. That gives 2 x 0.5 = 1.0 s, then 2 x 0.3333 = 0.6666 s, then 2 x 0.1666 =
        // 0.3332 s.
        const float duration = 2.0f * boss->get_EffectDurationFactor();
        // Merging is on, but the three names differ, so each stun is added and counted. The third
        // raises the count to 3 while the factor stays at 0.1666.
        stuns.push_back(boss->RegisterHitEffect(StunEffect::New(NewString(name), false, duration), true, true));
        Trace("%s lasts %.4f s; factor now %.4f, count %.0f", name, stuns.back()->duration,
              boss->get_EffectDurationFactor(), boss->controlAccumulated);
    }
    // Six frames of 0.05 s would bring a running timer to 0.30. The expected 0.00 shows that quiet
    // time does not add up while a stun runs.
    for (int frame = 0; frame < 6; ++frame)
        ResistanceFrame(arena, boss, 0.05);
    Trace("under control for 0.3 s: timer %.2f", boss->controlTimer);
    // Ending two of the three leaves the boss under control, so the frame that follows must still
    // add nothing to the timer.
    stuns[0]->End(boss);
    stuns[1]->End(boss);
    ResistanceFrame(arena, boss, 0.05);
    Trace("two ended, one runs: timer %.2f", boss->controlTimer);
    // A value planted by hand: the timer already stands at 0, so without it the trace could not
    // show that the end of the last stun sets it back.
    boss->controlTimer = 3.0f;
    stuns[2]->End(boss);
    Trace("the last ended: timer %.2f", boss->controlTimer);
    // Quiet seconds: ten frames of 0.5 s reach 5 s, which is not past it.
    for (int frame = 0; frame < 10; ++frame)
        ResistanceFrame(arena, boss, 0.5);
    Trace("5 s quiet: factor %.4f, count %.0f, timer %.2f", boss->get_EffectDurationFactor(), boss->controlAccumulated,
          boss->controlTimer);
    // Two more frames would make 6.00 if the timer simply ran on. The expected 0.50 means it
    // started again from 0 when the count and the factor were reset.
    ResistanceFrame(arena, boss, 0.5);
    ResistanceFrame(arena, boss, 0.5);
    Trace("past 5 s: factor %.4f, count %.0f, timer %.2f", boss->get_EffectDurationFactor(), boss->controlAccumulated,
          boss->controlTimer);
    // After recovery the sum is that of the first stun again, 2 x 0.5 = 1.0 s, and this
    // registration lowers the factor to 0.3333 as the first one did.
    const float next = 2.0f * boss->get_EffectDurationFactor();
    boss->RegisterHitEffect(StunEffect::New(NewString("BoltStun"), false, next), true, true);
    Trace("the next stun lasts %.4f s; factor now %.4f", next, boss->get_EffectDurationFactor());

    // Bosses only: a mini-boss and an ordinary enemy keep factor 1.
    for (const int32_t kind : {2, 0})
    {
        EnemyCharacter* other = Target("Other", kind);
        // As a boss's factor would stand.
        other->effectDurationFactor = 0.5f;
        // Two stuns would have taken a boss to count 2. For these kinds the expected count stays
        // 0, and the planted 0.5 reads 1 after the update.
        for (const char* name : {"A", "B"})
            other->RegisterHitEffect(StunEffect::New(NewString(name), false, 2.0f), true, true);
        ResistanceFrame(arena, other, 0.1);
        Trace("kind %d stunned twice: factor %.4f, count %.0f", kind, other->get_EffectDurationFactor(),
              other->controlAccumulated);
    }
}

TEST_F(EnemyStatusEffectsTest, ABossResistsRepeatedCrowdControlAndRecoversAfterFiveQuietSeconds)
{
    const ArenaRun run = RunStatus(&Resistance);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The leading number is the arena's frame: 2 after the first update, 8 after six frames under
    // control, 19 after the ten quiet ones. The four decimals matter, as exact thirds and sixths
    // would print 0.6667 and 0.1667.
    const std::vector<std::string> expected = {
        "1 boss before its first update: factor 1.0000",
        "2 first update: factor 0.5000, count 0",
        "2 BoltStun lasts 1.0000 s; factor now 0.3333, count 1",
        "2 SlamStun lasts 0.6666 s; factor now 0.1666, count 2",
        "2 ChainStun lasts 0.3332 s; factor now 0.1666, count 3",
        "8 under control for 0.3 s: timer 0.00",
        "9 two ended, one runs: timer 0.00",
        "9 the last ended: timer 0.00",
        "19 5 s quiet: factor 0.1666, count 3, timer 5.00",
        "21 past 5 s: factor 0.5000, count 0, timer 0.50",
        "21 the next stun lasts 1.0000 s; factor now 0.3333",
        "22 kind 2 stunned twice: factor 1.0000, count 0",
        "23 kind 0 stunned twice: factor 1.0000, count 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Effects that are not crowd control pass a boss by: the first stun after
// them still counts as the first.
void BossPassiveEffects(GameArena& arena)
{
    FakeServices fakes;
    GameObject::New(NewString("Balance"))->AddComponent<BalanceSettings>();
    arena.StepFrames(1);
    EnemyCharacter* boss = Target("Boss", 3);
    // Sets by hand the state of a boss at rest for 2 s. No resistance update runs in this
    // scenario, so whatever changes comes from the registrations alone.
    boss->effectDurationFactor = 0.5f;
    // Any value but 0 serves: a registration that wrongly counted as control would show as a timer
    // of 0.00.
    boss->controlTimer = 2.0f;
    boss->RegisterHitEffect(MarkerEffect::New(NewString("Mark"), 1.0f), false, false);
    boss->RegisterHitEffect(PeriodicHitEffect::New(NewString("Burn"), NoDamage(), 0.5f, 1.0f), false, false);
    Trace("after a marker and a burn: factor %.4f, count %.0f, timer %.2f, listed %d", boss->get_EffectDurationFactor(),
          boss->controlAccumulated, boss->controlTimer, Listed(boss));
    // The counterpart to the two effects above: real crowd control moves all three values at once,
    // to factor 0.3333, count 1 and timer 0.00.
    boss->RegisterHitEffect(StunEffect::New(NewString("BoltStun"), false, 1.0f), false, false);
    Trace("then a stun: factor %.4f, count %.0f, timer %.2f", boss->get_EffectDurationFactor(), boss->controlAccumulated,
          boss->controlTimer);
}

TEST_F(EnemyStatusEffectsTest, EffectsThatAreNotCrowdControlLeaveABossCountAndFactorAlone)
{
    const ArenaRun run = RunStatus(&BossPassiveEffects);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 after a marker and a burn: factor 0.5000, count 0, timer 2.00, listed 2",
        "1 then a stun: factor 0.3333, count 1, timer 0.00",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void NamesAndTicks(GameArena& arena)
{
    FakeServices fakes;
    arena.StepFrames(1);
    EnemyCharacter* enemy = Target("Named");
    // A restart does not create what it cannot find: it answers false and the list stays empty.
    const bool restartedMissing = enemy->RestartTimedEffect(NewString("Aura"));
    Trace("restart of a missing name: %d, listed %d", restartedMissing, Listed(enemy));
    Probe* aura = Probe::Make("Aura", 0.1f);
    enemy->RegisterHitEffect(aura, false, false);
    // Close to the 0.1 s limit, so that the restart's return to 0.00 can be seen. The effect
    // itself is kept, and the list still holds one.
    aura->elapsed = 0.08f;
    const bool restarted = enemy->RestartTimedEffect(NewString("Aura"));
    Trace("restart of a running one: %d, listed %d, %s", restarted, Listed(enemy), Timer(aura).c_str());
    // Bears the running effect's name but was not registered. EndTimedEffectInstance must go by
    // reference and leave the real "Aura" alone.
    Probe* stranger = Probe::Make("Aura", 1.0f);
    // C++ does not fix the order in which these arguments are evaluated. The line is still stable,
    // because both calls end nothing and the list count is 1 whichever comes first.
    Trace("strangers ended: by name %d, by reference %d, listed %d", enemy->EndTimedEffect(NewString("Nobody")),
          enemy->EndTimedEffectInstance(stranger), Listed(enemy));

    // The first expires in the pass; the one behind it still ticks, and the
    // follower the third registers waits for the next frame. 0.25 s frames
    // are exact, so the 0.5 s effect meets its duration before passing it.
    enemy->EndTimedEffectInstance(aura);
    Probe* expiring = Probe::Make("Expiring", 0.2f);
    Probe* behind = Probe::Make("Behind", 0.5f);
    // Untimed, so it is still there in the later passes and for the disabled and dead checks.
    Probe* spawner = Probe::Make("Spawner", 0.0f);
    // Standing last matters: its follower joins the end of the list while the pass is at that very
    // point, which is where a pass reading the live count would tick the newcomer at once.
    spawner->spawnOnTick = true;
    for (Probe* effect : {expiring, behind, spawner})
        enemy->RegisterHitEffect(effect, false, false);
    for (int frame = 1; frame <= 3; ++frame)
    {
        arena.StepFramesOf(1, 0.25);
        // The enemy object stays inactive, so the flag that the tick pass checks is set by hand.
        enemy->isEnabled = true;
        enemy->UpdateTimedEffects();
        // The follower may be read here because the spawner's first tick, in pass 1, has already
        // created it. Were that tick skipped, this would read through null.
        Trace("pass %d: listed %d, ticks %d %d %d, follower ticks %d, Behind %s", frame, Listed(enemy), expiring->ticks,
              behind->ticks, spawner->ticks, spawner->follower->ticks, Timer(behind).c_str());
    }
    // Switched off or dead, nothing ticks.
    for (const bool dead : {false, true})
    {
        // Each round tests one condition alone: first disabled but alive, then enabled but dead.
        enemy->isEnabled = dead;
        enemy->isDead = dead;
        arena.StepFramesOf(1, 0.25);
        enemy->UpdateTimedEffects();
        Trace("%s: spawner ticks %d", dead ? "dead" : "disabled", spawner->ticks);
    }
}

TEST_F(EnemyStatusEffectsTest, NameOperationsAnswerForStrangersAndTheTickPassSurvivesEffectsLeavingAndJoining)
{
    const ArenaRun run = RunStatus(&NamesAndTicks);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Pass 1 lists three because "Expiring" left at 0.25 of 0.2 s and the follower joined.
    // "Behind" stays at exactly 0.50 and leaves at 0.75, so an effect ends past its duration, not
    // on reaching it.
    const std::vector<std::string> expected = {
        "1 restart of a missing name: 0, listed 0",
        "1 restart of a running one: 1, listed 1, timed 1 duration 0.10 elapsed 0.00",
        "1 strangers ended: by name 0, by reference 0, listed 1",
        "2 pass 1: listed 3, ticks 1 1 1, follower ticks 0, Behind timed 1 duration 0.50 elapsed 0.25",
        "3 pass 2: listed 3, ticks 1 2 2, follower ticks 1, Behind timed 1 duration 0.50 elapsed 0.50",
        "4 pass 3: listed 2, ticks 1 3 3, follower ticks 2, Behind timed 1 duration 0.50 elapsed 0.75",
        "5 disabled: spawner ticks 3",
        "6 dead: spawner ticks 3",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void ControlQueries(GameArena& arena)
{
    FakeServices fakes;
    arena.StepFrames(1);
    struct Case
    {
        const char* label;
        std::vector<TimedEffect*> effects;
    };
    // The effects are made once, up front, and each is registered on one enemy only. The last case
    // puts a marker first, so a query that looked at the head of the list alone would answer 0.
    const std::vector<Case> cases = {
        {"nothing", {}},
        {"stun", {StunEffect::New(NewString("S"), false, 1.0f)}},
        {"slow", {SlowEffect::New(NewString("S"), false, 0.5, 1.0f)}},
        {"animator freeze", {AnimatorFreezeEffect::New(NewString("S"), 1.0f)}},
        {"marker", {MarkerEffect::New(NewString("S"), 1.0f)}},
        {"periodic hit", {PeriodicHitEffect::New(NewString("S"), NoDamage(), 0.5f, 1.0f)}},
        {"marker, then incapacitate",
         {MarkerEffect::New(NewString("S"), 1.0f), IncapacitateEffect::New(NewString("T"), 1.0f)}},
    };
    for (const Case& entry : cases)
    {
        EnemyCharacter* enemy = Target("Queried");
        for (TimedEffect* effect : entry.effects)
            enemy->RegisterHitEffect(effect, false, false);
        Trace("%s: crowd control %d, animator freeze %d", entry.label, enemy->HasCrowdControl(), enemy->HasAnimatorFreeze());
    }
}

TEST_F(EnemyStatusEffectsTest, CrowdControlAndAnimatorFreezeAreAnsweredByAnyRunningEffect)
{
    const ArenaRun run = RunStatus(&ControlQueries);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The relation runs one way: an animator freeze is crowd control as well, while a stun, a slow
    // or an incapacitation does not count as an animator freeze.
    const std::vector<std::string> expected = {
        "1 nothing: crowd control 0, animator freeze 0",
        "1 stun: crowd control 1, animator freeze 0",
        "1 slow: crowd control 1, animator freeze 0",
        "1 animator freeze: crowd control 1, animator freeze 1",
        "1 marker: crowd control 0, animator freeze 0",
        "1 periodic hit: crowd control 0, animator freeze 0",
        "1 marker, then incapacitate: crowd control 1, animator freeze 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void Statistics(GameArena& arena)
{
    FakeServices fakes;
    arena.StepFrames(1);
    // This order is also the order of the traced counts, so a key added here needs its place in
    // the expected line.
    const char* keys[] = {"hazardHits", "hazardHitsOnEnemy_Grunt", "hazardHitsOnBoss_Boss4", "crowdControls",
                          "crowdControlsOnEnemy_Grunt", "crowdControlsOnBoss_Boss4", "bossEffects_Mark",
                          "bossEffects_BoltStun", "bossEffects_TriggerHazardDamage", "stuns"};
    ProgressTracker* tracker = GameObject::New(NewString("Progress"))->AddComponent<ProgressTracker>();
    for (const char* key : keys)
        tracker->definitions->Add(Definition(key, kRun));
    tracker->ResetCategory(1);
    // The level gives the boss keys their ending: "Boss4" comes from level 4, while the name
    // "EN_Warden(Clone)" does not appear in them.
    GameFlowController::set_CurrentLevel(4);

    // An ordinary enemy's keys end in its type name, here "Grunt", cut from between the marker and
    // the clone suffix.
    EnemyCharacter* grunt = Target("EN_Grunt(Clone)");
    EnemyCharacter* boss = Target("EN_Warden(Clone)", 3);
    // Builds a new effect at each call, so the second one on the grunt is merged because of its
    // name and not because it is the same object.
    auto hazard = [] { return PeriodicHitEffect::New(NewString("TriggerHazardDamage"), NoDamage(), 0.5f, 0.1f); };
    grunt->RegisterHitEffect(hazard(), true, true);
    // Merged into the running one: not counted again.
    grunt->RegisterHitEffect(hazard(), true, true);
    grunt->RegisterHitEffect(StunEffect::New(NewString("BoltStun"), false, 1.0f), true, true);
    // Counts nowhere: the expected bossEffects_Mark of 1 belongs to the boss's marker below. The
    // grunt's stun likewise adds to the crowd control and stun keys but not to
    // bossEffects_BoltStun.
    grunt->RegisterHitEffect(MarkerEffect::New(NewString("Mark"), 1.0f), true, true);
    boss->RegisterHitEffect(hazard(), true, true);
    boss->RegisterHitEffect(StunEffect::New(NewString("BoltStun"), false, 1.0f), true, true);
    boss->RegisterHitEffect(MarkerEffect::New(NewString("Mark"), 1.0f), true, true);
    std::string counts;
    for (const char* key : keys)
        counts += std::string(counts.empty() ? "" : ", ") + key + " " +
                  std::to_string(ProgressTracker::ReadStatValue(NewString(key), 1, -1));
    Trace("%s", counts.c_str());
}

TEST_F(EnemyStatusEffectsTest, RegistrationsCountHazardHitsCrowdControlBossEffectsAndStunsWithTheirEnemyKeys)
{
    const ArenaRun run = RunStatus(&Statistics);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 hazardHits 2, hazardHitsOnEnemy_Grunt 1, hazardHitsOnBoss_Boss4 1, crowdControls 2, "
        "crowdControlsOnEnemy_Grunt 1, crowdControlsOnBoss_Boss4 1, bossEffects_Mark 1, bossEffects_BoltStun 1, "
        "bossEffects_TriggerHazardDamage 1, stuns 2",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void TypeNames(GameArena& arena)
{
    FakeServices fakes;
    arena.StepFrames(1);
    EnemyCharacter* enemy = Target("Named");
    // Instantiated names, names without the marker, and names shorter than
    // the cuts.
    for (const char* name : {"EN_Grunt(Clone)", "Big EN_Brute", "Cave EN_Bat EN_Elder(Clone)", "XYGrunt", "Grunt(Clone)",
                             "EN_(", "EN_", "A", "", "ab(Clone)"})
    {
        // One enemy is renamed over and over, so the type name has to be worked out from the
        // object's present name at each call.
        enemy->get_gameObject()->set_name(NewString(name));
        Trace("'%s' -> '%s'", name, Utf8(enemy->GetTypeName()).c_str());
    }
}

TEST_F(EnemyStatusEffectsTest, TheTypeNameLiesBetweenTheMarkerAndTheCloneSuffixAndShortNamesYieldWhatIsLeft)
{
    const ArenaRun run = RunStatus(&TypeNames);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The first marker counts, so a second one stays in the name. Without a marker two characters
    // are cut, as -1 for "not found" plus the marker's length of 3 gives 2: "Grunt(Clone)" becomes
    // "unt". What is too short yields an empty name.
    const std::vector<std::string> expected = {
        "1 'EN_Grunt(Clone)' -> 'Grunt'", "1 'Big EN_Brute' -> 'Brute'",
        "1 'Cave EN_Bat EN_Elder(Clone)' -> 'Bat EN_Elder'", "1 'XYGrunt' -> 'Grunt'", "1 'Grunt(Clone)' -> 'unt'",
        "1 'EN_(' -> ''", "1 'EN_' -> ''", "1 'A' -> ''", "1 '' -> ''", "1 'ab(Clone)' -> ''",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
