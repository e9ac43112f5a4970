#pragma once
// DeployableUpgrade: the special ability deploys an object where it starts
// and recalls it where it ends; one deployed object at a time. The out flag
// is kept by the deployed object while it is enabled.
//
//   upgrade->Deploy(player->get_BodyTransform()->get_position());
//   upgrade->Recall();

#include "Game/Progression/Upgrades/UpgradeEffect.h"

#include "ScriptingAPI/Math/Vectors.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class PickupMarker;

class DeployableUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(DeployableUpgrade, UpgradeEffect)
public:
    // The deployed object's script, or none for a prefab without one.
    PickupMarker* Deploy(NuvraEngine::Vector3 position);
    void Recall();
    bool get_Out() { return out; }

    NuvraEngine::GameObject* deployPrefab;
    PickupMarker* deployed;
    bool out;
};
} // namespace Game
