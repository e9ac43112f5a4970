// The launched skills that aim through the input, cast on the dash course:
// the summoned row's runners placed side by side to the player's right one
// interval apart, numbered and sent ahead, the row's damage reported once
// its last runner has ended; the cast-point shot's values by level and its
// report; the lobbed shot's bomb; and casts whose prefab is unset or lacks
// its component.

#include "Tests/Game/Combat/ShotVariantFixtures.h"
#include "Tests/Game/Upgrades/UpgradeArena.h"

#include "Game/Combat/Area/LobbedBomb.h"
#include "Game/Combat/Skills/Launched/CastPointProjectile.h"
#include "Game/Combat/Skills/Launched/CastPointShotSkill.h"
#include "Game/Combat/Skills/Launched/LaunchSupport.h"
#include "Game/Combat/Skills/Launched/SummonRowSkill.h"
#include "Game/Combat/Skills/LobbedShotSkill.h"
#include "Game/Enemies/Allies/SummonedAllyRunner.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingServices.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <cmath>
#include <set>
#include <string>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Object;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::New;
using Nuvra::Vorpex::NewString;

// The main scene's player and input, as a cast takes them.
struct DashCourse
{
    PlayerCharacter* m_Player = nullptr;
    InputController* m_Input = nullptr;
};

// Each scenario here steps two frames before it calls this, so the player and the input instance
// are taken from a scene that is already running.
DashCourse MakeCourse()
{
    DashCourse course;
    course.m_Player = ArenaPlayer(kArenaCentre);
    course.m_Input = InputController::get_Instance();
    return course;
}

// The player faces +z, so its right is +x; the aim is 6 units ahead.
template <class Skill>
Skill* CastBy(DashCourse& course, Skill* skill, int32_t level)
{
    // Set again on every cast. With the facing fixed, the checks can read an x offset from the
    // cast point as right and a z offset as ahead, without turning anything into the player's own
    // axes.
    course.m_Player->get_BodyTransform()->set_rotation(NuvraEngine::Quaternion::Euler(0.0f, 0.0f, 0.0f));
    skill->id = NewString("launched");
    skill->level = level;
    skill->player = course.m_Player;
    skill->input = course.m_Input;
    // Topped up for each cast, so a case in a loop does not depend on the charges an earlier one
    // left.
    course.m_Player->abilityCharges = 20;
    // A new list with a single point replaces the points of the previous cast. It is worked out
    // from the cast point as it stands now, so it must come after the rotation above.
    auto* points = New<System::Collections::Generic::List<Vector3>>();
    points->Add(CastPointOf(course.m_Player)->get_position() + Vector3(0.0f, 0.0f, 6.0f));
    course.m_Input->set_TargetPoints(points);
    return skill;
}

// Gathers every T the engine finds, treating a null result as empty. It filters nothing: the
// callers must skip the prefab object, and shots that have ended or been destroyed, by themselves.
template <class T>
std::vector<T*> All()
{
    std::vector<T*> found;
    auto* all = Object::FindObjectsOfType<T>();
    for (int32_t at = 0; all != nullptr && at < all->GetLength(); ++at)
        found.push_back((*all)[at]);
    return found;
}

// Runs the cast and gives the class name of the managed exception it raised, or "nothing" if it
// returned. Another kind of C++ exception is not caught here and passes on to the caller.
const char* Raised(const std::function<void()>& cast)
{
    try
    {
        cast();
    }
    catch (const Nuvra::Vorpex::ManagedException& error)
    {
        return Nuvra::ScriptingClassName(error.GetException()->GetScriptingClass());
    }
    return "nothing";
}

// ---------------------------------------------------------------------------

void Rows(GameArena& arena)
{
    FakeUpgradeNeighbours neighbours;
    arena.StepFrames(2);
    DashCourse course = MakeCourse();
    GameObject* runnerPrefab = ShotPrefab("SummonedRunner");
    // Shared by both levels, so a runner is traced once, in the frame it is first seen, and one
    // from the first row cannot be taken for part of the second.
    std::set<SummonedAllyRunner*> seen;
    for (const int32_t level : {1, 2})
    {
        // A new skill for each level, which is why both rows are numbered from 10 instead of the
        // second going on from 13.
        auto* skill = CastBy(course, New<SummonRowSkill>(), level);
        skill->summonPrefab = runnerPrefab;
        skill->countLevel1 = 3;
        skill->countLevel2 = 2;
        skill->rowSpacing = 2.0f;
        skill->summonInterval = 0.33f;
        skill->sendDistance = 5.0f;
        skill->allySpeed = 3.0f;
        skill->damageLevel1 = 7;
        skill->damageLevel2 = 8;
        // Starting from 10 instead of 0 shows that the numbers come from this counter: three
        // runners take 10, 11 and 12 and leave 13, two take 10 and 11 and leave 12.
        skill->summonCounter = 10;
        // Read before the cast, so each runner of the row is measured from the same point, however
        // late it is placed.
        const Vector3 castPoint = CastPointOf(course.m_Player)->get_position();
        skill->Use();
        std::vector<SummonedAllyRunner*> row;
        // Sixty frames are one second. The third runner comes two intervals, or 40 frames, after
        // the first, so the whole row is out well before the loop ends.
        for (int32_t frame = 0; frame < 60; ++frame)
        {
            for (SummonedAllyRunner* runner : All<SummonedAllyRunner>())
            {
                // The insert stands last because it has an effect: the prefab and ended runners
                // are turned away before it and so are not recorded as seen.
                if (runner->get_gameObject() == runnerPrefab || runner->finished || !seen.insert(runner).second)
                    continue;
                row.push_back(runner);
                const Vector3 at = runner->get_transform()->get_position() - castPoint;
                // The send point: sendDistance ahead in the row's lane, moved
                // by at most one unit at random.
                const Vector3 lane = castPoint + Vector3(at.x, 0.0f, 5.0f);
                // Prints only when a runner is placed too far forward. The expected trace has no
                // such line, so one is enough to fail the comparison.
                if (at.z > 0.5f)
                    Trace("runner %d placed %g ahead of the cast point", runner->allyIndex, at.z);
                // Height is left out of the distance. The lane takes its x from the runner's own
                // position: for a runner 2 to the right it is (2, 5) from the cast point, and a
                // destination at (2.6, 5.8) is hypot(0.6, 0.8) = 1 away, just at the limit.
                const float off = std::hypot(runner->destination.x - lane.x, runner->destination.z - lane.z);
                // Dividing by the spacing gives places in the row instead of units. Three runners
                // 2 units apart stand at -2, 0 and 2, traced as -1, 0 and 1; two stand at -1 and
                // 1, traced as -0.5 and 0.5.
                Trace("level %d: runner %d at %g right, damage %d speed %g, sent within 1 of its lane %d",
                      level, runner->allyIndex, at.x / skill->rowSpacing, runner->data.GetDamage(),
                      runner->data.GetSpeed(), off <= 1.0f);
            }
            // Stepped after the search, so the runner that the cast places at once is traced in
            // the frame of the cast, as the expected 2 and 62 require.
            arena.StepFrames(1);
        }
        // The row reports once, when its last runner ends.
        for (size_t at = 0; at < row.size(); ++at)
        {
            // A different amount for each runner makes the report's sum telling: 10 + 20 + 30 = 60
            // for three and 10 + 20 = 30 for two. A missing or doubled runner would change it.
            row[at]->set_DamageDealt(static_cast<float>(10 * (at + 1)));
            Trace("runner %d ends", row[at]->allyIndex);
            // Ended after its own trace line, so the usage line can be seen to follow the last
            // runner's line and none of the earlier ones.
            row[at]->Finish();
        }
        Trace("counter now %d", skill->summonCounter);
    }
}

// Compares the whole trace, frame numbers included, because the timing of the summons is part of
// what is tested.
TEST_F(ShotVariantTest, ASummonedRowPlacesItsRunnersSideBySideToThePlayersRightOneIntervalApartAndReportsOnce)
{
    const ArenaRun run = Run(&Rows);
    // Stops here if the run failed and prints its log, since a trace cut short would only give a
    // confusing difference.
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The leading number is the frame: 2 after the opening steps, 62 after the first row's 60
    // frames and 122 after the second's. The lines in between are one interval of 20 frames apart.
    const std::vector<std::string> expected = {
        // Three at -1, 0, +1 spacings, 0.33 s (20 frames) apart.
        "2 level 1: runner 10 at -1 right, damage 7 speed 3, sent within 1 of its lane 1",
        "22 level 1: runner 11 at 0 right, damage 7 speed 3, sent within 1 of its lane 1",
        "42 level 1: runner 12 at 1 right, damage 7 speed 3, sent within 1 of its lane 1",
        "62 runner 10 ends",
        "62 runner 11 ends",
        "62 runner 12 ends",
        "62 usage launched level 1 value 60 kind 0",
        "62 counter now 13",
        // Two at -0.5 and +0.5.
        // A second skill counts from its own counter.
        "62 level 2: runner 10 at -0.5 right, damage 8 speed 3, sent within 1 of its lane 1",
        "82 level 2: runner 11 at 0.5 right, damage 8 speed 3, sent within 1 of its lane 1",
        "122 runner 10 ends",
        "122 runner 11 ends",
        "122 usage launched level 2 value 30 kind 0",
        "122 counter now 12",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

void CastPointShots(GameArena& arena)
{
    FakeUpgradeNeighbours neighbours;
    arena.StepFrames(2);
    DashCourse course = MakeCourse();
    // Two separate objects, compared by address later, so that swapping A and B or passing a copy
    // would show up as 0.
    System::Object* valueA = New<System::Object>();
    System::Object* valueB = New<System::Object>();
    for (const int32_t level : {1, 2, 3})
    {
        auto* skill = CastBy(course, New<CastPointShotSkill>(), level);
        skill->projectilePrefab = ShotPrefab("CastPointShot");
        skill->projectileSpeed = 9.0f;
        skill->damageLevel1 = 4;
        skill->damageLevel2 = 6;
        skill->damageLevel3 = 8;
        skill->shotValueA = valueA;
        skill->shotValueB = valueB;
        skill->shotValueC = 1.5f;
        skill->shotValueD = 2.5f;
        // Levels 1, 2 and 3 fall below, at and above this limit, so the expected bonus is 0, then
        // 0.75, then 0.75.
        skill->bonusLevel = 2;
        skill->bonusValue = 0.75f;
        skill->bigShake = true;
        skill->Use();
        // No frame is stepped between levels, so shots of earlier levels may still be found. The
        // finished check passes over them, and it works because each one is ended at the bottom of
        // the loop.
        CastPointProjectile* shot = nullptr;
        for (CastPointProjectile* each : All<CastPointProjectile>())
            if (each->get_gameObject() != skill->projectilePrefab && !each->finished)
                shot = each;
        // Read before any frame passes, so the shot has not moved yet and its offset can be
        // compared with exactly zero.
        const Vector3 at = shot->get_transform()->get_position() - CastPointOf(course.m_Player)->get_position();
        // Guard break, area hit and lifetime are not set on the skill above; the expected 1, 0 and
        // 5 fix what the launch itself gives the shot.
        Trace("level %d: at the cast point %d, damage %d big shake %d guard break %d area %d speed %g lifetime %g, "
              "values %d %d %g %g, level %d bonus %g",
              level, at.x == 0.0f && at.y == 0.0f && at.z == 0.0f, shot->data.GetDamage(), shot->data.bigShake,
              shot->data.guardBreak, shot->data.areaHit, shot->data.GetSpeed(), shot->data.lifetime,
              shot->shotValueA == valueA, shot->shotValueB == valueB, shot->shotValueC, shot->shotValueD, shot->level,
              shot->bonusValue);
        // The damage grows with the level, giving reports of 5, 10 and 15, so each report can be
        // matched to its own shot. It must be set before the shot ends, as that is when it is
        // reported.
        shot->set_DamageDealt(5.0f * level);
        shot->Finish();
    }
}

TEST_F(ShotVariantTest, ACastPointShotTakesTheLevelsDamageTheShotValuesAndTheBonusFromItsLevelAndReportsAtItsEnd)
{
    const ArenaRun run = Run(&CastPointShots);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "level 1: at the cast point 1, damage 4 big shake 1 guard break 1 area 0 speed 9 lifetime 5, values 1 1 1.5 "
        "2.5, level 1 bonus 0",
        "usage launched level 1 value 5 kind 0",
        "level 2: at the cast point 1, damage 6 big shake 1 guard break 1 area 0 speed 9 lifetime 5, values 1 1 1.5 "
        "2.5, level 2 bonus 0.75",
        "usage launched level 2 value 10 kind 0",
        "level 3: at the cast point 1, damage 8 big shake 1 guard break 1 area 0 speed 9 lifetime 5, values 1 1 1.5 "
        "2.5, level 3 bonus 0.75",
        "usage launched level 3 value 15 kind 0",
    };
    // Cuts each line after its first space, which drops the frame number: "2 level 1: ..." becomes
    // "level 1: ...". A line without a space is kept whole, because npos + 1 wraps round to 0.
    std::vector<std::string> lines;
    for (const std::string& line : run.m_Trace)
        lines.push_back(line.substr(line.find(' ') + 1));
    EXPECT_EQ(lines, expected);
}

// ---------------------------------------------------------------------------

void LobbedCasts(GameArena& arena)
{
    arena.StepFrames(2);
    DashCourse course = MakeCourse();
    for (const int32_t level : {1, 2, 3})
    {
        auto* skill = CastBy(course, New<LobbedShotSkill>(), level);
        skill->bombPrefab = NuvraEngine::Resources::Load<GameObject>(NewString("Area/LobbedBomb"));
        skill->flightSpeed = 4.0f;
        skill->innerRadius = 1.0f;
        skill->outerRadius = 3.0f;
        skill->arcHeight = 2.0f;
        // Full and least damage differ at every level, so level 3 landing on 40 to 40, and not 40
        // to 7, proves that the uniform rule was applied. The level it starts from is left at the
        // skill's own value and printed in the trace.
        skill->fullDamageLevel1 = 20;
        skill->fullDamageLevel2 = 30;
        skill->fullDamageLevel3 = 40;
        skill->minDamageLevel1 = 5;
        skill->minDamageLevel2 = 6;
        skill->minDamageLevel3 = 7;
        skill->Use();
        // The search passes over the prefab and destroyed bombs, then keeps the one match left,
        // which is this level's.
        LobbedBomb* bomb = nullptr;
        for (LobbedBomb* each : All<LobbedBomb>())
            if (each->get_gameObject() != skill->bombPrefab && Object::op_Implicit(each))
                bomb = each;
        const Vector3 at = bomb->get_transform()->get_position() - CastPointOf(course.m_Player)->get_position();
        Trace("level %d (uniform from %d): bomb at the cast point %d, speed %g radii %g %g arc %g, damage %d to %d",
              level, skill->uniformDamageLevel, at.x == 0.0f && at.y == 0.0f && at.z == 0.0f, bomb->flightSpeed,
              bomb->innerRadius, bomb->outerRadius, bomb->arcHeight, bomb->fullDamage, bomb->minDamage);
        // Destroyed at once and not at the end of the frame: the next level casts within the same
        // frame, and its search must not find this bomb.
        Object::DestroyImmediate(bomb->get_gameObject());
    }
}

TEST_F(ShotVariantTest, ALobbedShotLaunchesItsBombFromTheCastPointWithTheLevelsFallingDamageUniformFromItsLevel)
{
    const ArenaRun run = Run(&LobbedCasts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 level 1 (uniform from 3): bomb at the cast point 1, speed 4 radii 1 3 arc 2, damage 20 to 5",
        "2 level 2 (uniform from 3): bomb at the cast point 1, speed 4 radii 1 3 arc 2, damage 30 to 6",
        "2 level 3 (uniform from 3): bomb at the cast point 1, speed 4 radii 1 3 arc 2, damage 40 to 40",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

void FailedCasts(GameArena& arena)
{
    arena.StepFrames(2);
    DashCourse course = MakeCourse();
    // An object with none of the components the skills look for. A copy made by a cast would carry
    // the name "Bare(Clone)", which the check below searches for.
    GameObject* bare = GameObject::New(NewString("Bare"));
    const struct
    {
        const char* m_What;
        // Takes the course by reference, as CastBy does. The lambdas that need the bare prefab
        // capture the pointer by value.
        std::function<void(DashCourse&)> m_Cast;
    } rows[] = {
        {"row, unset", [](DashCourse& c) { CastBy(c, New<SummonRowSkill>(), 1)->Use(); }},
        {"row, no runner",
         [bare](DashCourse& c) {
             auto* skill = CastBy(c, New<SummonRowSkill>(), 1);
             skill->summonPrefab = bare;
             // Gives the row two runners to summon, so that it does reach the prefab; the unset
             // case above leaves the count alone.
             skill->countLevel1 = 2;
             skill->Use();
         }},
        {"cast-point shot, unset", [](DashCourse& c) { CastBy(c, New<CastPointShotSkill>(), 1)->Use(); }},
        {"cast-point shot, no projectile",
         [bare](DashCourse& c) {
             auto* skill = CastBy(c, New<CastPointShotSkill>(), 1);
             skill->projectilePrefab = bare;
             skill->Use();
         }},
        {"lobbed shot, unset", [](DashCourse& c) { CastBy(c, New<LobbedShotSkill>(), 1)->Use(); }},
        {"lobbed shot, no bomb",
         [bare](DashCourse& c) {
             auto* skill = CastBy(c, New<LobbedShotSkill>(), 1);
             skill->bombPrefab = bare;
             skill->Use();
         }},
    };
    // The cases run one after another in the same scene, so a clone left by one would also show in
    // the lines after it.
    for (const auto& row : rows)
    {
        const char* raised = Raised([&] { row.m_Cast(course); });
        // Two frames let the row's routine run and pending removals take effect before the search
        // for clones.
        arena.StepFrames(2);
        // The conversion gives 0 for an object that was not found, so 0 means that no clone is
        // left.
        Trace("%s: raised %s, clones left %d", row.m_What, raised,
              Object::op_Implicit(GameObject::Find(NewString("Bare(Clone)"))));
    }
}

// Frame numbers are stripped here because the outcome of each cast matters and not its moment.
TEST_F(ShotVariantTest, ALaunchedCastWithAnUnsetPrefabOrOneWithoutItsComponentRaisesAndLeavesNoCloneBehind)
{
    const ArenaRun run = Run(&FailedCasts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "row, unset: raised NullReferenceException, clones left 0",
        // The row's summons run later, in its routine: a clone without its
        // runner is removed there and ends the row without raising.
        "row, no runner: raised nothing, clones left 0",
        "cast-point shot, unset: raised NullReferenceException, clones left 0",
        "cast-point shot, no projectile: raised NullReferenceException, clones left 0",
        "lobbed shot, unset: raised NullReferenceException, clones left 0",
        "lobbed shot, no bomb: raised NullReferenceException, clones left 0",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}
} // namespace
} // namespace Game::Testing
