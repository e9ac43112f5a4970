#pragma once
// Two components that give an object items of the first item database:
// EquipItemsOnStart equips the listed ids once and removes itself (an id
// the database lacks is warned about and skipped); EquipRandomItem equips
// one item drawn at random whenever the interface sends it "Equip". Each
// item gets a random quality (0..11) and a level in its base item's range.
//
//   holder->AddComponent<EquipItemsOnStart>()->itemIds = ids;   // equipped at its start

#include "Platform/Vorpex/ManagedArray.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Game
{
class BaseItem;
class GameItem;
class ItemEquipment;

class EquipItemsOnStart : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(EquipItemsOnStart, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kUnknownItemFormat = "Equip items: no base item with id %d";

    void Start();

    System::ArrayOf<int32_t>* itemIds;
};

class EquipRandomItem : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(EquipRandomItem, NuvraEngine::ScriptBehaviour)
public:
    void Equip();

    ItemEquipment* equipment;
};

// A game item of the base item with a random quality and level.
GameItem* MakeRandomGameItem(int32_t id, BaseItem* baseItem);
} // namespace Game
