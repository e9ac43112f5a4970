/*
 * Refresh enters the form and OnRemoved leaves it. Both go through SetFormState for the animator
 * flag and the layer collisions, then handle the form object, and last tell the player hooks to
 * show or hide the attachments. Anything added on entry needs its reverse in OnRemoved.
 */
#include "Game/Progression/Upgrades/Kinds/TransformUpgrade.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Upgrades/Kinds/SpawnedObjects.h"
#include "Game/Progression/Upgrades/Kinds/UpgradePlayerHooks.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{

// The same flag drives both settings, so entering and leaving stay exact opposites.
void SetFormState(PlayerCharacter* owner, bool on)
{
    if (NuvraEngine::Object::op_Implicit(owner) && NuvraEngine::Object::op_Implicit(owner->animator))
        owner->animator->SetBool(Nuvra::Vorpex::NewString(TransformUpgrade::kFormParameter), on);
    // This applies to the two layers as a whole, not to this owner, and it runs even when the
    // owner or its animator is missing.
    NuvraEngine::Physics::IgnoreLayerCollision(GameUtil::get_Layer16(), GameUtil::get_Layer5(), on);
}
} // namespace

void TransformUpgrade::Refresh(PlayerCharacter* owner)
{
    SetFormState(owner, true);
    NuvraEngine::Transform* body = NuvraEngine::Object::op_Implicit(owner) ? owner->get_BodyTransform() : nullptr;
    if (usePrefab && NuvraEngine::Object::op_Implicit(formPrefab) && NuvraEngine::Object::op_Implicit(body))
    {
        // A second refresh while in the form keeps one form object.
        SpawnedObjects::DestroyIfPresent(formInstance);
        // Placed 0.2 above the body in world space, so a body at height 1.0 gives 1.2, and without
        // the body's rotation. Parenting comes afterwards and makes it follow the body.
        formInstance = SpawnedObjects::Spawn(
            formPrefab, body->get_position() + NuvraEngine::Vector3(0.0f, kFormHeight, 0.0f),
            NuvraEngine::Quaternion::get_identity());
        if (formInstance != nullptr)
            formInstance->get_transform()->set_parent(body);
    }
    // Runs with or without a form object, since the attachments do not depend on the prefab.
    GetUpgradePlayerHooks().SetAttachmentsShown(owner, true);
}

void TransformUpgrade::OnRemoved(PlayerCharacter* owner)
{
    UpgradeEffect::OnRemoved(owner);
    SetFormState(owner, false);
    if (usePrefab)
        SpawnedObjects::DestroyIfPresent(formInstance);
    GetUpgradePlayerHooks().SetAttachmentsShown(owner, false);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::TransformUpgrade, "Game", "TransformUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(usePrefab, kFieldPublic)
    VORPEX_FIELD(formPrefab, kFieldPublic)
    VORPEX_FIELD(formInstance, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(get_FormInstance)
    VORPEX_METHOD(set_FormInstance)
VORPEX_END_CLASS()
