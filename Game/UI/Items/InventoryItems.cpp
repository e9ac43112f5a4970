/*
 * Holds item definitions, the items made from them and a list of equipped items. Enabled databases
 * enter one static list, and a lookup by id goes through the first entry alone, so the order of
 * that list decides which database answers.
 */
#include "Game/UI/Items/InventoryItems.h"

#include "Game/Core/Support/ListEdits.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
System::Collections::Generic::List<ItemDatabase*>* ItemDatabase::databases = nullptr;

// Both level bounds start at 1, so a new definition spans the single level 1 until its data says
// otherwise.
void BaseItem::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    minLevel = 1;
    maxLevel = 1;
}

// Stores the values as given: the level is not held against the base item's bounds, and the base
// item is referenced, not copied.
GameItem* GameItem::Make(int32_t id, BaseItem* baseItem, int32_t quality, int32_t level)
{
    GameItem* item = Nuvra::Vorpex::New<GameItem>();
    item->id = id;
    item->baseItem = baseItem;
    item->quality = quality;
    item->level = level;
    return item;
}

// The shared list is made when the first database is enabled. The membership test keeps a database
// from being entered twice.
void ItemDatabase::OnEnable()
{
    if (databases == nullptr)
        databases = Nuvra::Vorpex::New<System::Collections::Generic::List<ItemDatabase*>>();
    if (!ListContains(databases, this))
        databases->Add(this);
}

// The list object stays even when its last entry goes, which is why GetFirst tests the count as
// well as the pointer.
void ItemDatabase::OnDisable()
{
    if (databases != nullptr)
        ListRemove(databases, this);
}

ItemDatabase* ItemDatabase::GetFirst()
{
    return databases != nullptr && databases->GetCount() > 0 ? (*databases)[0] : nullptr;
}

// Searches the first database in index order and skips null entries. With duplicate ids the lowest
// index wins: id 7 at indices 1 and 4 returns the entry at 1. An id found only in another enabled
// database gives null.
BaseItem* ItemDatabase::FindBaseItem(int32_t id)
{
    ItemDatabase* database = GetFirst();
    if (database == nullptr || database->items == nullptr)
        return nullptr;
    for (int32_t i = 0; i < database->items->GetCount(); ++i)
        if (BaseItem* item = (*database->items)[i]; item != nullptr && item->id == id)
            return item;
    return nullptr;
}

// The list is created here because the field is not serialized and Equip adds to it without a null
// test.
void ItemEquipment::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    equipped = Nuvra::Vorpex::New<System::Collections::Generic::List<GameItem*>>();
}

// Null is ignored, but duplicates are not filtered: equipping the same item twice lists it twice.
void ItemEquipment::Equip(GameItem* item)
{
    if (item != nullptr)
        equipped->Add(item);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::BaseItem, "Game", "BaseItem", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(id, kFieldPublic)
    VORPEX_FIELD(name, kFieldPublic)
    VORPEX_FIELD(minLevel, kFieldPublic)
    VORPEX_FIELD(maxLevel, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::GameItem, "Game", "GameItem", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(id, kFieldPublic)
    VORPEX_FIELD(baseItem, kFieldPublic)
    VORPEX_FIELD(quality, kFieldPublic)
    VORPEX_FIELD(level, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ItemDatabase, "Game", "ItemDatabase", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(items, kFieldPublic)
    VORPEX_FIELD(databases, kFieldPrivate | kFieldStatic)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(OnDisable)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ItemEquipment, "Game", "ItemEquipment", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(equipped, kFieldPublic | kFieldNotSerialized)
    VORPEX_METHOD(Equip)
VORPEX_END_CLASS()
