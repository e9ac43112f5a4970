#pragma once
// RoomCardMap: the board component of the map panel that shows the current
// floor's rooms as cards. Dealing and presenting the cards comes with the
// card map's own work; until then the board keeps the row count it was
// opened with and counts the per-card callbacks it was asked to run, so
// the floor state's calls land on the component content holds.
//
//   floor->CardMap->Open(floor->RowCount);

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Game
{
class RoomCardMap : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(RoomCardMap, NuvraEngine::ScriptBehaviour)
public:
    // Opens the map for a new floor of that many rows.
    virtual void Open(int32_t rowCount)
    {
        OpenedRows = rowCount;
        ++Openings;
    }
    // No cards are dealt yet.
    bool HasCards() { return CardCount > 0; }
    // The leave routine's per-card step: the cards let go of their rooms.
    void ReleaseCards() { ++Releases; }

    int32_t OpenedRows;
    int32_t Openings;
    int32_t CardCount;
    int32_t Releases;

    // --- What the room cards ask of the map (the map's own work fills these) ---
    // Queues the card of that index for a later reveal; reveals the queue
    // after `delay` seconds; opens the card of that index (unlocks it).
    virtual void QueueCard(int32_t /*index*/) {}
    virtual void RevealQueued(float /*delay*/) {}
    virtual void OpenCard(int32_t /*index*/) {}
    // Flips still running; each card's finished flip takes one off.
    int32_t RevealCount;
};
} // namespace Game
