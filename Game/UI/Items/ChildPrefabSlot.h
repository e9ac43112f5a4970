#pragma once
// ChildPrefabSlot: shows one prefab as a child of its own object, at the
// object's origin, and swaps it when a screen assigns another.
//
//   GameObject* shown = slot->SetPrefab(prefab);   // same prefab: same clone
//   slot->SetPrefab(nullptr);                      // the child goes

#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class ChildPrefabSlot : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ChildPrefabSlot, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kNotAPrefabWarning = "ChildPrefabSlot: the assigned object is not a prefab; nothing shown";

    // The shown clone (none after none, or after an object that is not a
    // game object).
    NuvraEngine::GameObject* SetPrefab(NuvraEngine::Object* prefab);

    NuvraEngine::Object* prefab;
    NuvraEngine::GameObject* instance;
};
} // namespace Game
