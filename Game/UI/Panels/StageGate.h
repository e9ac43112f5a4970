#pragma once
// Small scene components of the floors. StageGate: the floor's exit gate;
// it opens once the run's stage index has moved past the one it saw at
// start and no room of the floor is being played, and using it hands the
// run to the player's level exit. ShowOnceBadge: a marker shown the first
// time a screen is seen (a stored flag per id pair). ModeOnlyObject: an
// object kept only in the chosen launch modes of the flow controller.

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class Collider;
class GameObject;
} // namespace NuvraEngine

namespace Game
{
class RunGenerator;

class StageGate : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(StageGate, NuvraEngine::ScriptBehaviour)
public:
    static constexpr int32_t kDeveloperKey = 110;
    static constexpr const char* kGateSound = "CardFlipSound";
    static constexpr const char* kExitSound = "FloorContinue";
    static constexpr const char* kExitMessage = "OnStageGateUsed";

    void Start();
    void Update() { Tick(); }

    void Begin();
    void TakeRunMap();
    void Tick();
    bool CanOpen();
    void Open();
    void Close();
    void TryOpen();
    void Refresh();
    void OpenAtCurrentLevel();
    void Use();
    // Whether the floor reports a room being played.
    bool HasActiveRoom();

    NuvraEngine::GameObject* gateObject;
    NuvraEngine::GameObject* exitObject;
    RunGenerator* runMap;
    bool usable;
    int32_t startStage;
    bool open;
};

class ShowOnceBadge : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ShowOnceBadge, NuvraEngine::ScriptBehaviour)
public:
    void Start() { Begin(); }
    void Begin();
    void Dismiss();
    // "badge_<idA>_<idB>_seen".
    System::String* Key();

    int32_t idB;
    int32_t idA;
    NuvraEngine::GameObject* badge;
};

class ModeOnlyObject : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ModeOnlyObject, NuvraEngine::ScriptBehaviour)
public:
    void Start() { Begin(); }
    void Begin();

    bool keepInModeTwo;
    bool keepInModeOne;
};
} // namespace Game
