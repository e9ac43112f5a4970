// The twin emitters, their shot and the placed devices in the running
// arena: a burst's size and powered last shot by level, the emitters'
// turns and the readiness the burst takes away; the shot's direct and
// powered hits, its piercing, its end without effect and its clock; the
// mine drop's front and rear charges and its continuous drop; the totem
// that ends the last one before it is placed; and casts whose prefabs fail,
// which leave the skill as it was.

#include "Tests/Game/Combat/ShotVariantFixtures.h"
#include "Tests/Game/Upgrades/UpgradeArena.h"

#include "Game/Combat/MineDropSkill.h"
#include "Game/Combat/Skills/Emitters/SkillEmitter.h"
#include "Game/Combat/Skills/Emitters/SkillShot.h"
#include "Game/Combat/Skills/Emitters/TwinEmitterSkill.h"
#include "Game/Combat/Skills/Launched/LaunchSupport.h"
#include "Game/Combat/Skills/Placed/TurretTotemSkill.h"
#include "Game/Combat/GameUtil.h"
#include "Game/Combat/Skills/Sequence/ChainBolt.h"
#include "Game/Combat/Skills/Sequence/ChainStrikeSkill.h"
#include "Game/Combat/Skills/Sequence/ConeFlingSkill.h"
#include "Game/Combat/Skills/Sequence/EmpowerAura.h"
#include "Game/Combat/Skills/Sequence/EmpowerSkill.h"
#include "Game/Combat/Skills/Sequence/SkillWall.h"
#include "Game/Combat/Skills/Sequence/WallSkill.h"
#include "Game/Player/InputController.h"
#include "Game/Run/Room.h"
#include "Game/World/Upgrades/LineBlast.h"
#include "Game/World/Upgrades/Sentry.h"

#include "Runtime/Player/InputManager.h"

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingServices.h"
#include "ScriptingAPI/Platform/Time.h"

#include <algorithm>
#include <cmath>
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

// The prefab is an ordinary live object of the scene, parked 50 units below the origin so that it
// stays away from what happens in the arena. It moves there before the component is added, so the
// component never sees the object at its starting place. Since it is live, searches by type find
// it along with its copies, which is why the helpers below tell the two apart by name.
template <class Component>
GameObject* PrefabWith(const char* name)
{
    GameObject* prefab = GameObject::New(NewString(name));
    prefab->get_transform()->set_position(Vector3(0.0f, -50.0f, 0.0f));
    prefab->AddComponent<Component>();
    return prefab;
}

// A shot needs its rigid body, which it takes when it wakes.
template <class Shot>
GameObject* ShotPrefabWith(const char* name)
{
    GameObject* prefab = GameObject::New(NewString(name));
    // Inactive while it is put together: neither component wakes until the object has its place,
    // its body and its shot. SetActive(true) at the end then wakes them with everything present.
    prefab->SetActive(false);
    prefab->get_transform()->set_position(Vector3(0.0f, -50.0f, 0.0f));
    // Without this the parked prefab would fall for as long as the run lasts, and shots copied
    // from it would drop out of their line.
    prefab->AddComponent<NuvraEngine::Rigidbody>()->set_useGravity(false);
    prefab->AddComponent<Shot>();
    prefab->SetActive(true);
    return prefab;
}

// Counts the copies of a prefab by the "(Clone)" that instantiating adds to the name. A plain
// count by type would be one too high for a prefab made with PrefabWith, because the prefab
// carries the same component. No result array counts as zero. A copy that the code under test
// renames is not counted.
template <class T>
int32_t ClonesOf()
{
    int32_t count = 0;
    auto* all = Object::FindObjectsOfType<T>();
    for (int32_t index = 0; all != nullptr && index < all->GetLength(); ++index)
        count += Utf8((*all)[index]->get_gameObject()->get_name()).find("(Clone)") != std::string::npos;
    return count;
}

// The registry's player in a combat room, where a cast costs its charge.
PlayerCharacter* Caster()
{
    Room* room = GameObject::New(NewString("Room"))->AddComponent<Room>();
    room->data = New<RoomData>();
    room->data->Category = 0;
    EntityRegistry::get_Instance()->set_CurrentRoom(room);
    PlayerCharacter* player = ArenaPlayer(kArenaCentre);
    // Ten charges let a trace be read as ten minus the cost: 9 after one paid cast, 8 after a cast
    // that paid twice, 10 when nothing was owed.
    player->abilityCharges = 10;
    player->isCasting = false;
    return player;
}

// Builds a fresh skill whose level alone decides the burst. With three base shots, level 1 fires
// 3, level 2 reaches the extra shot level and fires 3 + 1 = 4, and level 3 also fires 4 with the
// last one powered. The normal and the powered shot come from separate prefabs, but both carry the
// same component, so they are told apart by the shot's own flag and not by its type.
TwinEmitterSkill* Emitters(int32_t level)
{
    TwinEmitterSkill* skill = New<TwinEmitterSkill>();
    skill->id = NewString("twinEmitter");
    skill->level = level;
    skill->emitterPrefab = PrefabWith<SkillEmitter>("Emitter");
    skill->shotPrefab = ShotPrefabWith<SkillShot>("Shot");
    skill->poweredShotPrefab = ShotPrefabWith<SkillShot>("Powered Shot");
    skill->shotsPerBurst = 3;
    skill->extraShotLevel = 2;
    skill->poweredShotLevel = 3;
    skill->shotSpeed = 10.0f;
    skill->shotDamage = 5;
    skill->emitterSpread = 0.8f;
    return skill;
}

// The shots fired since the last look, "n" normal and "P" powered.
std::string NewShots()
{
    // The set outlives the call, and that is what makes a second call report only what is new. The
    // name is tested before the insert, so prefabs never enter the set. Shots found together come
    // in the order of the search, so the sequence in a trace is reliable only when this is called
    // after each single shot.
    static std::set<int32_t> seen;
    std::string names;
    auto* shots = Object::FindObjectsOfType<SkillShot>();
    for (int32_t index = 0; shots != nullptr && index < shots->GetLength(); ++index)
        if (Utf8((*shots)[index]->get_gameObject()->get_name()).find("(Clone)") != std::string::npos &&
            seen.insert((*shots)[index]->GetInstanceID()).second)
            names += (*shots)[index]->powered ? "P" : "n";
    return names;
}

// Clears the copies and spares the prefabs, which a skill may still need for its next shot.
// Destroy takes effect at the end of the frame, so callers step a frame before they start the next
// case.
void DestroyShots()
{
    auto* shots = Object::FindObjectsOfType<SkillShot>();
    for (int32_t index = 0; shots != nullptr && index < shots->GetLength(); ++index)
        if (Utf8((*shots)[index]->get_gameObject()->get_name()).find("(Clone)") != std::string::npos)
            Object::Destroy((*shots)[index]->get_gameObject());
}

// Fires the bursts by calling FireAimedShot directly, so no frame passes between the shots and the
// traces show the skill's own counting rather than its timing.
void Bursts(GameArena& arena)
{
    FakeUpgradeNeighbours neighbours;
    arena.StepFrames(2);
    PlayerCharacter* player = Caster();
    for (const int32_t level : {1, 2, 3})
    {
        TwinEmitterSkill* skill = Emitters(level);
        skill->BeginCast();
        std::string sides;
        std::string shots;
        bool readyDuring = true;
        // The first shot goes off without asking IsBursting; from then on the skill itself decides
        // when the burst is over. The limit of six, above the longest expected burst of four,
        // keeps a burst that never finishes from hanging the run and would show up as too many
        // letters in the trace.
        for (int shot = 0; shot < 6 && (shot == 0 || skill->IsBursting()); ++shot)
        {
            // Read before the shot, because firing hands the turn to the other side. Read
            // afterwards, the same burst would give LRL instead of RLR.
            sides += skill->nextFromLeft ? "L" : "R";
            skill->FireAimedShot(kArenaCentre + Vector3(0.0f, 0.0f, 8.0f));
            shots += NewShots();
            // Once false this stays false, so 1 in the trace would mean that the skill was ready
            // after every shot of the burst. The value after the loop is traced separately, as the
            // burst's end does not bring readiness back; only the next BeginCast does.
            readyDuring = readyDuring && skill->IsReady();
        }
        Trace("level %d: shots %s from %s; ready during %d, after %d; charges %d; pivot live %d", level,
              shots.c_str(), sides.c_str(), readyDuring, skill->IsReady(), player->abilityCharges,
              Alive(skill->pivot));
        // The pivot is still live right after the last shot and goes by itself some time later.
        // Forty frames are enough for that, and they pass before the next BeginCast, which would
        // give the skill a new pivot to look at.
        arena.StepFrames(40);
        Trace("level %d, 40 frames on: pivot live %d", level, Alive(skill->pivot));
        skill->BeginCast();
        Trace("level %d, cast again: ready %d", level, skill->IsReady());
        skill->End();
        DestroyShots();
        player->abilityCharges = 10;
        arena.StepFrames(1);
    }
    // Called off after one shot the burst owes its charge; called off
    // before any shot it owes none; a second End changes nothing.
    for (const int shots : {1, 0})
    {
        // A new skill for each count, so that neither the shots fired nor the side to fire from
        // carries over from the case before.
        TwinEmitterSkill* skill = Emitters(1);
        skill->BeginCast();
        for (int shot = 0; shot < shots; ++shot)
            skill->FireAimedShot(kArenaCentre + Vector3(0.0f, 0.0f, 8.0f));
        skill->End();
        skill->End();
        Trace("called off after %d shot(s): charges %d, pivot live %d", shots, player->abilityCharges,
              Alive(skill->pivot));
        DestroyShots();
        player->abilityCharges = 10;
        arena.StepFrames(1);
    }
}

// Run plays the scenario and hands back its exit code and the lines it traced. The exit code is
// asserted first so that a run that broke off shows its log rather than a list mismatch. The whole
// list is compared in order, so a line too many fails as well: a shot that dealt damage would add
// a usage line, and none is expected here because the shots are destroyed before they hit
// anything.
TEST_F(ShotVariantTest, ABurstHasOneShotMoreFromTheExtraLevelAndAPoweredLastFromThePoweredLevelAlternatingFromTheRight)
{
    const ArenaRun run = Run(&Bursts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "level 1: shots nnn from RLR; ready during 0, after 0; charges 9; pivot live 1",
        "level 1, 40 frames on: pivot live 0",
        "level 1, cast again: ready 1",
        "level 2: shots nnnn from RLRL; ready during 0, after 0; charges 9; pivot live 1",
        "level 2, 40 frames on: pivot live 0",
        "level 2, cast again: ready 1",
        "level 3: shots nnnP from RLRL; ready during 0, after 0; charges 9; pivot live 1",
        "level 3, 40 frames on: pivot live 0",
        "level 3, cast again: ready 1",
        "called off after 1 shot(s): charges 9, pivot live 0",
        "called off after 0 shot(s): charges 10, pivot live 0",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}

// A shot of the emitters placed by hand at the first stand-in, its
// contacts fed to it directly.
SkillShot* ShotAt(TwinEmitterSkill* skill, Vector3 at, bool powered, bool pierce)
{
    // The name lacks "(Clone)", so NewShots and DestroyShots pass this shot over and the caller
    // has to destroy it.
    GameObject* object = GameObject::New(NewString("Hand Shot"));
    object->SetActive(false);
    object->get_transform()->set_position(at);
    object->AddComponent<NuvraEngine::Rigidbody>()->set_useGravity(false);
    SkillShot* shot = object->AddComponent<SkillShot>();
    object->SetActive(true);
    // Long enough that the shot cannot run out of time in the middle of a case; its end is then
    // due to a contact or to the test.
    shot->data.lifetime = 30.0f;
    shot->Setup(skill, powered);
    // Assigned after Setup, so the value the caller asked for is the one that stands, whatever the
    // skill's level would give.
    shot->pierce = pierce;
    return shot;
}

// Each case gets its own three enemies and its own shot, and the contacts are passed to the shot
// by hand. Nothing depends on the physics finding a collision in a certain frame.
void Hits(GameArena& arena)
{
    FakeUpgradeNeighbours neighbours;
    arena.StepFrames(2);
    Caster();
    TwinEmitterSkill* skill = Emitters(1);
    skill->BeginCast();
    // Near stands 1.5 from the point of impact and Far stands 6, so a radius of 2 takes in the
    // first and leaves out the second. That is how the powered case shows both that the burst
    // spreads and that it has a limit.
    skill->burstRadius = 2;
    const Vector3 at = kArenaCentre + Vector3(0.0f, 1.0f, 10.0f);
    const struct
    {
        const char* name;
        bool powered;
        bool pierce;
        bool withEffect;
    } cases[] = {
        {"direct", false, false, true},
        {"powered", true, false, true},
        {"powered, ended without effect", true, false, false},
        {"piercing, one collider", false, true, true},
        {"piercing, two colliders of one object", false, true, true},
    };
    for (const auto& each : cases)
    {
        EnemyCharacter* touched = StandInEnemy("Touched", at, 100.0f);
        EnemyCharacter* near = StandInEnemy("Near", at + Vector3(1.5f, 0.0f, 0.0f), 100.0f);
        EnemyCharacter* far = StandInEnemy("Far", at + Vector3(6.0f, 0.0f, 0.0f), 100.0f);
        // Gives the touched enemy another collider, so that one object can be reported to the shot
        // twice.
        auto* second = touched->get_gameObject()->AddComponent<NuvraEngine::SphereCollider>();
        second->set_isTrigger(true);
        arena.StepFrames(1);
        SkillShot* shot = ShotAt(skill, at, each.powered, each.pierce);
        auto* first = touched->get_gameObject()->GetComponent<NuvraEngine::SphereCollider>();
        if (each.withEffect)
        {
            shot->OnHitEnemy(first);
            // The one-collider case is the baseline for the last case. Both end with the touched
            // enemy at 95, which shows that a piercing shot ignores the second collider of an
            // object it has already handled.
            if (std::string(each.name) != "piercing, one collider")
                shot->OnHitEnemy(second);
        }
        else
        {
            // Ends a powered shot without letting it burst. All three enemies keep their 100
            // although two of them stand within the radius, and no usage line appears, since the
            // shot dealt nothing.
            shot->Impact(true, false, 0.0f);
        }
        Trace("%s: touched %.0f, near %.0f, far %.0f; shot finished %d", each.name,
              static_cast<double>(touched->health->current), static_cast<double>(near->health->current),
              static_cast<double>(far->health->current), shot->get_IsFinished());
        // The registry entry goes before the object does. Left in, the enemies of this case would
        // still be candidates for the burst of the next one, which happens at the same spot.
        for (EnemyCharacter* enemy : {touched, near, far})
        {
            EntityRegistry::get_Instance()->RemoveEnemy(enemy);
            Object::Destroy(enemy->get_gameObject());
        }
        // A shot that finished may have destroyed itself already, while a piercing one is still
        // flying and has to be removed here.
        if (Alive(shot))
            Object::Destroy(shot->get_gameObject());
        arena.StepFrames(1);
    }
    skill->End();
}

TEST_F(ShotVariantTest, APoweredShotBurstsOnAllInReachInsteadOfHittingWhatItTouchedAndAPiercingOneHandlesAnObjectOnce)
{
    const ArenaRun run = Run(&Hits);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The shot's damage is 5 times the player's attack factor of 2; a shot
    // reports what it dealt when it goes.
    const std::vector<std::string> expected = {
        "usage twinEmitter level 1 value 5 kind 0",
        "direct: touched 90, near 100, far 100; shot finished 1",
        "usage twinEmitter level 1 value 10 kind 0",
        "powered: touched 90, near 90, far 100; shot finished 1",
        "powered, ended without effect: touched 100, near 100, far 100; shot finished 1",
        "piercing, one collider: touched 95, near 100, far 100; shot finished 0",
        "piercing, two colliders of one object: touched 95, near 100, far 100; shot finished 0",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}

// How far a shot moves in ten frames at full time, in slow motion and at
// twice the console's game speed.
void Clock(GameArena& arena)
{
    FakeUpgradeNeighbours neighbours;
    arena.StepFrames(2);
    Caster();
    TwinEmitterSkill* skill = Emitters(1);
    skill->BeginCast();
    DevConsole* console = DevConsole::get_Instance();
    const struct
    {
        const char* name;
        float timeScale;
        float gameSpeed;
    } cases[] = {{"full time", 1.0f, 1.0f}, {"slow motion", 0.25f, 1.0f}, {"console speed 2", 1.0f, 2.0f}};
    for (const auto& each : cases)
    {
        NuvraEngine::Time::set_timeScale(each.timeScale);
        console->TimeScale = each.gameSpeed;
        SkillShot* shot = ShotAt(skill, kArenaCentre + Vector3(0.0f, 1.0f, -20.0f), false, false);
        // One frame for the shot to get going before the start is noted, so the measurement covers
        // only frames of full flight.
        arena.StepFrames(1);
        const Vector3 start = shot->get_transform()->get_position();
        arena.StepFrames(10);
        // The straight line between the two positions, which equals the distance flown as long as
        // the shot holds its course. Dividing by ten evens out small differences between frames.
        const float moved = (shot->get_transform()->get_position() - start).get_magnitude();
        Trace("%s: %.2f per frame", each.name, static_cast<double>(moved / 10.0f));
        Object::Destroy(shot->get_gameObject());
    }
    // Both settings are global to the run and not part of the shot, so they go back to 1 before
    // anything else is stepped.
    NuvraEngine::Time::set_timeScale(1.0f);
    console->TimeScale = 1.0f;
    skill->End();
}

TEST_F(ShotVariantTest, SlowMotionDoesNotSlowTheShotAndTheConsolesGameSpeedDoes)
{
    const ArenaRun run = Run(&Clock);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> lines = WithoutFrames(run);
    ASSERT_EQ(lines.size(), 3u) << ::testing::PrintToString(lines);
    // Takes the number after the first ": " of a trace line. stof stops at the blank after it, so
    // the words that follow do no harm, and none of the case names contains a colon.
    const auto perFrame = [](const std::string& line) { return std::stof(line.substr(line.find(": ") + 2)); };
    const float full = perFrame(lines[0]);
    // Guards the two checks below: a shot that did not move at all would satisfy both, as 0 equals
    // 0 and also twice 0.
    EXPECT_GT(full, 0.0f) << lines[0];
    EXPECT_FLOAT_EQ(perFrame(lines[1]), full) << lines[1];
    // Both figures were printed with two decimals, so their difference comes in whole hundredths,
    // and this tolerance admits one hundredth but not two. For instance, a true 0.1667 prints as
    // 0.17 and its double 0.3333 as 0.33, while twice the printed 0.17 is 0.34.
    EXPECT_NEAR(perFrame(lines[2]), 2.0f * full, 0.011f) << lines[2];
}

// One prefab serves every level, so the level changes only how many charges are placed: one at
// level 1, and from rearMineLevel, here 2, another one behind the player.
MineDropSkill* Mines(int32_t level, bool continuous)
{
    MineDropSkill* skill = New<MineDropSkill>();
    skill->id = NewString("mineDrop");
    skill->level = level;
    skill->minePrefab = skill->minePrefabLevels23 = PrefabWith<LineBlast>("Charge");
    // The prefab outlives the test (a charge goes at its lifetime).
    skill->minePrefab->GetComponent<LineBlast>()->lifetime = 1000.0f;
    // No charge goes off while a case runs, so a charge that is missing from a count was never
    // dropped, or was removed by the test.
    skill->fuseTime = skill->fuseTimeAlt = 30.0f;
    skill->holdTime = skill->holdTimeAlt = 0.2f;
    skill->mineRadius = 1.0f;
    skill->mineDamageLevel1 = skill->mineDamageLevel2 = 10.0f;
    skill->rearMineLevel = 2;
    skill->continuousDrop = continuous;
    skill->targetingKind = 0;
    return skill;
}

// Describes the charges lying about and removes them, so calling it twice does not give the same
// answer. Callers step a frame afterwards, because the objects are still found until the frame
// ends. Each entry starts with a blank, which lets the text follow the colon of a trace directly.
std::string Charges(PlayerCharacter* player)
{
    std::string text;
    const Vector3 body = player->get_BodyTransform()->get_position();
    const Vector3 facing = player->get_BodyTransform()->get_forward();
    auto* charges = Object::FindObjectsOfType<LineBlast>();
    for (int32_t index = 0; charges != nullptr && index < charges->GetLength(); ++index)
    {
        LineBlast* charge = (*charges)[index];
        if (Utf8(charge->get_gameObject()->get_name()).find("(Clone)") == std::string::npos)
            continue;
        const Vector3 offset = charge->get_transform()->get_position() - body;
        // The scalar product with the facing direction on the ground plane, with height left out.
        // For a player facing (0, 0, 1), a charge at offset (0, 0, -1) gives -1 and so lies
        // behind. The next value does the same with the charge's own forward direction to tell
        // whether it points the player's way or back. Exactly zero counts as behind and as back.
        const float ahead = offset.x * facing.x + offset.z * facing.z;
        const float along = charge->get_transform()->get_forward().x * facing.x +
                            charge->get_transform()->get_forward().z * facing.z;
        char line[64];
        std::snprintf(line, sizeof line, " %s facing %s", ahead > 0.0f ? "ahead" : "behind",
                      along > 0.0f ? "on" : "back");
        text += line;
        Object::Destroy(charge->get_gameObject());
    }
    return text;
}

void MineDrops(GameArena& arena)
{
    FakeUpgradeNeighbours neighbours;
    arena.StepFrames(2);
    PlayerCharacter* player = Caster();
    for (const int32_t level : {1, 2})
    {
        MineDropSkill* skill = Mines(level, false);
        skill->BeginCast();
        skill->Use();
        Trace("level %d:%s; casting %d", level, Charges(player).c_str(), player->isCasting);
        arena.StepFrames(1);
    }
    MineDropSkill* skill = Mines(1, true);
    skill->BeginCast();
    skill->Use();
    // The continuous drop places nothing in Use itself. Its charges come from the frames that
    // follow, one each, so the counts are 0 here and 3 after three frames.
    const int32_t onCast = ClonesOf<LineBlast>();
    arena.StepFrames(3);
    Trace("continuous: %d on the cast, %d after three frames", onCast, ClonesOf<LineBlast>());
    // Escape ends the drop: the press frame's end drops the last charge,
    // no later frame drops one.
    Nuvra::GetInputManager().SetKeyState(MineDropSkill::kStopKey, true);
    arena.StepFrames(1);
    // The key is released before the later frames are stepped. The count staying at 4 then shows
    // that the press ended the drop for good, and not merely that a held key was suppressing it.
    Nuvra::GetInputManager().SetKeyState(MineDropSkill::kStopKey, false);
    const int32_t onEscape = ClonesOf<LineBlast>();
    arena.StepFrames(3);
    Trace("Escape: %d when pressed, %d three frames on", onEscape, ClonesOf<LineBlast>());
    // Called only for its clearing up; the text is not needed.
    Charges(player);
    arena.StepFrames(1);
    // A prefab without its charge component fails the cast and leaves no
    // clone behind.
    MineDropSkill* bare = Mines(1, false);
    bare->minePrefab = GameObject::New(NewString("Bare"));
    bare->BeginCast();
    // Stays "nothing" when no exception comes, so a cast that wrongly succeeds shows up in the
    // trace. Only managed exceptions are caught; anything else leaves the scenario.
    std::string raised = "nothing";
    try
    {
        bare->Use();
    }
    catch (const Nuvra::Vorpex::ManagedException& error)
    {
        raised = RaisedClassName(error);
    }
    // A copy that the failed cast destroyed can still be found until the frame ends, so the search
    // by name waits for that.
    arena.StepFrames(1);
    Trace("bare prefab: raised %s, clones %d", raised.c_str(), Alive(GameObject::Find(NewString("Bare(Clone)"))));
}

// The number of lines is asserted before any of them is read by index. They are then compared one
// at a time, because the level 2 line has two acceptable forms and cannot be part of a fixed list.
TEST_F(ShotVariantTest, AMineDropPlacesOneChargeAheadAndFromTheRearLevelOneBehindFacingBackOrOnePerFrameWhenContinuous)
{
    const ArenaRun run = Run(&MineDrops);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> lines = WithoutFrames(run);
    ASSERT_EQ(lines.size(), 5u) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[0], "level 1: ahead facing on; casting 0");
    // The two charges come back in the scene's own order.
    EXPECT_TRUE(lines[1] == "level 2: ahead facing on behind facing back; casting 0" ||
                lines[1] == "level 2: behind facing back ahead facing on; casting 0")
        << lines[1];
    EXPECT_EQ(lines[2], "continuous: 0 on the cast, 3 after three frames");
    EXPECT_EQ(lines[3], "Escape: 4 when pressed, 4 three frames on");
    EXPECT_EQ(lines[4], "bare prefab: raised System.NullReferenceException, clones 0");
}

TurretTotemSkill* Totems()
{
    TurretTotemSkill* skill = New<TurretTotemSkill>();
    skill->id = NewString("turretTotem");
    skill->totemPrefab = skill->totemPrefabLevels23 = PrefabWith<Sentry>("Totem");
    // Much longer than the scenario, so a totem that disappears was ended by the skill and did not
    // run out.
    skill->totemLifetimeLevel1 = 30.0f;
    skill->fireInterval = 1.0f;
    return skill;
}

void TotemCasts(GameArena& arena)
{
    FakeUpgradeNeighbours neighbours;
    arena.StepFrames(2);
    Caster();
    InputController* input = InputController::get_Instance();
    TurretTotemSkill* skill = Totems();
    skill->BeginCast();
    auto* points = New<System::Collections::Generic::List<Vector3>>();
    points->Add(kArenaCentre + Vector3(2.0f, 0.0f, 4.0f));
    // Stands in for the player's aiming: the skill finds the place for the totem in the input
    // controller's target points, and the same point serves both casts.
    input->set_TargetPoints(points);
    skill->Use();
    // Kept aside because the second cast puts its own totem into totemInstance, after which the
    // first could no longer be reached through the skill.
    GameObject* first = skill->totemInstance;
    arena.StepFrames(2);
    skill->Use();
    GameObject* second = skill->totemInstance;
    arena.StepFrames(1);
    // The second totem carries the name the skill gives it, not the "Totem(Clone)" it would have
    // as a plain copy. ClonesOf would therefore miss it, and both totems are followed by pointer.
    Trace("after two casts: first live %d, second live %d named %s", Alive(first), Alive(second),
          Utf8(second->get_name()).c_str());
    skill->End();
    arena.StepFrames(1);
    Trace("after End: second live %d", Alive(second));
}

TEST_F(ShotVariantTest, ASecondTotemCastEndsTheFirstTotemBeforeItPlacesItsOwn)
{
    const ArenaRun run = Run(&TotemCasts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "after two casts: first live 0, second live 1 named Turret Totem",
        "after End: second live 0",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}

// Emitter prefabs that fail: the cast raises, no emitter is left in the
// room and the last cast's pivot and counters stand.
void FailedEmitters(GameArena& arena)
{
    FakeUpgradeNeighbours neighbours;
    arena.StepFrames(2);
    Caster();
    TwinEmitterSkill* skill = Emitters(1);
    skill->BeginCast();
    // One good shot gives the skill a state worth losing: a live pivot, one shot fired, and the
    // turn passed from right to left. The failures below must leave all three as they are.
    skill->FireAimedShot(kArenaCentre + Vector3(0.0f, 0.0f, 8.0f));
    GameObject* pivot = skill->pivot;
    skill->emitterPrefab = GameObject::New(NewString("Bare Emitter"));
    // BeginCast is called on a skill whose earlier cast is still standing. The new emitters have
    // to be complete before the old pivot is given up, otherwise the failure would leave the skill
    // without one.
    const std::string raised = Raised([&] { skill->BeginCast(); });
    skill->shotPrefab = GameObject::New(NewString("Bare Shot"));
    const std::string shotRaised = Raised([&] { skill->FireAimedShot(kArenaCentre + Vector3(0.0f, 0.0f, 8.0f)); });
    arena.StepFrames(1);
    // The pivot must be the same object and still be live; an equal pointer alone would also hold
    // for a pivot that had been destroyed. Had the failed shot counted, the line would read 2
    // shots fired, and had it taken its turn, next from left would be 0.
    Trace("emitter: raised %s; shot: raised %s; same pivot %d; shots fired %d, next from left %d; clones %d %d",
          raised.c_str(), shotRaised.c_str(), skill->pivot == pivot && Alive(pivot), skill->shotsFired,
          skill->nextFromLeft, Alive(GameObject::Find(NewString("Bare Emitter(Clone)"))),
          Alive(GameObject::Find(NewString("Bare Shot(Clone)"))));
    skill->End();
}

TEST_F(ShotVariantTest, AnEmitterOrShotPrefabWithoutItsComponentFailsTheCastAndLeavesTheSkillAsItWas)
{
    const ArenaRun run = Run(&FailedEmitters);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "emitter: raised System.NullReferenceException; shot: raised System.NullReferenceException; same pivot 1; "
        "shots fired 1, next from left 1; clones 0 0",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}
} // namespace
} // namespace Game::Testing

namespace Game::Testing
{
namespace
{
WallSkill* Wall()
{
    WallSkill* skill = New<WallSkill>();
    skill->id = NewString("wall");
    // A Transform is something each object has in any case, so segments and posts are bare objects
    // that can be placed and nothing more. Only the wall needs a component of its own.
    skill->segmentPrefab = PrefabWith<NuvraEngine::Transform>("Segment");
    skill->postPrefab = PrefabWith<NuvraEngine::Transform>("Post");
    skill->wallPrefab = PrefabWith<SkillWall>("Wall");
    skill->segmentSpacing = 2.0f;
    skill->buildInterval = 0.05f;
    skill->wallHeight = 2.0f;
    skill->durationLevel1 = 30.0f;
    skill->targetingKind = 2;
    return skill;
}

// The segments standing, by height (two decimals), in the scene's order
// sorted; the wall's length.
std::string Segments()
{
    std::vector<std::string> heights;
    // The segments have no component to search for, so the search goes over each Transform and
    // picks by exact name. That leaves out the prefab, which is called "Segment" without the
    // suffix.
    auto* all = Object::FindObjectsOfType<NuvraEngine::Transform>();
    for (int32_t index = 0; all != nullptr && index < all->GetLength(); ++index)
        if (Utf8((*all)[index]->get_gameObject()->get_name()) == "Segment(Clone)")
        {
            char text[16];
            std::snprintf(text, sizeof text, "%.2f", static_cast<double>((*all)[index]->get_position().y));
            heights.push_back(text);
        }
    // Sorting makes the text independent of the order in which the scene returns the objects. The
    // heights are compared as text, which agrees with their numeric order as long as they have one
    // digit before the point: "10.00" would come before "2.00".
    std::sort(heights.begin(), heights.end());
    std::string joined;
    for (const std::string& height : heights)
        joined += " " + height;
    return std::to_string(heights.size()) + ":" + joined;
}

void Walls(GameArena& arena)
{
    FakeUpgradeNeighbours neighbours;
    arena.StepFrames(2);
    Caster();
    InputController* input = InputController::get_Instance();
    WallSkill* skill = Wall();
    skill->BeginCast();
    // One skill builds all three walls with no End between them. The count of 5 after the second
    // cast, rather than 4 + 5 = 9, shows that a new cast removes the segments of the wall before.
    for (const float apart : {10.0f, 12.0f, 2.5f})
    {
        auto* points = New<System::Collections::Generic::List<Vector3>>();
        // The two ends lie evenly about the arena's centre line: 10 apart puts them at x = -5 and
        // x = 5.
        points->Add(kArenaCentre + Vector3(-apart * 0.5f, 0.0f, 5.0f));
        points->Add(kArenaCentre + Vector3(apart * 0.5f, 0.0f, 5.0f));
        input->set_TargetPoints(points);
        skill->Use();
        arena.StepFrames(40);
        Trace("%.1f apart: segments %s; wall length %.1f", static_cast<double>(apart), Segments().c_str(),
              static_cast<double>(skill->wall->get_transform()->get_localScale().z));
    }
    skill->End();
    arena.StepFrames(1);
    Trace("after End: segments %s, wall live %d", Segments().c_str(), Alive(skill->wall));
}

TEST_F(ShotVariantTest, AWallBuildsItsSegmentsInRisingPairsWithAMiddleOneForAnOddCountAndAtLeastOne)
{
    const ArenaRun run = Run(&Walls);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Heights 2 x sqrt((k + 1) / (n + 2)); the middle one at 0.707 x 2.
    const std::vector<std::string> expected = {
        "10.0 apart: segments 4: 0.82 0.82 1.15 1.15; wall length 10.0",
        "12.0 apart: segments 5: 0.76 0.76 1.07 1.07 1.41; wall length 12.0",
        "2.5 apart: segments 1: 1.41; wall length 2.5",
        "after End: segments 0:, wall live 0",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}
} // namespace
} // namespace Game::Testing

namespace Game::Testing
{
namespace
{
ChainStrikeSkill* Chain(bool chargeOnMiss)
{
    ChainStrikeSkill* skill = New<ChainStrikeSkill>();
    skill->id = NewString("chainStrike");
    skill->searchRadius = 5.0f;
    skill->maxTargets = 2;
    skill->statusDurationLevel1 = 1.0f;
    skill->damageLevel1 = 3;
    skill->hitInterval = 0.25f;
    skill->slowLevel = 1;
    skill->slowFactor = 0.5f;
    skill->strikeStep = 0.05f;
    skill->chargeOnMiss = chargeOnMiss;
    skill->targetingKind = 0;
    return skill;
}

void ChainStrikes(GameArena& arena)
{
    FakeUpgradeNeighbours neighbours;
    arena.StepFrames(2);
    PlayerCharacter* player = Caster();
    // Without the flag a cast that finds nobody costs its one charge, 10 - 1 = 9. With it the miss
    // costs another, 10 - 2 = 8. No enemy has been placed yet at this point, and the charges are
    // refilled for each pass.
    for (const bool onMiss : {false, true})
    {
        player->abilityCharges = 10;
        ChainStrikeSkill* skill = Chain(onMiss);
        skill->BeginCast();
        skill->Use();
        arena.StepFrames(2);
        Trace("nobody in reach, charge on miss %d: charges %d", onMiss, player->abilityCharges);
    }
    // Three in reach, two struck: the nearest two, each with both effects.
    const Vector3 body = player->get_BodyTransform()->get_position();
    // The distances from the player are 1, 2, 3 and 9. A search radius of 5 leaves out the last,
    // and the limit of two targets leaves out the third.
    EnemyCharacter* nearest = StandInEnemy("Nearest", body + Vector3(1.0f, 0.0f, 0.0f), 100.0f);
    EnemyCharacter* second = StandInEnemy("Second", body + Vector3(0.0f, 0.0f, 2.0f), 100.0f);
    EnemyCharacter* third = StandInEnemy("Third", body + Vector3(-3.0f, 0.0f, 0.0f), 100.0f);
    EnemyCharacter* outside = StandInEnemy("Outside", body + Vector3(9.0f, 0.0f, 0.0f), 100.0f);
    player->abilityCharges = 10;
    // The flag is set here as well, so the expected 9 charges show that the second charge is taken
    // only when nobody was found.
    ChainStrikeSkill* skill = Chain(true);
    skill->BeginCast();
    skill->Use();
    arena.StepFrames(20);
    std::string struck;
    // Lists whoever lost any health, in the order written here. The trace therefore tells who was
    // struck but not who was struck first.
    for (EnemyCharacter* enemy : {nearest, second, third, outside})
        if (enemy->health->current < 100.0f)
            struck += " " + Utf8(enemy->get_gameObject()->get_name());
    Trace("three in reach:%s struck; charges %d", struck.c_str(), player->abilityCharges);
}

TEST_F(ShotVariantTest, AChainStrikeHitsTheNearestInReachAndWithNobodyThereCostsASecondChargeOnlyWithTheMissFlag)
{
    const ArenaRun run = Run(&ChainStrikes);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "nobody in reach, charge on miss 0: charges 9",
        "nobody in reach, charge on miss 1: charges 8",
        "three in reach: Nearest Second struck; charges 9",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}
} // namespace
} // namespace Game::Testing

namespace Game::Testing
{
namespace
{
void Empowers(GameArena& arena)
{
    FakeUpgradeNeighbours neighbours;
    arena.StepFrames(2);
    PlayerCharacter* player = Caster();
    EnemyCharacter* near = StandInEnemy("Near", player->get_BodyTransform()->get_position() + Vector3(1.0f, 0.0f, 0.0f),
                                        100.0f);
    EmpowerSkill* skill = New<EmpowerSkill>();
    skill->id = NewString("empower");
    skill->auraPrefab = PrefabWith<EmpowerAura>("Aura");
    skill->auraDamageLevel1 = 2;
    skill->auraValue = 2.0f;
    skill->durationLevel1 = 1.0f;
    skill->endValue = 0.3f;
    skill->blastLevel = 3;
    skill->targetingKind = 0;
    // A prefab without the aura component fails the cast and leaves the
    // player as it was.
    skill->auraPrefab = PrefabWith<NuvraEngine::Transform>("Plain Aura");
    std::string raised = "nothing";
    try
    {
        skill->BeginCast();
        skill->Use();
    }
    catch (const Nuvra::Vorpex::ManagedException& error)
    {
        raised = RaisedClassName(error);
    }
    Trace("plain aura: raised %s, active %d, empowered %d", raised.c_str(), skill->get_IsActive(),
          player->get_IsEmpowered());
    skill->auraPrefab = PrefabWith<EmpowerAura>("Aura");
    skill->BeginCast();
    skill->Use();
    GameObject* aura = skill->aura;
    Trace("cast: empowered %d, invulnerable %d", player->get_IsEmpowered(), player->get_IsInvulnerable());
    // Half of the one second duration, which makes 60 frames a second. The frame counts below
    // follow from that.
    arena.StepFrames(30);
    Trace("half way: active %d, fill below 1 %d, near hit by the aura %d", skill->get_IsActive(),
          skill->GetFill() < 1.0f, near->health->current < 100.0f);
    // The second cast comes while the first is still running. The fill back at 1.00 shows the
    // restart, and the aura must be the same object and still live, not a replacement.
    skill->Use();
    Trace("cast again: same aura %d, fill %.2f", skill->aura == aura && Alive(aura),
          static_cast<double>(skill->GetFill()));
    // By now 30 + 45 = 75 frames have passed since the first cast, more than the 60 of the
    // duration. An aura still live here proves that the countdown started again with the second
    // cast.
    arena.StepFrames(45);
    Trace("45 frames on: active %d, aura live %d", skill->get_IsActive(), Alive(aura));
    // 45 + 17 = 62 frames after the second cast, just past the 60 of the duration. The empowerment
    // and the aura are gone while the protection still holds; it ends on its own within the 30
    // frames that follow.
    arena.StepFrames(17);
    Trace("past the duration: active %d, aura live %d, empowered %d, still protected %d", skill->get_IsActive(),
          Alive(aura), player->get_IsEmpowered(), player->get_IsInvulnerable());
    arena.StepFrames(30);
    Trace("the restore's seconds on: protected %d", player->get_IsInvulnerable());
}

TEST_F(ShotVariantTest, AnEmpowerCastAgainKeepsTheAuraAndRestartsTheCountdownAtFull)
{
    const ArenaRun run = Run(&Empowers);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "plain aura: raised System.NullReferenceException, active 0, empowered 0",
        "cast: empowered 1, invulnerable 1",
        "half way: active 1, fill below 1 1, near hit by the aura 1",
        "cast again: same aura 1, fill 1.00",
        "45 frames on: active 1, aura live 1",
        "past the duration: active 0, aura live 0, empowered 0, still protected 1",
        "the restore's seconds on: protected 0",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}
} // namespace
} // namespace Game::Testing

namespace Game::Testing
{
namespace
{
// The damage is the same at each level, so the level only switches effects on: level 2 reaches the
// incapacitating one, level 1 does not, and the blast level of 3 is reached by neither of the
// casts below. Fling damage 5 and collision damage 3 differ so that a health figure tells which of
// them was dealt: 95 or 97.
ConeFlingSkill* Fling(int32_t level)
{
    ConeFlingSkill* skill = New<ConeFlingSkill>();
    skill->id = NewString("coneFling");
    skill->level = level;
    skill->coneRange = 6.0f;
    skill->coneAngle = 90.0f;
    skill->flingSpeed = 20.0f;
    skill->flingDamageLevel1 = skill->flingDamageLevel2 = skill->flingDamageLevel3 = 5;
    skill->collisionDamageLevel1 = skill->collisionDamageLevel2 = skill->collisionDamageLevel3 = 3;
    skill->blastLevel = 3;
    skill->incapacitateLevel = 2;
    skill->incapacitateDuration = 1.0f;
    skill->reflectDamage = 7.0f;
    skill->reflectMinSpeed = 12.0f;
    skill->flingColliderRadius = 1.0f;
    skill->targetingKind = 0;
    return skill;
}

GameObject* Block(const char* name, Vector3 at, Vector3 size, int32_t layer)
{
    GameObject* block = GameObject::New(NewString(name));
    block->get_transform()->set_position(at);
    block->AddComponent<NuvraEngine::BoxCollider>()->set_size(size);
    // A negative layer leaves the block on the layer a new object has.
    if (layer >= 0)
        block->set_layer(layer);
    return block;
}

// The cast cuts off decimals rather than rounding, so 99.5 would print as 99.
std::string Health(EnemyCharacter* enemy) { return std::to_string(static_cast<int>(enemy->health->current)); }

void ConeFlings(GameArena& arena)
{
    FakeUpgradeNeighbours neighbours;
    arena.StepFrames(2);
    PlayerCharacter* player = Caster();
    NuvraEngine::Transform* body = player->get_BodyTransform();
    // Turns the player to face along z, which makes the offsets below read directly as sideways
    // and ahead.
    body->set_rotation(NuvraEngine::Quaternion::get_identity());
    const Vector3 at = body->get_position();
    // A wall ahead on the landing layer, the floor just under the ground
    // plane on the ground layer: the fling lands one radius short of the
    // wall.
    Block("Wall Ahead", at + Vector3(0.0f, 1.0f, 10.5f), Vector3(6.0f, 2.0f, 1.0f), GameUtil::get_Layer9());
    // The block is 1 high and centred 0.6 below the player, so its top lies at -0.6 + 0.5 = -0.1.
    Block("Floor", at + Vector3(0.0f, -0.6f, 5.0f), Vector3(20.0f, 1.0f, 20.0f), GameUtil::get_Layer7());
    // Target and Farther are both in front and within the range of 6, at 3 and about 5, so the
    // choice between them is made by distance. Behind is as near as Target but outside the cone,
    // and Bystander is beyond the range.
    EnemyCharacter* target = StandInEnemy("Target", at + Vector3(0.0f, 0.0f, 3.0f), 100.0f);
    EnemyCharacter* far = StandInEnemy("Farther", at + Vector3(0.5f, 0.0f, 5.0f), 100.0f);
    EnemyCharacter* behind = StandInEnemy("Behind", at + Vector3(0.0f, 0.0f, -3.0f), 100.0f);
    EnemyCharacter* bystander = StandInEnemy("Bystander", at + Vector3(4.0f, 0.0f, 20.0f), 100.0f);
    // Noted before the cast, since the flight moves the enemy to another layer and the landing has
    // to put it back.
    const int32_t layer = target->get_gameObject()->get_layer();
    arena.StepFrames(1);

    ConeFlingSkill* skill = Fling(2);
    skill->BeginCast();
    skill->Use();
    arena.StepFrames(2);
    // In flight: the flight layer, and every other enemy it touches is hit
    // once however often the contact repeats.
    NuvraEngine::Collider* bystanderBody = bystander->get_gameObject()->GetComponent<NuvraEngine::Collider>();
    // The contacts are passed in by hand, as Bystander stands nowhere near the path. One hit of 3
    // leaves it at 97; a repeat that counted would leave 94.
    target->OnContactMessage(bystanderBody);
    target->OnContactMessage(bystanderBody);
    Trace("in flight: flung %s, flight layer %d, bystander %s, incapacitated %d, others %s %s",
          Utf8(skill->get_Flung()->get_gameObject()->get_name()).c_str(),
          target->get_gameObject()->get_layer() == GameUtil::get_Layer15(), Health(bystander).c_str(),
          bystander->FindTimedEffect(NewString(ConeFlingSkill::kIncapacitateName)) != nullptr, Health(far).c_str(),
          Health(behind).c_str());
    arena.StepFrames(40);
    const Vector3 landed = target->get_transform()->get_position();
    // z is given relative to the player, y as it is in the world. The 95 is the fling's own damage
    // of 5, which the enemy had not yet been checked for in flight.
    Trace("landed at z %.2f, y %.2f, health %s, layer back %d, freeze over %d", static_cast<double>(landed.z - at.z),
          static_cast<double>(landed.y), Health(target).c_str(), target->get_gameObject()->get_layer() == layer,
          target->FindTimedEffect(NewString(ConeFlingSkill::kFreezeName)) == nullptr);
    // Unsubscribed at the landing: a later contact does nothing.
    far->health->current = 100.0f;
    target->OnContactMessage(far->get_gameObject()->GetComponent<NuvraEngine::Collider>());
    Trace("after landing: a contact hits %s", far->health->current < 100.0f ? "it" : "nobody");

    // An enemy that stays in place lands where it stands.
    for (EnemyCharacter* enemy : {target, far, behind, bystander})
        EntityRegistry::get_Instance()->RemoveEnemy(enemy);
    EnemyCharacter* rooted = StandInEnemy("Rooted", at + Vector3(0.0f, 0.0f, 2.0f), 100.0f);
    rooted->settings->weightClass = 2;
    skill->Use();
    arena.StepFrames(5);
    // The distance is measured from the spot where the enemy was placed. It did not move at all,
    // yet it took the 5 damage of the fling like one that flew.
    Trace("rooted: moved %.2f, health %s",
          static_cast<double>((rooted->get_transform()->get_position() - (at + Vector3(0.0f, 0.0f, 2.0f))).get_magnitude()),
          Health(rooted).c_str());
}

TEST_F(ShotVariantTest, AConeFlingThrowsTheNearestInTheConeToTheWallAheadHitsWhatItTouchesOnceAndRestoresItAtLanding)
{
    const ArenaRun run = Run(&ConeFlings);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "in flight: flung Target, flight layer 1, bystander 97, incapacitated 1, others 100 100",
        "landed at z 9.50, y 0.00, health 95, layer back 1, freeze over 1",
        "after landing: a contact hits nobody",
        "rooted: moved 0.00, health 95",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}

void TurnedShots(GameArena& arena)
{
    FakeUpgradeNeighbours neighbours;
    arena.StepFrames(2);
    PlayerCharacter* player = Caster();
    NuvraEngine::Transform* body = player->get_BodyTransform();
    // A yaw of 90 turns the player to face along x. An offset of +3 in x is then ahead and -3 is
    // behind.
    body->set_rotation(NuvraEngine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
    const Vector3 at = body->get_position();
    // Launches an enemy's shot along z, which is yaw 0, so any turn by the fling shows in the
    // heading. Side 1 is the enemy's and 0 the player's. The shot is renamed so that the traces
    // can tell the three apart.
    auto enemyShot = [&](const char* name, Vector3 offset, bool undeflectable) {
        Projectile* shot = Launch<Projectile>("EnemyShot", at + offset, Vector3(0.0f, 0.0f, 1.0f), nullptr,
                                              [&](Projectile* made) {
                                                  made->side = 1;
                                                  made->unreflectable = undeflectable;
                                              });
        shot->get_gameObject()->set_name(NewString(name));
        return shot;
    };
    Projectile* plain = enemyShot("Plain", Vector3(3.0f, 1.0f, 0.0f), false);
    // Half a unit aside at a distance of 3 is about 9.5 degrees off the facing line, well inside
    // the cone. Only its flag keeps this shot from being turned.
    Projectile* stubborn = enemyShot("Stubborn", Vector3(3.0f, 1.0f, 0.5f), true);
    Projectile* aside = enemyShot("Aside", Vector3(-3.0f, 1.0f, 0.0f), false);
    arena.StepFrames(1);
    ConeFlingSkill* skill = Fling(1);
    skill->BeginCast();
    skill->Use();
    auto line = [](Projectile* shot) {
        char text[96];
        std::snprintf(text, sizeof text, "%s side %d yaw %.0f damage %d speed %.0f",
                      Utf8(shot->get_gameObject()->get_name()).c_str(), shot->side,
                      static_cast<double>(shot->get_CachedTransform()->get_eulerAngles().y), shot->data.GetDamage(),
                      static_cast<double>(shot->data.GetSpeed()));
        return std::string(text);
    };
    // Traced with no frame in between, so the turn happens within Use. Plain takes the player's
    // side and facing, its damage goes from 2 to the reflect damage 7, and its speed of 8 is
    // raised to the minimum of 12.
    Trace("first cast: %s; %s; %s", line(plain).c_str(), line(stubborn).c_str(), line(aside).c_str());
    // Facing the other way, a second cast meets the turned shot again: it
    // stays the player's and keeps its heading.
    body->set_rotation(NuvraEngine::Quaternion::Euler(0.0f, 270.0f, 0.0f));
    // Moves the turned shot in front of the player again, to the place where Aside was launched.
    // One cast then meets both: Aside turns to yaw 270, while Plain keeps the 90 it got from the
    // first.
    plain->get_CachedTransform()->set_position(at + Vector3(-3.0f, 1.0f, 0.0f));
    skill->Use();
    Trace("second cast: %s; %s", line(plain).c_str(), line(aside).c_str());
}

TEST_F(ShotVariantTest, AConeFlingTurnsTheEnemyShotsInItsConeForGoodAndLeavesAnUndeflectableOneAlone)
{
    const ArenaRun run = Run(&TurnedShots);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "first cast: Plain side 0 yaw 90 damage 7 speed 12; Stubborn side 1 yaw 0 damage 2 speed 8; Aside side 1 yaw 0 "
        "damage 2 speed 8",
        "second cast: Plain side 0 yaw 90 damage 7 speed 12; Aside side 0 yaw 270 damage 7 speed 12",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}

void Bolts(GameArena& arena)
{
    FakeUpgradeNeighbours neighbours;
    arena.StepFrames(2);
    PlayerCharacter* player = Caster();
    const Vector3 at = player->get_BodyTransform()->get_position();
    // Four units away at a bolt speed of 8 makes a travel time of 4 / 8 = 0.5 s, the figure the
    // first trace expects.
    EnemyCharacter* struck = StandInEnemy("Struck", at + Vector3(4.0f, 0.0f, 0.0f), 100.0f);
    ChainStrikeSkill* skill = New<ChainStrikeSkill>();
    skill->id = NewString("chainStrike");
    skill->searchRadius = 6.0f;
    skill->maxTargets = 1;
    skill->statusDurationLevel1 = 2.0f;
    skill->boltSpeed = 8.0f;
    skill->strikePrefab = PrefabWith<ChainBolt>("Bolt");
    skill->targetingKind = 0;
    skill->BeginCast();
    skill->Use();
    arena.StepFrames(1);
    ChainBolt* bolt = nullptr;
    auto* all = Object::FindObjectsOfType<ChainBolt>();
    for (int32_t index = 0; all != nullptr && index < all->GetLength(); ++index)
        if ((*all)[index]->target == struck)
            bolt = (*all)[index];
    // The lines below use the bolt, so a missing one ends the scenario here, and the single odd
    // line in the trace then fails the comparison.
    if (bolt == nullptr)
    {
        Trace("no bolt on the struck enemy");
        return;
    }
    Trace("bolt: travel %.2f s, arrived %d", static_cast<double>(bolt->get_TravelTime()), bolt->get_Arrived());
    // Forty frames cover the half second of travel. The bolt is read again afterwards, so it has
    // to outlast its arrival; it rests on the enemy's body to within a hundredth.
    arena.StepFrames(40);
    Trace("after the travel: arrived %d, at the enemy %d", bolt->get_Arrived(),
          (bolt->get_transform()->get_position() - struck->get_BodyTransform()->get_position()).get_magnitude() < 0.01f);
    // A strike visual without its bolt fails the strike before it hits.
    ChainStrikeSkill* bare = New<ChainStrikeSkill>();
    bare->strikePrefab = GameObject::New(NewString("Boltless"));
    bare->searchRadius = 6.0f;
    bare->maxTargets = 1;
    // Strike is called directly and no BeginCast comes before it, so the skill gets its player by
    // hand.
    bare->player = player;
    std::string raised = "nothing";
    try
    {
        bare->Strike(struck);
    }
    catch (const Nuvra::Vorpex::ManagedException& error)
    {
        raised = RaisedClassName(error);
    }
    arena.StepFrames(1);
    Trace("boltless visual: raised %s, clones %d", raised.c_str(),
          Alive(GameObject::Find(NewString("Boltless(Clone)"))));
}

TEST_F(ShotVariantTest, AChainStrikesBoltTravelsToItsEnemyAtTheBoltSpeed)
{
    const ArenaRun run = Run(&Bolts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "bolt: travel 0.50 s, arrived 0",
        "after the travel: arrived 1, at the enemy 1",
        "boltless visual: raised System.NullReferenceException, clones 0",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}
} // namespace
} // namespace Game::Testing
