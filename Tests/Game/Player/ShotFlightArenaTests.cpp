// The player's flying shots in the running arena: the range test on the
// first step past the range (boosted, slowed), steering, the registry
// listing a pooled shot exactly while it flies over three reuses, boosts
// that add up and end exactly, the hit records' fields, and the bounce
// shot's shrinking, slowing and sixth-target despawn.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Player/ShotLaunchLog.h"

#include "Game/Enemies/Character/EnemyCharacterBase.h"
#include "Game/Player/Shots/PlayerShotPool.h"
#include "Game/Player/Characters/Leveling/LevelingWeaponSet.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Shots/FlyingShots.h"
#include "Game/Progression/Upgrades/Kind4UpgradeCollection.h"
#include "Game/Progression/Upgrades/Shot/LastStandUpgrade.h"
#include "Game/Progression/Upgrades/Shot/ShotFlagUpgrade.h"

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Particles/Modules/InitialModule.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Particles/ParticleSystem.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <algorithm>

#include <string>
#include <vector>

namespace Game::Testing
{
// A hit target that records each hit it takes and whether the shot that
// struck it had already despawned by then.
class RecordingShotTarget : public EnemyCharacterBase
{
    VORPEX_CLASS(RecordingShotTarget, EnemyCharacterBase)
public:
    // Reads Finished at the moment the hit lands, which is how a test sees whether the shot ended
    // before or after dealing its damage. Entries start with a space, so several hits join into
    // one readable line.
    bool TakeHit(HitData hit) override
    {
        char line[96];
        std::snprintf(line, sizeof line, " %.1f%s", hit.damage,
                      striker != nullptr && striker->Finished ? " (shot finished)" : "");
        hits += line;
        return true;
    }
    // Grows over the whole scenario; a test that wants only the next hits clears it first.
    std::string hits;
    // Optional: while it is null, hits are recorded without the finished note. The pointer is
    // borrowed from the scenario that made the shot.
    PlayerShot* striker = nullptr;
};
} // namespace Game::Testing

// Stands outside the namespaces, so it names the class in full. The registered name differs from
// the C++ one.
VORPEX_BEGIN_CLASS(Game::Testing::RecordingShotTarget, "Game", "ArenaRecordingShotTarget",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_END_CLASS()

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

// Fields not set here keep their defaults. The result goes into PlayerShot's static stats, so it
// governs all shots of the scenario until another set replaces it.
WeaponSet* MakeStats(float range, float speed, float damage)
{
    WeaponSet* set = Nuvra::Vorpex::New<WeaponSet>();
    set->Range = range;
    set->Speed = speed;
    set->Damage = damage;
    return set;
}

// Adds the body and the collider before the shot component, so both are there when it arrives.
// Gravity is off to keep flights level, and the 0.2 radius is the unboosted value the boost test
// expects to get back.
template <class Shot>
Shot* MakeShot(const char* name)
{
    GameObject* object = GameObject::New(NewString(name));
    object->AddComponent<NuvraEngine::Rigidbody>()->set_useGravity(false);
    object->AddComponent<NuvraEngine::CapsuleCollider>()->set_radius(0.2f);
    return object->AddComponent<Shot>();
}

// Fixed steps until the shot is finished (at most 100): the step count,
// the distance counted and the velocity of the first step.
std::string FlyOut(PlayerShot* shot)
{
    int steps = 0;
    float speed = 0.0f;
    // The cap keeps a shot that fails to end from hanging the run; the longest flight expected
    // here takes 38 steps.
    while (!shot->Finished && steps < 100)
    {
        // Called by hand, without stepping the arena: no physics moves the body, and the distance
        // is the one the shot counts for itself.
        shot->FixedUpdate();
        // The velocity is sampled right after the first update, before the lines below set it to
        // zero.
        if (steps++ == 0)
            speed = shot->get_Body()->get_velocity().get_magnitude();
        if (!shot->Finished)
            shot->get_Body()->set_velocity(Vector3(0, 0, 0));
    }
    char line[128];
    std::snprintf(line, sizeof line, "%d steps, travelled %.2f, speed %.1f, returned %d", steps, shot->Travelled,
                  speed, shot->Returned);
    return line;
}

// One shot object serves all cases; OnTakenFromPoolLate starts a new flight for it. The number
// before each trace line is the arena's frame, which stays at 1 because only the first StepFrames
// call advances it.
void Flight(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({});
    arena.StepFrames(1);
    EnsureShotPlayer();
    PlayerShot::set_Stats(MakeStats(10.0f, 20.0f, 5.0f));
    VolleyShot* shot = MakeShot<VolleyShot>("Shot");

    shot->OnTakenFromPoolLate();
    Trace("plain: %s", FlyOut(shot).c_str());

    BoostZone* zone = GameObject::New(NewString("Zone"))->AddComponent<BoostZone>();
    // The range becomes 10 + 5 = 15. Steps of 0.4 reach 14.8 after 37 and 15.2 after 38, where the
    // flight ends.
    zone->ExtraRange = 5.0f;
    zone->DamageFactor = 1.5f;
    shot->OnTakenFromPoolLate();
    // Applied after the spawn call, since the boost belongs to one flight: the next spawn ends at
    // 10.40 again.
    shot->ApplyBoost(zone);
    Trace("boosted by 5: %s", FlyOut(shot).c_str());

    shot->OnTakenFromPoolLate();
    // Halves the velocity to 10 but not the distance counted, which still grows by 0.4 a step. The
    // flight takes the same 26 steps and covers less ground.
    shot->set_SpeedMultiplier(0.5f);
    Trace("slowed to half: %s", FlyOut(shot).c_str());

    shot->OnTakenFromPoolLate();
    // Even a zero direction switches the override on, at the set's full speed of 20: the half
    // multiplier of the previous flight is gone.
    shot->Steer(Vector3(0, 0, 0));
    Trace("steered by nothing: overridden %d at %.1f", shot->SpeedOverridden, shot->OverrideSpeed);

    // Listed while flying, exactly once, across reuses.
    std::string listed;
    for (int reuse = 0; reuse < 3; ++reuse)
    {
        shot->OnTakenFromPoolLate();
        // Taking the shot twice in a row must not list it twice, or the count would read 2 here
        // and leave one entry behind after the flight.
        shot->OnTakenFromPoolLate();
        listed += " " + std::to_string(ShotMark());
        FlyOut(shot);
        listed += "/" + std::to_string(ShotMark());
    }
    Trace("listed while flying / after:%s", listed.c_str());

    // Two zones add their factors; the end of the boost restores exactly.
    BoostZone* second = GameObject::New(NewString("Zone 2"))->AddComponent<BoostZone>();
    // The bonuses add up: 1 + 0.5 + 0.25 = 1.75, where multiplying would give 1.875. On a base
    // damage of 5 that makes 8.75.
    second->DamageFactor = 1.25f;
    shot->OnTakenFromPoolLate();
    shot->ApplyBoost(zone);
    shot->ApplyBoost(second);
    Trace("two zones: factor %.2f, radius %.1f, damage %.2f", shot->DamageFactor, shot->GetColliderRadius(),
          shot->ComputeDamage());
    // One call ends both zones' boosts together; factor and radius return to 1.00 and 0.2.
    shot->EndBoost();
    Trace("ended: factor %.2f, radius %.1f, boosted %d", shot->DamageFactor, shot->GetColliderRadius(),
          shot->Boosted);
}

TEST_F(CoreArenaTest, AShotEndsOnTheFirstStepPastItsRangeIsListedOnlyWhileFlyingAndBoostsAddUp)
{
    const ArenaRun run = Run(&Flight);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // 20 x 0.02 = 0.4 a step: above 10 on the 26th (10.0 after 25 is not
    // past the range), above 15 on the 38th; a slowed shot counts the same.
    const std::vector<std::string> expected = {
        "1 plain: 26 steps, travelled 10.40, speed 20.0, returned 1",
        "1 boosted by 5: 38 steps, travelled 15.20, speed 20.0, returned 1",
        "1 slowed to half: 26 steps, travelled 10.40, speed 10.0, returned 1",
        "1 steered by nothing: overridden 1 at 20.0",
        "1 listed while flying / after: 1/0 1/0 1/0",
        "1 two zones: factor 1.75, radius 3.6, damage 8.75",
        "1 ended: factor 1.00, radius 0.2, boosted 0",
    };
    // Compares the whole trace, so a missing, extra or reordered line fails as well as a wrong
    // value.
    EXPECT_EQ(run.m_Trace, expected);
}

// A box of the tag at z on the shot's path; enemies answer by trigger.
GameObject* MakeBlock(const char* name, const char* tag, float z, bool trigger)
{
    GameObject* block = GameObject::New(NewString(name));
    block->set_tag(NewString(tag));
    block->get_transform()->set_position(Vector3(0.0f, 1.0f, z));
    auto* box = block->AddComponent<NuvraEngine::BoxCollider>();
    // Half a unit deep, so the faces lie 0.25 before and behind z: a box at 6 begins at 5.75. Its
    // centre at y 1 is the height the flying shots use.
    box->set_size(Vector3(2.0f, 2.0f, 0.5f));
    box->set_isTrigger(trigger);
    return block;
}

// Unlike the flight scenario this one steps the arena, so contacts come from the running physics.
// The frame numbers in the trace follow: 1 + 30 = 31, then 31 + 40 = 71.
void Contacts(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({});
    // Called for its effect alone, ahead of the first AddComponent of this type.
    RecordingShotTarget::VorpexClass();
    arena.StepFrames(1);
    EnsureShotPlayer();
    // A range of 30 lies far beyond the wall at 8, so an early end can only come from a contact.
    PlayerShot::set_Stats(MakeStats(30.0f, 20.0f, 7.0f));
    PlayerShot::get_Player()->timeFactor = 1.0f;

    // Three boxes in line: the enemy at 3, the untagged trigger at 5.5 and the solid wall at 8.
    // The first flight ends at the enemy and so does not reach the other two.
    GameObject* enemy = MakeBlock("Enemy", ShotTagNames::kEnemyTag, 3.0f, true);
    auto* target = enemy->AddComponent<RecordingShotTarget>();
    GameObject* wall = MakeBlock("Wall", ShotTagNames::kObstacleTagA, 8.0f, false);
    MakeBlock("Untagged", "Untagged", 5.5f, true);

    VolleyShot* shot = MakeShot<VolleyShot>("Shot");
    // Lets the target look at the shot from inside TakeHit; without it the expected finished note
    // could not appear.
    target->striker = shot;
    shot->get_CachedTransform()->set_position(Vector3(0.0f, 1.0f, 0.0f));
    shot->OnTakenFromPoolLate();
    arena.StepFrames(30);
    Trace("through the enemy: hits%s, finished %d, returned %d, listed %zu", target->hits.c_str(), shot->Finished,
          shot->Returned, ShotMark());

    // Past the enemy's place, the next shot flies through the untagged
    // trigger and ends at the wall.
    enemy->SetActive(false);
    shot->get_CachedTransform()->set_position(Vector3(0.0f, 1.0f, 0.0f));
    shot->OnTakenFromPoolLate();
    arena.StepFrames(40);
    // Read after the shot has ended, so it is the place where it stopped. Together with less than
    // 10 travelled of 30, it shows that the wall and not the range ended the flight.
    const float z = shot->get_CachedTransform()->get_position().z;
    Trace("at the wall: finished %d, stopped before it %d, long before its range %d", shot->Finished, z < 8.0f,
          shot->Travelled < 10.0f);
    (void)wall;
}

TEST_F(CoreArenaTest, AShotTouchingAnEnemyIsFinishedBeforeItsHitLandsAndAWallEndsItUntaggedTriggersDoNot)
{
    const ArenaRun run = Run(&Contacts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "31 through the enemy: hits 7.0 (shot finished), finished 1, returned 1, listed 0",
        "71 at the wall: finished 1, stopped before it 1, long before its range 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// The five digits stand for heavy, bigShake, knockback, guardBreak and areaHit in that order, so
// 00100 is knock-back alone. Of the pushback only its presence is printed.
std::string Fields(const HitData& hit)
{
    char line[160];
    // The converted source is a temporary that lives until the end of this statement, long enough
    // for snprintf to copy it. A null source is not converted.
    std::snprintf(line, sizeof line, "%.1f flags %d%d%d%d%d at (%.0f, %.0f, %.0f) pushback %d source %s", hit.damage,
                  hit.heavy, hit.bigShake, hit.knockback, hit.guardBreak, hit.areaHit, hit.origin.x, hit.origin.y,
                  hit.origin.z, hit.pushback != nullptr,
                  hit.source != nullptr ? Nuvra::Vorpex::StringToUtf8(hit.source).c_str() : "null");
    return line;
}

void HitRecordsAndBounce(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({});
    arena.StepFrames(1);
    EnsureShotPlayer();
    WeaponSet* stats = MakeStats(10.0f, 20.0f, 12.0f);
    stats->HitFlag1 = true;
    // Only its being non-null matters to the trace. The plain hit drops both this and the flag,
    // while the enemy hit carries them.
    stats->Pushback = Nuvra::Vorpex::New<WeaponSet>();
    PlayerShot::set_Stats(stats);
    VolleyShot* shot = MakeShot<VolleyShot>("Shot");
    shot->OnTakenFromPoolLate();
    const Vector3 origin(1, 2, 3);
    Trace("plain hit: %s", Fields(shot->MakeHit()).c_str());
    Trace("enemy hit: %s", Fields(shot->MakeEnemyHit(origin)).c_str());
    BoostZone* zone = GameObject::New(NewString("Zone"))->AddComponent<BoostZone>();
    zone->Flag2 = true;
    zone->Flag3 = true;
    // This boost replaces the set's own effects on an enemy hit: the knock-back digit and the
    // pushback are gone, and the zone's two flags appear. The zone's untouched damage factor
    // leaves the damage at 12.
    shot->ApplyBoost(zone);
    Trace("boosted hit: %s", Fields(shot->BuildHit(true, origin)).c_str());
    // False builds the obstacle form, which ignores the origin passed in and takes neither flags
    // nor source from the zone.
    Trace("boosted obstacle hit: %s", Fields(shot->BuildHit(false, origin)).c_str());

    ChargedShot* bounce = MakeShot<ChargedShot>("Bounce");
    // The two losses work differently. Speed is multiplied by 0.9 per target, 0.9 x 0.9 x 0.9 =
    // 0.729 after three, while damage falls by a fixed 2.
    bounce->SlowPerHit = 0.1f;
    bounce->DamageLossPerHit = 2.0f;
    bounce->OnTakenFromPoolLate();
    std::string scales;
    for (int target = 0; target < 6; ++target)
    {
        // A new enemy for each contact, because a target already struck is refused and would not
        // count.
        auto* enemy = GameObject::New(NewString("Target"))->AddComponent<EnemyCharacterBase>();
        // Asked before the contact, since CanHit changes the answer: the sixth target is the first
        // for which it is already false.
        const bool piercing = bounce->IsPiercing();
        // Not a mere query: the call itself counts the target and shrinks the shot by 0.166, which
        // is why its result can be dropped here.
        bounce->CanHit(enemy);
        char step[64];
        std::snprintf(step, sizeof step, " %d:%.3f%s", target + 1, bounce->get_Scale().x, piercing ? "" : " (last)");
        scales += step;
        if (target == 0)
        {
            // The bounce shot's record sets guardBreak alone. The set's knock-back, the pushback
            // and the origin passed in do not reach it.
            Trace("bounce hit: %s", Fields(bounce->MakeEnemyHit(origin)).c_str());
            // Refused and not counted either: the scale after the second target is 0.668, two
            // steps of 0.166 and not three.
            Trace("again the same target: %d", bounce->CanHit(enemy));
        }
        // Damage reads 8, which is 12 less two losses, not three: the first target costs none, as
        // the bounce hit of 12.0 also shows.
        if (target == 2)
            Trace("after three: speed %.3f of 20, damage %.1f", bounce->GetSpeed() / 20.0f, bounce->GetBaseDamage());
    }
    Trace("bounce scales:%s, piercing %d", scales.c_str(), bounce->IsPiercing());
}

TEST_F(CoreArenaTest, HitRecordsCarryTheirBuildersFieldsAndABounceShotShrinksThroughFiveTargets)
{
    const ArenaRun run = Run(&HitRecordsAndBounce);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 plain hit: 12.0 flags 00000 at (0, 0, 0) pushback 0 source null",
        // The set's first flag is the record's third (knock-back).
        "1 enemy hit: 12.0 flags 00100 at (1, 2, 3) pushback 1 source PlainShot",
        // The zone's second flag is the first (heavy), its third the second.
        "1 boosted hit: 12.0 flags 11000 at (1, 2, 3) pushback 0 source PlainShot",
        "1 boosted obstacle hit: 12.0 flags 00000 at (0, 0, 0) pushback 0 source null",
        "1 bounce hit: 12.0 flags 00010 at (0, 0, 0) pushback 0 source null",
        "1 again the same target: 0",
        "1 after three: speed 0.729 of 20, damage 8.0",
        // The sixth still counts: the shot is taken back (and its scale
        // reset) by that contact's despawn.
        "1 bounce scales: 1:0.834 2:0.668 3:0.502 4:0.336 5:0.170 6:0.004 (last), piercing 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Builds an upgrade in state 3, which the scenarios use as owned. Clearing the collection's field
// afterwards takes its effect away again.
template <class Upgrade>
Upgrade* Owned()
{
    Upgrade* upgrade = Nuvra::Vorpex::New<Upgrade>();
    upgrade->set_State(3);
    return upgrade;
}

// Reads the value from the native particle system, not through the scripting wrapper, so it shows
// what really arrived there. Without a native object it gives -1, which matches no fitted
// lifetime.
float Lifetime(NuvraEngine::ParticleSystem* particles)
{
    auto* native = static_cast<Nuvra::ParticleSystem*>(Nuvra::GetCachedNativePointer(particles));
    return native != nullptr ? native->GetInitialModule().startLifetime.scalar : -1.0f;
}

std::string Point(PlayerShot* shot)
{
    const Vector3 p = shot->GetPoint();
    char line[64];
    std::snprintf(line, sizeof line, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    return line;
}

// Counts over the whole run so far, so a caller measures one action by the difference between two
// counts.
size_t SoundCount(FakeServices& fakes, const char* sound)
{
    return static_cast<size_t>(std::count(fakes.m_Presentation.m_Calls.begin(), fakes.m_Presentation.m_Calls.end(),
                                          std::string("sound ") + sound));
}

// Contacts are handed to HandleContact directly, with no physics between them. One upgrade at a
// time is put into the shared collection and taken out again, so the cases do not mix.
void ObstaclesPierceAndHitPoints(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({});
    RecordingShotTarget::VorpexClass();
    arena.StepFrames(1);
    EnsureShotPlayer();
    PlayerShot::set_Stats(MakeStats(30.0f, 20.0f, 7.0f));
    auto* set = Nuvra::Vorpex::New<Kind4UpgradeCollection>();
    // The shots keep reading this same object, so fields set on it later take effect without
    // another set_Upgrades call.
    PlayerShot::set_Upgrades(set);

    // An obstacle that takes hits: full damage ends the shot, a phasing
    // shot deals a fifth and flies on.
    GameObject* wall = MakeBlock("Wall", ShotTagNames::kObstacleTagA, 3.0f, false);
    // With a target on it, the obstacle can report the damage it takes.
    auto* wallTarget = wall->AddComponent<RecordingShotTarget>();
    VolleyShot* shot = MakeShot<VolleyShot>("Shot");
    shot->OnTakenFromPoolLate();
    shot->HandleContact(wall->GetComponent<NuvraEngine::Collider>());
    Trace("wall: hits%s, finished %d", wallTarget->hits.c_str(), shot->Finished);
    // A fifth of 7 is 1.4, and the shot must stay unfinished.
    set->Phase = Owned<ShotFlagUpgrade>();
    wallTarget->hits.clear();
    // The first contact finished the shot, so it needs a new spawn before it can strike again.
    shot->OnTakenFromPoolLate();
    shot->HandleContact(wall->GetComponent<NuvraEngine::Collider>());
    Trace("phasing through the wall: hits%s, finished %d", wallTarget->hits.c_str(), shot->Finished);
    set->Phase = nullptr;

    // A piercing shot strikes a target once per spawn, however often it
    // touches it.
    set->Pierce = Owned<ShotFlagUpgrade>();
    GameObject* enemy = MakeBlock("Enemy", ShotTagNames::kEnemyTag, 6.0f, true);
    auto* target = enemy->AddComponent<RecordingShotTarget>();
    shot->OnTakenFromPoolLate();
    shot->HandleContact(enemy->GetComponent<NuvraEngine::Collider>());
    // The same collider again within one flight: the list of struck targets must hold it back,
    // leaving a single 7.0.
    shot->HandleContact(enemy->GetComponent<NuvraEngine::Collider>());
    Trace("piercing, two touches: hits%s, finished %d", target->hits.c_str(), shot->Finished);
    shot->OnTakenFromPoolLate();
    // The hits were not cleared, so the second 7.0 beside the first shows that a new spawn forgets
    // the targets already struck.
    shot->HandleContact(enemy->GetComponent<NuvraEngine::Collider>());
    Trace("the next spawn: hits%s", target->hits.c_str());
    set->Pierce = nullptr;

    // The last stand scales by its factor only at 1 health; its hit sound
    // plays while it is owned.
    set->LastStand = Owned<LastStandUpgrade>();
    set->LastStand->Factor = 3.0f;
    PlayerCharacter* player = PlayerShot::get_Player();
    player->health = 1;
    // ScaleDamage is called directly, without a contact: 7 x 3 = 21 at 1 health, and the plain 7
    // at 2.
    const float atOne = shot->ScaleDamage(7.0f);
    player->health = 2;
    const float atTwo = shot->ScaleDamage(7.0f);
    // Counted just before the contact. Health is 2 by then, so the hit stays at 7.0 and yet one
    // sound is expected: the sound follows ownership, not the scaling.
    const size_t before = SoundCount(fakes, "lastStandHit");
    target->hits.clear();
    shot->OnTakenFromPoolLate();
    shot->HandleContact(enemy->GetComponent<NuvraEngine::Collider>());
    Trace("last stand: %.1f at 1 health, %.1f at 2, hit%s with %zu sound", atOne, atTwo, target->hits.c_str(),
          SoundCount(fakes, "lastStandHit") - before);
    set->LastStand = nullptr;

    // A fast shot already past a trigger box's face (z 5.75) finds its hit
    // point on that face, and the box stays a trigger.
    enemy->get_transform()->set_position(Vector3(0.0f, 1.0f, 6.0f));
    // One frame lets the physics take up the box's position before the casts below; from here on
    // the trace lines start with 2.
    arena.StepFrames(1);
    shot->OnTakenFromPoolLate();
    shot->get_CachedTransform()->set_position(Vector3(0.0f, 1.0f, 7.5f));
    // With 3 units flown along z the shot came from 4.5, before the face at 5.75 and clear of the
    // wall box that ends at 3.25.
    shot->Travelled = 3.0f;
    shot->ComputeHitPoint(enemy->GetComponent<NuvraEngine::Collider>());
    Trace("past the face: point %s, trigger %d", Point(shot).c_str(),
          enemy->GetComponent<NuvraEngine::Collider>()->get_isTrigger());
    // Starting inside the box the cast reports the zero point, which is no
    // hit: the point falls back to just behind the shot.
    shot->OnTakenFromPoolLate();
    // The centre of the box, which spans 5.75 to 6.25. The fallback is 6 - 0.0833 = 5.9167,
    // printed as 5.92.
    shot->get_CachedTransform()->set_position(Vector3(0.0f, 1.0f, 6.0f));
    shot->Travelled = 0.0f;
    shot->ComputeHitPoint(enemy->GetComponent<NuvraEngine::Collider>());
    Trace("inside: point %s", Point(shot).c_str());
    // The collection is static state shared by all shots, so it is cleared when the scenario is
    // done with it.
    PlayerShot::set_Upgrades(nullptr);
}

TEST_F(CoreArenaTest, PhasingPiercingAndLastStandScaleHitsAndTheHitPointLiesOnTheFaceItCrossed)
{
    const ArenaRun run = Run(&ObstaclesPierceAndHitPoints);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 wall: hits 7.0, finished 1",
        "1 phasing through the wall: hits 1.4, finished 0",
        "1 piercing, two touches: hits 7.0, finished 0",
        "1 the next spawn: hits 7.0 7.0",
        "1 last stand: 21.0 at 1 health, 7.0 at 2, hit 7.0 with 1 sound",
        "2 past the face: point (0.00, 1.00, 5.75), trigger 1",
        // 6 less a quarter of a step's flight (20 x 0.0167 / 4).
        "2 inside: point (0.00, 1.00, 5.92)",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void SprayAndBounce(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({});
    arena.StepFrames(1);
    EnsureShotPlayer();
    auto* spray = Nuvra::Vorpex::New<LevelingWeaponSet>();
    spray->Range = 8.0f;
    spray->Speed = 4.0f;
    spray->Damage = 1.0f;
    // A quarter of the range either way: 8 - 2 to 8 + 2, so draws lie between 6 and 10. At speed 4
    // the fitted lifetimes run from 1.5 to 2.5 s.
    spray->RangeSpread = 0.25f;
    PlayerShot::set_Stats(spray);
    StreamShot* shot = MakeShot<StreamShot>("Spray");
    GameObject* trail = GameObject::New(NewString("Trail"));
    trail->get_transform()->set_parent(shot->get_transform());
    shot->Particles = Nuvra::Vorpex::NewArray<NuvraEngine::ParticleSystem*>(1);
    (*shot->Particles)[0] = trail->AddComponent<NuvraEngine::ParticleSystem>();
    (*shot->Particles)[0]->set_startLifetime(0.7f);
    // A fixed seed makes the 200 draws repeatable, so the checks on both ends of the range cannot
    // pass one time and fail the next.
    NuvraEngine::Random::set_seed(1234);
    // Both start outside the possible ranges, low above and high below, so the first draw replaces
    // them.
    float low = 100.0f;
    float high = 0.0f;
    int fitted = 0;
    for (int at = 0; at < 200; ++at)
    {
        shot->OnTakenFromPoolLate();
        low = std::min(low, shot->GetRange());
        high = std::max(high, shot->GetRange());
        // Adds 1 when the lifetime equals range / speed. This works only because GetRange keeps
        // returning the value drawn at the spawn instead of drawing anew.
        fitted += std::abs(Lifetime((*shot->Particles)[0]) - shot->GetRange() / 4.0f) < 1e-4f;
    }
    Trace("spray ranges %d..%d, from below 6.2 %d, above 9.8 %d; lifetimes fitted %d of 200",
          low >= 6.0f, high <= 10.0f, low < 6.2f, high > 9.8f, fitted);
    // A weapon speed of 0 keeps the prefab's lifetime.
    (*shot->Particles)[0]->set_startLifetime(0.7f);
    // Changed in place on the set the shots already use. Range divided by this speed has no value,
    // so the lifetime must stay at the 0.7 just restored, over two spawns in a row.
    spray->Speed = 0.0f;
    shot->OnTakenFromPoolLate();
    shot->OnTakenFromPoolLate();
    Trace("speed 0: lifetime %.2f", Lifetime((*shot->Particles)[0]));

    // With the pierce upgrade the bounce count never grows.
    PlayerShot::set_Stats(MakeStats(10.0f, 20.0f, 12.0f));
    auto* set = Nuvra::Vorpex::New<Kind4UpgradeCollection>();
    set->Pierce = Owned<ShotFlagUpgrade>();
    PlayerShot::set_Upgrades(set);
    ChargedShot* bounce = MakeShot<ChargedShot>("Bounce");
    bounce->OnTakenFromPoolLate();
    // Without the upgrade three targets would bring the scale to 0.502 and the damage to 8; here
    // count, scale and damage stay at 0, 1 and 12.
    for (int target = 0; target < 3; ++target)
        bounce->CanHit(GameObject::New(NewString("Target"))->AddComponent<EnemyCharacterBase>());
    Trace("piercing bounce: count %d, scale %.3f, damage %.1f", bounce->HitCount, bounce->get_Scale().x,
          bounce->GetBaseDamage());
    PlayerShot::set_Upgrades(nullptr);
    // Taken back, a bounce shot is gone rather than waiting in the pool.
    bounce->Kills = 2;
    bounce->OnReturnedToPool();
    static NuvraEngine::GameObject* s_Gone;
    // Taken after the return, while the object can still be reached in the same frame. The check
    // comes one frame later, when the wrapper must give null.
    s_Gone = bounce->get_gameObject();
    arena.StepFrames(1);
    Trace("taken back: object alive %d", NuvraEngine::Obj<GameObject>(s_Gone) != nullptr);
}

TEST_F(CoreArenaTest, ASprayShotDrawsItsRangeAndFitsItsTrailsAndAPiercingBounceShotNeverCountsDown)
{
    const ArenaRun run = Run(&SprayAndBounce);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 spray ranges 1..1, from below 6.2 1, above 9.8 1; lifetimes fitted 200 of 200",
        "1 speed 0: lifetime 0.70",
        "1 piercing bounce: count 0, scale 1.000, damage 12.0",
        "2 taken back: object alive 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
