#pragma once
// ScriptedCardMap: the card map of the scripted tutorial floor. It lays
// every card of the floor out at once, concealed, at the board's root, and
// the tutorial sequence reveals ranges of them in a fixed order: the list
// positions 3, 5 and 6 come out as 6, 3 and 5, every other position as
// itself. The deal-start delay is waited once, before the first range.
//
//   map->Open(rows);                           // all cards concealed
//   map->StartCoroutine(map->RevealRange(0, 3));

#include "Game/Run/CardMap/RoomCardMap.h"

namespace Game
{
class ScriptedCardMap : public RoomCardMap
{
    VORPEX_CLASS(ScriptedCardMap, RoomCardMap)
public:
    void Open(int32_t rowCount) override;
    void LayOutAllCards(int32_t rowCount);
    System::Collections::IEnumerator* RevealRange(int32_t first, int32_t end);
    static int32_t MapRevealOrder(int32_t position);

    bool IntroWaited;

private:
    Nuvra::Vorpex::ManagedEnumerator RevealRangeRoutine(int32_t first, int32_t end);
};

void RegisterScriptedCardMapClass();
} // namespace Game
