// The alternative-mode floor state on the game's own content: the rooms it
// builds from a fixed definition (kinds, marks, tiers), level 1 whatever
// the stage, the missing definition that leaves the flow where it was, and
// the loading that waits for the tap unless the console hides the prompt.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Run/Definitions/AltModeFloorDefinition.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/UI/Panels/Flow/AltModeFloorState.h"
#include "Game/UI/Panels/Flow/InRunState.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;

class AltModeFloorTest : public GameContentArenaTest<AltModeFloorTest>
{
public:
    static constexpr const char* kBundleName = "alt-mode-floor-main";
};

// Cuts each trace line after its first space, so the text compares without what Trace puts in
// front. Further leading spaces survive, which is why the room lines keep their two blanks. A line
// without a space stays whole, because npos + 1 wraps to 0.
std::vector<std::string> Lines(const ArenaRun& run)
{
    std::vector<std::string> lines;
    for (const std::string& line : run.m_Trace)
        lines.push_back(line.substr(line.find(' ') + 1));
    return lines;
}

AltModeRoomEntry* Entry(int32_t kind, const char* name, int32_t value, int32_t value2, bool marked)
{
    AltModeRoomEntry* entry = Nuvra::Vorpex::New<AltModeRoomEntry>();
    // The seed follows from the value, so a room's seed tells which entry it came from: value 4
    // gives 504.
    entry->seed = 500 + value;
    entry->roomName = NewString(name);
    entry->roomKind = kind;
    entry->value = value;
    entry->value2 = value2;
    // Tier 2 and variant 1 differ from an unset 0 and from the 3 that floor kind 3 gives, so the
    // described room shows where its tier came from.
    entry->tier = 2;
    entry->variant = 1;
    entry->marked = marked;
    return entry;
}

// One room of each kind; the named one marked.
AltModeFloorDefinition* Definition(int32_t kind)
{
    auto* definition = NuvraEngine::ScriptableObject::CreateInstance<AltModeFloorDefinition>();
    definition->kind = kind;
    // The order of this list is the order expected in the built floor, p0 to p3. The four values
    // differ, hence the seeds do too, and only the second entry has a value2.
    definition->rooms->Add(Entry(0, "1HallA", 0, 0, true));
    definition->rooms->Add(Entry(1, "", 4, 7, false));
    definition->rooms->Add(Entry(2, "", 1, 0, false));
    definition->rooms->Add(Entry(3, "", 3, 0, false));
    return definition;
}

// Writes a room as one line of short fields, so a whole floor compares as strings. The kind
// parameter appears only when the room has one, the flags M, F and S only when set. The second
// entry of Definition (kind 1, value 4, value2 7) becomes "p1 c1 k4 t0 v0 s504 '4' '<null>' kp7".
std::string Describe(RoomData* room)
{
    std::string text = "p" + std::to_string(room->Index) + " c" + std::to_string(room->Category) + " k" +
                       std::to_string(room->Kind) + " t" + std::to_string(room->Tier) + " v" +
                       std::to_string(room->Variant) + " s" + std::to_string(room->Seed) + " '" +
                       Utf8(room->PrefabName) + "' '" + Utf8(room->PrefabPath) + "'";
    if (room->HasKindParam)
        text += " kp" + std::to_string(room->KindParam);
    text += room->IsMarked ? " M" : "";
    text += room->KindFlag ? " F" : "";
    text += room->SpecialFlag ? " S" : "";
    return text;
}

void BuildsRooms(GameArena& arena)
{
    arena.StepFrames(2);
    LevelDatabase* data = LevelDatabase::get_Instance();
    arena.Expect(data->get_AltModeDefinition() != nullptr, "the main scene's level database holds the fixed floor");
    // Kind 0 and 6 keep each room's own tier (a named room's from its
    // entry); 1..5 give every room theirs.
    for (const int32_t kind : {0, 6, 3})
    {
        data->AuthoredFloor = Definition(kind);
        // Asked with 4, the floor and the flow still both report level 1.
        AltModeFloorState* floor = AltModeFloorState::New(4);
        floor->BuildRooms();
        Trace("kind %d: level %d (flow %d), rows %d", kind, floor->Level, GameFlowController::get_CurrentLevel(),
              floor->RowCount);
        for (int32_t i = 0; i < floor->Rooms->GetCount(); ++i)
            Trace("  %s", Describe((*floor->Rooms)[i]).c_str());
    }
}

TEST_F(AltModeFloorTest, TheRoomsComeFromTheDefinitionInItsOrderOnLevelOneAndOnlyKindsOneToFiveSetTheirTier)
{
    const ArenaRun run = Run(&BuildsRooms);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
    // Shared by kinds 0 and 6. Only the named room takes tier 2 and variant 1 from its entry; the
    // other three stay at 0. Their value becomes the room's kind and its name, as in k4 and '4'.
    const std::vector<std::string> rooms = {
        "  p0 c0 k0 t2 v1 s500 '1HallA' 'Wave1HallA_1' M",
        "  p1 c1 k4 t0 v0 s504 '4' '<null>' kp7",
        "  p2 c2 k1 t0 v0 s501 '1' '<null>' F",
        "  p3 c3 k3 t0 v0 s503 '3' '<null>' S",
    };
    std::vector<std::string> expected;
    for (const int32_t kind : {0, 6})
    {
        expected.push_back("kind " + std::to_string(kind) + ": level 1 (flow 1), rows 3");
        expected.insert(expected.end(), rooms.begin(), rooms.end());
    }
    expected.push_back("kind 3: level 1 (flow 1), rows 3");
    // Under kind 3 only t and v change, and they do so in all four rooms: the named one goes from
    // t2 v1 to t3 v3. Seeds, names and flags match the list above.
    expected.push_back("  p0 c0 k0 t3 v3 s500 '1HallA' 'Wave1HallA_1' M");
    expected.push_back("  p1 c1 k4 t3 v3 s504 '4' '<null>' kp7");
    expected.push_back("  p2 c2 k1 t3 v3 s501 '1' '<null>' F");
    expected.push_back("  p3 c3 k3 t3 v3 s503 '3' '<null>' S");
    EXPECT_EQ(Lines(run), expected);
}

void MissingDefinition(GameArena& arena)
{
    arena.StepFrames(2);
    arena.PlayRunStart();
    arena.StepFrames(240);
    GameFlowController* flow = GameFlowController::get_Instance();
    GameState* before = flow->get_CurrentState();
    // Level 2 is unlike the level 1 that a built floor leaves in the flow, so "level kept 2" shows
    // that nothing was built.
    GameFlowController::set_CurrentLevel(2);
    flow->set_GameMode(1);
    LevelDatabase::get_Instance()->AuthoredFloor = nullptr;
    // Stays empty when nothing is raised, which then shows in the trace as raised ''.
    std::string message;
    try
    {
        InRunState::GoToNextFloor();
    }
    catch (const Nuvra::Vorpex::ManagedException& raised)
    {
        message = Utf8(raised.GetException()->GetMessage());
    }
    Trace("raised '%s'; state kept %d, level kept %d", message.c_str(), flow->get_CurrentState() == before,
          GameFlowController::get_CurrentLevel());
    // Room building asks again, on a state that lost its definition.
    LevelDatabase::get_Instance()->AuthoredFloor = Definition(0);
    AltModeFloorState* floor = AltModeFloorState::New(1);
    // The state is made with a definition and loses it here, so this time the exception has to
    // come from BuildRooms and not from making the state.
    floor->definition = nullptr;
    message.clear();
    try
    {
        floor->BuildRooms();
    }
    catch (const Nuvra::Vorpex::ManagedException& raised)
    {
        message = Utf8(raised.GetException()->GetMessage());
    }
    Trace("building raised '%s'", message.c_str());
    flow->set_GameMode(0);
}

TEST_F(AltModeFloorTest, WithoutADefinitionTheStateIsNeverMadeAndTheFlowStaysWhereItWas)
{
    const ArenaRun run = Run(&MissingDefinition);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::string message = AltModeFloorState::kMissingDefinition;
    const std::vector<std::string> expected = {"raised '" + message + "'; state kept 1, level kept 2",
                                               "building raised '" + message + "'"};
    EXPECT_EQ(Lines(run), expected);
}

// Static because the log callback is a plain function and has no other place to put its lines.
std::vector<std::string> s_FlowLines;

void KeepFlowLine(const char* message, const char*, Nuvra::LogType, bool)
{
    // A null message becomes an empty text, as a std::string must not be built from null.
    const std::string text = message != nullptr ? message : "";
    // Searching backwards from position 0 tests for the prefix alone; a line with these words
    // further in is not kept.
    for (const char* kept : {"Flow state:", "Level builder:"})
        if (text.rfind(kept, 0) == 0)
            s_FlowLines.push_back(text);
}

bool IntroOpen() { return NuvraEngine::Object::op_Implicit(NuvraEngine::GameObject::Find(NewString("Panel_FloorIntro"))); }

void WaitsForTheTap(GameArena& arena)
{
    arena.StepFrames(2);
    arena.PlayRunStart();
    arena.StepFrames(240);
    DevConsole* console = DevConsole::get_Instance();
    // With both flags off the prompt has to wait for a tap. One of them is turned on later, while
    // the same loading is still waiting.
    console->InstantUi = false;
    console->SkipTransitions = false;
    GameFlowController* flow = GameFlowController::get_Instance();
    flow->set_GameMode(1);
    GameFlowController::set_StageIndex(2);
    s_FlowLines.clear();
    Nuvra::GetGlobalCallbacks().m_LogMessage.Register(&KeepFlowLine);
    // The game content's own definition, as the tutorial reaches it.
    InRunState::GoToNextFloor();
    arena.StepFrames(600);
    Trace("no tap: intro open %d, level %d", IntroOpen(), GameFlowController::get_CurrentLevel());
    console->SkipTransitions = true;
    arena.StepFrames(30);
    Nuvra::GetGlobalCallbacks().m_LogMessage.Unregister(&KeepFlowLine);
    Trace("hidden by the console: intro open %d", IntroOpen());
    for (const std::string& line : s_FlowLines)
        Trace("%s", line.c_str());
    console->SkipTransitions = false;
    flow->set_GameMode(0);
}

TEST_F(AltModeFloorTest, ItsLoadingWaitsForTheTapForEverUnlessAConsoleHideFlagIsSet)
{
    const ArenaRun run = Run(&WaitsForTheTap);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    std::vector<std::string> errors;
    for (const std::string& line : ErrorsAfterStartUp(run))
        if (line.find("dynamic font") == std::string::npos)
            errors.push_back(line);
    EXPECT_EQ(errors, std::vector<std::string>{});
    // The exact list also says that the flow entered one state and built one floor through both
    // waits. Stage index 2 still gives level 1, and the 6 rooms come from the game's own
    // definition, not from the four entries of Definition.
    const std::vector<std::string> expected = {
        "no tap: intro open 1, level 1",
        "hidden by the console: intro open 0",
        "Flow state: AltFloor (kind 1)",
        "Level builder: 6 rooms built, 10 obstacles",
    };
    EXPECT_EQ(Lines(run), expected);
}
} // namespace
} // namespace Game::Testing
