/*
 * Draws, once per re-roll, how many of six levels get a special room and which ones, and keeps the
 * result as one flag per level. Later queries read those flags, while the kind of room is a
 * separate weighted draw made at each request. Every draw works on a copy of the level database's
 * weights, where a zeroed entry takes a choice out. The marking methods share one helper that sets
 * the room's flag, and scheduleEnabled turns off both the level query and the marking.
 */
#include "Game/World/Rooms/SpecialRoomSchedule.h"

#include "Game/Combat/Util/ChanceUtil.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Core/Support/Checked.h"
#include "Game/World/Rooms/EnemyGroupEntry.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Rooms/RoomData.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
constexpr int32_t kRestrictedCode = 6;
constexpr int32_t kUnrestrictedCode = 5;
constexpr int32_t kEnemyGroupRoomKind = 14;
constexpr int32_t kPrefabRoomKind = 7;

// Returns a fresh array on each call, because callers zero entries in it; writing to the
// database's own list would carry those zeros into later draws.
LevelDatabase::IntArray* CopyOf(LevelDatabase::IntList* weights)
{
    LevelDatabase::IntArray* table = Nuvra::Vorpex::NewArray<int32_t>(weights->GetCount());
    for (int32_t i = 0; i < weights->GetCount(); ++i)
        (*table)[i] = (*weights)[i];
    return table;
}
} // namespace

void SpecialRoomSchedule::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    scheduleEnabled = true;
    enemyGroups = Nuvra::Vorpex::New<System::Collections::Generic::List<EnemyGroupEntry*>>();
    levelHasSpecial = Nuvra::Vorpex::NewArray<bool>(kLevelCount);
}

void SpecialRoomSchedule::Awake()
{
    Instance = this;
}

void SpecialRoomSchedule::OnDestroy()
{
    // Clears the pointer only if it still refers to this object: when a newer schedule has woken
    // meanwhile, destroying the older one must not drop it.
    if (Instance == this)
        Instance = nullptr;
}

void SpecialRoomSchedule::Reroll()
{
    // Returns before any draw, so the count and flags of the previous roll stay in place;
    // HasSpecialRoom hides them by testing scheduleEnabled first.
    if (Checked(GameFlowController::get_Instance())->get_Difficulty() == 0)
    {
        scheduleEnabled = false;
        return;
    }
    if (!scheduleEnabled)
        return;
    LevelDatabase* data = Checked(LevelDatabase::get_Instance());
    // The picked index is itself the count: index 2 means two levels get a special room.
    specialLevelCount = ChanceUtil::PickWeightedIndex(CopyOf(data->GetCountWeightsB()));
    // Content may store a shorter array; the schedule always covers six levels.
    if (levelHasSpecial == nullptr || levelHasSpecial->GetLength() != kLevelCount)
        levelHasSpecial = Nuvra::Vorpex::NewArray<bool>(kLevelCount);
    for (int32_t i = 0; i < kLevelCount; ++i)
        (*levelHasSpecial)[i] = false;
    // With six or more, every level is flagged and no level draw is needed.
    if (specialLevelCount >= kLevelCount)
    {
        for (int32_t i = 0; i < kLevelCount; ++i)
            (*levelHasSpecial)[i] = true;
        return;
    }
    // A drawn level's weight drops to 0, so no level is drawn twice.
    LevelDatabase::IntArray* levelWeights = CopyOf(data->GetEntryWeightsB());
    for (int32_t n = 0; n < specialLevelCount; ++n)
    {
        const int32_t level = ChanceUtil::PickWeightedIndex(levelWeights);
        if (level < levelWeights->GetLength())
            (*levelWeights)[level] = 0;
        // A table longer than the six levels must not write past the flags.
        if (level < kLevelCount)
            (*levelHasSpecial)[level] = true;
    }
}

bool SpecialRoomSchedule::HasSpecialRoom(int32_t level)
{
    if (!scheduleEnabled)
        return false;
    if (everyLevel)
        return true;
    // Levels count from 1 and flags from 0: level 6 reads flag 5, level 7 is refused. The length
    // test covers a shorter stored array that no re-roll has replaced yet.
    if (level < 1 || level > kLevelCount || levelHasSpecial == nullptr || level > levelHasSpecial->GetLength())
        return false;
    return (*levelHasSpecial)[level - 1];
}

int32_t SpecialRoomSchedule::PickSpecialKind(bool restricted, System::ArrayOf<int32_t>* excluded)
{
    LevelDatabase::IntArray* table = CopyOf(Checked(LevelDatabase::get_Instance())->GetExtraWeightsB());
    // A table too short for the zeroed entry is a content fault: the list's
    // own index error.
    const int32_t zeroed = restricted ? kRestrictedCode : kUnrestrictedCode;
    if (zeroed >= table->GetLength())
        Nuvra::Vorpex::RaiseListIndexOutOfRange();
    (*table)[zeroed] = 0;
    // Null excludes nothing, and codes outside the table are skipped instead of raising an error.
    if (excluded != nullptr)
        for (int32_t i = 0; i < excluded->GetLength(); ++i)
            if ((*excluded)[i] >= 0 && (*excluded)[i] < table->GetLength())
                (*table)[(*excluded)[i]] = 0;
    return ChanceUtil::PickWeightedIndex(table);
}

// The result tells callers whether to set the room's kind too. While switched off it returns
// before the null test, so the room is neither examined nor changed.
bool SpecialRoomSchedule::Mark(RoomData* room, const char* line)
{
    if (!scheduleEnabled)
        return false;
    if (room == nullptr)
        NuvraEngine::RaiseNullObjReference();
    room->CardStateD = true;
    if (logChanges)
        NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(line));
    return true;
}

void SpecialRoomSchedule::MarkEnemyGroupRoom(RoomData* room)
{
    if (Mark(room, "Special rooms: enemy-group room marked"))
        room->Kind = kEnemyGroupRoomKind;
}

void SpecialRoomSchedule::MarkSpecialRoom(RoomData* room)
{
    Mark(room, "Special rooms: special room marked");
}

void SpecialRoomSchedule::MarkPrefabRoom(RoomData* room)
{
    if (Mark(room, "Special rooms: prefab room marked"))
        room->Kind = kPrefabRoomKind;
}

System::String* SpecialRoomSchedule::GetEnemyGroupName()
{
    if (enemyGroups == nullptr || enemyGroups->GetCount() == 0)
    {
        NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString("Special rooms: no enemy group is listed"));
        return nullptr;
    }
    // Level 0 (no run level) reads the first entry like a level past the list.
    const int32_t index = GameFlowController::get_CurrentLevel() - 1;
    // With two entries, level 2 gives index 1 and reads the second; level 3 gives index 2, which
    // is past the end, and reads entry 0.
    EnemyGroupEntry* entry = (*enemyGroups)[index >= 0 && index < enemyGroups->GetCount() ? index : 0];
    return Checked(entry)->groupName;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::SpecialRoomSchedule, "Game", "SpecialRoomSchedule", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(scheduleEnabled, kFieldPublic)
    VORPEX_FIELD(everyLevel, kFieldPublic)
    VORPEX_FIELD(logChanges, kFieldPublic)
    VORPEX_FIELD(enemyGroups, kFieldPublic)
    VORPEX_FIELD(specialLevelCount, kFieldPublic)
    VORPEX_FIELD(levelHasSpecial, kFieldPublic)
    VORPEX_FIELD(Instance, kFieldPrivate | kFieldStatic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(Reroll)
    VORPEX_METHOD(HasSpecialRoom)
    VORPEX_METHOD(PickSpecialKind)
    VORPEX_METHOD(MarkEnemyGroupRoom)
    VORPEX_METHOD(MarkSpecialRoom)
    VORPEX_METHOD(MarkPrefabRoom)
    VORPEX_METHOD(GetEnemyGroupName)
VORPEX_END_CLASS()
