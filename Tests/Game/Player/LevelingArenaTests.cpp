// The leveling character in the running arena: a stream cooldown shorter
// than a frame gives two shots, never three; a full charge fires one
// charged shot; one level per level-up check; a stored level beyond the
// thresholds keeps its value and reads the last need; the Backspace
// level-up only with cheats on.

#include "Tests/Game/Core/CoreArena.h"

#include "Classes/Headless/ReplayFile.h"
#include "Game/Core/Debug/DevConsole.h"
#include "Game/Player/Characters/Leveling/LevelingCharacter.h"
#include "Game/Progression/Save/RunSnapshot.h"

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

WeaponSet* MakeSet(float interval)
{
    WeaponSet* set = Nuvra::Vorpex::New<WeaponSet>();
    set->fireInterval = interval;
    return set;
}

std::string Kinds(FakeServices& fakes, size_t from)
{
    std::string kinds;
    for (size_t index = from; index < fakes.m_Progression.m_Launched.size(); ++index)
        kinds += " " + fakes.m_Progression.m_Launched[index].m_Kind;
    return kinds.empty() ? " none" : kinds;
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
    leveling->streamWeaponSet = MakeSet(0.001f);
    leveling->chargedWeaponSet = MakeSet(0.6f);
    leveling->chargeTime = 1.0f;
    leveling->levelThresholds = Nuvra::Vorpex::NewArray<int32_t>(2);
    (*leveling->levelThresholds)[0] = 10;
    (*leveling->levelThresholds)[1] = 20;
    leveling->thresholdStep = 15;
    body->SetActive(true);
    Trace("woken with the stream weapon %d", leveling->weaponSet == leveling->streamWeaponSet);

    for (int frame = 0; frame < 2; ++frame)
    {
        const size_t mark = fakes.m_Progression.m_Launched.size();
        leveling->fireCooldown = -0.01f;
        leveling->Fire();
        Trace("stream with a tiny cooldown:%s", Kinds(fakes, mark).c_str());
    }
    const size_t mark = fakes.m_Progression.m_Launched.size();
    leveling->charge = 1.0f;
    leveling->Fire();
    Trace("charged:%s, cooldown %.2f", Kinds(fakes, mark).c_str(), leveling->fireCooldown);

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
} // namespace
} // namespace Game::Testing
