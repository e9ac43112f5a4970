// Timed effects on enemies in the running arena: the periodic hit's
// rhythm, the timer rules every kind shares (reset, strict expiry, the end
// order, merging by name), the visuals and icons, the crowd-control kinds
// with the boss hook, the modifiers that give back what they took, and the
// link and the detonation. Enemies stay inactive and are ticked by hand
// after each frame, so every step has exactly the frame time it names.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Enemies/EnemySpawn.h"

#include "Game/Combat/Effects/ControlEffects.h"
#include "Game/Combat/Effects/DetonationSource.h"
#include "Game/Combat/Effects/EffectNames.h"
#include "Game/Combat/Effects/LinkEffects.h"
#include "Game/Combat/Effects/MarkEffects.h"
#include "Game/Combat/Effects/ModifierEffects.h"
#include "Game/Combat/Effects/PeriodicHitEffect.h"
#include "Game/Combat/Effects/VisualEffects.h"
#include "Game/Core/Singletons/OrderedMap.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Enemies/Character/EnemyGuard.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/Character/EnemyMovement.h"
#include "Game/Enemies/Character/TimedEffectHolder.h"
#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Balance/BalanceSettings.h"
#include "Game/Progression/Upgrades/UpgradeCollection.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace Game::Testing
{
// Writes what an ended effect's target shows when its end callback runs.
class EffectEndRecorder : public System::Object
{
    // Registered under its own script class name further down, since an end callback is a delegate
    // over a registered method and cannot be a bare C++ function pointer.
    VORPEX_CLASS(EffectEndRecorder, System::Object)
public:
    // Takes the single argument of an end callback. TimerRules finds it by the name "Ended" with
    // one parameter, so a change to its name or signature must be matched in the registration and
    // in that lookup.
    static void Ended(TimedEffect* effect);
    // The enemy that Ended reports on. A static method has no instance to carry it, so a scenario
    // sets this before the effect can end; Ended reads it without a null check.
    static inline EnemyCharacter* s_Target = nullptr;
};

// Runs at the moment of the callback, so its two numbers tell the end order apart: invulnerable 0
// means the end hook has already undone its change, and still listed 0 means the effect has
// already left the enemy's list.
void EffectEndRecorder::Ended(TimedEffect* effect)
{
    Trace("%s ended: invulnerable %d, still listed %d", Utf8(effect->name).c_str(), s_Target->invulnerable,
          s_Target->FindTimedEffect(effect->name) != nullptr);
}
} // namespace Game::Testing

// The method string here is the one TimerRules passes to FindMethod; the class's script name
// differs from its C++ name.
VORPEX_BEGIN_CLASS(Game::Testing::EffectEndRecorder, "Game", "ArenaEffectEndRecorder", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD_EX("Ended", &Self::Ended, kMethodPublic)
VORPEX_END_CLASS()

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

// Handed to GameArena::Run by RunEffects, so the recorder's class is known to the arena before a
// scenario builds a delegate from it.
void RegisterEffectScripts()
{
    RegisterArenaScripts();
    EffectEndRecorder::VorpexClass();
}

// Adds only a runner with this file's script registration; the scenarios themselves are free
// functions that report through Trace, and each test compares the collected lines.
class TimedEffectArenaTest : public CoreArenaTest
{
protected:
    // Used by every test here in place of the plain Run, because TimerRules needs the recorder
    // class on top of the shared arena scripts.
    static ArenaRun RunEffects(GameArena::Scenario scenario) { return GameArena::Run(s_Bundle->GetPath(), scenario, &RegisterEffectScripts); }
};

// An enemy for scenarios that tick effects by hand through Frame. It is the reverse of Live: here
// the object is inactive and the component enabled, there the object is active and the component
// disabled.
EnemyCharacter* Target(const char* name, float x = 0.0f, float radius = 0.5f)
{
    EnemyCharacter* enemy = PlaceInactive(name, Vector3(x, 0.0f, 0.0f), radius);
    // A round 100 turns lost health into a count: with hits of 1 damage, PeriodicHits reads the
    // number of hits as 100 minus what is left.
    enemy->health->current = 100.0f;
    // Hits land on enabled enemies only; the object stays inactive, so no
    // frame of its own runs.
    enemy->isEnabled = true;
    return enemy;
}

// One frame of that length, then the enemies' effects ticked once.
void Frame(GameArena& arena, std::initializer_list<EnemyCharacter*> enemies, double seconds)
{
    // The frame must be stepped before the ticks, because the effects advance by the time of the
    // frame that has just run. Ticking first would use the length of the frame before.
    arena.StepFramesOf(1, seconds);
    for (EnemyCharacter* enemy : enemies)
        enemy->TickTimedEffects();
}

// Counts raw list entries, so an effect's companions are included: one slow adds three, namely
// itself, its visual and its icon.
int32_t Listed(EnemyCharacter* enemy) { return enemy->effects->list->GetCount(); }

// Gives the icons distinct prefabs, since head icons are shared per prefab. Most scenarios drop
// the result and need only the component to exist; VisualsAndControl keeps it to request the stun
// icon directly.
BalanceSettings* MakeBalance()
{
    auto* balance = GameObject::New(NewString("Balance"))->AddComponent<BalanceSettings>();
    balance->StunIcon = GameObject::New(NewString("StunIcon"));
    balance->SlowIcon = GameObject::New(NewString("SlowIcon"));
    balance->IncapacitateIcon = GameObject::New(NewString("IncapacitateIcon"));
    balance->DebuffIconC = GameObject::New(NewString("StaggerIcon"));
    return balance;
}

// A plain hit with every flag off, so that only the amount matters. The boss list in
// VisualsAndControl passes 0 to get a periodic hit that costs the boss no health.
HitData Damage(float damage)
{
    return HitData::Make(false, false, false, false, nullptr, NewString("test"), false, damage, Vector3(0, 0, 0));
}

void PeriodicHits(GameArena& arena)
{
    FakeServices fakes;
    MakeBalance();
    // The engine caps a frame at 1/3 s by default; the long frame needs more.
    NuvraEngine::Time::set_maximumDeltaTime(1.0f);
    arena.StepFramesOf(1, 0.35);
    // Shows that the raised cap took hold. Under a cap of 1/3 s this would read 0.333, and the
    // first case below would still count 4 hits but leave 0.033 on its timer instead of 0.050.
    Trace("a frame of 0.35 s lasts %.3f s", NuvraEngine::Time::get_deltaTime());
    struct Case
    {
        // Doubles as the enemy's name.
        const char* label;
        // The interval asked for. The trace prints the effect's own value, which is raised to 0.01
        // for 0 and for -1; without a positive step the hits of one frame could not be counted
        // down.
        float interval;
        // In seconds; 0 makes the effect untimed, so it stays listed until something ends it.
        float duration;
        std::vector<double> frames;
        // Goes into the guard's immuneSourceCheck. With it set, the start hit still counts, but
        // the timer stays at 0, no further hit lands and a stagger icon is listed.
        bool immune;
    };
    // The case of 0.5 for 0.1 ends in its first frame of 0.25 s, before the interval is reached,
    // so only the start hit counts. In the case over 4 s the timer reads 0.25, 0.50, 0.75: the hit
    // comes in the third frame and then in every second one, seven in 16 frames plus the start
    // hit.
    const std::vector<Case> cases = {
        {"0.1 over 0.35", 0.1f, 0.0f, {0.35}, false},
        {"0 over 0.035", 0.0f, 0.0f, {0.035}, false},
        {"-1 over 0.035", -1.0f, 0.0f, {0.035}, false},
        {"0.5 for 0.1", 0.5f, 0.1f, {0.25, 0.25, 0.25}, false},
        // A timer landing on the interval waits for the next frame.
        {"0.5 untimed over 4 s", 0.5f, 0.0f, std::vector<double>(16, 0.25), false},
        {"0.1 behind a checking guard", 0.1f, 0.0f, {0.35}, true},
    };
    for (const Case& entry : cases)
    {
        // A new enemy per case starts again at full health, and no effect from an earlier case can
        // merge with this one, as they all share the name Burn.
        EnemyCharacter* enemy = Target(entry.label);
        // Set before the effect is registered, because registration already lands the start hit.
        enemy->guard->immuneSourceCheck = entry.immune;
        auto* effect = PeriodicHitEffect::New(NewString("Burn"), Damage(1.0f), entry.interval, entry.duration);
        enemy->RegisterHitEffect(effect, true, true);
        for (double seconds : entry.frames)
            Frame(arena, {enemy}, seconds);
        // The effect is read through the pointer kept from its creation, not through the enemy,
        // since a case whose effect has ended no longer has it in the list.
        Trace("%s: interval %.2f, hits %.0f, timer %.3f, timed %d, listed %d, stagger icon %d", entry.label,
              effect->interval, 100.0f - enemy->health->current, effect->hitTimer, effect->timed,
              enemy->FindTimedEffect(effect->name) != nullptr,
              enemy->FindTimedEffect(NewString(EffectNames::kStaggerIcon)) != nullptr);
    }
}

TEST_F(TimedEffectArenaTest, PeriodicHitsLandOnStartAndEveryIntervalOfTheFrameUnlessTheGuardChecksTheSource)
{
    const ArenaRun run = RunEffects(&PeriodicHits);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The number that opens each line is the arena's frame count when it was traced. It grows by
    // the case's frames: 4, then 7 after three frames, then 23 after sixteen.
    const std::vector<std::string> expected = {
        "1 a frame of 0.35 s lasts 0.350 s",
        "2 0.1 over 0.35: interval 0.10, hits 4, timer 0.050, timed 0, listed 1, stagger icon 0",
        "3 0 over 0.035: interval 0.01, hits 4, timer 0.005, timed 0, listed 1, stagger icon 0",
        "4 -1 over 0.035: interval 0.01, hits 4, timer 0.005, timed 0, listed 1, stagger icon 0",
        "7 0.5 for 0.1: interval 0.50, hits 1, timer 0.250, timed 1, listed 0, stagger icon 0",
        "23 0.5 untimed over 4 s: interval 0.50, hits 8, timer 0.500, timed 0, listed 1, stagger icon 0",
        "24 0.1 behind a checking guard: interval 0.10, hits 1, timer 0.000, timed 0, listed 1, stagger icon 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Puts the whole timer state in one string, so a change in any part of it shows up in the expected
// lines. The remaining time comes from the effect's own getter and is 0 for an untimed effect,
// even if it has a duration.
std::string Timer(TimedEffect* effect)
{
    char text[96];
    std::snprintf(text, sizeof(text), "timed %d duration %.2f elapsed %.2f remaining %.2f", effect->timed,
                  effect->duration, effect->elapsed, effect->get_RemainingTime());
    return text;
}

// Takes the timer rules in turn on a single enemy: resetting, expiry, the end order, merging and
// the refusal by a dead enemy. The sections share that enemy, so the death has to come last.
void TimerRules(GameArena& arena)
{
    FakeServices fakes;
    EnemyCharacter* enemy = Target("Enemy");
    // Starts from a timed and an untimed effect, as the same reset acts differently on them. These
    // effects are not registered, so no tick touches them.
    for (const float duration : {2.0f, 0.0f})
    {
        for (const float reset : {-1.0f, 0.0f, 3.0f})
        {
            TimedEffect* effect = MarkerEffect::New(NewString("Mark"), duration);
            // Some time has to have passed, or a reset that failed to clear the clock would look
            // the same as one that did.
            effect->elapsed = 0.5f;
            // A negative value restarts the clock and keeps the duration, 0 makes the effect
            // untimed, and a positive value becomes the new duration. An untimed effect stays
            // untimed even so: reset to 3 it shows duration 3.00 but remaining 0.00.
            effect->ResetTimer(reset);
            Trace("duration %.0f, reset %.0f: %s", duration, reset, Timer(effect).c_str());
        }
    }

    // Expiry needs the clock strictly past the duration.
    TimedEffect* brief = enemy->RegisterHitEffect(MarkerEffect::New(NewString("Brief"), 0.5f), false, false);
    std::string listed;
    for (int frame = 0; frame < 3; ++frame)
    {
        // The clock reads 0.25, 0.50 and 0.75 after the three frames. At 0.50 it only equals the
        // duration, so the effect survives the second frame and goes in the third, which gives
        // 110.
        Frame(arena, {enemy}, 0.25);
        listed += std::to_string(enemy->FindTimedEffect(brief->name) != nullptr);
    }
    Trace("0.5 s over three frames of 0.25 s: listed %s", listed.c_str());

    // The end hook runs first, the effect leaves the list, then the callback.
    EffectEndRecorder::s_Target = enemy;
    // Duration 0 keeps the shield from expiring, so the only thing that can end it is the call by
    // name below.
    TimedEffect* guard = enemy->RegisterHitEffect(InvulnerabilityEffect::New(NewString("Shield"), 0.0f), false, false);
    // The delegate has no target object because Ended is static, and the lookup asks for static
    // methods only. It has to be in place before the effect ends, as the callback runs inside that
    // call.
    guard->onEnded = static_cast<TimedEffectEnded*>(Nuvra::Vorpex::NewDelegate(
        TimedEffectEnded::VorpexClass(), nullptr,
        EffectEndRecorder::VorpexClass()->FindMethod("Ended", 1, Nuvra::Vorpex::kFindMethodStaticOnly)));
    Trace("shield on: invulnerable %d", enemy->invulnerable);
    // Both results are stored before the trace, as C++ does not fix the order in which a call's
    // arguments are evaluated. The first call also writes the recorder's line, which therefore
    // comes before this section's own.
    const bool first = enemy->EndTimedEffect(NewString("Shield"));
    const bool again = enemy->EndTimedEffect(NewString("Shield"));
    // Ending by reference finds nothing either, since the effect has already left the list; a
    // second end answers false and does not run the callback again.
    Trace("ended by name %d, again %d, by reference %d", first, again, enemy->EndTimedEffectInstance(guard));

    // Merging is by name: the running effect stays and is re-timed.
    TimedEffect* running = enemy->RegisterHitEffect(KillMarkEffect::New(NewString("Stun"), 2.0f), true, true);
    // Two quarter seconds put 0.5 on the clock, so that a merge which keeps the timer can be told
    // from one which restarts it.
    Frame(arena, {enemy}, 0.25);
    Frame(arena, {enemy}, 0.25);
    // The second argument asks for merging, the third for a new timer. Without the latter the
    // running effect is returned untouched, with 1.50 of its 2 seconds left, and the new one's 3
    // seconds are dropped. The two are of different classes, so the name alone decides.
    TimedEffect* kept = enemy->RegisterHitEffect(MarkerEffect::New(NewString("Stun"), 3.0f), true, false);
    Trace("merged without refresh: same %d, %s", kept == running, Timer(running).c_str());
    // With the refresh, the running effect takes over the newcomer's 3 seconds and its clock
    // returns to 0; it is still the same object.
    kept = enemy->RegisterHitEffect(MarkerEffect::New(NewString("Stun"), 3.0f), true, true);
    Trace("merged with refresh: same %d, %s", kept == running, Timer(running).c_str());
    // Refreshing with duration 0 follows the reset rule above and turns a timed effect into an
    // untimed one.
    kept = enemy->RegisterHitEffect(MarkerEffect::New(NewString("Stun"), 0.0f), true, true);
    Trace("refreshed by an untimed one: %s", Timer(running).c_str());
    // Without merging, a second entry of the same name joins the list. A lookup by name then
    // answers the older one, so code that means the newer must hold on to its pointer.
    enemy->RegisterHitEffect(MarkerEffect::New(NewString("Stun"), 1.0f), false, false);
    Trace("not merged: listed %d, found the older %d", Listed(enemy), enemy->FindTimedEffect(NewString("Stun")) == running);
    // A dead enemy takes no new effects and registration returns null, so callers that use the
    // result on an enemy that may be dead have to check it.
    enemy->isDead = true;
    Trace("dead: registered %d", enemy->RegisterHitEffect(MarkerEffect::New(NewString("Late"), 1.0f), false, false) != nullptr);
}

TEST_F(TimedEffectArenaTest, TimersResetExpireStrictlyAndEndInOrderWhileNamesMerge)
{
    const ArenaRun run = RunEffects(&TimerRules);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The opening frame count stays at 0 through the resets, which step no frame, then reaches 3
    // after the expiry check and 5 after the two frames before the merges.
    const std::vector<std::string> expected = {
        "0 duration 2, reset -1: timed 1 duration 2.00 elapsed 0.00 remaining 2.00",
        "0 duration 2, reset 0: timed 0 duration 0.00 elapsed 0.00 remaining 0.00",
        "0 duration 2, reset 3: timed 1 duration 3.00 elapsed 0.00 remaining 3.00",
        "0 duration 0, reset -1: timed 0 duration 0.00 elapsed 0.00 remaining 0.00",
        "0 duration 0, reset 0: timed 0 duration 0.00 elapsed 0.00 remaining 0.00",
        "0 duration 0, reset 3: timed 0 duration 3.00 elapsed 0.00 remaining 0.00",
        "3 0.5 s over three frames of 0.25 s: listed 110",
        "3 shield on: invulnerable 1",
        "3 Shield ended: invulnerable 0, still listed 0",
        "3 ended by name 1, again 0, by reference 0",
        "5 merged without refresh: same 1, timed 1 duration 2.00 elapsed 0.50 remaining 1.50",
        "5 merged with refresh: same 1, timed 1 duration 3.00 elapsed 0.00 remaining 3.00",
        "5 refreshed by an untimed one: timed 0 duration 0.00 elapsed 0.00 remaining 0.00",
        "5 not merged: listed 2, found the older 1",
        "5 dead: registered 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// An enabled enemy object (its coroutines run) whose own frame leaves its
// effects alone: the scenario ticks them.
EnemyCharacter* Live(const char* name, float x, float radius)
{
    // The callback places the enemy and makes its own object both root and body, so visuals end up
    // under the enemy's transform, where the scenarios look for them.
    EnemyCharacter* enemy = Spawn(name, [&](EnemyCharacter* made) {
        made->get_transform()->set_position(Vector3(x, 0.0f, 0.0f));
        made->settings->root = made->get_gameObject();
        made->set_BodyTransform(made->get_transform());
    });
    // Disabled only after spawning. The object stays active, which the stun's spin depends on, but
    // the enemy's own frame no longer ticks its effects.
    enemy->isEnabled = false;
    enemy->radius = radius;
    enemy->health->current = 100.0f;
    return enemy;
}

// The common start for scenarios that need a running game with a player in it; afterwards the
// frame count stands at 2.
void Arena(FakeServices& fakes, GameArena& arena)
{
    // Has to be set before the core is made and the frames run, as VisualsAndControl later takes
    // the player from the registry and uses it without a null check.
    fakes.m_Progression.m_CharactersToSpawn = 1;
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    arena.StepFrames(2);
}

// Goes through visuals, head and stacked icons, slows, stuns, the player's mark and the boss's
// resistance, mostly with a new enemy per section. No frame is stepped after the start, so what it
// traces is the immediate result of registering and ending, and no timer runs out meanwhile.
void VisualsAndControl(GameArena& arena)
{
    FakeServices fakes;
    Arena(fakes, arena);
    BalanceSettings* balance = MakeBalance();
    GameObject* flame = GameObject::New(NewString("Flame"));
    for (const float radius : {2.0f, 0.5f})
    {
        EnemyCharacter* enemy = Live("Sized", 0.0f, radius);
        auto* effect = AttachedPrefabEffect::New(NewString("Flame"), flame, true, false, 0.0f);
        enemy->RegisterHitEffect(effect, false, false);
        // The instance can be read right away because registering the effect creates it.
        NuvraEngine::Transform* attached = effect->instance->get_transform();
        Trace("radius %.1f: scale %.2f, under the root %d", radius, attached->get_localScale().x,
              attached->get_parent() == enemy->get_transform());
    }
    EnemyCharacter* hidden = Live("NoIndicator", 0.0f, 1.0f);
    // Set before the effects are registered, as they look at it when they start. Both the attached
    // prefab and the head icon are then left out, though the effects themselves are accepted.
    hidden->settings->noIndicator = true;
    auto* none = AttachedPrefabEffect::New(NewString("Flame"), flame, true, false, 0.0f);
    hidden->RegisterHitEffect(none, false, false);
    hidden->RegisterHitEffect(HeadIconEffect::New(NewString("Icon"), balance->StunIcon, 0.0f), false, false);
    Trace("no indicator: instance %d, head icons %d", none->instance != nullptr, hidden->attachedObjects->get_Count());

    // One head icon per prefab; it goes with the last request.
    EnemyCharacter* iconic = Live("Iconic", 0.0f, 0.5f);
    // A and B ask for the same prefab, so the enemy shows one icon for two requests. The digits
    // 110 read: one icon with both running, one after A has ended, none after B.
    TimedEffect* first = iconic->RegisterHitEffect(HeadIconEffect::New(NewString("A"), balance->StunIcon, 0.0f), false, false);
    iconic->RegisterHitEffect(HeadIconEffect::New(NewString("B"), balance->StunIcon, 0.0f), false, false);
    std::string icons = std::to_string(iconic->attachedObjects->get_Count());
    first->End(iconic);
    icons += std::to_string(iconic->attachedObjects->get_Count());
    iconic->EndTimedEffect(NewString("B"));
    icons += std::to_string(iconic->attachedObjects->get_Count());
    Trace("two requests for one icon, then each ended: icons %s", icons.c_str());

    // Without a gauge, head icons float 3.5 high above the body in a row
    // across the view, one apart, centred on it; stacked icons start at the
    // anchor and close up when the oldest goes.
    EnemyCharacter* rowed = Live("Rowed", 4.0f, 0.5f);
    // Three different prefabs are needed here, since requests for the same one would share a
    // single icon.
    for (const char* name : {"I0", "I1", "I2"})
        rowed->AddHeadIcon(GameObject::New(NewString(name)));
    auto at = [](GameObject* icon) { return icon->get_transform()->get_position(); };
    // The values come back in the order the icons were added, which is also their order along the
    // row; with three of them the second stands exactly over the enemy at x 4.
    const Vector3 left = at(rowed->attachedObjects->GetValueAt(0)), middle = at(rowed->attachedObjects->GetValueAt(1)),
                  right = at(rowed->attachedObjects->GetValueAt(2));
    Trace("three head icons: middle at %.2f %.2f %.2f, spacing %.2f %.2f, parent the enemy %d", middle.x, middle.y,
          middle.z, (middle - left).get_magnitude(), (right - middle).get_magnitude(),
          rowed->attachedObjects->GetValueAt(0)->get_transform()->get_parent() == rowed->get_transform());
    GameObject* charge = GameObject::New(NewString("Charge"));
    // Unlike head icons, stacked icons are not shared: the same prefab three times gives three
    // objects.
    for (int count = 0; count < 3; ++count)
        rowed->AddStackIcon(charge);
    // Remembered before the removal, to show that the oldest icon goes and this one moves up to
    // index 0 and to the anchor.
    GameObject* second = (*rowed->spawnedObjects)[1];
    rowed->RemoveStackIcon();
    const Vector3 front = at((*rowed->spawnedObjects)[0]), next = at((*rowed->spawnedObjects)[1]);
    Trace("stacked icons after one went: %d, the second now first %d at %.2f %.2f %.2f, spacing %.2f",
          rowed->spawnedObjects->GetCount(), (*rowed->spawnedObjects)[0] == second, front.x, front.y, front.z,
          (next - front).get_magnitude());

    // A slow never passes 0; its companions end by reference.
    EnemyCharacter* slowed = Live("Slowed", 0.0f, 0.5f);
    // Keeps the slows in the order they were made, as all three have the same name and could not
    // be told apart by a lookup.
    std::vector<SlowEffect*> slows;
    // Factors of 0 and -2 are both raised to 0.01, while 0.5 is taken as it is. The clock stays at
    // 0.01 once the first slow runs, even with all three on, and the list grows by three entries
    // each time.
    for (const double factor : {0.0, -2.0, 0.5})
    {
        slows.push_back(SlowEffect::New(NewString("Slow"), false, factor, 0.0f));
        slowed->RegisterHitEffect(slows.back(), false, false);
        Trace("slow %.1f: factor %.2f, clock %.2f, listed %d", factor, slows.back()->factor, slowed->get_TimeFactor(),
              Listed(slowed));
    }
    // Looks for the object itself, because a search by name would find the companions of an older
    // slow and hide a wrong removal.
    auto listed = [&](TimedEffect* effect) { return ListIndexOf(slowed->effects->list, effect) >= 0; };
    // The companions of all three share their names: by name, the oldest
    // slow's would go.
    slows.back()->End(slowed);
    // Only the newest slow's three entries may go, from 9 to 6. The clock stays at 0.01, since the
    // two stronger slows are still running.
    Trace("newest slow ended: clock %.2f, listed %d, oldest's visual %d icon %d, newest's visual %d icon %d",
          slowed->get_TimeFactor(), Listed(slowed), listed(slows.front()->attachedEffect), listed(slows.front()->iconEffect),
          listed(slows.back()->attachedEffect), listed(slows.back()->iconEffect));

    // A stun spins an enemy it can turn; one moved by a separate body is
    // only slowed, and gets no icon.
    for (const bool external : {false, true})
    {
        EnemyCharacter* stunned = Live(external ? "External" : "Stunned", 0.0f, 0.5f);
        // Decides what the stun does when it starts, so it has to be set first: an own body sets
        // stunnedByEffect and adds an icon, an external one sets only slowed.
        stunned->externalBody = external;
        TimedEffect* stun = stunned->RegisterHitEffect(StunEffect::New(NewString("Stun"), true, 1.0f), true, true);
        // The icon is a companion effect whose name is the stun's name with a suffix, so it has
        // its own entry in the list.
        const bool icon = stunned->FindTimedEffect(NewString("Stun_StunIcon")) != nullptr;
        Trace("%s stun: slowed %d, stunned %d, icon %d, head icons %d", external ? "external" : "own-body",
              stunned->slowed, stunned->stunnedByEffect, icon, stunned->attachedObjects->get_Count());
        // Ending the stun must also take its companions along; the trace after it expects an empty
        // list and no head icon.
        stun->End(stunned);
        Trace("%s stun ended: slowed %d, stunned %d, listed %d, head icons %d", external ? "external" : "own-body",
              stunned->slowed, stunned->stunnedByEffect, Listed(stunned), stunned->attachedObjects->get_Count());
    }

    // The player's mark: both flags, the marking sound; a marked enemy keeps
    // its one mark, and its end clears the flags.
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    // The mark sets a flag in both of these objects and the traces read both, so they are created
    // if the player came without them.
    if (player->upgradeSlots == nullptr)
        player->upgradeSlots = Nuvra::Vorpex::New<UpgradeSlotTable>();
    if (player->characterTuning == nullptr)
        player->characterTuning = Nuvra::Vorpex::New<UpgradeCollection>();
    EnemyCharacter* marked = Live("Marked", 0.0f, 0.5f);
    // Joins the calls both fakes recorded and clears them, so each use reports only what happened
    // since the last. The presentation calls always come before the interface ones, so the text
    // does not show the order between the two fakes.
    auto calls = [&] {
        std::string text;
        for (const std::string& call : fakes.m_Presentation.m_Calls)
            text += (text.empty() ? "" : ", ") + call;
        for (const std::string& call : fakes.m_Ui.m_Calls)
            text += (text.empty() ? "" : ", ") + call;
        fakes.m_Presentation.m_Calls.clear();
        fakes.m_Ui.m_Calls.clear();
        return text;
    };
    // Throws away whatever was recorded during the setup and the sections above, so that the next
    // text holds the mark's calls alone.
    calls();
    TimedEffect* mark = marked->MarkAsTarget();
    // The second marking must return the first mark and leave no trace of its own: one list entry,
    // one sound and one indicator call.
    const bool kept = marked->MarkAsTarget() == mark;
    Trace("marked: flags %d %d, kept %d, listed %d, calls %s", player->upgradeSlots->markedTarget,
          player->characterTuning->markedTarget, kept, Listed(marked), calls().c_str());
    mark->End(marked);
    Trace("mark ended: flags %d %d, listed %d, calls %s", player->upgradeSlots->markedTarget,
          player->characterTuning->markedTarget, Listed(marked), calls().c_str());

    // The boss hook: every crowd-control end restarts the resistance timer.
    EnemyCharacter* boss = Live("Boss", 0.0f, 0.5f);
    // Kind 3 is what makes this enemy a boss here; a shorter duration factor and the timer restart
    // are expected of it.
    boss->settings->kind = 3;
    EnemyCharacter* partner = Live("Partner", 3.0f, 0.5f);
    struct Kind
    {
        const char* label;
        TimedEffect* effect;
    };
    // All are built up front under one name, which does no harm as each is ended before the next
    // is registered. The six crowd-control kinds come first, so the later ones show that the
    // others leave the factor as it was.
    const std::vector<Kind> kinds = {
        {"stun", StunEffect::New(NewString("K"), false, 1.0f)},
        {"incapacitate", IncapacitateEffect::New(NewString("K"), 1.0f)},
        {"slow", SlowEffect::New(NewString("K"), false, 0.5, 1.0f)},
        {"animator freeze", AnimatorFreezeEffect::New(NewString("K"), 1.0f)},
        {"damage link", DamageLinkEffect::New(NewString("K"), partner, 1.0f)},
        {"detonation", DetonationEffect::New(NewString("K"), nullptr, 1.0f)},
        {"material swap", MaterialSwapEffect::New(NewString("K"), nullptr, 1.0f)},
        {"speed scale", SpeedScaleEffect::New(NewString("K"), 2.0f, 1.0f)},
        {"periodic hit", PeriodicHitEffect::New(NewString("K"), Damage(0.0f), 0.5f, 1.0f)},
    };
    for (const Kind& kind : kinds)
    {
        boss->RegisterHitEffect(kind.effect, false, false);
        // Read while the effect is still on. The first crowd control brings it to 0.3333, the
        // second to 0.1666, and there it stays for the rest.
        const float factor = boss->get_EffectDurationFactor();
        // An arbitrary mark that no end would produce: an effect that restarts the timer leaves 0,
        // one that does not leaves the 7.
        boss->controlTimer = 7.0f;
        kind.effect->End(boss);
        Trace("boss %s: crowd control %d, factor after it %.4f, timer %.0f", kind.label, kind.effect->IsCrowdControl(),
              factor, boss->controlTimer);
    }
}

// A stun spins the enemy with a new random push every 0.2 s, bouncing at its
// limit in open ground, for as long as the stun holds it.
void StunSpin(GameArena& arena)
{
    // No one ticks the effects here, so the stun cannot expire and lasts until it is ended by
    // hand. The pushes are random, so the scenario traces comparisons, not speeds.
    FakeServices fakes;
    Arena(fakes, arena);
    EnemyCharacter* spinner = Live("Spinner", 0.0f, 0.5f);
    TimedEffect* stun = spinner->RegisterHitEffect(StunEffect::New(NewString("Spin"), false, 5.0f), false, false);
    float largest = 0.0f;
    int32_t turns = 0;
    float last = 0.0f;
    for (int frame = 0; frame < 60; ++frame)
    {
        arena.StepFrames(1);
        // The spin can go either way, so the limit is checked against its size without the sign.
        largest = std::max(largest, std::fabs(spinner->stunSpinSpeed));
        // Counts the frames in which the speed differs from the one before. More than 50 of 60 is
        // asked for, which leaves room for a few frames without a change.
        turns += spinner->stunSpinSpeed != last ? 1 : 0;
        last = spinner->stunSpinSpeed;
    }
    // The test for more than 0 keeps an enemy that did not spin at all from passing as within the
    // limit.
    Trace("stunned a second: spin changed on most frames %d, within the limit %d", turns > 50,
          largest > 0.0f && largest <= spinner->maxSpinSpeed);
    stun->End(spinner);
    // About half a second, longer than two of the 0.2 s push periods, so that whatever was still
    // under way has stopped before the speed is noted.
    arena.StepFrames(30);
    const float stopped = spinner->stunSpinSpeed;
    // A second stretch of the same length would catch a spin that is still being driven. The speed
    // has to stay the same, not to be 0.
    arena.StepFrames(30);
    Trace("stun ended: spin left alone %d", spinner->stunSpinSpeed == stopped);
}

TEST_F(TimedEffectArenaTest, AStunSpinsTheEnemyWithinItsLimitUntilItEnds)
{
    const ArenaRun run = RunEffects(&StunSpin);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Two frames of setup and 60 of spinning give 62; twice 30 more give 122.
    const std::vector<std::string> expected = {
        "62 stunned a second: spin changed on most frames 1, within the limit 1",
        "122 stun ended: spin left alone 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

TEST_F(TimedEffectArenaTest, VisualsScaleAndShareIconsWhileControlEffectsSlowStunAndFeedTheBossTimer)
{
    const ArenaRun run = RunEffects(&VisualsAndControl);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 radius 2.0: scale 2.50, under the root 1",
        "2 radius 0.5: scale 1.00, under the root 1",
        "2 no indicator: instance 0, head icons 0",
        "2 two requests for one icon, then each ended: icons 110",
        "2 three head icons: middle at 4.00 3.50 0.00, spacing 1.00 1.00, parent the enemy 1",
        "2 stacked icons after one went: 2, the second now first 1 at 4.00 0.45 0.00, spacing 0.66",
        "2 slow 0.0: factor 0.01, clock 0.01, listed 3",
        "2 slow -2.0: factor 0.01, clock 0.01, listed 6",
        "2 slow 0.5: factor 0.50, clock 0.01, listed 9",
        "2 newest slow ended: clock 0.01, listed 6, oldest's visual 1 icon 1, newest's visual 0 icon 0",
        "2 own-body stun: slowed 0, stunned 1, icon 1, head icons 1",
        "2 own-body stun ended: slowed 0, stunned 0, listed 0, head icons 0",
        "2 external stun: slowed 1, stunned 0, icon 0, head icons 0",
        "2 external stun ended: slowed 0, stunned 0, listed 0, head icons 0",
        "2 marked: flags 1 1, kept 1, listed 1, calls sound targetMarked, indicator marked on Marked",
        "2 mark ended: flags 0 0, listed 0, calls indicator marked off Marked",
        "2 boss stun: crowd control 1, factor after it 0.3333, timer 0",
        "2 boss incapacitate: crowd control 1, factor after it 0.1666, timer 0",
        "2 boss slow: crowd control 1, factor after it 0.1666, timer 0",
        "2 boss animator freeze: crowd control 1, factor after it 0.1666, timer 0",
        "2 boss damage link: crowd control 1, factor after it 0.1666, timer 0",
        "2 boss detonation: crowd control 1, factor after it 0.1666, timer 0",
        "2 boss material swap: crowd control 0, factor after it 0.1666, timer 7",
        "2 boss speed scale: crowd control 0, factor after it 0.1666, timer 7",
        "2 boss periodic hit: crowd control 0, factor after it 0.1666, timer 7",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// For each modifier, notes the value before, during and after, as ending it must restore the
// original. No frame is stepped, so nothing but the effects changes the values.
void Modifiers(GameArena& arena)
{
    FakeServices fakes;
    MakeBalance();
    EnemyCharacter* enemy = Target("Enemy");
    // Factor 0 is the hard one: a speed of 0 cannot be divided back to 4, so the effect has to
    // restore it some other way.
    for (const float factor : {2.0f, 0.0f})
    {
        enemy->movement->set_Speed(4.0f);
        TimedEffect* scale = enemy->RegisterHitEffect(SpeedScaleEffect::New(NewString("Scale"), factor, 0.0f), false, false);
        // Stored because the speed has changed back by the time the line is traced.
        const float during = enemy->movement->get_Speed();
        scale->End(enemy);
        Trace("speed scale %.0f: speed 4 -> %.2f -> %.2f", factor, during, enemy->movement->get_Speed());
    }

    // Growth cuts its damage to an integer; a NaN or infinite one adds nothing
    // it cannot take back.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinite = std::numeric_limits<float>::infinity();
    for (const float damage : {2.7f, -1.5f, nan, infinite})
    {
        // Damage, speed, maximum health and scale are set again for each round, so that one bad
        // restore does not spoil the rounds after it.
        enemy->settings->set_Damage(5);
        enemy->movement->set_Speed(4.0f);
        enemy->maxHealth = 100.0f;
        enemy->get_transform()->set_localScale(Vector3(1.0f, 1.0f, 1.0f));
        // Doubles the scale, adds 10 health to both current and maximum, and raises the speed by
        // 50 percent, from 4 to 6. The damage is cut towards zero: 2.7 adds 2 and gives 7, -1.5
        // takes 1 and gives 4, NaN adds 0. Infinity becomes the largest int32, and 5 more wraps
        // round to -2147483644; taking the same amount off returns to 5.
        TimedEffect* growth =
            enemy->RegisterHitEffect(GrowthEffect::New(NewString("Grow"), 0, 0.0f, 2.0f, 10.0f, 50.0f, damage), false, false);
        Trace("growth by %.1f: damage %d, scale %.1f, health %.0f of %.0f, speed %.1f", damage, enemy->settings->get_Damage(),
              enemy->get_transform()->get_localScale().x, enemy->health->current, enemy->maxHealth,
              enemy->movement->get_Speed());
        // Lifted to height 3 so the end can be seen to put the enemy back at height 0, with x and
        // z left alone.
        enemy->get_transform()->set_position(Vector3(1.0f, 3.0f, 2.0f));
        growth->End(enemy);
        const Vector3 at = enemy->get_transform()->get_position();
        Trace("  ended: damage %d, scale %.1f, health %.0f of %.0f, speed %.1f, at %.0f %.0f %.0f",
              enemy->settings->get_Damage(), enemy->get_transform()->get_localScale().x, enemy->health->current,
              enemy->maxHealth, enemy->movement->get_Speed(), at.x, at.y, at.z);
    }

    TimedEffect* bonus = enemy->RegisterHitEffect(DamageBonusEffect::New(NewString("Rage"), 0, 3, 0.0f), false, false);
    // The bonus is held apart from the settings' own damage, and its icon is a companion named
    // after the effect, which must leave with it.
    Trace("damage bonus: %d, icon %d", enemy->bonusDamage, enemy->FindTimedEffect(NewString("Rage_DamageBonusIcon")) != nullptr);
    bonus->End(enemy);
    Trace("  ended: %d, icon %d", enemy->bonusDamage, enemy->FindTimedEffect(NewString("Rage_DamageBonusIcon")) != nullptr);

    // Both name the same source and each adds its own entry. Ending one removes a single entry, so
    // the enemy stays vulnerable for as long as the other runs.
    TimedEffect* fire = enemy->RegisterHitEffect(VulnerabilityEffect::New(NewString("Fire"), NewString("fire"), 0.0f), false, false);
    enemy->RegisterHitEffect(VulnerabilityEffect::New(NewString("Fire"), NewString("fire"), 0.0f), false, false);
    // Read before the end, since the list shrinks in place.
    const int32_t both = enemy->acceptedSources->GetCount();
    fire->End(enemy);
    Trace("two vulnerabilities to one source: %d sources, one ended: %d", both, enemy->acceptedSources->GetCount());
}

TEST_F(TimedEffectArenaTest, ModifiersGiveBackWhatTheyChangedEvenForFactorsAndDamagesWithoutAnInverse)
{
    const ArenaRun run = RunEffects(&Modifiers);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 speed scale 2: speed 4 -> 8.00 -> 4.00",
        "0 speed scale 0: speed 4 -> 0.00 -> 4.00",
        "0 growth by 2.7: damage 7, scale 2.0, health 110 of 110, speed 6.0",
        "0   ended: damage 5, scale 1.0, health 100 of 100, speed 4.0, at 1 0 2",
        "0 growth by -1.5: damage 4, scale 2.0, health 110 of 110, speed 6.0",
        "0   ended: damage 5, scale 1.0, health 100 of 100, speed 4.0, at 1 0 2",
        "0 growth by nan: damage 5, scale 2.0, health 110 of 110, speed 6.0",
        "0   ended: damage 5, scale 1.0, health 100 of 100, speed 4.0, at 1 0 2",
        "0 growth by inf: damage -2147483644, scale 2.0, health 110 of 110, speed 6.0",
        "0   ended: damage 5, scale 1.0, health 100 of 100, speed 4.0, at 1 0 2",
        "0 damage bonus: 3, icon 1",
        "0   ended: 0, icon 0",
        "0 two vulnerabilities to one source: 2 sources, one ended: 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// First a link that loses its partner, then three fuses, each in its own group of a fused enemy, a
// neighbour and a boss. The cases vary whether the fused enemy is dead, whether the source lets a
// dead one explode, and the level.
void LinkAndDetonation(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({});
    MakeBalance();
    // A link ends itself the frame its partner is gone, with its visual.
    EnemyCharacter* first = PlaceInRegistry("First", Vector3(20.0f, 0.0f, 0.0f), 0.5f);
    EnemyCharacter* second = PlaceInRegistry("Second", Vector3(22.0f, 0.0f, 0.0f), 0.5f);
    first->RegisterHitEffect(DamageLinkEffect::New(NewString("Link"), second, 0.0f), false, false);
    // Stands in for the link's visual by carrying its name, which the link uses to end it; that is
    // why the list falls from 2 to 0 with the partner.
    first->RegisterHitEffect(MarkerEffect::New(NewString(EffectNames::kLinkVisual), 0.0f), false, false);
    Frame(arena, {first}, 0.25);
    Trace("partner alive: linked %d, listed %d", first->linkedEnemy == second, Listed(first));
    // Destruction takes effect at the end of a frame. Frame steps one before it ticks, so by the
    // tick the partner is gone.
    NuvraEngine::Object::Destroy(second->get_gameObject());
    Frame(arena, {first}, 0.25);
    Trace("partner destroyed: linked %d, listed %d", first->linkedEnemy != nullptr, Listed(first));

    auto* source = Nuvra::Vorpex::New<DetonationSource>();
    source->knockback = false;
    source->heavy = false;
    source->bigShake = false;
    source->level = 2;
    source->explosionRadiusLevel1 = 1.0f;
    source->explosionRadiusLevel2 = 2.0f;
    source->explosionRadiusLevel3 = 2.0f;
    // Levels 2 and 3 have the same damage and radius, so the stun alone sets the level 3 case
    // apart. The damage for level 1 is not set, as no case uses that level.
    source->detonationDamageLevel2 = 10;
    source->detonationDamageLevel3 = 10;
    source->burnDamage = 1.0f;
    // The burn starts at level 2 and so applies in all the cases that explode; the stun further
    // down starts at level 3.
    source->burnLevel = 2;
    source->burnInterval = 0.5f;
    source->burnDuration = 1.0f;
    source->stunLevel = 3;
    source->stunDuration = 2.0f;
    struct Case
    {
        const char* label;
        bool targetDead;
        bool detonateDead;
        int32_t level;
    };
    const std::vector<Case> cases = {
        {"dead, not allowed", true, false, 2},
        {"dead, allowed", true, true, 2},
        {"alive at level 3", false, false, 3},
    };
    float x = 0.0f;
    for (const Case& entry : cases)
    {
        // Groups stand 10 units apart, well beyond the blast radius of 2, so an explosion cannot
        // reach the enemies of an earlier case.
        x += 10.0f;
        source->level = entry.level;
        source->detonateDead = entry.detonateDead;
        EnemyCharacter* fused = PlaceInRegistry("Fused", Vector3(x, 0.0f, 0.0f), 0.5f);
        fused->health->current = 100.0f;
        fused->isEnabled = true;
        EnemyCharacter* near = PlaceInRegistry("Near", Vector3(x + 1.5f, 0.0f, 0.0f), 0.5f);
        near->health->current = 100.0f;
        near->isEnabled = true;
        EnemyCharacter* boss = PlaceInRegistry("Boss", Vector3(x, 0.0f, 1.0f), 0.5f);
        boss->health->current = 100.0f;
        boss->isEnabled = true;
        boss->settings->kind = 3;
        // Halves the source's stun of 2 seconds to the 1.0 expected at level 3.
        boss->effectDurationFactor = 0.5f;
        // The cast holds because merging is off, so the effect that comes back is the one just
        // made.
        auto* fuse = static_cast<DetonationEffect*>(
            fused->RegisterHitEffect(DetonationEffect::New(NewString("Fuse"), source, 0.5f), false, false));
        // The corpse lies where the enemy fell, not where it was fused.
        fused->get_transform()->set_position(Vector3(x, 0.0f, 0.5f));
        // Comes after the registration, because a dead enemy would refuse the fuse.
        fused->isDead = entry.targetDead;
        fakes.m_Presentation.m_Calls.clear();
        // A quarter second is short of the fuse's half, so the explosion comes from the explicit
        // end below and not from the tick.
        Frame(arena, {fused}, 0.25);
        fuse->End(fused);
        auto* stun = boss->FindTimedEffect(NewString(EffectNames::kDetonationStun));
        // Where the source forbids it, nothing happens: no sound, no damage, and the position
        // still reads the 0.0 of the fusing. Otherwise it reads 0.5, where the body lies. A dead
        // fused enemy keeps its 100, a living one is hit like its neighbours.
        Trace("%s: at %.1f, sounds %d, health fused %.0f near %.0f boss %.0f, burning %d, boss stun %.1f", entry.label,
              fuse->position.z, static_cast<int32_t>(fakes.m_Presentation.m_Calls.size()), fused->health->current,
              near->health->current, boss->health->current,
              near->FindTimedEffect(NewString(EffectNames::kDetonationBurn)) != nullptr,
              stun != nullptr ? stun->duration : 0.0f);
    }
}

// Regression: a detonation whose burn was left without a duration or an
// interval burned every frame without end, twice in a long frame.
void DetonationBurns(GameArena& arena)
{
    // Each case explodes a fuse beside a neighbour and follows the neighbour's health, first over
    // three long frames and then until any timed burn is over.
    FakeServices fakes;
    MakeCore({});
    MakeBalance();
    arena.StepFrames(1);
    auto* source = Nuvra::Vorpex::New<DetonationSource>();
    source->knockback = false;
    source->heavy = false;
    source->bigShake = false;
    source->level = 1;
    source->explosionRadiusLevel1 = 2.0f;
    source->detonationDamageLevel1 = 10;
    source->burnDamage = 1.0f;
    // The burn is allowed from the source's own level of 1, while the stun asks for 9 and so stays
    // out of the numbers.
    source->burnLevel = 1;
    source->stunLevel = 9;
    struct Case
    {
        const char* label;
        float interval;
        float duration;
    };
    const std::vector<Case> cases = {
        {"interval 0, duration 0", 0.0f, 0.0f},
        {"interval -1, duration 0", -1.0f, 0.0f},
        {"interval 0, duration 1", 0.0f, 1.0f},
        {"interval 0.1, duration 1", 0.1f, 1.0f},
    };
    float x = 0.0f;
    for (const Case& entry : cases)
    {
        x += 10.0f;
        // Set before the fuse ends, since the explosion takes the burn's values from the shared
        // source.
        source->burnInterval = entry.interval;
        source->burnDuration = entry.duration;
        EnemyCharacter* fused = PlaceInRegistry("Fused", Vector3(x, 0.0f, 0.0f), 0.5f);
        fused->health->current = 1000.0f;
        fused->isEnabled = true;
        EnemyCharacter* near = PlaceInRegistry("Near", Vector3(x + 1.0f, 0.0f, 0.0f), 0.5f);
        // Enough health that no burn here can kill the neighbour, as a death would stop the count.
        near->health->current = 1000.0f;
        near->isEnabled = true;
        auto* fuse = static_cast<DetonationEffect*>(
            fused->RegisterHitEffect(DetonationEffect::New(NewString("Fuse"), source, 0.5f), false, false));
        // Leaves the fuse at half its time. The neighbour has no effect yet, so its health is
        // still whole when the fuse is ended.
        Frame(arena, {fused, near}, 0.25);
        fuse->End(fused);
        // Three long frames, then long enough for any timed burn to end.
        for (int frame = 0; frame < 3; ++frame)
            Frame(arena, {near}, 0.35);
        // The cap on frame time is not raised in this scenario, so the three frames last 1/3 s
        // each and do not take the burn past its 1 second. With interval 0 that gives 1000 less
        // the blast's 10, the start hit and three more, 986; the last hit falls in the next frame
        // and gives 985.
        const float afterLongFrames = near->health->current;
        // Ten frames of 0.25 s make 2.5 s, more than twice the longest burn, so a burn still
        // listed afterwards would be one without an end.
        for (int frame = 0; frame < 10; ++frame)
            Frame(arena, {near}, 0.25);
        Trace("%s: after the long frames %.0f, later %.0f, burning %d", entry.label, afterLongFrames,
              near->health->current, near->FindTimedEffect(NewString(EffectNames::kDetonationBurn)) != nullptr);
    }
}

TEST_F(TimedEffectArenaTest, ADetonationBurnsOnlyForItsDurationAndAtMostOncePerFrameWithoutAnInterval)
{
    const ArenaRun run = RunEffects(&DetonationBurns);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Each case takes 14 frames, one for the fuse, three long and ten short, which after the setup
    // frame gives 15, 29, 43 and 57. A duration of 0 means no burn at all, not even the start hit.
    const std::vector<std::string> expected = {
        // The explosion's 10 only.
        "15 interval 0, duration 0: after the long frames 990, later 990, burning 0",
        "29 interval -1, duration 0: after the long frames 990, later 990, burning 0",
        // The start hit, then one per frame until the burn's second is over.
        "43 interval 0, duration 1: after the long frames 986, later 985, burning 0",
        // The ordinary rhythm: the start hit, then every 0.1 s, several in
        // a long frame.
        "57 interval 0.1, duration 1: after the long frames 979, later 977, burning 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

TEST_F(TimedEffectArenaTest, ALinkEndsWithItsPartnerAndAFuseExplodesAtTheCorpseOnlyWhenItsSourceAllows)
{
    const ArenaRun run = RunEffects(&LinkAndDetonation);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Every step takes one frame, so the count runs from 1 to 5: two for the link, then one for
    // each fuse.
    const std::vector<std::string> expected = {
        "1 partner alive: linked 1, listed 2",
        "2 partner destroyed: linked 0, listed 0",
        "3 dead, not allowed: at 0.0, sounds 0, health fused 100 near 100 boss 100, burning 0, boss stun 0.0",
                // The explosion's 10, then the burn's first hit of 1.
        "4 dead, allowed: at 0.5, sounds 1, health fused 100 near 89 boss 89, burning 1, boss stun 0.0",
        "5 alive at level 3: at 0.5, sounds 1, health fused 89 near 89 boss 89, burning 1, boss stun 1.0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
