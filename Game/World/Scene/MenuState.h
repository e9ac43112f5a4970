#pragma once
// MenuState: the flow state of the character menu screen, a menu-kind state
// without a panel of its own (the menu's panels open themselves).

#include "Game/Orchestration/Flow/GameState.h"

namespace Game
{
class MenuState : public GameState
{
    VORPEX_CLASS(MenuState, GameState)
public:
    static constexpr const char* kStateName = "Character Menu";

    void ManagedConstructor() override;
    void OnEnter() override {}
    void OnExit() override {}
};
} // namespace Game
