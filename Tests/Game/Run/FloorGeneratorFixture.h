#pragma once
// What the floor generator's tests share: floors made in the game's main
// scene on its own tables, the difficulty and the tables set for a case,
// the completed-floor statistic answered by a stand-in, and one text per
// room and per floor that says everything the generator decides.
//
//   UseDifficulty(2);
//   RunGenerator* floor = MakeFloor(3);
//   floor->Generate();
//   Trace("%s", DescribeFloor(floor).c_str());

#include "Game/Run/Generation/RunGenerator.h"
#include "Game/Run/LevelDatabase.h"
#include "Tests/Game/Core/CoreArena.h"

#include <map>
#include <string>
#include <vector>

namespace Game::Testing
{
// The flow controller's difficulty (0 through a game mode other than 0)
// and the tables loaded for it.
void UseDifficulty(int32_t difficulty);
RunGenerator* MakeFloor(int32_t level);
// A table of int rows, as the loader makes them.
LevelDatabase::RowList* Rows(const std::vector<std::vector<int32_t>>& rows);
// Hand-made records at the positions, all unassigned.
void LayOut(RunGenerator* floor, const std::vector<int32_t>& positions);

// "p<index> c<category> k<kind> t<tier> v<variant>", then what else is set:
// kp<param>, pk<pending kind>, m<modifier kind>, l<floor level> and the
// flags (M exit, X extra content, F kind flag, S special, C planner mark,
// D event, E extra room A, R prefab).
std::string DescribeRoom(RoomData* room);
// "rows <n>:" and every room in Rooms order.
std::string DescribeFloor(RunGenerator* floor);

// The statistic of the level's completed floors.
std::string FloorsCompletedKey(int32_t level);

// Answers the progress statistics from a map (0 for any other id) while it
// lives; everything else as the recording fake does.
struct StatAnswers : FakeProgression
{
    StatAnswers();
    ~StatAnswers();
    int32_t GetStatValue(System::String* id, int32_t category, int32_t character) override;
    std::map<std::string, int32_t> m_Values;
    ProgressionServices* m_Previous;
};
} // namespace Game::Testing
