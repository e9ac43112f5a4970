// The placing skills other than the zone and the mine, cast in the running
// arena: what the pull zone places by level and what its field takes; the
// device finished once its time is up and, on a recast, a moment later,
// never the newer device; the emitter's prefabs, shot values and lifetime
// by level; and the stun field's pulses over its cone.

#include "Tests/Game/Combat/ShotVariantFixtures.h"
#include "Tests/Game/Player/DashCourse.h"
#include "Tests/Game/Upgrades/UpgradeArena.h"

#include "Game/Combat/Effects/TimedEffect.h"
#include "Game/Combat/Skills/Placed/EmitterSkill.h"
#include "Game/Combat/Skills/Placed/GrowingZone.h"
#include "Game/Combat/Skills/Placed/PullZoneSkill.h"
#include "Game/Combat/Skills/Placed/SkillDevice.h"
#include "Game/Combat/Skills/Placed/SkillEmitterDevice.h"
#include "Game/Combat/Skills/Placed/StunFieldSkill.h"
#include "Game/Combat/Skills/Placed/TimedDeviceSkill.h"
#include "Game/World/AttractionField.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/World/Projectiles/Projectile.h"

#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ScriptingServices.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

#include <functional>
#include <string>
#include <tuple>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Object;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::New;
using Nuvra::Vorpex::NewString;

// The aim point of every cast: two units ahead of the course's centre.
const Vector3 kAim(kCourseX + 2.0f, 0.0f, 1.0f);

template <class Component>
GameObject* PrefabWith(const char* name)
{
    // The prefab is an ordinary object in the running scene, so searches by type find it too. Its
    // clones are told apart by the "(Clone)" that instantiating adds to the name.
    GameObject* prefab = GameObject::New(NewString(name));
    prefab->AddComponent<Component>();
    return prefab;
}

template <class Skill>
Skill* CastBy(DashCourse& course, Skill* skill, int32_t level)
{
    // Returns the concrete skill type so that callers can go on filling in fields. Prefabs and
    // values may be set before or after this call, as long as they are in place before Use.
    skill->id = NewString("placed");
    skill->level = level;
    skill->BeginCast();
    // Plenty for the one or two casts that each test makes with a skill, so running out of charges
    // cannot be what stops a cast.
    course.m_Player->abilityCharges = 20;
    auto* points = New<System::Collections::Generic::List<Vector3>>();
    points->Add(kAim);
    course.m_Input->set_TargetPoints(points);
    return skill;
}

std::string Where(GameObject* object)
{
    // The engine's test is false for a null pointer and for a destroyed object alike, so "none"
    // covers both a thing not yet placed and one already gone.
    if (!Object::op_Implicit(object))
        return "none";
    const Vector3 at = object->get_transform()->get_position();
    char text[160];
    std::snprintf(text, sizeof text, "%s at %g %g %g", Utf8(object->get_name()).c_str(), at.x - kCourseX, at.y, at.z);
    return text;
}

// ---------------------------------------------------------------------------

PullZoneSkill* PullZone(DashCourse& course, int32_t level)
{
    auto* skill = New<PullZoneSkill>();
    skill->zonePrefab = PrefabWith<GrowingZone>("Zone");
    skill->secondPrefab = PrefabWith<AttractionField>("Pull");
    // Each level has its own duration, so the field's traced duration tells which one was picked:
    // 2.5 at level 2 and 3.5 at level 3. The 1.5 of level 1 does not reach the trace, as no field
    // is placed there.
    skill->growDurationLevel1 = 1.5f;
    skill->growDurationLevel2 = 2.5f;
    skill->growDurationLevel3 = 3.5f;
    // The three values differ so that a mix-up would show: 4 arrives as the field's radius, 5 as
    // its pull speed and 0.5 as its core radius.
    skill->attractionA = 4.0f;
    skill->attractionB = 5.0f;
    skill->attractionC = 0.5f;
    return CastBy(course, skill, level);
}

void PullZoneCasts(GameArena& arena)
{
    FakeServices fakes;
    DashCourse course = MakeCourse(fakes);
    arena.StepFrames(2);
    for (const int32_t level : {1, 2, 3})
    {
        PullZoneSkill* skill = PullZone(course, level);
        // Traced before the cast to show that a fresh skill holds neither object. The level from
        // which the second one appears is the skill's own default, not a value set by this test.
        Trace("level %d (second from %d): zone %s, second %s", level, skill->secondObjectLevel, Where(skill->zone).c_str(),
              Where(skill->secondObject).c_str());
        skill->Use();
        Trace("level %d: zone %s, second %s", level, Where(skill->zone).c_str(), Where(skill->secondObject).c_str());
        // Level 1 places no second object, so there is no field to read.
        if (Object::op_Implicit(skill->secondObject))
        {
            AttractionField* field = skill->secondObject->GetComponent<AttractionField>();
            Trace("  field duration %g radius %g pull %g core %g", field->duration, field->radius, field->pullSpeed,
                  field->coreRadius);
        }
        // A recast ends the zone and removes the field before placing anew.
        GameObject* firstZone = skill->zone;
        // Both pointers are kept before the recast, because Use overwrites the skill's fields with
        // the new pair.
        GameObject* firstSecond = skill->secondObject;
        skill->Use();
        // The step lets a destroyed field really go. The first zone is only marked as ended and
        // still exists one frame later, which is why its component can be read below. At level 1
        // the first field was never placed, so it also reads as not left.
        arena.StepFrames(1);
        Trace("  recast: first zone ended %d, first second left %d, new zone ended %d",
              firstZone->GetComponent<GrowingZone>()->ended, Object::op_Implicit(firstSecond),
              skill->zone->GetComponent<GrowingZone>()->ended);
        skill->End();
    }
}

TEST_F(CoreArenaTest, APullZoneAddsItsAttractionFieldFromTheSecondObjectLevelAndARecastEndsThePreviousPair)
{
    const ArenaRun run = Run(&PullZoneCasts, &RegisterArenaScripts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "level 1 (second from 2): zone none, second none",
        "level 1: zone Zone(Clone) at 2 0 1, second none",
        "  recast: first zone ended 1, first second left 0, new zone ended 0",
        "level 2 (second from 2): zone none, second none",
        "level 2: zone Zone(Clone) at 2 0 1, second Pull(Clone) at 2 0 1",
        "  field duration 2.5 radius 4 pull 5 core 0.5",
        "  recast: first zone ended 1, first second left 0, new zone ended 0",
        "level 3 (second from 2): zone none, second none",
        "level 3: zone Zone(Clone) at 2 0 1, second Pull(Clone) at 2 0 1",
        "  field duration 3.5 radius 4 pull 5 core 0.5",
        "  recast: first zone ended 1, first second left 0, new zone ended 0",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}

// ---------------------------------------------------------------------------

void DeviceRecast(GameArena& arena)
{
    FakeServices fakes;
    DashCourse course = MakeCourse(fakes);
    arena.StepFrames(2);
    auto* skill = CastBy(course, New<TimedDeviceSkill>(), 2);
    skill->devicePrefab = PrefabWith<SkillDevice>("Device");
    skill->lifetime = 0.5f;
    skill->Use();
    // Kept here because the recast puts the newer device into the same field.
    GameObject* first = skill->device;
    Trace("first placed: %s, level %d", Where(first).c_str(), first->GetComponent<SkillDevice>()->level);
    // Six frames are about 0.1 s of the 0.5 s lifetime, so the recast at frame 8 meets a device
    // that is still running.
    arena.StepFrames(6);
    skill->Use();
    GameObject* second = skill->device;
    bool firstFinished = false;
    bool secondFinished = false;
    // The loop runs from frame 8 to frame 128. That is almost 2 s, enough for the second device's
    // 0.5 s and for the further second after which its object goes.
    for (int32_t frame = 0; frame < 120; ++frame)
    {
        arena.StepFrames(1);
        // The component is read only while the object still exists, and the flag limits the trace
        // to the first frame on which the device is finished.
        if (!firstFinished && Object::op_Implicit(first) && first->GetComponent<SkillDevice>()->finished)
            Trace("first finished"), firstFinished = true;
        if (!secondFinished && Object::op_Implicit(second) && second->GetComponent<SkillDevice>()->finished)
            Trace("second finished"), secondFinished = true;
        // A first device that vanished without having been finished would leave no line here.
        // Clearing the flag keeps this line from repeating, and with the pointer null the check
        // for a finished first device cannot run again.
        if (!Object::op_Implicit(first) && firstFinished)
            Trace("first gone"), firstFinished = false, first = nullptr;
    }
    Trace("second alive %d", Object::op_Implicit(second));
}

TEST_F(CoreArenaTest, ARecastDeviceFinishesTheFirstAMomentLaterAndTheSecondOnlyAfterItsOwnLifetime)
{
    const ArenaRun run = Run(&DeviceRecast, &RegisterArenaScripts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Times are rounded up to whole frames. 0.2 s is 12.1 frames, so the first finishes 13 frames
    // after frame 8, at 21. 0.5 s is 30.3 frames, which puts the second at 8 + 31 = 39. The
    // first's object goes after 1.5 s, or 91 frames from frame 2, at 93.
    const std::vector<std::string> expected = {
        "2 first placed: Device(Clone) at 2 0 1, level 2",
        // 0.2 s of 0.0165 s frames after the recast at frame 8.
        "21 first finished",
        // The first cast's own lifetime ends at frame 33 on a device the
        // recast already finished; it leaves the second alone. The first's
        // object goes with its lifetime + 1 s, as placed.
        // The second's lifetime of 0.5 s from frame 8.
        "39 second finished",
        "93 first gone",
        "128 second alive 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

void EmitterLevels(GameArena& arena)
{
    FakeServices fakes;
    DashCourse course = MakeCourse(fakes);
    arena.StepFrames(2);
    GameObject* shotPrefab = PrefabWith<Projectile>("Shot");
    // The two shot prefabs have different lifetimes, so the traced 4 or 6 shows that the shot
    // values were taken from the prefab that the emitter will fire.
    shotPrefab->GetComponent<Projectile>()->data.lifetime = 4.0f;
    GameObject* shotPrefab3 = PrefabWith<Projectile>("Shot3");
    shotPrefab3->GetComponent<Projectile>()->data.lifetime = 6.0f;
    GameObject* emitterPrefab = PrefabWith<SkillEmitterDevice>("Emitter");
    GameObject* emitterPrefab1 = PrefabWith<SkillEmitterDevice>("Emitter1");
    // The durations authored on the prefabs set how long the emitter stands.
    for (GameObject* prefab : {emitterPrefab, emitterPrefab1})
    {
        // These differ on purpose from the skill's 0.75 and 1.25. The standing time is worked out
        // from the 2 and 3 held by the prefab, while the placed emitter ends up with the skill's
        // durations. Worked out from the skill's values, level 1 would stand 2.25 s and not 3.5 s.
        prefab->GetComponent<SkillEmitterDevice>()->firstDuration = 2.0f;
        prefab->GetComponent<SkillEmitterDevice>()->secondDuration = 3.0f;
    }
    for (const int32_t level : {1, 2, 3})
    {
        auto* skill = CastBy(course, New<EmitterSkill>(), level);
        skill->emitterPrefabLevel1 = emitterPrefab1;
        skill->emitterPrefab = emitterPrefab;
        skill->projectilePrefab = shotPrefab;
        skill->projectilePrefabLevel3 = shotPrefab3;
        skill->projectileSpeed = 7.0f;
        skill->damageLevel1 = 10;
        skill->damageLevel2 = 20;
        skill->damageLevel3 = 30;
        skill->heavy = true;
        skill->fireDuration = 0.75f;
        skill->extendDuration = 1.25f;
        // With these two thresholds each level gives a different pair of flags: neither at level
        // 1, extended alone at level 2, extended and upgraded at level 3.
        skill->extendLevel = 2;
        skill->upgradeLevel = 3;
        skill->Use();
        auto* all = Object::FindObjectsOfType<SkillEmitterDevice>();
        SkillEmitterDevice* emitter = nullptr;
        // The search also returns the two prefabs, which are live objects in the scene. They are
        // never given a projectile prefab, while the cast emitter is, so that field singles out
        // the placed one.
        for (int32_t at = 0; all != nullptr && at < all->GetLength(); ++at)
            if ((*all)[at]->projectilePrefab != nullptr)
                emitter = (*all)[at];
        Trace("level %d: %s shoots %s, damage %d heavy %d guard break %d area %d speed %g lifetime %g, upgraded %d "
              "extended %d, stands %g, durations %g %g",
              level, Where(emitter->get_gameObject()).c_str(), Utf8(emitter->projectilePrefab->get_name()).c_str(),
              emitter->data.GetDamage(), emitter->data.heavy, emitter->data.guardBreak, emitter->data.areaHit,
              emitter->data.GetSpeed(), emitter->data.lifetime, emitter->upgraded, emitter->extended,
              emitter->lifetime, emitter->firstDuration, emitter->secondDuration);
        // Removed at once and not at the end of the frame: no frame is stepped between levels, so
        // with a plain Destroy the next search would still meet this emitter and could report it
        // in place of the new one.
        Object::DestroyImmediate(emitter->get_gameObject());
    }
    // An emitter left alone goes once it has stood its lifetime.
    auto* skill = CastBy(course, New<EmitterSkill>(), 1);
    // Only what a level 1 cast needs is set. The extend level stays at 2, so the emitter stands
    // for the shorter 2 + 1.5 = 3.5 s.
    skill->emitterPrefabLevel1 = emitterPrefab1;
    skill->projectilePrefab = shotPrefab;
    skill->extendLevel = 2;
    skill->Use();
    // Level 1 of the loop made a clone with the same name, but it was destroyed immediately, so
    // the name now finds this one.
    GameObject* placed = GameObject::Find(NewString("Emitter1(Clone)"));
    int32_t frames = 0;
    // The limit of 400 ends the loop if the emitter never goes. 3.5 s is 212.1 frames of 0.0165 s,
    // so it is found gone after the 213th.
    while (Object::op_Implicit(placed) && frames < 400)
    {
        arena.StepFrames(1);
        ++frames;
    }
    Trace("left alone: gone after %d frames", frames);
}

TEST_F(CoreArenaTest, AnEmittersPrefabShotAndLifetimeFollowTheLevelAndItsHeldDurations)
{
    const ArenaRun run = Run(&EmitterLevels, &RegisterArenaScripts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        // 2 + 1.5 below the extend level, 2 + 3 + 1.5 from it.
        "level 1: Emitter1(Clone) at 2 0 1 shoots Shot, damage 10 heavy 1 guard break 1 area 0 speed 7 lifetime 4, "
        "upgraded 0 extended 0, stands 3.5, durations 0.75 1.25",
        "level 2: Emitter(Clone) at 2 0 1 shoots Shot, damage 20 heavy 1 guard break 1 area 0 speed 7 lifetime 4, "
        "upgraded 0 extended 1, stands 6.5, durations 0.75 1.25",
        "level 3: Emitter(Clone) at 2 0 1 shoots Shot3, damage 30 heavy 1 guard break 1 area 0 speed 7 lifetime 6, "
        "upgraded 1 extended 1, stands 6.5, durations 0.75 1.25",
        // 3.5 s of 0.0165 s frames.
        "left alone: gone after 213 frames",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}

// ---------------------------------------------------------------------------

void StunPulses(GameArena& arena, int32_t level)
{
    FakeServices fakes;
    DashCourse course = MakeCourse(fakes);
    arena.StepFrames(2);
    auto* skill = CastBy(course, New<StunFieldSkill>(), level);
    // The level-3 objects carry a 3 in their names, so the traced names show which pair was
    // placed.
    skill->markerPrefab = GameObject::New(NewString("Marker"));
    skill->markerPrefabLevel3 = GameObject::New(NewString("Marker3"));
    skill->fieldPrefab = GameObject::New(NewString("Field"));
    skill->fieldPrefabLevel3 = GameObject::New(NewString("Field3"));
    skill->damageLevel1 = 5;
    // The damage is the same at each level, so one set of expected health values serves both runs:
    // 30 - 5 = 25.
    skill->damageLevel2 = 5;
    skill->damageLevel3 = 5;
    // The grunt and the boss stand about 1 unit from the aim point, well within this range, while
    // the late boss starts 8 units away on the other side.
    skill->coneRange = 2.0f;
    skill->coneAngle = 90.0f;
    skill->stunDurationLevel1 = 2.0f;
    skill->stunDurationLevel2 = 2.0f;
    skill->stunDurationLevel3 = 2.0f;
    skill->incapacitateLevel = 3;
    // Chooses the effect to look for by the same threshold as the skill, whose incapacitate level
    // was just set to 3. With the wrong name no pulse would be seen at all.
    const char* effectName = level < 3 ? StunFieldSkill::kStunName : StunFieldSkill::kIncapacitateName;

    // One enemy and one boss beyond the aim point, inside the cone; a
    // second boss that walks in once the first pulse has gone.
    EnemyCharacter* grunt = StandInEnemy("Grunt", kAim + Vector3(1.0f, 0.0f, 0.0f), 30.0f);
    EnemyCharacter* boss = StandInEnemy("Boss", kAim + Vector3(1.0f, 0.0f, 0.5f), 30.0f, 3);
    EnemyCharacter* late = StandInEnemy("LateBoss", kAim + Vector3(-8.0f, 0.0f, 0.0f), 30.0f, 3);
    skill->Use();
    bool fieldSeen = false;
    // 180 frames are about 2.97 s, which covers the wait of 0.33 s and the field's 2.5 s, so the
    // final trace can show that everything has gone.
    for (int32_t frame = 0; frame < 180; ++frame)
    {
        arena.StepFrames(1);
        // Taken on the first frame on which the field exists, when the marker is still there too,
        // so one line shows both.
        if (!fieldSeen && Object::op_Implicit(skill->field))
            Trace("%s, %s", Where(skill->marker).c_str(), Where(skill->field).c_str()), fieldSeen = true;
        for (EnemyCharacter* enemy : {grunt, boss, late})
        {
            // Each pulse shows as a fresh effect: the last one is taken off.
            TimedEffect* effect = enemy->FindTimedEffect(NewString(effectName));
            if (effect == nullptr)
                continue;
            Trace("%s: %s %.2f, health %g", Utf8(enemy->get_gameObject()->get_name()).c_str(), effectName,
                  effect->duration, enemy->health->current);
            // If the effect stayed on, it would be found again on every frame, and a later pulse
            // could not be told from the one before it.
            enemy->EndTimedEffect(NewString(effectName));
            // The late boss moves only after the first pulse has been seen on the grunt, so the
            // second pulse is the first that can reach it. Later pulses set the same position
            // again, which changes nothing.
            if (enemy == grunt && Object::op_Implicit(skill->field))
                late->get_transform()->set_position(kAim + Vector3(1.0f, 0.0f, 0.25f));
        }
    }
    Trace("marker %s, field %s, routine %d", Where(skill->marker).c_str(), Where(skill->field).c_str(),
          skill->routine != nullptr);
}

TEST_F(CoreArenaTest, AStunFieldPulsesEveryThirdOfASecondDamagesOnlyOnItsFirstPulseAndReachesABossOnce)
{
    // Below the incapacitate level it stuns, from it it incapacitates, with
    // the level-3 marker and field.
    for (const auto& [level, suffix, effect] : {std::tuple{1, "", "StunFieldStun"}, std::tuple{3, "3", "StunFieldIncapacitate"}})
    {
        // Run takes a plain function without a level argument, so each level gets its own small
        // wrapper. The unary plus turns both lambdas into function pointers, which gives the two
        // branches of the conditional one common type.
        const ArenaRun run =
            Run(level == 1 ? +[](GameArena& arena) { StunPulses(arena, 1); } : +[](GameArena& arena) { StunPulses(arena, 3); },
                &RegisterArenaScripts);
        ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
        const std::string e = effect;
        // The marker stands from frame 2 and pulses come 20 frames apart from frame 22. The
        // grunt's time falls by 0.33 each pulse, from 2.00 to 0.02 at the seventh, frame 142; one
        // more step would be below zero. Bosses get half of what is left: 1.00 of 2.00 at the
        // first pulse, and 0.83 of 1.67 at the second.
        const std::vector<std::string> expected = {
            // The field follows the marker by one wait of 0.33 s (20 frames).
            std::string("22 Marker") + suffix + "(Clone) at 2 0 1, Field" + suffix + "(Clone) at 2 0 1",
            // The first pulse hits for 5 and stuns for the full 2 s; the
            // boss's time is scaled by its effect-duration factor.
            "22 Grunt: " + e + " 2.00, health 25",
            "22 Boss: " + e + " 1.00, health 25",
            // Later pulses do not hit and stun for what is left; the boss
            // already reached is passed over, the one walking in is reached
            // once, undamaged.
            "42 Grunt: " + e + " 1.67, health 25",
            "42 LateBoss: " + e + " 0.83, health 30",
            "62 Grunt: " + e + " 1.34, health 25",
            "82 Grunt: " + e + " 1.01, health 25",
            "102 Grunt: " + e + " 0.68, health 25",
            "122 Grunt: " + e + " 0.35, health 25",
            "142 Grunt: " + e + " 0.02, health 25",
            // Both objects go with the field's 2.5 s; the routine is done.
            "182 marker none, field none, routine 0",
        };
        // Both levels run in the same test, so the level is added to tell which of them failed.
        EXPECT_EQ(run.m_Trace, expected) << "level " << level;
    }
}

// ---------------------------------------------------------------------------

void FailedCasts(GameArena& arena)
{
    FakeServices fakes;
    DashCourse course = MakeCourse(fakes);
    arena.StepFrames(2);
    const struct
    {
        const char* m_What;
        // Each row builds its skill only when it is called, so aim and charges are set afresh
        // right before that row's cast. The lambdas hold the course by reference and are used only
        // while it is in scope.
        std::function<LeveledUpgrade*()> m_Skill;
    } rows[] = {
        {"pull zone, unset", [&] { return CastBy(course, New<PullZoneSkill>(), 1); }},
        {"pull zone, bare zone",
         [&] {
             auto* skill = CastBy(course, New<PullZoneSkill>(), 1);
             // The prefab exists but has no GrowingZone, so this row gets past the check for an
             // unset prefab and fails after the clone has been made.
             skill->zonePrefab = GameObject::New(NewString("Bare"));
             return skill;
         }},
        {"emitter, unset", [&] { return CastBy(course, New<EmitterSkill>(), 2); }},
        {"emitter, bare",
         [&] {
             // Level 2 is used because the cast then takes emitterPrefab; level 1 would read
             // emitterPrefabLevel1, which is not set here.
             auto* skill = CastBy(course, New<EmitterSkill>(), 2);
             skill->emitterPrefab = GameObject::New(NewString("Bare"));
             return skill;
         }},
        {"device, unset", [&] { return CastBy(course, New<TimedDeviceSkill>(), 1); }},
        {"stun field, unset", [&] { return CastBy(course, New<StunFieldSkill>(), 1); }},
    };
    for (const auto& row : rows)
    {
        LeveledUpgrade* skill = row.m_Skill();
        // Stays in the trace if the cast raises nothing, so a missing exception shows up as a
        // mismatch and does not end the run.
        const char* raised = "nothing";
        try
        {
            skill->Use();
        }
        catch (const Nuvra::Vorpex::ManagedException& error)
        {
            raised = Nuvra::ScriptingClassName(error.GetException()->GetScriptingClass());
        }
        // Destroyed clones go at the end of the frame, so frames have to pass before the search
        // below can count one as left behind.
        arena.StepFrames(2);
        // The bare prefabs themselves stay in the scene under the name "Bare"; the search for
        // "Bare(Clone)" does not match them.
        Trace("%s: raised %s, clone left %d", row.m_What, raised,
              Object::op_Implicit(GameObject::Find(NewString("Bare(Clone)"))));
    }
}

TEST_F(CoreArenaTest, APlacedCastWithAnUnsetPrefabOrOneWithoutItsComponentRaisesAndLeavesNoCloneBehind)
{
    const ArenaRun run = Run(&FailedCasts, &RegisterArenaScripts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        // The skills' shared placement refuses an unset prefab, and a clone
        // without its component is removed, both with a null reference.
        "pull zone, unset: raised NullReferenceException, clone left 0",
        "pull zone, bare zone: raised NullReferenceException, clone left 0",
        "emitter, unset: raised NullReferenceException, clone left 0",
        "emitter, bare: raised NullReferenceException, clone left 0",
        "device, unset: raised NullReferenceException, clone left 0",
        // Checked at the cast, before the pulse routine would place it.
        "stun field, unset: raised NullReferenceException, clone left 0",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}

// ---------------------------------------------------------------------------

void PlacedContent(GameArena& arena)
{
    arena.StepFrames(1);
    const struct
    {
        const char* m_Resource;
        // Called only for a prefab that did load, so the checks can use the object without testing
        // it for null.
        std::function<bool(GameObject*)> m_Carries;
    } rows[] = {
        {"Skills/PullZone", [](GameObject* o) { return o->GetComponent<GrowingZone>() != nullptr; }},
        {"Skills/PullField", [](GameObject* o) { return o->GetComponent<AttractionField>() != nullptr; }},
        {"Skills/SkillDevice", [](GameObject* o) { return o->GetComponent<SkillDevice>() != nullptr; }},
        {"Skills/SkillEmitter", [](GameObject* o) { return o->GetComponent<SkillEmitterDevice>() != nullptr; }},
        // Plain visuals: the right object is all there is to check.
        {"Skills/StunFieldMarker", [](GameObject* o) { return Utf8(o->get_name()) == "Stun Field Marker"; }},
        {"Skills/StunField", [](GameObject* o) { return Utf8(o->get_name()) == "Stun Field"; }},
    };
    for (const auto& row : rows)
    {
        GameObject* prefab = NuvraEngine::Resources::Load<GameObject>(NewString(row.m_Resource));
        // The second value is worked out only if the first holds. A missing resource therefore
        // reads 0 and 0, while one that loads without the right component or name reads 1 and 0.
        Trace("%s: loaded %d, is what it should be %d", row.m_Resource, Object::op_Implicit(prefab),
              Object::op_Implicit(prefab) && row.m_Carries(prefab));
    }
}

TEST_F(ShotVariantTest, ThePlacedSkillsPrefabsLoadFromTheGamesDataWithTheirComponents)
{
    // Unlike the other tests, this run is given no script registration function and uses the
    // ShotVariantTest fixture, since it loads prefabs from the game's data and does not build them
    // in code.
    const ArenaRun run = Run(&PlacedContent);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "Skills/PullZone: loaded 1, is what it should be 1",
        "Skills/PullField: loaded 1, is what it should be 1",
        "Skills/SkillDevice: loaded 1, is what it should be 1",
        "Skills/SkillEmitter: loaded 1, is what it should be 1",
        "Skills/StunFieldMarker: loaded 1, is what it should be 1",
        "Skills/StunField: loaded 1, is what it should be 1",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}
} // namespace
} // namespace Game::Testing
