#include "Tests/Support/Game/PoolFixtures.h"

#include "Game/World/Pools/ItemDefinition.h"
#include "Game/World/Pools/ItemPool.h"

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
    object->SetActive(false);
    ItemPool* pool = object->AddComponent<ItemPool>();
    for (const PoolItem& item : items)
        pool->allItems->Add(MakeItemDefinition(item));
    object->SetActive(true);
    return pool;
}
} // namespace Game::Testing
