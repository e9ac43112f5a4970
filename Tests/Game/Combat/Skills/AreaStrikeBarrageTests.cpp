// The strike barrage in the running arena: the marker at the aim point, the
// first strike at once at the centre raised by the strike height, the others
// inside the disc within the marker's life, a new cast calling off what is
// pending, the per-level values, and the cast an unset prefab refuses.

#include "Tests/Game/Combat/Skills/AreaSkillCasts.h"

#include "Game/Combat/Skills/Area/AreaStrike.h"
#include "Game/Combat/Skills/Area/StrikeBarrageSkill.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Random.h"

#include <cmath>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::New;
using Nuvra::Vorpex::NewString;

struct Barrage
{
    StrikeBarrageSkill* m_Skill;
    GameObject* m_StrikePrefab;
};

// The count applies to level 1 only; levels 2 and 3 keep 6 and 8. The other per-level values
// differ as well, so a trace shows which level was read.
Barrage MakeBarrage(int32_t count)
{
    auto* skill = New<StrikeBarrageSkill>();
    skill->id = NewString("barrage");
    // A radius of 2 is what the expected marker scale of 4 2 4 comes from: twice the radius across
    // the ground in x and z.
    skill->areaRadius = 2.0f;
    skill->areaDurationLevel1 = 1.0f;
    skill->areaDurationLevel2 = 1.5f;
    skill->areaDurationLevel3 = 2.0f;
    skill->strikeHeight = 0.75f;
    skill->strikeCountLevel1 = count;
    skill->strikeCountLevel2 = 6;
    skill->strikeCountLevel3 = 8;
    skill->strikeDamageLevel1 = 7;
    skill->strikeDamageLevel2 = 9;
    skill->strikeDamageLevel3 = 11;
    skill->strikeRadius = 1.25f;
    // A plain object is enough, since the case only checks that the strike was handed this same
    // pointer.
    skill->strikeShake = New<System::Object>();
    skill->areaPrefab = GameObject::New(NewString("Marker"));
    skill->areaPrefabLevels23 = skill->areaPrefab;
    GameObject* strike = GameObject::New(NewString("Strike"));
    // The strike component sits on a child object, so the cases that remove strikes must destroy
    // the root, or the parent would stay behind.
    GameObject* inner = GameObject::New(NewString("Blast"));
    inner->get_transform()->set_parent(strike->get_transform());
    inner->AddComponent<AreaStrike>();
    skill->strikePrefab = strike;
    skill->strikePrefabLevel3 = strike;
    return {skill, strike};
}

// The strikes placed so far: those a skill set up (the prefabs' own
// components never are).
std::vector<AreaStrike*> Strikes(const Barrage&)
{
    std::vector<AreaStrike*> found;
    // The search covers the whole scene and not one barrage. A case has to destroy its strikes
    // before the next one counts, or they are counted again.
    System::ArrayOf<AreaStrike*>* all = NuvraEngine::Object::FindObjectsOfType<AreaStrike>();
    for (int32_t at = 0; all != nullptr && at < all->GetLength(); ++at)
        if (AreaStrike* strike = (*all)[at]; strike->radius > 0.0f)
            found.push_back(strike);
    return found;
}

// Each strike's offset from `centre` in the ground plane and its height above it.
bool AllWithin(const std::vector<AreaStrike*>& strikes, Vector3 centre, float radius)
{
    // An empty list passes, so a result of true means something only next to a traced strike
    // count.
    for (AreaStrike* strike : strikes)
    {
        // Height is left out of the distance because strikes are raised by the strike height. The
        // small margin absorbs rounding at the rim.
        const Vector3 at = strike->get_transform()->get_position() - centre;
        if (std::sqrt(at.x * at.x + at.z * at.z) > radius + 0.001f)
            return false;
    }
    return true;
}

// Reads the point the aim recorded, which is what the strikes are measured against, rather than
// the course point passed to CastAt. It needs a cast to have been made, and a later cast replaces
// the point.
Vector3 AimPoint(DashCourse& course) { return (*course.m_Input->get_TargetPoints())[0]; }

void Casts(GameArena& arena)
{
    FakeServices fakes;
    DashCourse course = MakeCourse(fakes);
    arena.StepFrames(2);
    // A fixed seed makes the engine's random sequence the same on each run, so the traced counts
    // can be repeated.
    NuvraEngine::Random::set_seed(7);

    // One strike at level 1: in the cast's own frame, at the aim point
    // raised by the strike height, with the skill's values.
    {
        Barrage barrage = MakeBarrage(1);
        const int32_t charges = CastAt(course, barrage.m_Skill, Vector3(2.0f, 0.0f, 3.0f));
        // The strikes are gathered before any frame is stepped, so only one placed during the cast
        // itself can be found.
        const std::vector<AreaStrike*> strikes = Strikes(barrage);
        // With no strike the offset becomes 9 9 9, so the failure shows up as a trace difference
        // instead of an access to an empty list.
        const Vector3 offset = strikes.empty() ? Vector3(9, 9, 9)
                                               : strikes[0]->get_transform()->get_position() - AimPoint(course);
        const Vector3 scale = barrage.m_Skill->areaInstance->get_transform()->get_localScale();
        Trace("one strike: charges %d, strikes at once %d, offset %.2f %.2f %.2f, damage %.0f, radius %.2f, shake %d, "
              "marker scale %.0f %.0f %.0f, sounds %s",
              charges, static_cast<int32_t>(strikes.size()), offset.x, offset.y, offset.z,
              strikes.empty() ? 0.0f : strikes[0]->hit.damage, strikes.empty() ? 0.0f : strikes[0]->radius,
              !strikes.empty() && strikes[0]->shake == barrage.m_Skill->strikeShake, scale.x, scale.y, scale.z,
              Sounds(fakes.m_Presentation.m_Calls).c_str());
        // 70 frames of 0.02 s make 1.4 s, past the marker's 1.0 s at level 1. The marker should be
        // gone, with no further strike added.
        arena.StepFramesOf(70, 0.02);
        Trace("one strike after the marker's life: strikes %d, marker live %d", static_cast<int32_t>(Strikes(barrage).size()),
              NuvraEngine::Object::op_Implicit(barrage.m_Skill->areaInstance));
        for (AreaStrike* strike : Strikes(barrage))
            NuvraEngine::Object::Destroy(strike->get_transform()->get_root()->get_gameObject());
        arena.StepFrames(1);
    }

    // Count 0: the marker shows, nothing falls.
    {
        Barrage barrage = MakeBarrage(0);
        CastAt(course, barrage.m_Skill, Vector3(2.0f, 0.0f, 3.0f));
        const bool marker = NuvraEngine::Object::op_Implicit(barrage.m_Skill->areaInstance);
        // 0.8 s is still inside the marker's life of 1.0 s, the time in which strikes could fall.
        arena.StepFramesOf(40, 0.02);
        Trace("no strikes: marker %d, strikes after 0.8 s %d", marker, static_cast<int32_t>(Strikes(barrage).size()));
        // Takes the total to 1.2 s, so this marker's life has run out before the next case casts.
        arena.StepFramesOf(20, 0.02);
    }

    // Five strikes: all inside the disc within the marker's second; a
    // second cast right after the first calls off the first's pending ones.
    {
        Barrage barrage = MakeBarrage(5);
        CastAt(course, barrage.m_Skill, Vector3(2.0f, 0.0f, 3.0f));
        const Vector3 centre = AimPoint(course);
        // 1.1 s is just past the marker's life, so all five strikes must have fallen by now.
        arena.StepFramesOf(55, 0.02);
        const std::vector<AreaStrike*> strikes = Strikes(barrage);
        Trace("five strikes after 1.1 s: %d, inside the disc %d", static_cast<int32_t>(strikes.size()),
              AllWithin(strikes, centre, 2.0f));
        for (AreaStrike* strike : strikes)
            NuvraEngine::Object::Destroy(strike->get_transform()->get_root()->get_gameObject());
        arena.StepFrames(1);

        CastAt(course, barrage.m_Skill, Vector3(2.0f, 0.0f, 3.0f));
        // Saved because the second cast puts its own marker in areaInstance.
        GameObject* first = barrage.m_Skill->areaInstance;
        // Only 0.04 s passes between the casts: the first one's immediate strike has fallen and
        // its other four are still pending.
        arena.StepFramesOf(2, 0.02);
        // The two aim points are about 7.8 apart and the discs have a radius of 2, so they can't
        // overlap and a strike belongs to one cast at most.
        CastAt(course, barrage.m_Skill, Vector3(-4.0f, 0.0f, 8.0f));
        const Vector3 second = AimPoint(course);
        arena.StepFramesOf(55, 0.02);
        const std::vector<AreaStrike*> after = Strikes(barrage);
        int32_t nearFirst = 0;
        // Counts against the centre from the case above, which holds because the first cast here
        // aims at the same course point.
        for (AreaStrike* strike : after)
            nearFirst += AllWithin({strike}, centre, 2.0f) ? 1 : 0;
        // Six strikes are expected: one from the first cast before it was called off, and five
        // from the second. The position check runs only when exactly five lie outside the first
        // disc.
        Trace("two casts: strikes %d, by the first cast %d, by the second inside its disc %d, first marker live %d",
              static_cast<int32_t>(after.size()), nearFirst,
              static_cast<int32_t>(after.size()) - nearFirst == 5 && [&] {
                  for (AreaStrike* strike : after)
                      if (!AllWithin({strike}, centre, 2.0f) && !AllWithin({strike}, second, 2.0f))
                          return false;
                  return true;
              }(),
              NuvraEngine::Object::op_Implicit(first));
    }
}

void Values(GameArena& arena)
{
    FakeServices fakes;
    DashCourse course = MakeCourse(fakes);
    arena.StepFrames(2);
    Barrage barrage = MakeBarrage(4);
    barrage.m_Skill->BeginCast();
    // Level 4 falls back to level 1's values here (4 strikes, damage 7, 1.0 s), as level 0 does.
    for (const int32_t level : {0, 1, 2, 3, 4})
    {
        barrage.m_Skill->level = level;
        Trace("level %d: strikes %d, damage %d, duration %.1f", level, barrage.m_Skill->GetStrikeCount(),
              barrage.m_Skill->GetStrikeDamage(), barrage.m_Skill->GetAreaDuration());
    }

    // An unset prefab fails the cast with the managed null reference: the
    // charge is spent once, no marker and no strike are placed.
    for (const int32_t level : {1, 3})
    {
        // A new skill for each round starts without a marker, so a marker found later could only
        // come from this cast. At level 3 the marker's prefab is set and only the strike's is
        // missing, yet no marker may appear, so the strike prefab must be needed before the marker
        // is placed.
        Barrage broken = MakeBarrage(2);
        broken.m_Skill->level = level;
        (level == 1 ? broken.m_Skill->areaPrefab : broken.m_Skill->strikePrefabLevel3) = nullptr;
        // Stays "nothing" if the cast doesn't throw, which makes a missing exception visible in
        // the trace.
        std::string raised = "nothing";
        int32_t charges = -1;
        try
        {
            CastAt(course, broken.m_Skill, Vector3(2.0f, 0.0f, 3.0f));
        }
        catch (const Nuvra::Vorpex::ManagedException& exception)
        {
            raised = exception.GetException()->GetScriptingClass()->m_Name;
        }
        // Read from the player because CastAt's return value is lost when the cast throws.
        charges = course.m_Player->abilityCharges;
        Trace("unset prefab at level %d: raised %s, charges 5 -> %d, marker %d, strikes %d", level, raised.c_str(),
              charges, broken.m_Skill->areaInstance != nullptr, static_cast<int32_t>(Strikes(broken).size()));
    }
}

TEST_F(CoreArenaTest, StrikeBarrageDropsItsFirstStrikeAtOnceAtTheCentreAndANewCastCallsOffThePendingOnes)
{
    const ArenaRun run = Run(&Casts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The frame numbers follow from the steps: 2 + 70 = 72, then 1 + 40 gives 113, 20 + 55 gives
    // 188, and 1 + 2 + 55 gives 246. Changing a step count in Casts shifts the lines after it.
    const std::vector<std::string> expected = {
        "2 one strike: charges 4, strikes at once 1, offset 0.00 0.75 0.00, damage 7, radius 1.25, shake 1, "
        "marker scale 4 2 4, sounds strike_barrage_cast",
        "72 one strike after the marker's life: strikes 1, marker live 0",
        "113 no strikes: marker 1, strikes after 0.8 s 0",
        "188 five strikes after 1.1 s: 5, inside the disc 1",
        "246 two casts: strikes 6, by the first cast 1, by the second inside its disc 1, first marker live 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

TEST_F(CoreArenaTest, StrikeBarrageValuesFollowTheLevelRuleAndAnUnsetPrefabFailsTheCastBeforeAnythingIsPlaced)
{
    const ArenaRun run = Run(&Values);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // All lines carry frame 2 because Values steps no frame after its setup, so the refused casts
    // fail within the call and not later.
    const std::vector<std::string> expected = {
        "2 level 0: strikes 4, damage 7, duration 1.0", "2 level 1: strikes 4, damage 7, duration 1.0",
        "2 level 2: strikes 6, damage 9, duration 1.5", "2 level 3: strikes 8, damage 11, duration 2.0",
        "2 level 4: strikes 4, damage 7, duration 1.0",
        "2 unset prefab at level 1: raised NullReferenceException, charges 5 -> 4, marker 0, strikes 0",
        "2 unset prefab at level 3: raised NullReferenceException, charges 5 -> 4, marker 0, strikes 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
