#pragma once
// TransformUpgrade: the player's alternate body form. While the form holds,
// the player's animator plays its form state, the two layers of the form's
// body pass through each other, and the form object rides on the body.
//
//   upgrade->Refresh(player);     // into the form
//   upgrade->OnRemoved(player);   // back out of it

#include "Game/Progression/Upgrades/UpgradeEffect.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class TransformUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(TransformUpgrade, UpgradeEffect)
public:
    static constexpr const char* kFormParameter = "formActive";
    static constexpr float kFormHeight = 0.2f;

    void Refresh(PlayerCharacter* owner) override;
    void OnRemoved(PlayerCharacter* owner) override;
    NuvraEngine::GameObject* get_FormInstance() { return formInstance; }
    void set_FormInstance(NuvraEngine::GameObject* value) { formInstance = value; }

    bool usePrefab;
    NuvraEngine::GameObject* formPrefab;
    NuvraEngine::GameObject* formInstance;
};
} // namespace Game
