// The console's keys in the running engine: the release-build gate and
// Left Shift + c, the unlock entry's arithmetic with its 32-bit wrap, the
// invulnerability cycle, Shift+I ending the frame's keys, the room Delete
// sequence, the upgrade level keys at their limits, the time-scale keys
// and a switch that restores to them, a missing service ending one frame's
// keys only, and the typed enemy names the spawn keys ask the database for.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Orchestration/Debug/ScreenLogList.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Room.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;

// Engine key codes the scenarios press.
constexpr int32_t kReturn = 13;
constexpr int32_t kEscape = 27;
constexpr int32_t kOne = 49;
constexpr int32_t kTwo = 50;
constexpr int32_t kThree = 51;
constexpr int32_t kA = 97;
constexpr int32_t kB = 98;
constexpr int32_t kC = 99;
constexpr int32_t kI = 105;
constexpr int32_t kV = 118;
constexpr int32_t kX = 120;
constexpr int32_t kDelete = 127;
constexpr int32_t kPadMinus = 269;
constexpr int32_t kPadPlus = 270;
constexpr int32_t kUp = 273;
constexpr int32_t kDown = 274;
constexpr int32_t kRight = 275;
constexpr int32_t kLeft = 276;
constexpr int32_t kF12 = 293;
constexpr int32_t kLeftShift = 304;
constexpr int32_t kP = 112;
constexpr int32_t kEnd = 279;

// This flag sits at file scope because DebugBuildUnderTest is handed over as a plain function
// pointer, which can carry no state of its own. The value stays until the next SetBuild, so a
// scenario that depends on the build sets it before making its console.
bool s_DebugBuild = false;
bool DebugBuildUnderTest() { return s_DebugBuild; }

// Replaces the engine's answer under its registered name, so code that asks
// Debug::get_isDebugBuild sees the flag. A later call in the same scenario switches the build
// while the console is already running, as ReleaseBuildGate does. MainSceneConsole makes no such
// call and reads the answer that comes with the content.
void SetBuild(bool debug)
{
    s_DebugBuild = debug;
    Nuvra::RegisterInternalCall("NuvraEngine.Debug::get_isDebugBuild", &DebugBuildUnderTest);
}

// The keys go down together for one frame, then up for one.
void Press(GameArena& arena, std::initializer_list<int32_t> keys)
{
    for (int32_t key : keys)
        Nuvra::GetInputManager().SetKeyState(key, true);
    // One Press costs two frames. That is why the frame numbers at the head of the traces grow by
    // two: after one opening frame and three presses, ReleaseBuildGate reports from frame 7.
    arena.StepFrames(1);
    for (int32_t key : keys)
        Nuvra::GetInputManager().SetKeyState(key, false);
    // The frame with the keys up lets the next Press of the same key count as a new press.
    // DeleteOnRooms and the invulnerability scenario press one key several times in a row and
    // depend on it.
    arena.StepFrames(1);
}

// Leaves CheatsEnabled as the console sets it. Scenarios about the debug keys turn it on
// themselves, while the gate and unlock scenarios watch how it changes. No screen log is made
// here, so keys that write a line to it need MakeScreenLog first.
DevConsole* MakeConsole(bool flowController = false)
{
    MakeCore({false, flowController});
    return DevConsole::get_Instance();
}

ScreenLogList* MakeScreenLog()
{
    GameObject* object = GameObject::New(NewString("Screen Log"));
    return AddScreenLog(object);
}

// Reads the newest line through the name of its view's game object, which carries the line's text.
// The log instance is used without a null check, so MakeScreenLog must have run. An empty list
// gives "none", which also keeps the index count - 1 from becoming -1.
std::string LastScreenLine()
{
    ScreenLogList* log = ScreenLogList::get_Instance();
    const int32_t count = log->entries->GetCount();
    return count == 0 ? "none" : Utf8((*log->entries)[count - 1]->get_View()->get_gameObject()->get_name());
}

// --- The gate ------------------------------------------------------------------------------

void ReleaseBuildGate(GameArena& arena)
{
    FakeServices fakes;
    SetBuild(false);
    DevConsole* console = MakeConsole();
    MakeScreenLog();
    arena.StepFrames(1);
    // Shift + c, an unlock key, and debug keys: none acts in a release build.
    Press(arena, {kLeftShift, kC});
    Press(arena, {kUp});
    Press(arena, {kI, kTwo, kDelete});
    // Each value here would betray one of the keys above: cheats for Shift + c, the accumulator
    // for Up (it would be 8), the cycle for I, the time scale for 2 (it would be 0.1) and the
    // suppression count for Delete.
    Trace("release: cheats %d accumulator %d cycle %d time scale %g suppressed %d", console->CheatsEnabled,
          console->UnlockAccumulator, console->InvulnerabilityCycle, static_cast<double>(console->TimeScale),
          fakes.m_Analytics.m_Suppressions);
    // In a debug build Shift + c turns cheats on at once; the I of the same
    // frame still belongs to the unlock entry, the next frame's to the keys.
    SetBuild(true);
    Press(arena, {kLeftShift, kC, kI});
    Trace("debug: cheats %d cycle %d", console->CheatsEnabled, console->InvulnerabilityCycle);
    Press(arena, {kI});
    Trace("next frame: cycle %d no death %d", console->InvulnerabilityCycle, console->NoDeath);
}

TEST_F(CoreArenaTest, NoKeyActsInAReleaseBuildAndShiftCEnablesCheatsForTheNextFrame)
{
    const ArenaRun run = Run(&ReleaseBuildGate);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "7 release: cheats 0 accumulator 0 cycle 0 time scale 1 suppressed 0",
        "9 debug: cheats 1 cycle 0",
        "11 next frame: cycle 1 no death 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// --- The unlock entry ------------------------------------------------------------------------

struct UnlockCase
{
    // The name is also the label of the case in the recorded result, so it has to match the text
    // in the test's expected list.
    const char* m_Name;
    std::vector<std::vector<int32_t>> m_Frames; // the keys of each frame
};

// The expected values follow from the steps. Up takes 0 to 8, Down doubles, Right takes 0 to 5,
// and A turns 5 into 5 * 8 = 40, 8 being the next power of two. B cubes: 5, 125, 1953125, then
// 5^27, which wraps to -99612771. The results of Left fit logarithms of 2^18: 6 to base 8, 4.5 to
// base 16, 3 to base 64. Up and 28 Downs give 2^31, which wraps to the minimum. The code is 8, 16,
// 32, then 32 * 32 = 1024, then 1029.
const UnlockCase kUnlockCases[] = {
    {"left at 0", {{kLeft}}},
    {"log base 8", {{kUp}, {kLeft}}},
    {"log base 16 rounds 4.5 to even", {{kUp}, {kDown}, {kLeft}}},
    {"log base 64", {{kUp}, {kDown}, {kDown}, {kDown}, {kLeft}}},
    {"next power of two", {{kRight}, {kA}}},
    {"cubes wrap", {{kRight}, {kB}, {kB}, {kB}}},
    {"log of a negative base", {{kRight}, {kB}, {kB}, {kB}, {kLeft}}},
    {"doubling wraps to the minimum", {{kUp}, {kDown}, {kDown}, {kDown}, {kDown}, {kDown}, {kDown}, {kDown}, {kDown},
                                       {kDown}, {kDown}, {kDown}, {kDown}, {kDown}, {kDown}, {kDown}, {kDown}, {kDown},
                                       {kDown}, {kDown}, {kDown}, {kDown}, {kDown}, {kDown}, {kDown}, {kDown}, {kDown},
                                       {kDown}, {kDown}}},
    {"F12 resets", {{kUp}, {kF12}}},
    {"only the first key of a frame", {{kDown, kUp}}},
    {"wrong code", {{kUp}, {kReturn}}},
    {"the code", {{kUp}, {kDown}, {kDown}, {kA}, {kRight}, {kReturn}}},
};

void UnlockEntry(GameArena& arena)
{
    FakeServices fakes;
    SetBuild(true);
    DevConsole* console = MakeConsole();
    arena.StepFrames(1);
    for (const UnlockCase& unlock : kUnlockCases)
    {
        // Both values are reset for each case. A leftover accumulator would shift the arithmetic,
        // and cheats left on would hand the frame's keys to the debug keys instead of the unlock
        // entry.
        console->UnlockAccumulator = 0;
        console->CheatsEnabled = false;
        for (const std::vector<int32_t>& keys : unlock.m_Frames)
        {
            // The same down-then-up pair of frames as Press, written out because the keys are held
            // in a vector, which does not convert to the initializer_list that Press takes. With
            // Down and Up held together the result is 8 and not 16, so Up acted and Down did not
            // double it.
            for (int32_t key : keys)
                Nuvra::GetInputManager().SetKeyState(key, true);
            arena.StepFrames(1);
            for (int32_t key : keys)
                Nuvra::GetInputManager().SetKeyState(key, false);
            arena.StepFrames(1);
        }
        // Reports the accumulator even when the code was accepted: 1029 is still there after
        // Return, and so is the 8 of the wrong code. The word "unlocked" is what tells the two
        // outcomes apart.
        GetGameTrace().Record(std::string(unlock.m_Name) + ": " + std::to_string(console->UnlockAccumulator) +
                              (console->CheatsEnabled ? " unlocked" : ""));
    }
}

TEST_F(CoreArenaTest, TheUnlockEntryComputesWithA32BitWrapAndUnlocksOnItsCode)
{
    const ArenaRun run = Run(&UnlockEntry);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "left at 0: 0",
        "log base 8: 6",
        "log base 16 rounds 4.5 to even: 4",
        "log base 64: 3",
        "next power of two: 40",
        "cubes wrap: -99612771",
        "log of a negative base: -2147483648",
        "doubling wraps to the minimum: -2147483648",
        "F12 resets: 0",
        "only the first key of a frame: 8",
        "wrong code: 8",
        "the code: 1029 unlocked",
    };
    // The frame number is cut off before comparing, because it depends on how many frames the
    // earlier cases used. The cut is at the first space, so "3 left at 0: 0" would become "left at
    // 0: 0" and the spaces inside the name stay.
    std::vector<std::string> results;
    for (const std::string& line : run.m_Trace)
        results.push_back(line.substr(line.find(' ') + 1));
    EXPECT_EQ(results, expected);
}

// --- Invulnerability, Shift+I, time scale ------------------------------------------------------

void InvulnerabilityAndShiftI(GameArena& arena)
{
    FakeServices fakes;
    // The build is a release build here, yet the keys are expected to act, because CheatsEnabled
    // is set directly below. The build decides whether cheats can be unlocked by key, not whether
    // the debug keys work once they are on.
    SetBuild(false);
    DevConsole* console = MakeConsole(true);
    MakeScreenLog();
    console->CheatsEnabled = true;
    // The flow enters its boot state at the end of the second frame; a
    // screen line made before that would end with the old state.
    arena.StepFrames(3);
    // The cycle has three states, so the fourth press must bring back the state of the first. The
    // counter itself does not return to zero: it is expected to stand at 4 in the trace taken
    // during the switch.
    for (int press = 1; press <= 4; ++press)
    {
        Press(arena, {kI});
        Trace("press %d: no death %d god %d screen '%s'", press, console->NoDeath, console->GodMode,
              LastScreenLine().c_str());
    }
    // Key 3 sets the time scale; Shift+I then starts the switch, and the
    // time-scale key and the drop keys of its frame do nothing.
    Press(arena, {kThree});
    Trace("time scale %g engine %g", static_cast<double>(console->TimeScale),
          static_cast<double>(NuvraEngine::Time::get_timeScale()));
    // The fakes keep their records for the whole scenario, so the sizes are noted first and later
    // traces look at what was added since. The count of UI calls is taken just before the keys go
    // down, so that only calls from then on are listed.
    const size_t pickups = fakes.m_Progression.m_Pickups.size();
    // A character-choice panel is open when the switch starts.
    fakes.m_Ui.m_OpenPanel = "CharacterSelect";
    const size_t uiCalls = fakes.m_Ui.m_Calls.size();
    // Press is not used here because it would run a second frame before the state could be read.
    // The trace below has to show the switch still in progress, one frame after the keys went
    // down.
    Nuvra::GetInputManager().SetKeyState(kLeftShift, true);
    Nuvra::GetInputManager().SetKeyState(kI, true);
    Nuvra::GetInputManager().SetKeyState(kOne, true);
    Nuvra::GetInputManager().SetKeyState(kP, true);
    Nuvra::GetInputManager().SetKeyState(kEnd, true);
    arena.StepFrames(1);
    for (int32_t key : {kLeftShift, kI, kOne, kP, kEnd})
        Nuvra::GetInputManager().SetKeyState(key, false);
    Trace("switching %d cycle %d time scale %g engine %g pickups %d", console->SwitchingCharacter,
          console->InvulnerabilityCycle, static_cast<double>(console->TimeScale),
          static_cast<double>(NuvraEngine::Time::get_timeScale()),
          static_cast<int>(fakes.m_Progression.m_Pickups.size() - pickups));
    // Ten frames give the switch time to finish. The engine scale is then expected to be 0.495
    // still, so the slowed time set with key 3 outlives the change of character.
    arena.StepFrames(10);
    Trace("switched to %d: switching %d engine time scale %g", EntityRegistry::get_Instance()->get_SelectedCharacter(),
          console->SwitchingCharacter, static_cast<double>(NuvraEngine::Time::get_timeScale()));
    for (size_t i = uiCalls; i < fakes.m_Ui.m_Calls.size(); ++i)
        Trace("ui: %s", fakes.m_Ui.m_Calls[i].c_str());
    Trace("choice panel %s", GameObject::Find(NewString("CharacterSelect")) != nullptr ? "left" : "gone");
}

TEST_F(CoreArenaTest, TheInvulnerabilityCycleRepeatsAndShiftIEndsTheFramesKeys)
{
    const ArenaRun run = Run(&InvulnerabilityAndShiftI);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The open choice panel is reported as an error when the switch closes it.
    const std::vector<std::string> log = ScenarioLog(run);
    ASSERT_EQ(log.size(), 1u) << ::testing::PrintToString(log);
    EXPECT_NE(log[0].find("error"), std::string::npos) << log[0];
    const std::vector<std::string> expected = {
        "5 press 1: no death 1 god 0 screen 'No death'",
        "7 press 2: no death 1 god 1 screen 'God mode'",
        "9 press 3: no death 0 god 0 screen 'Mortal'",
        "11 press 4: no death 1 god 0 screen 'No death'",
        // The player eases the engine's scale toward the console's each
        // frame after the keys: 0.495 on the way to 0.5, never toward 1.
        "13 time scale 0.5 engine 0.495",
        "14 switching 1 cycle 4 time scale 0.5 engine 0.495 pickups 0",
        "24 switched to 1: switching 0 engine time scale 0.495",
        "24 ui: close GameHud 0",
        "24 ui: create GameHud",
        "24 choice panel gone",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// --- Delete on rooms -------------------------------------------------------------------------

Room* MakeRoom(const char* name)
{
    return GameObject::New(NewString(name))->AddComponent<Room>();
}

void DeleteOnRooms(GameArena& arena)
{
    FakeServices fakes;
    SetBuild(false);
    DevConsole* console = MakeConsole();
    console->CheatsEnabled = true;
    // The statics are declared without a value and assigned below, so they are set afresh whenever
    // the scenario runs. An initialiser on a static local would run just the first time.
    static Room* first;
    static Room* second;
    first = MakeRoom("Room A");
    second = MakeRoom("Room B");
    arena.StepFrames(1);
    EntityRegistry::get_Instance()->CurrentRoom = first;
    for (int press = 1; press <= 4; ++press)
        Press(arena, {kDelete});
    EntityRegistry::get_Instance()->CurrentRoom = second;
    Press(arena, {kDelete});
    // The calls are recorded after all presses, so they share frame 11 and their order here is not
    // the order in time. The run's calls come first and the world's after them, which puts Room
    // B's completion ahead of the hit and the destruction that happened on Room A.
    for (const std::string& call : fakes.m_Run.m_Calls)
        GetGameTrace().Record(call);
    for (const std::string& call : fakes.m_World.m_Calls)
        GetGameTrace().Record(call);
    // Five presses suppress analytics five times, four on Room A and one on Room B. The press
    // count of 1 shows that it started again when the current room changed, so Room B's objects
    // are neither hit nor destroyed by its first press.
    Trace("presses %d on %s, suppressed %d", console->ClearPresses, Utf8(console->LastClearedRoom->get_name()).c_str(),
          fakes.m_Analytics.m_Suppressions);
}

TEST_F(CoreArenaTest, DeleteCompletesARoomThenHitsThenDestroysItsWorldObjectsAndCountsAnewOnAnotherRoom)
{
    const ArenaRun run = Run(&DeleteOnRooms);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "11 complete now Room A",
        "11 complete now Room A",
        "11 complete now Room A",
        "11 complete now Room A",
        "11 complete now Room B",
        "11 hit world objects Room A 1000 1",
        "11 destroy world objects Room A",
        "11 presses 1 on Room B, suppressed 5",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// --- Upgrade level keys at their limits ---------------------------------------------------------

void LevelKeys(GameArena& arena)
{
    FakeServices fakes;
    SetBuild(false);
    DevConsole* console = MakeConsole();
    MakeScreenLog();
    console->CheatsEnabled = true;
    arena.StepFrames(1);
    UpgradeSlotTable* slots = EntityRegistry::get_Instance()->GetPlayer()->get_UpgradeSlots();
    LeveledUpgrade* entry = Nuvra::Vorpex::New<LeveledUpgrade>();
    entry->id = NewString("lance");
    // The slot table is filled by hand with a single entry, so the level keys have just one
    // upgrade to work on and the trace can compare the current one with it by pointer.
    slots->entries = Nuvra::Vorpex::New<UpgradeSlotTable::EntryList>();
    slots->entries->Add(entry);
    struct Case
    {
        int32_t m_Level;
        int32_t m_Key;
    };
    // The two limits come first: plus at 3 must stay at 3 and minus at 1 must stay at 1. The pair
    // from level 2 shows that both keys do work in between, going to 3 and to 1; without it a dead
    // key would pass.
    const Case cases[] = {{3, kPadPlus}, {1, kPadMinus}, {2, kPadPlus}, {2, kPadMinus}};
    for (const Case& level : cases)
    {
        entry->level = level.m_Level;
        // Level and current entry are set again for each case, so no case depends on what the key
        // before it did. The trace then checks that the key left the same entry current.
        slots->current = entry;
        Press(arena, {level.m_Key});
        Trace("%d %s: %d, current %d, screen '%s'", level.m_Level, level.m_Key == kPadPlus ? "+" : "-", entry->level,
              slots->get_Current() == entry, LastScreenLine().c_str());
    }
}

TEST_F(CoreArenaTest, KeypadPlusAtLevelThreeAndMinusAtLevelOneKeepTheLevel)
{
    const ArenaRun run = Run(&LevelKeys);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "3 3 +: 3, current 1, screen 'Upgrade level 3'",
        "5 1 -: 1, current 1, screen 'Upgrade level 1'",
        "7 2 +: 3, current 1, screen 'Upgrade level 3'",
        "9 2 -: 1, current 1, screen 'Upgrade level 1'",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// --- A missing service ---------------------------------------------------------------------

void MissingService(GameArena& arena)
{
    FakeServices fakes;
    SetBuild(false);
    DevConsole* console = MakeConsole();
    console->CheatsEnabled = true;
    console->SpawnPanelOpen = true;
    arena.StepFrames(1);
    // Without a screen log, I raises after counting the cycle; the time
    // scale key of the same frame is skipped.
    Press(arena, {kI, kTwo});
    Trace("without screen log: cycle %d no death %d time scale %g", console->InvulnerabilityCycle, console->NoDeath,
          static_cast<double>(console->TimeScale));
    // The next frame starts again: Escape comes before I and still acts.
    Press(arena, {kEscape, kI});
    Trace("escape: panel %d cycle %d", console->SpawnPanelOpen, console->InvulnerabilityCycle);
    MakeScreenLog();
    // Key 2 is pressed by itself once the log exists. Its scale of 0.1 shows that it was the
    // exception raised by I, not the key, that kept the scale at 1 in the first press.
    Press(arena, {kTwo});
    Trace("with screen log: time scale %g", static_cast<double>(console->TimeScale));
}

TEST_F(CoreArenaTest, AMissingServiceSkipsTheRestOfThatFramesKeysOnly)
{
    const ArenaRun run = Run(&MissingService);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "3 without screen log: cycle 1 no death 0 time scale 1",
        "5 escape: panel 0 cycle 2",
        "7 with screen log: time scale 0.1",
    };
    EXPECT_EQ(run.m_Trace, expected);
    // One null-reference entry for each frame that met the missing log.
    const std::vector<std::string> log = ScenarioLog(run);
    ASSERT_EQ(log.size(), 2u) << ::testing::PrintToString(log);
    for (const std::string& line : log)
        EXPECT_NE(line.find("NullReferenceException"), std::string::npos) << line;
}

// --- Typed names ---------------------------------------------------------------------------

void TypedNames(GameArena& arena)
{
    FakeServices fakes;
    SetBuild(false);
    DevConsole* console = MakeConsole(true);
    console->CheatsEnabled = true;
    // The database notes the names it is asked for in PrefabNames, which is what the scenario
    // reads at the end. It must be in place before the keys are pressed.
    GameObject::New(NewString("Level Database"))->AddComponent<LevelDatabase>();
    // The spawn point is the ground under the mouse.
    GameObject::New(NewString("Input"))->AddComponent<InputController>();
    arena.StepFrames(1);
    struct Case
    {
        const char* m_Typed;
        int32_t m_Key;
    };
    // The keys differ in prefix and in fill. V asks under Enemies/, X does too and appends "_e",
    // so "3" becomes "003_e", and B asks under Enemies/Bosses/. The typed name is written straight
    // into SpawnName, without going through the panel.
    const Case cases[] = {{"7", kV}, {"12v2", kV}, {"4_b", kV}, {"v3", kV}, {"3", kX}, {"5v1", kB}, {"12", kB}};
    for (const Case& typed : cases)
    {
        console->SpawnName = NewString(typed.m_Typed);
        Press(arena, {typed.m_Key});
    }
    // Read once after the last key, so the seven names share the frame number 15: one opening
    // frame and seven presses of two frames. Their order is the order in which the keys asked.
    LevelDatabase::NameList* asked = LevelDatabase::get_Instance()->PrefabNames;
    for (int32_t i = 0; i < asked->GetCount(); ++i)
        Trace("asked %s", Utf8((*asked)[i]).c_str());
}

TEST_F(CoreArenaTest, TheSpawnKeysAskTheDatabaseForTheFilledNameUnderTheirPrefix)
{
    const ArenaRun run = Run(&TypedNames);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "15 asked Enemies/007",   "15 asked Enemies/012v2",  "15 asked Enemies/004_b", "15 asked Enemies/0v3",
        "15 asked Enemies/003_e", "15 asked Enemies/Bosses/005v1", "15 asked Enemies/Bosses/012",
    };
    EXPECT_EQ(run.m_Trace, expected);
    // No such prefab in the test content: each key's ask is said once,
    // naming the prefab and the console's object, instead of instantiating nothing
    // and raising.
    std::vector<std::string> said;
    // Keeps the first line of each log entry and drops what follows it. An entry without a line
    // break is kept whole, since find then returns npos and substr takes everything.
    for (const std::string& entry : ScenarioLog(run))
        said.push_back(entry.substr(0, entry.find('\n')));
    std::vector<std::string> named;
    // The first key goes down after one completed frame, so its message carries a 1. Each Press
    // adds two frames, which gives 1, 3, 5 and so on up to 13. The names must stand in the order
    // of the cases in TypedNames.
    int frame = 1;
    for (const char* prefab : {"Enemies/007", "Enemies/012v2", "Enemies/004_b", "Enemies/0v3", "Enemies/003_e",
                               "Enemies/Bosses/005v1", "Enemies/Bosses/012"})
    {
        named.push_back(std::to_string(frame) + " error No prefab \"" + prefab +
                        "\" in the content, asked by Game Manager");
        frame += 2;
    }
    EXPECT_EQ(said, named);
}

// --- The game's own scene ------------------------------------------------------------------

class DevConsoleContentTest : public GameContentArenaTest<DevConsoleContentTest>
{
public:
    // The base class takes this class as its template argument, so it can read the bundle's name
    // from here at compile time.
    static constexpr const char* kBundleName = "console-main";
};

void MainSceneConsole(GameArena& arena)
{
    FakeServices fakes;
    arena.StepFrames(1);
    DevConsole* console = DevConsole::get_Instance();
    // Without a console the scenario leaves one readable line and stops. The trace comparison then
    // fails with that text instead of the run ending on a null pointer.
    if (console == nullptr)
    {
        Trace("no console");
        return;
    }
    // The console comes from the scene, so these are the values stored in the content. The code of
    // 1029 is the number that the last of kUnlockCases arrives at, which ties that arithmetic to
    // the game's data.
    Trace("scene: debug build %d cheats %d time scale %g code %d", NuvraEngine::Debug::get_isDebugBuild(),
          console->CheatsEnabled, static_cast<double>(console->TimeScale), console->UnlockCode);
    // The game's data is a debug build: the unlock entry runs, then the keys.
    Press(arena, {kLeftShift, kC});
    // A press of its own, because the frame that turns cheats on does not run the debug keys.
    Press(arena, {kTwo});
    Trace("shift c: cheats %d, then 2: time scale %g", console->CheatsEnabled, static_cast<double>(console->TimeScale));
}

TEST_F(DevConsoleContentTest, TheMainScenesConsoleUnlocksOnShiftCAndRunsItsKeys)
{
    const ArenaRun run = Run(&MainSceneConsole);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "1 scene: debug build 1 cheats 0 time scale 1 code 1029",
        "5 shift c: cheats 1, then 2: time scale 0.1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
