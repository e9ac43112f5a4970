/*
 * Keeps one root object alive across scene loads and makes a copy of each listed prefab for it.
 * Awake looks at the shared Instance to tell whether a live root exists, and only goes on to
 * InstantiatePrefabs if none does. Once that root is destroyed, the next one to wake takes its
 * place and makes the prefabs again.
 */
#include "Game/Progression/Run/PersistentPrefabRoot.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

PersistentPrefabRoot* PersistentPrefabRoot::get_Instance()
{
    return Obj<PersistentPrefabRoot>(Instance) ? Instance : nullptr;
}

void PersistentPrefabRoot::Awake()
{
    if (get_Instance() != nullptr)
    {
        NuvraEngine::Object::Destroy(get_gameObject());
        // Leaving here keeps the surplus root from replacing Instance and making a second set of
        // prefabs.
        return;
    }
    // Assigned before the prefabs are made, so code that runs while they are instantiated can
    // already find the root.
    Instance = this;
    NuvraEngine::Object::DontDestroyOnLoad(get_gameObject());
    InstantiatePrefabs();
}

void PersistentPrefabRoot::InstantiatePrefabs()
{
    for (int32_t index = 0; Prefabs != nullptr && index < Prefabs->GetLength(); ++index)
    {
        GameObject* prefab = (*Prefabs)[index];
        // A missing entry raises here, as instantiating nothing does.
        NuvraEngine::Object::RequireInstantiateSource(Obj<GameObject>(prefab) ? prefab : nullptr);
        Obj<GameObject> instance = NuvraEngine::CheckedCastTo<GameObject>(NuvraEngine::Object::Instantiate(
            prefab, NuvraEngine::Vector3(0.0f, 0.0f, 0.0f), NuvraEngine::Quaternion::get_identity()));
        instance->set_name(Obj<GameObject>(prefab)->get_name());
        // Without a live Holder the copy is given no parent here.
        if (Obj<GameObject>(Holder))
            instance->get_transform()->set_parent(Obj<GameObject>(Holder)->get_transform());
    }
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::PersistentPrefabRoot, "Game", "PersistentPrefabRoot", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(Holder, kFieldPublic)
    VORPEX_FIELD(Prefabs, kFieldPublic)
    VORPEX_FIELD(Instance, kFieldPrivate | kFieldStatic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(get_Instance)
VORPEX_END_CLASS()
