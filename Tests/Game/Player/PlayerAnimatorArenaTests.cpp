// The player's animator on the game's own content: the walk replay drives
// the selected character's engine animator through its locomotion and
// back to idle, and the numbered states, the cast swing and the speed
// reach that animator's layers, with nothing logged as an error.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Player/PlayerCharacter.h"

#include "Classes/Headless/ReplayFile.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;

class PlayerAnimatorMainSceneTests : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_Bundle = new ArenaBundle(NUVRA_GAME_CONTENT, "animator-main"); }
    static void TearDownTestSuite()
    {
        delete s_Bundle;
        s_Bundle = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(s_Bundle->IsBuilt()) << "the data writer could not build the game's content"; }

    static ArenaRun Run(GameArena::Scenario scenario) { return GameArena::Run(s_Bundle->GetPath(), scenario); }

    inline static ArenaBundle* s_Bundle = nullptr;
};

// The state names of the content's two layers, as the animator reports them.
constexpr const char* kBaseStates[] = {"Idle", "Aim", "Run", "MoveB", "MoveC", "MoveD", "Special", "Burst",
                                       "Death", "FloorExit", "FloorArrival", "Hold", "Recoil", "Channel"};
constexpr const char* kArmStates[] = {"Rest", "Cast0", "Cast1", "Cast2"};

template <size_t N>
std::string StateOf(NuvraEngine::Animator* animator, int32_t layer, const char* const (&names)[N])
{
    const NuvraEngine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(layer);
    for (const char* name : names)
    {
        if (info.IsName(NewString(name)))
            return name;
    }
    return "?";
}

NuvraEngine::Animator* AnimatorOf(PlayerCharacter* player)
{
    return player != nullptr ? NuvraEngine::CheckedCast<NuvraEngine::Animator>(player->animator) : nullptr;
}

void TraceAnimator(const char* when, PlayerCharacter* player)
{
    NuvraEngine::Animator* animator = AnimatorOf(player);
    if (animator == nullptr)
    {
        Trace("%s: no animator", when);
        return;
    }
    Trace("%s: state %d, base %s, arms %s, move %d idle %d", when, player->get_AnimState(),
          StateOf(animator, 0, kBaseStates).c_str(), StateOf(animator, 1, kArmStates).c_str(),
          animator->GetBool(NewString("Move")) ? 1 : 0, animator->GetBool(NewString("Idle")) ? 1 : 0);
}

// The walk replay as the game's program plays it: each event before the
// frame it names. Traced: before the stick moves, in each leg of the
// square, and after the stick is back at rest.
void Walk(GameArena& arena)
{
    std::ifstream file(NUVRA_GAME_CONTENT "/Replays/Walk.replay");
    std::stringstream text;
    text << file.rdbuf();
    const Nuvra::ReplayFile replay = Nuvra::ParseReplayText(text.str());
    arena.Expect(replay.m_Problems.empty() && !replay.m_Events.empty(), "the walk replay reads");
    const std::vector<int64_t> traced = {18, 50, 90, 130, 170, 200};
    size_t next = 0;
    for (int64_t frame = 0; frame <= traced.back(); ++frame)
    {
        for (; next < replay.m_Events.size() && replay.m_Events[next].m_Frame <= frame; ++next)
            arena.Feed(replay.m_Events[next]);
        arena.StepFrames(1);
        for (int64_t at : traced)
        {
            if (at == frame)
                TraceAnimator("walk", EntityRegistry::get_Instance()->GetPlayer());
        }
    }
}

TEST_F(PlayerAnimatorMainSceneTests, TheWalkReplayRunsTheSelectedCharactersAnimatorAndStopsItAtIdle)
{
    const ArenaRun run = Run(&Walk);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "19 walk: state 0, base Idle, arms Rest, move 0 idle 1",
        "51 walk: state 0, base Run, arms Rest, move 1 idle 0",
        "91 walk: state 0, base Run, arms Rest, move 1 idle 0",
        "131 walk: state 0, base Run, arms Rest, move 1 idle 0",
        "171 walk: state 0, base Run, arms Rest, move 1 idle 0",
        "201 walk: state 0, base Idle, arms Rest, move 0 idle 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

// The numbered states and the swing on the selected character's engine
// animator, locked so the frame's own facing leaves them to the calls:
// a played state, the swing's layer and speed, the reset pose.
void StatesOnTheEngineAnimator(GameArena& arena)
{
    arena.StepFrames(5);
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    NuvraEngine::Animator* animator = AnimatorOf(player);
    arena.Expect(animator != nullptr, "the selected character holds its animator");
    if (animator == nullptr)
        return;
    player->SetControlsLocked(true, true);
    arena.StepFrames(10);
    TraceAnimator("locked", player);
    player->SetAnimState(7, false);
    arena.StepFrames(1);
    TraceAnimator("death played", player);
    player->StartCast(2, 2.0f);
    arena.StepFrames(1);
    Trace("strong cast: arms %s, flag %d, speed %.2f", StateOf(animator, 1, kArmStates).c_str(),
          animator->GetBool(NewString("Cast2")) ? 1 : 0, animator->get_speed());
    player->EndCast();
    Trace("cast ended: speed %.2f", animator->get_speed());
    player->SetAnimState(12, false);
    arena.StepFrames(10);
    TraceAnimator("cast pose 1", player);
    // Played at once on the base layer; the arms blend back to rest.
    player->EnterStateThenInvoke(0.1f);
    arena.StepFrames(1);
    TraceAnimator("reset pose", player);
    arena.StepFrames(10);
    TraceAnimator("reset pose later", player);
}

TEST_F(PlayerAnimatorMainSceneTests, TheNumberedStatesTheSwingAndItsSpeedReachTheEngineAnimatorsTwoLayers)
{
    const ArenaRun run = Run(&StatesOnTheEngineAnimator);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "15 locked: state 0, base Idle, arms Rest, move 0 idle 1",
        "16 death played: state 7, base Death, arms Rest, move 0 idle 0",
        "17 strong cast: arms Cast2, flag 1, speed 2.00",
        "17 cast ended: speed 1.00",
        "27 cast pose 1: state 12, base Death, arms Cast1, move 0 idle 0",
        "28 reset pose: state 14, base Idle, arms Cast1, move 0 idle 0",
        "38 reset pose later: state 14, base Idle, arms Rest, move 0 idle 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}
} // namespace
} // namespace Game::Testing
