/*
 * Makes an enemy vanish after a countdown and brings it back when the behaviour ends. Begin sets
 * the timer, UpdateBehaviour runs it down, and when it runs out Conceal swaps the renderers to the
 * hide material and turns off the owner's colliders, bars and registration; End calls Reveal to
 * put these back. The shared state is `hide`, which holds the timer and the saved materials, and
 * `concealed`, which keeps Conceal from running twice in a row.
 */
#include "Game/Enemies/Behaviours/Evasive/EnemyHideBehaviour.h"

#include "Game/Enemies/Behaviours/Evasive/EvasiveBody.h"
#include "Game/Enemies/Character/EnemySettings.h"
#include "Game/Enemies/EnemyCharacter.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>

namespace Game
{
using NuvraEngine::Obj;

void EnemyHideBehaviour::ManagedConstructor()
{
    EnemyBehaviour::ManagedConstructor();
    hide = Nuvra::Vorpex::New<HideSettings>();
    hide->enabled = true;
    hide->useDelay = true;
    hide->delay = 0.5f;
}

System::String* EnemyHideBehaviour::get_Name() { return Nuvra::Vorpex::NewString(kName); }

void EnemyHideBehaviour::Awake()
{
    EnemyBehaviour::Awake();
    // Gathered once, so colliders added to the enemy later are not switched by Conceal or Reveal.
    hideColliders = GetComponentsInChildren<NuvraEngine::Collider>(true);
    concealed = false;
}

void EnemyHideBehaviour::Start()
{
    EnemyBehaviour::Start();
    if (hide == nullptr || !hide->enabled)
        return;
    const int32_t count = Evasive::RendererCount(owner);
    hide->savedMaterials = Nuvra::Vorpex::NewArray<NuvraEngine::Material*>(count);
    for (int32_t at = 0; at < count; ++at)
    {
        NuvraEngine::Renderer* renderer = Evasive::RendererAt(owner, at);
        (*hide->savedMaterials)[at] = Obj<NuvraEngine::Renderer>(renderer) ? renderer->get_sharedMaterial() : nullptr;
    }
}

void EnemyHideBehaviour::Begin()
{
    EnemyBehaviour::Begin();
    ResetTimer();
}

// TickHide acts only on a timer above 0, so the value set here must be positive for the enemy to
// hide.
void EnemyHideBehaviour::ResetTimer()
{
    if (hide != nullptr && hide->enabled)
        hide->timer = hide->useDelay ? hide->delay : kNoDelay;
}

int32_t EnemyHideBehaviour::UpdateBehaviour()
{
    if (!holdMovement)
        TurnTowardTarget(NuvraEngine::Vector3::get_zero());
    TickHide();
    // Hiding never finishes by itself; it lasts until something else ends the behaviour.
    return kRunning;
}

void EnemyHideBehaviour::TickHide()
{
    if (hide == nullptr || !(hide->timer > 0.0f))
        return;
    // Owner time without its speed factor: a slowed ghost hides as soon.
    hide->timer -= EnemyCharacter::get_TimeStep();
    // A countdown landing on 0 exactly hides as well, or it never would.
    if (hide->timer <= 0.0f)
        Conceal();
}

// Makes the saved array as long as the current renderer list without losing what still fits: with
// two saved and three renderers, slots 0 and 1 are kept and slot 2 takes the third renderer's
// material. Conceal relies on this to index the array by renderer.
void EnemyHideBehaviour::FitSavedSlots()
{
    const int32_t count = Evasive::RendererCount(owner);
    System::ArrayOf<NuvraEngine::Material*>* saved = hide->savedMaterials;
    if (saved != nullptr && saved->GetLength() == count)
        return;
    auto* fitted = Nuvra::Vorpex::NewArray<NuvraEngine::Material*>(count);
    for (int32_t at = 0; at < count; ++at)
    {
        NuvraEngine::Renderer* renderer = Evasive::RendererAt(owner, at);
        const bool kept = saved != nullptr && at < saved->GetLength();
        (*fitted)[at] = kept ? (*saved)[at]
                             : Obj<NuvraEngine::Renderer>(renderer) ? renderer->get_sharedMaterial() : nullptr;
    }
    hide->savedMaterials = fitted;
}

void EnemyHideBehaviour::SetHideColliders(bool on)
{
    for (int32_t at = 0; hideColliders != nullptr && at < hideColliders->GetLength(); ++at)
    {
        if (NuvraEngine::Collider* collider = (*hideColliders)[at]; Obj<NuvraEngine::Collider>(collider))
            collider->set_enabled(on);
    }
}

void EnemyHideBehaviour::Conceal()
{
    // A second pass would save the hide material as the original, and Reveal would then leave the
    // enemy in it. ResetTimer during hiding can bring a second countdown here.
    if (!Obj<EnemyCharacter>(owner) || concealed)
        return;
    concealed = true;
    FitSavedSlots();
    // Saved afresh at each hide, so a material changed since Start is the one that returns.
    for (int32_t at = 0; at < hide->savedMaterials->GetLength(); ++at)
    {
        NuvraEngine::Renderer* renderer = Evasive::RendererAt(owner, at);
        if (!Obj<NuvraEngine::Renderer>(renderer))
            continue;
        (*hide->savedMaterials)[at] = renderer->get_sharedMaterial();
        renderer->set_material(hide->hideMaterial);
    }
    owner->PlaySound(kHideSound);
    owner->set_Hidden(true);
    owner->ShowBars(false);
    owner->SetRegistered(false);
    owner->settings->weightClass = kImmovable;
    owner->ResetVelocity();
    SetHideColliders(false);
}

void EnemyHideBehaviour::End(bool fromSelection)
{
    // Runs even if the countdown never ran out; the renderers then get the materials saved in
    // Start or at the last hide.
    if (hide != nullptr && hide->enabled)
        Reveal();
    EnemyBehaviour::End(fromSelection);
}

void EnemyHideBehaviour::Reveal()
{
    if (!Obj<EnemyCharacter>(owner))
        return;
    concealed = false;
    // A renderer that came after the last save has its own material still.
    const int32_t saved = hide->savedMaterials != nullptr ? hide->savedMaterials->GetLength() : 0;
    // Stops at the shorter of the two lists, so neither is indexed past its end when the renderer
    // count has changed since the save.
    for (int32_t at = 0; at < std::min(saved, Evasive::RendererCount(owner)); ++at)
    {
        if (NuvraEngine::Renderer* renderer = Evasive::RendererAt(owner, at); Obj<NuvraEngine::Renderer>(renderer))
            renderer->set_material((*hide->savedMaterials)[at]);
    }
    owner->StopSound(kHideSound);
    owner->PlaySound(kRevealSound);
    owner->set_Hidden(false);
    owner->ShowBars(true);
    owner->SetRegistered(true);
    // The weight is worked out again from kind, not restored from a saved value: 2 and 3 become
    // heavy, any other kind light.
    const int32_t kind = owner->settings->kind;
    owner->settings->weightClass = kind == 2 || kind == 3 ? kHeavyWeight : kLightWeight;
    SetHideColliders(true);
}
} // namespace Game

// The timer and the saved materials belong to a run, so they are kept out of serialization; the
// other fields are settings.
VORPEX_BEGIN_CLASS(Game::HideSettings, "Game", "HideSettings", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(enabled, kFieldPublic)
    VORPEX_FIELD(useDelay, kFieldPublic)
    VORPEX_FIELD(delay, kFieldPublic)
    VORPEX_FIELD(hideMaterial, kFieldPublic)
    VORPEX_FIELD(timer, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(savedMaterials, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::EnemyHideBehaviour, "Game", "EnemyHideBehaviour", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(hide, kFieldPublic)
    VORPEX_FIELD(hideColliders, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(concealed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(get_Name)
    VORPEX_METHOD(ResetTimer)
VORPEX_END_CLASS()
