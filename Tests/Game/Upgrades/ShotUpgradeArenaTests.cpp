// The kind-4 shot upgrades in the running arena: what the set lists and
// offers, the drone and companion formations (count, spacing, location
// mode, the cached actions), the full-health aura's switching, pulses and
// finishing hits, the counted shot, counter strike, auto strike, range
// bonus, chain strike and charge blast, and the order the player's hurt
// reaches the upgrades.

#include "Tests/Game/Combat/Skills/AreaSkillCasts.h"
#include "Tests/Game/Player/DashCourse.h"
#include "Tests/Game/Upgrades/UpgradeArena.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Progression/Upgrades/DroneUpgrade.h"
#include "Game/Progression/Upgrades/ChargeUpgrades.h"
#include "Game/Progression/Upgrades/DeathBlastUpgrade.h"
#include "Game/Progression/Upgrades/ShieldRelicUpgrade.h"
#include "Game/Progression/Upgrades/Shot/AttackBoostUpgrade.h"
#include "Game/Progression/Upgrades/Shot/BonusDamageUpgrade.h"
#include "Game/Progression/Upgrades/Shot/ChargeShockwaveUpgrade.h"
#include "Game/Progression/Upgrades/Shot/DeflectUpgrade.h"
#include "Game/Progression/Upgrades/Shot/LastStandUpgrade.h"
#include "Game/Progression/Upgrades/Shot/LinkedBonusDamageUpgrade.h"
#include "Game/Progression/Upgrades/Shot/PowerScaledDamageUpgrade.h"
#include "Game/Progression/Upgrades/Shot/StunOnHitUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/LowHealthHealUpgrade.h"
#include "Game/Progression/Upgrades/Kind3UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kind4UpgradeCollection.h"
#include "Game/Progression/Upgrades/Shot/AttackCountShotUpgrade.h"
#include "Game/Progression/Upgrades/Shot/AutoStrikeUpgrade.h"
#include "Game/Progression/Upgrades/Shot/ChainHitUpgrade.h"
#include "Game/Progression/Upgrades/Shot/ChargeBlastUpgrade.h"
#include "Game/World/Upgrades/OrbitGuard.h"
#include "Game/Progression/Upgrades/Shot/CompanionUpgrade.h"
#include "Game/Progression/Upgrades/Shot/CounterStrikeUpgrade.h"
#include "Game/Progression/Upgrades/Shot/ExtraHitDamageUpgrade.h"
#include "Game/Progression/Upgrades/Shot/ExtraOrbitersUpgrade.h"
#include "Game/Progression/Upgrades/Shot/FollowerAction.h"
#include "Game/Progression/Upgrades/Shot/FullHealthAuraUpgrade.h"
#include "Game/Progression/Upgrades/Shot/OrbitingDrone.h"
#include "Game/Progression/Upgrades/Shot/RangeBlastUpgrade.h"
#include "Game/Progression/Upgrades/Shot/RangeBonusUpgrade.h"
#include "Game/Progression/Upgrades/Shot/ShotEffectSupport.h"
#include "Game/Progression/Upgrades/Shot/ShotFlagUpgrade.h"
#include "Game/Progression/Upgrades/Shot/ShotHudIndicators.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/World/DeathBlastZone.h"
#include "Game/World/Projectiles/Projectile.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace Game::Testing
{
// An enemy whose every hit taken writes "<name> hit <damage> knock <flag>"
// into the trace (the aura's finishing hit is the one with the flag).
class HitRecordingEnemy : public EnemyCharacter
{
    VORPEX_CLASS(HitRecordingEnemy, EnemyCharacter)
public:
    // The trace line is written before the base class handles the hit, so a hit appears ahead of
    // anything it sets off, and a killing hit is still recorded. The base result is passed back
    // unchanged, so callers get the answer an ordinary enemy would give.
    bool TakeHit(HitData hit) override
    {
        Trace("%s hit %.1f knock %d", Nuvra::Vorpex::StringToUtf8(get_gameObject()->get_name()).c_str(), hit.damage,
              hit.knockback);
        return EnemyCharacter::TakeHit(hit);
    }
};

namespace
{
using Nuvra::Vorpex::New;
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

// Handed to Run as the registration step. The recording enemy is registered here on top of the
// arena's own scripts, because AddRecordingEnemy later adds it to a game object as a component.
void RegisterShotTestClasses()
{
    RegisterArenaScripts();
    HitRecordingEnemy::VorpexClass();
}

class ShotUpgradeTests : public CoreArenaTest
{
protected:
    // The number that opens a trace line is the count of frames stepped so far. ShotCourse steps
    // two, so frame n of a scenario's own loop shows as n + 2: the aura that goes off at frame 10
    // is expected as "12 aura off".
    static ArenaRun RunShots(GameArena::Scenario scenario) { return Run(scenario, &RegisterShotTestClasses); }
};

// Makes an upgrade without running OnAcquired, so a scenario that needs the effects of acquiring
// calls it itself. In these scenarios state 1 stands for not owned and state 3 for owned, which
// means the default gives an upgrade that is present in the set but not owned yet.
template <class T>
T* Named(const char* id, int32_t state = 1)
{
    T* upgrade = New<T>();
    upgrade->id = NewString(id);
    upgrade->set_State(state);
    return upgrade;
}

// The offset is measured from the course, and the health decides whether a hit kills: 5 health
// against the aura's damage of 5 dies, 100 survives. Health is written after PlaceEnemy so that
// the value given here is the one that stands.
HitRecordingEnemy* AddRecordingEnemy(const char* name, Vector3 offset, float health)
{
    auto* enemy = static_cast<HitRecordingEnemy*>(
        PlaceEnemy(GameObject::New(NewString(name))->AddComponent<HitRecordingEnemy>(), offset));
    enemy->health->current = health;
    // Placed enemies stay switched off; a hit on one would wait for it.
    enemy->isEnabled = true;
    return enemy;
}

// A course with its kind-4 set on the manager and a location with
// followers; the player's time runs at the clock's pace.
Kind4UpgradeCollection* ShotCourse(FakeServices& fakes, DashCourse& course, GameArena& arena)
{
    course = MakeCourse(fakes);
    arena.StepFrames(2);
    // The set starts with no upgrades and a scenario fills in just the fields it tests, so other
    // upgrades cannot add hits, sounds or indicator calls to the expected traces.
    auto* set = New<Kind4UpgradeCollection>();
    UpgradeManager::get_Instance()->kind4Upgrades = set;
    GameFlowController* flow = GameFlowController::get_Instance();
    // The location mode is stored on the current state, so a state has to exist before the next
    // line writes to it. One that is already there is kept.
    if (flow->currentState == nullptr)
        flow->currentState = New<StartupState>();
    // Mode 1 lets drones and companions exist. Formations switches to mode 0 and back to see them
    // go and return.
    flow->currentState->locationMode = 1;
    // With these scales and the factor at 1, a stepped frame is 1/60 s of player time as well, and
    // expected frames can be counted by hand: a 0.5 s pulse interval is 30 frames, a 3 s cooldown
    // is 180.
    course.m_Player->targetTimeScale = 1.0f;
    course.m_Player->currentTimeScale = 1.0f;
    NuvraEngine::Time::set_timeScale(1.0f);
    course.m_Player->timeFactor = 1.0f;
    return set;
}

// ---------------------------------------------------------------------------

void ListsAndPicks(GameArena&)
{
    // The ids match the field names except for two: extraCharges carries "StatBonus" and powerStat
    // carries "EmptyChargeBonus". Look for those two names when comparing the fields with the
    // expected list. ChargeBlast, Deflect and ChargeShockwave are filled in as well, yet the
    // expected list and offers leave them out.
    auto* set = New<Kind4UpgradeCollection>();
    set->extraCharges = Named<ExtraChargesUpgrade>("StatBonus");
    set->ChainHit = Named<ChainHitUpgrade>("ChainHit");
    set->powerStat = Named<PowerStatUpgrade>("EmptyChargeBonus");
    set->FullHealthAura = Named<FullHealthAuraUpgrade>("FullHealthAura");
    set->DeathBlast = Named<DeathBlastUpgrade>("DeathBlast");
    set->Orbiters = Named<DroneUpgrade>("Orbiters");
    set->ExtraOrbiters = Named<ExtraOrbitersUpgrade>("ExtraOrbiters");
    set->BonusDamageA = Named<BonusDamageUpgrade>("BonusDamageA");
    set->BonusDamageB = Named<LinkedBonusDamageUpgrade>("BonusDamageB");
    set->PowerScaledDamage = Named<PowerScaledDamageUpgrade>("PowerScaledDamage");
    set->LastStand = Named<LastStandUpgrade>("LastStand");
    set->CountedShot = Named<AttackCountShotUpgrade>("CountedShot");
    set->RangeBlast = Named<RangeBlastUpgrade>("RangeBlast");
    set->AttackBoost = Named<AttackBoostUpgrade>("AttackBoost");
    set->StunOnHit = Named<StunOnHitUpgrade>("StunOnHit");
    set->Companions = Named<CompanionUpgrade>("Companions");
    set->RangeBonus = Named<RangeBonusUpgrade>("RangeBonus");
    set->ExtraHitDamage = Named<ExtraHitDamageUpgrade>("ExtraHitDamage");
    set->AutoStrike = Named<AutoStrikeUpgrade>("AutoStrike");
    set->CounterStrike = Named<CounterStrikeUpgrade>("CounterStrike");
    set->Pierce = Named<ShotFlagUpgrade>("Pierce");
    set->Phase = Named<ShotFlagUpgrade>("Phase");
    set->ChargeBlast = Named<ChargeBlastUpgrade>("ChargeBlast");
    set->Deflect = Named<DeflectUpgrade>("Deflect");
    set->ChargeShockwave = Named<ChargeShockwaveUpgrade>("ChargeShockwave");
    set->shieldRelic = Named<ShieldRelicUpgrade>("shieldRelic");
    Trace("all: %s", Ids(set->GetAllUpgrades()).c_str());

    // The map keeps the ids sorted, so the offered text comes out in alphabetical order whatever
    // order the draws came in.
    std::map<std::string, int32_t> picks;
    // A fixed seed makes the counts repeat from run to run. With 17 equally likely upgrades, 17000
    // draws give about 1000 apiece, with a standard deviation near 31, so the 850 to 1150 band
    // below is almost five deviations wide on either side.
    NuvraEngine::Random::set_seed(11);
    for (int32_t draw = 0; draw < 17000; ++draw)
        ++picks[Utf8(set->PickRandomUpgrade()->id)];
    std::string offered;
    bool even = true;
    for (const auto& [id, count] : picks)
    {
        offered += " " + id;
        // This checks the ids that were drawn at least once. An id that never came up has no entry
        // in the map, and is caught instead by its absence from the offered text.
        even = even && count > 850 && count < 1150;
    }
    Trace("offered%s; about 1/17 each %d", offered.c_str(), even);
    // A collection with no upgrades set must return null from PickRandomUpgrade, not fail on an
    // empty list of candidates.
    Trace("empty set picks none %d, kind %d", New<Kind4UpgradeCollection>()->PickRandomUpgrade() == nullptr,
          set->GetKind());
}

// The exit code is asserted before the trace, so a scenario that broke down shows its log and not
// just a trace that stops short. Six listed upgrades are expected to stay out of the offers:
// EmptyChargeBonus, StatBonus, BonusDamageA, BonusDamageB, AttackBoost and shieldRelic.
TEST_F(ShotUpgradeTests, TheSetListsTwentyTwoInOrderAndOffersSeventeenNeverTheExclusiveOrUnofferedOnes)
{
    const ArenaRun run = RunShots(&ListsAndPicks);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 all: ChainHit EmptyChargeBonus FullHealthAura DeathBlast Orbiters ExtraOrbiters StatBonus BonusDamageA "
        "BonusDamageB RangeBonus CounterStrike AutoStrike PowerScaledDamage LastStand Pierce CountedShot RangeBlast "
        "AttackBoost Phase StunOnHit Companions ExtraHitDamage shieldRelic",
        "0 offered AutoStrike ChainHit Companions CountedShot CounterStrike DeathBlast ExtraHitDamage ExtraOrbiters "
        "FullHealthAura LastStand Orbiters Phase Pierce PowerScaledDamage RangeBlast RangeBonus StunOnHit; "
        "about 1/17 each 1",
        "0 empty set picks none 1, kind 4",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

std::string Offsets(DroneUpgrade* drones)
{
    // Angles are printed as differences from the first drone, so the text does not depend on how
    // far the ring has turned. The values are radians: three drones give +2.0944 and +4.1888, a
    // third and two thirds of a full turn. With none or one the loop does not run, so the first
    // element is not read from an empty list.
    std::string text = std::to_string(drones->Orbiters->GetCount()) + " drones";
    for (int32_t index = 1; index < drones->Orbiters->GetCount(); ++index)
    {
        char part[32];
        std::snprintf(part, sizeof part, " %+.4f",
                      (*drones->Orbiters)[index]->angle - (*drones->Orbiters)[0]->angle);
        text += part;
    }
    return text;
}

std::string Spread(CompanionUpgrade* companions)
{
    // The same layout as Offsets, but companion angles are in degrees: three of them give +120.0
    // and +240.0. A change of unit in either class would show up here.
    std::string text = std::to_string(companions->CompanionList->GetCount()) + " companions";
    for (int32_t index = 1; index < companions->CompanionList->GetCount(); ++index)
    {
        char part[32];
        std::snprintf(part, sizeof part, " %+.1f",
                      (*companions->CompanionList)[index]->angle -
                          (*companions->CompanionList)[0]->angle);
        text += part;
    }
    return text;
}

int32_t ActiveCount(DroneUpgrade* drones)
{
    // Counts by each object's own active switch. HideAll leaves the drones in the list, so the
    // list's count alone could not tell hidden drones from shown ones.
    int32_t active = 0;
    for (int32_t index = 0; index < drones->Orbiters->GetCount(); ++index)
        active += (*drones->Orbiters)[index]->get_gameObject()->get_activeSelf() ? 1 : 0;
    return active;
}

void Formations(GameArena& arena)
{
    FakeServices fakes;
    DashCourse course;
    Kind4UpgradeCollection* set = ShotCourse(fakes, course, arena);
    PlayerCharacter* player = course.m_Player;
    auto* drones = set->Orbiters = Named<DroneUpgrade>("Orbiters");
    auto* extra = set->ExtraOrbiters = Named<ExtraOrbitersUpgrade>("ExtraOrbiters");
    // The prefab needs the OrbitingDrone component, as the companion prefab below needs
    // OrbitGuard. MissingFollowerPrefabs covers what happens when it is not there.
    drones->OrbiterPrefab = GameObject::New(NewString("DronePrefab"));
    drones->OrbiterPrefab->AddComponent<OrbitingDrone>();
    drones->FireInterval = 3.0f;
    drones->OrbitSpeed = 1.0f;
    drones->OrbitRadius = 2.0f;
    auto* companions = set->Companions = Named<CompanionUpgrade>("Companions");
    companions->CompanionPrefab = GameObject::New(NewString("CompanionPrefab"));
    companions->CompanionPrefab->AddComponent<OrbitGuard>();
    companions->Count = 3;

    struct Case
    {
        int32_t m_Drones;
        int32_t m_Extra;
    };
    // Owning Orbiters gives one drone and owning ExtraOrbiters gives two, and the counts add up:
    // 1/3 gives 2, 3/3 gives 3, 3/1 gives 1 and 1/1 gives 0. The order makes the ring grow, shrink
    // to nothing and grow again from empty, so both adding and removing are covered.
    for (const Case c : {Case{1, 3}, Case{3, 3}, Case{3, 1}, Case{1, 1}, Case{3, 3}})
    {
        drones->set_State(c.m_Drones);
        extra->set_State(c.m_Extra);
        drones->RefreshFormation(player, -1);
        // Moving just the first drone breaks the even spacing on purpose. The refresh that follows
        // has to place the others relative to it again, or the traced differences would no longer
        // be equal parts of a turn. The count is checked because the 1/1 case leaves the list
        // empty.
        if (drones->Orbiters->GetCount() > 0)
            (*drones->Orbiters)[0]->angle = 0.5f;
        drones->RefreshFormation(player, -1);
        Trace("drones %d extra %d: %s", c.m_Drones, c.m_Extra, Offsets(drones).c_str());
    }
    companions->set_State(3);
    companions->OnUpdate(player);
    arena.StepFrames(1);
    Trace("owned: %s", Spread(companions).c_str());

    // The upgrades are still owned here. The mode alone makes both updates remove their followers,
    // and switching it back makes the next updates build the full formations again.
    GameFlowController::get_Instance()->currentState->locationMode = 0;
    drones->OnUpdate(player);
    companions->OnUpdate(player);
    arena.StepFrames(1);
    Trace("location mode 0: %s, %s", Offsets(drones).c_str(), Spread(companions).c_str());
    GameFlowController::get_Instance()->currentState->locationMode = 1;
    drones->OnUpdate(player);
    companions->OnUpdate(player);
    // The count is read once both upgrades have refreshed, and stands at 2. The 120 further
    // refreshes must leave it there, which shows that the actions are reused and not made anew per
    // frame.
    const int32_t made = FollowerAction::MadeCount;
    for (int32_t frame = 0; frame < 120; ++frame)
    {
        drones->OnUpdate(player);
        companions->OnUpdate(player);
    }
    Trace("back: %s, %s; actions made %d, after 120 more refreshes %d", Offsets(drones).c_str(),
          Spread(companions).c_str(), made, FollowerAction::MadeCount);

    // The hidden count is taken before OnUpdate, because that update switches the same drones back
    // on. Hiding is therefore not lasting: it holds until the next refresh.
    drones->HideAll();
    const int32_t hidden = ActiveCount(drones);
    drones->OnUpdate(player);
    Trace("hidden: %d active, refreshed: %d active", hidden, ActiveCount(drones));

    // 2.5 lies above the cap of 2.0, so a timer that gets capped changes visibly, while the first
    // drone's stays at 2.50.
    for (int32_t index = 0; index < 3; ++index)
        (*drones->Orbiters)[index]->fireTimer = 2.5f;
    OrbitingDrone* first = (*drones->Orbiters)[0];
    // The first one's shot keeps the other two below (1 - 1/3) of the
    // 3 s interval; its own timer is the drone's to reset.
    drones->OnDroneFired(first);
    Trace("fired: timers %.2f %.2f %.2f", first->fireTimer, (*drones->Orbiters)[1]->fireTimer,
          (*drones->Orbiters)[2]->fireTimer);

    // The states go to 1 before OnRemoved, since the formation is worked out from what is still
    // owned. ExtraOrbiters has to be cleared too: as the 1/3 case shows, it keeps two drones by
    // itself.
    companions->set_State(1);
    drones->set_State(1);
    extra->set_State(1);
    companions->OnRemoved(player);
    drones->OnRemoved(player);
    arena.StepFrames(1);
    Trace("removed: %s, %s", Offsets(drones).c_str(), Spread(companions).c_str());
}

TEST_F(ShotUpgradeTests, DronesAndCompanionsKeepTheirCountAndSpacingAndGoWhereTheLocationHasNone)
{
    const ArenaRun run = RunShots(&Formations);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 drones 1 extra 3: 2 drones +3.1416",
        "2 drones 3 extra 3: 3 drones +2.0944 +4.1888",
        "2 drones 3 extra 1: 1 drones",
        "2 drones 1 extra 1: 0 drones",
        "2 drones 3 extra 3: 3 drones +2.0944 +4.1888",
        "3 owned: 3 companions +120.0 +240.0",
        "4 location mode 0: 0 drones, 0 companions",
        "4 back: 3 drones +2.0944 +4.1888, 3 companions +120.0 +240.0; actions made 2, after 120 more refreshes 2",
        "4 hidden: 0 active, refreshed: 3 active",
        // 3 drones, interval 3: the others capped at (1 - 1/3) x 3.
        "4 fired: timers 2.50 2.00 2.00",
        "5 removed: 0 drones, 0 companions",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

bool Marked(EnemyCharacter* enemy)
{
    // An enemy counts as marked while it carries a timed effect under the aura's name. The test
    // looks the effect up by that name, so it sees the mark itself and not the hit that came with
    // it.
    return enemy->FindTimedEffect(NewString(ShotTags::kAuraEffectName)) != nullptr;
}

void Aura(GameArena& arena)
{
    // Of the four enemies, Near, Weak and Steady stand inside the radius of 3 and Far at 8 stands
    // outside. Weak's 5 health equals the damage exactly, which tests that a hit taking the last
    // point counts as a finishing one. It is gone from the later pulses.
    FakeServices fakes;
    DashCourse course;
    Kind4UpgradeCollection* set = ShotCourse(fakes, course, arena);
    PlayerCharacter* player = course.m_Player;
    player->health = player->maxHealth;
    auto* aura = set->FullHealthAura = Named<FullHealthAuraUpgrade>("FullHealthAura", 3);
    aura->Damage = 5;
    aura->Radius = 3.0f;
    aura->PulseInterval = 0.5f;
    aura->HitFlagA = true;
    aura->AuraPrefab = GameObject::New(NewString("AuraPrefab"));
    aura->TimedEffectPrefab = GameObject::New(NewString("AuraMark"));
    HitRecordingEnemy* near = AddRecordingEnemy("Near", Vector3(1.0f, 0.0f, 0.0f), 100.0f);
    AddRecordingEnemy("Weak", Vector3(-1.0f, 0.0f, 0.0f), 5.0f);
    HitRecordingEnemy* far = AddRecordingEnemy("Far", Vector3(8.0f, 0.0f, 0.0f), 100.0f);
    AddRecordingEnemy("Steady", Vector3(0.0f, 0.0f, -1.5f), 1000.0f);
    aura->OnAcquired(player);
    // The aura object is made on acquiring but stays switched off until an update finds the player
    // at full health.
    Trace("acquired: aura made %d, shown %d", NuvraEngine::Object::op_Implicit(aura->Aura),
          aura->Aura->get_activeSelf());
    // The loop calls OnUpdate itself after the frame's change, so a change takes effect in the
    // same frame number. Health drops by one at frame 10 and is restored at 20, which starts the
    // pulses afresh: they fall on frames 20, 50 and 80, that is 30 frames or 0.5 s apart.
    for (int32_t frame = 1; frame <= 90; ++frame)
    {
        arena.StepFrames(1);
        if (frame == 10)
            player->health = player->maxHealth - 1;
        if (frame == 20)
            player->health = player->maxHealth;
        // Near moves from 1 to 11 units away between the pulses at 20 and 50. At frame 41 it still
        // has its mark, and the pulse at 50 takes the mark away and no longer hits it.
        if (frame == 40)
            near->get_transform()->set_position(near->get_transform()->get_position() + Vector3(10.0f, 0.0f, 0.0f));
        // Hide puts the aura object out of sight but leaves AuraOn set, so no "aura off" line
        // follows and the pulse at frame 80 still lands.
        if (frame == 60)
            aura->Hide();
        // The old value is read directly before the update so that only a switch is traced. Hits
        // made inside OnUpdate come first in the trace, which is why the first pulse's three hits
        // stand above "aura on".
        const bool wasOn = aura->AuraOn;
        aura->OnUpdate(player);
        if (wasOn != aura->AuraOn)
            Trace("aura %s, near marked %d, shown %d", aura->AuraOn ? "on" : "off", Marked(near),
                  aura->Aura->get_activeSelf());
        if (frame == 41 || frame == 70)
            Trace("near marked %d, far marked %d, shown %d", Marked(near), Marked(far), aura->Aura->get_activeSelf());
    }
    Trace("sounds: %s", Sounds(fakes.m_Presentation.m_Calls).c_str());
}

TEST_F(ShotUpgradeTests, TheAuraPulsesAtFullHealthOnlyFinishesWhatItCanKillAndUnmarksWhoLeaves)
{
    const ArenaRun run = RunShots(&Aura);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 acquired: aura made 1, shown 0",
        // The first full-health frame switches on and pulses at once; only
        // the enemy the damage kills gets the finishing hit.
        "3 Near hit 5.0 knock 0",
        "3 Weak hit 5.0 knock 1",
        "3 Steady hit 5.0 knock 0",
        "3 aura on, near marked 1, shown 1",
        // The first frame below full health: off, and the marks end.
        "12 aura off, near marked 0, shown 0",
        "22 Near hit 5.0 knock 0",
        "22 Steady hit 5.0 knock 0",
        "22 aura on, near marked 1, shown 1",
        // Out of the radius since frame 42: still marked until the next pulse.
        "43 near marked 1, far marked 0, shown 1",
        "52 Steady hit 5.0 knock 0",
        // Hidden since frame 62: out of sight, the pulses go on.
        "72 near marked 0, far marked 0, shown 0",
        "82 Steady hit 5.0 knock 0",
        "92 sounds: auraOn, auraPulse, auraOff, auraOn, auraPulse, auraPulse, auraPulse",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

void Strikes(GameArena& arena)
{
    FakeServices fakes;
    DashCourse course;
    Kind4UpgradeCollection* set = ShotCourse(fakes, course, arena);
    PlayerCharacter* player = course.m_Player;

    // The counted shot by what is owned: threshold 10, counter 24 before
    // the attack.
    auto* counted = set->CountedShot = Named<AttackCountShotUpgrade>("CountedShot");
    // The list holds one threshold per entry, and the last differs on purpose: 12 is the number
    // the charge cases below work with, while the attack cases come out with 10.
    counted->Thresholds = New<System::Collections::Generic::List<int32_t>>();
    for (const int32_t threshold : {10, 10, 10, 12})
        counted->Thresholds->Add(threshold);
    auto* blast = set->RangeBlast = Named<RangeBlastUpgrade>("RangeBlast");
    struct Owned
    {
        int32_t m_Counted;
        int32_t m_Blast;
    };
    // Both upgrades share the one counter, and the sound tells which shot was fired: one sound for
    // either alone and a third for the pair. With neither owned the attack is still counted, 24 to
    // 25, but nothing fires.
    for (const Owned c : {Owned{3, 1}, Owned{1, 3}, Owned{3, 3}, Owned{1, 1}})
    {
        counted->set_State(c.m_Counted);
        blast->set_State(c.m_Blast);
        // Starting at 24 leaves far more than one threshold in the counter. Taking 10 from 25
        // leaves 15, which would fire again on the next attack; the cap at half the threshold
        // brings it down to 5.
        counted->Counter = 24;
        // The fake's call list keeps growing, so its size is noted first and the part after it is
        // cut out. That way the text holds just the sounds of this attack.
        const size_t from = fakes.m_Presentation.m_Calls.size();
        counted->OnAttack(player);
        std::vector<std::string> calls(fakes.m_Presentation.m_Calls.begin() + static_cast<std::ptrdiff_t>(from),
                                       fakes.m_Presentation.m_Calls.end());
        Trace("counted %d blast %d: counter %d, sounds %s", c.m_Counted, c.m_Blast, counted->Counter,
              Sounds(calls).c_str());
    }
    // A charge adds 12 over the divisor, rounded up: 12 / 5 = 2.4 becomes 3, so two charges give
    // 6. With 0 or -2 the divisor counts as 1 and two charges give 24. Those two bad divisors and
    // four charges are expected to log one error between them, which the test counts at its end.
    for (const int32_t divisor : {5, 0, -2})
    {
        counted->ChargeDivisor = divisor;
        counted->Counter = 0;
        counted->AddCharge();
        counted->AddCharge();
        Trace("divisor %d: two charges give %d", divisor, counted->Counter);
    }

    // The counter strike, cooldown 3 from its reset; hurts at these times.
    auto* counter = set->CounterStrike = Named<CounterStrikeUpgrade>("CounterStrike", 3);
    counter->Cooldown = 3.0f;
    counter->Damage = 7;
    counter->RiseTime = 0.5f;
    counter->RiseHeight = 2.0f;
    counter->BackOffset = 1.0f;
    counter->RisingPrefab = GameObject::New(NewString("Rising"));
    HitRecordingEnemy* attacker = AddRecordingEnemy("Attacker", Vector3(2.0f, 0.0f, 0.0f), 100.0f);
    // Refresh starts the cooldown from zero at this point, so the frame numbers of the loop below
    // measure the time since the reset.
    counter->Refresh(player);
    std::string struck;
    for (int32_t frame = 1; frame <= 240; ++frame)
    {
        arena.StepFrames(1);
        counter->OnUpdate(player);
        // Frames 60 and 179 are 1.00 s and 2.98 s, before the cooldown of 3 s; frame 181 is 3.02
        // s. Frame 180 is left out because a sum of sixtieths may land on either side of 3. The
        // strike at 240 comes one second after the one at 181, which shows that striking does not
        // restart the cooldown.
        if (frame == 60 || frame == 179 || frame == 181 || frame == 240)
            struck += (struck.empty() ? "" : ", ") + std::to_string(frame) + ":" +
                      (counter->OnPlayerHurt(attacker) ? "struck" : "not");
    }
    // After 240 frames the timer should stand near 4 s. A value above 3.9 means the strike at
    // frame 181 left it running.
    Trace("counter strikes by frame: %s; timer kept running %d", struck.c_str(), counter->get_Timer() > 3.9f);

    // The auto strike on an untargetable nearest enemy: 0.33 s back.
    auto* autoStrike = set->AutoStrike = Named<AutoStrikeUpgrade>("AutoStrike", 3);
    autoStrike->SearchRadius = 10.0f;
    autoStrike->Damage = 9;
    autoStrike->MaxWait = 2.0f;
    // The update adds a frame's 1/60 to the timer, which takes it past the wait of 1, but the
    // nearest enemy cannot be targeted. The timer is set back by 0.33 and not to zero, so the next
    // try comes after a third of a second and not after a whole new wait.
    attacker->untargetable = true;
    player->isAiming = true;
    autoStrike->set_Wait(1.0f);
    autoStrike->set_Timer(1.0f);
    autoStrike->OnUpdate(player);
    Trace("untargetable: timer %.4f", autoStrike->get_Timer());
    attacker->untargetable = false;
    // The timer is set again because the failed try moved it. This time the strike lands, the
    // timer returns to zero and a new random wait is drawn, so the test can check just its range,
    // 0 to MaxWait.
    autoStrike->set_Timer(1.0f);
    autoStrike->OnUpdate(player);
    Trace("struck: timer %.2f, new wait within 0-2 %d", autoStrike->get_Timer(),
          autoStrike->get_Wait() >= 0.0f && autoStrike->get_Wait() <= 2.0f);
    // When the player is not aiming, the timer charges no further than the wait times
    // PreChargeFactor, 1.0 x 0.5. The 120 updates would add two seconds to the 0.2 if nothing held
    // it. No frame is stepped between them, so they reuse the last frame's 1/60.
    player->isAiming = false;
    autoStrike->set_Wait(1.0f);
    autoStrike->set_Timer(0.2f);
    autoStrike->PreChargeFactor = 0.5f;
    for (int32_t frame = 0; frame < 120; ++frame)
        autoStrike->OnUpdate(player);
    Trace("out of action: timer stops at %.2f", autoStrike->get_Timer());

    // The range bonus by the selected character.
    auto* range = set->RangeBonus = Named<RangeBonusUpgrade>("RangeBonus", 3);
    range->ValueA = 1.0f;
    range->ValueB = 2.0f;
    range->ValueC = 3.0f;
    range->ValueD = 4.0f;
    range->BounceValue = 5.0f;
    std::string values;
    // Indices 0 to 3 read ValueA to ValueD in turn. The bounce value replaces the plain one for
    // index 3 alone, giving 4/5. The -1 and 4 at the ends lie outside the range and must give 0.
    for (const int32_t index : {-1, 0, 1, 2, 3, 4})
    {
        EntityRegistry::get_Instance()->set_SelectedCharacter(index);
        char part[48];
        std::snprintf(part, sizeof part, " %d:%.0f/%.0f", index, range->GetValue(false), range->GetValue(true));
        values += part;
    }
    // The selection lives in the shared registry, so it is put back to 0 after the loop.
    EntityRegistry::get_Instance()->set_SelectedCharacter(0);
    Trace("range bonus (plain/bounce):%s", values.c_str());
}

TEST_F(ShotUpgradeTests, CountedShotCounterStrikeAutoStrikeAndRangeBonusFollowTheirRules)
{
    const ArenaRun run = RunShots(&Strikes);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        // Threshold 10: 25 fires once and leaves min(15, 10 / 2) = 5.
        "2 counted 3 blast 1: counter 5, sounds countedShot",
        "2 counted 1 blast 3: counter 5, sounds rangeBlastShot",
        "2 counted 3 blast 3: counter 5, sounds countedShotCombined",
        "2 counted 1 blast 1: counter 25, sounds none",
        // ceil(12 / 5) = 3 per charge; a divisor of 0 or below counts as 1.
        "2 divisor 5: two charges give 6",
        "2 divisor 0: two charges give 24",
        "2 divisor -2: two charges give 24",
        // Cooldown 3 from the reset at frame 2: struck from 3 s on, every time.
        "183 Attacker hit 7.0 knock 0",
        "242 Attacker hit 7.0 knock 0",
        "242 counter strikes by frame: 60:not, 179:not, 181:struck, 240:struck; timer kept running 1",
        // 1 + 1/60 - 0.33.
        "242 untargetable: timer 0.6867",
        "242 Attacker hit 9.0 knock 0",
        "242 struck: timer 0.00, new wait within 0-2 1",
        "242 out of action: timer stops at 0.50",
        "242 range bonus (plain/bounce): -1:0/0 0:1/1 1:2/2 2:3/3 3:4/5 4:0/0",
    };
    EXPECT_EQ(run.m_Trace, expected);
    int32_t divisorErrors = 0;
    for (const std::string& line : run.m_Log)
        divisorErrors += line.find("charge divisor") != std::string::npos ? 1 : 0;
    EXPECT_EQ(divisorErrors, 1) << ::testing::PrintToString(run.m_Log);
}

// ---------------------------------------------------------------------------

void ChainAndBlast(GameArena& arena)
{
    FakeServices fakes;
    DashCourse course;
    Kind4UpgradeCollection* set = ShotCourse(fakes, course, arena);
    PlayerCharacter* player = course.m_Player;
    auto* chain = set->ChainHit = Named<ChainHitUpgrade>("ChainHit", 3);
    chain->DamageFactor = 4.0f;
    chain->BeamHeight = 1.0f;
    chain->BeamPrefab = GameObject::New(NewString("Beam"));
    HitRecordingEnemy* struck = AddRecordingEnemy("Struck", Vector3(0.0f, 0.0f, 6.0f), 100.0f);
    HitRecordingEnemy* nearest = AddRecordingEnemy("Nearest", Vector3(1.0f, 0.0f, 6.0f), 100.0f);
    HitRecordingEnemy* farther = AddRecordingEnemy("Farther", Vector3(4.0f, 0.0f, 6.0f), 100.0f);
    // The struck enemy is the source of the chain and is not hit again. Nearest is 1 unit from it
    // and Farther 4, so Nearest takes 4 x 1.5 = 6.
    Trace("chain to the nearest: %d", chain->Strike(struck, 1.5f));
    NuvraEngine::Object::Destroy(nearest->get_gameObject());
    // Destroy takes effect at the end of the frame, so a frame has to pass before the enemy is
    // really gone. The next strike must then pass over it and reach Farther, for 4 x 1.0 = 4.
    arena.StepFrames(1);
    Trace("nearest destroyed, the next one on: %d", chain->Strike(struck, 1.0f));
    NuvraEngine::Object::Destroy(farther->get_gameObject());
    arena.StepFrames(1);
    const size_t from = fakes.m_Presentation.m_Calls.size();
    // With no other enemy left, Strike returns false and plays nothing; the struck enemy does not
    // become its own target.
    const bool again = chain->Strike(struck, 1.0f);
    std::vector<std::string> after(fakes.m_Presentation.m_Calls.begin() + static_cast<std::ptrdiff_t>(from),
                                   fakes.m_Presentation.m_Calls.end());
    Trace("the only other one destroyed: %d, sounds after %s", again, Sounds(after).c_str());

    auto* chargeBlast = set->ChargeBlast = Named<ChargeBlastUpgrade>("ChargeBlast", 3);
    // A radius of 20 takes in the enemy at 6 units that is still alive. The result of 0 hits is
    // therefore due to the character and not to the distance.
    chargeBlast->Radius = 20.0f;
    const size_t blastFrom = fakes.m_Presentation.m_Calls.size();
    const int32_t hit = chargeBlast->Blast(player);
    std::vector<std::string> blastCalls(
        fakes.m_Presentation.m_Calls.begin() + static_cast<std::ptrdiff_t>(blastFrom), fakes.m_Presentation.m_Calls.end());
    Trace("charge blast by another character: %d hit, sounds %s", hit, Sounds(blastCalls).c_str());
}

TEST_F(ShotUpgradeTests, TheChainSkipsADestroyedNearestAndTheChargeBlastOnlySoundsForAnotherCharacter)
{
    const ArenaRun run = RunShots(&ChainAndBlast);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        // Damage factor 4 x the shot's 1.5.
        "2 Nearest hit 6.0 knock 0",
        "2 chain to the nearest: 1",
        "3 Farther hit 4.0 knock 0",
        "3 nearest destroyed, the next one on: 1",
        "4 the only other one destroyed: 0, sounds after none",
        "4 charge blast by another character: 0 hit, sounds chargeBlast",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

void HurtOrder(GameArena& arena)
{
    FakeServices fakes;
    DashCourse course;
    Kind4UpgradeCollection* set = ShotCourse(fakes, course, arena);
    PlayerCharacter* player = course.m_Player;
    player->health = player->maxHealth;
    auto* extraHit = set->ExtraHitDamage = Named<ExtraHitDamageUpgrade>("ExtraHitDamage", 3);
    extraHit->AttackFactor = 1.5f;
    auto* counter = set->CounterStrike = Named<CounterStrikeUpgrade>("CounterStrike", 3);
    // Enabled is set by hand so that the counter strike is ready at once, without stepping through
    // its cooldown.
    counter->Enabled = true;
    counter->Damage = 3;
    auto* kind3 = UpgradeManager::get_Instance()->kind3Upgrades = New<Kind3UpgradeCollection>();
    auto* guard = Named<LowHealthHealUpgrade>("guard", 3);
    // With the threshold at maximum health, losing a single point is enough to arm the guard. It
    // adds no sound to the expected list, so the armed flag is the sign that the hurt reached it.
    guard->threshold = player->maxHealth;
    kind3->upgrade01 = guard;
    HitRecordingEnemy* attacker = AddRecordingEnemy("Attacker", Vector3(2.0f, 0.0f, 0.0f), 100.0f);
    Trace("before: boost %.2f, guard armed %d", extraHit->GetAttackBonus(), guard->armed);
    const size_t from = fakes.m_Presentation.m_Calls.size();
    // The whole reaction happens inside this call and no frame is stepped: the attacker's hit, the
    // sounds and the boost are there when it returns. The attack factor of 1.5 then reads as a
    // bonus of 0.50.
    const bool taken = player->TakeHitFrom(1, attacker);
    std::vector<std::string> calls(fakes.m_Presentation.m_Calls.begin() + static_cast<std::ptrdiff_t>(from),
                                   fakes.m_Presentation.m_Calls.end());
    Trace("hurt taken %d: sounds %s; boost %.2f, guard armed %d", taken, Sounds(calls).c_str(),
          extraHit->GetAttackBonus(), guard->armed);
}

TEST_F(ShotUpgradeTests, APlayerHurtReachesTheBoostThenTheKind3ReactionThenTheCounterStrike)
{
    const ArenaRun run = RunShots(&HurtOrder);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 before: boost 0.00, guard armed 0",
        "2 Attacker hit 3.0 knock 0",
        // The boost's sound, then the counter strike's, both before the hurt sound.
        "2 hurt taken 1: sounds extraHitDamage, counterStrike, playerHurt; boost 0.50, guard armed 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

// The HUD's indicators as calls: "bonus <n> on|off", "boost on|off",
// "last stand on|off".
struct RecordingHud : ShotHudIndicators
{
    // Puts itself in place as the indicators' receiver for as long as it lives and keeps the
    // previous one to restore. Copying is ruled out because a copy's destructor would restore the
    // previous receiver while the original still counted on being in place.
    RecordingHud() { m_Previous = SetShotHudIndicators(this); }
    ~RecordingHud() override { SetShotHudIndicators(m_Previous); }
    RecordingHud(const RecordingHud&) = delete;
    RecordingHud& operator=(const RecordingHud&) = delete;
    bool HasHud() override { return true; }
    void SetBonusIndicator(int32_t index, bool on) override
    {
        m_Calls.push_back("bonus " + std::to_string(index) + (on ? " on" : " off"));
    }
    void SetAttackBoostIndicator(bool on) override { m_Calls.push_back(on ? "boost on" : "boost off"); }
    void SetLastStandIndicator(bool on) override { m_Calls.push_back(on ? "last stand on" : "last stand off"); }
    // Returns what was recorded since the last call and empties the record, so a scenario can look
    // at one step at a time. With nothing recorded the text reads "none".
    std::string Take()
    {
        const std::string text = Joined(m_Calls, 0);
        m_Calls.clear();
        return text;
    }
    ShotHudIndicators* m_Previous = nullptr;
    std::vector<std::string> m_Calls;
};

System::Collections::Generic::List<float>* Levels(float first)
{
    // Six values, one per level and each one higher than the last, so a reading from the wrong
    // level shows. Levels(6.0f) gives 6 to 11, and level 2 reads the second, 7. The hard lists
    // start elsewhere, so taking a value from the wrong list would show too.
    auto* values = New<System::Collections::Generic::List<float>>();
    for (int32_t level = 0; level < 6; ++level)
        values->Add(first + static_cast<float>(level));
    return values;
}

void BonusesAndBlasts(GameArena& arena)
{
    FakeServices fakes;
    DashCourse course;
    Kind4UpgradeCollection* set = ShotCourse(fakes, course, arena);
    PlayerCharacter* player = course.m_Player;
    RecordingHud hud;

    // The shared bonus indicator: shown once for the selected character,
    // out only once neither bonus is owned.
    auto* first = set->BonusDamageA = Named<BonusDamageUpgrade>("BonusDamageA", 3);
    auto* second = set->BonusDamageB = Named<LinkedBonusDamageUpgrade>("BonusDamageB", 3);
    // Index 2 has an indicator of its own, so acquiring shows "bonus 2 on". The two updates after
    // it must not send the call again.
    EntityRegistry::get_Instance()->set_SelectedCharacter(2);
    first->OnAcquired(player);
    first->OnUpdate(player);
    second->OnUpdate(player);
    const std::string shown = hud.Take();
    // BonusDamageB is still owned at this point, so removing A sends no call. Once B goes as well,
    // all four indicators are switched off and not just the one that was lit, so a change of
    // character in between could not leave one on.
    first->set_State(1);
    first->OnRemoved(player);
    const std::string firstGone = hud.Take();
    second->set_State(1);
    second->OnRemoved(player);
    Trace("bonus: shown [%s], first removed [%s], both removed [%s]", shown.c_str(), firstGone.c_str(),
          hud.Take().c_str());
    // There are indicators 0 to 3. A character index outside them falls back to indicator 0.
    EntityRegistry::get_Instance()->set_SelectedCharacter(7);
    first->set_State(3);
    first->OnAcquired(player);
    Trace("bonus for character 7: [%s]", hud.Take().c_str());
    EntityRegistry::get_Instance()->set_SelectedCharacter(0);

    auto* lastStand = set->LastStand = Named<LastStandUpgrade>("LastStand", 3);
    lastStand->Factor = 2.0f;
    std::string stand;
    // The sequence goes into last stand, repeats it and leaves it. The factor follows the health
    // on each update, while the indicator is called just on a change: the second 1 sends nothing.
    // The health is read from the run's resources, not from the player's own field.
    for (const int32_t health : {3, 1, 1, 2})
    {
        fakes.m_Run.m_Resources[LevelDatabase::kHealth] = health;
        lastStand->OnUpdate(player);
        char part[64];
        std::snprintf(part, sizeof part, "%s%d: factor %.1f [%s]", stand.empty() ? "" : ", ", health,
                      lastStand->GetFactor(), hud.Take().c_str());
        stand += part;
    }
    Trace("last stand by health: %s", stand.c_str());

    auto* boost = set->AttackBoost = Named<AttackBoostUpgrade>("AttackBoost", 3);
    boost->Factor = 1.25f;
    boost->OnAcquired(player);
    const std::string boostOn = hud.Take();
    // The bonus is the factor less one, 1.25 giving 0.25. It is read while the upgrade is owned,
    // because the next line takes it away and the trace prints both values.
    const float ownedBonus = boost->GetBonus();
    boost->set_State(1);
    boost->OnRemoved(player);
    Trace("attack boost: owned %.2f [%s], removed %.2f [%s]", ownedBonus, boostOn.c_str(), boost->GetBonus(),
          hud.Take().c_str());

    // The shockwave at level 2 (second per-level value, 7): kills what 7 kills.
    GameFlowController::set_CurrentLevel(2);
    auto* shockwave = set->ChargeShockwave = Named<ChargeShockwaveUpgrade>("ChargeShockwave", 3);
    shockwave->LevelValues = Levels(6.0f);
    shockwave->HardLevelValues = Levels(20.0f);
    shockwave->Radius = 3.0f;
    // Weak's 7 health equals the level's damage and dies; Tough is hit and survives; Away at 9 is
    // beyond the radius of 3 and is not hit. Release returns the kills, not the hits, hence 1 for
    // two hit lines.
    HitRecordingEnemy* weak = AddRecordingEnemy("Weak", Vector3(1.0f, 0.0f, 0.0f), 7.0f);
    AddRecordingEnemy("Tough", Vector3(-1.0f, 0.0f, 0.0f), 100.0f);
    AddRecordingEnemy("Away", Vector3(9.0f, 0.0f, 0.0f), 100.0f);
    Trace("shockwave kills %d", shockwave->Release(player));
    shockwave->set_State(1);
    Trace("shockwave not owned: kills %d", shockwave->Release(player));

    // The death blast's zone where the enemy died, with the upgrade's hit.
    auto* deathBlast = set->DeathBlast = Named<DeathBlastUpgrade>("DeathBlast", 3);
    deathBlast->Damage = 4;
    deathBlast->Lifetime = 2.0f;
    // Without a prefab PlaceZone returns null and does not fail. The same dead enemy is used again
    // once the prefab is set; no frame is stepped in between, so its position can still be read.
    Trace("no zone prefab: zone %d", deathBlast->PlaceZone(weak) != nullptr);
    deathBlast->ZonePrefab = GameObject::New(NewString("ZonePrefab"));
    deathBlast->ZonePrefab->AddComponent<NuvraEngine::SphereCollider>()->set_isTrigger(true);
    deathBlast->ZonePrefab->AddComponent<DeathBlastZone>();
    DeathBlastZone* zone = deathBlast->PlaceZone(weak);
    // The course's x is taken off so that the trace shows the offset Weak was placed at, 1.0. The
    // null checks let a missing zone show as a wrong trace line and not as a crash.
    Trace("zone placed %d at x %.1f: damage %.0f, tag %s", zone != nullptr,
          zone != nullptr ? zone->get_transform()->get_position().x - kCourseX : 0.0f,
          zone != nullptr ? zone->Hit.damage : 0.0f, zone != nullptr ? Utf8(zone->Hit.source).c_str() : "none");

    // The drone's shot data, and a deflected enemy shot.
    auto* drones = set->Orbiters = Named<DroneUpgrade>("Orbiters", 3);
    drones->ShotDamage = 3;
    drones->ShotSpeed = 9.0f;
    drones->HitFlagB = true;
    GameObject* shotObject = GameObject::New(NewString("Shot"));
    shotObject->SetActive(false);
    Projectile* shot = shotObject->AddComponent<Projectile>();
    // The shot's damage and speed come from the upgrade. HitFlagB is the one flag set here, so
    // heavy reads 1 and big shake 0; swapped flags would be seen.
    drones->ConfigureProjectile(shot);
    Trace("drone shot: damage %d, speed %.1f, lifetime %.1f, heavy %d, big shake %d", shot->data.GetDamage(),
          shot->data.GetSpeed(), shot->data.lifetime, shot->data.heavy, shot->data.bigShake);

    auto* deflect = set->Deflect = Named<DeflectUpgrade>("Deflect", 3);
    deflect->LevelValues = Levels(4.4f);
    deflect->HardLevelValues = Levels(9.0f);
    GameObject* enemyShotObject = GameObject::New(NewString("EnemyShot"));
    enemyShotObject->SetActive(false);
    Projectile* enemyShot = enemyShotObject->AddComponent<Projectile>();
    // The shot starts with a speed of 5, below the deflected minimum of 12, and with damage 2,
    // which is replaced by the level's own value. A result of 5 can therefore come from neither
    // the old damage nor the hard list.
    enemyShot->SetData(ProjectileBasicData(2, true, true, true, false, false, 5.0f, 0.0f));
    enemyShot->direction = Vector3(1.0f, 0.0f, 0.0f);
    enemyShot->hitReference2 = NewString("Spitter");
    const bool turned = deflect->Deflect(enemyShot, 90.0f);
    // The second Deflect stands in the same argument list as the values it might change, and C++
    // leaves the order of arguments open. The expected line holds in any order because an already
    // deflected shot is refused and left as it was.
    Trace("deflected %d: damage %d, speed %.1f, heavy %d, hits enemies %d, player-shot layer %d, direction %.1f %.1f, "
          "source %s; again %d",
          turned, enemyShot->data.GetDamage(), enemyShot->data.GetSpeed(), enemyShot->data.heavy,
          enemyShot->hitsEnemies, enemyShotObject->get_layer() == GameUtil::get_Layer15(), enemyShot->direction.x, enemyShot->direction.z,
          Utf8(enemyShot->hitReference2).c_str(), deflect->Deflect(enemyShot, 90.0f));
    GameFlowController::set_CurrentLevel(0);
}

TEST_F(ShotUpgradeTests, IndicatorsShockwaveDeathBlastDroneShotAndDeflect)
{
    const ArenaRun run = RunShots(&BonusesAndBlasts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 bonus: shown [bonus 2 on], first removed [none], both removed [bonus 0 off, bonus 1 off, bonus 2 off, "
        "bonus 3 off]",
        "2 bonus for character 7: [bonus 0 on]",
        "2 last stand by health: 3: factor 1.0 [none], 1: factor 2.0 [last stand on], 1: factor 2.0 [none], "
        "2: factor 1.0 [last stand off]",
        "2 attack boost: owned 0.25 [boost on], removed 0.00 [boost off]",
        "2 Weak hit 7.0 knock 0",
        "2 Tough hit 7.0 knock 0",
        "2 shockwave kills 1",
        "2 shockwave not owned: kills 0",
        "2 no zone prefab: zone 0",
        "2 zone placed 1 at x 1.0: damage 4, tag DeathBlast",
        // Flags B, C, A in the shot's heavy, big-shake, knock-back places.
        "2 drone shot: damage 3, speed 9.0, lifetime 5.0, heavy 1, big shake 0",
        // round(5.4) at level 2; speed raised to the minimum 12; turned 90 degrees.
        "2 deflected 1: damage 5, speed 12.0, heavy 0, hits enemies 1, player-shot layer 1, direction 0.0 -1.0, "
        "source Spitter_deflected; again 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

void MissingFollowerPrefabs(GameArena& arena)
{
    FakeServices fakes;
    DashCourse course;
    Kind4UpgradeCollection* set = ShotCourse(fakes, course, arena);
    auto* drones = set->Orbiters = Named<DroneUpgrade>("Orbiters", 3);
    auto* companions = set->Companions = Named<CompanionUpgrade>("Companions", 3);
    companions->Count = 2;
    // A prefab without the follower component, and none at all.
    drones->OrbiterPrefab = GameObject::New(NewString("Plain"));
    // Thirty updates give the error thirty chances to repeat. The test expects one report from
    // each upgrade and empty lists throughout, so a missing prefab costs the followers but not the
    // frame.
    for (int32_t frame = 0; frame < 30; ++frame)
    {
        drones->OnUpdate(course.m_Player);
        companions->OnUpdate(course.m_Player);
        arena.StepFrames(1);
    }
    Trace("drones %d, companions %d", drones->Orbiters->GetCount(), companions->CompanionList->GetCount());
}

TEST_F(ShotUpgradeTests, AFollowerPrefabThatMakesNoFollowerIsReportedOnceAndMakesNone)
{
    const ArenaRun run = RunShots(&MissingFollowerPrefabs);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(run.m_Trace, std::vector<std::string>{"32 drones 0, companions 0"});
    std::vector<std::string> reports;
    // The part up to the first space is cut off, so the comparison does not depend on what the log
    // puts in front of "error".
    for (const std::string& line : run.m_Log)
        if (line.find("no drones made") != std::string::npos || line.find("no companions made") != std::string::npos)
            reports.push_back(line.substr(line.find(' ') + 1));
    EXPECT_EQ(reports, (std::vector<std::string>{
                           "error Drone upgrade: its prefab is missing or has no drone; no drones made",
                           "error Companion upgrade: its prefab is missing or has no companion; no companions made"}));
}
} // namespace
} // namespace Game::Testing

// The class is registered under a name of its own, "ArenaHitRecordingEnemy", which differs from
// the C++ name.
VORPEX_BEGIN_CLASS(Game::Testing::HitRecordingEnemy, "Game", "ArenaHitRecordingEnemy",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_METHOD(TakeHit)
VORPEX_END_CLASS()

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

// A drone of the upgrade with one muzzle ahead of it, circling the player.
OrbitingDrone* AddDrone(DroneUpgrade* drones, PlayerCharacter* player, const char* name)
{
    // The drone is put together by hand and added straight to the upgrade's list, without
    // RefreshFormation. The upgrade, the player and the muzzle that a shot needs are therefore set
    // here.
    GameObject* object = GameObject::New(NewString(name));
    OrbitingDrone* drone = object->AddComponent<OrbitingDrone>();
    GameObject* muzzle = GameObject::New(NewString("Muzzle"));
    muzzle->get_transform()->set_parent(object->get_transform());
    muzzle->get_transform()->set_localPosition(Vector3(0.0f, 0.0f, 0.3f));
    drone->muzzles->Add(muzzle->get_transform());
    drone->upgrade = drones;
    drone->player = player;
    drones->Orbiters->Add(drone);
    return drone;
}

void DroneTargeting(GameArena& arena)
{
    // The bob, in unscaled steps of 1/64 s for four seconds.
    OrbitingDrone* bobbing = GameObject::New(NewString("Bob"))->AddComponent<OrbitingDrone>();
    float low = 0.0f;
    float high = 0.0f;
    std::vector<int32_t> turns;
    bool rising = bobbing->bobRising;
    // Steps of 1/64 s are exact in binary, so the sum has no rounding error. Starting from the
    // middle, the bob turns at step 65, after 1.02 s, and at step 194, after 3.03 s: about one
    // second up, then two seconds from top to bottom.
    for (int32_t step = 1; step <= 256; ++step)
    {
        const float value = bobbing->BobStep(1.0f / 64.0f);
        low = std::min(low, value);
        high = std::max(high, value);
        if (bobbing->bobRising != rising)
            turns.push_back(step);
        rising = bobbing->bobRising;
    }
    // The at calls throw if fewer than two turns were seen, so a bob that does not turn ends the
    // scenario instead of reading past the vector.
    Trace("bob between %.3f and %.3f, turns after %.2f s and %.2f s", low, high, turns.at(0) / 64.0f,
          turns.at(1) / 64.0f);
    NuvraEngine::Object::DestroyImmediate(bobbing->get_gameObject());

    FakeServices fakes;
    DashCourse course;
    Kind4UpgradeCollection* set = ShotCourse(fakes, course, arena);
    PlayerCharacter* player = course.m_Player;
    // The player's own frame would take the aim from the input.
    player->set_enabled(false);
    auto* drones = set->Orbiters = Named<DroneUpgrade>("Orbiters");
    drones->FireInterval = 1.0f;
    drones->OrbitSpeed = 1.0f;
    drones->OrbitRadius = 1.5f;
    drones->SearchRange = 6.0f;

    // One drone: its own shot caps nobody, itself included.
    OrbitingDrone* first = AddDrone(drones, player, "First");
    // By the rule used in Formations, one drone gives a cap of (1 - 1/1) x 1 = 0. The timer stays
    // at 0.90 because the drone that fired is left out. With two drones the cap is (1 - 1/2) x 1 =
    // 0.50, and it applies to the second alone.
    first->fireTimer = 0.9f;
    drones->OnDroneFired(first);
    Trace("one drone: timer %.2f", first->fireTimer);
    OrbitingDrone* second = AddDrone(drones, player, "Second");
    first->fireTimer = 0.9f;
    second->fireTimer = 0.9f;
    drones->OnDroneFired(first);
    Trace("two drones: %.2f %.2f", first->fireTimer, second->fireTimer);
    NuvraEngine::Object::DestroyImmediate(second->get_gameObject());
    // The list still holds the destroyed drone, so its entry is removed too. The rest of the
    // scenario then works with one drone.
    ListRemoveAt(drones->Orbiters, 1);

    // Attacking with no enemy in range: a search every 0.2 s of player
    // time, two seconds long in frames of 1/32 s.
    player->isAiming = true;
    first->fireTimer = 1.0f;
    arena.StepFrames(1);
    // The timer is set again after the first aiming frame, since that frame may already have
    // changed it. The count below so starts from a full interval.
    first->fireTimer = 1.0f;
    int32_t searches = 0;
    float before = first->fireTimer;
    for (int32_t frame = 0; frame < 64; ++frame)
    {
        arena.StepFramesOf(1, 1.0 / 32.0);
        // A search that finds nobody sets the timer back, so a fall from one frame to the next
        // stands for one search. Ten in 64 frames of 1/32 s fit a search every 0.2 s over two
        // seconds.
        searches += first->fireTimer < before ? 1 : 0;
        before = first->fireTimer;
    }
    Trace("no enemy: %d searches in 2 s, timer below %.1f", searches, before < 1.0f ? 1.0f : 0.0f);

    // Not attacking: the timer runs on but nothing is searched.
    player->isAiming = false;
    first->fireTimer = 1.0f;
    AddRecordingEnemy("Target", Vector3(3.0f, 0.0f, 0.0f), 100.0f);
    // Target stands 3 units away, inside the search range of 6, so it is the lack of aiming that
    // stops the search. The timer passes the interval without a stop: 1.0 + 4/32 = 1.125.
    arena.StepFramesOf(4, 1.0 / 32.0);
    Trace("not attacking: timer %.3f", first->fireTimer);

    // An enemy in range: the next search finds it and the drone fires.
    fakes.m_Presentation.m_Calls.clear();
    player->isAiming = true;
    // The timer is already past its interval, so one aiming frame is enough to search, find Target
    // and fire. The timer then starts again from zero.
    arena.StepFramesOf(1, 1.0 / 32.0);
    std::string sounds;
    for (const std::string& call : fakes.m_Presentation.m_Calls)
        sounds += call.rfind("sound ", 0) == 0 ? " " + call : "";
    Trace("enemy in range: timer %.2f, target %s,%s", first->fireTimer,
          first->target != nullptr ? Utf8(first->target->get_gameObject()->get_name()).c_str() : "none",
          sounds.c_str());
    const Vector3 at = first->get_transform()->get_position();
    const Vector3 body = BodyPosition(player);
    // The height moves with the bob, so the bob's present share is worked out from the drone's own
    // fields and taken off. What remains is the fixed height above the body, 0.80.
    const float bob = first->bobHeight * first->bobTime / first->bobPeriod;
    Trace("orbit: %.2f from the body, %.2f above besides the bob", std::sqrt((at.x - body.x) * (at.x - body.x) +
                                                                             (at.z - body.z) * (at.z - body.z)),
          at.y - body.y - bob);

    // Its player gone, the drone removes itself.
    NuvraEngine::Object::Destroy(player->get_gameObject());
    arena.StepFrames(2);
    // op_Implicit asks whether the engine object is still alive. The C++ pointer itself stays
    // non-null after the drone has removed itself, so comparing it with null would not show that.
    Trace("player gone: drone %d", NuvraEngine::Object::op_Implicit(first) ? 1 : 0);
}

TEST_F(ShotUpgradeTests, DronesBobSearchEveryFifthOfASecondStaggerEachOtherAndFireAtAnEnemyInRange)
{
    const ArenaRun run = RunShots(&DroneTargeting);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 bob between -0.330 and 0.330, turns after 1.02 s and 3.03 s",
        "2 one drone: timer 0.90",
        "2 two drones: 0.90 0.50",
        "67 no enemy: 10 searches in 2 s, timer below 1.0",
        "71 not attacking: timer 1.125",
        "72 enemy in range: timer 0.00, target Target, sound droneShot",
        "72 orbit: 1.50 from the body, 0.80 above besides the bob",
        "74 player gone: drone 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
