/*
 * Places a device and sees to its end along two paths: a coroutine on the player that finishes it,
 * and a delayed Destroy that removes its object. A recast or End adds a second, shorter finish for
 * the same device, and the finished flag keeps the two from both taking effect.
 */
#include "Game/Combat/Skills/Placed/TimedDeviceSkill.h"

#include "Game/Combat/Skills/Placed/PlacedPlacement.h"
#include "Game/Combat/Skills/Placed/SkillDevice.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using Nuvra::Vorpex::NewString;

void TimedDeviceSkill::Use()
{
    // Has to run before device is overwritten below, since it starts the finish of the previous
    // one.
    End();
    LeveledUpgrade::Use();
    GameObject* placed = PlaceAtAim(this, devicePrefab, NuvraEngine::Quaternion::get_identity());
    SkillDevice* component = placed->GetComponent<SkillDevice>();
    device = placed;
    // A device without the component is accepted here; FinishLater destroys it when its wait is
    // over.
    if (NuvraEngine::Object::op_Implicit(component))
        component->Init(this);
    player->StartCoroutine(FinishLater(placed, lifetime));
    // With a lifetime of 8, the finish comes at 8 seconds and the object goes at 9. A recast at 3
    // finishes this device at about 3.2, and the finish due at 8 then finds it finished and
    // returns.
    NuvraEngine::Object::Destroy(placed, lifetime + kLinger);
    GameAudioManager::PlaySound(NewString(kCastSound));
}

void TimedDeviceSkill::End()
{
    // The finish needs an active player to run on. Without one nothing is started, and the Destroy
    // scheduled in Use still removes the object.
    if (!Obj<GameObject>(device) || !Obj<PlayerCharacter>(player) || !player->get_gameObject()->get_activeSelf())
        return;
    player->StartCoroutine(FinishLater(device, kEndDelay));
}

Nuvra::Vorpex::ManagedEnumerator TimedDeviceSkill::FinishLater(GameObject* placed, float wait)
{
    co_yield NuvraEngine::WaitForSeconds::New(wait);
    // The object may have been destroyed during the wait, so it is tested again before use.
    if (!Obj<GameObject>(placed))
        co_return;
    SkillDevice* component = placed->GetComponent<SkillDevice>();
    if (!NuvraEngine::Object::op_Implicit(component))
    {
        NuvraEngine::Object::Destroy(placed);
        co_return;
    }
    // Tested before the sound, so overlapping finishes of one device play it only once.
    if (component->finished)
        co_return;
    GameAudioManager::PlaySound(NewString(kFinishSound));
    component->Finish();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::TimedDeviceSkill, "Game", "TimedDeviceSkill", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(devicePrefab, kFieldPublic)
    VORPEX_FIELD(device, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(lifetime, kFieldPublic)
VORPEX_END_CLASS()
