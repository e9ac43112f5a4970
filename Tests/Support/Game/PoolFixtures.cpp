/*
 * Creates item definitions and pools through the engine's own creation calls, and flattens an
 * upgrade grid into one line of text that tests can compare.
 */
#include "Tests/Support/Game/PoolFixtures.h"

#include "Game/Core/Singletons/OrderedMap.h"
#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Game/World/Pools/ItemDefinition.h"
#include "Game/World/Pools/ItemPool.h"
#include "Game/World/Pools/UpgradeNode.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/ScriptableObject.h"

namespace Game::Testing
{
ItemDefinition* MakeItemDefinition(const PoolItem& item)
{
    ItemDefinition* definition = NuvraEngine::ScriptableObject::CreateInstance<ItemDefinition>();
    definition->category = item.m_Category;
    definition->id = Nuvra::Vorpex::NewString(item.m_Id);
    definition->cutsceneIndex = item.m_CutsceneIndex;
    return definition;
}

ItemPool* MakeItemPool(const std::vector<PoolItem>& items)
{
    NuvraEngine::GameObject* object = NuvraEngine::GameObject::New(Nuvra::Vorpex::NewString("Item Pool"));
    // Kept inactive while the items are added, so that the pool wakes at the second SetActive with
    // its list already full.
    object->SetActive(false);
    ItemPool* pool = object->AddComponent<ItemPool>();
    for (const PoolItem& item : items)
        pool->allItems->Add(MakeItemDefinition(item));
    object->SetActive(true);
    return pool;
}

// Slot 2 with id "a", state 1 and rarity 3, followed by slot 4 with id "b" and no upgrade, reads
// "2:a 1/3 4:b". A null map gives an empty string.
std::string DescribeGrid(OrderedMap<int32_t, UpgradeNode*>* map)
{
    std::string text;
    for (int32_t i = 0; map != nullptr && i < map->get_Count(); ++i)
    {
        UpgradeNode* node = map->GetValueAt(i);
        text += (text.empty() ? "" : " ") + std::to_string(node->slot) + ":" +
                Nuvra::Vorpex::StringToUtf8(node->upgradeId).c_str();
        if (node->upgrade != nullptr)
            text += " " + std::to_string(node->get_State()) + "/" + std::to_string(node->upgrade->get_Rarity());
    }
    return text;
}
} // namespace Game::Testing
