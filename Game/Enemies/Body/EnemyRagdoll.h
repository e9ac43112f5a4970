#pragma once
// EnemyRagdoll: turns a dead enemy, or one that fell out of the level,
// into a ragdoll. The living rig goes (its components and bodies removed,
// its colliders off), the ragdoll's own bodies become dynamic, the skin
// takes the ragdoll's mesh and material, and two frames later the ragdoll's
// root moves out of the enemy, which is destroyed half a second after.

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class Collider;
class GameObject;
class Material;
class Mesh;
class Rigidbody;
class SkinnedMeshRenderer;
} // namespace NuvraEngine

namespace Game
{
class EnemyCharacter;
class RagdollKinematicSwitch;

class EnemyRagdoll : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(EnemyRagdoll, NuvraEngine::ScriptBehaviour)
public:
    // Below this height the enemy has fallen out of the level.
    static constexpr float kFallHeight = -20.0f;
    // The damage of the hit that ends a fallen enemy.
    static constexpr float kFallDamage = 9999.0f;
    static constexpr float kRagdollAngularDrag = 0.05f;
    // Seconds between the root moving out and the enemy's object going.
    static constexpr float kRemoveDelay = 0.5f;

    void ManagedConstructor() override;
    void Update();
    System::Collections::IEnumerator* RunRagdoll() { return RagdollRoutine(); }
    Nuvra::Vorpex::ManagedEnumerator RagdollRoutine();

    template <class T> using ListOf = System::Collections::Generic::List<T*>;

    EnemyCharacter* enemy;
    ListOf<NuvraEngine::GameObject>* layerObjects;
    ListOf<NuvraEngine::Collider>* collidersToDisable;
    ListOf<NuvraEngine::Rigidbody>* bodiesToRemove;
    ListOf<NuvraEngine::Component>* componentsToRemove;
    RagdollKinematicSwitch* kinematicSwitch;
    ListOf<NuvraEngine::Rigidbody>* ragdollBodies;
    NuvraEngine::GameObject* lifeAnchor;
    NuvraEngine::GameObject* ragdollRoot;
    NuvraEngine::GameObject* removeOnRagdoll;
    NuvraEngine::SkinnedMeshRenderer* skinnedRenderer;
    NuvraEngine::Mesh* ragdollMesh;
    NuvraEngine::Material* ragdollMaterial;
    bool ragdollStarted;
};
} // namespace Game
