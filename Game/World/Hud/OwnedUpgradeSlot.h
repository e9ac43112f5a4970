#pragma once
// OwnedUpgradeSlot: the interface element of one owned upgrade in the
// screens that list the player's upgrades. Its removal gives the upgrade
// back: out of its collection, purchasable again on its grid, the upgrades
// hanging on it locked again, two progress statistics one lower and a
// removal effect played. After one removal every slot refuses further
// removals until the shared lock is reset.
//
//   slot->set_Upgrade(upgrade); slot->set_Kind(3); slot->set_Collection(collection);
//   slot->RemoveUpgrade();                 // reached by name from the button
//   OwnedUpgradeSlot::ResetRemovalLock();  // the next removal may go ahead

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Kite
{
class KiteSprite;
}

namespace Game
{
template <class K, class V>
class OrderedMap;
class UpgradeCollection;
class UpgradeEffect;
class UpgradeNode;
class UILabel;

class OwnedUpgradeSlot : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(OwnedUpgradeSlot, NuvraEngine::ScriptBehaviour)
public:
    using NodeMap = OrderedMap<int32_t, UpgradeNode*>;
    using IdMap = OrderedMap<System::String*, UpgradeEffect*>;
    // The statistics a removal takes one off: the upgrade's own (this
    // prefix and its id) and its kind's.
    static constexpr const char* kUpgradeStatPrefix = "upgradeBought_";
    static constexpr const char* kKind2Stat = "kind2UpgradesBought";
    static constexpr const char* kKind3Stat = "kind3UpgradesBought";
    static constexpr const char* kKind4Stat = "kind4UpgradesBought";
    // The owner list's refresh, reached by name.
    static constexpr const char* kRefreshMethod = "Refresh";

    static void ResetRemovalLock() { removalLocked = false; }
    void RemoveUpgrade();
    // The upgrade purchasable on its node of the map (false when no node
    // holds it), and its dependants back to state 1.
    bool ReleaseInPool(NodeMap* map, IdMap* dictionary);

    System::Object* get_SlotData() { return slotData; }
    void set_SlotData(System::Object* value) { slotData = value; }
    UpgradeEffect* get_Upgrade() { return upgrade; }
    void set_Upgrade(UpgradeEffect* value) { upgrade = value; }
    int32_t get_Kind() { return kind; }
    void set_Kind(int32_t value) { kind = value; }
    UpgradeCollection* get_Collection() { return collection; }
    void set_Collection(UpgradeCollection* value) { collection = value; }

    // Set by the list screen, in this order.
    NuvraEngine::ScriptBehaviour* ownerList;
    NuvraEngine::GameObject* removeEffect;
    NuvraEngine::GameObject* effectParent;
    System::Object* slotData;
    UpgradeEffect* upgrade;
    int32_t kind;
    UpgradeCollection* collection;
    // The slot's look where a screen previews the upgrade (the station's
    // teaser): its icon and two texts.
    Kite::KiteSprite* icon;
    UILabel* titleLabel;
    UILabel* descriptionLabel;

    static inline bool removalLocked = false;

private:
    void AddRemoveEffect();
};
} // namespace Game
