// The player's shot variants from the game's own prefabs, in its main
// scene: the explosive bolt that hits by its explosion only, the stunning
// bolt on ordinary enemies and bosses, the thrown weapon launched plain and
// exploding, and the tether: one slot below the multi-tether level, its
// hold on a boss, and the relay that hands its head's contacts over.

#include "Tests/Game/Combat/ShotVariantFixtures.h"

#include "Game/Combat/Effects/PeriodicHitEffect.h"
#include "Game/Combat/Effects/TimedEffect.h"
#include "Game/Combat/Projectiles/PlayerBoltProjectile.h"
#include "Game/Combat/Projectiles/PlayerWeaponRecords.h"
#include "Game/Combat/Projectiles/ProjectileColliderRelay.h"
#include "Game/Combat/Projectiles/TetherProjectile.h"
#include "Game/Combat/Projectiles/ThrownWeaponProjectile.h"
#include "Game/Combat/Skills/TetherSkill.h"
#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"

#include "Platform/Vorpex/ObjectAllocation.h"

#include <cmath>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::New;
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

// The enemies are lined up along this axis, so a bolt or thrown weapon launched this way meets
// them in order of their z.
const Vector3 kForward(0.0f, 0.0f, 1.0f);

// Lists healths in array order, so the place of a number in an expected line names the enemy. The
// cast drops fractions; the caller must pass a count no larger than the array.
std::string Healths(EnemyCharacter* const* enemies, int count)
{
    std::string text;
    for (int at = 0; at < count; ++at)
        text += (at > 0 ? " " : "") + std::to_string(static_cast<int>(enemies[at]->health->current));
    return text;
}

// Hands out a fresh record on each call, so nothing a bolt does to its weapon carries over into
// the next row.
BoltWeaponRecord* BoltWeapon()
{
    auto* weapon = New<BoltWeaponRecord>();
    weapon->damage = 10.0f;
    weapon->speed = 12.0f;
    // No turning, so the bolt keeps to the line on which the enemies were placed and its end point
    // can be worked out.
    weapon->turnRate = 0.0f;
    return weapon;
}

void ExplosiveBolt(GameArena& arena)
{
    arena.StepFrames(1);
    ArenaPlayer(kArenaCentre + Vector3(0.0f, 0.0f, -30.0f));
    const struct
    {
        const char* m_What;
        bool m_Explosive;
        bool m_Pierce;
    } rows[] = {{"plain", false, false}, {"explosive, piercing", true, true}, {"explosive", true, false}};
    for (const auto& row : rows)
    {
        // The first in the bolt's way, one beside the spot where a piercing
        // bolt's flight ends and one beyond its explosion's reach.
        EnemyCharacter* enemies[] = {
            StandInEnemy("In the way", kArenaCentre + Vector3(0.0f, 0.0f, 3.0f), 30.0f),
            StandInEnemy("Beside the end", kArenaCentre + Vector3(1.5f, 0.0f, 7.0f), 30.0f),
            StandInEnemy("Out of reach", kArenaCentre + Vector3(0.0f, 0.0f, 11.0f), 30.0f),
        };
        auto* explosion = New<BoltExplosionUpgrade>();
        explosion->bonusDamage = 5.0f;
        explosion->radius = 3.0f;
        auto* bolt = Launch<PlayerBoltProjectile>("PlayerBolt", kArenaCentre, kForward, nullptr,
                                                  [&](PlayerBoltProjectile* b) {
                                                      // Launch comes first: it gives the bolt the weapon's
                                                      // 10, and the upgrade's bonus goes on top of that to
                                                      // make 15.
                                                      b->Launch(BoltWeapon(), nullptr);
                                                      // Half a second at speed 12 ends the flight after 6
                                                      // units, which is what the enemies' places are based
                                                      // on.
                                                      b->data.lifetime = 0.5f;
                                                      if (row.m_Explosive)
                                                          b->EnableExplosion(explosion);
                                                      b->pierce = row.m_Pierce;
                                                  });
        if (bolt == nullptr)
            return;
        // Read before the frames run, because the bolt may be gone once it has hit or its time is
        // up.
        const int32_t damage = bolt->data.GetDamage();
        // Forty frames are about 0.67 s, enough for the 0.5 s flight and the explosion at its end.
        arena.StepFrames(40);
        Trace("%s bolt of %d: healths %s; explosion shown %d", row.m_What, damage, Healths(enemies, 3).c_str(),
              Alive(GameObject::Find(NewString("Bolt Explosion(Clone)"))));
        for (EnemyCharacter* enemy : enemies)
        {
            // Taken out of the registry before the object is destroyed, so that no entry for a
            // dead object remains for the bolts of later rows.
            EntityRegistry::get_Instance()->RemoveEnemy(enemy);
            NuvraEngine::Object::Destroy(enemy->get_gameObject());
        }
        // Gives the explosion's object time to go. One left over would be found by name in the
        // next row and reported as that row's explosion.
        arena.StepFrames(130);
    }
}

TEST_F(ShotVariantTest, AnExplosiveBoltDealsNoDirectHitAndItsExplosionHitsEveryEnemyInReachAlsoOneItPierced)
{
    const ArenaRun run = Run(&ExplosiveBolt);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Weapon damage 10, the explosion upgrade's 5 on top, a radius of 3.
    const std::vector<std::string> expected = {
        "plain bolt of 10: healths 20 30 30; explosion shown 0",
        "explosive, piercing bolt of 15: healths 15 15 30; explosion shown 1",
        "explosive bolt of 15: healths 15 30 30; explosion shown 1",
    };
    // A first health of 15 is 30 less a single explosion of 15. Had the direct hit counted as
    // well, an explosive bolt would have left that enemy at 0.
    EXPECT_EQ(WithoutFrames(run), expected);
}

// ---------------------------------------------------------------------------

void StunningBolt(GameArena& arena)
{
    arena.StepFrames(1);
    ArenaPlayer(kArenaCentre + Vector3(0.0f, 0.0f, -30.0f));
    const struct
    {
        const char* m_What;
        int32_t m_Kind;
        // The ordinary enemy has a factor of 0.5 as well, yet its stun stays at 2.0 s. That shows
        // the factor is left out for it and is not just 1 by chance.
        float m_Factor;
        bool m_Dead;
    } rows[] = {{"ordinary", 0, 0.5f, false}, {"boss at factor 0.5", 3, 0.5f, false},
                {"boss at factor 2", 3, 2.0f, false}, {"dead", 0, 1.0f, true}};
    for (const auto& row : rows)
    {
        EnemyCharacter* enemy = StandInEnemy("Stunned", kArenaCentre + Vector3(0.0f, 0.0f, 20.0f), 30.0f, row.m_Kind);
        auto* stun = New<BoltStunUpgrade>();
        stun->bonusDamage = 2.0f;
        stun->stunDuration = 2.0f;
        auto* bolt = Launch<PlayerBoltProjectile>("PlayerBolt", kArenaCentre, kForward, nullptr,
                                                  [&](PlayerBoltProjectile* b) {
                                                      b->Launch(BoltWeapon(), nullptr);
                                                      b->EnableStun(stun);
                                                  });
        if (bolt == nullptr)
            return;
        // Factor and death are set on the enemy right before the touch, with no frame between them
        // and the hit.
        enemy->effectDurationFactor = row.m_Factor;
        enemy->isDead = row.m_Dead;
        // The touch is handed over directly, with the enemy still 20 away. As no frame passes
        // before the effect is read, its remaining time is the full duration: 2 s times 0.5 is 1.0
        // and times 2 is 4.0.
        bolt->HandleHit(enemy->GetComponent<NuvraEngine::SphereCollider>());
        TimedEffect* stunned = enemy->FindTimedEffect(NewString(PlayerBoltProjectile::kStunEffectName));
        // An enemy without a stun is traced as 0.0 s. The loss of 12 is the weapon's 10 and the
        // upgrade's 2. The visual belongs to the bolt, so it also shows in the row with the dead
        // enemy.
        Trace("%s: lost %.0f, stunned for %.1f s, stun visual shown %d", row.m_What, 30.0f - enemy->health->current,
              stunned != nullptr ? stunned->get_RemainingTime() : 0.0f, bolt->stunVisual->get_activeSelf());
        EntityRegistry::get_Instance()->RemoveEnemy(enemy);
        NuvraEngine::Object::Destroy(enemy->get_gameObject());
        arena.StepFrames(1);
    }
}

TEST_F(ShotVariantTest, AStunningBoltStunsForItsDurationABossForThatTimesItsFactorAndADeadEnemyNot)
{
    const ArenaRun run = Run(&StunningBolt);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "ordinary: lost 12, stunned for 2.0 s, stun visual shown 1",
        "boss at factor 0.5: lost 12, stunned for 1.0 s, stun visual shown 1",
        "boss at factor 2: lost 12, stunned for 4.0 s, stun visual shown 1",
        "dead: lost 0, stunned for 0.0 s, stun visual shown 1",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}

// ---------------------------------------------------------------------------

void ThrownWeapon(GameArena& arena)
{
    // Launches the same weapon in three ways, then places it by hand at two enemies in turn and
    // notes the healths after each touch.
    arena.StepFrames(1);
    ArenaPlayer(kArenaCentre + Vector3(0.0f, 0.0f, -30.0f));
    auto* weapon = New<ThrownWeaponRecord>();
    weapon->damage = 8;
    // Range over speed gives the lifetime: 14 at 14 a second is the 1.0 s expected in the trace.
    weapon->range = 14.0f;
    weapon->speed = 14.0f;
    weapon->hitFlag1 = true;
    auto* explosion = New<ThrownExplosionUpgrade>();
    explosion->explosionDamage = 12;
    explosion->explosionRadius = 2.5f;
    // Differs from the weapon's flag so that the trace shows whose flags are used. With an
    // explosion the knock-back of the weapon is gone, and heavy and guard break are set.
    explosion->hitFlag2 = true;
    // LaunchExploding is given the upgrade alone, so the weapon's range and speed have to be
    // reachable through this link.
    explosion->weapon = weapon;
    for (const char* launch : {"plain", "exploding", "with explosion"})
    {
        // The second enemy stands about 2.06 from where the weapon touches the first, inside the
        // radius of 2.5. The third is 10 further on and out of that explosion's reach.
        EnemyCharacter* enemies[] = {
            StandInEnemy("Touched", kArenaCentre + Vector3(0.0f, 0.0f, 30.0f), 30.0f),
            StandInEnemy("Near it", kArenaCentre + Vector3(2.0f, 0.0f, 30.0f), 30.0f),
            StandInEnemy("Touched next", kArenaCentre + Vector3(0.0f, 0.0f, 40.0f), 30.0f),
        };
        // Made a std::string so that the comparisons below compare the text; on the plain pointers
        // they would compare addresses.
        const std::string kind = launch;
        auto* thrown = Launch<ThrownWeaponProjectile>("ThrownWeapon", kArenaCentre, kForward, nullptr,
                                                      [&](ThrownWeaponProjectile* t) {
                                                          if (kind == "plain")
                                                              t->LaunchPlain(weapon);
                                                          else if (kind == "exploding")
                                                              t->LaunchExploding(explosion);
                                                          else
                                                              t->LaunchWithExplosion(weapon, explosion);
                                                      });
        if (thrown == nullptr)
            return;
        Trace("%s: lifetime %.1f, heavy %d knockback %d guard break %d, pierces %d", launch, thrown->data.lifetime,
              thrown->data.heavy, thrown->data.knockback, thrown->data.guardBreak, thrown->pierce);
        // Its touches, as the physics would hand them over.
        thrown->get_transform()->set_position(kArenaCentre + Vector3(0.0f, 0.0f, 29.5f));
        thrown->HandleHit(enemies[0]->GetComponent<NuvraEngine::SphereCollider>());
        // Kept as text at once, because the next touch changes the same enemies and both states go
        // into one trace line.
        const std::string afterFirst = Healths(enemies, 3);
        thrown->get_transform()->set_position(kArenaCentre + Vector3(0.0f, 0.0f, 39.5f));
        // The second touch shows that the explosion comes once. With weapon and explosion the
        // first enemy falls to 30 - 8 - 12 = 10, but this one just to 22, by the touch alone.
        thrown->HandleHit(enemies[2]->GetComponent<NuvraEngine::SphereCollider>());
        arena.StepFrames(1);
        Trace("%s: after the first touch %s, after the next %s, flies on %d", launch, afterFirst.c_str(),
              Healths(enemies, 3).c_str(), Alive(thrown) && thrown->get_gameObject()->get_activeSelf());
        for (EnemyCharacter* enemy : enemies)
        {
            EntityRegistry::get_Instance()->RemoveEnemy(enemy);
            NuvraEngine::Object::Destroy(enemy->get_gameObject());
        }
        // The weapon is still flying after both touches, so it is removed here and cannot reach
        // the enemies of the next launch.
        if (Alive(thrown))
            NuvraEngine::Object::Destroy(thrown->get_gameObject());
        arena.StepFrames(1);
    }
}

TEST_F(ShotVariantTest, AThrownWeaponPiercesLaunchedExplodingItsTouchDealsNothingAndItsExplosionHitsAllAround)
{
    const ArenaRun run = Run(&ThrownWeapon);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Weapon: damage 8, range 14 at 14 a second, hit flag 1; explosion:
    // 12 within 2.5, hit flag 2. Flags go in as heavy = 2, knock-back = 1.
    const std::vector<std::string> expected = {
        "plain: lifetime 1.0, heavy 0 knockback 1 guard break 0, pierces 1",
        "plain: after the first touch 22 30 30, after the next 22 30 22, flies on 1",
        "exploding: lifetime 1.0, heavy 1 knockback 0 guard break 1, pierces 0",
        "exploding: after the first touch 18 18 30, after the next 18 18 30, flies on 1",
        "with explosion: lifetime 1.0, heavy 1 knockback 0 guard break 1, pierces 1",
        "with explosion: after the first touch 10 18 30, after the next 10 18 22, flies on 1",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}

// ---------------------------------------------------------------------------

TetherSkill* s_TetherSkill;

// The upgrade manager whose slot table holds the tether's skill.
void MakeTetherSkill(int32_t level)
{
    // An existing manager and slot table are reused and made only when absent, so repeated calls
    // within a scene replace just the skill entry.
    UpgradeManager* manager = UpgradeManager::get_Instance();
    if (!Alive(manager))
        manager = GameObject::New(NewString("Upgrades"))->AddComponent<UpgradeManager>();
    if (manager->slotTable == nullptr)
        manager->slotTable = New<UpgradeSlotTable>();
    s_TetherSkill = New<TetherSkill>();
    s_TetherSkill->level = level;
    // The tether is expected to find its skill in this entry, so this function has to run before
    // FireTether for the level to take effect.
    manager->slotTable->defaultEntry2 = s_TetherSkill;
}

TetherProjectile* FireTether(GameObject* anchor, Vector3 heading, float speed)
{
    // The tether starts at the anchor's place and gets the anchor in the setup step. The speed
    // replaces the prefab's, which lets a scene choose when the head arrives somewhere.
    return Launch<TetherProjectile>("Tether", anchor->get_transform()->get_position(), heading, nullptr,
                                    [&](TetherProjectile* t) {
                                        t->set_Anchor(anchor->get_transform());
                                        t->data.SetSpeed(speed);
                                    });
}

void TetherSlots(GameArena& arena)
{
    arena.StepFrames(1);
    ArenaPlayer(kArenaCentre + Vector3(0.0f, 0.0f, -30.0f));
    GameObject* anchor = GameObject::New(NewString("Anchor"));
    anchor->get_transform()->set_position(kArenaCentre + Vector3(0.0f, 1.0f, 0.0f));
    // One level below the multi-tether level of 2 and one at it, so that the rule is seen on both
    // sides of its limit.
    for (int32_t level : {1, 2})
    {
        MakeTetherSkill(level);
        TetherProjectile* first = FireTether(anchor, kForward, 3.0f);
        arena.StepFrames(5);
        // Sent off at a right angle to the first, so that the two heads move apart and a release
        // can be put down to the slot.
        TetherProjectile* second = FireTether(anchor, Vector3(1.0f, 0.0f, 0.0f), 3.0f);
        arena.StepFrames(2);
        // At level 2 both tethers hold and the slot reads "free", so it is used just while a
        // single tether is allowed.
        Trace("skill level %d of multi-tether level %d: first holds %d, second holds %d, slot: %s", level,
              s_TetherSkill->multiTetherLevel, Alive(first), Alive(second),
              TetherProjectile::get_Current() == second  ? "second"
              : TetherProjectile::get_Current() == first ? "first"
                                                          : "free");
        // The first tether is already gone at level 1, hence the test before Finish. Those still
        // out are ended so that the next part starts without a tether.
        for (TetherProjectile* tether : {first, second})
            if (Alive(tether))
                tether->Finish();
        arena.StepFrames(1);
    }

    // The head flies into an enemy; its relay hands the touch over.
    MakeTetherSkill(1);
    // Placed at the anchor's height of 1, straight ahead, so that the head runs into it without
    // help.
    StandInEnemy("Roped", kArenaCentre + Vector3(0.0f, 1.0f, 3.0f), 100.0f);
    TetherProjectile* tether = FireTether(anchor, kForward, 6.0f);
    int frames = 0;
    // At speed 6 the 3 units take about half a second; 90 frames leave room for that and still end
    // the loop if the touch is never handed over.
    while (Alive(tether) && !tether->attached && frames < 90)
    {
        arena.StepFrames(1);
        ++frames;
    }
    // The rope's length is its z scale, compared with the distance from the rope's own position to
    // the head. The Alive test must come first, as the rest reads through the tether.
    const bool spans = Alive(tether) && std::fabs(tether->rope->get_transform()->get_localScale().z -
                                                  (tether->head->get_transform()->get_position() -
                                                   tether->rope->get_transform()->get_position())
                                                      .get_magnitude()) < 0.01f;
    Trace("the head reaches the enemy by itself: attached %d to %s, the rope spans anchor to head %d, marker on it %d",
          Alive(tether) && tether->attached,
          Alive(tether) && Alive(tether->attachedEnemy) ? Utf8(tether->attachedEnemy->get_gameObject()->get_name()).c_str()
                                                         : "none",
          spans,
          Alive(tether) && Alive(tether->attachMarker));
}

TEST_F(ShotVariantTest, BelowTheMultiTetherLevelASecondTetherReleasesTheFirstAndTheRelayHandsTheHeadsTouchOver)
{
    const ArenaRun run = Run(&TetherSlots);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "skill level 1 of multi-tether level 2: first holds 0, second holds 1, slot: second",
        "skill level 2 of multi-tether level 2: first holds 1, second holds 1, slot: free",
        "the head reaches the enemy by itself: attached 1 to Roped, the rope spans anchor to head 1, marker on it 1",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}

// ---------------------------------------------------------------------------

void TetherOnBoss(GameArena& arena)
{
    // Runs the same tether on a boss and on an ordinary enemy with the same factor, and compares
    // how long it holds and what its ticks do.
    arena.StepFrames(1);
    ArenaPlayer(kArenaCentre + Vector3(0.0f, 0.0f, -30.0f));
    MakeTetherSkill(1);
    GameObject* anchor = GameObject::New(NewString("Anchor"));
    anchor->get_transform()->set_position(kArenaCentre + Vector3(0.0f, 1.0f, 0.0f));
    const struct
    {
        const char* m_What;
        int32_t m_Kind;
    } rows[] = {{"boss", 3}, {"ordinary", 0}};
    for (const auto& row : rows)
    {
        EnemyCharacter* enemy = StandInEnemy("Held", kArenaCentre + Vector3(4.0f, 0.0f, 10.0f), 100.0f, row.m_Kind);
        // Flying off to the side, slowly: it meets the enemy when the test
        // hands it the touch, a second into its five.
        TetherProjectile* tether = FireTether(anchor, Vector3(-1.0f, 0.0f, 0.0f), 1.0f);
        // Sixty frames are one second, the time already used up when the touch comes. Four of the
        // five seconds are left.
        arena.StepFrames(60);
        // Set in both rows. The ordinary enemy's unchanged 4 s and ticks of 4 show that the factor
        // counts for bosses only.
        enemy->effectDurationFactor = 2.0f;
        ProjectileColliderRelay* relay = tether->head->GetComponent<ProjectileColliderRelay>();
        // Called as the physics would call it, so the relay is tested along with the tether it
        // passes the contact to.
        relay->OnTriggerEnter(enemy->GetComponent<NuvraEngine::SphereCollider>());
        TimedEffect* hold = enemy->FindTimedEffect(NewString(TetherProjectile::kHoldEffectName));
        // The cast relies on the tick's name belonging to a PeriodicHitEffect. A null result stays
        // null through it and is traced as zeros.
        auto* tick = static_cast<PeriodicHitEffect*>(enemy->FindTimedEffect(NewString(TetherProjectile::kTickEffectName)));
        // For the boss the remaining 4 s are doubled: 1 + 4 * 2 = 9, held for 8, while the tick's
        // 4 is halved to 2.
        Trace("%s attached at %.2f s: holds until %.2f s, held for %.2f s, ticks of %.1f every %.1f s", row.m_What,
              tether->tetherTime, tether->maxTetherTime, hold != nullptr ? hold->get_RemainingTime() : 0.0f,
              tick != nullptr ? tick->hit.damage : 0.0f, tick != nullptr ? tick->interval : 0.0f);
        float releasedAt = 0.0f;
        while (Alive(tether) && arena.GetFrame() < 2000)
        {
            // Read before the step, since the step that releases the tether also takes away the
            // object that holds the time.
            releasedAt = tether->tetherTime;
            arena.StepFrames(1);
        }
        // Both effects must go with the tether. The loss is 32 in either row: 16 ticks of 2 over 8
        // s for the boss, 8 ticks of 4 over 4 s for the ordinary enemy.
        Trace("%s: released after %.1f s, hold and tick gone %d, lost %.0f", row.m_What, releasedAt,
              enemy->FindTimedEffect(NewString(TetherProjectile::kHoldEffectName)) == nullptr &&
                  enemy->FindTimedEffect(NewString(TetherProjectile::kTickEffectName)) == nullptr,
              100.0f - enemy->health->current);
        EntityRegistry::get_Instance()->RemoveEnemy(enemy);
        NuvraEngine::Object::Destroy(enemy->get_gameObject());
        arena.StepFrames(1);
    }
}

TEST_F(ShotVariantTest, ATetherOnABossOfFactorTwoAttachedOneSecondIntoFiveHoldsUntilNineAtHalfTheTickDamage)
{
    const ArenaRun run = Run(&TetherOnBoss);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The prefab: 5 s, ticks of 4 every 0.5 s.
    const std::vector<std::string> expected = {
        "boss attached at 1.00 s: holds until 9.00 s, held for 8.00 s, ticks of 2.0 every 0.5 s",
        "boss: released after 9.0 s, hold and tick gone 1, lost 32",
        "ordinary attached at 1.00 s: holds until 5.00 s, held for 4.00 s, ticks of 4.0 every 0.5 s",
        "ordinary: released after 5.0 s, hold and tick gone 1, lost 32",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}
} // namespace
} // namespace Game::Testing
