#pragma once
// The interface's inventory: item databases of base items (each with its
// level range), game items made from a base item with a quality and a
// level, and the equipment component that holds what an object wears.
// Every enabled database is listed; the first one listed is the one the
// equipping components read.
//
//   BaseItem* sword = ItemDatabase::FindBaseItem(3);        // null when no database has it
//   equipment->Equip(GameItem::Make(3, sword, 5, 2));

#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace System
{
class String;
}

namespace Game
{
class BaseItem : public System::Object
{
    VORPEX_CLASS(BaseItem, System::Object)
public:
    void ManagedConstructor() override;

    int32_t id;
    System::String* name;
    int32_t minLevel;
    int32_t maxLevel;
};

class GameItem : public System::Object
{
    VORPEX_CLASS(GameItem, System::Object)
public:
    static constexpr int32_t kQualityCount = 12;
    static GameItem* Make(int32_t id, BaseItem* baseItem, int32_t quality, int32_t level);

    int32_t id;
    BaseItem* baseItem;
    int32_t quality;
    int32_t level;
};

class ItemDatabase : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ItemDatabase, NuvraEngine::ScriptBehaviour)
public:
    void OnEnable();
    void OnDisable();
    // The first listed database's base item of that id; null when there is
    // no database or no such item.
    static BaseItem* FindBaseItem(int32_t id);
    // The first listed database; null when none is enabled.
    static ItemDatabase* GetFirst();

    System::Collections::Generic::List<BaseItem*>* items;
    static System::Collections::Generic::List<ItemDatabase*>* databases;
};

class ItemEquipment : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ItemEquipment, NuvraEngine::ScriptBehaviour)
public:
    void ManagedConstructor() override;
    void Equip(GameItem* item);

    System::Collections::Generic::List<GameItem*>* equipped;
};
} // namespace Game
