#pragma once
// CameraZoneStep: the tutorial step walked through three trigger zones.
// Entering the first frames the camera closer and swaps the two marker
// objects, leaving it restores the camera, and the last zone ends the walk
// and advances the tutorial. Closing the step releases the falling object
// (its collider off, its gravity on) and clears what earlier steps spawned.
//
//   zone trigger (Mode 1) -> step->EnterZone();   // camera framed at (3.35, 1.75)
//   zone trigger (Mode 2) -> step->EndZoneWalk(); tutorial->AdvanceStep();

#include "Game/UI/Tutorial/TutorialStep.h"

#include "Platform/Vorpex/ManagedArray.h"

namespace NuvraEngine
{
class Collider;
class GameObject;
} // namespace NuvraEngine

namespace Game
{
class CameraZoneStep : public TutorialStep
{
    VORPEX_CLASS(CameraZoneStep, TutorialStep)
public:
    static constexpr float kFramingX = 3.35f;
    static constexpr float kFramingZ = 1.75f;
    static constexpr int32_t kOpenMusic = 4;
    static constexpr const char* kHintPanel = "TutorialZoneHint";
    static constexpr const char* kNoSpawnedALog = "Camera zone: no spawned objects of the first kind to clear";
    static constexpr const char* kNoSpawnedBLog = "Camera zone: no spawned objects of the second kind to clear";

    void Open() override;
    void OnStepUpdate() override;
    void Close() override;
    void ReleaseInputBlocks() override;
    Nuvra::Vorpex::ManagedEnumerator IntroRoutine() override;

    void EnterZone();
    void ExitZone();
    void EndZoneWalk();
    // Entry points the scene starts by name.
    System::Collections::IEnumerator* ReenableColliderLater() { return ReenableColliderBody(); }
    System::Collections::IEnumerator* FreezeRagdollLater(NuvraEngine::GameObject* target) { return FreezeRagdollBody(target); }

    NuvraEngine::GameObject* OutsideMarker;
    NuvraEngine::GameObject* InsideMarker;
    NuvraEngine::GameObject* FallingObject;
    NuvraEngine::Collider* BlockingCollider;
    bool ZoneVisited;
    bool HintShown;

private:
    Nuvra::Vorpex::ManagedEnumerator ReenableColliderBody();
    Nuvra::Vorpex::ManagedEnumerator FreezeRagdollBody(NuvraEngine::GameObject* target);
};

// One of the zone's triggers: Mode 1 the entry, 0 the exit, 2 the walk's
// end. A fired trigger ignores contacts until a sibling clears it; the
// siblings are the zone's three triggers at the index of their mode (the
// entry clears 0 and 2, the exit 1 and 2, the end 0 and 1).
class CameraZoneTrigger : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(CameraZoneTrigger, NuvraEngine::ScriptBehaviour)
public:
    static constexpr int32_t kExit = 0;
    static constexpr int32_t kEntry = 1;
    static constexpr int32_t kEnd = 2;

    void OnTriggerEnter(NuvraEngine::Collider* other);
    System::Collections::IEnumerator* AdvanceLater() { return AdvanceLaterBody(); }
    bool get_Fired() { return Fired; }
    void set_Fired(bool value) { Fired = value; }

    CameraZoneStep* Step;
    System::ArrayOf<CameraZoneTrigger*>* Siblings;
    int32_t Mode;
    bool Fired;

private:
    void ClearSibling(int32_t index);
    Nuvra::Vorpex::ManagedEnumerator AdvanceLaterBody();
};
} // namespace Game
