#pragma once
// AltModeFloorState: the floor state of the tutorial and guided modes (game
// modes other than 0). It generates nothing: it always plays level 1 with
// the rooms of the level database's fixed floor definition, and its loading
// shows the floor intro panel and waits for the player's tap before the
// floor opens.
//
//   flow->SetState(AltModeFloorState::New(stage));   // raises without a definition
//
// The definition is checked before anything of the run changes, so a game
// without one stays in the state it was in.

#include "Game/Run/Generation/RunGenerator.h"

#include <cstdint>

namespace Game
{
class AltModeFloorDefinition;

class AltModeFloorState : public RunGenerator
{
    VORPEX_CLASS(AltModeFloorState, RunGenerator)
public:
    static constexpr const char* kStateName = "AltFloor";
    // The intro panel the state opens on entry and its loading keeps.
    static constexpr const char* kIntroPanel = "FloorIntro";
    // A named room's waves: prefix, the room's name, suffix.
    static constexpr const char* kNamedPathPrefix = "Wave";
    static constexpr const char* kNamedPathSuffix = "_1";
    static constexpr const char* kMissingDefinition =
        "Alternative-mode floor: the level database holds no floor definition";

    // The floor state for the stage, on level 1.
    static AltModeFloorState* New(int32_t stageIndex);

    // Null raises InvalidOperationException with kMissingDefinition.
    void SetDefinition(AltModeFloorDefinition* definition);
    // The rooms of the definition, in its order; always true.
    bool BuildRooms();
    Nuvra::Vorpex::ManagedEnumerator CreateLoadRoutine();
    // The mode overlay over the map in place of the generated floor's view.
    void PrepareUi();
    void NotifyUiFloorReady();

    // The floor state's hooks, answered by the members above.
    bool Generate() override { return BuildRooms(); }
    Nuvra::Vorpex::ManagedEnumerator SetupRoutine() override { return CreateLoadRoutine(); }
    void AttachCardMap() override { PrepareUi(); }
    void OnMapReturned() override { NotifyUiFloorReady(); }

    AltModeFloorDefinition* definition;
    int32_t definitionKind;
    List<RoomData*>* roomList;
};
} // namespace Game
