/*
 * Turns one row of the shop table into a priced article. The price passes through a fixed chain: a
 * random roll, level scaling for currency 0, the special room's factor, and last the rounding or
 * minimum of its currency. Each stage works on the whole number left by the one before, so
 * changing their order changes prices. A constructed offer counts as sold until it has been filled
 * from a row.
 */
#include "Game/World/Shop/ShopOffer.h"

#include "Game/Analytics/AnalyticsReporter.h"
#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/Checked.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Progression/Balance/BalanceSettings.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Run/Room.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/World/Tuning/RunTuning.h"

#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"

#include <algorithm>

namespace Game
{
namespace
{
// Whether the current room's record asks for special prices.
bool InSpecialPriceRoom()
{
    // A missing registry, room or room record means ordinary prices, not an error.
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (!NuvraEngine::Obj<EntityRegistry>(registry))
        return false;
    Room* room = registry->get_CurrentRoom();
    if (!NuvraEngine::Obj<Room>(room) || room->get_Data() == nullptr)
        return false;
    return room->get_Data()->SpecialPrice;
}

float RoomPriceFactor()
{
    // Without a tuning object the factor is 1, which leaves the price as it was.
    RunTuning* tuning = RunTuning::get_Instance();
    return NuvraEngine::Obj<RunTuning>(tuning) ? tuning->roomPriceFactor : 1.0f;
}
} // namespace

void ShopOffer::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    // An offer that is never filled must not look buyable, so sold starts true and Make clears it.
    sold = true;
    count = 1;
}

ShopOffer* ShopOffer::Make(int32_t position, System::ArrayOf<int32_t>* row, int32_t currency, int32_t extra)
{
    // Checked before the offer is allocated and before columns 3 and 4 are read. Longer rows pass,
    // and their further entries are ignored.
    if (Checked(row)->GetLength() < kRowLength)
        Nuvra::Vorpex::RaiseException(System::IndexOutOfRangeException::VorpexClass(),
                                      "Index was outside the bounds of the array.");
    ShopOffer* offer = Nuvra::Vorpex::New<ShopOffer>();
    offer->position = position;
    offer->currency = currency;
    offer->extra = extra;
    offer->kind = (*row)[kKindColumn];
    offer->itemId = (*row)[kItemColumn];
    // The + 1 lets the maximum price itself be rolled.
    int32_t price = NuvraEngine::Random::Range((*row)[kMinPriceColumn], (*row)[kMaxPriceColumn] + 1);
    offer->sold = false;

    if (currency == 0)
    {
        // Single precision, one factor at a time.
        float scaled = static_cast<float>(price) * BalanceSettings::GetPriceFactorOfInstance();
        // The level term is (level + 3) / 4: level 1 leaves the price alone and level 5 doubles
        // it. A roll of 37 at level 2 with a balance factor of 1 gives 46.25, so 46.
        scaled = scaled * static_cast<float>(GameFlowController::get_CurrentLevel() + 3);
        scaled = scaled * 0.25f;
        price = NuvraEngine::Mathf::RoundToInt(scaled);
    }
    // The cast drops the fraction: 45 at a factor of 0.5 becomes 22. This comes before the
    // rounding to steps, so a special price still ends on a multiple of 5, here 20.
    if (InSpecialPriceRoom())
        price = static_cast<int32_t>(static_cast<float>(price) * RoomPriceFactor());
    // Currency 2 keeps its exact price but never less than 1. The others go to the nearest step:
    // 46 / 5 is 9.2, so 45.
    if (currency == 2)
        price = std::max(price, 1);
    else
        price = NuvraEngine::Mathf::RoundToInt(static_cast<float>(price) / static_cast<float>(kPriceStep)) * kPriceStep;
    offer->price = price;

    // Other kinds leave upgradePick untouched. A draw of 32 means table index 3 at level 2.
    if (offer->kind == kLevelledUpgradeKind)
        offer->upgradePick = Checked(Checked(UpgradeManager::get_Instance())->slotTable)->RollRewardCode();
    // Counts the offer when it is made, whether or not it is bought later.
    if (currency == 1)
        AnalyticsReporter::CountShopOffer();
    return offer;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::ShopOffer, "Game", "ShopOffer", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(position, kFieldPublic)
    VORPEX_FIELD(currency, kFieldPublic)
    VORPEX_FIELD(extra, kFieldPublic)
    VORPEX_FIELD(kind, kFieldPublic)
    VORPEX_FIELD(itemId, kFieldPublic)
    VORPEX_FIELD(price, kFieldPublic)
    VORPEX_FIELD(sold, kFieldPublic)
    VORPEX_FIELD(upgradePick, kFieldPublic)
    VORPEX_FIELD(state, kFieldPublic)
    VORPEX_FIELD(count, kFieldPublic)
    VORPEX_METHOD(Make)
    VORPEX_METHOD(MarkSold)
VORPEX_END_CLASS()
