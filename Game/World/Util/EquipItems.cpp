/*
 * Turns base items into game items with random quality and level and hands them to an
 * ItemEquipment. Both components build their items through MakeRandomGameItem; one works through a
 * fixed id list at start, the other draws from the first database on request.
 */
#include "Game/World/Util/EquipItems.h"

#include "Game/UI/Items/InventoryItems.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdio>

namespace Game
{
GameItem* MakeRandomGameItem(int32_t id, BaseItem* baseItem)
{
    // Range leaves out its upper end, so a base item with levels 3 to 5 draws from Range(3, 6) and
    // gets 3, 4 or 5.
    const int32_t quality = NuvraEngine::Random::Range(0, GameItem::kQualityCount);
    // Both ends of the base item's range are levels it can have.
    const int32_t level = NuvraEngine::Random::Range(baseItem->minLevel, baseItem->maxLevel + 1);
    return GameItem::Make(id, baseItem, quality, level);
}

void EquipItemsOnStart::Start()
{
    // A null or empty list adds no equipment component; the object only loses this one.
    if (itemIds != nullptr && itemIds->GetLength() > 0)
    {
        ItemEquipment* equipment = get_gameObject()->GetComponent<ItemEquipment>();
        if (!NuvraEngine::Object::op_Implicit(equipment))
            equipment = get_gameObject()->AddComponent<ItemEquipment>();
        for (int32_t i = 0; i < itemIds->GetLength(); ++i)
        {
            const int32_t id = (*itemIds)[i];
            if (BaseItem* baseItem = ItemDatabase::FindBaseItem(id))
            {
                equipment->Equip(MakeRandomGameItem(id, baseItem));
                continue;
            }
            // The longest id, eleven characters with its sign, still fits the buffer with this
            // format.
            char text[96];
            std::snprintf(text, sizeof text, kUnknownItemFormat, id);
            NuvraEngine::Debug::LogWarning(Nuvra::Vorpex::NewString(text));
        }
    }
    // Passing this removes the component alone; the object and its equipment stay.
    NuvraEngine::Object::Destroy(this);
}

void EquipRandomItem::Equip()
{
    if (!NuvraEngine::Object::op_Implicit(equipment))
        return;
    ItemDatabase* database = ItemDatabase::GetFirst();
    // An empty list must stop here, since there would be no valid index to draw.
    if (database == nullptr || database->items == nullptr || database->items->GetCount() == 0)
        return;
    const int32_t index = NuvraEngine::Random::Range(0, database->items->GetCount());
    equipment->Equip(MakeRandomGameItem(index, (*database->items)[index]));
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::EquipItemsOnStart, "Game", "EquipItemsOnStart", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(itemIds, kFieldPublic)
    VORPEX_METHOD(Start)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::EquipRandomItem, "Game", "EquipRandomItem", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(equipment, kFieldPublic)
    VORPEX_METHOD(Equip)
VORPEX_END_CLASS()
