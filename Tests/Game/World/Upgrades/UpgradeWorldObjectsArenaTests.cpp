// The "upgrades" arena: five stand-in enemies and two props on a seed, with
// a zone, a marker, a thrown weapon and a lift field from their test
// prefabs at work among them at once. Every frame the trace tells what
// changed: each hit (health), each effect that came or went, each kill,
// the lift-kill statistic, and each object's removal.

#include "Tests/Game/Progression/ProgressArena.h"
#include "Tests/Game/World/Upgrades/UpgradeObjectsArena.h"

#include "Game/Combat/Area/PropHitReceiver.h"
#include "Game/Combat/Effects/TimedEffect.h"
#include "Game/Combat/Skills/Placed/LiftFieldUpgrade.h"
#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/Character/TimedEffectHolder.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Stats/ProgressStatDefinition.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Upgrades/Kinds/WorldObjectUpgrades.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/World/Upgrades/DamageZone.h"
#include "Game/World/Upgrades/LiftField.h"
#include "Game/World/Upgrades/TargetMarker.h"
#include "Game/World/Upgrades/ThrownWeapon.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>
#include <vector>

namespace Game::Testing
{
// A prop that writes the hits it takes into the trace.
class ArenaUpgradeProp : public PropHitReceiver
{
    // The class needs three pieces kept in step: this declaration, the definition block at the
    // end, and the VorpexClass call in RegisterClasses.
    VORPEX_CLASS(ArenaUpgradeProp, PropHitReceiver)
public:
    void TakeHit(HitData hit) override
    {
        // Written from inside the step in which the hit lands, whereas enemies are looked at only
        // after the step. A prop's line therefore carries a frame number one lower than an enemy's
        // line for the same step.
        Trace("%s hit for %g", Utf8(get_gameObject()->get_name()).c_str(), hit.damage);
    }
};

namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Object;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

void RegisterClasses()
{
    // Handed to Run next to the arena function, so the prop class is registered along with the
    // arena's own scripts.
    RegisterArenaScripts();
    ArenaUpgradeProp::VorpexClass();
}

GameObject* Prefab(const char* resource)
{
    return NuvraEngine::Resources::Load<GameObject>(NewString(resource));
}

GameObject* Clone(GameObject* prefab, Vector3 at)
{
    // Instantiate gives back the general Object type, so the result is cast to GameObject for the
    // caller to fetch components from it.
    return NuvraEngine::CheckedCast<GameObject>(Object::Instantiate(prefab, at, NuvraEngine::Quaternion::get_identity()));
}

GameObject* MakeProp(const char* name, Vector3 at)
{
    GameObject* prop = GameObject::New(NewString(name));
    prop->set_tag(NewString("Prop"));
    prop->get_transform()->set_position(at);
    auto* body = prop->AddComponent<NuvraEngine::SphereCollider>();
    body->set_radius(0.3f);
    // A trigger reports overlaps without pushing bodies away, so the props do not block anything
    // moving past them.
    body->set_isTrigger(true);
    prop->AddComponent<ArenaUpgradeProp>();
    return prop;
}

GameObject* Stand(const char* name)
{
    GameObject* object = GameObject::New(NewString(name));
    // These placeholders only fill prefab fields; 100 units down they stay clear of the fight.
    object->get_transform()->set_position(Vector3(0, -100, 0));
    return object;
}

// What is known of one enemy as of the last frame.
struct Seen
{
    EnemyCharacter* m_Enemy;
    // Kept as a copy because a destroyed enemy can no longer be asked for its name, yet its
    // removal has to be traced.
    std::string m_Name;
    float m_Health;
    std::vector<std::string> m_Effects;
    bool m_Dead;
    bool m_Gone;
};

std::vector<std::string> EffectList(EnemyCharacter* enemy)
{
    // Only names are collected, so two effects with one name look like one to Report. The enemy
    // must still exist when this is called.
    std::vector<std::string> names;
    for (int32_t at = 0; at < enemy->effects->list->GetCount(); ++at)
        names.push_back(Utf8((*enemy->effects->list)[at]->name));
    return names;
}

// Compares an enemy with its last snapshot and then updates that snapshot. The fixed order of
// checks sets the order of lines within a frame: health, effects gained, effects lost, death.
void Report(Seen& seen)
{
    if (seen.m_Gone)
        return;
    if (!Object::op_Implicit(seen.m_Enemy))
    {
        Trace("%s removed", seen.m_Name.c_str());
        // Set once, so that the removal is traced a single time and the dangling pointer is not
        // looked at again.
        seen.m_Gone = true;
        return;
    }
    EnemyCharacter* enemy = seen.m_Enemy;
    // All damage of one step falls into one line: the touch of 3, the tick of 1 and the weapon's 8
    // give "40 -> 28".
    if (enemy->health->current != seen.m_Health)
        Trace("%s hit: %g -> %g", seen.m_Name.c_str(), seen.m_Health, enemy->health->current);
    seen.m_Health = enemy->health->current;
    const std::vector<std::string> now = EffectList(enemy);
    for (const std::string& name : now)
        if (std::find(seen.m_Effects.begin(), seen.m_Effects.end(), name) == seen.m_Effects.end())
            Trace("%s gets %s", seen.m_Name.c_str(), name.c_str());
    for (const std::string& name : seen.m_Effects)
        if (std::find(now.begin(), now.end(), name) == now.end())
            Trace("%s loses %s", seen.m_Name.c_str(), name.c_str());
    // Must follow both loops, since they need the old list to tell what came and what went.
    seen.m_Effects = now;
    // Death is asked for separately rather than read from health: LiftA is expected as killed
    // without any hit line.
    if (enemy->get_IsDead() && !seen.m_Dead)
        Trace("%s killed", seen.m_Name.c_str());
    seen.m_Dead = enemy->get_IsDead();
}

void Upgrades(GameArena& arena)
{
    FakeServices fakes;
    PlayerCharacter* player = MakeArenaPlayer(arena);
    // The seed decides which of LiftA and LiftB the field takes. An extra random draw between here
    // and that choice could pick the other one and change the expected trace.
    NuvraEngine::Random::set_seed(229);
    ProgressTracker* tracker = GameObject::New(NewString("Progress"))->AddComponent<ProgressTracker>();
    // Both kill statistics are defined before the reset and before any enemy exists, so the two
    // counts read at the end cover the whole run.
    tracker->definitions->Add(Definition(LiftField::kLiftKillStat, kRun));
    tracker->definitions->Add(Definition(ThrownWeapon::kKillStat, kRun));
    tracker->ResetCategory(1);

    UpgradeManager* manager = GameObject::New(NewString("Upgrade Manager"))->AddComponent<UpgradeManager>();
    manager->slotTable = Nuvra::Vorpex::New<UpgradeSlotTable>();
    // The table and the local pointer name the same object, so every setting made through lift
    // below is also what the manager's table holds.
    LiftFieldUpgrade* lift = manager->slotTable->liftFieldUpgrade = Nuvra::Vorpex::New<LiftFieldUpgrade>();
    lift->level = 1;
    lift->radiusLevel1 = 3.0f;
    // A quarter of a second is 15 frames at 60 a second, which is why LiftA's effects are expected
    // on frame 16.
    lift->growTimeLevel1 = 0.25f;
    lift->damageLevel1 = 50.0f;
    // Two enemies stand one unit from the field's centre, but only one may be taken, so LiftB
    // never appears in the trace.
    lift->maxTargetsLevel1 = 1;
    lift->fieldPrefab = Prefab("Upgrades/WorldObjects/LiftField");
    lift->visualPrefab = Stand("Lift Visual");
    lift->enemyLiftPrefab = Stand("Lift Under");
    // Half a second is 30 frames: taken on 16, LiftA loses its effects and dies on 46.
    lift->liftTime = 0.5f;
    lift->liftHeight = 2.0f;
    lift->startScale = Vector3(0.2f, 0.05f, 0.2f);

    Seen enemies[] = {
        {MakeArenaEnemy("Zoned", Vector3(0, 0, 0), 0.4f, 40.0f), "Zoned", 40.0f, {}, false, false},
        {MakeArenaEnemy("Marked", Vector3(-6, 0, 0), 0.4f, 40.0f), "Marked", 40.0f, {}, false, false},
        {MakeArenaEnemy("Thrown", Vector3(0, 0, 5), 0.4f, 6.0f), "Thrown", 6.0f, {}, false, false},
        {MakeArenaEnemy("LiftA", Vector3(10, 0, 1), 0.4f, 40.0f), "LiftA", 40.0f, {}, false, false},
        {MakeArenaEnemy("LiftB", Vector3(10, 0, -1), 0.4f, 40.0f), "LiftB", 40.0f, {}, false, false},
    };
    // Brings each enemy's maximum in line with the health in the table, which is also the value
    // the first Report compares against.
    for (Seen& seen : enemies)
        seen.m_Enemy->set_MaxHealth(seen.m_Health);
    // The crate's pointer is kept because the loop moves it later; the barrel stays where it is
    // put.
    GameObject* crate = MakeProp("Crate", Vector3(0, 0, -6));
    MakeProp("Barrel", Vector3(0, 0, 1));

    ZoneUpgrade* zoning = Nuvra::Vorpex::New<ZoneUpgrade>();
    zoning->damageLevel1 = 3.0f;
    zoning->durationLevel1 = 1.5f;
    zoning->tickDamage = 1;
    // With 0.05 seconds, or 3 frames, between touches, Zoned loses 3 on frames 2, 4 and 7.
    zoning->touchInterval = 0.05f;
    // Ticks come 30 frames apart, on 2, 31 and 61. They outlast the touch effect, which ends on 7.
    zoning->tickInterval = 0.5f;
    zoning->effectDuration = 1.0f;
    DamageZone* zone = Clone(Prefab("Upgrades/WorldObjects/DamageZone"), Vector3(0, 0, 0))->GetComponent<DamageZone>();
    zone->Init(zoning);
    MarkingUpgrade* marking = Nuvra::Vorpex::New<MarkingUpgrade>();
    marking->durationLevel1 = 0.5f;
    marking->markDamage = 2;
    // Marks of 2 land every 15 frames, on 2, 16 and 31, so a duration of 0.5 seconds gives three
    // of them: 40, 38, 36, 34.
    marking->markInterval = 0.25f;
    marking->markerSpeed = 12.0f;
    marking->markerPrefab = Prefab("Upgrades/WorldObjects/TargetMarker");
    TargetMarker* marker = marking->Mark(player, enemies[1].m_Enemy);
    ThrowUpgrade* thrower = Nuvra::Vorpex::New<ThrowUpgrade>();
    // More than the 6 health of Thrown but less than the 40 of Zoned, so the weapon hits both on
    // its way and scores a single kill.
    thrower->damage = 8;
    thrower->weaponPrefab = Prefab("Upgrades/WorldObjects/ThrownWeapon");
    ThrownWeapon* weapon = thrower->Throw(player, Vector3(0, 0, 8));
    LiftField* field = lift->PlaceField(Vector3(10, 0, 0));

    // Lives outside the loop because the zone is removed around frame 92, long before the total is
    // traced; the last value read while it existed is kept.
    int32_t zoneTotal = 0;
    for (int frame = 0; frame < 120; ++frame)
    {
        // Taken before the step and compared with has after it, so each removal gives exactly one
        // line, in the frame it happens.
        const bool had[] = {Object::op_Implicit(zone), Object::op_Implicit(marker), Object::op_Implicit(weapon),
                            Object::op_Implicit(field)};
        // Moved before the step with index 40, which is frame 41 in the trace. It shows that the
        // zone also hits something that enters after it was placed.
        if (frame == 40)
            crate->get_transform()->set_position(Vector3(0, 0, 0));
        arena.StepFrames(1);
        if (Object::op_Implicit(zone))
            zoneTotal = zone->get_DamageTotal();
        for (Seen& seen : enemies)
            Report(seen);
        // Must keep the same order as had and has, since one index is used for all three.
        const char* names[] = {"zone", "marker", "weapon", "lift field"};
        const bool has[] = {Object::op_Implicit(zone), Object::op_Implicit(marker), Object::op_Implicit(weapon),
                            Object::op_Implicit(field)};
        for (int at = 0; at < 4; ++at)
            if (had[at] && !has[at])
                Trace("the %s is removed", names[at]);
    }
    // Traced after 120 steps and so numbered 121. The zone's total is three touches of 3 and three
    // ticks of 1, which makes 12.
    Trace("lift kills %d, weapon kills %d, zone total %d", ProgressTracker::ReadStatValue(NewString(LiftField::kLiftKillStat), 1, -1),
          ProgressTracker::ReadStatValue(NewString(ThrownWeapon::kKillStat), 1, -1), zoneTotal);
}

TEST_F(CoreArenaTest, TheUpgradesArenaTracesEveryHitEffectKillAndRemoval)
{
    const ArenaRun run = Run(&Upgrades, &RegisterClasses);
    // Checked first, because a run that failed would leave a trace not worth comparing; its log is
    // printed instead.
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
    // Within a frame the enemies come in table order and the removed objects after them, as on 31,
    // where the marker follows Marked.
    const std::vector<std::string> expected = {
        // The barrel stands in the zone from the start, the crate comes in at 41.
        "1 Barrel hit for 3",
        // The zone's touch (3) and tick (1) and the weapon leaving the
        // player's body (8) at once.
        "2 Zoned hit: 40 -> 28",
        "2 Zoned gets DamageZoneTouch",
        "2 Zoned gets DamageZoneTick",
        "2 Marked hit: 40 -> 38",
        "2 Marked gets MarkingUpgradeMark",
        "4 Zoned hit: 28 -> 25",
        "7 Zoned hit: 25 -> 22",
        "7 Zoned loses DamageZoneTouch",
        "16 Marked hit: 38 -> 36",
        // One of the two in reach, drawn on the seed.
        "16 LiftA gets LiftFieldStun",
        "16 LiftA gets LiftFieldHold",
        "23 the lift field is removed",
        "31 Zoned hit: 22 -> 21",
        "31 Marked hit: 36 -> 34",
        // The mark's 0.5 s are over: its marker goes with it.
        "31 Marked loses MarkingUpgradeMark",
        "31 the marker is removed",
        "41 Crate hit for 3",
        "46 Thrown hit: 6 -> 0",
        "46 Thrown killed",
        "46 LiftA loses LiftFieldStun",
        "46 LiftA loses LiftFieldHold",
        "46 LiftA killed",
        "59 the weapon is removed",
        "61 Zoned hit: 21 -> 20",
        "61 Zoned loses DamageZoneTick",
        "92 the zone is removed",
        // The zone's total is what its effects took from Zoned: 40 - 8 - 20.
        "121 lift kills 1, weapon kills 1, zone total 12",
    };
    // Compares whole lists, so an additional line, a lost one or a changed order fails just as a
    // wrong number does.
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing

VORPEX_BEGIN_CLASS(Game::Testing::ArenaUpgradeProp, "Game", "ArenaUpgradeProp", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()
