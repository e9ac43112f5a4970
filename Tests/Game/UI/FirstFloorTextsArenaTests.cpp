// What a player reads from the title to the run's first floor, in the main
// scene played through the run's start: the title label and the remap
// prompt belong to the title alone, and on the first floor every shown
// label holds words, neither its localisation key nor an empty text; so
// does every label over the panels of the full run.

#include "Tests/Game/Core/CoreArena.h"

#include "Classes/Headless/ReplayFile.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Registry/StartCharacter.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Player/Remap/ControlRemapWindow.h"
#include "Game/Run/Floor/RunSeed.h"
#include "Game/UI/Toolkit/UILabel.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

#include <gtest/gtest.h>

#include <cctype>
#include <iterator>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;

class FirstFloorTextsTest : public GameContentArenaTest<FirstFloorTextsTest>
{
public:
    static constexpr const char* kBundleName = "first-floor-texts";
};

// A key the table does not hold shows as itself: lower-case words joined
// by underscores ("goal_name_4", "objective_level_0").
bool LooksLikeKey(const std::string& text)
{
    if (text.find('_') == std::string::npos)
        return false;
    for (char c : text)
        if (!(std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '_'))
            return false;
    return true;
}

bool IsBlank(const std::string& text)
{
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c)))
            return false;
    return true;
}

std::string PathOf(GameObject* object)
{
    std::string path = Utf8(object->get_name());
    for (NuvraEngine::Transform* parent = object->get_transform()->get_parent(); parent != nullptr;
         parent = parent->get_parent())
        path = Utf8(parent->get_gameObject()->get_name()) + "/" + path;
    return path;
}

void TraceShownLabels(const char* where)
{
    auto* labels = NuvraEngine::Object::FindObjectsOfType<UILabel>();
    for (int32_t at = 0; labels != nullptr && at < labels->GetLength(); ++at)
    {
        UILabel* label = (*labels)[at];
        if (!NuvraEngine::Object::op_Implicit(label) || !label->get_gameObject()->get_activeInHierarchy() ||
            !label->get_enabled())
            continue;
        const std::string text = label->get_text() != nullptr ? Utf8(label->get_text()) : std::string();
        if (IsBlank(text) || LooksLikeKey(text))
            Trace("%s: %s shows '%s'", where, PathOf(label->get_gameObject()).c_str(), text.c_str());
    }
}

bool LabelShown(const char* text)
{
    auto* labels = NuvraEngine::Object::FindObjectsOfType<UILabel>();
    for (int32_t at = 0; labels != nullptr && at < labels->GetLength(); ++at)
    {
        UILabel* label = (*labels)[at];
        if (NuvraEngine::Object::op_Implicit(label) && label->get_gameObject()->get_activeInHierarchy() &&
            label->get_enabled() && label->get_text() != nullptr && Utf8(label->get_text()) == text)
            return true;
    }
    return false;
}

bool TitleShown()
{
    GameObject* title = GameObject::Find(NewString("Title Label"));
    return title != nullptr && title->get_activeInHierarchy();
}

void ToTheFirstFloor(GameArena& arena)
{
    arena.StepFrames(10);
    Trace("title: label shown %d, remap prompt %d", TitleShown(), Remap::ControlRemapWindow::PromptBelongsHere());
    // The run's start as the replays play it: Return on the title, on the
    // main menu and on the character screen, then a tap on the loading screen.
    arena.PlayRunStart();
    arena.StepFrames(200);
    GameFlowController* flow = GameFlowController::get_Instance();
    GameState* state = flow != nullptr ? flow->get_CurrentState() : nullptr;
    Trace("floor: state %s, label shown %d, remap prompt %d",
          state != nullptr ? Utf8(state->stateName).c_str() : "none", TitleShown(),
          Remap::ControlRemapWindow::PromptBelongsHere());
    TraceShownLabels("floor");
}

TEST_F(FirstFloorTextsTest, TheTitleStaysOnTheTitleAndTheFirstFloorShowsWordsOnly)
{
    const ArenaRun run = Run(&ToTheFirstFloor);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    std::vector<std::string> traced;
    for (const std::string& line : run.m_Trace)
        traced.push_back(line.substr(line.find(' ') + 1));
    const std::vector<std::string> expected = {
        "title: label shown 1, remap prompt 1",
        "floor: state Floor, label shown 0, remap prompt 0",
    };
    EXPECT_EQ(traced, expected);
}
// The full-run replay's input ("-seed 1234 -character 3") up to the boss
// level's map: the texts shown when the shop's panel first opens, and when
// the run's results first show. The arena holds no level scenes, so its run
// does not reach the boss; the console's Page Down spends the hearts there
// instead, and the run ends on its results.
constexpr int64_t kBossLevelFrame = 4800;
constexpr const char* kSpendHearts = R"({"frame": 4800, "event": "key", "key": "page down", "down": true}
{"frame": 4802, "event": "key", "key": "page down", "down": false}
{"frame": 4806, "event": "key", "key": "page down", "down": true}
{"frame": 4808, "event": "key", "key": "page down", "down": false}
{"frame": 4812, "event": "key", "key": "page down", "down": true}
{"frame": 4814, "event": "key", "key": "page down", "down": false}
{"frame": 4818, "event": "key", "key": "page down", "down": true}
{"frame": 4820, "event": "key", "key": "page down", "down": false}
)";

void ThroughTheFullRun(GameArena& arena)
{
    SetRunSeedText("1234");
    SetStartCharacterText("3");
    EntityRegistry::get_Instance()->SelectStartCharacter();
    Nuvra::ReplayFile replay;
    if (!Nuvra::LoadReplayFile(std::string(NUVRA_GAME_CONTENT) + "/Replays/FullRun.replay", replay))
    {
        Trace("the full-run replay could not be read");
        return;
    }
    std::vector<Nuvra::ReplayEvent> events;
    for (const Nuvra::ReplayEvent& event : replay.m_Events)
        if (event.m_Frame < kBossLevelFrame)
            events.push_back(event);
    for (const Nuvra::ReplayEvent& event : Nuvra::ParseReplayText(kSpendHearts).m_Events)
        events.push_back(event);
    const char* headings[] = {"Shop", "Run over"};
    size_t next = 0;
    auto look = [&] {
        if (next < std::size(headings) && LabelShown(headings[next]))
        {
            Trace("'%s' shown", headings[next]);
            TraceShownLabels(headings[next]);
            ++next;
        }
    };
    for (const Nuvra::ReplayEvent& event : events)
    {
        while (arena.GetFrame() < event.m_Frame)
        {
            arena.StepFrames(1);
            look();
        }
        arena.Feed(event);
    }
    for (int frame = 0; frame < 1200 && next < std::size(headings); ++frame)
    {
        arena.StepFrames(1);
        look();
    }
}

TEST_F(FirstFloorTextsTest, EveryLabelOfTheFullRunsPanelsShowsWords)
{
    const ArenaRun run = Run(&ThroughTheFullRun);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    std::vector<std::string> traced;
    for (const std::string& line : run.m_Trace)
        traced.push_back(line.substr(line.find(' ') + 1));
    // A label showing its key or nothing would be traced between these.
    const std::vector<std::string> expected = {
        "'Shop' shown",
        "'Run over' shown",
    };
    EXPECT_EQ(traced, expected) << ::testing::PrintToString(run.m_Log);
}
} // namespace
} // namespace Game::Testing
