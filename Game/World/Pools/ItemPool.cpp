/*
 * Keeps the game's items sorted by category and tracks which of them can still be drawn. Init
 * sorts allItems into two sets of lists, one complete and one of available items; MarkUsed takes
 * an item out of the second, and the reset and make-available calls put it back. Random picks read
 * the available lists and change nothing. One instance serves the game, found through FindLive
 * even before its Awake has run, and category numbers index the lists directly.
 */
#include "Game/World/Pools/ItemPool.h"

#include "Game/Combat/CharacterKindUtil.h"
#include "Game/Core/Support/Checked.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Core/Support/TextEquality.h"
#include "Game/World/Pools/ItemDefinition.h"
#include "Game/World/Pools/ItemSource.h"
#include "Game/World/Stats/StatReference.h"

#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"

namespace Game
{
using Nuvra::Vorpex::New;

void ItemPool::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    featuredItems = New<ItemList>();
    allItems = New<ItemList>();
    availableByCategory = New<CategoryLists>();
    allByCategory = New<CategoryLists>();
}

// Lets callers reach the pool before its own Awake: a pool found in the scene is made the instance
// and initialised on the spot. Null means the scene has none.
ItemPool* ItemPool::FindLive()
{
    if (NuvraEngine::Obj<ItemPool>(instance))
        return instance;
    ItemPool* found = NuvraEngine::Object::FindObjectOfType<ItemPool>();
    if (found == nullptr)
        return nullptr;
    instance = found;
    found->Init();
    return instance;
}

ItemPool* ItemPool::get_Instance()
{
    // Callers that can do without a pool, such as Refresh, use FindLive directly and test for
    // null.
    return Checked(FindLive());
}

void ItemPool::Awake()
{
    // A second pool goes with its whole game object, before it is made persistent or fills any
    // lists.
    if (NuvraEngine::Obj<ItemPool>(instance) && instance != this)
    {
        NuvraEngine::Object::Destroy(get_gameObject());
        return;
    }
    instance = this;
    NuvraEngine::Object::DontDestroyOnLoad(get_gameObject());
    Init();
}

void ItemPool::OnDestroy()
{
    if (instance == this)
        instance = nullptr;
}

// Appends to the category lists rather than replacing them, which is why Refresh calls Clear
// first.
void ItemPool::Init()
{
    categoryCount = CharacterKindUtil::GetLastIndex();
    for (int32_t i = 0; i < categoryCount; ++i)
    {
        availableByCategory->Add(New<ItemList>());
        allByCategory->Add(New<ItemList>());
    }
    ItemList* items = Checked(allItems);
    // Runs parallel to allItems: position i holds the id of item i.
    itemIds = Nuvra::Vorpex::NewArray<System::String*>(items->GetCount());
    for (int32_t i = 0; i < items->GetCount(); ++i)
    {
        // The item's category is used as an index, so it must lie from 0 to categoryCount - 1.
        ItemDefinition* item = Checked((*items)[i]);
        (*allByCategory)[item->category]->Add(item);
        // AddAvailable skips duplicates, so an item listed twice in allItems does not get a double
        // chance of being drawn.
        AddAvailable(item);
        (*itemIds)[i] = item->id;
    }
}

void ItemPool::Clear()
{
    allByCategory->Clear();
    availableByCategory->Clear();
}

ItemDefinition* ItemPool::GetFeaturedItem(int32_t category)
{
    for (int32_t i = 0; featuredItems != nullptr && i < featuredItems->GetCount(); ++i)
    {
        ItemDefinition* item = (*featuredItems)[i];
        if (item != nullptr && item->category == category)
            return item;
    }
    return nullptr;
}

// The first item with an equal id wins. An unknown id gives null, which MarkUsedById and
// MakeAvailableById pass over silently.
ItemDefinition* ItemPool::FindById(System::String* itemId)
{
    for (int32_t i = 0; allItems != nullptr && i < allItems->GetCount(); ++i)
    {
        ItemDefinition* item = (*allItems)[i];
        if (item != nullptr && TextEquals(item->id, itemId))
            return item;
    }
    return nullptr;
}

void ItemPool::MarkUsedById(System::String* itemId, ItemSource* source)
{
    if (ItemDefinition* item = FindById(itemId))
        MarkUsed(item, source);
}

// Without a source the item just stops being drawable, and what was recorded about an earlier
// unlock stays as it was.
void ItemPool::MarkUsed(ItemDefinition* item, ItemSource* source)
{
    if (item == nullptr)
        return;
    ListRemove((*availableByCategory)[item->category], item);
    if (source == nullptr)
        return;
    item->source = source;
    // An empty statistic list is the record's fault: the list's own index
    // error, with the source already recorded.
    item->statKey = Checked((*Checked(source->stats))[0])->GetKey();
    item->amount = source->GetAmount();
}

// Adds back what is missing without rebuilding: items still available keep their position, used
// ones join at the end, and the recorded sources stay.
void ItemPool::ResetAvailable()
{
    for (int32_t i = 0; i < Checked(allItems)->GetCount(); ++i)
        AddAvailable((*allItems)[i]);
}

void ItemPool::MakeAvailableById(System::String* itemId)
{
    AddAvailable(FindById(itemId));
}

void ItemPool::AddAvailable(ItemDefinition* item)
{
    if (item == nullptr)
        return;
    ItemList* available = (*availableByCategory)[item->category];
    if (!ListContains(available, item))
        available->Add(item);
}

bool ItemPool::IsAvailable(ItemDefinition* item)
{
    return ListContains((*availableByCategory)[Checked(item)->category], item);
}

// Does not use the item up; it can be drawn again until MarkUsed removes it. Null means the
// category has nothing left.
ItemDefinition* ItemPool::PickRandom(int32_t category)
{
    ItemList* available = (*availableByCategory)[category];
    const int32_t count = available->GetCount();
    if (count == 0)
        return nullptr;
    // The upper bound of the integer range is exclusive: a count of 3 gives index 0, 1 or 2.
    return (*available)[NuvraEngine::Random::Range(0, count)];
}

// Writes `mode` only on success, so after false the caller's value is unchanged.
bool ItemPool::PickRandom(int32_t character, int32_t& mode)
{
    ItemPool* pool = FindLive();
    // A character outside the categories has no entry; the caller reports it.
    if (pool == nullptr || character < 0 || character >= pool->availableByCategory->GetCount())
        return false;
    ItemDefinition* item = pool->PickRandom(character);
    if (item == nullptr)
        return false;
    mode = item->cutsceneIndex;
    return true;
}

// Rebuilds from allItems, so used items become drawable again. Clear must precede Init, or the new
// category lists would land behind the old ones and the indexes would still reach the old lists.
void ItemPool::Refresh()
{
    if (ItemPool* pool = FindLive())
    {
        pool->Clear();
        pool->Init();
    }
}
// intros is not created by the constructor, so a null list is accepted and reads as no intro. The
// first match wins.
CharacterIntro* ItemPool::FindCharacterIntro(int32_t character)
{
    for (int32_t i = 0; intros != nullptr && i < intros->GetCount(); ++i)
        if (CharacterIntro* intro = (*intros)[i]; intro != nullptr && intro->category == character)
            return intro;
    return nullptr;
}
} // namespace Game

// CharacterIntro is marked serializable so that the pool can store its intros inline. The pool's
// category lists and ids are not serialized, since Init derives them from allItems.
VORPEX_BEGIN_CLASS(Game::CharacterIntro, "Game", "CharacterIntro", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(id, kFieldPublic)
    VORPEX_FIELD(category, kFieldPublic)
    VORPEX_FIELD(cutscene, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ItemPool, "Game", "ItemPool", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(featuredItems, kFieldPublic)
    VORPEX_FIELD(allItems, kFieldPublic)
    VORPEX_FIELD(intros, kFieldPublic)
    VORPEX_FIELD(itemIds, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(availableByCategory, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(allByCategory, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(categoryCount, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(instance, kFieldPrivate | kFieldStatic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(Init)
    VORPEX_METHOD(Clear)
    VORPEX_METHOD(GetFeaturedItem)
    VORPEX_METHOD(MarkUsedById)
    VORPEX_METHOD(MarkUsed)
    VORPEX_METHOD(get_ItemIds)
    VORPEX_METHOD(ResetAvailable)
    VORPEX_METHOD(MakeAvailableById)
    VORPEX_METHOD(AddAvailable)
    VORPEX_METHOD(IsAvailable)
    VORPEX_METHOD(get_AllByCategory)
    VORPEX_METHOD(get_Items)
    VORPEX_METHOD(Unlock)
    VORPEX_METHOD(UnlockAll)
    VORPEX_METHOD_EX("PickRandom", static_cast<Game::ItemDefinition* (Game::ItemPool::*)(int32_t)>(&Game::ItemPool::PickRandom),
                     kMethodPublic)
VORPEX_END_CLASS()
