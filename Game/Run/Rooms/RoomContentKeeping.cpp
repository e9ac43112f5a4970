// What a room keeps of its contents in its record: a snapshot for the save
// store while the player is in it, the kept lists turned back into objects
// when it becomes active again, and the stash when the floor state leaves
// it, where coins become money at once and other drops are kept (in a
// combat room moved onto the floor around the entry anchor).

#include "Game/Run/Room.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Progression/PickupSpawner.h"
#include "Game/Progression/Pickups/Drop.h"
#include "Game/Progression/Pickups/ItemPickup.h"
#include "Game/Progression/Pickups/MoneyDrop.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Rooms/RoomContentLabels.h"
#include "Game/Run/Rooms/RoomContents.h"
#include "Game/Run/Rooms/RoomNeighbours.h"
#include "Game/World/Pool/EffectSpawner.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <vector>

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

namespace
{
Vector3 Turned(Vector3 offset)
{
    return NuvraEngine::Quaternion::Euler(0.0f, Room::kTurnDegrees, 0.0f) * offset;
}

bool IsMoney(Drop* drop)
{
    return drop->GetScriptingClass()->DerivesFrom(MoneyDrop::VorpexClass());
}

// A coin cashed in goes back to its pool at once, as a collected one does.
void ReturnCoin(Drop* coin)
{
    GameObject* object = coin->get_gameObject();
    if (EntityRegistry* registry = EntityRegistry::get_Instance(); Obj<EntityRegistry>(registry))
        registry->RemoveDrop(object);
    EffectSpawner* pool = EffectSpawner::get_Instance();
    if (coin->IsPooled && Obj<EffectSpawner>(pool))
        pool->DespawnDrop(object, true);
    else
        NuvraEngine::Object::Destroy(object);
}
// The live spawner's pickup (null from the progression services' form).
GameObject* SpawnKeptItem(int32_t kind, bool locked, Vector3 at)
{
    PickupSpawner* spawner = PickupSpawner::get_Instance();
    if (Obj<PickupSpawner>(spawner))
        return spawner->SpawnItemPickup(kind, !locked, locked, at.x, at.y, at.z);
    PickupSpawner::SpawnItemPickup(kind, !locked, locked, at);
    return nullptr;
}
} // namespace

bool Room::IsOnFloor(Vector3 point)
{
    const int32_t mask = (1 << GameUtil::get_Layer7()) | (1 << GameUtil::get_Layer9());
    NuvraEngine::RaycastHit hit;
    if (!NuvraEngine::Physics::Raycast(point + Vector3(0.0f, kProbeHeight, 0.0f), Vector3(0.0f, -1.0f, 0.0f), hit,
                                       kProbeLength, mask))
        return false;
    NuvraEngine::Collider* collider = hit.get_collider();
    return Obj<NuvraEngine::Collider>(collider) && collider->CompareTag(Nuvra::Vorpex::NewString(kFloorTag));
}

Vector3 Room::FindRestorePosition(Vector3 anchor, int32_t& budget)
{
    if (budget < 1)
        return anchor;
    Vector3 candidate = anchor;
    bool found = false;
    while (!found && budget > 0)
    {
        candidate = anchor + restoreOffset;
        found = IsOnFloor(candidate);
        restoreOffset = Turned(restoreOffset) * kRestoreGrowth;
        --budget;
    }
    // The try that uses up the budget never counts, even when it passed.
    return budget > 0 ? candidate : anchor;
}

void Room::RestoreContents()
{
    if (data == nullptr)
        return;
    data->HasStash = false;
    if (data->ItemRecords->GetCount() == 0 && data->DropRecords->GetCount() == 0)
        return;
    EntityRegistry* registry = EntityRegistry::get_Instance();
    const bool hasRegistry = NuvraEngine::Object::op_Implicit(registry);
    Room* previous = hasRegistry ? registry->get_CurrentRoom() : nullptr;
    if (hasRegistry)
        registry->set_CurrentRoom(this);

    NuvraEngine::Transform* itemAnchor = FindItemAnchor();
    const bool exact = itemAnchor != nullptr;
    NuvraEngine::Transform* anchor = exact ? itemAnchor : FindEntryAnchor();
    // A layout without anchors puts everything at the room's own origin.
    const Vector3 at = anchor != nullptr ? anchor->get_position() : get_transform()->get_position();
    int32_t budget = exact ? 0 : kRestoreBudget;
    restoreOffset = Vector3(kFirstOffset, 0.0f, 0.0f);

    for (int32_t i = 0; i < data->ItemRecords->GetCount(); ++i)
    {
        RoomItemRecord* item = (*data->ItemRecords)[i];
        const Vector3 position = FindRestorePosition(at, budget);
        GameObject* pickup = SpawnKeptItem(item->id, item->locked, position);
        if (i == 0 && data->ExtraContent && Obj<GameObject>(pickup))
        {
            ItemPickup* chest = pickup->GetComponent<ItemPickup>();
            if (Obj<ItemPickup>(chest))
                chest->AddContent(kBonusContent);
        }
    }
    for (int32_t i = 0; i < data->DropRecords->GetCount(); ++i)
    {
        RoomDropRecord* drop = (*data->DropRecords)[i];
        int32_t tries = exact ? 1 : budget;
        const Vector3 position = FindRestorePosition(at, tries);
        if (!exact)
            budget = tries;
        PickupSpawner::SpawnDrop(drop->id, drop->amount, kPayOutBudget, 0, 1, position);
    }
    if (hasRegistry)
        registry->set_CurrentRoom(previous);
}

void Room::MarkLabel(System::String* label)
{
    RoomContentLabels::Apply(data, label);
}

void Room::RecordContents()
{
    if (data == nullptr)
        return;
    data->ClearContents();
    auto* items = GetComponentsInChildren<ItemPickup>();
    const int32_t itemCount = items != nullptr ? items->GetLength() : 0;
    for (int32_t i = 0; i < itemCount; ++i)
        data->ItemRecords->Add(RoomItemRecord::New((*items)[i]->ItemKind, (*items)[i]->IsLocked));
    data->ContentFlag13 = itemCount > 0;
    auto* drops = GetComponentsInChildren<Drop>();
    for (int32_t i = 0; drops != nullptr && i < drops->GetLength(); ++i)
    {
        Drop* drop = (*drops)[i];
        if (IsMoney(drop) || GetRoomNeighbours().IsChargeDrop(drop))
            continue;
        if (drop->SaveWithRoom)
            data->DropRecords->Add(RoomDropRecord::New(drop->DropKind, drop->Amount));
        MarkLabel(drop->Label);
    }
}

void Room::StashContents()
{
    if (data == nullptr)
        return;
    data->ClearContents();
    if (data->IsPending)
        data->WasPending = true;
    data->IsPending = false;
    data->HasModifier = false;
    data->IsMarked = data->IsMarked || data->WasMarked;
    NuvraEngine::Transform* entry = FindEntryAnchor();
    if (entry == nullptr)
        return;
    const Vector3 anchor = entry->get_position();

    // The chests that are not opening are kept once the drops are handled.
    std::vector<std::pair<int32_t, bool>> keptItems;
    auto* items = GetComponentsInChildren<ItemPickup>();
    for (int32_t i = 0; items != nullptr && i < items->GetLength(); ++i)
        if (!(*items)[i]->get_IsOpening())
            keptItems.emplace_back((*items)[i]->ItemKind, (*items)[i]->IsLocked);

    int32_t money = 0;
    Vector3 offset(kFirstOffset, 0.0f, 0.0f);
    auto* drops = GetComponentsInChildren<Drop>();
    for (int32_t i = 0; drops != nullptr && i < drops->GetLength(); ++i)
    {
        Drop* drop = (*drops)[i];
        if (IsMoney(drop))
        {
            money += drop->Amount;
            ReturnCoin(drop);
            continue;
        }
        if (GetRoomNeighbours().IsChargeDrop(drop))
        {
            GetRoomNeighbours().ExpireChargeDrop(drop);
            continue;
        }
        if (drop->SaveWithRoom)
            data->DropRecords->Add(RoomDropRecord::New(drop->DropKind, drop->Amount));
        MarkLabel(drop->Label);
        if (Category != 0)
            continue;
        // The circle's positions repeat after kStashTries turns; a drop no
        // try puts on the floor stays where it lies.
        for (int32_t tried = 0; tried < kStashTries; ++tried)
        {
            const Vector3 candidate = anchor + offset;
            offset = Turned(offset);
            if (IsOnFloor(candidate))
            {
                drop->get_transform()->set_position(candidate);
                break;
            }
        }
    }
    if (money > 0)
        LevelDatabase::AddResource(LevelDatabase::kMoney, money, false, 0.0f, 0.0f);
    data->ContentFlag13 = !keptItems.empty();
    for (const auto& [kind, locked] : keptItems)
        data->ItemRecords->Add(RoomItemRecord::New(kind, locked));
}
} // namespace Game
