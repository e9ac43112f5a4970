#pragma once
// PersistentPrefabRoot: the scene component that makes the process-wide
// objects kept as prefabs (the upgrade manager, say) once, under `Holder`,
// and keeps its own object alive across scene loads. The first root to
// wake is the `Instance`; a root in a later scene destroys its own object
// and makes nothing. The achievement manager parents the player characters
// under the instance's object.
//
//   PersistentPrefabRoot* root = PersistentPrefabRoot::get_Instance();

#include "Platform/Vorpex/ManagedArray.h"
#include "ScriptingAPI/Component.h"

namespace Game
{
class PersistentPrefabRoot : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(PersistentPrefabRoot, NuvraEngine::ScriptBehaviour)
public:
    void Awake();

    // The live root; null before the first wakes (or once it is destroyed).
    static PersistentPrefabRoot* get_Instance();

    // The object whose transform becomes the parent of the instances.
    NuvraEngine::GameObject* Holder;
    // Made in list order at the origin, each named as its prefab.
    System::ArrayOf<NuvraEngine::GameObject*>* Prefabs;

    static inline PersistentPrefabRoot* Instance = nullptr;

private:
    void InstantiatePrefabs();
};
} // namespace Game
