#pragma once
// CardAction: one card action looking for a target on the map. The map
// asks it which cards it may target, hands it the chosen card and ends it;
// the five actions and their charges come with the action bar's work, until
// then the base targets nothing.
//
//   if (map->BeginSelection()) ...   // the action's targets are highlighted

#include "Platform/Vorpex/ClassRegistration.h"

namespace Game
{
class RoomCard;

class CardAction : public System::Object
{
    VORPEX_CLASS(CardAction, System::Object)
public:
    virtual bool CanTarget(RoomCard*) { return false; }
    virtual void OnCardChosen(RoomCard*) {}
    virtual void End() {}
};
} // namespace Game
