#pragma once
// BoardEventDraw: the draw of a board event on the map, started by the
// action bar when a kind-4 charge is pending. Until the board events have
// their draw it records each start, so the charge's path shows in the log.
//
//   Nuvra::Vorpex::New<BoardEventDraw>()->Start(map);

#include "Platform/Vorpex/ClassRegistration.h"

#include <cstdint>

namespace Game
{
class RoomCardMap;

class BoardEventDraw : public System::Object
{
    VORPEX_CLASS(BoardEventDraw, System::Object)
public:
    void Start(RoomCardMap* map);
    // Draws started in this process.
    static int32_t get_StartCount() { return StartCount; }

private:
    static inline int32_t StartCount = 0;
};
} // namespace Game
