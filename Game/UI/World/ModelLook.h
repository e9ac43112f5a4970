#pragma once
// The components that decide how a displayed 3-D model looks: which model
// is shown, the two materials its renderer carries, a marker object and an
// effect spawned under an anchor.
//
// ModelLook is the base with the overlay and special flags and the effect;
// a flag set to its current value changes nothing. UpgradeModelLook shows
// the model of the player's current leveled upgrade (looked up by id; the
// upgrade manager's override shows the override model) with materials by
// its level. FixedModelLook shows one fixed model.
//
//   look->SetSpecialFlag(true);     // special materials; no effect spawned
//   look->SetEffectShown(true);     // the effect under its anchor, once

#include "Platform/Vorpex/ManagedArray.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
class Material;
class Transform;
} // namespace NuvraEngine

namespace Game
{
class ModelLook : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ModelLook, NuvraEngine::ScriptBehaviour)
public:
    void SetOverlayFlag(bool value);
    void SetSpecialFlag(bool value);
    void SetEffectShown(bool shown);
    void SpawnEffect();
    void RemoveEffect();
    virtual void ApplyMaterials() {}

    bool overlayFlag;
    bool specialFlag;
    NuvraEngine::GameObject* effectAnchor;
    NuvraEngine::Object* effectPrefab;
    NuvraEngine::GameObject* effect;
    // How many times the materials were applied (a flag left as it was
    // applies none).
    int32_t materialWrites;

protected:
    // The model's renderer gets [base, overlay].
    void SetPair(NuvraEngine::GameObject* model, NuvraEngine::Material* base, NuvraEngine::Material* overlay);
    // A copy of the prefab at the transform's pose, parented to it at unit
    // scale; none when the prefab is not a game object.
    static NuvraEngine::GameObject* MakeUnder(NuvraEngine::Object* prefab, NuvraEngine::Transform* at);
};

class UpgradeModelLook : public ModelLook
{
    VORPEX_CLASS(UpgradeModelLook, ModelLook)
public:
    static constexpr const char* kFallbackId = "Default";
    static constexpr const char* kOverrideId = "Override";

    void Start() { RefreshFromPlayer(); }
    void RefreshFromPlayer();
    void ShowModel(System::String* id, int32_t level);
    void ShowMarker();
    void HideMarkerWithEffect();
    void SetBonusFlag(bool value);
    void ApplyMaterials() override;

    // The model prefabs by upgrade id: the ids and the prefabs side by side.
    System::ArrayOf<System::String*>* modelIds;
    System::ArrayOf<NuvraEngine::GameObject*>* modelPrefabs;
    NuvraEngine::Material* baseMaterial;
    NuvraEngine::Material* baseMaterialKind2;
    NuvraEngine::Material* baseMaterialKind3;
    NuvraEngine::Material* specialBaseMaterial;
    NuvraEngine::Material* overlayMaterial;
    NuvraEngine::Material* overlayMaterialKind2;
    NuvraEngine::Material* overlayMaterialKind3;
    NuvraEngine::Material* overlayFlagMaterial;
    NuvraEngine::Material* bonusOverlayMaterial;
    NuvraEngine::Material* specialOverlayMaterial;
    NuvraEngine::Object* hideEffectPrefab;
    NuvraEngine::Transform* modelAnchor;
    NuvraEngine::GameObject* model;
    NuvraEngine::GameObject* marker;
    int32_t kind;
    bool bonusFlag;
};

class FixedModelLook : public ModelLook
{
    VORPEX_CLASS(FixedModelLook, ModelLook)
public:
    void Start();
    void ShowMarker(System::Object* caller);
    void HideMarkerWithEffect();
    void ApplyMaterials() override;

    NuvraEngine::GameObject* model;
    NuvraEngine::GameObject* marker;
    NuvraEngine::Object* extraObject;
    NuvraEngine::Object* hideEffectPrefab;
    NuvraEngine::Material* baseMaterial;
    NuvraEngine::Material* specialBaseMaterial;
    NuvraEngine::Material* overlayMaterial;
    NuvraEngine::Material* overlayFlagMaterial;
    NuvraEngine::Material* specialOverlayMaterial;
};
} // namespace Game
