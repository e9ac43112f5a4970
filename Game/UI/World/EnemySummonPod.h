#pragma once
// EnemySummonPod: the prop a summoning enemy raises. It rises out of the ground
// with a small horizontal jitter over its rise time and rests at its place;
// once the summoner has placed its new enemy it is released to physics,
// sinks into the floor and goes.
//
//   pod->SinkAndDestroy();   // from the summoning behaviour

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class GameObject;
class Rigidbody;
} // namespace NuvraEngine

namespace Game
{
class EnemySummonPod : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(EnemySummonPod, NuvraEngine::ScriptBehaviour)
public:
    static constexpr float kSinkDelay = 2.0f;
    static constexpr float kSinkDepth = 0.5f;
    static constexpr float kSinkRate = 4.0f;

    void ManagedConstructor() override;
    void Start();
    Nuvra::Vorpex::ManagedEnumerator RiseRoutine();
    void SinkAndDestroy();
    Nuvra::Vorpex::ManagedEnumerator SinkRoutine();
    void ResetChild();

    NuvraEngine::Rigidbody* body;
    NuvraEngine::GameObject* visual;
    float riseTime;
    float depth;
    float jitter;
    float jitterInterval;
};
} // namespace Game
