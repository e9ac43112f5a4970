#pragma once
// ItemPool: the persistent registry of the item definitions, drawn at
// random per category (a character kind). Items leave the draw when they
// are marked used and come back through AddAvailable, MakeAvailableById
// or ResetAvailable; the save code replays those by id. Searches by id
// and category take the first match, ids compared ordinally.
//
//   ItemPool* pool = ItemPool::get_Instance();
//   ItemDefinition* item = pool->PickRandom(category);   // stays available
//   pool->MarkUsed(item, source);                         // out of the draw
//
// The game flow rebuilds the pool (Clear, then Init) and draws the ending's
// cut-scene through the two static forms below.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace System
{
class String;
}

namespace Game
{
class ItemDefinition;
class ItemSource;

// A character's intro cut-scene: the character (category), the cut-scene's
// number and the id its seen flag is stored under.
class CharacterIntro : public System::Object
{
    VORPEX_CLASS(CharacterIntro, System::Object)
public:
    System::String* id;
    int32_t category;
    int32_t cutscene;
};

class ItemPool : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ItemPool, NuvraEngine::ScriptBehaviour)
public:
    using ItemList = System::Collections::Generic::List<ItemDefinition*>;
    using CategoryLists = System::Collections::Generic::List<ItemList*>;

    void ManagedConstructor() override;
    // The recorded pool; else the first one in the loaded scenes, recorded
    // and initialised. None at all raises NullReferenceException.
    static ItemPool* get_Instance();
    // A second pool destroys its own game object.
    void Awake();
    void OnDestroy();

    // Appends one list per category to both lists of lists, then files
    // every item of allItems (appending to what is there).
    void Init();
    // Drops the category lists themselves; Init must follow.
    void Clear();

    ItemDefinition* GetFeaturedItem(int32_t category);
    void MarkUsedById(System::String* itemId, ItemSource* source);
    // Out of the draw; with a source, also records it, its first
    // statistic's key and its amount on the item.
    void MarkUsed(ItemDefinition* item, ItemSource* source);
    System::ArrayOf<System::String*>* get_ItemIds() { return itemIds; }
    void ResetAvailable();
    void MakeAvailableById(System::String* itemId);
    void AddAvailable(ItemDefinition* item);
    bool IsAvailable(ItemDefinition* item);
    CategoryLists* get_AllByCategory() { return allByCategory; }
    // A uniform pick of the category's available items; null when none.
    ItemDefinition* PickRandom(int32_t category);

    // --- The game flow's forms (no pool, or no item: false / nothing) -------------------
    // The character's category draw, its cut-scene index as the mode.
    static bool PickRandom(int32_t character, int32_t& mode);
    // Clear and Init on the live pool.
    static void Refresh();
    // The live pool, or null without one (the rank rewards ask without
    // requiring a pool).
    static ItemPool* FindInstance() { return FindLive(); }

    // --- The rank rewards' forms: an unlocked item is one the draw offers,
    // so unlocking puts it back into its category's draw.
    ItemList* get_Items() { return allItems; }
    void Unlock(System::String* itemId) { MakeAvailableById(itemId); }
    void UnlockAll() { ResetAvailable(); }
    // The first intro of that character, or null.
    CharacterIntro* FindCharacterIntro(int32_t character);

    // Serialized, in this order.
    ItemList* featuredItems;
    ItemList* allItems;
    System::Collections::Generic::List<CharacterIntro*>* intros;

    // Built by Init.
    System::ArrayOf<System::String*>* itemIds;
    CategoryLists* availableByCategory;
    CategoryLists* allByCategory;
    int32_t categoryCount;

    static inline ItemPool* instance = nullptr;

private:
    static ItemPool* FindLive();
    ItemDefinition* FindById(System::String* itemId);
};
} // namespace Game
