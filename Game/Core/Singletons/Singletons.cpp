#include "Game/Core/Singletons/LockedSingleton.h"
#include "Game/Core/Singletons/PersistentRoot.h"

#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Core/Threads/ThreadIdentity.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"

#include <cassert>
#include <string>

namespace Game
{
namespace SingletonSupport
{
using Nuvra::Vorpex::NewString;

void WarnQuitting(const char* typeName)
{
    NuvraEngine::Debug::LogWarning(NewString(
        (std::string("The application is quitting: no instance of ") + typeName + " is found or made.").c_str()));
}

void RequireMainThread()
{
    assert(Nuvra::IsMainThread());
}

NuvraEngine::GameObject* MakeHolder(const char* typeName)
{
    NuvraEngine::GameObject* holder =
        NuvraEngine::GameObject::New(NewString((std::string(Names::kSingletonPrefix) + typeName).c_str()));
    NuvraEngine::Object::DontDestroyOnLoad(holder);
    return holder;
}

void LogCreated(const char* typeName, NuvraEngine::GameObject* holder)
{
    NuvraEngine::Debug::Log(NewString((std::string("Made the one instance of ") + typeName + " on " +
                                       Nuvra::Vorpex::StringToUtf8(holder->get_name()).c_str())
                                          .c_str()));
}

void LogFound(const char* typeName, NuvraEngine::Object* found)
{
    NuvraEngine::Debug::Log(NewString((std::string("Using the instance of ") + typeName + " on " +
                                       Nuvra::Vorpex::StringToUtf8(found->get_name()).c_str())
                                          .c_str()));
}
} // namespace SingletonSupport

void PersistentRoot::InstantiatePrefabs()
{
    using NuvraEngine::GameObject;
    using NuvraEngine::Obj;
    for (int32_t index = 0; Prefabs != nullptr && index < Prefabs->GetLength(); ++index)
    {
        GameObject* prefab = (*Prefabs)[index];
        NuvraEngine::Object::RequireInstantiateSource(Obj<GameObject>(prefab) ? prefab : nullptr);
        Obj<GameObject> instance = NuvraEngine::CheckedCastTo<GameObject>(NuvraEngine::Object::Instantiate(
            prefab, NuvraEngine::Vector3(0.0f, 0.0f, 0.0f), NuvraEngine::Quaternion::get_identity()));
        instance->set_name(Obj<GameObject>(prefab)->get_name());
        if (Obj<GameObject>(Holder))
            instance->get_transform()->set_parent(Obj<GameObject>(Holder)->get_transform());
    }
}

void PersistentRoot::Awake()
{
    if (exists)
    {
        NuvraEngine::Object::Destroy(get_gameObject());
        return;
    }
    NuvraEngine::Object::DontDestroyOnLoad(get_gameObject());
    exists = true;
    InstantiatePrefabs();
    NuvraEngine::Obj<NuvraEngine::GameObject> registryObject =
        NuvraEngine::GameObject::Find(Nuvra::Vorpex::NewString(Names::kRegistryObject));
    NuvraEngine::Obj<EntityRegistry>(registryObject->GetComponent<EntityRegistry>())->SpawnPlayers();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::PersistentRoot, "Game", "PersistentRoot", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(Holder, kFieldPublic)
    VORPEX_FIELD(Prefabs, kFieldPublic)
    VORPEX_METHOD(Awake)
VORPEX_END_CLASS()
