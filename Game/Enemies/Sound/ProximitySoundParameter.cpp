/*
 * Starts a looping sound and then, frame by frame, turns the distance to the enemy's current
 * target into the sound's 0 or 1 parameter. Awake stores the transform that Update measures from,
 * and Start stores the playing instance that Update reads and writes, so both have to run before
 * the first Update. OnDestroy ends the loop through the sound event, not through the stored
 * instance.
 */
#include "Game/Enemies/Sound/ProximitySoundParameter.h"

#include "Game/Enemies/Behaviours/EnemyBehaviour.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Presentation/SoundEvent.h"
#include "Game/Presentation/SoundFacade.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace Game
{
using NuvraEngine::Obj;

namespace
{
System::String* ParameterName() { return Nuvra::Vorpex::NewString(ProximitySoundParameter::kParameterName); }

// The event reads the parameter as a whole step: 0.7 is still 0, 1.5 is 1.
int32_t Step(float value) { return static_cast<int32_t>(value); }
} // namespace

void ProximitySoundParameter::Awake() { cachedTransform = get_transform(); }

void ProximitySoundParameter::Start()
{
    if (loopSound == nullptr)
        return;
    SoundFacade::Play(loopSound, false);
    // Fetched after Play and not fetched again, so Update goes on addressing the instance that was
    // current at this moment.
    instance = loopSound->get_Instance();
    float value = 0.0f;
    // Starts the loop as near. A parameter that already reads as step 0 is left alone: 0.4 stays
    // 0.4, while 1.0 is written back to 0.
    if (SoundFacade::IsValid(instance) && SoundFacade::GetParameter(instance, ParameterName(), value) &&
        Step(value) != 0)
        SoundFacade::SetParameter(instance, ParameterName(), 0.0f);
}

void ProximitySoundParameter::Update()
{
    // The enemy is tested first because the second test already calls a method on it.
    if (!Obj<EnemyCharacter>(enemy) || !Obj<EnemyBehaviour>(enemy->get_CurrentBehaviour()))
        return;
    // No target, no distance to tell: the parameter stays as it is.
    NuvraEngine::GameObject* aimed = enemy->get_CurrentBehaviour()->GetTargetObject();
    if (!Obj<NuvraEngine::GameObject>(aimed))
        return;
    // The full three-dimensional distance, so a target straight above counts as far once it is
    // high enough.
    const float distance =
        (aimed->get_transform()->get_position() - cachedTransform->get_position()).get_magnitude();
    float value = 0.0f;
    if (!SoundFacade::IsValid(instance) || !SoundFacade::GetParameter(instance, ParameterName(), value))
        return;
    // The border itself counts as far: with nearDistance 5, a distance of 4.9 wants 0 and 5.0
    // wants 1.
    const int32_t wanted = distance >= nearDistance ? 1 : 0;
    // Compared with the value read back from the event and not with a remembered one, so a change
    // made elsewhere is corrected on the next Update that gets this far.
    if (Step(value) == wanted)
        return;
    SoundFacade::SetParameter(instance, ParameterName(), static_cast<float>(wanted));
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString("Proximity sound parameter switched"));
}

void ProximitySoundParameter::OnDestroy()
{
    if (loopSound != nullptr)
        SoundFacade::Stop(loopSound);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::ProximitySoundParameter, "Game", "ProximitySoundParameter", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(enemy, kFieldPublic)
    VORPEX_FIELD(loopSound, kFieldPublic)
    VORPEX_FIELD(nearDistance, kFieldPublic)
    VORPEX_FIELD(cachedTransform, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(instance, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnDestroy)
VORPEX_END_CLASS()
