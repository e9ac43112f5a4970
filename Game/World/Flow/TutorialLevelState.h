#pragma once
// TutorialLevelState: the flow state that brings the tutorial level in
// behind the sliding loading panel. Its loading routine runs on the flow
// controller, so it outlives the state object; with the debug overlay
// visible it opens the overlay's level panel instead of loading. Once the
// level is in, the player is handed over unlocked to the level's own start.
//
//   flow->SetState(TutorialLevelState::New());

#include "Game/Orchestration/Flow/GameState.h"

namespace Game
{
class TutorialLevelState : public GameState
{
    VORPEX_CLASS(TutorialLevelState, GameState)
public:
    static constexpr const char* kStateName = "TutorialLevel";
    static constexpr const char* kPanelName = "Loading";
    static constexpr const char* kOverlayPanel = "Tutorial";

    static TutorialLevelState* New();
    void OnEnter() override;
    bool IsLoading() override { return true; }
    static Nuvra::Vorpex::ManagedEnumerator LoadRoutine();
};
} // namespace Game
