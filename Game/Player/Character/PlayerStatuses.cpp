// The statuses enemy shots put on the player: a timed slow and an attached
// status with a visual on the body. Both run as coroutines on the player,
// so they end with the player's object.

#include "Game/Player/PlayerCharacter.h"

#include "Game/Presentation/SoundEvent.h"
#include "Game/Presentation/SoundFacade.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"

namespace Game
{
namespace
{
bool Exists(NuvraEngine::Object* object) { return NuvraEngine::Object::op_Implicit(object); }
} // namespace

void PlayerCharacter::StartTimedStatus(float factor, float seconds)
{
    if (isDead || seconds <= 0.0f)
        return;
    AddTimedSpeedModifier(factor, seconds);
}

void PlayerCharacter::StartAttachedStatus(float seconds)
{
    if (isDead)
        return;
    EndAttachedStatus();
    if (seconds <= 0.0f)
        return;
    attachedStatusActive = true;
    if (Exists(attachedStatusPrefab) && Exists(bodyTransform))
    {
        attachedStatusVisual = static_cast<NuvraEngine::GameObject*>(NuvraEngine::Object::Instantiate(
            attachedStatusPrefab, bodyTransform->get_position(), bodyTransform->get_rotation()));
        attachedStatusVisual->get_transform()->set_parent(bodyTransform);
    }
    if (attachedStatusSound != nullptr)
        SoundFacade::Play(attachedStatusSound, false);
    attachedStatusRoutine = StartCoroutine(RunAttachedStatus(seconds));
}

void PlayerCharacter::EndAttachedStatus()
{
    if (attachedStatusRoutine != nullptr)
        StopCoroutine(attachedStatusRoutine);
    attachedStatusRoutine = nullptr;
    if (Exists(attachedStatusVisual))
        NuvraEngine::Object::Destroy(attachedStatusVisual);
    attachedStatusVisual = nullptr;
    attachedStatusActive = false;
}

Nuvra::Vorpex::ManagedEnumerator PlayerCharacter::RunAttachedStatus(float seconds)
{
    co_yield NuvraEngine::WaitForSeconds::New(seconds);
    // The routine is over: only the visual and the flag remain to clear.
    attachedStatusRoutine = nullptr;
    EndAttachedStatus();
}
} // namespace Game
