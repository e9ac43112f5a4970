/*
 * Sets up the volley weapon and turns each shot of the base firing loop into one volley from the
 * shot pool. Awake hands the weapon set to the base class, and Fire then reads the same set for
 * its muzzles, its flash prefab and the volley itself. The muzzle index lives in the weapon set,
 * so the turn of the muzzles carries over from one shot to the next. The registrations at the end
 * describe both classes and their fields to the script runtime.
 */
#include "Game/Player/Characters/Volley/VolleyCharacter.h"

#include "Game/Core/GameNames.h"
#include "Game/Player/Characters/Volley/VolleyWeaponSet.h"
#include "Game/Player/Shots/PlayerShotPool.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/World/Pool/EffectSpawner.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

namespace
{
constexpr float kMuzzleFlashLifetime = 0.2f;
} // namespace

void VolleyCharacter::Awake()
{
    // Assigned before the base Awake, so that the base already finds this weapon set while it
    // runs.
    weaponSet = volleyWeaponSet;
    PlayerCharacter::Awake();
}

// The base shot and the sound come first and need no weapon set; the flash and the volley do.
void VolleyCharacter::Fire()
{
    PlayerCharacter::Fire();
    GameAudioManager::PlaySound(Nuvra::Vorpex::NewString(Names::kVolleyFireSound));
    if (volleyWeaponSet == nullptr)
        return;
    // A set without muzzles still fires; it only has nowhere to flash.
    System::Collections::Generic::List<GameObject*>* muzzles = volleyWeaponSet->muzzles;
    const int32_t muzzleCount = muzzles != nullptr ? muzzles->GetCount() : 0;
    if (muzzleCount > 0)
    {
        // An index outside the list, for example 5 after the list shrank to 3 muzzles, starts
        // again at 0 instead of reading past the end.
        const int32_t index = volleyWeaponSet->muzzleIndex >= 0 && volleyWeaponSet->muzzleIndex < muzzleCount
                                  ? volleyWeaponSet->muzzleIndex
                                  : 0;
        GameObject* muzzle = (*muzzles)[index];
        EffectSpawner* spawner = EffectSpawner::get_Instance();
        if (Obj<GameObject>(muzzle) && Obj<EffectSpawner>(spawner))
        {
            NuvraEngine::Transform* at = Obj<GameObject>(muzzle)->get_transform();
            spawner->Spawn(volleyWeaponSet->muzzleFlash, at, at->get_position(), bodyTransform->get_rotation(),
                           kMuzzleFlashLifetime);
        }
        // The turn moves on even when no flash could be spawned. With 3 muzzles the index runs 0,
        // 1, 2, 0.
        volleyWeaponSet->muzzleIndex = (index + 1) % muzzleCount;
    }
    // The volley starts at the variant object when there is one, otherwise at the body; its
    // rotation is the body's in both cases.
    const NuvraEngine::Vector3 from = Obj<GameObject>(variantObject)
                                          ? Obj<GameObject>(variantObject)->get_transform()->get_position()
                                          : bodyTransform->get_position();
    PlayerShotPool::get_Instance()->ShootVolley(volleyWeaponSet, from, bodyTransform->get_rotation());
}

void VolleyCharacter::OnDashVisual(bool on)
{
    if (Obj<GameObject>(dashVisual))
        Obj<GameObject>(dashVisual)->SetActive(on);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::VolleyWeaponSet, "Game", "VolleyWeaponSet", NuvraEngine::kGameScriptImageName, kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(shotCount, kFieldPublic)
    VORPEX_FIELD(spreadWidth, kFieldPublic)
    VORPEX_FIELD(arcAngle, kFieldPublic)
    VORPEX_FIELD(muzzleFlash, kFieldPublic)
    VORPEX_FIELD(muzzles, kFieldPublic)
    VORPEX_FIELD(muzzleIndex, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::VolleyCharacter, "Game", "VolleyCharacter", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(dashVisual, kFieldPublic)
    VORPEX_FIELD(volleyWeaponSet, kFieldPublic)
    VORPEX_METHOD(Awake)
VORPEX_END_CLASS()
