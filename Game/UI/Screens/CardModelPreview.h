#pragma once
// CardModelPreview: the 3-D look of an upgrade a room card reveals. It
// holds the model prefabs by name, puts one copy at its anchor and gives it
// the material pair of its variant (the upgrade id's last digit) or the
// locked pair while the card is not revealed.
//
//   preview->SetRevealed(true);
//   preview->ShowForUpgrade(-13);   // the id's model, variant 7

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedList.h"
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
class CardModelPreview : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(CardModelPreview, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kMissingModelError = "Card model preview: no model named ";
    static constexpr const char* kModelPrefix = "UpgradeModel";

    void ManagedConstructor() override;
    // The model named for the upgrade id with the id's variant.
    void ShowForUpgrade(int32_t id);
    // The model of that name (an unknown name logs an error and takes the
    // first model) with the materials of the variant.
    void ShowModel(System::String* name, int32_t variant);
    void ApplyMaterials();
    void SetRevealed(bool revealed) { locked = !revealed; }

    // The variant of an upgrade id: its last digit, never negative.
    static int32_t VariantOf(int32_t id);
    // The model name of an upgrade id: the prefix and the id's tens digit.
    static System::String* ModelNameFor(int32_t id);

    NuvraEngine::Transform* anchor;
    NuvraEngine::GameObject* currentModel;
    System::Collections::Generic::List<NuvraEngine::GameObject*>* models;
    NuvraEngine::Material* defaultFirst;
    NuvraEngine::Material* variantTwoFirst;
    NuvraEngine::Material* variantThreeFirst;
    NuvraEngine::Material* lockedFirst;
    NuvraEngine::Material* defaultSecond;
    NuvraEngine::Material* variantTwoSecond;
    NuvraEngine::Material* variantThreeSecond;
    NuvraEngine::Material* lockedSecond;
    int32_t variant;
    bool locked;

private:
    void PlaceModel(NuvraEngine::GameObject* prefab);
};
} // namespace Game
