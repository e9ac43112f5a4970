// The game's own prefabs of the attraction field and the summoned ally, in
// the game's main scene: each loads, is placed by its upgrade and does its
// work on an enemy there.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/World/AttractionField.h"
#include "Game/World/SummonedAlly.h"
#include "Game/Enemies/Behaviours/EnemyBehaviour.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Progression/Upgrades/AttractionFieldUpgrade.h"
#include "Game/Progression/Upgrades/SummonedAllyUpgrade.h"
#include "Game/World/HarvestProjectile.h"
#include "Game/Player/Characters/AutoAimSettings.h"
#include "Game/Player/Characters/Leveling/LevelingCharacter.h"
#include "Game/Player/Characters/Leveling/LevelingWeaponSet.h"
#include "Game/Player/Characters/Overcharge/OverchargeCharacter.h"
#include "Game/Player/Characters/Overcharge/OverchargeWeaponSet.h"
#include "Game/Progression/Upgrades/HarvestUpgrade.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/Resources.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

// Runs scenarios in an arena loaded from the game's own built content and compares the lines they
// trace with an expected list. The content bundle is built once for the suite, shared by its tests
// through a static pointer and deleted at the end; a failed build stops each test before its body.
// One scenario places a field and then an ally near a hand-made enemy and reads their state after
// set numbers of frames. The other fires a harvest shot at two levels, then reads aim settings
// straight from the character prefabs. A scenario returns early when a needed object is null, so
// the shortened trace fails the comparison.
class PlacedObjectPrefabTests : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_Bundle = new ArenaBundle(NUVRA_GAME_CONTENT, "placed-main"); }
    static void TearDownTestSuite()
    {
        delete s_Bundle;
        s_Bundle = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(s_Bundle->IsBuilt()) << "the data writer could not build the game's content"; }

    inline static ArenaBundle* s_Bundle = nullptr;
};

System::ArrayOf<float>* Levels(float one, float two, float three)
{
    auto* values = Nuvra::Vorpex::NewArray<float>(3);
    (*values)[0] = one;
    (*values)[1] = two;
    (*values)[2] = three;
    return values;
}

// Builds a bare enemy in code instead of from a prefab, so its root and body transform are wired
// by hand to the one object. The registry instance is used unchecked, so it must exist by then;
// both scenarios step a frame of the main scene first.
EnemyCharacter* AddEnemy(const char* name, Vector3 at)
{
    GameObject* object = GameObject::New(NewString(name));
    object->get_transform()->set_position(at);
    EnemyCharacter* enemy = object->AddComponent<EnemyCharacter>();
    enemy->settings->root = object;
    enemy->bodyTransform = object->get_transform();
    enemy->radius = 0.5f;
    enemy->health->current = 30.0f;
    EntityRegistry::get_Instance()->AddEnemy(enemy);
    return enemy;
}

void Placed(GameArena& arena)
{
    arena.StepFrames(1);
    // The target stands 4 units from the field's centre at x 50, inside even the smallest radius
    // given below, 6.
    EnemyCharacter* enemy = AddEnemy("Target", Vector3(54.0f, 0.0f, 50.0f));

    auto* fieldUpgrade = Nuvra::Vorpex::New<AttractionFieldUpgrade>();
    fieldUpgrade->level = 1;
    fieldUpgrade->durations = Levels(3.0f, 4.0f, 5.0f);
    fieldUpgrade->radii = Levels(6.0f, 7.0f, 8.0f);
    fieldUpgrade->damages = Levels(5.0f, 8.0f, 12.0f);
    fieldUpgrade->pullSpeed = 3.0f;
    fieldUpgrade->coreRadius = 1.0f;
    fieldUpgrade->stationaryCoreRadius = 2.0f;
    fieldUpgrade->projectileLevel = 3;
    fieldUpgrade->fieldPrefab = NuvraEngine::Resources::Load<GameObject>(NewString("World/AttractionField"));
    AttractionField* field = fieldUpgrade->Place(Vector3(50.0f, 0.0f, 50.0f));
    Trace("field placed %d, capture delay %.1f", field != nullptr, field != nullptr ? field->captureDelay : -1.0f);
    if (field == nullptr)
        return;
    // Its capture delay of 0.2 s, then the pull at 3 units a second.
    arena.StepFrames(30);
    // Thirty frames are half a second. Less the 0.2 s delay, about 0.3 s of pull at 3 units a
    // second moves the target some 0.9 units, from x 54 to about 53.1, so the 53.9 limit leaves
    // room for a few frames' difference.
    Trace("after half a second: held %d, target moved in %d", field->get_EnemyCount(),
          enemy->get_transform()->get_position().x < 53.9f);

    auto* allyUpgrade = Nuvra::Vorpex::New<SummonedAllyUpgrade>();
    allyUpgrade->level = 2;
    allyUpgrade->duration = 5.0f;
    allyUpgrade->allyPrefab = NuvraEngine::Resources::Load<GameObject>(NewString("World/SummonedAlly"));
    SummonedAlly* ally = allyUpgrade->Place(Vector3(56.0f, 0.0f, 50.0f));
    Trace("ally placed %d", ally != nullptr);
    if (ally == nullptr)
        return;
    // The scenario gives the upgrade only a level, a duration and a prefab, so the expected damage
    // of 14 is not a number set here and changes with the content or the ally's code.
    Trace("ally at level 2: damage %.0f, base part shown %d, upgraded part shown %d, main behaviour %s",
          ally->hit.damage, ally->baseLevelPart->get_activeSelf(), ally->upgradedPart->get_activeSelf(),
          ally->primaryBehaviour == ally->attackBehaviour ? "the attack" : "its own");
    // The target and the engaged flag are read only after the ally has had a frame to run.
    arena.StepFrames(1);
    Trace("ally's target %s, engaged %d", ally->target == enemy ? "Target" : "another", ally->engaged);
}

TEST_F(PlacedObjectPrefabTests, TheFieldAndTheAllyPrefabsArePlacedByTheirUpgradesAndWorkInTheMainScene)
{
    const ArenaRun run = GameArena::Run(s_Bundle->GetPath(), &Placed);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Each line starts with the frame it was traced on: 1 after the first step, 31 after thirty
    // more, 32 after the ally's frame.
    const std::vector<std::string> expected = {
        "1 field placed 1, capture delay 0.2",
        "31 after half a second: held 1, target moved in 1",
        "31 ally placed 1",
        "31 ally at level 2: damage 14, base part shown 0, upgraded part shown 1, main behaviour its own",
        "32 ally's target Target, engaged 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// The newest child of the enemy's root: the hit places its effect last
// (the enemy's own bars come first).
std::string EffectOn(EnemyCharacter* enemy)
{
    NuvraEngine::Transform* root = enemy->GetRootTransform();
    const int32_t count = root->get_childCount();
    // Children are indexed in order, so the last index is the newest; a root without children
    // gives "none" instead of asking for index -1.
    return count > 0 ? Utf8(root->GetChild(count - 1)->get_gameObject()->get_name()) : "none";
}

void HarvestAndAim(GameArena& arena)
{
    arena.StepFrames(1);
    GameObject* prefab = NuvraEngine::Resources::Load<GameObject>(NewString("World/HarvestProjectile"));
    // Levels 1 and 3 have different damages, 12 and 30, and different kill effects, so a wrong
    // level choice shows in the trace.
    for (int32_t level : {1, 3})
    {
        auto* upgrade = Nuvra::Vorpex::New<HarvestUpgrade>();
        upgrade->level = level;
        upgrade->levelDamage1 = 12;
        upgrade->levelDamage3 = 30;
        upgrade->killDrops = 2;
        upgrade->projectilePrefab = prefab;
        HarvestProjectile* shot = upgrade->Fire();
        Trace("level %d fired %d", level, shot != nullptr);
        if (shot == nullptr)
            return;
        EnemyCharacter* enemy = AddEnemy("Harvested", Vector3(60.0f, 0.0f, 50.0f));
        // Lowered from the 30 that AddEnemy sets: the 12 damage of level 1 would leave 18 health,
        // and the kill's drops and effect could not be checked.
        enemy->health->current = 5.0f;
        // The hit is made by a direct call with the shot's own damage, so no flight or collision
        // is needed and no frame passes.
        const bool taken = shot->HitEnemy(enemy, shot->data.GetDamage(), 0.0f, 0.0f, 0.0f);
        Trace("level %d kill: taken %d, dealt %.0f, drops %d + %d, effect %s", level, taken, shot->damageDealt,
              shot->killDropsA, shot->killDropsB, EffectOn(enemy).c_str());
    }
    // The aim settings characters 1 and 3 carry.
    GameObject* one = NuvraEngine::Resources::Load<GameObject>(NewString("Characters/Character1"));
    GameObject* three = NuvraEngine::Resources::Load<GameObject>(NewString("Characters/Character3"));
    // Read from the loaded prefab itself, without placing a character. The prefab must carry this
    // component and its weapon set; a missing prefab or missing aim settings is traced as 0 within
    // 0 degrees.
    AutoAimSettings* cone = one != nullptr ? one->GetComponent<OverchargeCharacter>()->stageWeaponSet->autoAim : nullptr;
    AutoAimSettings* lock = three != nullptr ? three->GetComponent<LevelingCharacter>()->streamWeaponSet->autoAim : nullptr;
    Trace("character 1 assist %d within %.0f degrees, character 3 lock-on %d within %.0f degrees",
          cone != nullptr && cone->enabled, cone != nullptr ? cone->maxAngle : 0.0f, lock != nullptr && lock->enabled,
          lock != nullptr ? lock->maxAngle : 0.0f);
}

TEST_F(PlacedObjectPrefabTests, TheHarvestPrefabKillsWithItsLevelsEffectAndCharactersOneAndThreeCarryTheirAimSettings)
{
    const ArenaRun run = GameArena::Run(s_Bundle->GetPath(), &HarvestAndAim);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // All lines carry frame 1 because the scenario steps only once. The damage dealt is the full
    // 12 or 30, not cut to the 5 health left, and a killDrops of 2 is expected as 4 and 2 in the
    // two drop counts.
    const std::vector<std::string> expected = {
        "1 level 1 fired 1",
        "1 level 1 kill: taken 1, dealt 12, drops 4 + 2, effect Harvest Kill Burst(Clone)",
        "1 level 3 fired 1",
        "1 level 3 kill: taken 1, dealt 30, drops 4 + 2, effect Harvest Upgraded Kill Burst(Clone)",
        "1 character 1 assist 1 within 60 degrees, character 3 lock-on 1 within 30 degrees",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
