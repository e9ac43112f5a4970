#pragma once
// No charges: the HUD's modifier effect plays and the player's charges
// drop to 0 when the modifier activates.

#include "Game/Progression/Modifiers/RunModifier.h"

namespace Game
{
class NoChargesModifier : public RunModifier
{
    VORPEX_CLASS(NoChargesModifier, RunModifier)
public:
    System::String* GetName() override;
    void OnActivate() override;
};
} // namespace Game
