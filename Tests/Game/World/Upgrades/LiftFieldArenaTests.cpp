// The lift field in the running arena, from its test prefab, with the lift
// skill in the upgrade manager's slot table: what goes when with no enemy
// in reach, exactly the level's number of distinct enemies lifted from a
// crowd, the lift-kill statistics of an unhurt and a hurt enemy, the
// objects of each level, a boss struck and set down (or left alone once
// destroyed), an enemy destroyed while lifted, and the path graphs' box
// update asked once at the start.

#include "Tests/Game/Progression/ProgressArena.h"
#include "Tests/Game/World/Upgrades/UpgradeObjectsArena.h"

#include "Game/Combat/Skills/Placed/LiftFieldUpgrade.h"
#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/Character/EnemySettings.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Progression/Stats/ProgressStatDefinition.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/World/Upgrades/LiftField.h"
#include "Kits/Waypath/WaypathCore.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Random.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Object;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

// A prefab made in the scene, far below the arena.
GameObject* Prop(const char* name)
{
    GameObject* prefab = GameObject::New(NewString(name));
    // Copies the field makes of these are named with "(Clone)" added, which is how Bosses tells
    // them from the objects made here.
    prefab->get_transform()->set_position(Vector3(0, -100, 0));
    return prefab;
}

// Puts one lift skill at the given level into a new manager's slot table and returns it for
// PlaceField. Radius, growth time and damage are the same at all three levels, so in these tests
// the level shows in the number of targets and in the field's objects.
LiftFieldUpgrade* MakeLiftSkill(int32_t level)
{
    GameObject* object = GameObject::New(NewString("Upgrade Manager"));
    UpgradeManager* manager = object->AddComponent<UpgradeManager>();
    manager->slotTable = Nuvra::Vorpex::New<UpgradeSlotTable>();
    LiftFieldUpgrade* lift = Nuvra::Vorpex::New<LiftFieldUpgrade>();
    manager->slotTable->liftFieldUpgrade = lift;
    lift->level = level;
    lift->radiusLevel1 = lift->radiusLevel2 = lift->radiusLevel3 = 4.0f;
    lift->growTimeLevel1 = lift->growTimeLevel2 = lift->growTimeLevel3 = 0.5f;
    lift->damageLevel1 = lift->damageLevel2 = lift->damageLevel3 = 30.0f;
    lift->maxTargetsLevel1 = 2;
    lift->maxTargetsLevel2 = 3;
    lift->maxTargetsLevel3 = 4;
    // Mode 0 goes at the burst, mode 1 a liftTime later. On a clock of 60 frames a second the
    // burst at frame 31 takes the visual, and the ring and the field follow 60 frames on, at 91.
    lift->fieldRemoval = 1;
    lift->visualRemoval = 0;
    lift->ringRemoval = 1;
    // The field comes from the real prefab, unlike the bare objects below. Crowd and Bosses read
    // entry 0 of its levelOneObjects and higherLevelObjects, so both lists must hold at least one
    // object.
    lift->fieldPrefab = NuvraEngine::Resources::Load<GameObject>(NewString("Upgrades/WorldObjects/LiftField"));
    lift->visualPrefab = Prop("Lift Visual");
    lift->ringPrefab = Prop("Lift Ring");
    lift->enemyLiftPrefab = Prop("Under Enemy");
    lift->bossLiftPrefab = Prop("Under Boss");
    lift->liftTime = 1.0f;
    lift->liftHeight = 3.0f;
    lift->bossEffectDelay = 0.2f;
    lift->bossVisualLife = 0.5f;
    // Half of liftTime, so there is a stretch in which a boss is up and held but not yet struck;
    // Bosses takes a sample there.
    lift->bossStrikeDelay = 0.5f;
    lift->startScale = Vector3(0.2f, 0.05f, 0.2f);
    return lift;
}

// The engine's own test for a live object: it turns false once the object is destroyed, while the
// pointer held here stays non-null.
bool Alive(Object* object) { return Object::op_Implicit(object); }

void Removals(GameArena& arena)
{
    FakeServices fakes;
    MakeArenaPlayer(arena);
    LiftFieldUpgrade* lift = MakeLiftSkill(1);
    // Made before the first frame, so that the field's start finds an active path core to ask; the
    // first trace reads the request while it is still pending.
    GameObject::New(NewString("Graphs"))->AddComponent<Waypath::WaypathCore>();
    LiftField* field = lift->PlaceField(Vector3(0, 0, 0));
    arena.StepFrames(1);
    Trace("started: visual %d, ring %d, graph updates asked %d", Alive(field->visual), Alive(field->ring),
          Waypath::WaypathCore::active->get_PendingUpdateCount());
    // Kept apart from the field, because the loop goes on testing both after the field itself is
    // gone.
    GameObject* visual = field->visual;
    GameObject* ring = field->ring;
    // Runs to frame 122, well past the last removal expected at 91, so that one coming late would
    // still show with its frame.
    for (int frame = 0; frame < 120; ++frame)
    {
        // Taken before the step, so each loss is traced once, in the frame it happens. The ring
        // and the field go in the same frame; the order of the tests below puts the ring first.
        const bool had[] = {Alive(visual), Alive(ring), Alive(field)};
        arena.StepFrames(1);
        if (had[0] && !Alive(visual))
            Trace("the visual is gone; burst %d, lifted %d", field->burst, field->lifted);
        if (had[1] && !Alive(ring))
            Trace("the ring is gone");
        if (had[2] && !Alive(field))
            Trace("the field is gone");
    }
}

TEST_F(CoreArenaTest, ALiftFieldWithNoEnemyInReachStillGoesByItsRemovalModes)
{
    const ArenaRun run = Run(&Removals);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
    const std::vector<std::string> expected = {
        "2 started: visual 1, ring 1, graph updates asked 1",
        // Grown after 0.5 s: nothing in reach, the visual goes at the burst,
        // the ring and the field a lift's time (1 s) later.
        "31 the visual is gone; burst 1, lifted 0",
        "91 the ring is gone",
        "91 the field is gone",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Reads the run category (1), the one Crowd resets, for any character (-1).
int32_t Stat(const char* id) { return ProgressTracker::ReadStatValue(NewString(id), 1, -1); }

// Goes by the hold effect on each enemy, not by the field's own count, so the two can be compared.
// Names come in crowd order, not in the order drawn.
std::string Lifted(const std::vector<EnemyCharacter*>& crowd)
{
    std::string names;
    for (EnemyCharacter* enemy : crowd)
        if (Alive(enemy) && enemy->FindTimedEffect(NewString(LiftField::kHoldName)) != nullptr)
            names += (names.empty() ? "" : " ") + Utf8(enemy->get_gameObject()->get_name());
    return names.empty() ? "none" : names;
}

void Crowd(GameArena& arena)
{
    FakeServices fakes;
    MakeArenaPlayer(arena);
    ProgressTracker* tracker = GameObject::New(NewString("Progress"))->AddComponent<ProgressTracker>();
    tracker->definitions->Add(Definition(LiftField::kLiftKillStat, kRun));
    tracker->ResetCategory(1);
    // The expected pair "A D" rests on this seed. Another random draw before the burst, or a
    // change in the order of the candidates, can give other names.
    NuvraEngine::Random::set_seed(1234);
    LiftFieldUpgrade* lift = MakeLiftSkill(1);
    std::vector<EnemyCharacter*> crowd;
    const char* names[] = {"A", "B", "C", "D", "E"};
    // The five stand at x = -2 to 2 and z = 1. The outermost are about 2.24 from the centre,
    // inside the radius of 4, so the level's limit of 2 decides how many are lifted, not the
    // reach.
    for (int at = 0; at < 5; ++at)
    {
        EnemyCharacter* enemy = MakeArenaEnemy(names[at], Vector3(static_cast<float>(at) - 2.0f, 0, 1), 0.4f, 50.0f);
        enemy->set_MaxHealth(50.0f);
        crowd.push_back(enemy);
    }
    // Hurt before the lift: its kill counts nothing.
    crowd[0]->health->current = 20.0f;
    LiftField* field = lift->PlaceField(Vector3(0, 0, 0));
    GameObject* levelOne = (*field->levelOneObjects)[0];
    GameObject* higher = (*field->higherLevelObjects)[0];
    arena.StepFrames(1);
    Trace("level 1: level-one objects %d, higher %d", levelOne->get_activeSelf(), higher->get_activeSelf());
    // Reaches frame 34, just after the burst at 0.5 s and well before the 1 s lift ends, so the
    // holds are still there to be read.
    arena.StepFrames(32);
    Trace("burst %d: lifted %d: %s", field->burst, field->lifted, Lifted(crowd).c_str());
    // Carries on to frame 104, past the end of the lift. D dies from a full 50 health although the
    // level's damage is 30, so that damage alone does not account for the kill.
    arena.StepFrames(70);
    int dead = 0;
    for (EnemyCharacter* enemy : crowd)
        dead += enemy->get_IsDead();
    Trace("after the lift: %d dead, lift kills %d", dead, Stat(LiftField::kLiftKillStat));
}

TEST_F(CoreArenaTest, ALiftBurstTakesTheLevelsNumberOfDistinctEnemies)
{
    const ArenaRun run = Run(&Crowd);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
    // Each line opens with the frame it was traced in, starting from 1: 1 + 1 = 2, + 32 = 34, + 70
    // = 104. Changing a StepFrames count shifts every later number.
    const std::vector<std::string> expected = {
        "2 level 1: level-one objects 1, higher 0",
        // Level 1 lifts two of the five, drawn on the seed.
        "34 burst 1: lifted 2: A D",
        // A was hurt before: only D's kill counts.
        "104 after the lift: 2 dead, lift kills 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void Bosses(GameArena& arena)
{
    FakeServices fakes;
    MakeArenaPlayer(arena);
    LiftFieldUpgrade* lift = MakeLiftSkill(2);
    EnemyCharacter* boss = MakeArenaEnemy("Boss", Vector3(0, 0, 1), 0.8f, 200.0f);
    // The kind in its settings is what makes an arena enemy a boss for the field. Vanishing keeps
    // its own kind and so takes the ordinary lift.
    boss->settings->kind = LiftField::kBossKind;
    boss->set_MaxHealth(200.0f);
    EnemyCharacter* doomed = MakeArenaEnemy("DoomedBoss", Vector3(20, 0, 1), 0.8f, 200.0f);
    doomed->settings->kind = LiftField::kBossKind;
    EnemyCharacter* vanishing = MakeArenaEnemy("Vanishing", Vector3(40, 0, 1), 0.4f, 50.0f);
    // The fields are 20 apart with a radius of 4, so each reaches just the one enemy in front of
    // it, below level 2's limit of 3.
    LiftField* field = lift->PlaceField(Vector3(0, 0, 0));
    LiftField* second = lift->PlaceField(Vector3(20, 0, 0));
    LiftField* third = lift->PlaceField(Vector3(40, 0, 0));
    arena.StepFrames(1);
    Trace("level 2: level-one objects %d, higher %d", (*field->levelOneObjects)[0]->get_activeSelf(),
          (*field->higherLevelObjects)[0]->get_activeSelf());
    arena.StepFrames(32);
    Trace("lifted %d %d %d; boss at %s", field->lifted, second->lifted, third->lifted,
          At(boss->get_transform()->get_position()).c_str());
    // Both go at frame 34, already lifted but before the strike is due, so their sequences must
    // carry on without a target. The check for an empty error list in the test covers this.
    Object::Destroy(doomed->get_gameObject());
    Object::Destroy(vanishing->get_gameObject());
    // Frame 54 is about 0.4 s after the burst: the boss is near the full height of 3, but the
    // strike at 0.5 s has not come, so its health is still 200.
    arena.StepFrames(20);
    Trace("boss at %s, health %g, held %d", At(boss->get_transform()->get_position()).c_str(), boss->health->current,
          boss->FindTimedEffect(NewString(LiftField::kHoldName)) != nullptr);
    // Another second takes it past both the strike (200 - 30 = 170) and the end of the lift.
    arena.StepFrames(60);
    Trace("boss set down at %s, health %g, held %d, stunned %d, dead %d", At(boss->get_transform()->get_position()).c_str(),
          boss->health->current, boss->FindTimedEffect(NewString(LiftField::kHoldName)) != nullptr,
          boss->FindTimedEffect(NewString(LiftField::kStunName)) != nullptr, boss->get_IsDead());
    // Vanishing was the one ordinary enemy here, so a copy found now would be its visual left
    // behind. The prefab "Under Enemy" is still in the scene but does not match this name.
    Trace("lift visuals left under ordinary enemies: %d", Alive(GameObject::Find(NewString("Under Enemy(Clone)"))));
}

TEST_F(CoreArenaTest, ABossIsStruckAndSetDownUnlessItWasDestroyed)
{
    const ArenaRun run = Run(&Bosses);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
    const std::vector<std::string> expected = {
        "2 level 2: level-one objects 0, higher 1",
        "34 lifted 1 1 1; boss at 0.00 0.57 1.00",
        // Still held before its strike (0.5 s after the lift began).
        "54 boss at 0.00 2.84 1.00, health 200, held 1",
        // Struck for 30, set down where it stood, hold and stun ended; the
        // destroyed boss and enemy ended their sequences without a word.
        "114 boss set down at 0.00 0.00 1.00, health 170, held 0, stunned 0, dead 0",
        "114 lift visuals left under ordinary enemies: 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
