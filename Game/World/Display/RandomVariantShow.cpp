/*
 * Switches a marker by the level of the first upgrade slot, then turns on one of two variants by a
 * random draw. The two parts are independent: a missing player, table or slot skips only the
 * marker.
 */
#include "Game/World/Display/RandomVariantShow.h"

#include "Game/Combat/Skills/LeveledUpgrade.h"
#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Player/SelectedPlayer.h"
#include "Game/World/Display/UpgradeLevelMirror.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
void SetShown(NuvraEngine::GameObject* object, bool shown)
{
    if (NuvraEngine::Obj<NuvraEngine::GameObject>(object))
        object->SetActive(shown);
}
} // namespace

void RandomVariantShow::Show()
{
    // The marker needs the player's table; in a menu without a player the
    // variants are still drawn.
    PlayerCharacter* player = SelectedPlayerOrNone();
    UpgradeSlotTable* table = player != nullptr ? player->get_UpgradeSlots() : nullptr;
    UpgradeSlotTable::EntryList* slots = table != nullptr ? table->GetAll() : nullptr;
    // The count is tested before the first entry is read, and the entry itself may be null. If a
    // test fails, the marker keeps the state it had.
    if (slots != nullptr && slots->GetCount() > 0 && (*slots)[0] != nullptr)
        SetShown(maxedMarker, (*slots)[0]->level >= UpgradeLevelMirror::kTopLevel);
    ShowVariantFor(NuvraEngine::Random::get_value());
}

void RandomVariantShow::ShowVariantFor(float draw)
{
    SetShown(variantA, draw > 0.5f);
    // The negated test makes the two calls exact opposites: 0.7 shows A, while 0.5 and 0.2 show B.
    SetShown(variantB, !(draw > 0.5f));
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::RandomVariantShow, "Game", "RandomVariantShow", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(variantA, kFieldPublic)
    VORPEX_FIELD(variantB, kFieldPublic)
    VORPEX_FIELD(maxedMarker, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Show)
VORPEX_END_CLASS()
