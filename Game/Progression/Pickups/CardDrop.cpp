/*
 * Turns a collected card into an entry on the current floor's map. SetVariant has to run before
 * the late pool hook, which reads DropVariant to choose the material, and before OnCollect, which
 * hands the same number to the run services.
 */
#include "Game/Progression/Pickups/CardDrop.h"

#include "Game/Orchestration/Debug/ScreenLogList.h"
#include "Game/Run/DataTableLoader.h"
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

void CardDrop::SetVariant(int32_t variant)
{
    // Stored ahead of the check, so an unsupported variant such as 3 is still kept here while
    // DropKind stays what it was.
    DropVariant = variant;
    switch (variant)
    {
    case 0: DropKind = 13; break;
    case 1: DropKind = 14; break;
    case 2: DropKind = 15; break;
    case 4: DropKind = 28; break;
    case 5: DropKind = 27; break;
    default:
    {
        const std::string line = "CardDrop: unsupported variant " + std::to_string(variant);
        NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString(line.c_str()), this);
        break;
    }
    }
}

void CardDrop::OnTakenFromPoolLate()
{
    ShowIndicator(kIndicatorKind);
    ShowVariantModel(DropVariant == 5 ? MaterialB : MaterialA);
}

void CardDrop::OnReturnedToPool()
{
    Drop::OnReturnedToPool();
    HideIndicator(kIndicatorKind);
}

void CardDrop::OnCollect()
{
    // OnReturnedToPool does not remove the model in this class, so collecting does it.
    DestroyModel();
    if (ScreenLogList* list = ScreenLogList::get_Instance(); Obj<ScreenLogList>(list))
        list->AddEntry(Localization::Get(Nuvra::Vorpex::NewString(kCardMessageKey)));
    // The floor's card map takes the card and shows it at once; without a
    // floor nothing takes it.
    if (GetRunServices().RevealRoomCard(DropVariant) < 0)
        NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString("CardDrop: no current floor to add the card to"), this);
    PlayPickupSound(kSound);
    // Reached with or without a floor, so the drop is used up either way.
    Finish();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::CardDrop, "Game", "CardDrop", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_METHOD(SetVariant)
VORPEX_END_CLASS()
