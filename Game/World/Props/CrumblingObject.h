#pragma once
// CrumblingObject: a prop of loose pieces held by an anchor (a brittle
// wall, a stack of stones). Touched by the player it waits `breakDelay`,
// frees its pieces as falling bodies, puts its break effect on the ground
// under the anchor, removes the anchor, blows the pieces apart from where
// the anchor stood and, `fadeDelay` later, fades them out and goes.
//
//   wall->breakDelay = 0.2f;  wall->fadeDelay = 1.0f;  wall->fadeSpeed = 2.0f;

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

namespace NuvraEngine
{
class Collision;
class GameObject;
class Rigidbody;
}

namespace Game
{
class CrumblingObject : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(CrumblingObject, NuvraEngine::ScriptBehaviour)
public:
    // What sets the break off.
    static constexpr const char* kTriggerTag = "Player";
    // The pieces go once one of them is this transparent.
    static constexpr float kGoneAlpha = 0.05f;

    void Start();
    void Update();
    void OnCollisionEnter(NuvraEngine::Collision* collision);
    Nuvra::Vorpex::ManagedEnumerator BreakRoutine();
    void Explode();
    void SpawnBreakEffect(float x, float y, float z);
    void DestroyAll();
    Nuvra::Vorpex::ManagedEnumerator FadeDelayRoutine();

    System::ArrayOf<NuvraEngine::Rigidbody*>* pieces;
    NuvraEngine::GameObject* anchor;
    float breakDelay;
    float fadeDelay;
    float minForce;
    float maxForce;
    float explosionRadius;
    float fadeSpeed;
    NuvraEngine::GameObject* breakEffect;
    bool fading;
    NuvraEngine::Vector3 explosionCentre;
    bool triggered;
};
} // namespace Game
