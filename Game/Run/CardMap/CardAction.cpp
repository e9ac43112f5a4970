/*
 * Carries a card action through its life on the map: it becomes the map's active action, opens a
 * selection, and on ending closes that selection and switches its slot off if still active.
 */
#include "Game/Run/CardMap/CardAction.h"

#include "Game/Core/Support/Checked.h"
#include "Game/Run/ActionBar/ActionSlot.h"
#include "Game/Run/CardMap/RoomCard.h"
#include "Game/Run/CardMap/RoomCardMap.h"
#include "ScriptingAPI/Obj.h"

namespace Game
{
void CardAction::Begin()
{
    RoomCardMap* map = Checked(Map);
    map->set_ActiveAction(this);
    if (!map->BeginSelection())
        End();
}

void CardAction::End()
{
    Checked(Map)->EndSelection();
    if (Slot != nullptr && NuvraEngine::Object::op_Implicit(Slot) && Slot->IsActive)
        Slot->SetActiveState(false);
}

bool CardAction::HasTargets(CardList* cards)
{
    // A null list has no targets, and dead cards never reach CanTarget.
    for (int32_t at = 0; cards != nullptr && at < cards->GetCount(); ++at)
        if (RoomCard* card = (*cards)[at]; NuvraEngine::Object::op_Implicit(card) && CanTarget(card))
            return true;
    return false;
}
} // namespace Game
