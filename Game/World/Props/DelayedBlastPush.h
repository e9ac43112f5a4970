#pragma once
// DelayedBlastPush: turns a static piece (debris, a part of a prop) into a
// free physics body `delay` seconds after it starts and blows it away from
// a point `offset` from itself, once.
//
//   push->force = 250.0f;  push->radius = 2.0f;  push->offset = Vector3(0, -0.2f, 0);  push->delay = 0.3f;

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

namespace Game
{
class DelayedBlastPush : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(DelayedBlastPush, NuvraEngine::ScriptBehaviour)
public:
    void ManagedConstructor() override;
    void Start();
    Nuvra::Vorpex::ManagedEnumerator PushAfterDelay();

    float force;
    float radius;
    NuvraEngine::Vector3 offset;
    float delay;
};
} // namespace Game
