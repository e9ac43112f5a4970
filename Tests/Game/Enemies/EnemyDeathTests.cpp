// What a death leaves: the kill statistics (one-shot kills, the multi-kill
// window, the mini-boss and boss counters), the effects it ends, a death
// that happens once, the drops (also when a death handler destroys the
// enemy), and the body: ragdoll, corpse, animated or none kept.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Enemies/EnemySpawn.h"
#include "Tests/Game/Progression/ProgressArena.h"

#include "Game/Combat/Effects/MarkEffects.h"
#include "Game/Combat/GameUtil.h"
#include "Game/Combat/HitData.h"
#include "Game/Combat/Remains/EnemyRemains.h"
#include "Game/Enemies/Character/EnemyClassState.h"
#include "Game/Enemies/Character/EnemyDeathSettings.h"
#include "Game/Enemies/Character/EnemyEvents.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/Character/EnemySettings.h"
#include "Game/Enemies/Character/TimedEffectHolder.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Progression/Balance/BalanceSettings.h"
#include "Game/Progression/Stats/ProgressStatDefinition.h"
#include "Game/Progression/Stats/ProgressTracker.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>
#include <vector>

namespace Game::Testing
{
// A death handler that destroys the dying enemy's object on the spot, as
// a death prop re-parenting or removing itself may.
class DeathDestroyer : public System::Object
{
    // The macro names the class and its base; the registration block below gives it the method
    // that scripts can find by name.
    VORPEX_CLASS(DeathDestroyer, System::Object)
public:
    // Static, because the delegate that calls it is made with a null target. Its two parameters
    // match the count of 2 that DeathAndDrops passes to FindMethod, so changing them means
    // changing that lookup too.
    static void DestroyOnDeath(EnemyCharacter* enemy, bool heavy)
    {
        (void)heavy;
        // Immediate rather than deferred: the object is already gone when the handler returns,
        // while the TakeHit that raised the death is still running.
        NuvraEngine::Object::DestroyImmediate(enemy->get_gameObject(), false);
    }
};
} // namespace Game::Testing

// The method name given here is the string DeathAndDrops looks up; renaming one without the other
// breaks the lookup at run time, not at compile time.
VORPEX_BEGIN_CLASS(Game::Testing::DeathDestroyer, "Game", "ArenaDeathDestroyer", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD_EX("DestroyOnDeath", &Self::DestroyOnDeath, kMethodPublic)
VORPEX_END_CLASS()

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

// RunDeath hands only this function to GameArena::Run, so it registers the arena's own scripts as
// well as the death handler.
void RegisterDeathScripts()
{
    RegisterArenaScripts();
    // Called for its effect; the returned class is not needed here.
    DeathDestroyer::VorpexClass();
}

class EnemyDeathTest : public CoreArenaTest
{
protected:
    static ArenaRun RunDeath(GameArena::Scenario scenario)
    {
        return GameArena::Run(s_Bundle->GetPath(), scenario, &RegisterDeathScripts);
    }
};

// Only the damage and the heavy flag vary between the tests; everything else about the hit is
// fixed, so differences in the traces come from these two or from the target.
HitData Hit(float damage, bool heavy = false)
{
    return HitData::Make(false, false, heavy, false, nullptr, NewString("test"), false, damage, Vector3(0, 0, 0));
}

// Spawns an enemy with exactly 100 of 100 health, so Hit(100) just kills it and two hits of 50
// kill it on the second.
EnemyCharacter* Target(const char* name, int32_t kind = 0, Vector3 at = Vector3(0, 0, 0))
{
    EnemyCharacter* enemy = Spawn(name, [&](EnemyCharacter* made) {
        made->get_transform()->set_position(at);
        made->settings->kind = kind;
    });
    // Set after Spawn, so these values replace whatever health the set-up gave. The kind and the
    // place are set inside the callback instead, as part of the set-up.
    enemy->maxHealth = 100.0f;
    enemy->health->current = 100.0f;
    return enemy;
}

const char* YesNo(bool value) { return value ? "yes" : "no"; }

// Reads each statistic and joins them as "key value" pairs in the order asked, for example
// "multiKill 1, kills 5". The comma is left out only while the text is still empty.
std::string Counts(std::initializer_list<const char*> keys)
{
    std::string counts;
    for (const char* key : keys)
        counts += std::string(counts.empty() ? "" : ", ") + key + " " +
                  std::to_string(ProgressTracker::ReadStatValue(NewString(key), 1, -1));
    return counts;
}

// Runs five kills in two groups 1.5 s apart. The counters are never reset in between, so each
// traced total includes the kills before it.
void Statistics(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();
    arena.StepFrames(1);
    // Every key that Counts reads below has a definition here. The grunt keys carry the enemy's
    // name without "EN_" and "(Clone)", while the boss keys carry the level number.
    const char* keys[] = {"oneShotKills",       "oneShotKillsOf_Grunt", "kills",          "killsOf_Grunt",
                          "heavyKills",         "plainKills",           "miniBossHeavyKills", "miniBossKills",
                          "bossKills",          "bossKillsOf_Boss4",    "heavyBossKillsOf_Boss4", "multiKill"};
    ProgressTracker* tracker = GameObject::New(NewString("Progress"))->AddComponent<ProgressTracker>();
    for (const char* key : keys)
        tracker->definitions->Add(Definition(key, kRun));
    // Reset after the definitions are added, so that it covers them, and before the first kill.
    tracker->ResetCategory(1);
    // The 4 is what the keys ending in "Boss4" refer to; the boss killed below is named Warden,
    // and its name plays no part in them.
    GameFlowController::set_CurrentLevel(4);

    // One hit from full health, then two hits on another grunt.
    Target("EN_Grunt(Clone)")->TakeHit(Hit(100.0f));
    // The first hit leaves 50 and the second takes exactly that. The kill counts, but it did not
    // start from full health, so kills reaches 2 while oneShotKills stays at 1.
    EnemyCharacter* worn = Target("EN_Grunt(Clone)");
    worn->TakeHit(Hit(50.0f));
    worn->TakeHit(Hit(50.0f));
    Trace("%s", Counts({"oneShotKills", "oneShotKillsOf_Grunt", "kills", "killsOf_Grunt", "plainKills"}).c_str());

    // A heavy mini-boss kill and a boss kill in the same second: four kills.
    Target("EN_Captain(Clone)", 2)->TakeHit(Hit(150.0f, true));
    EnemyCharacter* boss = Target("EN_Warden(Clone)", 3);
    // Worn down to 30 so that a hit of 30 is just enough: health reaching exactly zero is a death.
    boss->health->current = 30.0f;
    boss->TakeHit(Hit(30.0f, true));
    // No frame has passed since the first grunt died, so multiKill holds two grunts, the captain
    // and the boss: 4. The boss adds to heavyKills, making 2, but not to the mini-boss counters,
    // which stay at 1.
    Trace("%s", Counts({"heavyKills", "miniBossHeavyKills", "miniBossKills", "bossKills", "bossKillsOf_Boss4",
                        "heavyBossKillsOf_Boss4", "multiKill"})
                    .c_str());

    // 1.5 s later the window holds only the new kill.
    arena.StepFrames(90);
    Target("EN_Grunt(Clone)")->TakeHit(Hit(100.0f));
    // multiKill drops from 4 to 1, so it is the count of the current window and not a best value,
    // while kills goes on to 2 + 1 + 1 + 1 = 5.
    Trace("%s", Counts({"multiKill", "kills"}).c_str());
}

TEST_F(EnemyDeathTest, KillsCountOneShotsTheMultiKillWindowAndTheMiniBossAndBossCounters)
{
    const ArenaRun run = RunDeath(&Statistics);
    // Asserted before the trace is compared, so a run that failed shows its log instead of a
    // confusing difference in the lines.
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Each line begins with the frame it was traced in: 1 after the first step, then 1 + 90 = 91.
    const std::vector<std::string> expected = {
        "1 oneShotKills 1, oneShotKillsOf_Grunt 1, kills 2, killsOf_Grunt 2, plainKills 2",
        "1 heavyKills 2, miniBossHeavyKills 1, miniBossKills 1, bossKills 1, bossKillsOf_Boss4 1, "
        "heavyBossKillsOf_Boss4 1, multiKill 4",
        "91 multiKill 1, kills 5",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// No frame is stepped after the first, so everything traced here has to happen inside the TakeHit,
// Die or KillSelf call itself.
void DeathAndDrops(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();
    arena.StepFrames(1);

    // Three effects, one a kill mark: all end and the death is heavy.
    EnemyCharacter* marked = Target("Marked", 0, Vector3(1, 0, 2));
    // With 5 seconds to run and no frames passing, these effects cannot expire by themselves; only
    // the death can empty the list. The kill mark stands between two ordinary effects, so the one
    // after it must be ended too.
    marked->RegisterHitEffect(MarkerEffect::New(NewString("First"), 5.0f), false, false);
    marked->RegisterHitEffect(KillMarkEffect::New(NewString("Kill Mark"), 5.0f), false, false);
    marked->RegisterHitEffect(MarkerEffect::New(NewString("Third"), 5.0f), false, false);
    // The hit itself is not heavy; the heavy death comes from the kill mark.
    marked->TakeHit(Hit(100.0f));
    // A second death of the same enemy runs nothing.
    marked->Die(false, Hit(0.0f));
    // Still one drop after the extra Die call. The "-" covers an empty list, where back() would be
    // undefined.
    Trace("three effects: left %d; drops %zu: %s", marked->effects->list->GetCount(), fakes.m_Progression.m_Pickups.size(),
          fakes.m_Progression.m_Pickups.empty() ? "-" : fakes.m_Progression.m_Pickups.back().c_str());

    EnemyCharacter* boss = Target("Boss", 3, Vector3(0, 0, 5));
    boss->TakeHit(Hit(100.0f));
    Trace("boss: %s", fakes.m_Progression.m_Pickups.back().c_str());

    // Counted as a difference, since the earlier deaths have already left entries in the list.
    const size_t before = fakes.m_Progression.m_Pickups.size();
    EnemyCharacter* none = Target("No Drops");
    none->death->noDrops = true;
    none->TakeHit(Hit(100.0f));
    GameFlowController::get_Instance()->set_GameMode(1);
    Target("Mode 1")->TakeHit(Hit(100.0f));
    // Put back before the next enemy, whose drops are expected again.
    GameFlowController::get_Instance()->set_GameMode(0);
    Trace("no drops and game mode 1: new drops %zu", fakes.m_Progression.m_Pickups.size() - before);

    // A death handler destroys the enemy: the drops still fall where it was.
    EnemyCharacter* doomed = Target("Doomed", 0, Vector3(4, 0, -2));
    // Bound to the static handler by name and parameter count, with no target object. It replaces
    // this one enemy's onDeath, so the other enemies die without it.
    doomed->onDeath = static_cast<EnemyDeathEvent*>(Nuvra::Vorpex::NewDelegate(
        EnemyDeathEvent::VorpexClass(), nullptr,
        DeathDestroyer::VorpexClass()->FindMethod("DestroyOnDeath", 2, Nuvra::Vorpex::kFindMethodStaticOnly)));
    // The hit still reports that it reached the enemy, although the enemy's object was destroyed
    // before the call returned.
    const bool reached = doomed->TakeHit(Hit(100.0f));
    // The raw pointer stays non-null after the destruction, so it is wrapped in Obj, which tests
    // whether the engine object still exists.
    Trace("destroyed by its handler: reached %s, object %s; %s", YesNo(reached),
          Obj<EnemyCharacter>(doomed) ? "kept" : "gone", fakes.m_Progression.m_Pickups.back().c_str());

    // KillSelf: a death with the big shake and no damage of its own.
    EnemyCharacter* self = Target("Self", 0, Vector3(-1, 0, 0));
    self->KillSelf();
    Trace("kill self: dead %s, %s", YesNo(self->isDead), fakes.m_Progression.m_Pickups.back().c_str());
}

TEST_F(EnemyDeathTest, ADeathEndsItsEffectsOnceDropsItsLootAndSurvivesAHandlerThatDestroysIt)
{
    const ArenaRun run = RunDeath(&DeathAndDrops);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        // The drops carry the effective kind: only the boss's is 3.
        "1 three effects: left 0; drops 1: enemy drops 0 1 0 0 at 1 0 2",
        "1 boss: enemy drops 3 0 3 0 at 0 0 5",
        "1 no drops and game mode 1: new drops 0",
        "1 destroyed by its handler: reached yes, object gone; enemy drops 0 0 0 0 at 4 0 -2",
        "1 kill self: dead yes, enemy drops 0 0 0 0 at -1 0 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void Bodies(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();
    EntityRegistry* registry = EntityRegistry::get_Instance();
    BalanceSettings* balance = GameObject::New(NewString("Balance"))->AddComponent<BalanceSettings>();
    arena.StepFrames(1);

    // Bodies not kept: the ragdoll enemy leaves a target point and goes.
    balance->BodyDetail = 0;
    // Static so that the reference stays where the collector sees it while frames are stepped, and
    // an Obj so that it turns false once the enemy is destroyed.
    static Obj<EnemyCharacter> unkept;
    unkept = Target("Unkept");
    unkept->death->ragdoll = true;
    const int32_t pointsBefore = registry->get_TargetPoints()->GetCount();
    unkept->TakeHit(Hit(100.0f));
    // Read before any frame is stepped: the target point is added during the death itself, while
    // the object is given four frames to go.
    const int32_t points = registry->get_TargetPoints()->GetCount() - pointsBefore;
    arena.StepFrames(4);
    Trace("body detail 0: target points +%d, object %s", points, unkept ? "kept" : "gone");
    balance->BodyDetail = 1;

    // A ragdoll: corpse layer and tag, its remains' physics on.
    EnemyCharacter* ragdolled = Target("Ragdolled");
    ragdolled->death->ragdoll = true;
    EnemyRemains* remains = ragdolled->get_gameObject()->AddComponent<EnemyRemains>();
    remains->bodies = Nuvra::Vorpex::NewArray<NuvraEngine::Rigidbody*>(1);
    NuvraEngine::Rigidbody* limb = Child(ragdolled->get_gameObject(), "Limb")->AddComponent<NuvraEngine::Rigidbody>();
    // The limb starts kinematic and the remains start disabled, the opposite of what is expected
    // afterwards, so the trace shows that the death changed both.
    limb->set_isKinematic(true);
    (*remains->bodies)[0] = limb;
    remains->set_enabled(false);
    ragdolled->death->ragdollControl = remains;
    ragdolled->TakeHit(Hit(100.0f));
    Trace("ragdoll: corpse layer %s, tag %s, remains on %s, limb %s",
          YesNo(ragdolled->get_gameObject()->get_layer() == GameUtil::get_Layer11()),
          Utf8(ragdolled->get_gameObject()->get_tag()).c_str(), YesNo(remains->get_enabled()),
          limb->get_isKinematic() ? "kinematic" : "free");

    // An animated death: the dead bool, the object after its delay, the
    // enemy component 2.5 s later when no delay is set.
    static Obj<EnemyCharacter> animated;
    animated = Target("Animated");
    NuvraEngine::Animator* animator = Child(animated->get_gameObject(), "Model")->AddComponent<NuvraEngine::Animator>();
    animated->animator = animator;
    // Zero means no delay is set, so only the enemy component is removed and the object stays.
    animated->death->destroyDelay = 0.0f;
    animated->TakeHit(Hit(100.0f));
    // The object needs its own handle, because the component's handle turns false when the
    // component goes and could not tell whether the object went as well.
    static Obj<GameObject> animatedObject;
    animatedObject = animated->get_gameObject();
    arena.StepFrames(120);
    // Saved now, because the trace comes 40 frames later. 120 frames are 2 s, short of the 2.5 s
    // limit, and 160 are about 2.7 s, past it.
    const bool componentAt2s = static_cast<bool>(animated);
    arena.StepFrames(40);
    Trace("animated: component after 2 s %s, after 2.7 s %s, object %s", componentAt2s ? "kept" : "gone",
          animated ? "kept" : "gone", animatedObject ? "kept" : "gone");

    static Obj<EnemyCharacter> delayed;
    delayed = Target("Delayed");
    delayed->animator = Child(delayed->get_gameObject(), "Model")->AddComponent<NuvraEngine::Animator>();
    delayed->death->destroyDelay = 0.4f;
    delayed->TakeHit(Hit(100.0f));
    arena.StepFrames(30);
    // Only 0.5 s have passed, too early for the 2.5 s removal of the component, so its absence
    // shows that the whole object went after 0.4 s.
    Trace("animated with a delay of 0.4: object after 0.5 s %s", delayed ? "kept" : "gone");
}

TEST_F(EnemyDeathTest, TheBodyBecomesARagdollAnAnimatedBodyOrOnlyATargetPoint)
{
    const ArenaRun run = RunDeath(&Bodies);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The frames add up over the scenario: 1 + 4 = 5, then 5 + 120 + 40 = 165, then 165 + 30 =
    // 195.
    const std::vector<std::string> expected = {
        "5 body detail 0: target points +1, object gone",
        "5 ragdoll: corpse layer yes, tag Corpse, remains on yes, limb free",
        "165 animated: component after 2 s kept, after 2.7 s gone, object kept",
        "195 animated with a delay of 0.4: object after 0.5 s gone",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing

namespace Game::Testing
{
namespace
{
// Counts entries equal to the whole text, so a recorded call with anything added to it does not
// match.
int Count(const std::vector<std::string>& calls, const std::string& call)
{
    int count = 0;
    for (const std::string& entry : calls)
        count += entry == call ? 1 : 0;
    return count;
}

// Drops from one living enemy, called directly without a death, so no loot of a kill mixes with
// the counts.
void Harvest(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();
    arena.StepFrames(1);
    EnemyCharacter* enemy = Target("Harvested");
    struct Row
    {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing; each gets
        // the enemy as its argument.
        void (*drop)(EnemyCharacter* enemy);
    };
    const Row rows[] = {
        {"coins 0", [](EnemyCharacter* enemy) { enemy->DropCoins(0); }},
        {"gems 0", [](EnemyCharacter* enemy) { enemy->DropGems(0); }},
        {"coins 2", [](EnemyCharacter* enemy) { enemy->DropCoins(2); }},
        {"coins 5", [](EnemyCharacter* enemy) { enemy->DropCoins(5); }},
        {"gems 2", [](EnemyCharacter* enemy) { enemy->DropGems(2); }},
    };
    for (const Row& row : rows)
    {
        // Both records are emptied before each row, so the counts belong to that row's call alone.
        fakes.m_Combat.m_Spawns.clear();
        fakes.m_Presentation.m_Calls.clear();
        row.drop(enemy);
        Trace("%s: drops %zu, sounds %d", row.name, fakes.m_Combat.m_Spawns.size(),
              Count(fakes.m_Presentation.m_Calls, "sound enemyDrop"));
    }
}

TEST_F(EnemyDeathTest, HarvestDropsNothingForZeroAndPlaysTheDropSoundOncePerCall)
{
    const ArenaRun run = RunDeath(&Harvest);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Five coins play the sound once, not five times. Two coins fall silently while two gems do
    // play it, so the two kinds of drop follow different rules.
    const std::vector<std::string> expected = {
        "1 coins 0: drops 0, sounds 0",
        "1 gems 0: drops 0, sounds 0",
        "1 coins 2: drops 2, sounds 0",
        "1 coins 5: drops 5, sounds 1",
        "1 gems 2: drops 2, sounds 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
