#pragma once
// What a health shop sells: one entry of its stock, and the two records of
// the extra-room planner's settings the stock is drawn from (a definition
// per entry, a rarity row per level). Entries live in the room record's
// slot, so the stock survives leaving and re-entering the room.
//
//   ShopStockEntry* entry = ShopStockEntry::New(0, ShopStockEntry::kUpgrade, 6);
//   entry->UpgradeId;     // 72: slot-table entry 7 at level digit 2

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>
#include <string>

namespace Game
{
class ShopStockEntry : public System::Object
{
    VORPEX_CLASS(ShopStockEntry, System::Object)
public:
    enum Kind : int32_t
    {
        kUpgrade = 0,
        kSkillLevel = 1,
        kWare = 2,
    };

    // Kind 0 draws its upgrade at once, from the slot table with the rarity
    // of the current level's row.
    static ShopStockEntry* New(int32_t index, int32_t kind, int32_t basePrice);
    // The rarity a kind-0 entry is drawn with on the current level.
    static int32_t CurrentRarity();
    // The name of a kind's enumerator ("Upgrade", ...); the number past them.
    static std::string KindName(int32_t kind);

    int32_t Index;
    int32_t Kind;
    int32_t Price;
    int32_t UpgradeId;
};

// One entry the shop puts up: its kind and base price.
class ShopStockDefinition : public System::Object
{
    VORPEX_CLASS(ShopStockDefinition, System::Object)
public:
    int32_t kind;
    int32_t basePrice;
};

// The rarity of a level's upgrade entries: one for difficulty 2, one for
// the other difficulties.
class ShopRarityRow : public System::Object
{
    VORPEX_CLASS(ShopRarityRow, System::Object)
public:
    int32_t normal;
    int32_t hard;
};
} // namespace Game
