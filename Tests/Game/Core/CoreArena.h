#pragma once
// What the game core's arena tests share: the arena bundle written once
// per suite from the test content, the fakes of the core's neighbours, a
// core made in the running scene (the registry object with its achievement
// manager, registry, console and, when asked, persistent root and flow
// controller), and a trace line formatted like printf.

#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Tests/Support/Game/ArenaScripts.h"
#include "Tests/Support/Game/FakeServices.h"
#include "Tests/Support/Game/GameArena.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace Nuvra::Joyline
{
class ScriptedDeviceSource;
}

namespace Game
{
class ScreenLogList;
}

namespace Game::Testing
{
// The arena's player reads its streaming assets (the cut-scene clips) beside
// the test program (its executable's "Data/Raw"), not in the bundle the data
// writer wrote: every game-content suite places the bundle's there, so a
// scene that reaches a clip finds it whichever suite ran first. Each file
// goes in whole (written aside, then renamed), since suites in other
// processes may be reading it; a file already there at its size stays.
inline void PlaceStreamingAssetsBesideProgram(const std::string& bundle)
{
    namespace fs = std::filesystem;
    std::error_code code;
    const fs::path source = fs::path(bundle) / "Data" / "Raw";
    const fs::path target = fs::canonical("/proc/self/exe", code).parent_path() / "Data" / "Raw";
    if (code || !fs::is_directory(source, code))
        return;
    for (fs::recursive_directory_iterator it(source, code), end; !code && it != end; it.increment(code))
    {
        if (!it->is_regular_file(code))
            continue;
        const fs::path placed = target / fs::relative(it->path(), source, code);
        std::error_code sized;
        if (fs::file_size(placed, sized) == it->file_size(code) && !sized)
            continue;
        fs::create_directories(placed.parent_path(), code);
        const fs::path aside = placed.string() + ".part-" + std::to_string(getpid());
        if (fs::copy_file(it->path(), aside, fs::copy_options::overwrite_existing, code))
            fs::rename(aside, placed, code);
        fs::remove(aside, sized);
    }
}

class CoreArenaTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_Bundle = new ArenaBundle(NUVRA_GAME_TEST_CONTENT, "core"); }
    static void TearDownTestSuite()
    {
        delete s_Bundle;
        s_Bundle = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(s_Bundle->IsBuilt()) << "the data writer could not build the arena content"; }

    static ArenaRun Run(GameArena::Scenario scenario, GameArena::ClassRegistration classes = &RegisterArenaScripts)
    {
        return GameArena::Run(s_Bundle->GetPath(), scenario, classes);
    }

    inline static ArenaBundle* s_Bundle = nullptr;
};

// A suite on the game's own content (its main scene and resources), the
// bundle written once per suite under the suite's kBundleName.
//
//   class PlannerContentTest : public GameContentArenaTest<PlannerContentTest>
//   { public: static constexpr const char* kBundleName = "planner-main"; };
template <class Suite>
class GameContentArenaTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Bundle = new ArenaBundle(NUVRA_GAME_CONTENT, Suite::kBundleName);
        if (s_Bundle->IsBuilt())
            PlaceStreamingAssetsBesideProgram(s_Bundle->GetPath());
    }
    static void TearDownTestSuite()
    {
        delete s_Bundle;
        s_Bundle = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(s_Bundle->IsBuilt()) << "the data writer could not build the game's content"; }

    static ArenaRun Run(GameArena::Scenario scenario) { return GameArena::Run(s_Bundle->GetPath(), scenario); }
    static std::array<ArenaRun, 2> RunTwice(GameArena::Scenario scenario)
    {
        return GameArena::RunTwice(s_Bundle->GetPath(), scenario);
    }

    inline static ArenaBundle* s_Bundle = nullptr;
};

struct CoreParts
{
    bool m_PersistentRoot = false;
    bool m_FlowController = false;
};

// The registry object "Game Manager" of the running scene, made fresh.
NuvraEngine::GameObject* MakeCore(const CoreParts& parts);

// A screen log on the holder, anchored at it, making its lines in a plain
// default style from a template of the entry prefab's parts: a view over
// a label (on a child at (3, 4), left pivot) and an icon sprite.
ScreenLogList* AddScreenLog(NuvraEngine::GameObject* holder);

// The log's error entries of the scenario's frames (start-up's, frame -1,
// are the engine's own).
std::vector<std::string> ErrorsAfterStartUp(const ArenaRun& run);

// One trace line, printf-formatted.
void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string Utf8(System::String* text);

// The first object named so below the root, searched depth first (null
// when there is none): how a test reaches the parts of a placed prefab.
NuvraEngine::Transform* ChildNamed(NuvraEngine::GameObject* root, const char* name);

// The full class name of a raised managed exception.
std::string RaisedClassName(const Nuvra::Vorpex::ManagedException& raised);

// The class name of the managed exception the action raises, or "nothing".
template <class Action>
std::string Raised(Action action)
{
    try
    {
        action();
    }
    catch (const Nuvra::Vorpex::ManagedException& raised)
    {
        return RaisedClassName(raised);
    }
    return "nothing";
}

// The input kit started afresh on the game's own data, with joysticks that
// come from the returned scripted source (the handlers of controllers made
// for earlier cases go with the old kit).
Nuvra::Joyline::ScriptedDeviceSource* StartGameKitWithScriptedPads();

// The run's log entries from the scenario's frames on (start-up's own
// look-up gaps left out).
std::vector<std::string> ScenarioLog(const ArenaRun& run);
} // namespace Game::Testing
