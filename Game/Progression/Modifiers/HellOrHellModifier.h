#pragma once
// Hell or hell: every hit on the player deals the modifier settings'
// extra damage more until the modifier ends.

#include "Game/Progression/Modifiers/RunModifier.h"

namespace Game
{
class HellOrHellModifier : public RunModifier
{
    VORPEX_CLASS(HellOrHellModifier, RunModifier)
public:
    System::String* GetName() override;
    void OnActivate() override;
    void OnEnd() override;
};
} // namespace Game
