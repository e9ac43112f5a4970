/*
 * Watches an enemy for death, for a fall out of the level and for the loss of its anchor object,
 * and swaps its living rig for a ragdoll when it dies. Update does the watching and starts the
 * coroutine; ragdollStarted makes sure the swap happens once. The swap itself runs in one go
 * before the first yield, and the waits after it only time the moving out of the ragdoll's root
 * and the removal of the enemy.
 */
#include "Game/Enemies/Body/EnemyRagdoll.h"

#include "Game/Core/Support/Checked.h"
#include "Game/Combat/GameUtil.h"
#include "Game/Combat/HitData.h"
#include "Game/Enemies/Body/RagdollKinematicSwitch.h"
#include "Game/Enemies/EnemyCharacter.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Mesh.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::Obj;
using NuvraEngine::Object;

namespace
{
template <class T> using ListOf = System::Collections::Generic::List<T*>;

template <class T> ListOf<T>* NewList() { return Nuvra::Vorpex::New<ListOf<T>>(); }

// Calls the step on every element still alive. A body or collider of the
// rig may be gone already (a part knocked off, a component removed by an
// earlier death step); one such element must not stop the ragdoll half-way
// with the rig half removed.
template <class T, class Step> void ForEachAlive(ListOf<T>* list, Step step)
{
    // A null list counts as empty.
    for (int32_t at = 0; list != nullptr && at < list->GetCount(); ++at)
    {
        if (Obj<T> element = (*list)[at])
            step(element.Get());
    }
}
} // namespace

// Gives every list an empty instance after the base has been constructed, so they can be filled
// without a null check.
void EnemyRagdoll::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    layerObjects = NewList<NuvraEngine::GameObject>();
    collidersToDisable = NewList<NuvraEngine::Collider>();
    bodiesToRemove = NewList<NuvraEngine::Rigidbody>();
    componentsToRemove = NewList<NuvraEngine::Component>();
    ragdollBodies = NewList<NuvraEngine::Rigidbody>();
}

void EnemyRagdoll::Update()
{
    // Destruction is deferred to the end of the frame, so the rest of this update still runs.
    if (!Obj<NuvraEngine::GameObject>(lifeAnchor))
        Object::Destroy(get_gameObject());
    EnemyCharacter* owner = Checked(enemy);
    // A live enemy at height -21 is killed by the fall damage here; if it is dead and still below
    // -20 on a later update, its object is removed outright, without waiting for the ragdoll's
    // timing.
    if (get_transform()->get_position().y < kFallHeight)
    {
        if (owner->get_IsDead())
            Object::Destroy(get_gameObject());
        else
            owner->Die(false, HitData::Make(false, false, false, false, nullptr, nullptr, false, kFallDamage,
                                            NuvraEngine::Vector3(0.0f, 0.0f, 0.0f)));
    }
    if (owner->get_IsDead() && !ragdollStarted)
        StartCoroutine(RunRagdoll());
}

Nuvra::Vorpex::ManagedEnumerator EnemyRagdoll::RagdollRoutine()
{
    // Update checks the flag too, but RunRagdoll is also registered for others to call, so the
    // routine guards itself.
    if (ragdollStarted)
        co_return;
    // Set before the first yield; otherwise the next update would start a second swap.
    ragdollStarted = true;
    // The bodies may be held kinematic by a short physics step. They are released first, and then
    // the switch is disabled so that its own update cannot freeze them again.
    if (Checked(kinematicSwitch)->kinematic)
        kinematicSwitch->SetKinematic(false);
    kinematicSwitch->set_enabled(false);
    ForEachAlive(componentsToRemove, [](NuvraEngine::Component* component) { Object::Destroy(component); });
    ForEachAlive(bodiesToRemove, [](NuvraEngine::Rigidbody* body) { Object::Destroy(body); });
    ForEachAlive(collidersToDisable, [](NuvraEngine::Collider* collider) { collider->set_enabled(false); });
    const int32_t layer = GameUtil::get_Layer11();
    ForEachAlive(layerObjects, [layer](NuvraEngine::GameObject* object) { object->set_layer(layer); });
    // Each body gets its drag and loses its constraints before it turns dynamic, so it starts to
    // move with its final settings.
    ForEachAlive(ragdollBodies, [](NuvraEngine::Rigidbody* body) {
        body->set_angularDrag(kRagdollAngularDrag);
        body->set_drag(0.0f);
        body->set_constraints(NuvraEngine::RigidbodyConstraints::None);
        body->set_isKinematic(false);
    });
    Checked(skinnedRenderer)->set_sharedMesh(ragdollMesh);
    skinnedRenderer->set_material(ragdollMaterial);
    Object::Destroy(removeOnRagdoll);
    // The removals asked for above take effect only at the end of the frame; waiting twice leaves
    // the old rig gone before the root is moved.
    co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
    co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
    // The root must leave this object before the last line, as destroying an object takes its
    // children along.
    Checked(ragdollRoot)->get_transform()->set_parent(get_transform()->get_parent());
    co_yield NuvraEngine::WaitForSeconds::New(kRemoveDelay);
    Object::Destroy(get_gameObject());
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::EnemyRagdoll, "Game", "EnemyRagdoll", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(enemy, kFieldPublic)
    VORPEX_FIELD(layerObjects, kFieldPublic)
    VORPEX_FIELD(collidersToDisable, kFieldPublic)
    VORPEX_FIELD(bodiesToRemove, kFieldPublic)
    VORPEX_FIELD(componentsToRemove, kFieldPublic)
    VORPEX_FIELD(kinematicSwitch, kFieldPublic)
    VORPEX_FIELD(ragdollBodies, kFieldPublic)
    VORPEX_FIELD(lifeAnchor, kFieldPublic)
    VORPEX_FIELD(ragdollRoot, kFieldPublic)
    VORPEX_FIELD(removeOnRagdoll, kFieldPublic)
    VORPEX_FIELD(skinnedRenderer, kFieldPublic)
    VORPEX_FIELD(ragdollMesh, kFieldPublic)
    VORPEX_FIELD(ragdollMaterial, kFieldPublic)
    VORPEX_FIELD(ragdollStarted, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(RunRagdoll)
VORPEX_END_CLASS()
