#pragma once
// PatrollingHazard: a hazard (a saw, a rolling blade) moving round a
// closed loop of points, from point 0 towards point 1 and from the last
// back to point 0, one segment every `segmentTime` seconds. An enemy that
// touches it carries its periodic hit for a short while; touching again
// restarts that effect's timer. A prefab gives the hit's damage through
// `hitDamage`.
//
//   saw->points->Add(a);  saw->points->Add(b);  saw->segmentTime = 2;

#include "Game/Combat/HitData.h"

#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

namespace NuvraEngine
{
class Collider;
}

namespace Game
{
class PatrollingHazard : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(PatrollingHazard, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kEffectName = "PatrollingHazardHit";
    static constexpr float kEffectDuration = 0.1f;

    void ManagedConstructor() override;
    // The stored damage becomes the hit's when the hit carries none.
    void Awake();
    void Update();
    void OnTriggerEnter(NuvraEngine::Collider* other);
    // Where the loop puts the hazard after `time` seconds.
    NuvraEngine::Vector3 PositionAt(float time);

    System::Collections::Generic::List<NuvraEngine::Vector3>* points;
    HitData hit;
    float hitInterval;
    float segmentTime;
    float elapsed;
    // What a prefab stores of the hit: the hit record itself is run-time
    // data that scene files do not hold.
    float hitDamage;
};
} // namespace Game
