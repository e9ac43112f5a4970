#pragma once
// UnscaledClock: real time that ignores the game's time scale (menus and
// effects that keep running while the game pauses or slows down).

#include "ScriptingAPI/Component.h"

namespace Game
{
class UnscaledClock : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(UnscaledClock, NuvraEngine::ScriptBehaviour)
public:
    static float GetTime();
    static float GetDeltaTime();
};
} // namespace Game
