// The armoured boss scenario: the test content's Ironclad, a boss with a
// shield bar, two armour plates, a ragdoll rig, a knock-off weapon and a
// death prop, is hit live in the arena until its shield is gone (its armour
// breaks: stagger, speed-up, new sounds, the plates thrown), then killed by
// a heavy hit: its ragdoll starts and leaves the enemy, the weapon flies off
// and sinks away, and the death prop drops and bursts. The trace follows
// each of these as it happens; the log adds the game's own lines. The run
// is made twice; both traces must be the same and equal to the golden list
// in ArmouredBossArenaGolden.txt beside this file.
//
// To write the list anew after a deliberate change, run
//
//   NUVRA_UPDATE_GOLDEN=1 build/default/Tests/Game/nuvra_game_tests --gtest_filter='ArmouredBossArenaGolden*'
//
// and read the file's diff before committing it.

#include "Tests/Game/Enemies/Body/BodyProbes.h"
#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Enemies/EnemyPrefabs.h"
#include "Tests/Support/Game/GoldenList.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Combat/HitData.h"
#include "Game/Core/GameNames.h"
#include "Game/Enemies/Armour/EnemyArmourBreak.h"
#include "Game/Enemies/Body/EnemyKnockOffPart.h"
#include "Game/Enemies/Body/EnemyRagdoll.h"
#include "Game/Enemies/Character/EnemyClassState.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/Character/EnemyMovement.h"
#include "Game/Enemies/Sound/EnemySounds.h"
#include "Game/Player/GameCamera.h"
#include "Game/Presentation/SoundEvent.h"
#include "Game/World/Camera/CamShake.h"
#include "Game/UI/GaugeBar.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <cstdio>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

// Plays one fixed boss fight frame by frame and turns it into text that can be compared line by
// line. ArmouredBoss sets up the scene, deals the blows at set frames and, after each step, builds
// a short description of each watched part, which Note writes only when it differs from the last
// one kept in Seen. Lines joins that trace with the scenario's log, and the test compares two runs
// with each other and the first with the stored list. Frame numbers, seed, wording and the order
// of the Note calls all shape the list, so changing one of them changes the expected file.
constexpr const char* kGoldenPath = NUVRA_GAME_TEST_SOURCE "/Enemies/Armour/ArmouredBossArenaGolden.txt";

// Adds nothing to its base; it gives the test its own suite name, which the filter in the command
// above selects.
class ArmouredBossArenaGoldenTests : public CoreArenaTest
{
};

// Rounds to two decimals, so a movement smaller than that does not show in the trace.
std::string At(GameObject* object)
{
    const Vector3 at = object->get_transform()->get_position();
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f %.2f", at.x, at.y, at.z);
    return text;
}

const char* YesNo(bool value) { return value ? "yes" : "no"; }

// A sound slot may be empty; it then reads "none" instead of being followed.
std::string SoundPath(SoundEvent* sound) { return sound != nullptr ? Utf8(sound->path) : std::string("none"); }

// What the trace watches; a line is written whenever one of them changes.
struct Seen
{
    std::string m_Enemy;
    std::string m_Plates;
    std::string m_Ragdoll;
    std::string m_Weapon;
    std::string m_Prop;
    // The index of the next recorded call to look at, not a number of sounds heard: calls that are
    // not sound events move it on too.
    size_t m_Sounds = 0;
};

// Each text in Seen starts out empty, so the first state is written on the first frame looked at,
// and after that only changes are.
void Note(std::string& seen, const std::string& now, const char* what)
{
    if (now == seen)
        return;
    seen = now;
    Trace("%s: %s", what, now.c_str());
}

std::string EnemyState(Obj<EnemyCharacter> boss, Obj<EnemyArmourBreak> armour)
{
    // Must come first, since everything below reads through the boss, which is destroyed during
    // the scenario.
    if (!boss)
        return "gone";
    char text[200];
    // Health and shield are rounded to whole numbers, so a smaller change writes no line. A
    // missing armour component reads as "intact", the same as an unbroken one.
    std::snprintf(text, sizeof text, "health %.0f, shield %.0f, shield bar %s, armour %s, stunned %s, speed %.2f, "
                  "dead %s", boss->health->current, boss->health->shield,
                  YesNo(static_cast<bool>(Obj<GaugeBar>(boss->health->shieldBar))), armour && armour->broken ? "broken" : "intact",
                  YesNo(boss->get_Stunned()), boss->movement->get_Speed(), YesNo(boss->get_IsDead()));
    // The sound paths are appended as strings because their length is not bounded, while the
    // buffer above holds 200 characters.
    return text + std::string(", sounds 1 ") + SoundPath(boss->sounds->sound1) + " 6 " +
           SoundPath(boss->sounds->sound6);
}

std::string PlateState(Obj<GameObject> plate)
{
    if (!plate)
        return "gone";
    // A plate is expected to carry both a rigidbody and a collider on its own object; neither is
    // checked before use.
    NuvraEngine::Rigidbody* body = plate->GetComponent<NuvraEngine::Rigidbody>();
    NuvraEngine::Collider* collider = plate->GetComponent<NuvraEngine::Collider>();
    return std::string(plate->get_transform()->get_parent() == nullptr ? "loose" : "worn") + ", kinematic " +
           YesNo(body->get_isKinematic()) + ", gravity " + YesNo(BodyUsesGravity(body)) + ", trigger " +
           YesNo(collider->get_isTrigger());
}

// The game's lines of thrown pieces and launched corpses, in the trace.
void TraceGameLine(const char* message, const char*, Nuvra::LogType, bool)
{
    // A null message becomes an empty text, which matches neither pattern below.
    const std::string text = message != nullptr ? message : "";
    // The armour lines must begin with their text, while the corpse lines may have anything in
    // front of theirs. Only the part up to the first line break is traced; without a break the
    // whole message is kept.
    if (text.rfind("Armour piece ", 0) == 0 || text.find(" corpse launched at ") != std::string::npos)
        Trace("  %s", text.substr(0, text.find('\n')).c_str());
}

void ArmouredBoss(GameArena& arena)
{
    FakeServices fakes;
    Nuvra::GetGlobalCallbacks().m_LogMessage.Register(&TraceGameLine);
    MakeCore({.m_FlowController = true});
    GameCamera* camera = GameObject::Find(NewString(Names::kCameraObject))->AddComponent<GameCamera>();
    camera->baseOffset = Vector3(0.0f, 10.0f, -6.0f);
    camera->normalShakePreset = NuvraEngine::ScriptableObject::CreateInstance<ShakeProfile>();
    camera->strongShakePreset = NuvraEngine::ScriptableObject::CreateInstance<ShakeProfile>();
    // The balance settings bring the bar prefabs: the shield bar exists.
    NuvraEngine::Object::Instantiate(NuvraEngine::Resources::Load<GameObject>(NewString("Enemies/Balance")));
    EnemyClassState::ResetForTests();
    GameFlowController::set_CurrentLevel(2);
    // Seeded before the boss is spawned, so both runs draw the same random numbers from there on.
    NuvraEngine::Random::set_seed(205);
    arena.StepFrames(1);

    EnemyCharacter* spawned = SpawnEnemyPrefab("Ironclad");
    arena.Expect(spawned != nullptr, "the armoured boss prefab loads with its enemy component");
    // Expect is followed by an explicit return because everything after this point works on the
    // spawned boss.
    if (spawned == nullptr)
        return;
    spawned->get_transform()->set_position(Vector3(0.0f, 0.0f, 4.0f));
    static Obj<EnemyCharacter> boss;
    static Obj<GameObject> bossObject;
    static Obj<EnemyArmourBreak> armour;
    static Obj<EnemyRagdoll> ragdoll;
    static Obj<GameObject> plates[2];
    static Obj<GameObject> rig;
    static Obj<GameObject> weapon;
    static Obj<GameObject> prop;
    // Assigned here and not where they are declared: the initialiser of a static local runs once
    // per process, so a second call in the same process would keep the first boss.
    boss = spawned;
    bossObject = spawned->get_gameObject();
    armour = bossObject->GetComponent<EnemyArmourBreak>();
    ragdoll = bossObject->GetComponent<EnemyRagdoll>();
    plates[0] = (*spawned->health->extraBars)[0];
    plates[1] = (*spawned->health->extraBars)[1];
    // The rig, the weapon and the prop get handles of their own while the boss is still whole, so
    // they can be followed after they come off and the boss object is gone.
    rig = ragdoll->ragdollRoot;
    weapon = bossObject->GetComponentInChildren<EnemyKnockOffPart>()->get_gameObject();
    prop = GameObject::Find(NewString("Death Prop"));

    // Difficulty 1: health 300, shield 75. The blows come from the centre.
    struct Blow
    {
        int32_t frame;
        float damage;
        bool heavy;
        bool knockback;
    };
    // By plain subtraction, 30 takes the shield from 75 to 45, and the 50 five frames later is
    // more than what is left, so the shield breaks. The 400 at frame 80 exceeds the full health of
    // 300, which makes it deadly whatever came before.
    const Blow blows[] = {{5, 30.0f, false, false}, {10, 50.0f, false, false}, {80, 400.0f, true, true}};
    Seen seen;
    // Starts at 2 because one frame was stepped during the setup, so the frame numbers of the
    // blows count from the start of the scenario. The run goes on for 180 frames after the last
    // blow, for the pieces to fall, sink and burst.
    for (int32_t frame = 2; frame <= 260; ++frame)
    {
        for (const Blow& blow : blows)
        {
            // A blow falls before the frame is stepped, so the states noted below already include
            // its effect. It is skipped if the boss no longer exists.
            if (blow.frame != frame || !boss)
                continue;
            const HitData hit = HitData::Make(false, blow.knockback, blow.heavy, false, nullptr,
                                              NewString(Names::kPlayerBasicAttackSource), false, blow.damage,
                                              Vector3(0.0f, 0.0f, 0.0f));
            // The blow itself is dealt inside this argument, so taking out the trace line would
            // take out the hit. Lines that the game logs while being hit come before this one, as
            // the argument is worked out first.
            Trace("hit %.0f%s: reached %s", blow.damage, blow.heavy ? " heavy" : "", YesNo(boss->TakeHit(hit)));
        }
        arena.StepFrames(1);
        Note(seen.m_Enemy, EnemyState(boss, armour), "boss");
        Note(seen.m_Plates, PlateState(plates[0]) + "; " + PlateState(plates[1]), "plates");
        std::string ragdollNow = std::string("started ") + YesNo(ragdoll && ragdoll->ragdollStarted) + ", enemy object " +
                                 (bossObject ? "kept" : "gone");
        if (rig)
        {
            // Takes the first rigidbody found in the rig to stand for all its limbs, and expects
            // that there is one.
            NuvraEngine::Rigidbody* limb = rig->GetComponentInChildren<NuvraEngine::Rigidbody>();
            ragdollNow += std::string(", rig ") + (rig->get_transform()->get_parent() == nullptr ? "out" : "inside") +
                          " on layer 11 " + YesNo(rig->get_layer() == GameUtil::get_Layer11()) + ", limb kinematic " +
                          YesNo(limb->get_isKinematic());
        }
        Note(seen.m_Ragdoll, ragdollNow, "ragdoll");
        std::string weaponNow = "gone";
        if (weapon)
        {
            // "Lying" only means that the timer has not reached the sink delay, so a weapon still
            // held by the boss reads "held, lying".
            EnemyKnockOffPart* part = weapon->GetComponent<EnemyKnockOffPart>();
            weaponNow = std::string(part->released ? "released" : "held") + ", " +
                        (part->timer >= part->sinkDelay ? "sinking" : "lying") + ", kinematic " +
                        YesNo(part->partBody->get_isKinematic());
        }
        Note(seen.m_Weapon, weaponNow, "weapon");
        std::string propNow = "gone";
        if (prop)
            propNow = std::string(prop->get_activeSelf() ? "shown" : "hidden") + ", " +
                      (prop->get_transform()->get_parent() == nullptr ? "loose" : "on the boss");
        Note(seen.m_Prop, propNow, "death prop");
        const std::vector<std::string>& calls = fakes.m_Presentation.m_Calls;
        // Picks up where the last frame stopped, so each recorded call is looked at once and its
        // sound is traced on the frame it was played.
        for (; seen.m_Sounds < calls.size(); ++seen.m_Sounds)
        {
            // The 6 is the length of the "event " prefix, which leaves just the sound's name.
            if (calls[seen.m_Sounds].rfind("event ", 0) == 0)
                Trace("  sound %s", calls[seen.m_Sounds].c_str() + 6);
        }
        // Positions are sampled at five frames, two after the second blow and then from the deadly
        // one on. Passing them to Note would write a line for every frame in which something
        // moves.
        if (frame == 12 || frame == 80 || frame == 84 || frame == 120 || frame == 150)
        {
            std::string where = "positions:";
            for (const Obj<GameObject>& plate : plates)
                where += plate ? " plate " + At(plate.Get()) : " plate gone";
            where += rig ? " rig " + At(rig.Get()) : " rig gone";
            where += weapon ? " weapon " + At(weapon.Get()) : " weapon gone";
            where += prop ? " prop " + At(prop.Get()) : " prop gone";
            Trace("%s", where.c_str());
        }
    }
    GameObject* burst = GameObject::Find(NewString("Prop Burst(Clone)"));
    // The temporary string behind c_str lasts until the end of the whole statement, so it is still
    // there when Trace reads it.
    Trace("prop burst %s", burst != nullptr ? ("at " + At(burst)).c_str() : "none");
}

// All trace lines come first and the log lines follow, marked with "log ". How the two interleaved
// can only be told from their frame numbers.
std::vector<std::string> Lines(const ArenaRun& run)
{
    std::vector<std::string> lines = run.m_Trace;
    for (const std::string& line : ScenarioLog(run))
        lines.push_back("log " + line);
    return lines;
}

TEST_F(ArmouredBossArenaGoldenTests, TheArmouredBossLosesShieldAndArmourAndDiesIntoARagdollTheSameTwiceAsTheGoldenListSays)
{
    const ArenaRun first = Run(&ArmouredBoss);
    ASSERT_EQ(first.m_ExitCode, 0) << ::testing::PrintToString(first.m_Log);
    const ArenaRun second = Run(&ArmouredBoss);
    ASSERT_EQ(second.m_ExitCode, 0) << ::testing::PrintToString(second.m_Log);
    // Compared before the golden list: a failure here means the scenario does not repeat itself,
    // while a failure of the list alone means its outcome has changed.
    EXPECT_EQ(Lines(first), Lines(second));
    // Only the first run is held against the file; the comparison above already ties the second
    // run to it.
    ExpectGoldenList(kGoldenPath,
                     "# The armoured boss scenario's golden trace (\"<frame> <line>\") and its log (\"log <frame> "
                     "<kind> <message>\").\n"
                     "# Written by NUVRA_UPDATE_GOLDEN=1; see ArmouredBossArenaGoldenTests.cpp.\n",
                     Lines(first));
}
} // namespace
} // namespace Game::Testing
