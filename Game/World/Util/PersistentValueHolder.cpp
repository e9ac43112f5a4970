/*
 * Keeps a single holder reachable through the static Instance. get_Instance creates one when
 * needed, and Awake decides whether the waking holder becomes the instance or gives way.
 */
#include "Game/World/Util/PersistentValueHolder.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
PersistentValueHolder* PersistentValueHolder::get_Instance()
{
    // The new component is not stored here: Awake has to run during AddComponent and set Instance
    // before the return below.
    if (!NuvraEngine::Object::op_Implicit(Instance))
        NuvraEngine::GameObject::New(Nuvra::Vorpex::NewString(kObjectName))->AddComponent<PersistentValueHolder>();
    return Instance;
}

void PersistentValueHolder::Awake()
{
    if (NuvraEngine::Object::op_Implicit(Instance) && Instance != this)
    {
        // The parent is read before the newcomer is destroyed; the newcomer's value is dropped and
        // the first holder's stays.
        Instance->get_transform()->set_parent(get_transform()->get_parent());
        Destroy(get_gameObject());
        return;
    }
    // Set before the closing check, so even a holder woken then is the one get_Instance returns.
    Instance = this;
    if (closing)
    {
        NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString(kClosingError));
        return;
    }
    DontDestroyOnLoad(get_gameObject());
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::PersistentValueHolder, "Game", "PersistentValueHolder", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(value, kFieldPublic)
    VORPEX_METHOD(get_Instance)
    VORPEX_METHOD(GetValue)
    VORPEX_METHOD(Awake)
VORPEX_END_CLASS()
