// The harvest projectile in the running arena: configured from its
// upgrade's level, a hit the enemy does not take, a hit it survives and a
// kill with their drops and effects, the upgraded kill effect at level 3,
// the bonus chance at its ends, the leveling character's reward factor and
// the rewards held back in launch mode 0.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Progression/ProgressArena.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Core/Singletons/OrderedMap.h"
#include "Game/World/HarvestProjectile.h"
#include "Game/Enemies/Character/EnemySettings.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/Characters/Leveling/LevelingCharacter.h"
#include "Game/Player/Characters/Leveling/LevelingWeaponSet.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Stats/ProgressStatDefinition.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Upgrades/HarvestUpgrade.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <map>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

// One key for three places: the projectile's kill statistic, the definition given to the tracker
// and the lookup in the trace. They must name the same statistic, or the kill count printed for
// each hit would not be the one the projectile raises.
constexpr const char* kKills = "harvestKills";

// Character 3 a leveling character, the others plain.
PlayerCharacter* AddCharacter(GameObject* body, int32_t index)
{
    if (index != 3)
        return body->AddComponent<PlayerCharacter>();
    // The body is switched off while the component is added and its transform and both weapon sets
    // are filled in, so the character first becomes active with those fields in place. Switching
    // it back on has to stay the last step.
    body->SetActive(false);
    auto* leveling = body->AddComponent<LevelingCharacter>();
    leveling->bodyTransform = body->get_transform();
    leveling->streamWeaponSet = Nuvra::Vorpex::New<LevelingWeaponSet>();
    leveling->chargedWeaponSet = Nuvra::Vorpex::New<WeaponSet>();
    body->SetActive(true);
    return leveling;
}

// Makes the object a projectile clones when it places an effect; the clone shows up in the trace
// as "Hit Spark(Clone)". The template itself is parked 50 units below the origin, away from the
// enemies at x = 200.
GameObject* Effect(const char* name)
{
    GameObject* effect = GameObject::New(NewString(name));
    effect->get_transform()->set_position(Vector3(0.0f, -50.0f, 0.0f));
    return effect;
}

// The settings and health objects are written straight after AddComponent, so the component must
// have created them by then. Each call adds a fresh enemy at the same spot, and earlier ones are
// not removed; the hits are unaffected because HitEnemy is handed its enemy directly.
EnemyCharacter* AddEnemy(float health)
{
    GameObject* object = GameObject::New(NewString("Enemy"));
    object->get_transform()->set_position(Vector3(200.0f, 0.0f, 0.0f));
    EnemyCharacter* enemy = object->AddComponent<EnemyCharacter>();
    enemy->settings->root = object;
    enemy->bodyTransform = object->get_transform();
    enemy->radius = 0.5f;
    enemy->health->current = health;
    return enemy;
}

// The values differ from one another so that the trace shows which field was used: damage 10, 15
// or 20 tells the level, and a reward of 1.50 or 0.50 tells which factor was taken.
HarvestUpgrade* MakeUpgrade(int32_t level)
{
    auto* upgrade = Nuvra::Vorpex::New<HarvestUpgrade>();
    upgrade->level = level;
    upgrade->levelDamage1 = 10;
    upgrade->levelDamage2 = 15;
    upgrade->levelDamage3 = 20;
    upgrade->hitFlagA = true;
    upgrade->projectileSpeed = 9.0f;
    // The four drop counts are all different, 2 and 3 here and 1 and 4 on the projectile. A
    // survived hit shows 2 and 1, a kill 4 and 3, so a mixed-up pair would change the expected
    // text.
    upgrade->hitDrops = 2;
    upgrade->killDrops = 3;
    upgrade->rewardFactor = 1.5f;
    upgrade->rewardFactorLeveling = 0.5f;
    // The level from which the bonus chance applies: a level 1 projectile ends up with chance 0,
    // levels 2 and 3 with the full 100.
    upgrade->bonusLevel = 2;
    upgrade->bonusChance = 100.0f;
    return upgrade;
}

HarvestProjectile* MakeProjectile(int32_t level)
{
    GameObject* object = GameObject::New(NewString("Harvest"));
    // A projectile needs its body to fly.
    object->AddComponent<NuvraEngine::Rigidbody>()->set_useGravity(false);
    HarvestProjectile* projectile = object->AddComponent<HarvestProjectile>();
    projectile->killDropsA = 4;
    projectile->hitDropsB = 1;
    projectile->hitEffect = Effect("Hit Spark");
    projectile->hitEffectLifetime = 1.0f;
    projectile->killEffect = Effect("Kill Burst");
    projectile->upgradedKillEffect = Effect("Big Burst");
    projectile->killEffectLifetime = 2.0f;
    projectile->killStatistic = NewString(kKills);
    // Configure takes damage, speed and bonus chance from the upgrade, so a caller that wants
    // another bonus chance must set it after this function returns.
    projectile->Configure(MakeUpgrade(level));
    return projectile;
}

// The spawns since the mark, counted: "drop 3 x2, reward 1.50".
std::string Spawns(FakeServices& fakes, size_t mark)
{
    std::vector<std::pair<std::string, int>> counted;
    for (size_t index = mark; index < fakes.m_Combat.m_Spawns.size(); ++index)
    {
        const std::string& spawn = fakes.m_Combat.m_Spawns[index];
        // Only neighbours with equal text are merged, which keeps the order of spawning visible:
        // a, a, b, a would read "a x2, b, a".
        if (!counted.empty() && counted.back().first == spawn)
            ++counted.back().second;
        else
            counted.emplace_back(spawn, 1);
    }
    std::string text;
    for (const auto& [spawn, count] : counted)
        text += (text.empty() ? "" : ", ") + spawn + (count > 1 ? " x" + std::to_string(count) : "");
    return text.empty() ? "nothing" : text;
}

// The children of the enemy's root from `from` on: what a hit placed
// after the enemy's own.
std::string Children(EnemyCharacter* enemy, int32_t from)
{
    NuvraEngine::Transform* root = enemy->GetRootTransform();
    std::string names;
    for (int32_t index = from; index < root->get_childCount(); ++index)
        names += (names.empty() ? "" : " ") + Utf8(root->GetChild(index)->get_gameObject()->get_name());
    return names.empty() ? "none" : names;
}

// The scenario body that the test runs inside the arena. It sets up services, core and statistics
// once, then every later block reuses them, so spawns and kill counts pile up and each check has
// to measure from its own mark.
void Harvest(GameArena& arena)
{
    FakeServices fakes;
    // The hook is set before MakeCore so that it is already in place for the characters made
    // during set-up.
    fakes.m_Progression.m_AddCharacter = &AddCharacter;
    GameObject::New(NewString("Input"))->AddComponent<InputController>();
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    arena.StepFrames(1);
    ProgressTracker* tracker = GameObject::New(NewString("Progress"))->AddComponent<ProgressTracker>();
    tracker->definitions->Add(Definition(kKills, kRun));
    tracker->ResetCategory(1);
    // Any reward or bonus below depends on this mode; the last block switches to 0 to show both
    // withheld.
    GameFlowController::get_Instance()->launchMode = 2;

    for (int32_t level : {1, 2, 3})
    {
        HarvestProjectile* projectile = MakeProjectile(level);
        Trace("level %d: damage %d, speed %.1f, bonus chance %.0f", level, projectile->data.GetDamage(),
              projectile->data.GetSpeed(), projectile->bonusDropChance);
    }

    // Every row is hit for 10 whatever its level, so health 30 leaves 20 and health 5 is a kill
    // that ends at 0, not -5. The dead row keeps 30 health to show that the flag alone makes the
    // enemy refuse the hit.
    const struct
    {
        const char* m_What;
        int32_t m_Level;
        float m_Health;
        bool m_Dead;
    } hits[] = {
        {"dead enemy", 1, 30.0f, true}, {"survived", 1, 30.0f, false}, {"kill at 1", 1, 5.0f, false},
        {"kill at 2", 2, 5.0f, false},  {"kill at 3", 3, 5.0f, false},
    };
    for (const auto& hit : hits)
    {
        HarvestProjectile* projectile = MakeProjectile(hit.m_Level);
        EnemyCharacter* enemy = AddEnemy(hit.m_Health);
        enemy->isDead = hit.m_Dead;
        // Both baselines are taken before the hit, since the spawn list still holds earlier rows
        // and the enemy may already have children of its own.
        const size_t mark = fakes.m_Combat.m_Spawns.size();
        const int32_t ownChildren = enemy->GetRootTransform()->get_childCount();
        const bool taken = projectile->HitEnemy(enemy, 10, 0.0f, 0.0f, 0.0f);
        // The kill count runs on across the rows: 0 for the first two, then 1, 2 and 3.
        Trace("%s: taken %d, dealt %.0f, health %.0f; %s; effect %s; kills %d", hit.m_What, taken,
              projectile->damageDealt, enemy->health->current, Spawns(fakes, mark).c_str(),
              Children(enemy, ownChildren).c_str(), ProgressTracker::ReadStatValue(NewString(kKills), 1, -1));
    }

    // The bonus chance at its ends, over many kills.
    for (float chance : {0.0f, 100.0f, 150.0f})
    {
        int bonuses = 0;
        for (int kill = 0; kill < 40; ++kill)
        {
            HarvestProjectile* projectile = MakeProjectile(3);
            // Overrides the 100 that level 3 configured. Chances of 0 and 100 leave nothing to
            // luck, so the totals are exact without a seed, and 150 must act like 100.
            projectile->bonusDropChance = chance;
            const size_t mark = fakes.m_Combat.m_Spawns.size();
            projectile->HitEnemy(AddEnemy(1.0f), 10, 0.0f, 0.0f, 0.0f);
            // Counts kills that gave a bonus, at most one each, by looking for the word in the
            // joined text.
            bonuses += Spawns(fakes, mark).find("bonus") != std::string::npos ? 1 : 0;
        }
        Trace("chance %.0f: %d bonuses in 40 kills", chance, bonuses);
    }

    EntityRegistry::get_Instance()->set_SelectedCharacter(3);
    size_t mark = fakes.m_Combat.m_Spawns.size();
    MakeProjectile(3)->HitEnemy(AddEnemy(1.0f), 10, 0.0f, 0.0f, 0.0f);
    Trace("leveling kill: %s", Spawns(fakes, mark).c_str());
    // Back to a plain character, so the next kill differs from the level 3 row above only in its
    // launch mode.
    EntityRegistry::get_Instance()->set_SelectedCharacter(0);

    GameFlowController::get_Instance()->launchMode = 0;
    mark = fakes.m_Combat.m_Spawns.size();
    MakeProjectile(3)->HitEnemy(AddEnemy(1.0f), 10, 0.0f, 0.0f, 0.0f);
    Trace("launch mode 0 kill: %s", Spawns(fakes, mark).c_str());
    EntityRegistry::get_Instance()->get_Players()->Get(3)->get_gameObject()->SetActive(false);
}

// The whole trace is compared, so order and number of lines matter as well as their text. Each
// line starts with its frame, which is 1 throughout because the scenario steps a single frame
// before its first trace; stepping again in between would change the prefix of the lines after it.
TEST_F(CoreArenaTest,
       HarvestHitsDropByWhetherTheyKillTheLevelPicksTheEffectAndTheBonusAndRewardFollowTheirRules)
{
    const ArenaRun run = Run(&Harvest);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 level 1: damage 10, speed 9.0, bonus chance 0",
        "1 level 2: damage 15, speed 9.0, bonus chance 100",
        "1 level 3: damage 20, speed 9.0, bonus chance 100",
        "1 dead enemy: taken 0, dealt 0, health 30; nothing; effect none; kills 0",
        "1 survived: taken 1, dealt 10, health 20; drop 3 x2, drop 24; effect Hit Spark(Clone); kills 0",
        "1 kill at 1: taken 1, dealt 10, health 0; drop 3 x4, drop 24 x3, reward 1.50; effect Kill "
        "Burst(Clone); "
        "kills 1",
        "1 kill at 2: taken 1, dealt 10, health 0; drop 3 x4, drop 24 x3, reward 1.50, bonus; effect Kill "
        "Burst(Clone); kills 2",
        "1 kill at 3: taken 1, dealt 10, health 0; drop 3 x4, drop 24 x3, reward 1.50, bonus; effect Big "
        "Burst(Clone); kills 3",
        "1 chance 0: 0 bonuses in 40 kills",
        "1 chance 100: 40 bonuses in 40 kills",
        "1 chance 150: 40 bonuses in 40 kills",
        // Smaller than the plain factor, and still the one taken.
        "1 leveling kill: drop 3 x4, drop 24 x3, reward 0.50, bonus",
        "1 launch mode 0 kill: drop 3 x4, drop 24 x3",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}
} // namespace
} // namespace Game::Testing
