// The "sixteen skills" arena scenario, in the game's main scene: the player
// at the arena's centre casts each placed, launched and area skill in turn
// at three stand-in enemies under a scripted aim (level 1, and the skills
// whose level changes what they do once more at level 2). Frame by frame
// the trace lists each cast, each object a cast places (where), each hit
// on a stand-in (its health after), each timed effect that starts or ends
// and each usage report; the run is made twice and both traces must be
// the same, and equal to the golden list in SkillsArenaGolden.txt beside
// this file.
//
// To write the list anew after a deliberate change of a skill, run
//
//   NUVRA_UPDATE_GOLDEN=1 build/default/Tests/Game/nuvra_game_tests --gtest_filter='*SixteenSkills*'
//
// and read the file's diff before committing it.

#include "Tests/Game/Combat/ShotVariantFixtures.h"
#include "Tests/Game/Player/DashCourse.h"
#include "Tests/Game/Upgrades/UpgradeArena.h"
#include "Tests/Support/Game/GoldenList.h"

#include "Game/Combat/Effects/TimedEffect.h"
#include "Game/Combat/Skills/Area/AreaStrike.h"
#include "Game/Combat/Effects/DetonationSource.h"
#include "Game/Combat/Skills/Area/FireLine.h"
#include "Game/Combat/Skills/Area/FireLineSkill.h"
#include "Game/Combat/Skills/Area/PulseFieldSkill.h"
#include "Game/Combat/Skills/Area/StrikeBarrageSkill.h"
#include "Game/Combat/Skills/CappedPlacementSkill.h"
#include "Game/Combat/Skills/Launched/CastPointShotSkill.h"
#include "Game/Combat/Skills/Launched/LaunchSupport.h"
#include "Game/Combat/Skills/Launched/PiercingShotSkill.h"
#include "Game/Combat/Skills/Launched/SplittingShotSkill.h"
#include "Game/Combat/Skills/Launched/SummonRowSkill.h"
#include "Game/Combat/Skills/LobbedShotSkill.h"
#include "Game/Combat/Skills/Placed/EmitterSkill.h"
#include "Game/Combat/Skills/Placed/PullZoneSkill.h"
#include "Game/Combat/Skills/Placed/SkillEmitterDevice.h"
#include "Game/Combat/Skills/Placed/StunFieldSkill.h"
#include "Game/Combat/Skills/Placed/TimedDeviceSkill.h"
#include "Game/Combat/Skills/Placed/TimedZone.h"
#include "Game/Combat/Skills/Placed/TimedZoneSkill.h"
#include "Game/Combat/Skills/TetherSkill.h"
#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Enemies/Character/TimedEffectHolder.h"
#include "Game/Player/InputController.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingServices.h"
#include "ScriptingAPI/Math/Random.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::New;
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Object;
using NuvraEngine::Vector3;

// Joined by the compiler from two string literals, so the macro must expand to a quoted path.
constexpr const char* kGoldenPath = NUVRA_GAME_TEST_SOURCE "/Combat/Skills/SkillsArenaGolden.txt";
constexpr int kEnemies = 3;

struct EnemyState
{
    EnemyCharacter* m_Enemy = nullptr;
    float m_Health = 0.0f;
    // Keyed by the effect's name, so of two effects with the same name on one enemy only the later
    // in its list is kept.
    std::map<std::string, TimedEffect*> m_Effects;
};

// Set at the start of SixteenSkills and read by the helpers and by the makers in Casts, so none of
// those may run before it.
PlayerCharacter* s_Player;
InputController* s_Input;
Vector3 s_Aim;
EnemyState s_Enemies[kEnemies];
// By instance id: a destroyed clone's memory can hold the next clone.
std::set<int32_t> s_Placed;

// x and z count from the aim point, y from the world's zero. An object one unit right of the aim,
// one up and half a unit on reads "(1.0, 1.0, 0.5)". One decimal keeps tiny shifts out of the
// golden list.
std::string Where(Vector3 at)
{
    char text[64];
    std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", static_cast<double>(at.x - s_Aim.x),
                  static_cast<double>(at.y), static_cast<double>(at.z - s_Aim.z));
    return text;
}

// A copy in name order, so the order of the enemy's own list does not decide the order of the
// trace lines.
std::map<std::string, TimedEffect*> EffectsOf(EnemyCharacter* enemy)
{
    std::map<std::string, TimedEffect*> effects;
    System::Collections::Generic::List<TimedEffect*>* list = enemy->effects->list;
    for (int32_t at = 0; at < list->GetCount(); ++at)
        effects[Utf8((*list)[at]->name)] = (*list)[at];
    return effects;
}

// The clones a cast put into the scene since the last look, where they
// stand relative to the aim point.
void NewPlacements()
{
    auto* all = Object::FindObjectsOfType<NuvraEngine::Transform>();
    std::vector<std::string> lines;
    for (int32_t at = 0; all != nullptr && at < all->GetLength(); ++at)
    {
        NuvraEngine::Transform* transform = (*all)[at];
        // Each new root is marked as seen here, before its name is looked at, so an object that is
        // no clone is passed over once and not examined again. Children are left out unmarked.
        if (transform->get_parent() != nullptr || !s_Placed.insert(transform->GetInstanceID()).second)
            continue;
        const std::string name = Utf8(transform->get_gameObject()->get_name());
        if (name.find("(Clone)") == std::string::npos)
            continue;
        lines.push_back(name + " placed at " + Where(transform->get_position()));
    }
    // The scene's own order of objects is not the order they came in.
    std::sort(lines.begin(), lines.end());
    for (const std::string& line : lines)
        Trace("%s", line.c_str());
}

void Collect()
{
    NewPlacements();
    for (EnemyState& state : s_Enemies)
    {
        const std::string name = Utf8(state.m_Enemy->get_gameObject()->get_name());
        // Any change counts, however small, though the numbers are printed whole. A gain in health
        // would appear as a negative hit.
        if (state.m_Enemy->health->current != state.m_Health)
            Trace("%s hit for %.0f: health %.0f", name.c_str(),
                  static_cast<double>(state.m_Health - state.m_Enemy->health->current),
                  static_cast<double>(state.m_Enemy->health->current));
        state.m_Health = state.m_Enemy->health->current;
        const auto effects = EffectsOf(state.m_Enemy);
        // An effect replaced by a new one of the same name has another pointer, so it is traced as
        // a start and then as an end, in that order. The lookup by index runs only once the name
        // has been found, so it adds no empty entry.
        for (const auto& [effect, timed] : effects)
            if (state.m_Effects.find(effect) == state.m_Effects.end() || state.m_Effects[effect] != timed)
                Trace("%s effect %s starts: %.2f s", name.c_str(), effect.c_str(),
                      static_cast<double>(timed->get_RemainingTime()));
        // The pointers from the last look may belong to effects that are gone by now. They are
        // compared but never followed.
        for (const auto& [effect, timed] : state.m_Effects)
            if (effects.find(effect) == effects.end() || effects.at(effect) != timed)
                Trace("%s effect %s ends", name.c_str(), effect.c_str());
        state.m_Effects = effects;
    }
}

// Looks after every single frame, so that each line carries the frame in which the change came.
// Stepping several at once would merge two hits into one.
void Step(GameArena& arena, int frames)
{
    for (int frame = 0; frame < frames; ++frame)
    {
        arena.StepFrames(1);
        Collect();
    }
}

void AimAt(std::initializer_list<Vector3> points)
{
    auto* list = New<System::Collections::Generic::List<Vector3>>();
    for (const Vector3 point : points)
        list->Add(point);
    s_Input->set_TargetPoints(list);
}

// Makes an object in the scene with one component and no other set-up. It is named without
// "(Clone)", so only the copies a skill makes of it are traced.
template <class Component>
GameObject* PrefabWith(const char* name)
{
    GameObject* prefab = GameObject::New(NewString(name));
    prefab->AddComponent<Component>();
    return prefab;
}

// SixteenSkills follows the result for the upgrade manager at once without a null test, so that
// resource has to be in the content.
GameObject* Content(const char* resource)
{
    return NuvraEngine::Resources::Load<GameObject>(NewString(resource));
}

// How a skill takes its aim: placed and area skills read the aim point
// after they begin; launched ones the player's facing and the aim; the
// fire line reads the two points its aim leaves.
enum class Aim
{
    Placed,
    Launched,
    Area,
    Line,
};

// One row of the scenario. m_Make runs once for each level: a row that builds its skill gets a new
// one every time, while a row that hands out a record from the content, such as the pull zone at
// levels 1 and 2, casts the same object again.
struct Cast
{
    const char* m_Name;
    Aim m_Aim;
    std::vector<int32_t> m_Levels;
    // Frames watched after the cast, long enough for the effects to play out: the timed zone's 2 s
    // take about 122 frames of 0.0165 s, and its row watches 150.
    int m_Frames;
    std::function<LeveledUpgrade*()> m_Make;
};

// Brings the skill and the player to the same start for each cast, then follows the order its kind
// of aim needs. The name from the table replaces the skill's id, also on the records that come
// from the content. Use may raise; SixteenSkills catches it.
void CastOnce(const Cast& cast, LeveledUpgrade* skill, int32_t level)
{
    skill->id = NewString(cast.m_Name);
    skill->level = level;
    // Charges and the casting flag are set anew, so that an earlier cast cannot use up or block
    // this one.
    s_Player->abilityCharges = 20;
    s_Player->isCasting = false;
    Trace("cast %s at level %d", cast.m_Name, level);
    switch (cast.m_Aim)
    {
    // Both kinds begin first and get their aim point afterwards; the second name only sorts the
    // rows.
    case Aim::Placed:
    case Aim::Area:
        skill->BeginCast();
        AimAt({s_Aim});
        skill->Use();
        break;
    // These are cast without BeginCast, so the skill must already know its player and input, which
    // Launcher sets.
    case Aim::Launched:
        AimAt({s_Aim});
        skill->Use();
        break;
    case Aim::Line:
        skill->BeginCast();
        s_Input->BeginDashTargeting(2, false, 0);
        // Emptied first so that exactly two points remain, the ends of a line six units long that
        // runs across the aim point, from x -3 to x 3.
        s_Input->get_TargetPoints()->Clear();
        s_Input->get_TargetPoints()->Add(s_Aim + Vector3(-3.0f, 0.0f, 0.0f));
        s_Input->get_TargetPoints()->Add(s_Aim + Vector3(3.0f, 0.0f, 0.0f));
        skill->Use();
        break;
    }
}

// Makes a launched skill that can be cast straight away: player and input are filled in here
// because CastOnce does not begin these skills. It reads s_Player and s_Input as they are at the
// time of the call.
template <class Skill>
Skill* Launcher()
{
    auto* skill = New<Skill>();
    skill->player = s_Player;
    skill->input = s_Input;
    return skill;
}

// Sixteen rows, six of them with two levels, which makes 22 casts. The order of the rows belongs
// to the golden list, since all casts draw from one random sequence and share one count of frames:
// a new row in the middle changes the lines after it.
std::vector<Cast> Casts(UpgradeManager* records)
{
    return {
        {"pull zone", Aim::Placed, {1, 2}, 150, [records] { return records->slotTable->pullZoneSkill; }},
        {"timed zone", Aim::Placed, {1}, 150,
         [] {
             auto* skill = New<TimedZoneSkill>();
             skill->zonePrefabLevel1 = PrefabWith<TimedZone>("Timed Zone");
             skill->durationLevel1 = 2.0f;
             skill->damageLevel1 = 7;
             skill->zoneValueA = 0.5f;
             // Above the one level cast here, so the zone runs without the upgrade values.
             skill->upgradeLevel = 3;
             return skill;
         }},
        {"timed device", Aim::Placed, {1}, 90, [records] { return records->slotTable->timedDeviceSkill; }},
        {"emitter", Aim::Placed, {1, 2}, 120,
         [] {
             auto* skill = New<EmitterSkill>();
             skill->emitterPrefabLevel1 = Content("Skills/SkillEmitter");
             skill->emitterPrefab = Content("Skills/SkillEmitter");
             skill->projectilePrefab = ShotPrefab("PiercingShot");
             skill->projectilePrefabLevel3 = ShotPrefab("PiercingShot");
             skill->projectileSpeed = 7.0f;
             skill->damageLevel1 = 10;
             skill->damageLevel2 = 20;
             skill->fireDuration = 0.5f;
             skill->extendDuration = 0.5f;
             // Reached by the second cast but not the first, so the two traces differ by the
             // extension as well as by the damage. The upgrade level of 3 is not reached by
             // either.
             skill->extendLevel = 2;
             skill->upgradeLevel = 3;
             return skill;
         }},
        {"capped placement", Aim::Placed, {1}, 120, [records] { return records->slotTable->cappedPlacementSkill; }},
        {"stun field", Aim::Placed, {1}, 180, [records] { return records->slotTable->stunFieldSkill; }},
        {"piercing shot", Aim::Launched, {1, 2}, 150,
         [] {
             auto* skill = Launcher<PiercingShotSkill>();
             skill->projectilePrefab = ShotPrefab("PiercingShot");
             skill->projectileSpeed = 8.0f;
             skill->damageLevel1 = 7;
             skill->damageLevel2 = 9;
             return skill;
         }},
        {"tether", Aim::Launched, {1}, 150,
         [] {
             auto* skill = Launcher<TetherSkill>();
             skill->projectilePrefab = ShotPrefab("Tether");
             skill->projectileSpeed = 8.0f;
             skill->tickInterval = 0.5f;
             skill->tickDamageLevel1 = 3.0f;
             skill->maxRopeLength = 9.0f;
             skill->maxTetherTime = 2.0f;
             skill->spawnForward = 0.5f;
             // The tether is put into the manager's table as defaultEntry2, with a manager and a
             // table made first if there are none. It is not taken out afterwards, so it is still
             // there during the casts that follow.
             UpgradeManager* manager = UpgradeManager::get_Instance();
             if (!Alive(manager))
                 manager = GameObject::New(NewString("Upgrades"))->AddComponent<UpgradeManager>();
             if (manager->slotTable == nullptr)
                 manager->slotTable = New<UpgradeSlotTable>();
             manager->slotTable->defaultEntry2 = skill;
             return skill;
         }},
        {"lobbed shot", Aim::Launched, {1}, 150, [records] {
             // The content's own record, cast by the arena's player.
             LobbedShotSkill* skill = records->slotTable->lobbedShotSkill;
             // These two writes change the shared record itself, not a copy, and are not undone
             // after the cast.
             skill->player = s_Player;
             skill->input = s_Input;
             return skill;
         }},
        {"cast-point shot", Aim::Launched, {1, 2}, 120,
         [] {
             auto* skill = Launcher<CastPointShotSkill>();
             skill->projectilePrefab = ShotPrefab("CastPointShot");
             skill->projectileSpeed = 9.0f;
             skill->damageLevel1 = 4;
             skill->damageLevel2 = 6;
             // The level 1 cast goes without the bonus and the level 2 cast with it.
             skill->bonusLevel = 2;
             skill->bonusValue = 0.75f;
             return skill;
         }},
        {"splitting shot", Aim::Launched, {1, 2}, 150,
         [] {
             auto* skill = Launcher<SplittingShotSkill>();
             skill->projectilePrefab = ShotPrefab("SplittingShot");
             // The same damage at both levels, so that a difference between the two casts comes
             // from the second split, which starts at level 2.
             skill->damageLevel1 = 10;
             skill->damageLevel2 = 10;
             skill->projectileSpeed = 8.0f;
             skill->homingTurnRate = 90.0f;
             skill->doubleSplitLevel = 2;
             return skill;
         }},
        {"summon row", Aim::Launched, {1}, 180,
         [] {
             auto* skill = Launcher<SummonRowSkill>();
             skill->summonPrefab = ShotPrefab("SummonedRunner");
             skill->countLevel1 = 3;
             skill->rowSpacing = 1.0f;
             skill->summonInterval = 0.33f;
             skill->sendDistance = 6.0f;
             skill->allySpeed = 6.0f;
             skill->damageLevel1 = 7;
             skill->summonCounter = 10;
             return skill;
         }},
        {"strike barrage", Aim::Area, {1}, 120,
         [] {
             auto* skill = New<StrikeBarrageSkill>();
             skill->areaRadius = 2.0f;
             skill->areaDurationLevel1 = 1.0f;
             skill->strikeHeight = 0.75f;
             skill->strikeCountLevel1 = 4;
             skill->strikeDamageLevel1 = 7;
             skill->strikeRadius = 1.25f;
             skill->strikeShake = New<System::Object>();
             skill->areaPrefab = GameObject::New(NewString("Marker"));
             skill->areaPrefabLevels23 = skill->areaPrefab;
             GameObject* strike = GameObject::New(NewString("Strike"));
             GameObject* inner = GameObject::New(NewString("Blast"));
             // AreaStrike sits on the child, while the skill is given the parent as its prefab, so
             // the component is not on the object the skill clones by name.
             inner->get_transform()->set_parent(strike->get_transform());
             inner->AddComponent<AreaStrike>();
             skill->strikePrefab = strike;
             skill->strikePrefabLevel3 = strike;
             return skill;
         }},
        {"fire line", Aim::Line, {1, 2}, 150,
         [] {
             auto* skill = New<FireLineSkill>();
             skill->targetingKind = 2;
             GameObject* prefab = PrefabWith<FireLine>("Line");
             skill->linePrefab = prefab;
             // One prefab serves all levels. What tells the two casts apart is the contact damage,
             // 3 against 5, and the crossing from level 2 on. The burn starts at level 3 and is
             // not reached.
             skill->linePrefabLevels23 = prefab;
             skill->burnPrefab = GameObject::New(NewString("Burn"));
             skill->contactDamageLevel1 = 3;
             skill->contactDamageLevel2 = 5;
             skill->contactInterval = 0.25f;
             skill->lineLifetimeLevel1 = 1.0f;
             skill->lineLifetimeLevel2 = 1.0f;
             skill->burnLevel = 3;
             skill->crossLevel = 2;
             return skill;
         }},
        {"pulse field", Aim::Area, {1}, 180,
         [] {
             auto* skill = New<PulseFieldSkill>();
             skill->fieldPrefab = GameObject::New(NewString("Field"));
             skill->fieldPrefabLevel3 = skill->fieldPrefab;
             skill->pulseDamageLevel1 = 2;
             skill->pulseInterval = 0.5f;
             skill->fieldDuration = 2.0f;
             // The field stands at the player: wide enough to reach the
             // nearer stand-ins six units ahead.
             skill->fieldRadius = 7.0f;
             // Level 1 already slows, so the single cast of this row covers the slow as well as
             // the pulses.
             skill->slowLevel = 1;
             skill->slowFactor = 0.5f;
             skill->slowDuration = 1.0f;
             return skill;
         }},
        {"detonation", Aim::Area, {1}, 240, [records] { return records->slotTable->detonationSkill; }},
    };
}

// Three fresh stand-ins about the aim point for each cast, at the height
// the launched shots fly, so that what one skill leaves on them (a hold, a
// stun, a tag) does not decide what the next one can do.
void PlaceStandIns()
{
    // Close around the aim point, one exactly above it and two to the sides at different depths,
    // so the trace can show how many of them a skill reaches.
    const Vector3 places[kEnemies] = {Vector3(0.0f, 1.0f, 0.0f), Vector3(1.0f, 1.0f, 0.5f), Vector3(-1.0f, 1.0f, -0.5f)};
    for (int index = 0; index < kEnemies; ++index)
    {
        const std::string name = "Enemy " + std::to_string(index);
        EnemyCharacter* enemy = StandInEnemy(name.c_str(), s_Aim + places[index], 500.0f);
        enemy->isEnabled = true;
        // Health is noted as it stands and the effects as none. The first look then traces no hit,
        // while an effect already on a new enemy would be traced as starting.
        s_Enemies[index] = {enemy, enemy->health->current, {}};
    }
}

// Takes the enemies out of the registry before destroying their objects. s_Enemies keeps the old
// pointers until the next PlaceStandIns, so Collect must not run in between.
void RemoveStandIns()
{
    for (EnemyState& state : s_Enemies)
    {
        EntityRegistry::get_Instance()->RemoveEnemy(state.m_Enemy);
        Object::Destroy(state.m_Enemy->get_gameObject());
    }
}

void SixteenSkills(GameArena& arena)
{
    FakeUpgradeNeighbours neighbours;
    arena.StepFrames(2);
    // Splits, barrage strikes and sends are drawn at random.
    NuvraEngine::Random::set_seed(20261220);
    // Starts the record of seen objects empty, so that nothing from an earlier use of these
    // statics hides a placement.
    s_Placed.clear();
    s_Player = ArenaPlayer(kArenaCentre);
    // Turns the player to face along z, the direction in which the aim point lies six units away.
    // The launched skills go by this facing.
    s_Player->get_BodyTransform()->set_rotation(NuvraEngine::Quaternion::Euler(0.0f, 0.0f, 0.0f));
    s_Input = InputController::get_Instance();
    s_Aim = CastPointOf(s_Player)->get_position() + Vector3(0.0f, 0.0f, 6.0f);
    s_Aim.y = 0.0f;
    // The skills scale their damage by the player's attack factor.
    Trace("player attack factor %.2f; stand-ins of health 500 at (0.0, 1.0, 0.0), (1.0, 1.0, 0.5) and "
          "(-1.0, 1.0, -0.5)",
          static_cast<double>(s_Player->GetAttackMultiplier()));
    // Marks all that is in the scene before the first cast, so that later looks report only what
    // came since.
    NewPlacements();
    // The manager comes from the loaded content and not from the running scene. The rows that use
    // records cast that content's own skills with their own values.
    UpgradeManager* records = Content("Upgrades/UpgradeManager")->GetComponent<UpgradeManager>();
    for (const Cast& cast : Casts(records))
        for (const int32_t level : cast.m_Levels)
        {
            PlaceStandIns();
            LeveledUpgrade* skill = cast.m_Make();
            try
            {
                CastOnce(cast, skill, level);
            }
            catch (const Nuvra::Vorpex::ManagedException& error)
            {
                Trace("cast %s raised %s", cast.m_Name, Nuvra::ScriptingClassName(error.GetException()->GetScriptingClass()));
            }
            Step(arena, cast.m_Frames);
            skill->End();
            Step(arena, 1);
            RemoveStandIns();
            arena.StepFrames(1);
        }
}

// Adds the run's log behind its trace, each entry marked with "log ", so a new warning or error
// breaks the golden comparison just as a changed hit does.
std::vector<std::string> Lines(const ArenaRun& run)
{
    std::vector<std::string> lines = run.m_Trace;
    for (const std::string& line : ScenarioLog(run))
        lines.push_back("log " + line);
    return lines;
}

TEST_F(ShotVariantTest, SixteenSkillsCastAtStandInsUnderScriptedAimRunTheSameTwiceAsTheGoldenListSays)
{
    // The two plays run side by side, each on its own copy of the root.
    const auto [first, second] = RunTwice(&SixteenSkills);
    ASSERT_EQ(first.m_ExitCode, 0) << ::testing::PrintToString(first.m_Log);
    ASSERT_EQ(second.m_ExitCode, 0) << ::testing::PrintToString(second.m_Log);
    // Compares the two plays with each other before the golden list is looked at. A failure here
    // means the scenario does not repeat itself; a failure only below means that it does, but with
    // other results than the list holds.
    EXPECT_EQ(Lines(first), Lines(second));
    ExpectGoldenList(kGoldenPath,
                     "# The sixteen skills scenario's golden trace (\"<frame> <line>\") and its log (\"log <frame> <kind> "
                     "<message>\").\n"
                     "# Written by NUVRA_UPDATE_GOLDEN=1; see SkillsArenaGoldenTests.cpp.\n",
                     Lines(first));
}
} // namespace
} // namespace Game::Testing
