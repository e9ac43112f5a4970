#pragma once
// Vortex: the game camera's vortex image effect fades in on activation and
// out when the room is cleared; the end switches it off at once, a fade
// still running included.

#include "Game/Progression/Modifiers/RunModifier.h"

namespace Game
{
class VortexModifier : public RunModifier
{
    VORPEX_CLASS(VortexModifier, RunModifier)
public:
    System::String* GetName() override;
    void OnActivate() override;
    void OnEnd() override;
    void OnRoomCleared() override;
};
} // namespace Game
