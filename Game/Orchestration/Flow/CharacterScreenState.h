#pragma once
// The flow state while the character screen is open: a menu state (kind 4)
// with no panel of its own, since the main menu made the screen already.

#include "Game/Orchestration/Flow/GameState.h"

namespace Game
{
class CharacterScreenState : public GameState
{
    VORPEX_CLASS(CharacterScreenState, GameState)
public:
    static constexpr int32_t kMenuKind = 4;
    void ManagedConstructor() override;
};
} // namespace Game
