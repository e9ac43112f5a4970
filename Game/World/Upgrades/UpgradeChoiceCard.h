#pragma once
// UpgradeChoiceCard: one offered upgrade of the upgrade choice panel. A tap
// acquires the upgrade into its collection, counts and reports the pick and
// reshapes the upgrade tree of the card's type: the first pick of a type
// raises up to two reachable nodes to tier 2, a pick of a tier-0 upgrade
// lifts every inactive tier-0 upgrade to tier 1, and the nodes hanging on
// the chosen one are blocked (state 4). One card per showing: the class-wide
// guard is cleared when the cards are shown.
//
//   UpgradeChoiceCard::ResetChoiceGuard();
//   card->set_Upgrade(upgrade); card->set_CardType(3); card->set_Collection(kind3);
//   card->Choose();   // "Upgrade card: taken <id> (type 3)"
//
// Trees are walked in their maps' insertion order, so the tier raises repeat.

#include "Game/Core/Singletons/OrderedMap.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace System
{
class String;
}

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class SoundEvent;
class UpgradeCollection;
class UpgradeEffect;
class UpgradeNode;
class UpgradePanel;

class UpgradeChoiceCard : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(UpgradeChoiceCard, NuvraEngine::ScriptBehaviour)
public:
    using Tree = OrderedMap<int32_t, UpgradeNode*>;
    using UpgradeMap = OrderedMap<System::String*, UpgradeEffect*>;

    // The statistics of a pick: per upgrade (prefix + id), in total, per type.
    static constexpr const char* kPickPrefix = "upgradePicked_";
    static constexpr const char* kTotalPicksStat = "upgradePicks";
    static constexpr const char* kTypeTwoStat = "upgradePicksType2";
    static constexpr const char* kTypeThreeStat = "upgradePicksType3";
    static constexpr const char* kTypeFourStat = "upgradePicksType4";
    // Tiers and states the tree update reads and writes.
    static constexpr int32_t kActiveState = 3;
    static constexpr int32_t kBlockedState = 4;
    static constexpr int32_t kRaisedTier = 2;
    static constexpr int32_t kRaisedCandidates = 2;

    void Choose();
    static void ResetChoiceGuard() { s_Chosen = false; }
    static bool get_ChoiceGuard() { return s_Chosen; }

    // False, with nothing changed, when the chosen upgrade is not in the tree.
    bool UpdateTree(Tree* tree, UpgradeMap* map, bool firstPick);
    static bool CanUnlock(Tree* tree, UpgradeNode* node);
    static void PromoteLockedTiers();

    UpgradeEffect* get_Upgrade() { return upgrade; }
    void set_Upgrade(UpgradeEffect* value) { upgrade = value; }
    int32_t get_CardType() { return cardType; }
    void set_CardType(int32_t value) { cardType = value; }
    UpgradeCollection* get_Collection() { return collection; }
    void set_Collection(UpgradeCollection* value) { collection = value; }

    // Serialized, in this order.
    UpgradePanel* panel;
    NuvraEngine::GameObject* chosenEffect;
    NuvraEngine::GameObject* effectParent;
    // Set by the panel.
    UpgradeEffect* upgrade;
    int32_t cardType;
    UpgradeCollection* collection;

private:
    // The tree's upgrade of a node from the map; null, with a log line, for
    // an id the map does not hold, so one bad node never stops the update
    // half way.
    static UpgradeEffect* MapUpgrade(UpgradeMap* map, UpgradeNode* node);
    static inline bool s_Chosen = false;
};
} // namespace Game
