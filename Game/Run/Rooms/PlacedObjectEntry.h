#pragma once
// PlacedObjectEntry: one object the level builder places in a room, kept as
// a prefab reference and a world pose so the room can spawn it again each
// time it becomes active.

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vectors.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class PlacedObjectEntry : public System::Object
{
    VORPEX_CLASS(PlacedObjectEntry, System::Object)
public:
    static constexpr const char* kMissingPrefabError = "Placed object: no prefab ";

    static PlacedObjectEntry* New(System::String* folder, System::String* name, NuvraEngine::Vector3 position,
                                  NuvraEngine::Quaternion rotation, NuvraEngine::Vector3 scale);
    // The prefab (through the level database) instantiated at the pose;
    // null, with an error naming the folder, when the prefab is missing.
    NuvraEngine::GameObject* Spawn();

    System::String* PrefabName;
    System::String* PrefabFolder;
    NuvraEngine::Vector3 Position;
    NuvraEngine::Quaternion Rotation;
    NuvraEngine::Vector3 Scale;
};
} // namespace Game
