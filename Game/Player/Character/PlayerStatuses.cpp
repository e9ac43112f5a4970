// The statuses enemy shots put on the player: a timed slow and an attached
// status with a visual on the body. Both run as coroutines on the player,
// so they end with the player's object.

#include "Game/Player/PlayerCharacter.h"

#include "Game/Presentation/SoundEvent.h"
#include "Game/Presentation/SoundFacade.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ObjectAllocation.h"

namespace Game
{
namespace
{
bool Exists(NuvraEngine::Object* object) { return NuvraEngine::Object::op_Implicit(object); }
} // namespace

// A dead player or a duration of zero or less changes nothing; a slow already running is not ended
// by such a call.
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
    // Runs before the duration test, so zero or negative seconds ends a running status without
    // starting another. A positive duration restarts it with its own full time.
    EndAttachedStatus();
    if (seconds <= 0.0f)
        return;
    attachedStatusActive = true;
    // The visual is optional: without a prefab or body the flag and the timer still run.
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
    // A timer left running would end a newer status early: 3 seconds started at 0 and again at 2
    // would stop at 3 instead of 5.
    if (attachedStatusRoutine != nullptr)
        StopCoroutine(attachedStatusRoutine);
    attachedStatusRoutine = nullptr;
    if (Exists(attachedStatusVisual))
        NuvraEngine::Object::Destroy(attachedStatusVisual);
    attachedStatusVisual = nullptr;
    attachedStatusActive = false;
}

// Kinds and values are parallel lists, matched by index, so both must change together. Each kind
// is held once; adding it again overwrites its value.
void PlayerCharacter::AddStatus(int32_t kind, float value)
{
    if (statusKinds == nullptr)
    {
        statusKinds = Nuvra::Vorpex::New<System::Collections::Generic::List<int32_t>>();
        statusValues = Nuvra::Vorpex::New<System::Collections::Generic::List<float>>();
    }
    for (int32_t index = 0; index < statusKinds->GetCount(); ++index)
    {
        if ((*statusKinds)[index] == kind)
        {
            (*statusValues)[index] = value;
            return;
        }
    }
    statusKinds->Add(kind);
    statusValues->Add(value);
}

// The HasStatus test also covers lists not yet created. The remaining pairs are copied into new
// lists in their old order: kinds {1, 4, 7} without 4 become {1, 7}, with their values alongside.
void PlayerCharacter::RemoveStatus(int32_t kind)
{
    if (!HasStatus(kind))
        return;
    auto* kinds = Nuvra::Vorpex::New<System::Collections::Generic::List<int32_t>>();
    auto* values = Nuvra::Vorpex::New<System::Collections::Generic::List<float>>();
    for (int32_t index = 0; index < statusKinds->GetCount(); ++index)
    {
        if ((*statusKinds)[index] == kind)
            continue;
        kinds->Add((*statusKinds)[index]);
        values->Add((*statusValues)[index]);
    }
    statusKinds = kinds;
    statusValues = values;
}

bool PlayerCharacter::HasStatus(int32_t kind)
{
    for (int32_t index = 0; statusKinds != nullptr && index < statusKinds->GetCount(); ++index)
        if ((*statusKinds)[index] == kind)
            return true;
    return false;
}

Nuvra::Vorpex::ManagedEnumerator PlayerCharacter::RunAttachedStatus(float seconds)
{
    // This wait counts scaled game time, so slow motion makes the status last longer on a real
    // clock.
    co_yield NuvraEngine::WaitForSeconds::New(seconds);
    // The routine is over: only the visual and the flag remain to clear.
    attachedStatusRoutine = nullptr;
    EndAttachedStatus();
}
} // namespace Game
