#pragma once
// SkillEmitter: one launch point of the twin emitters. Each shot it fires
// restarts its fire animation and leaves a muzzle effect at its muzzle
// (unparented, three seconds).
//
//   emitter->GetComponent<SkillEmitter>()->Fire();

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class Animator;
class GameObject;
class Transform;
} // namespace NuvraEngine

namespace Game
{
class SkillEmitter : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(SkillEmitter, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kFireState = "Fire";
    static constexpr float kMuzzleLifetime = 3.0f;

    void Fire();

    NuvraEngine::GameObject* muzzleEffect;
    NuvraEngine::Transform* muzzlePoint;
    NuvraEngine::Animator* muzzleAnimator;
};
} // namespace Game
