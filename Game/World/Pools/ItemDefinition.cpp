/*
 * Sets up an item's id and registers the class, separating the stored description from the unlock
 * record that ItemPool::MarkUsed writes at run time.
 */
#include "Game/World/Pools/ItemDefinition.h"

#include "Game/World/AchievementGoal.h"
#include "Game/World/Pools/ItemSource.h"

#include "Platform/Vorpex/ManagedString.h"

namespace Game
{
// The id gets a string object, so it is not null before stored data arrives.
void ItemDefinition::ManagedConstructor()
{
    NuvraEngine::ScriptableObject::ManagedConstructor();
    id = Nuvra::Vorpex::NewString("");
}
} // namespace Game

// statKey, amount and source are not serialized, so an unlock recorded in play is not stored in
// the asset.
VORPEX_BEGIN_CLASS(Game::ItemDefinition, "Game", "ItemDefinition", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(category, kFieldPublic)
    VORPEX_FIELD(id, kFieldPublic)
    VORPEX_FIELD(cutsceneIndex, kFieldPublic)
    VORPEX_FIELD(isHeader, kFieldPublic)
    VORPEX_FIELD(markWatched, kFieldPublic)
    VORPEX_FIELD(achievement, kFieldPublic)
    VORPEX_FIELD(statKey, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(amount, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(source, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(get_StatKey)
    VORPEX_METHOD(set_StatKey)
    VORPEX_METHOD(get_Amount)
    VORPEX_METHOD(set_Amount)
    VORPEX_METHOD(get_Source)
    VORPEX_METHOD(set_Source)
VORPEX_END_CLASS()
