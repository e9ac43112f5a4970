#pragma once
// Infinite charges: the HUD's modifier effect plays and the player's
// special actions cost no charge until the modifier ends.

#include "Game/Progression/Modifiers/RunModifier.h"

namespace Game
{
class InfiniteChargesModifier : public RunModifier
{
    VORPEX_CLASS(InfiniteChargesModifier, RunModifier)
public:
    System::String* GetName() override;
    void OnActivate() override;
    void OnEnd() override;
};
} // namespace Game
