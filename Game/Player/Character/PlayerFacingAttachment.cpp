// The facing attachment: a prefab the rig places at a front or a back
// anchor, picked by which side of the body the game camera sees, so an
// effect can sit in front of the character or behind it on screen.

#include "Game/Player/PlayerCharacter.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/GameCamera.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"

namespace Game
{
namespace
{
bool Exists(NuvraEngine::Object* object)
{
    return NuvraEngine::Object::op_Implicit(object);
}

void DestroyInstance(NuvraEngine::GameObject*& instance)
{
    if (Exists(instance))
        NuvraEngine::Object::Destroy(instance);
    instance = nullptr;
}
} // namespace

bool PlayerCharacter::FacingAttachmentAllowed()
{
    return facingAttachmentEnabled && Exists(facingAttachmentPrefab) && Exists(bodyTransform);
}

bool PlayerCharacter::FacesCamera()
{
    // Without a camera the direction to it is zero, whose angle to the
    // facing counts as 0: the camera-side rules then see the front.
    EntityRegistry* registry = EntityRegistry::get_Instance();
    GameCamera* camera = registry != nullptr ? registry->get_GameCamera() : nullptr;
    if (!Exists(camera))
        return true;
    const NuvraEngine::Vector3 toCamera = camera->get_transform()->get_position() - bodyTransform->get_position();
    if (toCamera.get_sqrMagnitude() == 0.0f)
        return true;
    return NuvraEngine::Vector3::Angle(bodyTransform->get_forward(), toCamera) < 90.0f;
}

NuvraEngine::GameObject* PlayerCharacter::AttachAt(NuvraEngine::Transform* anchor)
{
    if (!Exists(anchor))
    {
        NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString("Facing attachment without its anchor."));
        return nullptr;
    }
    auto* instance = NuvraEngine::CheckedCast<NuvraEngine::GameObject>(NuvraEngine::Object::Instantiate(
        facingAttachmentPrefab, anchor->get_position(), NuvraEngine::Quaternion::get_identity()));
    if (instance != nullptr)
        instance->get_transform()->set_parent(anchor);
    return instance;
}

void PlayerCharacter::PlaceFacingAttachment(int32_t mode)
{
    if (!FacingAttachmentAllowed())
        return;
    const bool both = mode == 2;
    const bool front = both || FacesCamera() != (mode == 0);
    const bool back = both || !front;
    if (front && !Exists(facingFront))
        facingFront = AttachAt(facingFrontAnchor);
    if (back && !Exists(facingBack))
        facingBack = AttachAt(facingBackAnchor);
}

void PlayerCharacter::RemoveFacingAttachment(int32_t mode)
{
    if (!FacingAttachmentAllowed())
        return;
    const bool both = mode == 2;
    const bool front = both || FacesCamera() != (mode == 0);
    if (front)
        DestroyInstance(facingFront);
    if (both || !front)
        DestroyInstance(facingBack);
}
} // namespace Game
