#pragma once
// GameState: one phase of the game's flow (menu, loading, floor, the run
// between floors). The flow controller holds the current one and switches
// with SetState: the old state's OnExit runs before the new one's OnEnter.
// `kind` tells the phase to code across the game: 4 menu and boot states,
// 3 scene loading, 1 floor, 0 the run between floors.
//
//   class PauseState : public GameState { void OnEnter() override { GameState::OnEnter(); ... } };

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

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
    // Set while enemies may not search paths (they keep their last path).
    bool enemyAIOff;
    // Where the player is on a floor: 1 the map, 2 inside a room, 7 a room
    // played in a panel; 0 until a level runs.
    int32_t locationMode;
    // Set to 1 when a screen shown over the state (the upgrade station)
    // hands the player back to it.
    int32_t returnFlag;
};

// The state the flow controller's start-up enters first: the menu's name,
// no panel, kind 4, and no hooks of its own.
class StartupState : public GameState
{
    VORPEX_CLASS(StartupState, GameState)
public:
    void ManagedConstructor() override;
};

// The title screen's state: the title panel, kind 4. The title menu leaves
// it through a run start or a reload of the menu scene.
class TitleState : public GameState
{
    VORPEX_CLASS(TitleState, GameState)
public:
    void ManagedConstructor() override;
    // The panels destroyed, the run statics reset, then the loading state
    // of that run type (its scene load starts before the title exits).
    static void StartRun(int32_t runType);
    // The panels destroyed, launch mode 1, and the menu state reloading the
    // main scene: later returns to the menu use the menu state.
    static void ReloadMenu();
};

// Loads a new run's scene (run type 1: scene A, 2: scene B, any other:
// none) and places the player at the scene's arrival point.
class SceneLoadState : public GameState
{
    VORPEX_CLASS(SceneLoadState, GameState)
public:
    static SceneLoadState* New(int32_t runType);
    void OnEnter() override;
    bool IsLoading() override { return true; }
    // Half a second, then the player at the arrival marker's ground point
    // (the origin without the arrival object or its marker).
    static Nuvra::Vorpex::ManagedEnumerator ArrivalRoutine();
    // The arrival object's marker point at height 0; the origin without one.
    static NuvraEngine::Vector3 FindArrivalPosition();
};

// Marks the point of the arrival object where a new run places the player.
class ArrivalMarker : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ArrivalMarker, NuvraEngine::ScriptBehaviour)
};

// The run's state: its boot form here (the menu's name, no panel, kind 4);
// NewRun and NewAltRun make the in-run state of the level scenes.
class RunState : public GameState
{
    VORPEX_CLASS(RunState, GameState)
public:
    static RunState* NewBoot();
    // The run's own state between floors (InRunState): the run name, kind 0.
    static RunState* NewRun();
    // The run state of game mode 2 (it sets the controller's game mode).
    static RunState* NewAltRun();
    // Entering the run hands the touch configuration its one chance to
    // bring in the fixed touch defaults.
    void OnEnter() override;
};
} // namespace Game
