// The damage zone and the target marker in the running arena, from their
// test prefabs. The zone: one set of effects per entry (a second entry
// only starts their timers over), a prop hit on every entry, the visual
// from the threshold level on, the total of what its effects dealt, and a
// lifetime that End(true) starts over. The marker: gone the frame after
// its enemy dies or loses the mark, at its goal on its first update when
// launched from the enemy, at the same world height over a raised enemy,
// harmless after its enemy was destroyed, and the mark landing once more
// when the marker goes first. Last, the owned throw, zone and marking
// upgrades keep their objects in the world tick by tick.

#include "Tests/Game/World/Upgrades/UpgradeObjectsArena.h"

#include "Game/Combat/Area/PropHitReceiver.h"
#include "Game/Combat/Effects/PeriodicHitEffect.h"
#include "Game/Combat/Effects/TimedEffect.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/Character/TimedEffectHolder.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Upgrades/Kinds/WorldObjectUpgrades.h"
#include "Game/World/Upgrades/DamageZone.h"
#include "Game/World/Upgrades/PlayerTether.h"
#include "Game/World/Upgrades/TargetMarker.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdio>
#include <string>
#include <vector>

namespace Game::Testing
{
// A prop that writes every hit it takes into the trace.
class ZoneTestProp : public PropHitReceiver
{
    VORPEX_CLASS(ZoneTestProp, PropHitReceiver)
public:
    void TakeHit(HitData hit) override { Trace("prop hit for %g", hit.damage); }
};

namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Object;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

void RegisterZoneTestClasses()
{
    RegisterArenaScripts();
    ZoneTestProp::VorpexClass();
}

GameObject* Clone(const char* resource, Vector3 at)
{
    GameObject* prefab = NuvraEngine::Resources::Load<GameObject>(NewString(resource));
    return NuvraEngine::CheckedCast<GameObject>(Object::Instantiate(prefab, at, NuvraEngine::Quaternion::get_identity()));
}

std::string Effects(EnemyCharacter* enemy)
{
    std::string names;
    for (int32_t at = 0; at < enemy->effects->list->GetCount(); ++at)
    {
        TimedEffect* effect = (*enemy->effects->list)[at];
        char text[96];
        std::snprintf(text, sizeof text, "%s%s %.2f", names.empty() ? "" : ", ", Utf8(effect->name).c_str(),
                      effect->get_RemainingTime());
        names += text;
    }
    return names.empty() ? "none" : names;
}

ZoneUpgrade* ZoneAt(int32_t level)
{
    ZoneUpgrade* upgrade = Nuvra::Vorpex::New<ZoneUpgrade>();
    upgrade->level = level;
    upgrade->damageLevel1 = 4.0f;
    upgrade->damageLevel2 = 6.0f;
    upgrade->durationLevel1 = 2.0f;
    upgrade->durationLevel2 = 2.0f;
    upgrade->tickDamage = 2;
    upgrade->touchInterval = 0.05f;
    upgrade->tickInterval = 0.5f;
    upgrade->effectDuration = 1.0f;
    upgrade->thresholdLevel = 2;
    upgrade->attachPrefab = GameObject::New(NewString("Burning"));
    return upgrade;
}

DamageZone* MakeZone(Vector3 at, ZoneUpgrade* upgrade)
{
    DamageZone* zone = Clone("Upgrades/WorldObjects/DamageZone", at)->GetComponent<DamageZone>();
    zone->Init(upgrade);
    return zone;
}

void Place(NuvraEngine::Component* what, Vector3 at) { what->get_transform()->set_position(at); }

void Zones(GameArena& arena)
{
    FakeServices fakes;
    MakeArenaPlayer(arena);
    DamageZone* zone = MakeZone(Vector3(0, 0, 0), ZoneAt(1));
    DamageZone* bright = MakeZone(Vector3(30, 0, 0), ZoneAt(2));
    DamageZone* restarted = MakeZone(Vector3(60, 0, 0), ZoneAt(1));
    EnemyCharacter* walker = MakeArenaEnemy("Walker", Vector3(6, 0, 0), 0.5f, 100.0f);
    EnemyCharacter* lit = MakeArenaEnemy("Lit", Vector3(36, 0, 0), 0.5f, 100.0f);
    GameObject* crate = GameObject::New(NewString("Crate"));
    crate->set_tag(NewString("Prop"));
    crate->get_transform()->set_position(Vector3(0, 0, 6));
    auto* box = crate->AddComponent<NuvraEngine::SphereCollider>();
    box->set_radius(0.3f);
    box->set_isTrigger(true);
    crate->AddComponent<ZoneTestProp>();
    arena.StepFrames(2);

    Place(walker, Vector3(0, 0, 0));
    Place(lit, Vector3(30, 0, 0));
    arena.StepFrames(2);
    Trace("walker in: %s", Effects(walker).c_str());
    Trace("lit in at level 2: %s", Effects(lit).c_str());
    Place(walker, Vector3(6, 0, 0));
    arena.StepFrames(20);
    Place(walker, Vector3(0, 0, 0));
    arena.StepFrames(2);
    Trace("walker in again: %s", Effects(walker).c_str());
    for (int entry = 0; entry < 2; ++entry)
    {
        Place(crate->get_transform(), Vector3(0, 0, 0));
        arena.StepFrames(2);
        Place(crate->get_transform(), Vector3(0, 0, 6));
        arena.StepFrames(2);
    }
    Place(walker, Vector3(6, 0, 0));
    arena.StepFrames(70);
    Trace("walker lost %g, the zone's total %d; lit lost %g, its total %d", 100.0f - walker->health->current,
          zone->get_DamageTotal(), 100.0f - lit->health->current, bright->get_DamageTotal());

    // Frame 101 now; the zones started at frame 3 with 2 s to live. The
    // restarted one starts over at frame 103.
    arena.StepFrames(2);
    restarted->End(true);
    for (int frame = 0; frame < 150; ++frame)
    {
        const bool had[] = {Object::op_Implicit(zone), Object::op_Implicit(restarted)};
        arena.StepFrames(1);
        if (had[0] && !Object::op_Implicit(zone))
            Trace("the zone is gone");
        if (had[1] && !Object::op_Implicit(restarted))
            Trace("the restarted zone is gone");
    }
}

TEST_F(CoreArenaTest, AZoneAffectsAnEnemyOncePerEntryAndHitsAPropEachTime)
{
    const ArenaRun run = Run(&Zones, &RegisterZoneTestClasses);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
    const std::vector<std::string> expected = {
        // Touch and tick at level 1; the visual from level 2 on.
        "5 walker in: DamageZoneTouch 0.07, DamageZoneTick 0.97",
        "5 lit in at level 2: DamageZoneTouch 0.07, DamageZoneVisual 0.97, DamageZoneTick 0.97",
        // Back in 0.37 s later: the tick starts over (no second one), the
        // touch, over by then, is new.
        "27 walker in again: DamageZoneTick 0.97, DamageZoneTouch 0.07",
        "27 prop hit for 4",
        "31 prop hit for 4",
        // What the enemies lost is what the zones added up.
        "105 walker lost 30, the zone's total 30; lit lost 24, its total 24",
        // 2 s from frame 3; the restarted one 2 s from frame 103.
        "122 the zone is gone",
        "227 the restarted zone is gone",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

MarkingUpgrade* Marking()
{
    MarkingUpgrade* upgrade = Nuvra::Vorpex::New<MarkingUpgrade>();
    upgrade->state = 3;
    upgrade->durationLevel1 = 5.0f;
    upgrade->markDamage = 3;
    upgrade->markInterval = 10.0f;
    upgrade->markerSpeed = 10.0f;
    upgrade->markerPrefab = NuvraEngine::Resources::Load<GameObject>(NewString("Upgrades/WorldObjects/TargetMarker"));
    return upgrade;
}

std::string Where(TargetMarker* marker)
{
    return Object::op_Implicit(marker) ? At(marker->get_transform()->get_position()) : "gone";
}

void Markers(GameArena& arena)
{
    FakeServices fakes;
    PlayerCharacter* player = MakeArenaPlayer(arena);
    MarkingUpgrade* marking = Marking();
    System::String* mark = NewString(MarkingUpgrade::kMarkEffectName);
    EnemyCharacter* dying = MakeArenaEnemy("Dying", Vector3(5, 0, 0), 0.5f, 100.0f);
    EnemyCharacter* unmarked = MakeArenaEnemy("Unmarked", Vector3(-5, 0, 0), 0.5f, 100.0f);
    EnemyCharacter* raised = MakeArenaEnemy("Raised", Vector3(0, 3, 5), 0.5f, 100.0f);
    EnemyCharacter* destroyed = MakeArenaEnemy("Destroyed", Vector3(0, 0, -5), 0.5f, 100.0f);
    EnemyCharacter* kept = MakeArenaEnemy("Kept", Vector3(5, 0, 5), 0.5f, 100.0f);
    TargetMarker* onDying = marking->Mark(player, dying);
    TargetMarker* onUnmarked = marking->Mark(player, unmarked);
    TargetMarker* onRaised = marking->Mark(player, raised);
    TargetMarker* onDestroyed = marking->Mark(player, destroyed);
    TargetMarker* onKept = marking->Mark(player, kept);
    // Launched from its enemy's own body: no flight at all.
    GameObject* there = Clone("Upgrades/WorldObjects/TargetMarker", Vector3(-5, 0, 5));
    EnemyCharacter* under = MakeArenaEnemy("Under", Vector3(-5, 0, 5), 0.5f, 100.0f);
    under->RegisterHitEffect(PeriodicHitEffect::New(mark, HitData{}, 10.0f, 5.0f), true, true);
    TargetMarker* onUnder = there->GetComponent<TargetMarker>();
    onUnder->target = under;
    onUnder->Launch(marking);
    arena.StepFrames(1);
    Trace("first update: launched from its enemy at %s, the flying one at %s", Where(onUnder).c_str(),
          Where(onDying).c_str());
    arena.StepFrames(60);
    Trace("hovering: over the raised enemy %s, over a floor enemy %s; tether %.2f long", Where(onRaised).c_str(),
          Where(onDying).c_str(), onKept->tether->length);

    dying->isDead = true;
    unmarked->EndTimedEffect(mark);
    Object::Destroy(destroyed->get_gameObject());
    arena.StepFrames(1);
    Trace("the frame after: dying %s, unmarked %s, kept %s", Where(onDying).c_str(), Where(onUnmarked).c_str(),
          Where(onKept).c_str());
    // The enemy's object went at the end of that frame; its marker sees it
    // gone in the next one.
    arena.StepFrames(1);
    Trace("destroyed enemy's marker %s", Where(onDestroyed).c_str());
    const float before = kept->health->current;
    Object::Destroy(onKept->get_gameObject());
    arena.StepFrames(1);
    Trace("kept's marker went: the mark landed for %g and %s", before - kept->health->current,
          kept->FindTimedEffect(mark) == nullptr ? "ended" : "runs on");
}

TEST_F(CoreArenaTest, AMarkerGoesWithItsMarkAndHoversAtItsWorldHeight)
{
    const ArenaRun run = Run(&Markers);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
    const std::vector<std::string> expected = {
        "2 first update: launched from its enemy at -5.00 2.50 5.00, the flying one at 0.17 0.08 0.00",
        // Hover height 2.5 whatever the enemy's own height.
        "62 hovering: over the raised enemy 0.00 2.50 5.00, over a floor enemy 5.00 2.50 0.00; tether 7.47 long",
        "63 the frame after: dying gone, unmarked gone, kept 5.00 2.50 5.00",
        "64 destroyed enemy's marker gone",
        "65 kept's marker went: the mark landed for 3 and ended",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
int Count(const char* name)
{
    auto* all = Object::FindObjectsOfType<GameObject>();
    int found = 0;
    for (int32_t at = 0; all != nullptr && at < all->GetLength(); ++at)
        found += Utf8((*all)[at]->get_name()) == name;
    return found;
}

// The three owned upgrades' ticks, as their collection gives them: the
// throw waits its interval and throws at the nearest enemy in reach, the
// zone and the marking keep one object each in the world.
void OwnedTicks(GameArena& arena)
{
    FakeServices fakes;
    PlayerCharacter* player = MakeArenaPlayer(arena);
    ThrowUpgrade* thrower = Nuvra::Vorpex::New<ThrowUpgrade>();
    thrower->state = 3;
    thrower->damage = 5;
    thrower->throwInterval = 0.5f;
    thrower->throwRange = 6.0f;
    thrower->weaponPrefab = NuvraEngine::Resources::Load<GameObject>(NewString("Upgrades/WorldObjects/ThrownWeapon"));
    ZoneUpgrade* zoning = ZoneAt(1);
    zoning->state = 3;
    zoning->zonePrefab = NuvraEngine::Resources::Load<GameObject>(NewString("Upgrades/WorldObjects/DamageZone"));
    MarkingUpgrade* marking = Marking();
    marking->markRange = 6.0f;
    EnemyCharacter* near = MakeArenaEnemy("Near", Vector3(4, 0, 0), 0.5f, 100.0f);
    MakeArenaEnemy("Far", Vector3(0, 0, 9), 0.5f, 100.0f);
    for (int frame = 1; frame <= 70; ++frame)
    {
        thrower->OnUpdate(player);
        zoning->OnUpdate(player);
        marking->OnUpdate(player);
        arena.StepFrames(1);
        if (frame == 1 || frame == 29 || frame == 31 || frame == 59 || frame == 70)
            Trace("weapons %d, zones %d, markers %d; near %g, marked %d", Count("Thrown Weapon(Clone)"),
                  Count("Damage Zone(Clone)"), Count("Target Marker(Clone)"), near->health->current,
                  near->FindTimedEffect(NewString(MarkingUpgrade::kMarkEffectName)) != nullptr);
    }
}

TEST_F(CoreArenaTest, OwnedUpgradesKeepTheirObjectsInTheWorld)
{
    const ArenaRun run = Run(&OwnedTicks);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
    const std::vector<std::string> expected = {
        // One zone under the player and one marker on the nearest enemy in
        // reach from the first tick, its mark landing for 3.
        "2 weapons 0, zones 1, markers 1; near 97, marked 1",
        "30 weapons 0, zones 1, markers 1; near 97, marked 1",
        // After 0.5 s the first throw; it hits for 5 and is gone by 59.
        "32 weapons 1, zones 1, markers 1; near 97, marked 1",
        "60 weapons 0, zones 1, markers 1; near 92, marked 1",
        "71 weapons 1, zones 1, markers 1; near 92, marked 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing

VORPEX_BEGIN_CLASS(Game::Testing::ZoneTestProp, "Game", "ArenaZoneTestProp", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()
