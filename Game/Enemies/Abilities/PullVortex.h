#pragma once
// PullVortex: every few seconds (intervalRange, after firstDelay before the
// first) the enemy opens a vortex effect at its centre and drags the player
// toward it for pullDuration. Once the enemy is dead or gone no further
// pull starts; one already running goes on to its end.

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

namespace NuvraEngine
{
class GameObject;
class Transform;
} // namespace NuvraEngine

namespace Game
{
class EnemyCharacter;

class PullVortex : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(PullVortex, NuvraEngine::ScriptBehaviour)
public:
    void Start();
    void Update();
    void StartPull();
    Nuvra::Vorpex::ManagedEnumerator PullRoutine();
    // No more pulls; the effect goes back to the pool at once.
    void Stop();

    float firstDelay;
    NuvraEngine::Vector2 intervalRange;
    float nextTime;
    float pullDuration;
    float pullSpeed;
    EnemyCharacter* enemy;
    NuvraEngine::Transform* centre;
    NuvraEngine::GameObject* vortexEffect;
    NuvraEngine::GameObject* effectInstance;
    bool pulling;
};
} // namespace Game
