// The small companions of upgrade-made creatures in the running arena: the
// raised ally's variants, upgraded parts, weapon and what it leaves behind;
// a creature part dying with its parent; a marker picked up by the player;
// a shot that reports each kill once; and self-destruction in the player's
// time.

#include "Tests/Game/World/Upgrades/UpgradeObjectsArena.h"

#include "Game/Combat/Skills/Launched/SummonPodSkill.h"
#include "Game/World/PickupMarker.h"
#include "Game/World/SummonedAlly.h"
#include "Game/Enemies/Behaviours/BehaviourTuning.h"
#include "Game/Enemies/Behaviours/EnemyBehaviour.h"
#include "Game/Enemies/Character/EnemyDeathSettings.h"
#include "Game/Enemies/Character/EnemySettings.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/World/Behaviours/PlayerTimeSelfDestruct.h"
#include "Game/World/Pool/EffectSpawner.h"
#include "Game/World/Upgrades/KillReportingProjectile.h"
#include "Game/World/Upgrades/LinkedCreaturePart.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>
#include <vector>

namespace Game::Testing
{
// A launching skill that traces the kills its shots report.
class KillCountingSkill : public LeveledUpgrade
{
    VORPEX_CLASS(KillCountingSkill, LeveledUpgrade)
public:
    void ReportKill(NuvraEngine::Vector3 position) override { Trace("kill reported at %s", At(position).c_str()); }
};

namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Object;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;
using GameObjectList = System::Collections::Generic::List<GameObject*>;

void RegisterProbes()
{
    RegisterArenaScripts();
    KillCountingSkill::VorpexClass();
}

GameObjectList* Parts(const char* stem, int count)
{
    auto* list = Nuvra::Vorpex::New<GameObjectList>();
    for (int at = 0; at < count; ++at)
    {
        GameObject* part = GameObject::New(NewString((std::string(stem) + std::to_string(at)).c_str()));
        part->SetActive(false);
        list->Add(part);
    }
    return list;
}

// "0 1 0": which entries are active.
std::string Shown(GameObjectList* list)
{
    std::string text;
    for (int32_t at = 0; at < list->GetCount(); ++at)
        text += std::string(at == 0 ? "" : " ") + ((*list)[at]->get_activeSelf() ? "1" : "0");
    return text.empty() ? "none" : text;
}

void Allies(GameArena& arena)
{
    FakeServices fakes;
    MakeArenaPlayer(arena);
    NuvraEngine::Random::set_seed(178);
    GameObject* shotPrefab = GameObject::New(NewString("AllyShot"));
    shotPrefab->AddComponent<NuvraEngine::Rigidbody>()->set_useGravity(false);
    Projectile* shot = shotPrefab->AddComponent<Projectile>();
    shot->data = ProjectileBasicData(1, false, false, false, false, false, 3.0f, 2.0f);
    shotPrefab->SetActive(false);
    GameObject* leftBehind = GameObject::New(NewString("LeftBehind"));
    leftBehind->SetActive(false);
    const struct
    {
        int32_t level;
        int variantsA;
        int variantsB;
    } cases[] = {{1, 0, 3}, {2, 1, 0}, {3, 4, 1}};
    for (const auto& c : cases)
    {
        EnemyCharacter* creature = MakeArenaEnemy("Ally", Vector3(0, 0, 10), 0.5f, 50.0f);
        EnemyBehaviour* weapon = creature->get_gameObject()->AddComponent<EnemyBehaviour>();
        weapon->movement = Nuvra::Vorpex::New<EnemyMoveTuning>();
        weapon->movement->projectilePrefab = shotPrefab;
        SummonedAlly* ally = creature->get_gameObject()->AddComponent<SummonedAlly>();
        ally->weaponHolder = weapon;
        ally->leftBehindPrefab = leftBehind;
        ally->variantsA = Parts("A", c.variantsA);
        ally->variantsB = Parts("B", c.variantsB);
        ally->optionalParts = Parts("Optional", 2);
        SummonPodSkill* skill = Nuvra::Vorpex::New<SummonPodSkill>();
        skill->level = c.level;
        skill->allyDamageLevel1 = 4.4f;
        skill->allyDamageLevel2 = 6.5f;
        skill->allyDamageLevel3 = 9.0f;
        skill->allyHeavy = true;
        ally->Initialise(skill);
        Trace("level %d: variants A %s, B %s, optional %s; weapon damage %d heavy %d; leaves behind %d", c.level,
              Shown(ally->variantsA).c_str(), Shown(ally->variantsB).c_str(), Shown(ally->optionalParts).c_str(),
              shot->data.GetDamage(), shot->data.heavy, creature->death->corpsePrefab == leftBehind);
        Object::Destroy(creature->get_gameObject());
    }
}

TEST_F(CoreArenaTest, ARaisedAllyShowsOneVariantOfEachSetItsUpgradedPartsAndArmsItsWeapon)
{
    const ArenaRun run = Run(&Allies);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        // One entry of each set shown (the only one of a set of one, none of
        // an empty set); the optional parts from level 2; the level's damage
        // rounded half to even (6.5 -> 6) with the hit flags; the left-behind
        // prefab handed to the creature.
        "1 level 1: variants A none, B 0 1 0, optional 0 0; weapon damage 4 heavy 1; leaves behind 1",
        "1 level 2: variants A 1, B none, optional 1 1; weapon damage 6 heavy 1; leaves behind 1",
        "1 level 3: variants A 0 1 0 0, B 1, optional 1 1; weapon damage 9 heavy 1; leaves behind 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void Parts(GameArena& arena)
{
    FakeServices fakes;
    PlayerCharacter* player = MakeArenaPlayer(arena);
    GameObject* effect = GameObject::New(NewString("PartDeath"));
    effect->SetActive(false);

    // A parent whose root carries the part tracker, and a part linked to it.
    EnemyCharacter* parent = MakeArenaEnemy("Parent", Vector3(0, 0, 10), 1.0f, 100.0f);
    EnemyBehaviour* parentBehaviour = parent->get_gameObject()->AddComponent<EnemyBehaviour>();
    CreaturePartTracker* tracker = parent->get_gameObject()->AddComponent<CreaturePartTracker>();
    tracker->character = parent;
    EnemyCharacter* limb = MakeArenaEnemy("Limb", Vector3(2, 0, 10), 0.5f, 100.0f);
    tracker->parts->Add(limb);
    LinkedCreaturePart* part = limb->get_gameObject()->AddComponent<LinkedCreaturePart>();
    part->parentBehaviour = parentBehaviour;
    part->character = limb;
    part->deathEffect = effect;
    part->deathEffectLifetime = 2.0f;
    NuvraEngine::Collider* collider = limb->get_gameObject()->GetComponent<NuvraEngine::Collider>();
    arena.StepFrames(5);
    Trace("parent alive: part %d, collider %d, released %d, parts %d", Object::op_Implicit(part),
          collider->get_enabled(), limb->get_Released(), tracker->parts->GetCount());
    parent->isDead = true;
    arena.StepFrames(1);
    Trace("parent died: part %d, collider %d, released %d, effects %d", Object::op_Implicit(part),
          collider->get_enabled(), limb->get_Released(),
          Object::op_Implicit(GameObject::Find(NewString("PartDeath(Clone)"))));
    arena.StepFrames(11);
    Trace("0.18 s later: part %d", Object::op_Implicit(part));
    arena.StepFrames(2);
    Trace("0.22 s later: part %d, left the parent's parts %d", Object::op_Implicit(part),
          tracker->parts->GetCount() == 0);

    // The marker goes when the player touches it, not for anything else.
    PickupMarker* marker = GameObject::New(NewString("Marker"))->AddComponent<PickupMarker>();
    marker->OnTriggerEnter(collider);
    arena.StepFrames(1);
    Trace("touched by a creature: marker %d", Object::op_Implicit(marker));
    // The arena's player has no body of its own: a box stands in for it.
    marker->OnTriggerEnter(player->get_gameObject()->AddComponent<NuvraEngine::BoxCollider>());
    arena.StepFrames(1);
    Trace("touched by the player: marker %d", Object::op_Implicit(marker));
}

TEST_F(CoreArenaTest, ALinkedPartDiesWithItsParentAndAMarkerGoesWithThePlayersTouch)
{
    const ArenaRun run = Run(&Parts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "6 parent alive: part 1, collider 1, released 0, parts 1",
        // In the frame the parent died: the effect, the release, the collider off.
        "7 parent died: part 1, collider 0, released 1, effects 1",
        "18 0.18 s later: part 1",
        // Gone after 0.2 s, and out of its parent's list with it.
        "20 0.22 s later: part 0, left the parent's parts 1",
        "21 touched by a creature: marker 1",
        "22 touched by the player: marker 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void Kills(GameArena& arena)
{
    FakeServices fakes;
    MakeArenaPlayer(arena);
    EnemyCharacter* weak = MakeArenaEnemy("Weak", Vector3(1, 0, 7), 0.5f, 5.0f);
    EnemyCharacter* strong = MakeArenaEnemy("Strong", Vector3(-1, 0, 7), 0.5f, 50.0f);
    GameObject* object = GameObject::New(NewString("Shot"));
    object->AddComponent<NuvraEngine::Rigidbody>()->set_useGravity(false);
    KillReportingProjectile* shot = object->AddComponent<KillReportingProjectile>();
    shot->Launch(Nuvra::Vorpex::New<KillCountingSkill>(), ProjectileBasicData(10, false, false, false, false, false,
                                                                              1.0f, 1.0f));
    arena.StepFrames(1);
    for (EnemyCharacter* enemy : {strong, weak, weak})
        Trace("hit %s: taken %d", Utf8(enemy->get_gameObject()->get_name()).c_str(),
              shot->HitEnemy(enemy, 10, 0.0f, 0.0f, 0.0f));
}

TEST_F(CoreArenaTest, AKillReportingShotTellsItsSkillOncePerKill)
{
    const ArenaRun run = Run(&Kills, &RegisterProbes);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 hit Strong: taken 1",
        // The kill is reported (at the body) inside the hit that made it.
        "2 kill reported at 1.00 0.00 7.00",
        "2 hit Weak: taken 1",
        // A dead enemy takes no hit and reports no second kill.
        "2 hit Weak: taken 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void SelfDestructs(GameArena& arena)
{
    FakeServices fakes;
    PlayerCharacter* player = MakeArenaPlayer(arena);
    const struct
    {
        float factor;
        float lifetime;
    } cases[] = {{1.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.25f}, {1.0f, 0.25f}};
    for (const auto& c : cases)
    {
        HoldPlayerTime(player, c.factor);
        PlayerTimeSelfDestruct* timed = GameObject::New(NewString("Timed"))->AddComponent<PlayerTimeSelfDestruct>();
        timed->lifetime = c.lifetime;
        int frames = 0;
        while (Object::op_Implicit(timed) && frames < 60)
        {
            arena.StepFrames(1);
            ++frames;
        }
        Trace("factor %g, lifetime %g: gone after %d frames%s", c.factor, c.lifetime, frames,
              Object::op_Implicit(timed) ? " (still there)" : "");
        if (Object::op_Implicit(timed))
            Object::Destroy(timed->get_gameObject());
    }
}

TEST_F(CoreArenaTest, ASelfDestructCountsItsLifetimeInThePlayersTime)
{
    const ArenaRun run = Run(&SelfDestructs);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        // Lifetime 0 goes in the first frame the player's time moves, never
        // while it stands; 0.25 s of player time is 30 frames at half speed.
        "2 factor 1, lifetime 0: gone after 1 frames",
        "62 factor 0, lifetime 0: gone after 60 frames (still there)",
        "93 factor 0.5, lifetime 0.25: gone after 31 frames",
        "109 factor 1, lifetime 0.25: gone after 16 frames",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing

VORPEX_BEGIN_CLASS(Game::Testing::KillCountingSkill, "Game", "ArenaKillCountingSkill", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()
