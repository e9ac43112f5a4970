#pragma once
// StagePath: the level-root component of an act's level scene. The scene
// holds three stages in a row (act 1: stages 1-3, act 2: 4-6) and one
// stage marker each; the path shows which are done, arms the next one and
// answers where the player starts. Walking into the armed marker starts
// its path mover, whose end moves the run on to the next floor (without a
// mover the run moves on at once). The path's object is the registry's run
// scratch object, which the in-run state destroys when it exits.
//
//   done = min(3, stage index - (variant * 3 - 3))
//   path->GetSpawnPosition();   // the start point, or the last done marker's spawn

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class Collider;
class GameObject;
class Transform;
} // namespace NuvraEngine

namespace Game
{
class CurveMover;
class StagePath;

// The trigger of one stage marker: armed, the player walking in disarms it
// and tells the owner path once.
class StageMarker : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(StageMarker, NuvraEngine::ScriptBehaviour)
public:
    void SetOwner(StagePath* path, int32_t index);
    void Arm();
    void Disarm();
    void OnTriggerEnter(NuvraEngine::Collider* other);
    bool get_Armed() { return armed; }

    NuvraEngine::GameObject* triggerObject;
    NuvraEngine::GameObject* armedObject;
    bool armed;
    StagePath* owner;
    int32_t index;
};

// One stage of the scene, in declaration order.
class StageMarkerRecord : public System::Object
{
    VORPEX_CLASS(StageMarkerRecord, System::Object)
public:
    void Arm();
    void Disarm();

    StageMarker* markerTrigger;
    NuvraEngine::GameObject* doneMark;
    NuvraEngine::GameObject* currentMark;
    NuvraEngine::GameObject* armedObject;
    NuvraEngine::GameObject* chosenObject;
    NuvraEngine::Transform* spawnPoint;
    CurveMover* pathMover;
};

class StagePath : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(StagePath, NuvraEngine::ScriptBehaviour)
public:
    using RecordList = System::Collections::Generic::List<StageMarkerRecord*>;
    static constexpr int32_t kStagesPerScene = 3;

    void ManagedConstructor() override;
    void Awake();
    void Start();
    void Update();

    // Stages of this scene done so far (0..3).
    static int32_t DoneStages();
    NuvraEngine::Vector3 GetSpawnPosition();
    void ArmMarker(int32_t index);
    void OnMarkerReached(int32_t index);
    // The act's last stage done: the player's controls locked, the path off.
    void EndPath();
    void DebugNextStage();
    Nuvra::Vorpex::ManagedEnumerator IntroRoutine();
    // Index of the armed marker, -1 with none (for the log and the tests).
    int32_t ArmedIndex();

    RecordList* markers;
    NuvraEngine::Transform* startPoint;
};
} // namespace Game
