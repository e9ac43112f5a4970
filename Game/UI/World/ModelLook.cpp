/*
 * Chooses the model a display component shows and the two materials on its renderer. The flag
 * setters of the base store a changed flag and call the virtual ApplyMaterials, where the derived
 * class picks a base and an overlay and hands them to SetPair. UpgradeModelLook also spawns its
 * model: RefreshFromPlayer finds the upgrade, ShowModel swaps the copy and then applies the
 * materials again. FixedModelLook works on a model assigned to it. The spawned effect and the
 * marker are handled apart from the materials.
 */
#include "Game/UI/World/ModelLook.h"

#include "Game/Combat/Skills/LeveledUpgrade.h"
#include "Game/Combat/Skills/SkillDamage.h"
#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/InstanceAs.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Material;
using NuvraEngine::Object;
using NuvraEngine::Vector3;

namespace
{
// Converts to UTF-8 so that ids are compared by content and not by managed pointer; null is
// accepted.
std::string Text(System::String* text) { return text != nullptr ? Nuvra::Vorpex::StringToUtf8(text).c_str() : ""; }

// Whether the upgrade manager's override switch is on.
bool OverrideOn()
{
    // A missing manager or slot table counts as the switch being off.
    UpgradeManager* manager = UpgradeManager::get_Instance();
    return manager != nullptr && manager->slotTable != nullptr && manager->slotTable->overrideActive;
}
} // namespace

// --- ModelLook --------------------------------------------------------------------

void ModelLook::SetOverlayFlag(bool value)
{
    if (value == overlayFlag)
        return;
    overlayFlag = value;
    ApplyMaterials();
}

// Leaving the special look also removes the effect, whoever spawned it through SetEffectShown or
// SpawnEffect. The check for an unchanged value comes first, so passing false while the flag is
// already false leaves a shown effect alone.
void ModelLook::SetSpecialFlag(bool value)
{
    if (value == specialFlag)
        return;
    if (!value)
        RemoveEffect();
    specialFlag = value;
    ApplyMaterials();
}

void ModelLook::SetEffectShown(bool shown)
{
    if (shown)
        SpawnEffect();
    else
        RemoveEffect();
}

void ModelLook::SpawnEffect()
{
    // A destroyed effect counts as none, so the effect can come back.
    if (Object::op_Implicit(effect) || !Object::op_Implicit(effectAnchor) || !Object::op_Implicit(effectPrefab))
        return;
    NuvraEngine::Transform* anchor = effectAnchor->get_transform();
    // The effect starts with no rotation of its own, unlike the copies from MakeUnder, which take
    // the rotation of their transform.
    Object* made = Object::Instantiate(effectPrefab, anchor->get_position(), NuvraEngine::Quaternion::get_identity());
    if (auto* copy = NuvraEngine::InstanceAs<GameObject>(made))
    {
        copy->get_transform()->set_parent(anchor);
        // Local scale is relative to the parent, so it is set after parenting. At unit scale the
        // effect follows its anchor: under an anchor scaled by 2 it shows at twice its unscaled
        // size.
        copy->get_transform()->set_localScale(Vector3(1.0f, 1.0f, 1.0f));
        effect = copy;
    }
}

void ModelLook::RemoveEffect()
{
    if (Object::op_Implicit(effect))
        Object::Destroy(effect);
}

// Common end of both ApplyMaterials overrides. A missing object or one without its own renderer is
// skipped and not counted in materialWrites, so callers may pass a model that was never made.
void ModelLook::SetPair(GameObject* shown, Material* base, Material* overlay)
{
    if (!Object::op_Implicit(shown))
        return;
    auto* renderer = shown->GetComponent<NuvraEngine::Renderer>();
    if (!Object::op_Implicit(renderer))
        return;
    // A new array replaces the renderer's whole material list, so materials the prefab carried in
    // further slots are dropped.
    System::ArrayOf<Material*>* pair = Nuvra::Vorpex::NewArray<Material*>(2);
    (*pair)[0] = base;
    (*pair)[1] = overlay;
    renderer->set_materials(pair);
    ++materialWrites;
}

// Returns null for a missing prefab or transform as well, which lets ShowModel treat all failures
// alike.
GameObject* ModelLook::MakeUnder(Object* prefab, NuvraEngine::Transform* at)
{
    if (!Object::op_Implicit(prefab) || !Object::op_Implicit(at))
        return nullptr;
    auto* copy = NuvraEngine::InstanceAs<GameObject>(Object::Instantiate(prefab, at->get_position(), at->get_rotation()));
    if (copy == nullptr)
        return nullptr;
    copy->get_transform()->set_parent(at);
    copy->get_transform()->set_localScale(Vector3(1.0f, 1.0f, 1.0f));
    return copy;
}

// --- UpgradeModelLook -------------------------------------------------------------

void UpgradeModelLook::RefreshFromPlayer()
{
    PlayerCharacter* player = RunPlayer();
    // A missing player, slot table or current upgrade all end in the same fallback below.
    UpgradeSlotTable* table = NuvraEngine::Obj<PlayerCharacter>(player) ? player->get_UpgradeSlots() : nullptr;
    LeveledUpgrade* current = table != nullptr ? table->get_Current() : nullptr;
    if (current == nullptr)
    {
        current = Nuvra::Vorpex::New<LeveledUpgrade>();
        current->id = NewString(kFallbackId);
        current->level = 1;
        NuvraEngine::Debug::LogWarning(NewString("UpgradeModelLook: no current upgrade, showing the default model"));
    }
    ShowModel(current->id, current->level);
}

// Replaces the shown model. The order matters: the old copy goes first, then the lookup fills
// model, then kind is set, and ApplyMaterials comes last because it reads both.
void UpgradeModelLook::ShowModel(System::String* id, int32_t level)
{
    if (Object::op_Implicit(model))
        Object::Destroy(model);
    // The search loop runs while model is null, so keeping the old pointer here would stop it
    // before its first entry.
    model = nullptr;
    const bool overridden = OverrideOn();
    const std::string wanted = overridden ? kOverrideId : Text(id);
    // The two arrays are paired by index, so the shorter one sets the limit: 5 ids with 3 prefabs
    // give 3 usable entries.
    const int32_t count = modelIds != nullptr && modelPrefabs != nullptr
                              ? std::min(modelIds->GetLength(), modelPrefabs->GetLength())
                              : 0;
    // The search ends when a copy was made, not at the first matching id. An entry whose prefab
    // yields no copy is passed over, and a later entry with the same id can still serve.
    for (int32_t index = 0; index < count && model == nullptr; ++index)
        if (Text((*modelIds)[index]) == wanted)
            model = MakeUnder((*modelPrefabs)[index], modelAnchor);
    if (model == nullptr)
    {
        NuvraEngine::Debug::LogError(NewString(("UpgradeModelLook has no model for " + wanted).c_str()));
        // The first entry stands in for an unknown id. With no entries model stays null, and
        // SetPair then skips it.
        if (count > 0)
            model = MakeUnder((*modelPrefabs)[0], modelAnchor);
    }
    // The override model is drawn as kind 1 whatever level was asked for; otherwise the level is
    // the kind, even when the first entry stood in for the wanted model.
    kind = overridden ? 1 : level;
    // The new copy still has its prefab's materials, so they are written here although no flag has
    // changed.
    ApplyMaterials();
}

void UpgradeModelLook::ShowMarker()
{
    if (Object::op_Implicit(marker))
        marker->SetActive(true);
}

// The marker is hidden even when no effect can be spawned. The effect needs a model, since it
// takes the model's pose.
void UpgradeModelLook::HideMarkerWithEffect()
{
    if (Object::op_Implicit(marker))
        marker->SetActive(false);
    if (!Object::op_Implicit(hideEffectPrefab) || !Object::op_Implicit(model))
        return;
    NuvraEngine::Transform* at = model->get_transform();
    if (auto* copy = NuvraEngine::InstanceAs<GameObject>(
            Object::Instantiate(hideEffectPrefab, at->get_position(), at->get_rotation())))
        copy->get_transform()->set_parent(get_transform());
}

void UpgradeModelLook::SetBonusFlag(bool value)
{
    if (value == bonusFlag)
        return;
    bonusFlag = value;
    ApplyMaterials();
}

// Picks the pair in rising priority: the kind gives both materials, the overlay flag or else the
// bonus flag replaces the overlay, and the special flag replaces both. For example, kind 2 with
// the bonus flag gives baseMaterialKind2 under bonusOverlayMaterial; adding the special flag
// leaves neither of them.
void UpgradeModelLook::ApplyMaterials()
{
    // Kinds other than 2 and 3 use the plain materials, so level 4 looks like level 1.
    Material* base = kind == 2 ? baseMaterialKind2 : kind == 3 ? baseMaterialKind3 : baseMaterial;
    Material* overlay = kind == 2 ? overlayMaterialKind2 : kind == 3 ? overlayMaterialKind3 : overlayMaterial;
    if (overlayFlag)
        overlay = overlayFlagMaterial;
    else if (bonusFlag)
        overlay = bonusOverlayMaterial;
    if (specialFlag)
    {
        base = specialBaseMaterial;
        overlay = specialOverlayMaterial;
    }
    SetPair(model, base, overlay);
}

// --- FixedModelLook ---------------------------------------------------------------

void FixedModelLook::Start()
{
    // No materials are written at the start: the model keeps the ones it was authored with until a
    // flag changes.
    if (Object::op_Implicit(model))
        model->SetActive(true);
    if (Object::op_Implicit(marker))
        marker->SetActive(false);
}

// The argument has no influence on the result.
void FixedModelLook::ShowMarker(System::Object*)
{
    if (Object::op_Implicit(marker))
        marker->SetActive(true);
}

void FixedModelLook::HideMarkerWithEffect()
{
    if (Object::op_Implicit(marker))
        marker->SetActive(false);
    if (!Object::op_Implicit(hideEffectPrefab))
        return;
    // Unlike in UpgradeModelLook, the effect takes this component's own pose, so it appears even
    // without a model.
    NuvraEngine::Transform* at = get_transform();
    if (auto* copy = NuvraEngine::InstanceAs<GameObject>(
            Object::Instantiate(hideEffectPrefab, at->get_position(), at->get_rotation())))
        copy->get_transform()->set_parent(at);
}

void FixedModelLook::ApplyMaterials()
{
    Material* base = specialFlag ? specialBaseMaterial : baseMaterial;
    // The special flag wins over the overlay flag, and the overlay flag leaves the base material
    // as it is.
    Material* overlay = specialFlag ? specialOverlayMaterial : overlayFlag ? overlayFlagMaterial : overlayMaterial;
    SetPair(model, base, overlay);
}
} // namespace Game

// The flags and effect fields are registered once, with the base class. In UpgradeModelLook the
// model is private and not serialized because ShowModel creates it; in FixedModelLook it is public
// because it is assigned from outside.
VORPEX_BEGIN_CLASS(Game::ModelLook, "Game", "ModelLook", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(overlayFlag, kFieldPublic)
    VORPEX_FIELD(specialFlag, kFieldPublic)
    VORPEX_FIELD(effectAnchor, kFieldPublic)
    VORPEX_FIELD(effectPrefab, kFieldPublic)
    VORPEX_FIELD(effect, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(materialWrites, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(SetOverlayFlag)
    VORPEX_METHOD(SetSpecialFlag)
    VORPEX_METHOD(SetEffectShown)
    VORPEX_METHOD(SpawnEffect)
    VORPEX_METHOD(RemoveEffect)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::UpgradeModelLook, "Game", "UpgradeModelLook", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(modelIds, kFieldPublic)
    VORPEX_FIELD(modelPrefabs, kFieldPublic)
    VORPEX_FIELD(baseMaterial, kFieldPublic)
    VORPEX_FIELD(baseMaterialKind2, kFieldPublic)
    VORPEX_FIELD(baseMaterialKind3, kFieldPublic)
    VORPEX_FIELD(specialBaseMaterial, kFieldPublic)
    VORPEX_FIELD(overlayMaterial, kFieldPublic)
    VORPEX_FIELD(overlayMaterialKind2, kFieldPublic)
    VORPEX_FIELD(overlayMaterialKind3, kFieldPublic)
    VORPEX_FIELD(overlayFlagMaterial, kFieldPublic)
    VORPEX_FIELD(bonusOverlayMaterial, kFieldPublic)
    VORPEX_FIELD(specialOverlayMaterial, kFieldPublic)
    VORPEX_FIELD(hideEffectPrefab, kFieldPublic)
    VORPEX_FIELD(modelAnchor, kFieldPublic)
    VORPEX_FIELD(model, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(marker, kFieldPublic)
    VORPEX_FIELD(kind, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(bonusFlag, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(RefreshFromPlayer)
    VORPEX_METHOD(ShowModel)
    VORPEX_METHOD(ShowMarker)
    VORPEX_METHOD(HideMarkerWithEffect)
    VORPEX_METHOD(SetBonusFlag)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::FixedModelLook, "Game", "FixedModelLook", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(model, kFieldPublic)
    VORPEX_FIELD(marker, kFieldPublic)
    VORPEX_FIELD(extraObject, kFieldPublic)
    VORPEX_FIELD(hideEffectPrefab, kFieldPublic)
    VORPEX_FIELD(baseMaterial, kFieldPublic)
    VORPEX_FIELD(specialBaseMaterial, kFieldPublic)
    VORPEX_FIELD(overlayMaterial, kFieldPublic)
    VORPEX_FIELD(overlayFlagMaterial, kFieldPublic)
    VORPEX_FIELD(specialOverlayMaterial, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(ShowMarker)
    VORPEX_METHOD(HideMarkerWithEffect)
VORPEX_END_CLASS()
