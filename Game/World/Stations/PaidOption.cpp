/*
 * Prices a station option and settles its purchase. Start draws the price once and dresses the
 * labels and icons to match; from then on the resource and price fields are what CanAfford and
 * Press work from. A press that passes the check takes the resource through the level database and
 * then tells the station, in that order. The index must be set before Start, since it decides both
 * the resource and the price row.
 */
#include "Game/World/Stations/PaidOption.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Game/World/Stations/PaidStation.h"
#include "Kits/Kite/Sprites/KiteAtlas.h"
#include "Kits/Kite/Sprites/KiteSprite.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/InstanceAs.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Color;
using NuvraEngine::Obj;

void PaidOption::ManagedConstructor()
{
    OptionButton::ManagedConstructor();
    affordableColour = Color(1.0f, 1.0f, 1.0f, 1.0f);
    unaffordableColour = Color(1.0f, 1.0f, 1.0f, 1.0f);
}

void PaidOption::Start()
{
    // Needs only the index and the global registries, not the station, so it can run before the
    // base looks the station up. The base Start then calls this class's Refresh with the price
    // already in place.
    SetupPrice();
    OptionButton::Start();
}

void PaidOption::PriceSource(int32_t index, int32_t character, int32_t& resourceKind, int32_t& row)
{
    switch (index)
    {
    case 0: resourceKind = LevelDatabase::kHealth, row = 0; return;
    case 1: resourceKind = LevelDatabase::kKeys, row = 1; return;
    case 2: resourceKind = LevelDatabase::kPower, row = 2; return;
    case 3:
        if (character == LevelDatabase::kChargeCharacter)
            resourceKind = LevelDatabase::kCharacterCharge, row = 4;
        else
            resourceKind = LevelDatabase::kMoney, row = 3;
        return;
    // The index is passed on unchecked as the row: index 5 asks for row 5, and SetupPrice deals
    // with a row that is not there.
    default: resourceKind = LevelDatabase::kHealth, row = index; return;
    }
}

void PaidOption::SetupPrice()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    // Without a live registry the character counts as 0.
    const int32_t character = Obj<EntityRegistry>(registry) ? registry->get_SelectedCharacter() : 0;
    int32_t row = 0;
    PriceSource(get_Index(), character, resource, row);
    LevelDatabase* data = LevelDatabase::get_Instance();
    System::ArrayOf<int32_t>* range = Obj<LevelDatabase>(data) ? data->GetPriceRow(row) : nullptr;
    // A usable row holds at least the lowest and the highest price. The draw adds 1 to the highest
    // because an integer range leaves its upper bound out: a row of 3 and 5 can give 3, 4 or 5.
    if (range == nullptr || range->GetLength() < 2)
    {
        NuvraEngine::Debug::LogError(NewString(("PaidOption: no price row " + std::to_string(row)).c_str()), this);
        price = 0;
    }
    else
        price = NuvraEngine::Random::Range((*range)[0], (*range)[1] + 1);
    if (Obj<UILabel>(priceLabel))
        priceLabel->SetText(NewString(std::to_string(price).c_str()));
    // Must follow the draw, because CanAfford compares against the price field.
    const bool affordable = CanAfford();
    if (Obj<UILabel>(priceLabel))
        priceLabel->set_Color(affordable ? affordableColour : unaffordableColour);
    if (Obj<Kite::KiteSprite>(affordSprite))
        affordSprite->set_SpriteName(NewString(affordable ? kAffordableSprite : kUnaffordableSprite));
    // The icon name is the prefix plus the resource number, so resource 2 uses "ResourceIcon2". A
    // new resource kind needs an atlas sprite named this way.
    const std::string icon = kIconPrefix + std::to_string(resource);
    if (Obj<Kite::KiteSprite>(resourceIcon))
    {
        Kite::KiteAtlas* atlas = resourceIcon->get_Atlas();
        // A missing sprite is only reported; the name is set on the icon all the same.
        if (!Obj<Kite::KiteAtlas>(atlas) || atlas->GetSprite(icon.c_str()) == nullptr)
            NuvraEngine::Debug::LogError(NewString((kMissingIconError + icon).c_str()), this);
        resourceIcon->set_SpriteName(NewString(icon.c_str()));
    }
}

bool PaidOption::CanAfford()
{
    // The exact amount is enough: 5 held covers a price of 5, 4 does not. Health returns true
    // before any amount is looked up.
    return resource == LevelDatabase::kHealth || LevelDatabase::GetResourceAmount(resource) >= price;
}

void PaidOption::Refresh()
{
    OptionButton::Refresh();
    // Only the tint is reset to white. Which sprite is shown, affordable or not, was chosen in
    // SetupPrice and is left alone.
    if (Obj<Kite::KiteSprite>(affordSprite))
        affordSprite->set_Color(Color(1.0f, 1.0f, 1.0f, 1.0f));
}

void PaidOption::Press(bool /*fromController*/)
{
    // Affordability is asked afresh at the press, since the player's resources may have changed
    // after Start. A refusal returns before the resource or the station is touched.
    if (!CanAfford())
    {
        NuvraEngine::Debug::Log(NewString(("Paid station: option " + std::to_string(get_Index()) + " refused, " +
                                           std::to_string(price) + " of resource " + std::to_string(resource) +
                                           " is more than there is")
                                              .c_str()));
        GameAudioManager::PlaySound(NewString(kRefusalSound), this);
        StartCoroutine(Flash());
        return;
    }
    GameAudioManager::PlaySound(NewString(kPaymentSound));
    GameAudioManager::PlaySound(NewString(kPurchaseSound), this);
    NuvraEngine::Debug::Log(NewString(
        ("Paid station: option " + std::to_string(get_Index()) + " paid " + std::to_string(price) + " of resource " +
         std::to_string(resource))
            .c_str()));
    // The price is passed negated, so a price of 5 adds -5 to the resource.
    LevelDatabase::AddResource(resource, -price, true, 0.0f, 0.0f);
    PayThrough();
}

void PaidOption::PayThrough()
{
    // The field is typed as the base station, so the cast yields null for another kind of station
    // as well as for a missing one.
    auto* owner = Obj<InteractionStation>(station) ? NuvraEngine::InstanceAs<PaidStation>(station) : nullptr;
    if (owner == nullptr)
    {
        NuvraEngine::Debug::LogError(NewString("PaidOption: the option's station is not a paid station"), this);
        return;
    }
    // Comes first because PaidStation::OnComplete does nothing until the paid flag is set; a
    // completion following the cooldown must find it set.
    owner->MarkPaid();
    owner->StartCooldown();
    owner->SetAvailable(false);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::PaidOption, "Game", "PaidOption", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(resource, kFieldPublic)
    VORPEX_FIELD(priceLabel, kFieldPublic)
    VORPEX_FIELD(resourceIcon, kFieldPublic)
    VORPEX_FIELD(affordSprite, kFieldPublic)
    VORPEX_FIELD(affordableColour, kFieldPublic)
    VORPEX_FIELD(unaffordableColour, kFieldPublic)
    VORPEX_FIELD(price, kFieldPublic | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Refresh)
    VORPEX_METHOD(Press)
    VORPEX_METHOD(get_Price)
    VORPEX_METHOD(set_Price)
VORPEX_END_CLASS()
