#include "Game/World/Util/CoroutineHost.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
constexpr const char* kHostObjectName = "Coroutine Host";
} // namespace

CoroutineHost* CoroutineHost::RunDetached(System::Collections::IEnumerator* routine)
{
    NuvraEngine::GameObject* object = NuvraEngine::GameObject::New(Nuvra::Vorpex::NewString(kHostObjectName));
    // Detached means outliving the caller, and a scene load too: the host
    // stands in for a persistent owner and removes itself when done.
    NuvraEngine::Object::DontDestroyOnLoad(object);
    CoroutineHost* host = object->AddComponent<CoroutineHost>();
    host->Run(routine);
    return host;
}

void CoroutineHost::Run(System::Collections::IEnumerator* routine)
{
    StartCoroutine(RunThenRemove(routine));
}

Nuvra::Vorpex::ManagedEnumerator CoroutineHost::RunThenRemove(System::Collections::IEnumerator* routine)
{
    co_yield StartCoroutine(routine);
    NuvraEngine::Object::Destroy(get_gameObject());
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::CoroutineHost, "Game", "CoroutineHost", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_END_CLASS()
