// ScreenTimeUtil in a running scene: the reference resolution of a
// 2048 x 1536 screen with its conversions, computed once and kept until
// the flow's screen-size handler refreshes it; game seconds counted at the
// player's time factor on the flow controller; and snapping onto the first
// navigation graph of a path finder scanned over a floor.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Enemies/EnemySpawn.h"

#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Kits/Waypath/WaypathCore.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdio>
#include <string>
#include <vector>

namespace Game::Testing
{
// Waits game seconds from its start and says when it began and ended.
class GameSecondsWaiter : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(GameSecondsWaiter, NuvraEngine::ScriptBehaviour)
public:
    System::Collections::IEnumerator* Start() { return Wait(); }
    Nuvra::Vorpex::ManagedEnumerator Wait()
    {
        Trace("wait %g", static_cast<double>(seconds));
        co_yield ScreenTimeUtil::WaitGameSeconds(seconds);
        Trace("waited %g", static_cast<double>(seconds));
    }
    float seconds;
};
} // namespace Game::Testing

VORPEX_BEGIN_CLASS(Game::Testing::GameSecondsWaiter, "Game", "GameSecondsWaiter", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(seconds, kFieldPublic)
    VORPEX_METHOD(Start)
VORPEX_END_CLASS()

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Vector2;
using NuvraEngine::Vector3;

void RegisterWaitScripts()
{
    RegisterArenaScripts();
    GameSecondsWaiter::VorpexClass();
}

class ScreenTimeUtilArenaTests : public CoreArenaTest
{
};

int32_t s_Width = 2048, s_Height = 1536;
int32_t ScreenWidth() { return s_Width; }
int32_t ScreenHeight() { return s_Height; }

std::string Point(Vector2 point)
{
    char text[64];
    std::snprintf(text, sizeof(text), "(%.2f, %.2f)", static_cast<double>(point.x), static_cast<double>(point.y));
    return text;
}

void ReferenceOnAWideScreen(GameArena& arena)
{
    FakeServices fakes;
    Nuvra::RegisterInternalCall("NuvraEngine.Screen::get_width", &ScreenWidth);
    Nuvra::RegisterInternalCall("NuvraEngine.Screen::get_height", &ScreenHeight);
    const Vector2 reference = ScreenTimeUtil::get_ReferenceResolution();
    Trace("reference %s, scales %.4f %.4f, layout refreshes %d", Point(reference).c_str(),
          ScreenTimeUtil::GetScreenScale(), ScreenTimeUtil::GetReferenceScale(), fakes.m_Ui.m_LayoutRefreshes);
    Trace("to screen: centre %s, corner %s; to reference: corner %s, centre %s",
          Point(ScreenTimeUtil::ReferenceToScreen(0.0f, 0.0f)).c_str(),
          Point(ScreenTimeUtil::ReferenceToScreen(-1024.0f, -768.0f)).c_str(),
          Point(ScreenTimeUtil::ScreenToReference(2048.0f, 1536.0f)).c_str(),
          Point(ScreenTimeUtil::ScreenToReference(1024.0f, 768.0f)).c_str());
    // Turned: the kept reference stays until the screen-size handler runs.
    s_Width = 1536;
    s_Height = 2048;
    arena.StepFrames(1);
    Trace("turned: reference %s, centre %s, layout refreshes %d",
          Point(ScreenTimeUtil::get_ReferenceResolution()).c_str(),
          Point(ScreenTimeUtil::ReferenceToScreen(0.0f, 0.0f)).c_str(), fakes.m_Ui.m_LayoutRefreshes);
    ScreenTimeUtil::RefreshScreenMetrics();
    Trace("refreshed: reference %s, centre %s, layout refreshes %d",
          Point(ScreenTimeUtil::get_ReferenceResolution()).c_str(),
          Point(ScreenTimeUtil::ReferenceToScreen(0.0f, 0.0f)).c_str(), fakes.m_Ui.m_LayoutRefreshes);
}

TEST_F(ScreenTimeUtilArenaTests, AWideScreensReferenceIsItsOwnSizeAndIsKeptUntilTheScreenHandlerRuns)
{
    const ArenaRun run = Run(&ReferenceOnAWideScreen);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "0 reference (2048.00, 1536.00), scales 1.0000 1.0000, layout refreshes 1",
        "0 to screen: centre (1024.00, 768.00), corner (0.00, 0.00); to reference: corner (1024.00, 768.00), "
        "centre (0.00, 0.00)",
        "1 turned: reference (2048.00, 1536.00), centre (1365.33, 1024.00), layout refreshes 1",
        "1 refreshed: reference (1152.00, 1536.00), centre (768.00, 1024.00), layout refreshes 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void WaitsAtHalfTime(GameArena& arena)
{
    FakeServices fakes;
    GameObject::New(NewString("Input"))->AddComponent<InputController>();
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    EntityRegistry* registry = EntityRegistry::get_Instance();
    // The players' own time-scale steps would set the factor back and ease
    // the engine's time scale, which their start left at 0.99.
    for (int32_t character = 0; character < 4; ++character)
    {
        PlayerCharacter* each = nullptr;
        if (registry->get_Players()->TryGetValue(character, each) && each != nullptr)
            each->set_enabled(false);
    }
    arena.StepFrames(1);
    NuvraEngine::Time::set_timeScale(1.0f);
    PlayerCharacter* player = registry->GetPlayer();
    player->timeFactor = 0.5f;
    for (const float seconds : {1.0f, 0.0f, -1.0f})
        GameObject::New(NewString("Waiter"))->AddComponent<GameSecondsWaiter>()->seconds = seconds;
    arena.StepFrames(130);
}

TEST_F(ScreenTimeUtilArenaTests, GameSecondsFollowThePlayersTimeFactorAndNoTimeEndsAtOnce)
{
    const ArenaRun run = Run(&WaitsAtHalfTime, &RegisterWaitScripts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    // At 1/60 s a frame and factor 0.5 one game second is 120 frames. A
    // wait of no time is over before its waiter yields on it, which then
    // goes on at the next frame.
    const std::vector<std::string> expected = {
        "1 wait 1", "1 wait 0", "1 wait -1", "2 waited 0", "2 waited -1", "121 waited 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

Waypath::WaypathCore* MakePathfinder()
{
    // The first graph covers the arena's floor (layer 10) around the
    // middle; the second one, far off, is never asked.
    return InactivePathCore({FloorGrid(Vector3(0.0f, 0.0f, 0.0f)), FloorGrid(Vector3(40.0f, 0.0f, 0.0f))});
}

std::string Snapped(Vector3 position)
{
    const Vector3 snapped = ScreenTimeUtil::SnapToNavGraph(position);
    char text[96];
    std::snprintf(text, sizeof(text), "(%.2f, %.2f, %.2f)", static_cast<double>(snapped.x),
                  static_cast<double>(snapped.y), static_cast<double>(snapped.z));
    return text;
}

void SnapsOntoTheFirstGraph(GameArena& arena)
{
    FakeServices fakes;
    Trace("no path finder: %s", Snapped(Vector3(2.3f, 5.0f, 1.7f)).c_str());
    static NuvraEngine::Obj<Waypath::WaypathCore> core;
    core = MakePathfinder();
    core->get_gameObject()->SetActive(true);
    arena.StepFrames(1);
    Trace("on the graph: %s; beyond its edge: %s; by the second graph: %s",
          Snapped(Vector3(2.3f, 5.0f, 1.7f)).c_str(), Snapped(Vector3(6.5f, 0.0f, -1.2f)).c_str(),
          Snapped(Vector3(40.2f, 0.0f, 0.3f)).c_str());
}

TEST_F(ScreenTimeUtilArenaTests, SnappingUsesOnlyTheFirstGraphAndLeavesAPointWithoutAPathFinder)
{
    const ArenaRun run = Run(&SnapsOntoTheFirstGraph);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "0 no path finder: (2.30, 5.00, 1.70)",
        // The first graph spans -4 .. 4 on both axes at height 0; the
        // second one, around x 40, is not asked.
        "1 on the graph: (2.30, 0.00, 1.70); beyond its edge: (4.00, 0.00, -1.20); by the second graph: (4.00, 0.00, "
        "0.30)",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
