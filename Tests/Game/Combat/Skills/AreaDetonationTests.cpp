// The detonation skill in the running arena: a cast marks the enemy nearest
// to the aim point with this cast's own fuse and icon, a miss spends the
// charge all the same, and the explosion's values follow the level with
// levels above 3 counting as 3.

#include "Tests/Game/Combat/Skills/AreaSkillCasts.h"

#include "Game/Combat/Effects/DetonationSource.h"
#include "Game/Combat/Effects/TimedEffect.h"
#include "Game/Combat/PushbackSettings.h"
#include "Game/Enemies/EnemyCharacter.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"

#include <string>

namespace Game::Testing
{
namespace
{
using NuvraEngine::Vector3;
using Nuvra::Vorpex::New;
using Nuvra::Vorpex::NewString;

// Each level gets its own damage and radius, so a traced number shows which level's field was
// read. The level itself is left for the caller to set.
DetonationSource* MakeSkill()
{
    auto* skill = New<DetonationSource>();
    skill->id = NewString("detonation");
    skill->searchRadius = 1.0f;
    skill->fuseDuration = 3.0f;
    skill->detonationDamageLevel1 = 10;
    skill->detonationDamageLevel2 = 20;
    skill->detonationDamageLevel3 = 30;
    skill->explosionRadiusLevel1 = 1.5f;
    skill->explosionRadiusLevel2 = 2.5f;
    skill->explosionRadiusLevel3 = 3.5f;
    skill->burnDamage = 2.0f;
    return skill;
}

// Answers "3s" only when the effect exists and its duration equals the 3.0 that MakeSkill sets as
// the fuse. An effect with another duration reads as "none" too, so changing fuseDuration means
// changing this check.
const char* Present(EnemyCharacter* enemy, const char* name)
{
    TimedEffect* effect = enemy->FindTimedEffect(NewString(name));
    return effect != nullptr && effect->duration == 3.0f ? "3s" : "none";
}

void Marks(GameArena& arena)
{
    FakeServices fakes;
    DashCourse course = MakeCourse(fakes);
    arena.StepFrames(2);
    // The casts below aim at (2.2, 3.1) in the ground plane, about 0.22 from this enemy and about
    // 1.32 from the farther one, against a search radius of 1.0.
    EnemyCharacter* target = AddEnemy("Target", Vector3(2.0f, 0.0f, 3.0f));
    AddEnemy("Farther", Vector3(2.0f, 0.0f, 4.4f));
    DetonationSource* skill = MakeSkill();

    // Two casts at the same enemy: two fuses and two icons, named apart.
    for (int32_t cast = 1; cast <= 2; ++cast)
    {
        // The presentation records calls cumulatively, so it is emptied here to trace this cast's
        // sounds alone.
        fakes.m_Presentation.m_Calls.clear();
        // CastAt refills the charges to 5 before it casts, which is why both rounds read 5 -> 4
        // and not 5 -> 4 -> 3.
        const int32_t charges = CastAt(course, skill, Vector3(2.2f, 0.0f, 3.1f));
        Trace("cast %d: charges 5 -> %d, fuses %s %s, icons %s %s, sounds %s", cast, charges,
              Present(target, "DetonationFuse1"), Present(target, "DetonationFuse2"),
              Present(target, "DetonationFuseIcon1"), Present(target, "DetonationFuseIcon2"),
              Sounds(fakes.m_Presentation.m_Calls).c_str());
    }

    // Nothing within reach: the charge is spent, no fuse is lit.
    fakes.m_Presentation.m_Calls.clear();
    // The aim point is about 12 units from the target, far outside the search radius. Only the
    // cast sound is expected, without the mark sound.
    const int32_t charges = CastAt(course, skill, Vector3(-6.0f, 0.0f, -6.0f));
    Trace("miss: charges 5 -> %d, third fuse %s, sounds %s", charges, Present(target, "DetonationFuse3"),
          Sounds(fakes.m_Presentation.m_Calls).c_str());
}

void Values(GameArena& arena)
{
    FakeServices fakes;
    MakeCourse(fakes);
    arena.StepFrames(2);
    DetonationSource* skill = MakeSkill();
    skill->BeginCast();
    // Level 0 is expected to read level 1's values (10 and 1.5), and level 4 level 3's (30 and
    // 3.5).
    for (const int32_t level : {0, 1, 2, 3, 4})
    {
        skill->level = level;
        Trace("level %d: damage %.0f, radius %.1f", level, skill->GetDetonationDamage(), skill->GetExplosionRadius());
    }
    // Two separate settings objects are handed to the skill, so the pointer comparison below tells
    // the explosion's own pushback from the general one.
    auto* push = New<PushbackSettings>();
    skill->pushback = New<PushbackSettings>();
    skill->detonationPushback = push;
    // The loop left the level at 4, so the blast is expected to carry level 3's damage of 30.
    const HitData blast = skill->GetDetonationHit();
    const HitData burn = skill->GetBurnHit();
    Trace("explosion: damage %.0f, guard break %d, knockback %d, heavy %d, shake %d, own pushback %d, source %s",
          blast.damage, blast.guardBreak, blast.knockback, blast.heavy, blast.bigShake, blast.pushback == push,
          Nuvra::Vorpex::StringToUtf8(blast.source).c_str());
    // The skill has both pushbacks set at this point, so a burn without one shows that the burn
    // leaves them out.
    Trace("burn: damage %.0f, guard break %d, knockback %d, heavy %d, shake %d, pushback %d, area %d", burn.damage,
          burn.guardBreak, burn.knockback, burn.heavy, burn.bigShake, burn.pushback != nullptr, burn.areaHit);
}

TEST_F(CoreArenaTest, DetonationMarksTheNearestEnemyWithOneFusePerCastAndAMissStillSpendsTheCharge)
{
    const ArenaRun run = Run(&Marks);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The leading 2 is the frame number: no frame is stepped after the first two, so marking and
    // sounds must happen inside the cast call itself.
    const std::vector<std::string> expected = {
        "2 cast 1: charges 5 -> 4, fuses 3s none, icons 3s none, sounds detonation_mark, detonation_cast",
        "2 cast 2: charges 5 -> 4, fuses 3s 3s, icons 3s 3s, sounds detonation_mark, detonation_cast",
        "2 miss: charges 5 -> 4, third fuse none, sounds detonation_cast",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

TEST_F(CoreArenaTest, DetonationValuesFollowTheLevelWithLevelsAboveThreeCountingAsThree)
{
    // The exit code is asserted before the trace is compared, so a failed run prints its log
    // instead of a puzzling trace difference.
    const ArenaRun run = Run(&Values);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 level 0: damage 10, radius 1.5", "2 level 1: damage 10, radius 1.5", "2 level 2: damage 20, radius 2.5",
        "2 level 3: damage 30, radius 3.5", "2 level 4: damage 30, radius 3.5",
        "2 explosion: damage 30, guard break 1, knockback 1, heavy 1, shake 1, own pushback 1, source Detonation",
        "2 burn: damage 2, guard break 1, knockback 0, heavy 1, shake 1, pushback 0, area 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
