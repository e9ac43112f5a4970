/*
 * Delivers a bought offer as a small hand-written state machine that the coroutine runner drives
 * through MoveNext. The first step goes to Start, which copies the goods kind and hands out a
 * wait; the second goes to PayOut, which finds the anchor, works out the worth of a drop and
 * spawns the goods. Values needed across steps live in fields, while the option and its offer are
 * reached again through the owner after the wait. Both must therefore stay readable until PayOut
 * has ended.
 */
#include "Game/World/Stations/OfferPayoutRoutine.h"

#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/PickupSpawner.h"
#include "Game/World/Shop/ShopOffer.h"
#include "Game/World/Stations/OfferOption.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"

#include <string>

namespace Game
{
using Nuvra::Vorpex::NewString;

OfferPayoutRoutine* OfferPayoutRoutine::New(OfferOption* owner)
{
    // Only the owner is set here. The first MoveNext reaches Start because state is still 0, which
    // is kNotStarted.
    OfferPayoutRoutine* routine = Nuvra::Vorpex::New<OfferPayoutRoutine>();
    routine->owner = owner;
    return routine;
}

bool OfferPayoutRoutine::MoveNext()
{
    // The old state is kept in a local before the field is overwritten. Only a successful Start
    // puts kWaiting back, so a further MoveNext after any other outcome returns false.
    const int32_t step = state;
    state = kFinished;
    if (step == kNotStarted)
        return Start();
    if (step == kWaiting)
        return PayOut();
    return false;
}

bool OfferPayoutRoutine::Start()
{
    // The option is read as it was when it was bought: it destroys its own
    // object right after handing the routine out.
    if (owner == nullptr || owner->offer == nullptr)
    {
        NuvraEngine::Debug::LogError(NewString("OfferPayoutRoutine: no offer to pay out"));
        return false;
    }
    // The kind is fixed before the wait, whereas PayOut reads count and itemId from the offer
    // afterwards.
    kind = owner->offer->kind;
    current = NuvraEngine::WaitForSeconds::New(owner->deliveryDelay);
    state = kWaiting;
    return true;
}

bool OfferPayoutRoutine::PayOut()
{
    ShopOffer* offer = owner->offer;
    // The anchor is looked up after the delay, so the goods go to where it stands at delivery and
    // not at the press.
    spawnAnchor = OfferOption::DeliveryAnchor(owner->station);
    if (spawnAnchor == nullptr)
    {
        NuvraEngine::Debug::LogError(NewString("OfferPayoutRoutine: no delivery anchor for the goods"));
        return false;
    }
    const NuvraEngine::Vector3 at = spawnAnchor->get_position();
    x = at.x;
    y = at.y + OfferOption::kDeliveryLift;
    z = at.z;
    multiplier = 1;
    // A count of 300 gives multiplier 3 and 100 drops; 250 is no multiple and stays 250 drops of
    // 1, and exactly 100 stays 100 drops of 1.
    if (kind == OfferOption::kCurrencyGoods && offer->count > OfferOption::kCurrencyBundle &&
        offer->count % OfferOption::kCurrencyBundle == 0)
    {
        multiplier = offer->count / OfferOption::kCurrencyBundle;
        // This changes the offer itself, so the loop bound, the sound test and the log all read
        // 100 from here on. The multiplier must be computed first.
        offer->count = OfferOption::kCurrencyBundle;
    }
    spawner = PickupSpawner::get_Instance();
    const NuvraEngine::Vector3 point(x, y, z);
    // The count is read again every round, as the drops go out in one step.
    for (index = 0; index < offer->count; ++index)
    {
        // 0 for a lone drop, 1 as soon as the offer has more than one.
        const int32_t several = offer->count != 1 ? 1 : 0;
        if (kind == OfferOption::kCurrencyGoods)
        {
            PickupSpawner::SpawnDrop(OfferOption::kCurrencyDrop, multiplier, 1, several, 0, point);
            // The product is the total paid, not this drop's worth: 50 coins stay silent, 51 do
            // not.
            if (multiplier * offer->count > OfferOption::kCurrencySoundThreshold)
                GameAudioManager::PlaySound(NewString(OfferOption::kCurrencySound));
        }
        else if (const int32_t drop = OfferOption::DropKindOf(kind); drop >= 0)
            PickupSpawner::SpawnDrop(drop, kind == OfferOption::kUpgradeGoods ? offer->itemId : 0, 2, several, 0,
                                     point);
    }
    NuvraEngine::Debug::Log(NewString(("Shop: delivered " + std::to_string(offer->count) + " drops of " +
                                       std::to_string(multiplier) + " " + OfferOption::GoodsName(kind))
                                          .c_str()));
    // Clears the finished wait so that get_Current no longer hands it out.
    current = nullptr;
    return false;
}

void OfferPayoutRoutine::Reset()
{
    Nuvra::Vorpex::RaiseException(System::NotSupportedException::VorpexClass(),
                                  "An offer's pay-out cannot be restarted.");
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::OfferPayoutRoutine, "Game", "OfferPayoutRoutine", NuvraEngine::kGameScriptImageName, 0)
    VORPEX_FIELD(state, kFieldPrivate)
    VORPEX_FIELD(current, kFieldPrivate)
    VORPEX_FIELD(owner, kFieldPrivate)
    VORPEX_FIELD(kind, kFieldPrivate)
    VORPEX_FIELD(spawnAnchor, kFieldPrivate)
    VORPEX_FIELD(x, kFieldPrivate)
    VORPEX_FIELD(y, kFieldPrivate)
    VORPEX_FIELD(z, kFieldPrivate)
    VORPEX_FIELD(multiplier, kFieldPrivate)
    VORPEX_FIELD(spawner, kFieldPrivate)
    VORPEX_FIELD(index, kFieldPrivate)
    VORPEX_METHOD(MoveNext)
    VORPEX_METHOD(Reset)
    VORPEX_METHOD(Dispose)
    VORPEX_IMPLEMENTS(System::Collections::IEnumerator)
VORPEX_END_CLASS()
