#pragma once
// The menu state the flow enters after a return from a run: the main-menu
// panel, kind 4, with the menu's name. Made with `reload` it loads the
// main scene again (unloading it first when it is the active scene). Its
// enter hook opens the menu panel and switches analytics reporting off.
//
//   flow->SetState(ReloadState::New(true));

#include "Game/Orchestration/Flow/GameState.h"

namespace Game
{
class ReloadState : public GameState
{
    VORPEX_CLASS(ReloadState, GameState)
public:
    static ReloadState* New(bool reloadScene);
    void OnEnter() override;
};
} // namespace Game
