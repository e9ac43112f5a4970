#include "Game/World/Rooms/SpecialRoomSchedule.h"

#include "Game/Combat/Util/ChanceUtil.h"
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
} // namespace

void SpecialRoomSchedule::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    scheduleEnabled = true;
    levelHasSpecial = Nuvra::Vorpex::NewArray<bool>(kLevelCount);
}

void SpecialRoomSchedule::Awake()
{
    Instance = this;
}

void SpecialRoomSchedule::OnDestroy()
{
    if (Instance == this)
        Instance = nullptr;
}

bool SpecialRoomSchedule::HasSpecialRoom(int32_t level)
{
    if (!scheduleEnabled)
        return false;
    if (everyLevel)
        return true;
    if (level < 1 || level > kLevelCount || levelHasSpecial == nullptr || level > levelHasSpecial->GetLength())
        return false;
    return (*levelHasSpecial)[level - 1];
}

int32_t SpecialRoomSchedule::PickSpecialKind(bool restricted, System::ArrayOf<int32_t>* excluded)
{
    LevelDatabase::IntList* weights = NuvraEngine::Obj<LevelDatabase>(LevelDatabase::get_Instance())->GetExtraWeightsB();
    LevelDatabase::IntArray* table = Nuvra::Vorpex::NewArray<int32_t>(weights->GetCount());
    for (int32_t i = 0; i < weights->GetCount(); ++i)
        (*table)[i] = (*weights)[i];
    // A table too short for the zeroed entry is a content fault: the list's
    // own index error.
    const int32_t zeroed = restricted ? kRestrictedCode : kUnrestrictedCode;
    if (zeroed >= table->GetLength())
        Nuvra::Vorpex::RaiseListIndexOutOfRange();
    (*table)[zeroed] = 0;
    if (excluded != nullptr)
        for (int32_t i = 0; i < excluded->GetLength(); ++i)
            if ((*excluded)[i] >= 0 && (*excluded)[i] < table->GetLength())
                (*table)[(*excluded)[i]] = 0;
    return ChanceUtil::PickWeightedIndex(table);
}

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
} // namespace Game

VORPEX_BEGIN_CLASS(Game::SpecialRoomSchedule, "Game", "SpecialRoomSchedule", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(scheduleEnabled, kFieldPublic)
    VORPEX_FIELD(everyLevel, kFieldPublic)
    VORPEX_FIELD(logChanges, kFieldPublic)
    VORPEX_FIELD(levelHasSpecial, kFieldPublic)
    VORPEX_FIELD(Instance, kFieldPrivate | kFieldStatic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(HasSpecialRoom)
    VORPEX_METHOD(PickSpecialKind)
    VORPEX_METHOD(MarkEnemyGroupRoom)
    VORPEX_METHOD(MarkSpecialRoom)
    VORPEX_METHOD(MarkPrefabRoom)
VORPEX_END_CLASS()
