/*
 * Holds the engine steps LockedSingleton calls from its template, and the wake-up of the
 * persistent root. When get_Instance has no live instance and finds none in the scenes, MakeHolder
 * supplies the object that receives the new component, and LogCreated follows. The root works
 * apart from this: its static flag lets one root through to have the registry spawn the players.
 */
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
    // Without this, a scene load that replaces the current scene would destroy the holder together
    // with the instance on it.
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

void PersistentRoot::Awake()
{
    if (exists)
    {
        // Destroy does not end this method; the return keeps a later root from spawning the
        // players again.
        NuvraEngine::Object::Destroy(get_gameObject());
        return;
    }
    NuvraEngine::Object::DontDestroyOnLoad(get_gameObject());
    // Set before the spawning below, so a root that wakes during it already takes the branch
    // above.
    exists = true;
    NuvraEngine::Obj<NuvraEngine::GameObject> registryObject =
        NuvraEngine::GameObject::Find(Nuvra::Vorpex::NewString(Names::kRegistryObject));
    NuvraEngine::Obj<EntityRegistry>(registryObject->GetComponent<EntityRegistry>())->SpawnPlayers();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::PersistentRoot, "Game", "PersistentRoot", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_METHOD(Awake)
VORPEX_END_CLASS()
