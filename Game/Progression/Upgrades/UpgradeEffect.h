#pragma once
// UpgradeEffect: the base of every upgrade and relic of a run. It carries
// the id, the life-cycle state (-1 hidden, 0 locked, 1 available, 3 owned,
// 4 in an offer), the rarity and shop price, the lock, a random sort key
// and the three text keys; the four effect hooks act only in state 3.
//
//   upgrade->SetRarity(2);            // re-priced from the rarity's row
//   int32_t cost = upgrade->GetPrice();
//   upgrade->OnRemoved(player);       // default: state 1, then Refresh

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace System
{
class String;
}

namespace Game
{
class EnemyCharacter;
class PlayerCharacter;

class UpgradeEffect : public System::Object
{
    VORPEX_CLASS(UpgradeEffect, System::Object)
public:
    // The three text kinds of GetTextKey.
    enum TextKind : int32_t
    {
        kName = 0,
        kDescription = 1,
        kDetail = 2,
    };

    int32_t get_State() { return state; }
    void set_State(int32_t value) { state = value; }
    bool IsActive() { return state == 3; }
    int32_t get_Rarity() { return rarity; }
    void set_Rarity(int32_t value) { rarity = value; }
    void SetRarity(int32_t value);
    System::String* get_LockText() { return lockText; }
    void set_LockText(System::String* value) { lockText = value; }
    bool get_Granted() { return granted; }
    void set_Granted(bool value) { granted = value; }
    int32_t get_SortKey() { return sortKey; }
    void set_SortKey(int32_t value) { sortKey = value; }

    // Unpriced (0 or less): computed now; mode 2: the mode's own rule.
    int32_t GetPrice();
    int32_t ComputePrice();
    void SetPrice(int32_t newPrice, int32_t newBasePrice);
    int32_t get_BasePrice() { return basePrice; }
    void ApplyDiscount(float factor);
    void RevertDiscount();
    bool IsPriceInRange();
    void LogPriceOutOfRange();

    void RerollSortKey();
    // Higher state first, then sort key, then id.
    int32_t CompareTo(UpgradeEffect* other);

    // kind -1: the current player character's kind.
    System::String* GetTextKey(int32_t textKind, int32_t kind);
    System::String* GetNameKey(int32_t kind) { return GetTextKey(kName, kind); }
    System::String* GetDescriptionKey(int32_t kind) { return GetTextKey(kDescription, kind); }
    System::String* GetDetailKey(int32_t kind) { return GetTextKey(kDetail, kind); }
    System::String* GetName(int32_t kind);
    System::String* GetDescription(int32_t kind);
    System::String* GetDetail(int32_t kind);

    virtual void OnAcquired(PlayerCharacter*) {}
    virtual void OnUpdate(PlayerCharacter*) {}
    virtual void Refresh(PlayerCharacter*) {}
    virtual void OnRemoved(PlayerCharacter* owner)
    {
        state = 1;
        Refresh(owner);
    }
    // When the player stands on a new floor; each upgrade tests its own
    // activity.
    virtual void OnFloorStart(PlayerCharacter*) {}
    // The kill action of the upgrade manager's on-kill upgrade, heard at
    // kills by the player's own attacks while the upgrade is active.
    virtual void OnEnemyKilled(EnemyCharacter*) {}

    int32_t debugState;
    System::String* id;
    bool forceFirst;
    int32_t requiredKind;
    int32_t requiredLevel;
    int32_t price;
    int32_t basePrice;
    int32_t state;
    System::String* lockText;
    int32_t rarity;
    bool granted;
    int32_t sortKey;
    // The id of the head of the upgrade's group; empty (or null) for a head.
    System::String* parentId;
};

// An upgrade with no effect of its own: the base hooks only.
class PassiveUpgradeEffect : public UpgradeEffect
{
    VORPEX_CLASS(PassiveUpgradeEffect, UpgradeEffect)
};
} // namespace Game
