#include "Game/Run/BoardEvents/BoardEventDraw.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Debug.h"

namespace Game
{
void BoardEventDraw::Start(RoomCardMap* map)
{
    ++StartCount;
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(map != nullptr ? "Board event: a draw starts on the map"
                                                                     : "Board event: a draw starts with no map"));
}
} // namespace Game
