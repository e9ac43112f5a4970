// The leveling character in the running arena: a stream cooldown shorter
// than a frame gives two shots, never three; a full charge fires one
// charged shot; one level per level-up check; a stored level beyond the
// thresholds keeps its value and reads the last need; the Backspace
// level-up only with cheats on; the particle stream and its loop sound run
// with the stream and a new preparation stops them.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Player/ShotLaunchLog.h"

#include "Classes/Headless/ReplayFile.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Player/Characters/Leveling/LevelingCharacter.h"
#include "Game/Player/Characters/Leveling/LevelingWeaponSet.h"
#include "Game/Player/InputController.h"
#include "Game/Progression/Save/RunSnapshot.h"

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Particles/ParticleSystem.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

template <class Set = WeaponSet>
Set* MakeSet(float interval)
{
    Set* set = Nuvra::Vorpex::New<Set>();
    set->fireInterval = interval;
    return set;
}

void FeedBackspace(GameArena& arena, bool down)
{
    const std::string line =
        std::string(R"({"frame": 0, "event": "key", "key": "backspace", "down": )") + (down ? "true}" : "false}");
    for (const Nuvra::ReplayEvent& event : Nuvra::ParseReplayText(line).m_Events)
        arena.Feed(event);
}

void LevelingCharacterPlays(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({});
    arena.StepFrames(1);
    GameObject* body = GameObject::New(NewString("Leveling"));
    body->SetActive(false);
    auto* leveling = body->AddComponent<LevelingCharacter>();
    leveling->bodyTransform = body->get_transform();
    leveling->streamWeaponSet = MakeSet<LevelingWeaponSet>(0.001f);
    leveling->chargedWeaponSet = MakeSet(0.6f);
    leveling->chargeTime = 1.0f;
    leveling->levelThresholds = Nuvra::Vorpex::NewArray<int32_t>(2);
    (*leveling->levelThresholds)[0] = 10;
    (*leveling->levelThresholds)[1] = 20;
    leveling->thresholdStep = 15;
    body->SetActive(true);
    Trace("woken with the stream weapon %d", leveling->weaponSet == leveling->streamWeaponSet);
    EnsureShotPlayer();

    for (int frame = 0; frame < 2; ++frame)
    {
        const size_t mark = ShotMark();
        leveling->fireCooldown = -0.01f;
        leveling->Fire();
        Trace("stream with a tiny cooldown:%s", KindsSince(mark).c_str());
    }
    const size_t mark = ShotMark();
    leveling->charge = 1.0f;
    leveling->Fire();
    Trace("charged:%s, cooldown %.2f", KindsSince(mark).c_str(), leveling->fireCooldown);

    leveling->ResetRunCounters();
    leveling->AddXp(45);
    Trace("45 experience: level %d, xp %d, need %d", leveling->level, leveling->xp, leveling->XpToNextLevel());
    leveling->AddXp(0);
    Trace("the next pickup: level %d, xp %d, need %d", leveling->level, leveling->xp, leveling->XpToNextLevel());

    RunSnapshot* snapshot = Nuvra::Vorpex::New<RunSnapshot>();
    leveling->level = 7;
    leveling->xp = 3;
    leveling->WriteSnapshot(snapshot);
    leveling->ResetRunCounters();
    leveling->RestoreFromSnapshot(snapshot);
    Trace("restored level %d, xp %d, need %d", leveling->level, leveling->xp, leveling->XpToNextLevel());

    leveling->ResetRunCounters();
    for (bool cheats : {false, true})
    {
        DevConsole::get_Instance()->CheatsEnabled = cheats;
        FeedBackspace(arena, true);
        arena.StepFrames(1);
        FeedBackspace(arena, false);
        arena.StepFrames(1);
        Trace("backspace with cheats %d: level %d", cheats, leveling->level);
    }
}

TEST_F(CoreArenaTest, LevelingCharacterStreamsTwiceAtMostAFrameLevelsOnceACheckAndClampsAStoredLevel)
{
    const ArenaRun run = Run(&LevelingCharacterPlays);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log) << ::testing::PrintToString(run.m_Trace);
    const std::vector<std::string> expected = {
        "1 woken with the stream weapon 1",
        "1 stream with a tiny cooldown: stream stream",
        "1 stream with a tiny cooldown: stream stream",
        "1 charged: charged, cooldown 0.60",
        "1 45 experience: level 1, xp 35, need 20",
        "1 the next pickup: level 2, xp 15, need 35",
        "1 restored level 7, xp 3, need 20",
        "3 backspace with cheats 0: level 0",
        "5 backspace with cheats 1: level 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
// A level-up on a floor that is revealed, on one that is not, and with no
// floor at all: every one reveals a room card and drops the reward; the
// celebration waits for a revealed floor; a missing floor is an error. The
// refill brings the charges back.
void LevelUpRewards(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({});
    arena.StepFrames(1);
    GameObject* body = GameObject::New(NewString("Leveling"));
    body->SetActive(false);
    auto* leveling = body->AddComponent<LevelingCharacter>();
    leveling->streamWeaponSet = MakeSet<LevelingWeaponSet>(0.1f);
    leveling->chargedWeaponSet = MakeSet(0.6f);
    leveling->levelThresholds = Nuvra::Vorpex::NewArray<int32_t>(1);
    (*leveling->levelThresholds)[0] = 10;
    leveling->thresholdStep = 10;
    leveling->levelRewardDrops = 3;
    leveling->levelRewardHeight = 2.0f;
    body->SetActive(true);
    leveling->ResetRunCounters();

    for (int32_t floorState : {2, 1, -1})
    {
        fakes.m_Run.m_FloorState = floorState;
        const size_t drops = fakes.m_Combat.m_Spawns.size();
        const size_t sounds = fakes.m_Presentation.m_Calls.size();
        leveling->AddXp(leveling->XpToNextLevel());
        int celebrations = 0;
        for (size_t index = sounds; index < fakes.m_Presentation.m_Calls.size(); ++index)
            celebrations += fakes.m_Presentation.m_Calls[index] == "sound leveling_level_up";
        Trace("floor state %d: level %d, cards %zu, drops %zu, celebrated %d", floorState, leveling->level,
              fakes.m_Run.m_RevealedCards.size(), fakes.m_Combat.m_Spawns.size() - drops, celebrations);
    }

    fakes.m_Run.m_FloorState = 2;
    leveling->baseDashCharges = 2;
    leveling->dashCharges = 0;
    leveling->levelRewardRefill = true;
    leveling->AddXp(leveling->XpToNextLevel());
    Trace("refilled: dash charges %d of %d", leveling->dashCharges, leveling->ComputeDashCharges());
}

TEST_F(CoreArenaTest, LevelingLevelUpRevealsACardDropsItsRewardAndCelebratesOnlyOnARevealedFloor)
{
    const ArenaRun run = Run(&LevelUpRewards);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 floor state 2: level 1, cards 1, drops 3, celebrated 1",
        "1 floor state 1: level 2, cards 2, drops 3, celebrated 0",
        "1 floor state -1: level 3, cards 2, drops 3, celebrated 1",
        "1 refilled: dash charges 2 of 2",
    };
    EXPECT_EQ(run.m_Trace, expected);
    const std::vector<std::string> log = {"1 error LevelingCharacter: no current floor to reveal a room card on"};
    EXPECT_EQ(ScenarioLog(run), log);
}

// A stream that charges for ten seconds: every press streams at once. The
// particles sit on a child of the body, as the prefab holds them.
PlayerCharacter* AddStreamingLeveling(GameObject* body, int32_t)
{
    body->SetActive(false);
    auto* leveling = body->AddComponent<LevelingCharacter>();
    leveling->streamWeaponSet = MakeSet<LevelingWeaponSet>(0.1f);
    GameObject* stream = GameObject::New(NewString("Stream"));
    stream->get_transform()->set_parent(body->get_transform());
    leveling->streamWeaponSet->streamParticles = stream->AddComponent<NuvraEngine::ParticleSystem>();
    leveling->streamWeaponSet->streamParticles->Stop(true);
    leveling->chargedWeaponSet = MakeSet(0.6f);
    leveling->chargeTime = 10.0f;
    leveling->levelThresholds = Nuvra::Vorpex::NewArray<int32_t>(1);
    (*leveling->levelThresholds)[0] = 10;
    body->SetActive(true);
    return leveling;
}

std::string Sounds(FakeServices& fakes, size_t& seen)
{
    std::string sounds;
    for (; seen < fakes.m_Presentation.m_Calls.size(); ++seen)
        if (fakes.m_Presentation.m_Calls[seen].find("leveling_stream") != std::string::npos)
            sounds += ", " + fakes.m_Presentation.m_Calls[seen];
    return sounds;
}

void StreamParticlesAndLoop(GameArena& arena)
{
    FakeServices fakes;
    fakes.m_Progression.m_CharactersToSpawn = 1;
    fakes.m_Progression.m_AddCharacter = &AddStreamingLeveling;
    GameObject::New(NewString("Input"))->AddComponent<InputController>();
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    auto* leveling = static_cast<LevelingCharacter*>(EntityRegistry::get_Instance()->GetPlayer());
    NuvraEngine::ParticleSystem* particles = leveling->streamWeaponSet->streamParticles;
    InputController* input = InputController::get_Instance();
    arena.StepFrames(2);
    size_t seen = 0;
    std::string sets;
    for (float interval : fakes.m_Progression.m_ShotWeaponSets)
        sets += " " + std::to_string(interval).substr(0, 4);
    Trace("ready: owners %d, shots carry%s, particles %d%s", fakes.m_Progression.m_ShotOwners, sets.c_str(),
          particles->get_isPlaying(), Sounds(fakes, seen).c_str());

    // Each case holds the aim for that many frames, then releases it for
    // that many more.
    struct Case
    {
        const char* m_Name;
        int m_Held;
        int m_Released;
    };
    const Case cases[] = {
        {"streaming", 10, 0},
        {"still streaming", 10, 0},
        {"let go", 0, 3},
        {"idle", 0, 3},
        {"streaming again", 10, 0},
    };
    for (const Case& c : cases)
    {
        input->AimDirection = Vector3(0.0f, 0.0f, 1.0f);
        arena.StepFrames(c.m_Held);
        input->AimDirection = Vector3();
        arena.StepFrames(c.m_Released);
        Trace("%s: streaming %d, particles %d%s", c.m_Name, leveling->streaming, particles->get_isPlaying(),
              Sounds(fakes, seen).c_str());
    }
    // A preparation mid-stream (a floor change, a revival) stops the
    // particles and the loop at once: the controls stay locked until the
    // entry step, and no ground step would end the loop before it.
    input->AimDirection = Vector3(0.0f, 0.0f, 1.0f);
    leveling->charge = 2.0f;
    leveling->PrepareForPlay();
    input->AimDirection = Vector3();
    Trace("prepared: streaming %d, charge %.1f, particles %d%s", leveling->streaming, leveling->charge,
          particles->get_isPlaying(), Sounds(fakes, seen).c_str());
    arena.StepFrames(3);
    Trace("later: particles %d%s", particles->get_isPlaying(), Sounds(fakes, seen).c_str());
}

TEST_F(CoreArenaTest, LevelingStreamPlaysItsParticlesAndLoopOnlyWhileItFiresAndAPreparationStopsThem)
{
    const ArenaRun run = Run(&StreamParticlesAndLoop);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log) << ::testing::PrintToString(run.m_Trace);
    // A stopped system reports playing while its live particles fade; the
    // looping stream would play on without the stop.
    const std::vector<std::string> expected = {
        "2 ready: owners 1, shots carry 0.60, particles 0",
        "12 streaming: streaming 1, particles 1, sound leveling_stream_loop",
        "22 still streaming: streaming 1, particles 1",
        "25 let go: streaming 0, particles 0, stop leveling_stream_loop, sound leveling_stream_end",
        "28 idle: streaming 0, particles 0",
        "38 streaming again: streaming 1, particles 1, sound leveling_stream_loop",
        "38 prepared: streaming 0, charge 0.0, particles 1, stop leveling_stream_loop",
        "41 later: particles 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
