/*
 * Prices, orders and names a single upgrade. ComputePrice rolls a price from the row of the
 * upgrade's rarity and applies the relic and balance factors; GetPrice calls it when no price is
 * stored yet and otherwise returns the stored one, adjusted in mode 2. CompareTo orders by state,
 * sort key and id. Text keys are built from the id, with a variant per character kind that is used
 * only if its text exists.
 */
#include "Game/Progression/Upgrades/UpgradeEffect.h"

#include "Game/Combat/Localization.h"
#include "Game/Progression/Balance/BalanceSettings.h"
#include "Game/Progression/Upgrades/Kind3UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kinds/DiscountRelic.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Progression/Upgrades/UpgradeNeighbours.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Random.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;

// Nearest integer, exact halves to the even neighbour.
int32_t RoundHalfEven(float value)
{
    // nearbyint follows the floating-point rounding mode, by default half to even: 2.5 gives 2 and
    // 3.5 gives 4.
    return static_cast<int32_t>(std::nearbyint(value));
}

DiscountRelic* ActiveDiscountRelic()
{
    DiscountRelic* relic = DiscountRelic::Held();
    return relic != nullptr && relic->IsActive() ? relic : nullptr;
}
} // namespace

void UpgradeEffect::SetRarity(int32_t value)
{
    rarity = value;
    ComputePrice();
}

int32_t UpgradeEffect::ComputePrice()
{
    // Writes the clamped rarity back to the field, so it stays changed even when no price row is
    // found.
    rarity = std::clamp(rarity, 0, 3);
    const bool kind3 = SelectedCharacterKind() == 3;
    int32_t minimum = 0;
    int32_t maximum = 0;
    if (!GetUpgradeNeighbours().GetPriceRow(rarity, kind3, minimum, maximum))
    {
        const std::string text = "Upgrade " + std::string(Nuvra::Vorpex::StringToUtf8(id).c_str()) +
                                 ": no price row for rarity " + std::to_string(rarity) + "; price kept";
        NuvraEngine::Debug::LogError(NewString(text.c_str()));
        return price;
    }
    const int32_t step = rarity == 0 ? 5 : 10;
    // The + 1 makes the row's maximum a possible price, as Range leaves out its upper bound.
    price = NuvraEngine::Random::Range(minimum, maximum + 1);
    // Kind 3 pays the rolled price as it is, with no relic, balance factor or rounding.
    if (kind3)
        return price;
    if (DiscountRelic* relic = ActiveDiscountRelic())
    {
        // basePrice keeps the price before the relic. A roll of 147 with step 10, relic factor 0.8
        // and balance factor 1 gives basePrice 140, then 117 after truncation and a final price of
        // 110.
        basePrice = price / step * step;
        price = static_cast<int32_t>(static_cast<float>(price) * relic->GetPriceFactor());
    }
    price = RoundHalfEven(static_cast<float>(price) * BalanceSettings::GetPriceFactorOfInstance()) / step * step;
    return price;
}

int32_t UpgradeEffect::GetPrice()
{
    // Zero or less means not rolled yet, so a negative saved price, restored as 0, is rolled anew
    // on the first read.
    if (price <= 0)
        return ComputePrice();
    if (CurrentGameMode() == 2)
        return GetUpgradeNeighbours().GetModeTwoPrice(this, price);
    return price;
}

void UpgradeEffect::SetPrice(int32_t newPrice, int32_t newBasePrice)
{
    price = newPrice;
    basePrice = newBasePrice;
}

void UpgradeEffect::ApplyDiscount(float factor)
{
    // Remembers the full price for RevertDiscount; each call must be paired with one revert, as a
    // second discount would overwrite it with the reduced price. Price 95 at factor 0.5 gives 47,
    // then 40.
    basePrice = price;
    price = static_cast<int32_t>(static_cast<float>(price) * factor) / 10 * 10;
}

void UpgradeEffect::RevertDiscount()
{
    price = basePrice;
    basePrice = 0;
}

bool UpgradeEffect::IsPriceInRange()
{
    int32_t minimum = 0;
    int32_t maximum = 0;
    if (!GetUpgradeNeighbours().GetPriceRow(rarity, SelectedCharacterKind() == 3, minimum, maximum))
        return false;
    // Tests the stored price, reductions included, against the plain row; both ends count as
    // inside.
    return minimum <= price && price <= maximum;
}

void UpgradeEffect::LogPriceOutOfRange()
{
    int32_t minimum = 0;
    int32_t maximum = 0;
    GetUpgradeNeighbours().GetPriceRow(rarity, SelectedCharacterKind() == 3, minimum, maximum);
    const std::string text = "Upgrade price " + std::to_string(price) + " outside " + std::to_string(minimum) +
                             ".." + std::to_string(maximum) + " of rarity " + std::to_string(rarity);
    NuvraEngine::Debug::LogError(NewString(text.c_str()));
}

void UpgradeEffect::RerollSortKey()
{
    // -1 sorts ahead of the random keys 0 to 99, which puts a forced upgrade first within its
    // state.
    sortKey = UpgradeDebugOn() && forceFirst ? -1 : NuvraEngine::Random::Range(0, 100);
}

// Higher state first, then lower sort key: state 3 with key 80 comes before state 1 with key 5.
// Equal keys are common with only 100 values, so the id decides and keeps the order stable between
// sorts.
int32_t UpgradeEffect::CompareTo(UpgradeEffect* other)
{
    if (other == nullptr)
        return 1;
    if (state != other->state)
        return state > other->state ? -1 : 1;
    if (sortKey != other->sortKey)
        return sortKey < other->sortKey ? -1 : 1;
    const std::string mine = Nuvra::Vorpex::StringToUtf8(id).c_str();
    const std::string theirs = Nuvra::Vorpex::StringToUtf8(other->id).c_str();
    return mine.compare(theirs) < 0 ? -1 : (mine == theirs ? 0 : 1);
}

System::String* UpgradeEffect::GetTextKey(int32_t textKind, int32_t kind)
{
    static const char* const kSuffixes[] = {"_name", "_desc", "_detail"};
    const char* suffix = kSuffixes[std::clamp(textKind, 0, 2)];
    if (kind == -1)
        kind = SelectedCharacterKind();
    const std::string base = std::string(Nuvra::Vorpex::StringToUtf8(id).c_str()) + suffix;
    const char* kindName = CharacterKindName(kind);
    // The number's temporary string lives until the end of this statement, so its c_str() must not
    // be moved out into a variable.
    const std::string candidate = base + "_" + (kindName != nullptr ? kindName : std::to_string(kind).c_str());
    System::String* candidateKey = NewString(candidate.c_str());
    if (GetUpgradeNeighbours().HasText(candidateKey))
        return candidateKey;
    return NewString(base.c_str());
}

System::String* UpgradeEffect::GetName(int32_t kind) { return Localization::Get(GetNameKey(kind)); }
System::String* UpgradeEffect::GetDescription(int32_t kind) { return Localization::Get(GetDescriptionKey(kind)); }
System::String* UpgradeEffect::GetDetail(int32_t kind) { return Localization::Get(GetDetailKey(kind)); }
} // namespace Game

// Of these fields, sortKey, state, price, basePrice and rarity are also copied by
// UpgradeCollection::SaveToSnapshot; another one that must outlast a suspended run has to be added
// there and to the restore.
VORPEX_BEGIN_CLASS(Game::UpgradeEffect, "Game", "UpgradeEffect", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(debugState, kFieldPublic)
    VORPEX_FIELD(id, kFieldPublic)
    VORPEX_FIELD(forceFirst, kFieldPublic)
    VORPEX_FIELD(requiredKind, kFieldPublic)
    VORPEX_FIELD(requiredLevel, kFieldPublic)
    VORPEX_FIELD(price, kFieldPublic)
    VORPEX_FIELD(basePrice, kFieldPublic)
    VORPEX_FIELD(state, kFieldPublic)
    VORPEX_FIELD(lockText, kFieldPublic)
    VORPEX_FIELD(rarity, kFieldPublic)
    VORPEX_FIELD(granted, kFieldPublic)
    VORPEX_FIELD(sortKey, kFieldPublic)
    VORPEX_FIELD(parentId, kFieldPublic)
    VORPEX_METHOD(IsActive)
    VORPEX_METHOD(GetPrice)
    VORPEX_METHOD(ComputePrice)
    VORPEX_METHOD(CompareTo)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::PassiveUpgradeEffect, "Game", "PassiveUpgradeEffect", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
VORPEX_END_CLASS()
