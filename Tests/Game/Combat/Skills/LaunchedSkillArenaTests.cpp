// The launched skills cast by a player in the game's main scene: the
// splitting shot's aim, homing and split, the piercing shot's bookkeeping,
// the tether launched toward the aim point, and a cast with an unset
// prefab.

#include "Tests/Game/Combat/ShotVariantFixtures.h"

#include "Game/Combat/Projectiles/TetherProjectile.h"
#include "Game/Combat/Skills/Launched/LaunchSupport.h"
#include "Game/Combat/Skills/Launched/PiercingShotSkill.h"
#include "Game/Combat/Skills/Launched/SplittingProjectile.h"
#include "Game/Combat/Skills/Launched/SplittingShotSkill.h"
#include "Game/Combat/Skills/TetherSkill.h"
#include "Game/Combat/GameUtil.h"
#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Player/InputController.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Obj.h"

#include <algorithm>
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
using NuvraEngine::Quaternion;
using NuvraEngine::Vector3;

// The player at the arena's centre facing +z, with charges to spend.
PlayerCharacter* CastingPlayer()
{
    PlayerCharacter* player = ArenaPlayer(kArenaCentre);
    player->get_BodyTransform()->set_rotation(Quaternion::Euler(0.0f, 0.0f, 0.0f));
    // Set once for a whole scenario, so it has to cover all the casts that the scenario makes.
    player->abilityCharges = 50;
    return player;
}

// Fills in what the casts have in common and leaves the prefab unset, which the unset-prefab cases
// rely on. The input is null, so a skill made here cannot take its aim from it.
template <class Skill>
Skill* SkillOf(PlayerCharacter* player)
{
    Skill* skill = New<Skill>();
    skill->id = NewString("launched");
    skill->player = player;
    skill->input = nullptr;
    return skill;
}

// Splitting shots still flying, in creation order.
std::vector<SplittingProjectile*> FlyingSplitShots()
{
    std::vector<SplittingProjectile*> shots;
    auto* all = NuvraEngine::Object::FindObjectsOfType<SplittingProjectile>();
    // Alive is tested before the finished flag is read, so the flag of a destroyed shot is not
    // looked at.
    for (int32_t at = 0; all != nullptr && at < all->GetLength(); ++at)
        if (SplittingProjectile* shot = (*all)[at]; Alive(shot) && !shot->finished)
            shots.push_back(shot);
    return shots;
}

// Goes through a list gathered beforehand, so ending a shot cannot disturb the loop.
void EndAllSplitShots()
{
    for (SplittingProjectile* shot : FlyingSplitShots())
        shot->Finish();
}

// Turns an angle into a whole number for the trace, so that 29.9998 reads 30 and a tiny negative
// angle reads 0 instead of -0.
int Rounded(float value) { return static_cast<int>(std::lround(value)); }

// The damage is 10 at every level, so changing the level changes how a kill splits and nothing
// about whether the hit kills. The low speed keeps a shot close to its start over the few frames a
// test steps.
SplittingShotSkill* SplittingSkill(PlayerCharacter* player, int32_t level)
{
    auto* skill = SkillOf<SplittingShotSkill>(player);
    skill->projectilePrefab = ShotPrefab("SplittingShot");
    skill->level = level;
    skill->damageLevel1 = 10;
    skill->damageLevel2 = 10;
    skill->damageLevel3 = 10;
    skill->projectileSpeed = 0.5f;
    skill->homingTurnRate = 90.0f;
    skill->doubleSplitLevel = 2;
    return skill;
}

void SplittingAim(GameArena& arena)
{
    arena.StepFrames(1);
    PlayerCharacter* player = CastingPlayer();
    // Where an enemy stands, by its angle off the player's facing, 6 units
    // from the cast point; 180 is behind the player, outside the cone.
    const Vector3 castPoint = CastPointOf(player)->get_position();
    // One angle for each outcome: 180 is outside the cone, 30 can be turned to in full, and -80 is
    // inside the cone but further than the first turn reaches, so the heading stops at -60.
    for (const float angle : {180.0f, 30.0f, -80.0f})
    {
        const float radians = angle * 3.14159265f / 180.0f;
        // The angle is measured from +z toward +x, so the sine goes to x and the cosine to z: 30
        // degrees puts the enemy 3 to the right and about 5.2 ahead.
        EnemyCharacter* enemy = StandInEnemy(
            "Aimed", castPoint + Vector3(std::sin(radians) * 6.0f, 0.0f, std::cos(radians) * 6.0f), 30.0f);
        SplittingShotSkill* skill = SplittingSkill(player, 1);
        skill->Use();
        std::vector<SplittingProjectile*> shots = FlyingSplitShots();
        // Anything but one shot is traced and ends the scenario. The trace then differs from the
        // expected one, and shots[0] is not read from an empty list.
        if (shots.size() != 1)
        {
            Trace("enemy at %.0f degrees: %zu shots", angle, shots.size());
            return;
        }
        SplittingProjectile* shot = shots[0];
        // Traced before any frame is stepped, so the heading is the turn made at launch, with no
        // homing mixed in. The turn rate is printed as 0 when the shot does not home, whatever the
        // field holds.
        Trace("enemy at %.0f degrees: heading %d, homing %d at %.0f deg/s, target %s, damage %d", angle,
              Rounded(GameUtil::SignedYaw(shot->get_transform()->get_forward())),
              shot->steeringMode == Projectile::kSteerHoming, shot->steeringMode == Projectile::kSteerHoming ? shot->turnRate : 0.0f,
              shot->get_Target() == enemy->get_gameObject() ? "the enemy" : "none", shot->data.GetDamage());
        // Shot and enemy both go before the next angle. The enemy is taken out of the registry by
        // hand as well as destroyed, and the frame that follows lets the destruction take effect,
        // so the next cast has one enemy to choose from.
        EndAllSplitShots();
        EntityRegistry::get_Instance()->RemoveEnemy(enemy);
        NuvraEngine::Object::Destroy(enemy->get_gameObject());
        arena.StepFrames(1);
    }
}

TEST_F(ShotVariantTest, ASplittingShotTurnsAtMostItsInitialTurnTowardTheBestEnemyInItsConeAndFliesStraightWithoutOne)
{
    const ArenaRun run = Run(&SplittingAim);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "enemy at 180 degrees: heading 0, homing 0 at 0 deg/s, target none, damage 10",
        "enemy at 30 degrees: heading 30, homing 1 at 90 deg/s, target the enemy, damage 10",
        "enemy at -80 degrees: heading -60, homing 1 at 90 deg/s, target the enemy, damage 10",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}

// ---------------------------------------------------------------------------

void Splits(GameArena& arena)
{
    arena.StepFrames(1);
    PlayerCharacter* player = CastingPlayer();
    // Each hit does 10 damage: health 10 falls to 0 and is a kill, 30 falls to 20 and is not. The
    // last case has health left but is marked dead beforehand, which tells a kill by this shot
    // from a hit on an enemy that was already dead.
    const struct
    {
        const char* m_What;
        int32_t m_Level;
        float m_Health;
        bool m_Dead;
    } rows[] = {{"kill below the double-split level", 1, 10.0f, false},
                {"kill at the double-split level", 2, 10.0f, false},
                {"hit that does not kill", 2, 30.0f, false},
                {"hit on a dead enemy", 2, 10.0f, true}};
    for (const auto& row : rows)
    {
        // Stands 20 units to the left of the player, away from the cast point, so the hit involves
        // no one else.
        EnemyCharacter* enemy = StandInEnemy("Split", kArenaCentre + Vector3(-20.0f, 0.0f, 10.0f), row.m_Health);
        enemy->isDead = row.m_Dead;
        // Fire is called directly with a position and a heading, which leaves out the aiming done
        // by Use and fixes the heading that the splits are measured against.
        SplittingShotSkill* skill = SplittingSkill(player, row.m_Level);
        // Heading 0, straight at the enemy, 1 unit up.
        skill->Fire(kArenaCentre + Vector3(-20.0f, 1.0f, 8.0f), Quaternion::Euler(0.0f, 0.0f, 0.0f));
        // The shots of the previous case were ended, so the first one found is the one just fired.
        // With none in flight, at() throws instead of reading past the end.
        SplittingProjectile* shot = FlyingSplitShots().at(0);
        // The hit is handed over directly with the enemy's collider, so the result does not depend
        // on when the physics would report contact.
        shot->HandleHit(enemy->GetComponent<NuvraEngine::SphereCollider>());
        // Kept now, because the frames stepped below could end the shot for another reason.
        const bool endedAtOnce = shot->finished;
        // Counted before any frame passes, to show that a split waits for its delay.
        const size_t rightAfter = FlyingSplitShots().size();
        arena.StepFrames(13);
        std::vector<std::string> headings;
        for (SplittingProjectile* split : FlyingSplitShots())
        {
            // A shot that hit a dead enemy flies on and is still in the list; it is not a split
            // and must not be counted as one.
            if (split == shot)
                continue;
            // Measured from the enemy's position on the ground, so a split at the first shot's
            // height reads 1 for y.
            const Vector3 at = split->get_transform()->get_position() - (kArenaCentre + Vector3(-20.0f, 0.0f, 10.0f));
            char text[64];
            // Offsets under half a unit are set to 0 first. This hides the short flight since the
            // split, and it stops a value such as -0.1 from printing as -0.
            std::snprintf(text, sizeof text, " [heading %d from %.0f %.0f %.0f]",
                          Rounded(GameUtil::SignedYaw(split->get_transform()->get_forward())), std::fabs(at.x) < 0.5f ? 0.0f : at.x,
                          at.y, std::fabs(at.z) < 0.5f ? 0.0f : at.z);
            headings.push_back(text);
        }
        // Sorted as text, so the order in which the engine finds the shots does not matter. The
        // minus sign sorts before digits, which puts heading -60 ahead of 60.
        std::sort(headings.begin(), headings.end());
        std::string fired;
        for (const std::string& heading : headings)
            fired += heading;
        // Takes the first shot out of the count if it is still flying: after the dead enemy 1 - 1
        // = 0 new shots, after a kill 0 - 0 = 0.
        Trace("%s: health %.0f, shot ended %d, new shots at once %zu, after 1/3 s%s", row.m_What, enemy->health->current,
              endedAtOnce, rightAfter - (endedAtOnce ? 0 : 1), fired.empty() ? " none" : fired.c_str());
        EndAllSplitShots();
        EntityRegistry::get_Instance()->RemoveEnemy(enemy);
        NuvraEngine::Object::Destroy(enemy->get_gameObject());
        arena.StepFrames(1);
    }
}

// The four cases together show that a split needs a kill made by this very hit, and that the level
// decides between one shot and two.
TEST_F(ShotVariantTest, AKillSplitsTheShotIntoOneAlongItsHeadingOrTwoSpreadAfterTheDelayAndNothingElseSplits)
{
    const ArenaRun run = Run(&Splits);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Split shots start from the enemy's position at the shot's height,
    // and fly a short way in the frames after their delay.
    const std::vector<std::string> expected = {
        "kill below the double-split level: health 0, shot ended 1, new shots at once 0, after 1/3 s [heading 0 from 0 1 0]",
        "kill at the double-split level: health 0, shot ended 1, new shots at once 0, after 1/3 s [heading -60 from 0 1 0] "
        "[heading 60 from 0 1 0]",
        "hit that does not kill: health 20, shot ended 1, new shots at once 0, after 1/3 s none",
        "hit on a dead enemy: health 10, shot ended 0, new shots at once 0, after 1/3 s none",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}

// ---------------------------------------------------------------------------

void PiercingShots(GameArena& arena)
{
    arena.StepFrames(1);
    PlayerCharacter* player = CastingPlayer();
    // One skill casts at both levels, so its list of live shots grows from 1 to 2 and the first
    // shot can be ended while the second flies on.
    auto* skill = SkillOf<PiercingShotSkill>(player);
    skill->projectilePrefab = ShotPrefab("PiercingShot");
    skill->projectileSpeed = 4.0f;
    skill->damageLevel1 = 7;
    skill->damageLevel2 = 9;
    skill->damageLevel3 = 11;
    std::vector<Projectile*> shots;
    for (const int32_t level : {1, 2})
    {
        skill->level = level;
        skill->Use();
        // Relies on the skill adding each new shot at the end of its list.
        Projectile* shot = (*skill->liveProjectiles)[skill->liveProjectiles->GetCount() - 1];
        shots.push_back(shot);
        Trace("level %d: live shots %d, pierces %d, damage %d, speed %.0f, guard break %d, area hit %d, kills counted in %s",
              level, skill->liveProjectiles->GetCount(), shot->pierce, shot->data.GetDamage(), shot->data.GetSpeed(),
              shot->data.guardBreak, shot->data.areaHit, Utf8(shot->get_KillStatId()).c_str());
    }
    // The count is read straight after, with no frame between, so the skill has to drop the shot
    // as part of its ending.
    shots[0]->Finish();
    Trace("first ended: live shots %d, still live %d", skill->liveProjectiles->GetCount(), skill->HasLiveProjectiles());
    // The second runs out its prefab's two seconds of flight.
    int frames = 0;
    // The limit of 400 frames keeps the test from hanging if the shot never expires.
    while (skill->HasLiveProjectiles() && frames < 400)
    {
        arena.StepFrames(1);
        ++frames;
    }
    // Two seconds are about 120 frames. Both bounds matter: a shot that ended at once would fail
    // the lower one, and one that flew for more than 2.5 seconds, or 150 frames, would fail the
    // upper.
    Trace("second expired by itself within 2.5 s %d: still live %d", frames > 100 && frames < 150,
          skill->HasLiveProjectiles());
}

TEST_F(ShotVariantTest, APiercingShotPiercesFromItsLevelAndTheSkillHoldsItsShotsUntilEachHasEnded)
{
    const ArenaRun run = Run(&PiercingShots);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "level 1: live shots 1, pierces 0, damage 7, speed 4, guard break 1, area hit 0, kills counted in piercingShotKills",
        "level 2: live shots 2, pierces 1, damage 9, speed 4, guard break 1, area hit 0, kills counted in piercingShotKills",
        "first ended: live shots 1, still live 1",
        "second expired by itself within 2.5 s 1: still live 0",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}

// ---------------------------------------------------------------------------

// Tethers still holding, in no particular order.
std::vector<TetherProjectile*> LiveTethers()
{
    std::vector<TetherProjectile*> tethers;
    auto* all = NuvraEngine::Object::FindObjectsOfType<TetherProjectile>();
    for (int32_t at = 0; all != nullptr && at < all->GetLength(); ++at)
        if (TetherProjectile* tether = (*all)[at]; Alive(tether) && !tether->finished)
            tethers.push_back(tether);
    return tethers;
}

void TetherCasts(GameArena& arena)
{
    arena.StepFrames(1);
    PlayerCharacter* player = CastingPlayer();
    UpgradeManager* manager = UpgradeManager::get_Instance();
    // The scene may have no upgrade manager or one without a slot table, so whichever is lacking
    // is made here. An existing one is used as it is.
    if (!Alive(manager))
        manager = GameObject::New(NewString("Upgrades"))->AddComponent<UpgradeManager>();
    if (manager->slotTable == nullptr)
        manager->slotTable = New<UpgradeSlotTable>();
    for (const int32_t level : {1, 2})
    {
        auto* skill = SkillOf<TetherSkill>(player);
        skill->projectilePrefab = ShotPrefab("Tether");
        skill->level = level;
        skill->projectileSpeed = 2.0f;
        skill->tickInterval = 0.5f;
        skill->tickDamageLevel1 = 3.0f;
        skill->tickDamageLevel2 = 5.0f;
        skill->tickDamageLevel3 = 8.0f;
        skill->maxRopeLength = 9.0f;
        skill->maxTetherTime = 4.0f;
        skill->spawnForward = 0.5f;
        // Set again for each level, because each level makes a new skill and the table has to hold
        // the one being cast.
        manager->slotTable->defaultEntry2 = skill;
        skill->Use();
        arena.StepFrames(3);
        const std::vector<TetherProjectile*> before = LiveTethers();
        // Counts as the first tether only if it is alone. Otherwise it stays null and its line
        // reads 0 instead of describing some other tether.
        TetherProjectile* first = before.size() == 1 ? before[0] : nullptr;
        // The same skill casts again while the first tether may still hold; whether that one
        // survives is what differs between the two levels.
        skill->Use();
        arena.StepFrames(3);
        TetherProjectile* second = nullptr;
        // Takes a live tether other than the first. At level 1 the first is already released and
        // missing from the list, at level 2 both are in it.
        for (TetherProjectile* tether : LiveTethers())
            if (tether != first)
                second = tether;
        if (!Alive(second))
        {
            Trace("level %d: tethers %d %d", level, Alive(first), Alive(second));
            return;
        }
        // Measured from the body, which faces +z, so z is the distance ahead and should match the
        // 0.5 given as spawnForward.
        const Vector3 offset = second->get_transform()->get_position() - player->get_BodyTransform()->get_position();
        Trace("level %d: first holds %d, second holds %d, second %.1f up and %.1f ahead, anchor the body %d, speed %.0f, "
              "ticks of %.0f every %.1f s, rope %.0f, hold %.0f s",
              level, Alive(first) && !first->finished, Alive(second), offset.y, offset.z,
              second->get_Anchor() == player->get_BodyTransform(), second->data.GetSpeed(), second->get_TickDamage(),
              second->get_TickInterval(), second->get_MaxRopeLength(), second->get_MaxTetherTime());
        // Ends whatever still holds, since the next level expects exactly one tether after its
        // first cast. The checks keep a released tether from being ended twice and pass over a
        // null first.
        for (TetherProjectile* tether : {first, second})
            if (Alive(tether) && !tether->finished)
                tether->Finish();
        arena.StepFrames(1);
    }
}

TEST_F(ShotVariantTest, ATetherCastBelowTheMultiTetherLevelReleasesTheFirstAndAtItBothHold)
{
    const ArenaRun run = Run(&TetherCasts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "level 1: first holds 0, second holds 1, second 1.0 up and 0.5 ahead, anchor the body 1, speed 2, ticks of 3 "
        "every 0.5 s, rope 9, hold 4 s",
        "level 2: first holds 1, second holds 1, second 1.0 up and 0.5 ahead, anchor the body 1, speed 2, ticks of 5 "
        "every 0.5 s, rope 9, hold 4 s",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}

// ---------------------------------------------------------------------------

void UnsetPrefabs(GameArena& arena)
{
    arena.StepFrames(1);
    PlayerCharacter* player = CastingPlayer();
    // Objects of these names that are already in the scene are counted beforehand and subtracted
    // later, so the trace shows what the casts added.
    const int before = ActiveNamed("Splitting Shot") + ActiveNamed("Piercing Shot");
    const struct
    {
        const char* m_What;
        LeveledUpgrade* m_Skill;
    } rows[] = {{"splitting shot", SkillOf<SplittingShotSkill>(player)},
                {"piercing shot", SkillOf<PiercingShotSkill>(player)},
                {"tether", SkillOf<TetherSkill>(player)},
                // A prefab without the shot's component.
                {"splitting shot of a plain prefab", nullptr}};
    for (const auto& row : rows)
    {
        LeveledUpgrade* skill = row.m_Skill;
        if (skill == nullptr)
        {
            // The null row is filled in here, as it alone needs a prefab. The piercing shot's
            // prefab is a valid object without a SplittingProjectile, so the cast gets past the
            // unset check and fails on the component.
            auto* plain = SkillOf<SplittingShotSkill>(player);
            plain->projectilePrefab = ShotPrefab("PiercingShot");
            skill = plain;
        }
        const char* raised = "nothing";
        try
        {
            skill->Use();
        }
        catch (const Nuvra::Vorpex::ManagedException& error)
        {
            // The cast accepts the null reference type and types derived from it; a different
            // managed exception is named apart, so it cannot pass for the expected one.
            raised = dynamic_cast<System::NullReferenceException*>(error.GetException()) != nullptr
                         ? "NullReferenceException"
                         : "another exception";
        }
        // A frame for removals to take effect before the remaining shots are counted.
        arena.StepFrames(1);
        // Null for the other skills, which then print 0. For the piercing skill it shows that a
        // failed cast adds no entry to its live list, which would otherwise keep
        // HasLiveProjectiles true.
        auto* piercing = dynamic_cast<PiercingShotSkill*>(skill);
        // Both names are counted in every row because the last case copies the piercing prefab
        // through the splitting skill, so a leftover would carry the other shot's name.
        Trace("%s: raised %s, live shots listed %d, shots left %d", row.m_What,
              raised,
              piercing != nullptr ? piercing->liveProjectiles->GetCount() : 0,
              ActiveNamed("Splitting Shot") + ActiveNamed("Piercing Shot") - before);
    }
}

TEST_F(ShotVariantTest, ACastWithAnUnsetPrefabRaisesANullReferenceAndLeavesNoShotBehind)
{
    const ArenaRun run = Run(&UnsetPrefabs);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "splitting shot: raised NullReferenceException, live shots listed 0, shots left 0",
        "piercing shot: raised NullReferenceException, live shots listed 0, shots left 0",
        "tether: raised NullReferenceException, live shots listed 0, shots left 0",
        "splitting shot of a plain prefab: raised NullReferenceException, live shots listed 0, shots left 0",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}
} // namespace
} // namespace Game::Testing
