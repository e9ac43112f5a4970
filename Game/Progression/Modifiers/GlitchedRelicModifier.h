#pragma once
// Glitched relic: the player's leveled upgrade is replaced by the slot
// table's override entry from activation until the room is cleared or the
// modifier ends (the second end does nothing).

#include "Game/Progression/Modifiers/RunModifier.h"

namespace Game
{
class GlitchedRelicModifier : public RunModifier
{
    VORPEX_CLASS(GlitchedRelicModifier, RunModifier)
public:
    System::String* GetName() override;
    void OnActivate() override;
    void OnEnd() override;
    void OnRoomCleared() override;
};
} // namespace Game
