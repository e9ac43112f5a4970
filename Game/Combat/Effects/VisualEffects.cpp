/*
 * Changes how an enemy looks when a status starts and takes the change back when it ends. Each
 * kind is built through one shared helper, then gets its own prefab or material. OnStart applies
 * that through the enemy, and OnEnd hands back what the effect kept: the attached instance, the
 * icon's prefab or the saved materials. Expiry is left to the base class's clock.
 */
#include "Game/Combat/Effects/VisualEffects.h"

#include "Game/Enemies/EnemyCharacter.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>

namespace Game
{
namespace
{

// Sets up the fields shared by all effects; each New fills in its own afterwards. The duration
// also picks the timed flag: 0 gives an effect that lasts until it is ended, 1.5 gives one that
// expires.
template <class Effect> Effect* Make(System::String* name, int32_t kind, bool scaledTime, float duration)
{
    auto* effect = Nuvra::Vorpex::New<Effect>();
    effect->Init(name, kind, duration != 0.0f ? 1 : 0, scaledTime, duration);
    return effect;
}
} // namespace

AttachedPrefabEffect* AttachedPrefabEffect::New(System::String* name, NuvraEngine::GameObject* prefab,
                                                bool scaleByRadius, bool useTimeFactor, float duration)
{
    auto* effect = Make<AttachedPrefabEffect>(name, kVisual, useTimeFactor, duration);
    effect->prefab = prefab;
    effect->scaleByRadius = scaleByRadius;
    return effect;
}

void AttachedPrefabEffect::OnStart(EnemyCharacter* target)
{
    TimedEffect::OnStart(target);
    // OnEnd does not repeat this test, so its DestroyAttached call is also made when nothing was
    // attached.
    if (target->settings->noIndicator)
        return;
    NuvraEngine::GameObject* root = target->settings->root;
    // The visual is placed at the settings' root object if there is one, else at the enemy's own
    // position.
    const NuvraEngine::Vector3 at = (NuvraEngine::Object::op_Implicit(root) ? root->get_transform() : target->get_transform())->get_position();
    // Large enemies would swallow the view in a visual twice their size.
    const float scale = std::min(2.5f, scaleByRadius ? 2.0f * target->get_Radius() : 1.0f);
    // With radius scaling, a radius of 0.8 gives 1.6, while a radius of 2 would give 4 and is cut
    // to 2.5. The instance is kept because OnEnd needs it for the removal.
    instance = target->AttachPrefab(prefab, at.x, at.y, at.z, scale);
}

void AttachedPrefabEffect::OnEnd(EnemyCharacter* target)
{
    TimedEffect::OnEnd(target);
    target->DestroyAttached(instance);
}

HeadIconEffect* HeadIconEffect::New(System::String* name, NuvraEngine::GameObject* prefab, float duration)
{
    // Unscaled: the icon expires in plain frame time, whatever the player's time factor.
    auto* effect = Make<HeadIconEffect>(name, kVisual, false, duration);
    effect->prefab = prefab;
    return effect;
}

void HeadIconEffect::OnStart(EnemyCharacter* target)
{
    TimedEffect::OnStart(target);
    if (!target->settings->noIndicator)
        target->AddHeadIcon(prefab);
}

void HeadIconEffect::OnEnd(EnemyCharacter* target)
{
    TimedEffect::OnEnd(target);
    // The prefab identifies the icon to remove, so it must not change between OnStart and OnEnd.
    target->RemoveHeadIcon(prefab);
}

StackIconEffect* StackIconEffect::New(System::String* name, NuvraEngine::GameObject* prefab, float duration)
{
    // Scaled: at a steady player factor of 0.5, a 2 s icon stays for about 4 s of frame time.
    auto* effect = Make<StackIconEffect>(name, kVisual, true, duration);
    effect->prefab = prefab;
    return effect;
}

void StackIconEffect::OnStart(EnemyCharacter* target)
{
    TimedEffect::OnStart(target);
    target->AddStackIcon(prefab);
}

void StackIconEffect::OnEnd(EnemyCharacter* target)
{
    TimedEffect::OnEnd(target);
    // No prefab is passed; one removal here answers the one icon added in OnStart.
    target->RemoveStackIcon();
}

MaterialSwapEffect* MaterialSwapEffect::New(System::String* name, NuvraEngine::Material* material, float duration)
{
    // Filed as a modifier, not as a visual, so code that asks for effects by kind finds it there.
    auto* effect = Make<MaterialSwapEffect>(name, kModifier, false, duration);
    effect->material = material;
    return effect;
}

void MaterialSwapEffect::OnStart(EnemyCharacter* target)
{
    TimedEffect::OnStart(target);
    // The capture has to come before the swap; the other way round, the new material would be
    // saved and the restore would bring nothing back.
    savedMaterials = target->CaptureRendererMaterials();
    target->SetRendererMaterial(material);
}

// Needs the array filled by OnStart.
void MaterialSwapEffect::OnEnd(EnemyCharacter* target) { target->RestoreRendererMaterials(savedMaterials); }
} // namespace Game

VORPEX_BEGIN_CLASS(Game::AttachedPrefabEffect, "Game", "AttachedPrefabEffect", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(prefab, kFieldPublic)
    VORPEX_FIELD(instance, kFieldPublic)
    VORPEX_FIELD(scaleByRadius, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::HeadIconEffect, "Game", "HeadIconEffect", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(prefab, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::StackIconEffect, "Game", "StackIconEffect", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(prefab, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::MaterialSwapEffect, "Game", "MaterialSwapEffect", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(material, kFieldPublic)
    VORPEX_FIELD(savedMaterials, kFieldPublic)
VORPEX_END_CLASS()
