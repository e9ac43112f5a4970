#pragma once
// A one-off effect: a copy of a prefab at a point that removes itself after
// its time. A missing prefab shows nothing, so content may leave any effect
// slot empty.
//
//   SpawnTimedEffect(arrivalEffect, body->get_position(), Quaternion::get_identity(), 2.0f);

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Quaternion.h"

namespace Game
{
inline NuvraEngine::GameObject* SpawnTimedEffect(NuvraEngine::GameObject* prefab, NuvraEngine::Vector3 at,
                                                 NuvraEngine::Quaternion rotation, float seconds)
{
    if (!NuvraEngine::Object::op_Implicit(prefab))
        return nullptr;
    auto* instance = static_cast<NuvraEngine::GameObject*>(NuvraEngine::Object::Instantiate(prefab, at, rotation));
    NuvraEngine::Object::Destroy(instance, seconds);
    return instance;
}
} // namespace Game
