#pragma once
// PrefabPlacement: one prop of a room as the level builder places it, by
// its group and name in the level database's prefab cache, with the world
// pose and the local scale it gets.
//
//   PrefabPlacement crate(group, name, 2, 0, 4,  0, 90, 0,  1, 1, 1);
//   GameObject* placed = crate.Spawn();   // null, with an error, when the prefab is unknown

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vectors.h"

namespace System
{
class String;
}

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
struct PrefabPlacement
{
    VORPEX_VALUE_TYPE(PrefabPlacement)
    static constexpr const char* kUnknownPrefab = "No prefab to place named ";

    PrefabPlacement() = default;
    // The rotation from Euler angles in degrees.
    PrefabPlacement(System::String* group, System::String* prefabName, float x, float y, float z, float eulerX,
                    float eulerY, float eulerZ, float scaleX, float scaleY, float scaleZ);

    NuvraEngine::GameObject* Spawn() const;

    System::String* group;
    System::String* prefabName;
    NuvraEngine::Vector3 position;
    NuvraEngine::Quaternion rotation;
    NuvraEngine::Vector3 scale;
};
} // namespace Game
