#include "Game/UI/Manager/ExtraRoomPlanner.h"

#include "Game/Core/Support/Checked.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/Run/Shop/ShopStockEntry.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
bool Planned(bool enabled, bool everyLevel, System::ArrayOf<bool>* levels, int32_t level)
{
    if (!enabled)
        return false;
    if (everyLevel)
        return true;
    if (levels == nullptr || level < 1 || level > levels->GetLength())
        return false;
    return (*levels)[level - 1];
}
} // namespace

void ExtraRoomPlanner::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    plannerEnabled = true;
    levelsA = Nuvra::Vorpex::NewArray<bool>(kLevelCount);
    levelsB = Nuvra::Vorpex::NewArray<bool>(kLevelCount);
    shopStock = Nuvra::Vorpex::New<System::Collections::Generic::List<ShopStockDefinition*>>();
    shopRarities = Nuvra::Vorpex::New<System::Collections::Generic::List<ShopRarityRow*>>();
}

void ExtraRoomPlanner::Awake()
{
    Instance = this;
}

void ExtraRoomPlanner::OnDestroy()
{
    if (Instance == this)
        Instance = nullptr;
}

bool ExtraRoomPlanner::HasExtraRoomA(int32_t level)
{
    return plannerEnabled && Planned(roomAEnabled, everyLevelA, levelsA, level);
}

bool ExtraRoomPlanner::HasExtraRoomB(int32_t level)
{
    return plannerEnabled && Planned(roomBEnabled, everyLevelB, levelsB, level);
}

int32_t ExtraRoomPlanner::CountExtraRooms(int32_t level)
{
    return (HasExtraRoomA(level) ? 1 : 0) + (HasExtraRoomB(level) ? 1 : 0);
}

void ExtraRoomPlanner::MakeExtraRoomA(RoomData* room)
{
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
}
} // namespace Game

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
    VORPEX_FIELD(Instance, kFieldPrivate | kFieldStatic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(HasExtraRoomA)
    VORPEX_METHOD(HasExtraRoomB)
    VORPEX_METHOD(CountExtraRooms)
    VORPEX_METHOD(MakeExtraRoomA)
    VORPEX_METHOD(MakeExtraRoomB)
VORPEX_END_CLASS()
