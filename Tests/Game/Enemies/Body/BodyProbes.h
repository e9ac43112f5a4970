#pragma once
// What the body tests read of a rigid body that scripts only ever write
// (drag, angular drag, gravity, constraints): the engine's own body behind
// the managed one, so the scripting surface keeps exactly its listed calls.

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Physics/Rigidbody.h"
#include "ScriptingAPI/Physics/Physics.h"

namespace Game::Testing
{
inline const Nuvra::Rigidbody& NativeBody(NuvraEngine::Rigidbody* body)
{
    return *static_cast<const Nuvra::Rigidbody*>(body->GetNativeObjectPtr());
}
inline float BodyDrag(NuvraEngine::Rigidbody* body) { return NativeBody(body).GetDrag(); }
inline float BodyAngularDrag(NuvraEngine::Rigidbody* body) { return NativeBody(body).GetAngularDrag(); }
inline bool BodyUsesGravity(NuvraEngine::Rigidbody* body) { return NativeBody(body).GetUseGravity(); }
inline bool BodyUnconstrained(NuvraEngine::Rigidbody* body) { return NativeBody(body).GetConstraints() == 0; }
} // namespace Game::Testing
