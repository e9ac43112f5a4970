#pragma once
// GameState: one phase of the game's flow (menu, loading, floor, the run
// between floors). The flow controller holds the current one and switches
// with SetState: the old state's OnExit runs before the new one's OnEnter.
// `kind` tells the phase to code across the game: 4 menu and boot states,
// 3 scene loading, 1 floor, 0 the run between floors.
//
//   class PauseState : public GameState { void OnEnter() override { GameState::OnEnter(); ... } };

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"

#include <cstdint>

namespace Game
{
class GameState : public System::Object
{
    VORPEX_CLASS(GameState, System::Object)
public:
    // Opens `panelName` through the UI manager when it is not empty.
    virtual void OnEnter();
    // Once per frame while the state is current.
    virtual void OnUpdate() {}
    virtual void OnExit() {}
    // Input code asks whether a scene is loading.
    virtual bool IsLoading() { return false; }
    // Whether the player's controls answer while the state is current.
    virtual bool AllowsPlayerInput() { return true; }

    // Sets all four fields, as every state's constructor does.
    void Describe(const char* name, const char* panel, int32_t tag, int32_t phase);

    System::String* stateName;
    System::String* panelName;
    int32_t runTag;
    int32_t kind;
};

// The state the new-game menu enters: no panel, hooks that do nothing.
class IdleState : public GameState
{
    VORPEX_CLASS(IdleState, GameState)
public:
    void ManagedConstructor() override;
};

// The title screen's state: the title panel, kind 4. Its run start and
// menu reload come with the title flow.
class TitleState : public GameState
{
    VORPEX_CLASS(TitleState, GameState)
public:
    void ManagedConstructor() override;
};

// The run's state. Only its boot form is built here: the menu's name, no
// panel, kind 4.
class RunState : public GameState
{
    VORPEX_CLASS(RunState, GameState)
public:
    static RunState* NewBoot();
};
} // namespace Game
