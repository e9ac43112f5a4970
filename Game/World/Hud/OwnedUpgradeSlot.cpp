/*
 * Takes an owned upgrade away from the player and hands its node back to the pool map that its
 * kind selects. RemoveUpgrade runs the whole sequence: it claims the static lock, lowers the
 * statistics, takes the upgrade out of the collection, lets ReleaseInPool walk the map and then
 * messages the owner list. The upgrade and the collection must be set before the call, and
 * ResetRemovalLock must run before another removal can get past the lock.
 */
#include "Game/World/Hud/OwnedUpgradeSlot.h"

#include "Game/Core/Singletons/OrderedMap.h"
#include "Game/Core/Support/Checked.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Upgrades/UpgradeCollection.h"
#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Game/World/Pools/UpgradeNode.h"
#include "Game/World/Pools/UpgradePool.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Kite/KiteTools.h"
#include "Kits/Kite/Sprites/KiteSprite.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"

#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;

// Joins the prefix and the upgrade's id into one key: an id of "abc" gives "upgradeBought_abc".
System::String* StatOfUpgrade(UpgradeEffect* upgrade)
{
    return NewString((std::string(OwnedUpgradeSlot::kUpgradeStatPrefix) +
                      Nuvra::Vorpex::StringToUtf8(upgrade->id).c_str())
                         .c_str());
}
} // namespace

void OwnedUpgradeSlot::RemoveUpgrade()
{
    // The flag is static, so a second call, even on another slot, leaves here before a statistic
    // is lowered twice.
    if (removalLocked)
        return;
    removalLocked = true;
    Checked(upgrade);
    ProgressTracker::AddToStatInAllCategories(StatOfUpgrade(upgrade), -1);
    Checked(collection)->Remove(upgrade);
    AddRemoveEffect();

    UpgradePool* pool = UpgradePool::get_Instance();
    // Without a pool the map stays null, yet the kind's statistic still drops; just the release on
    // the grid is skipped.
    const bool hasPool = static_cast<bool>(NuvraEngine::Obj<UpgradePool>(pool));
    bool found = false;
    const char* kindStat = nullptr;
    NodeMap* map = nullptr;
    switch (kind)
    {
    case 2:
        map = hasPool ? pool->kind2Nodes : nullptr;
        kindStat = kKind2Stat;
        break;
    case 3:
        map = hasPool ? pool->kind3Nodes : nullptr;
        kindStat = kKind3Stat;
        break;
    case 4:
        map = hasPool ? pool->kind4Nodes : nullptr;
        kindStat = kKind4Stat;
        break;
    // Other kinds leave kindStat null, so the upgrade's own statistic is the one that changes and
    // the log line below is written.
    default:
        break;
    }
    if (kindStat != nullptr)
    {
        found = ReleaseInPool(map, collection->GetIdMap());
        ProgressTracker::AddToStatInAllCategories(NewString(kindStat), -1);
    }

    // The effect plays a second time over the first.
    AddRemoveEffect();
    if (!found)
        NuvraEngine::Debug::Log(NewString("Owned upgrade: the removed upgrade has no node in the upgrade pool"));
    if (NuvraEngine::Obj<NuvraEngine::ScriptBehaviour>(ownerList))
        ownerList->SendMessage(NewString(kRefreshMethod), NuvraEngine::SendMessageOptions::DontRequireReceiver);
}

bool OwnedUpgradeSlot::ReleaseInPool(NodeMap* map, IdMap* dictionary)
{
    // A pool never rebuilt has no grid to give the upgrade back to.
    if (map == nullptr)
        return false;
    Checked(upgrade);
    bool found = false;
    // The first pass proves that the map holds the upgrade before a dependant is touched. Ids are
    // compared as text, and the first match ends the search.
    for (int32_t i = 0; i < map->get_Count(); ++i)
    {
        UpgradeNode* node = map->GetValueAt(i);
        if (TextEquals(node->upgradeId, upgrade->id))
        {
            upgrade->set_State(UpgradePool::kPurchasableState);
            found = true;
            break;
        }
    }
    if (!found)
        return false;
    // The second pass reaches direct dependants only. If B needs A and C needs B, releasing A can
    // lock B, but C is passed over because its prerequisite is B.
    for (int32_t i = 0; i < map->get_Count(); ++i)
    {
        UpgradeNode* node = map->GetValueAt(i);
        if (node->HasNoLinks())
            continue;
        UpgradeNode* prerequisite = nullptr;
        if (!map->TryGetValue(node->GetPrerequisite(), prerequisite) ||
            !TextEquals(prerequisite->upgradeId, upgrade->id))
            continue;
        // A node left unfilled, or an id the collection lacks, has nothing to lock.
        UpgradeEffect* dependant = nullptr;
        if (dictionary == nullptr || !dictionary->TryGetValue(node->upgradeId, dependant) || dependant == nullptr)
            continue;
        // State 0 and the acquired state are kept; a dependant in another state drops to 1.
        if (dependant->get_State() != 0 && dependant->get_State() != UpgradePool::kAcquiredState)
            dependant->set_State(1);
    }
    return true;
}

void OwnedUpgradeSlot::AddRemoveEffect()
{
    // Both the effect and its parent are optional; a slot lacking either is removed without a
    // visible effect.
    if (removeEffect == nullptr || effectParent == nullptr)
        return;
    Kite::KiteTools::AddChild(effectParent, removeEffect);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::OwnedUpgradeSlot, "Game", "OwnedUpgradeSlot", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(ownerList, kFieldPublic)
    VORPEX_FIELD(removeEffect, kFieldPublic)
    VORPEX_FIELD(effectParent, kFieldPublic)
    VORPEX_FIELD(slotData, kFieldPublic)
    VORPEX_FIELD(upgrade, kFieldPublic)
    VORPEX_FIELD(kind, kFieldPublic)
    VORPEX_FIELD(collection, kFieldPublic)
    VORPEX_FIELD(icon, kFieldPublic)
    VORPEX_FIELD(titleLabel, kFieldPublic)
    VORPEX_FIELD(descriptionLabel, kFieldPublic)
    VORPEX_FIELD(removalLocked, kFieldPrivate | kFieldStatic)
    VORPEX_METHOD(ResetRemovalLock)
    VORPEX_METHOD(RemoveUpgrade)
    VORPEX_METHOD(ReleaseInPool)
    VORPEX_METHOD(get_SlotData)
    VORPEX_METHOD(set_SlotData)
    VORPEX_METHOD(get_Upgrade)
    VORPEX_METHOD(set_Upgrade)
    VORPEX_METHOD(get_Kind)
    VORPEX_METHOD(set_Kind)
    VORPEX_METHOD(get_Collection)
    VORPEX_METHOD(set_Collection)
VORPEX_END_CLASS()
