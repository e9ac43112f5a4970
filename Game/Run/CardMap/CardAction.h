#pragma once
// CardAction: one card action looking for a target on the map. The slot
// that owns it starts it (Begin), the map asks it which cards it may
// target, hands it the chosen card and ends it. The base targets nothing;
// the five actions of the action bar (Game/Run/CardActions) override it.
//
//   CardAction* action = CardAction::Make<TransmuteCardAction>(map, slot);
//   if (action->HasTargets(map->get_Cards())) action->Begin();

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ObjectAllocation.h"

namespace Game
{
class ActionSlot;
class RoomCard;
class RoomCardMap;

class CardAction : public System::Object
{
    VORPEX_CLASS(CardAction, System::Object)
public:
    using CardList = System::Collections::Generic::List<RoomCard*>;

    template <class T>
    static T* Make(RoomCardMap* map, ActionSlot* slot)
    {
        T* action = Nuvra::Vorpex::New<T>();
        action->Map = map;
        action->Slot = slot;
        return action;
    }

    // The map's active action becomes this one and its targets light up;
    // with none the action ends at once.
    virtual void Begin();
    virtual void OnCardChosen(RoomCard*) {}
    // Ends the map's selection and the slot's active state.
    virtual void End();
    virtual bool CanTarget(RoomCard*) { return false; }
    // Whether CanTarget holds for any live card of the list.
    virtual bool HasTargets(CardList* cards);

    RoomCardMap* Map;
    ActionSlot* Slot;
};
} // namespace Game
