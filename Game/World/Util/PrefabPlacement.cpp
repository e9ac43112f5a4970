/*
 * Turns a stored prop record into a live scene object. The constructor converts plain numbers into
 * a pose, and Spawn finds the prefab in the level database, instantiates it at that pose and then
 * applies the scale. A failed step passes a null on to the next one, so the failures meet in a
 * single logged error.
 */
#include "Game/World/Util/PrefabPlacement.h"

#include "Game/Run/LevelDatabase.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
// Only the rotation is converted. The two strings are stored unchecked, so a null one first
// matters in Spawn.
PrefabPlacement::PrefabPlacement(System::String* group, System::String* prefabName, float x, float y, float z,
                                 float eulerX, float eulerY, float eulerZ, float scaleX, float scaleY, float scaleZ)
    : group(group),
      prefabName(prefabName),
      position(x, y, z),
      rotation(NuvraEngine::Quaternion::Euler(eulerX, eulerY, eulerZ)),
      scale(scaleX, scaleY, scaleZ)
{
}

NuvraEngine::GameObject* PrefabPlacement::Spawn() const
{
    LevelDatabase* database = LevelDatabase::get_Instance();
    // A missing database or a null name skips the lookup, while group is passed on unchecked.
    NuvraEngine::GameObject* prefab = NuvraEngine::Object::op_Implicit(database) && prefabName != nullptr
                                          ? database->GetBuilderPrefab(group, prefabName)
                                          : nullptr;
    auto* placed = NuvraEngine::Object::op_Implicit(prefab)
                       ? static_cast<NuvraEngine::GameObject*>(NuvraEngine::Object::Instantiate(prefab, position, rotation))
                       : nullptr;
    if (NuvraEngine::Object::op_Implicit(placed))
    {
        // Instantiate takes no scale, so it is set afterwards. It replaces the prefab's own local
        // scale: a prefab saved at 2 and placed with 1 ends up at 1.
        placed->get_transform()->set_localScale(scale);
        return placed;
    }
    const std::string line = std::string(kUnknownPrefab) + Nuvra::Vorpex::StringToUtf8(prefabName).c_str();
    NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString(line.c_str()));
    return nullptr;
}
} // namespace Game

VORPEX_BEGIN_VALUE_TYPE(Game::PrefabPlacement, "Game", "PrefabPlacement", NuvraEngine::kGameScriptImageName,
                        kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(group, kFieldPublic)
    VORPEX_FIELD(prefabName, kFieldPublic)
    VORPEX_FIELD(position, kFieldPublic)
    VORPEX_FIELD(rotation, kFieldPublic)
    VORPEX_FIELD(scale, kFieldPublic)
VORPEX_END_CLASS()
