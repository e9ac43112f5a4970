/*
 * Carries out a tap on an upgrade card and reshapes the upgrade tree of the card's type. Choose
 * takes the class-wide guard, records the pick, acquires the upgrade and then runs UpdateTree on
 * the pool's tree, with the pool's flag for that type telling whether this is a first pick.
 * UpdateTree finds the picked node, blocks its dependants and, on a first pick, raises nodes that
 * CanUnlock accepts. The panel is told to finish on the failure path too, but not after a tap the
 * guard turns away.
 */
#include "Game/World/Upgrades/UpgradeChoiceCard.h"

#include "Game/Analytics/AnalyticsReporter.h"
#include "Game/Core/Support/TextEquality.h"
#include "Game/Presentation/SoundFacade.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Upgrades/UpgradeCollection.h"
#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/UI/Menus/UpgradePanel.h"
#include "Game/World/Pools/UpgradeNode.h"
#include "Game/World/Pools/UpgradePool.h"
#include "Kits/Kite/KiteTools.h"
#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"

#include <string>
#include <vector>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Obj;

void Log(const std::string& text) { NuvraEngine::Debug::Log(NewString(text.c_str())); }

std::string Utf8(System::String* text)
{
    return text != nullptr ? std::string(Nuvra::Vorpex::StringToUtf8(text).c_str()) : std::string();
}

bool HasLinks(UpgradeNode* node) { return node != nullptr && !node->HasNoLinks(); }

// The node must have links: callers test HasLinks first, since an empty list would be read at
// index -1.
int32_t LastLink(UpgradeNode* node) { return (*node->links)[node->links->GetCount() - 1]; }

// A tree node by id; null for an id the tree does not hold.
UpgradeNode* NodeOf(UpgradeChoiceCard::Tree* tree, int32_t id)
{
    UpgradeNode* node = nullptr;
    return tree->TryGetValue(id, node) ? node : nullptr;
}

const char* TypeStatistic(int32_t type)
{
    switch (type)
    {
    case 2:
        return UpgradeChoiceCard::kTypeTwoStat;
    case 3:
        return UpgradeChoiceCard::kTypeThreeStat;
    default:
        return UpgradeChoiceCard::kTypeFourStat;
    }
}
} // namespace

// A null id is caught before the lookup, and an id stored with a null upgrade counts as missing as
// well.
UpgradeEffect* UpgradeChoiceCard::MapUpgrade(UpgradeMap* map, UpgradeNode* node)
{
    UpgradeEffect* found = nullptr;
    if (node->upgradeId != nullptr && map->TryGetValue(node->upgradeId, found) && found != nullptr)
        return found;
    Log("Upgrade card: node " + std::to_string(node->slot) + " names " + Utf8(node->upgradeId) +
        ", which its collection does not hold; skipped");
    return nullptr;
}

void UpgradeChoiceCard::Choose()
{
    if (s_Chosen)
        return;
    // Set before the checks below, so a card that turns out to be unusable also keeps the other
    // cards locked until ResetChoiceGuard.
    s_Chosen = true;
    if (upgrade == nullptr || collection == nullptr)
    {
        NuvraEngine::Debug::LogError(NewString("Upgrade card: a card without an upgrade or a collection was taken"));
        if (Obj<UpgradePanel>(panel))
            panel->Finish();
        return;
    }
    AnalyticsReporter::ReportUpgradePicked(upgrade->id);
    ProgressTracker::AddToStat(NewString((std::string(kPickPrefix) + Utf8(upgrade->id)).c_str()), 1);
    ProgressTracker::AddToStat(NewString(kTotalPicksStat), 1);
    // Comes before the tree update, whose activity, state and tier tests therefore read what
    // Acquire has left behind.
    collection->Acquire(upgrade, true, false);
    Log("Upgrade card: taken " + Utf8(upgrade->id) + " (type " + std::to_string(cardType) + ")");
    if (Obj<NuvraEngine::GameObject>(chosenEffect) && Obj<NuvraEngine::GameObject>(effectParent))
        Kite::KiteTools::AddChild(effectParent, chosenEffect);

    // Stays true for types outside 2 to 4, so the line about a missing upgrade is logged only when
    // a tree update was due.
    bool ok = true;
    if (cardType >= 2 && cardType <= 4)
    {
        if (Obj<UpgradePanel>(panel))
            SoundFacade::Play(panel->GetCardSound(cardType), false);
        UpgradePool* pool = UpgradePool::get_Instance();
        Tree* tree = nullptr;
        bool firstPick = false;
        if (Obj<UpgradePool>(pool))
        {
            // A reference into the pool, so the value set below outlives this card: the next pick
            // of the type finds it true and is no first pick.
            bool& seen = cardType == 2 ? pool->kind2Seen : cardType == 3 ? pool->kind3Seen : pool->kind4Seen;
            firstPick = !seen;
            seen = true;
            tree = cardType == 2 ? pool->kind2Nodes : cardType == 3 ? pool->kind3Nodes : pool->kind4Nodes;
        }
        ok = tree != nullptr && UpdateTree(tree, collection->GetIdMap(), firstPick);
        ProgressTracker::AddToStat(NewString(TypeStatistic(cardType)), 1);
    }
    else
        Log("Upgrade card: type " + std::to_string(cardType) + " has no upgrade tree");
    if (!ok)
        Log("Upgrade card: the upgrade tree of type " + std::to_string(cardType) + " holds no " + Utf8(upgrade->id));
    if (Obj<UpgradePanel>(panel))
        panel->Finish();
}

bool UpgradeChoiceCard::UpdateTree(Tree* tree, UpgradeMap* map, bool firstPick)
{
    if (tree == nullptr || map == nullptr || upgrade == nullptr)
        return false;
    UpgradeNode* found = nullptr;
    for (int32_t i = 0; i < tree->get_Count() && found == nullptr; ++i)
        if (UpgradeNode* node = tree->GetValueAt(i); node != nullptr && TextEquals(node->upgradeId, upgrade->id))
            found = node;
    if (found == nullptr)
        return false;

    UpgradeEffect* foundUpgrade = found->get_Upgrade() != nullptr ? found->get_Upgrade() : upgrade;
    if (foundUpgrade->get_Rarity() == 0)
        PromoteLockedTiers();

    // Keeps the picked node's own branch out of the raise. If the pick has links 1 and 2, the
    // anchor is node 2, and nodes whose last link is 2 are passed over, as is node 2 itself when
    // it has no links. A last link the tree does not hold leaves the anchor null, and then no node
    // is excluded this way.
    UpgradeNode* anchor = nullptr;
    if (firstPick)
        anchor = HasLinks(found) ? NodeOf(tree, LastLink(found)) : found;
    if (!HasLinks(found))
    {
        UpgradeEffect* own = nullptr;
        if (map->TryGetValue(found->upgradeId, own) && own != nullptr && own->get_Rarity() <= 1)
            anchor = found;
    }

    // Gathered first and raised after the walk, because CanUnlock reads the tiers of
    // prerequisites: a raise to tier 2 in mid-walk could turn away later nodes that hang on the
    // raised one.
    std::vector<UpgradeNode*> candidates;
    for (int32_t i = 0; i < tree->get_Count(); ++i)
    {
        UpgradeNode* node = tree->GetValueAt(i);
        if (node == nullptr)
            continue;
        UpgradeEffect* current = MapUpgrade(map, node);
        if (current == nullptr)
            continue;
        if (HasLinks(node) && node->GetPrerequisite() == found->slot)
        {
            const int32_t state = current->get_State();
            // States -1, 0 and 3 are left alone, and such a node can still become a candidate on a
            // first pick; from another state, say 1, it goes to 4 and is skipped.
            if (state != -1 && state != 0 && state != kActiveState)
            {
                current->set_State(kBlockedState);
                continue;
            }
        }
        if (!firstPick)
            continue;
        const int32_t key = HasLinks(node) ? LastLink(node) : node->slot;
        if ((anchor == nullptr || key != anchor->slot) && CanUnlock(tree, node))
            candidates.push_back(node);
    }
    if (firstPick)
        for (size_t i = 0; i < candidates.size() && i < static_cast<size_t>(kRaisedCandidates); ++i)
            if (UpgradeEffect* raised = MapUpgrade(map, candidates[i]))
                raised->SetRarity(kRaisedTier);
    return true;
}

// Accepts an inactive upgrade of tier 1 or lower with at most one inactive prerequisite, itself of
// tier 1 or lower. With three links, two active and one inactive at tier 1, the answer is true; a
// second inactive one makes it false. A node without links is judged on its own upgrade alone.
bool UpgradeChoiceCard::CanUnlock(Tree* tree, UpgradeNode* node)
{
    UpgradeEffect* own = node != nullptr ? node->get_Upgrade() : nullptr;
    if (own == nullptr || own->IsActive() || own->get_Rarity() > 1)
        return false;
    bool inactiveMet = false;
    for (int32_t i = 0; HasLinks(node) && i < node->links->GetCount(); ++i)
    {
        UpgradeNode* prerequisite = NodeOf(tree, (*node->links)[i]);
        UpgradeEffect* required = prerequisite != nullptr ? prerequisite->get_Upgrade() : nullptr;
        // A prerequisite the tree cannot show is never met.
        if (required == nullptr)
            return false;
        if (required->IsActive())
            continue;
        if (required->get_Rarity() > 1 || inactiveMet)
            return false;
        inactiveMet = true;
    }
    return true;
}

// Covers the collections of all three kinds, not just that of the picked card. Active upgrades
// keep tier 0, and a null collection is passed over.
void UpgradeChoiceCard::PromoteLockedTiers()
{
    UpgradeManager* manager = UpgradeManager::get_Instance();
    if (!Obj<UpgradeManager>(manager))
        return;
    for (const int32_t kind : {4, 3, 2})
    {
        UpgradeCollection* collection = manager->GetCollection(kind);
        UpgradeCollection::UpgradeList* all = collection != nullptr ? collection->GetAllUpgrades() : nullptr;
        for (int32_t i = 0; all != nullptr && i < all->GetCount(); ++i)
            if (UpgradeEffect* each = (*all)[i]; each != nullptr && each->get_Rarity() == 0 && !each->IsActive())
                each->SetRarity(1);
    }
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::UpgradeChoiceCard, "Game", "UpgradeChoiceCard", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(panel, kFieldPublic)
    VORPEX_FIELD(chosenEffect, kFieldPublic)
    VORPEX_FIELD(effectParent, kFieldPublic)
    VORPEX_METHOD(Choose)
    VORPEX_METHOD(ResetChoiceGuard)
    VORPEX_METHOD(get_Upgrade)
    VORPEX_METHOD(set_Upgrade)
    VORPEX_METHOD(get_CardType)
    VORPEX_METHOD(set_CardType)
    VORPEX_METHOD(get_Collection)
    VORPEX_METHOD(set_Collection)
VORPEX_END_CLASS()
