/*
 * Adds a collected card to the store behind the drop neighbours. DropVariant drives the kind, the
 * indicator, the label, the material and the value passed to AddStoreCard. It must be set before
 * the late pool hook and stay unchanged until the return, because HideIndicator gets its kind by
 * working it out from the variant again.
 */
#include "Game/Progression/Pickups/CardStoreDrop.h"

#include "Game/Orchestration/Debug/ScreenLogList.h"
#include "Game/Progression/Pickups/DropNeighbours.h"
#include "Game/UI/Toolkit/Localization.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
using NuvraEngine::Obj;

void CardStoreDrop::SetVariant(int32_t variant)
{
    DropVariant = variant;
    switch (variant)
    {
    case 2: DropKind = 16; break;
    case 3: DropKind = 17; break;
    case 4: DropKind = 18; break;
    case 5: DropKind = 26; break;
    default:
    {
        const std::string line = "CardStoreDrop: unsupported variant " + std::to_string(variant);
        NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString(line.c_str()), this);
        break;
    }
    }
}

int32_t CardStoreDrop::IndicatorKindOf(int32_t variant)
{
    switch (variant)
    {
    case 2: return 19;
    case 5: return 15;
    // Variants 3 and 4 end up here, and so does a number SetVariant does not support.
    default: return 20;
    }
}

void CardStoreDrop::OnTakenFromPoolLate()
{
    // Comes first, so that a model left over is gone before ShowVariantModel runs.
    DestroyModel();
    // Variant 4 has a drop kind of its own but no label: 3 gives "StoreCard3", 4 gives
    // "StoreCardOther".
    const bool known = DropVariant == 2 || DropVariant == 3 || DropVariant == 5;
    const std::string label = known ? kLabelPrefix + std::to_string(DropVariant) : std::string(kOtherLabel);
    Label = Nuvra::Vorpex::NewString(label.c_str());
    ShowIndicator(IndicatorKindOf(DropVariant));
    ShowVariantModel(DropVariant == 5 ? MaterialB : MaterialA);
}

void CardStoreDrop::OnReturnedToPool()
{
    Drop::OnReturnedToPool();
    HideIndicator(IndicatorKindOf(DropVariant));
    DestroyModel();
}

void CardStoreDrop::OnDestroy()
{
    // Covers a card that is destroyed instead of going back to the pool.
    DestroyModel();
}

void CardStoreDrop::OnCollect()
{
    if (ScreenLogList* list = ScreenLogList::get_Instance(); Obj<ScreenLogList>(list))
        list->AddEntry(Localization::Get(Nuvra::Vorpex::NewString(kCardMessageKey)));
    GetDropNeighbours().AddStoreCard(DropVariant);
    PlayPickupSound(kSound);
    Finish();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::CardStoreDrop, "Game", "CardStoreDrop", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_METHOD(SetVariant)
    VORPEX_METHOD(OnDestroy)
VORPEX_END_CLASS()
