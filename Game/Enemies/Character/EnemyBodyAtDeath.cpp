/*
 * Settles what stays behind when an enemy dies, picking one outcome from its death settings, the
 * body-detail balance setting and which of its parts exist. The cases are tried in order: bodies
 * not kept, ragdoll, spawned corpse, then the animated body, and an earlier match ends the choice.
 * The ragdoll path turns the living enemy's parts off and hands the same object to its remains
 * component, while the corpse path makes a separate object and has the enemy's own body removed.
 * Target points go into the shared entity registry, either newly made for the place of death or
 * handed back from the one the enemy was holding.
 */
#include "Game/Enemies/Character/EnemyBodyAtDeath.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Combat/Remains/EnemyRemains.h"
#include "Game/Combat/Targets/TargetPoint.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/Body/RagdollKinematicSwitch.h"
#include "Game/Enemies/Character/EnemyDeathSettings.h"
#include "Game/Enemies/Behaviours/EnemyBehaviour.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Progression/Balance/BalanceSettings.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Object;
using NuvraEngine::Transform;

namespace
{
// A missing collider array ends the loop before its first pass, so the call does nothing, and an
// empty slot is skipped without stopping the rest.
void SetCollidersEnabled(EnemyCharacter* enemy, bool on)
{
    for (int32_t at = 0; enemy->colliders != nullptr && at < enemy->colliders->GetLength(); ++at)
    {
        if (Obj<NuvraEngine::CapsuleCollider> collider = (*enemy->colliders)[at])
            collider->set_enabled(on);
    }
}

// Pairs renderers and materials by index and stops at the shorter list. With three renderers and
// two materials, the third renderer keeps the material it has; if either list is missing, nothing
// changes.
void SwapRagdollMaterials(EnemyDeathSettings* death)
{
    auto* renderers = death->ragdollRenderers;
    auto* materials = death->ragdollMaterials;
    for (int32_t at = 0; renderers != nullptr && materials != nullptr && at < renderers->GetCount() &&
                         at < materials->GetCount();
         ++at)
    {
        if (Obj<NuvraEngine::Renderer> renderer = (*renderers)[at])
            renderer->set_material((*materials)[at]);
    }
}

// Turns the living enemy into a ragdoll on the same object. What steers the enemy is switched off
// first and the remains physics comes on afterwards, so the two do not drive the body at once.
void StartRagdoll(EnemyCharacter* enemy)
{
    // An animator left running would go on posing the bones that the ragdoll physics has to move.
    if (Obj<NuvraEngine::Animator> animator = enemy->animator)
        animator->set_enabled(false);
    enemy->stunned = true;
    SetCollidersEnabled(enemy, false);
    if (Obj<NuvraEngine::Rigidbody> body = enemy->rigidbody)
    {
        // The speed is cleared while the body is still dynamic; once kinematic, it no longer
        // answers to forces or collisions, and the ragdoll parts carry the motion instead.
        body->set_velocity(NuvraEngine::Vector3(0.0f, 0.0f, 0.0f));
        body->set_isKinematic(true);
    }
    if (Obj<RagdollKinematicSwitch> companion = enemy->GetComponent<RagdollKinematicSwitch>())
        companion->set_enabled(false);
    for (int32_t at = 0; enemy->behaviours != nullptr && at < enemy->behaviours->GetCount(); ++at)
    {
        if (Obj<EnemyBehaviour> behaviour = (*enemy->behaviours)[at])
            behaviour->set_enabled(false);
    }
    // An enemy without a ragdoll control still gets the steps below: the layer, the corpse tag and
    // the materials change either way.
    if (Obj<EnemyRemains> remains = enemy->death->ragdollControl)
    {
        remains->set_enabled(true);
        remains->SetPhysics(true);
    }
    GameObject* object = enemy->get_gameObject();
    // Layer and tag change on the enemy's own object, so code that filters by either one stops
    // seeing a living enemy here.
    object->set_layer(GameUtil::get_Layer11());
    object->set_tag(Nuvra::Vorpex::NewString(Names::kCorpseTag));
    SwapRagdollMaterials(enemy->death);
}

// Makes a new point from the enemy on each call, apart from the one held in its targetPoint field.
// Without a registry no point is made.
void AddTargetPoint(EnemyCharacter* enemy)
{
    if (Obj<EntityRegistry> registry = EntityRegistry::get_Instance())
        registry->targetPoints->Add(TargetPoint::New(static_cast<NuvraEngine::Component*>(enemy)));
}

// Bodies are kept unless balance settings exist and their BodyDetail is 0, so missing settings
// count as keeping them.
bool KeepsBodies()
{
    BalanceSettings* balance = BalanceSettings::get_Instance();
    return !Object::op_Implicit(balance) || balance->BodyDetail != 0;
}
} // namespace

// Safe to repeat in sequence: the first call clears the field, so a second returns at the null
// check and the same point is not added to the registry list twice.
void ReleaseHeldTargetPoint(EnemyCharacter* enemy)
{
    TargetPoint* held = enemy->targetPoint;
    if (held == nullptr)
        return;
    // The point is released before it is added, so a reader of the registry list does not find it
    // there still held. With no registry it is released all the same and the enemy lets go of it.
    held->Release();
    if (Obj<EntityRegistry> registry = EntityRegistry::get_Instance())
        registry->targetPoints->Add(held);
    enemy->targetPoint = nullptr;
}

// The returned object is the one to be thrown: the enemy itself for a ragdoll or an external body,
// the new corpse for a spawned one. Null means there is nothing to throw, not that the call
// failed.
GameObject* LeaveBodyAtDeath(EnemyCharacter* enemy)
{
    EnemyDeathSettings* death = enemy->death;
    // The setting affects enemies that would leave a ragdoll or a corpse. One with neither flag
    // goes on to the animated path below even when bodies are not kept.
    if (!KeepsBodies() && (death->ragdoll || death->spawnCorpse))
    {
        AddTargetPoint(enemy);
        enemy->RemoveBodySoon();
        return nullptr;
    }
    // Ragdoll wins when both flags are set, so no corpse is spawned in that case.
    if (death->ragdoll)
    {
        StartRagdoll(enemy);
        return enemy->get_gameObject();
    }
    Obj<Transform> body = enemy->bodyTransform;
    // All three are needed. If the prefab or the body transform is missing, the enemy is handled
    // as an animated body instead of leaving nothing.
    if (death->spawnCorpse && Obj<GameObject>(death->corpsePrefab) && body)
    {
        Object* made = Object::Instantiate(death->corpsePrefab, body->get_position(), body->get_rotation());
        GameObject* corpse = NuvraEngine::CheckedCastTo<GameObject>(made);
        // The corpse becomes a sibling of the enemy, not its child, so it stays when the enemy's
        // object is removed.
        corpse->get_transform()->set_parent(enemy->get_transform()->get_parent());
        enemy->RemoveBodySoon();
        // With corpseNotLaunched set the corpse still appears in the world; the caller just gets
        // nothing to throw.
        return death->corpseNotLaunched ? nullptr : corpse;
    }
    AddTargetPoint(enemy);
    // An external body returns here, before the animator flag, the timed destroy and the
    // coroutine, so none of these apply to it.
    if (enemy->externalBody)
        return enemy->get_gameObject();
    if (Obj<NuvraEngine::Animator> animator = enemy->animator)
    {
        animator->SetBool(Nuvra::Vorpex::NewString(Names::kDeadBool), true);
        // A delay within 0.01 of zero means no timed destroy: 0.005 leaves the object in place,
        // while 3.0 has it destroyed three seconds later.
        if (death->destroyDelay > 0.01f || death->destroyDelay < -0.01f)
            Object::Destroy(enemy->get_gameObject(), death->destroyDelay);
        // Runs on the enemy itself, so it needs the enemy's object to stay active while it goes
        // on.
        enemy->StartCoroutine(enemy->RetireAnimatedBody());
    }
    return nullptr;
}
} // namespace Game
