#pragma once
// UpgradeModelDisplay: the 3D model of an upgrade on a shop stand. The
// model is looked up by the upgrade's key among Models (the first record
// stands in for a missing key) and dressed with a pair of materials chosen
// by the upgrade's level digit, or the greyed pair while the stand cannot
// be bought.
//
//   display->Greyed = !affordable;
//   display->ShowUpgrade(72);      // the key of entry 7, level-2 materials

#include "Game/Progression/Pickups/Meshes.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace System
{
class String;
}

namespace NuvraEngine
{
class GameObject;
class Material;
class Transform;
} // namespace NuvraEngine

namespace Game
{
class UpgradeModelDisplay : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(UpgradeModelDisplay, NuvraEngine::ScriptBehaviour)
public:
    using MeshList = System::Collections::Generic::List<Meshes*>;
    static constexpr const char* kMissingModelPrefix = "UpgradeModelDisplay: no model for the key ";

    // The slot table's key of the upgrade, shown with the id's last digit.
    void ShowUpgrade(int32_t upgradeId);
    void ShowModel(System::String* key, int32_t variant);
    void ApplyMaterials();

    // Serialized.
    NuvraEngine::Transform* ModelAnchor;
    // Run time.
    NuvraEngine::GameObject* CurrentModel;
    // Serialized.
    MeshList* Models;
    NuvraEngine::Material* FirstDefault;
    NuvraEngine::Material* FirstLevel2;
    NuvraEngine::Material* FirstLevel3;
    NuvraEngine::Material* FirstGreyed;
    NuvraEngine::Material* SecondDefault;
    NuvraEngine::Material* SecondLevel2;
    NuvraEngine::Material* SecondLevel3;
    NuvraEngine::Material* SecondGreyed;
    // Run time.
    int32_t Variant;
    bool Greyed;
};
} // namespace Game
