/*
 * Plans which floors of a run get the two extra rooms, answers questions about that plan and turns
 * room records into those rooms. Schedule fills levelsA and the two counts, and has to run before
 * HasExtraRoomA can reflect a newly drawn plan. Room A's floors are drawn at random from weight
 * tables, while room B's are read from the entries in levelsB and take no draw. Levels are
 * numbered from 1 and the arrays from 0, so lookups subtract one. Turning plannerEnabled off stops
 * the planning, the answers and the room changes alike.
 */
#include "Game/UI/Manager/ExtraRoomPlanner.h"

#include "Game/Combat/Util/ChanceUtil.h"
#include "Game/Core/Support/Checked.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/Run/Shop/ShopStockEntry.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <vector>

namespace Game
{
namespace
{
// The switches are tested before the array, so with everyLevel set even a null array or an
// out-of-range level gives true.
bool Planned(bool enabled, bool everyLevel, System::ArrayOf<bool>* levels, int32_t level)
{
    if (!enabled)
        return false;
    if (everyLevel)
        return true;
    if (levels == nullptr || level < 1 || level > levels->GetLength())
        return false;
    // Level 3 reads index 2; the range test above keeps level 0 and level 7 of a six-floor plan
    // from reading outside the array.
    return (*levels)[level - 1];
}

// A managed copy of one of the level database's tables: the draws change
// their weights, never the table's.
System::ArrayOf<int32_t>* Copy(const std::vector<int32_t>& weights)
{
    System::ArrayOf<int32_t>* table = Nuvra::Vorpex::NewArray<int32_t>(static_cast<int32_t>(weights.size()));
    for (size_t index = 0; index < weights.size(); ++index)
        (*table)[static_cast<int32_t>(index)] = weights[index];
    return table;
}

// A missing flow controller counts as the easiest difficulty, so nothing is planned without one.
bool OnEasiestDifficulty()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    return !NuvraEngine::Obj<GameFlowController>(flow) || flow->get_Difficulty() == 0;
}
} // namespace

void ExtraRoomPlanner::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    plannerEnabled = true;
    roomAEnabled = true;
    roomBEnabled = true;
    levelsA = Nuvra::Vorpex::NewArray<bool>(kLevelCount);
    levelsB = Nuvra::Vorpex::New<System::Collections::Generic::List<ExtraFloorEntry*>>();
    shopStock = Nuvra::Vorpex::New<System::Collections::Generic::List<ShopStockDefinition*>>();
    shopRarities = Nuvra::Vorpex::New<System::Collections::Generic::List<ShopRarityRow*>>();
}

void ExtraRoomPlanner::Awake()
{
    Instance = this;
}

void ExtraRoomPlanner::OnDestroy()
{
    // Tested first because a newer planner may already have taken the place; destroying the older
    // one must not clear it.
    if (Instance == this)
        Instance = nullptr;
}

void ExtraRoomPlanner::Schedule()
{
    ScheduleExtraA();
    CountExtraB();
}

void ExtraRoomPlanner::ScheduleExtraA()
{
    if (OnEasiestDifficulty() || !plannerEnabled || !roomAEnabled)
        return;
    // The drawn index is itself the number of floors: landing on index 2 means two floors get room
    // A.
    extraACount = ChanceUtil::PickWeightedIndex(Copy(LevelDatabase::GetExtraCountWeights()));
    // Content may store a shorter array; the plan always covers six floors.
    if (levelsA == nullptr || levelsA->GetLength() != kLevelCount)
        levelsA = Nuvra::Vorpex::NewArray<bool>(kLevelCount);
    // Clears flags left by an earlier run or stored with the content, since the code below only
    // ever sets flags to true.
    for (int32_t i = 0; i < kLevelCount; ++i)
        (*levelsA)[i] = false;
    // Working on a copy matters here: the loop below zeroes weights, and doing that to the
    // database's table would carry over into later runs.
    System::ArrayOf<int32_t>* weights = Copy(LevelDatabase::GetExtraFloorWeights());
    // Five or more: every floor but the last, which holds the run's end.
    if (extraACount > kLevelCount - 2)
    {
        for (int32_t i = 0; i < kLevelCount - 1; ++i)
            (*levelsA)[i] = true;
        return;
    }
    // A drawn floor's weight drops to 0, so it is not drawn again; once the
    // weights run out the draw logs and lands on floor 1.
    for (int32_t n = 0; n < extraACount; ++n)
    {
        // A zero-based floor: a draw of 2 sets the flag that HasExtraRoomA(3) reads.
        const int32_t floor = ChanceUtil::PickWeightedIndex(weights);
        // With an empty table the fallback index 0 is not below the length 0, so nothing is
        // written to it.
        if (floor < weights->GetLength())
            (*weights)[floor] = 0;
        // A table longer than the six floors must not write past the plan.
        if (floor < kLevelCount)
            (*levelsA)[floor] = true;
    }
}

void ExtraRoomPlanner::CountExtraB()
{
    if (OnEasiestDifficulty() || !plannerEnabled || !roomBEnabled)
        return;
    extraBCount = 0;
    // A null list counts as 0 and null entries are passed over, so incomplete content does not
    // stop the count.
    for (int32_t i = 0; levelsB != nullptr && i < levelsB->GetCount(); ++i)
        if (ExtraFloorEntry* entry = (*levelsB)[i]; entry != nullptr && entry->hasExtra)
            ++extraBCount;
}

bool ExtraRoomPlanner::HasExtraRoomA(int32_t level)
{
    return plannerEnabled && Planned(roomAEnabled, everyLevelA, levelsA, level);
}

bool ExtraRoomPlanner::HasExtraRoomB(int32_t level)
{
    if (!plannerEnabled || !roomBEnabled)
        return false;
    // Answers before the list is touched, so with this switch on the list may be empty or short.
    if (everyLevelB)
        return true;
    // Level 4 reads entry 3. Unlike room A's lookup there is no range test here, so the list needs
    // an entry for every level asked about.
    ExtraFloorEntry* entry = (*Checked(levelsB))[level - 1];
    return Checked(entry)->hasExtra;
}

int32_t ExtraRoomPlanner::CountExtraRooms(int32_t level)
{
    // The two plans are independent, so one floor can hold both rooms and give 2. A list too short
    // for room B raises from here as well.
    return (HasExtraRoomA(level) ? 1 : 0) + (HasExtraRoomB(level) ? 1 : 0);
}

void ExtraRoomPlanner::MakeExtraRoomA(RoomData* room)
{
    // While the planner is off the record is left untouched, and a null room is not even checked.
    if (!plannerEnabled)
        return;
    Checked(room);
    room->CardStateE = true;
    room->Category = 8;
    room->Kind = 15;
    if (logRooms)
        NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString("Extra rooms: room A made"));
}

void ExtraRoomPlanner::MakeExtraRoomB(RoomData* room)
{
    if (!plannerEnabled)
        return;
    Checked(room);
    room->KindFlag = true;
    room->Category = 6;
    room->Kind = 6;
    if (logRooms)
        NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString("Extra rooms: room B made"));
}
} // namespace Game

// Marked serializable because the planner's public levelsB field holds these entries as part of
// its content.
VORPEX_BEGIN_CLASS(Game::ExtraFloorEntry, "Game", "ExtraFloorEntry", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(hasExtra, kFieldPublic)
    VORPEX_FIELD(upgradeLevel, kFieldPublic)
    VORPEX_FIELD(upgradeLevelHard, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ExtraRoomPlanner, "Game", "ExtraRoomPlanner", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(plannerEnabled, kFieldPublic)
    VORPEX_FIELD(logRooms, kFieldPublic)
    VORPEX_FIELD(roomAEnabled, kFieldPublic)
    VORPEX_FIELD(everyLevelA, kFieldPublic)
    VORPEX_FIELD(levelsA, kFieldPublic)
    VORPEX_FIELD(roomBEnabled, kFieldPublic)
    VORPEX_FIELD(everyLevelB, kFieldPublic)
    VORPEX_FIELD(levelsB, kFieldPublic)
    VORPEX_FIELD(shopStock, kFieldPublic)
    VORPEX_FIELD(shopRarities, kFieldPublic)
    VORPEX_FIELD(extraACount, kFieldPublic)
    VORPEX_FIELD(extraBCount, kFieldPublic)
    VORPEX_FIELD(Instance, kFieldPrivate | kFieldStatic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(HasExtraRoomA)
    VORPEX_METHOD(HasExtraRoomB)
    VORPEX_METHOD(Schedule)
    VORPEX_METHOD(ScheduleExtraA)
    VORPEX_METHOD(CountExtraB)
    VORPEX_METHOD(TotalExtras)
    VORPEX_METHOD(CountExtraRooms)
    VORPEX_METHOD(MakeExtraRoomA)
    VORPEX_METHOD(MakeExtraRoomB)
VORPEX_END_CLASS()
