#pragma once
// LockedSingleton<T>: the base of a scene component of which one instance
// serves everyone. get_Instance answers the live one, finds the first in
// the loaded scenes, or makes a persistent object "(singleton) <T>" with a
// new T; several in the scene are not reported (the first found serves).
// Once the application is quitting it answers none with a warning, so
// teardown never creates a fresh object.
//
//   class InputController : public LockedSingleton<InputController> { ... };
//   InputController* controller = InputController::get_Instance();

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace SingletonSupport
{
// The texts and engine steps behind get_Instance, outside the template.
void WarnQuitting(const char* typeName);
void RequireMainThread();
// A new persistent game object "(singleton) <typeName>"; logs the creation.
NuvraEngine::GameObject* MakeHolder(const char* typeName);
void LogCreated(const char* typeName, NuvraEngine::GameObject* holder);
void LogFound(const char* typeName, NuvraEngine::Object* found);
} // namespace SingletonSupport

template <class T>
class LockedSingleton : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(LockedSingleton, NuvraEngine::ScriptBehaviour)
public:
    static T* get_Instance()
    {
        const char* typeName = T::VorpexClass()->m_Name.c_str();
        if (applicationIsQuitting)
        {
            SingletonSupport::WarnQuitting(typeName);
            return nullptr;
        }
        // The lock keeps two threads from making two instances; the
        // managed lookups below run on the main thread only, so holding it
        // never waits on a collection. The guard releases it on every
        // path, a raised exception included.
        Nuvra::ScopedMutexLock guard(instanceLock);
        SingletonSupport::RequireMainThread();
        if (!NuvraEngine::Obj<T>(instance))
        {
            instance = NuvraEngine::CheckedCastTo<T>(NuvraEngine::Object::FindObjectOfType(NuvraEngine::TypeOf<T>()));
            if (!NuvraEngine::Obj<T>(instance))
            {
                NuvraEngine::GameObject* holder = SingletonSupport::MakeHolder(typeName);
                instance = holder->template AddComponent<T>();
                SingletonSupport::LogCreated(typeName, holder);
            }
            else
            {
                SingletonSupport::LogFound(typeName, instance->get_gameObject());
            }
        }
        return instance;
    }
    // Once per T, when the application quits.
    void OnApplicationQuit() { applicationIsQuitting = true; }
    static bool IsApplicationQuitting() { return applicationIsQuitting; }

    static inline T* instance = nullptr;
    // Leaf lock: nothing else is taken while it is held.
    static inline Nuvra::Mutex instanceLock;
    static inline bool applicationIsQuitting = false;
};

VORPEX_BEGIN_GENERIC_CLASS(LockedSingleton, T, "Game", "LockedSingleton`1", NuvraEngine::kGameScriptImageName,
                           kTypeAttributePublic | kTypeAttributeAbstract)
    VORPEX_METHOD(OnApplicationQuit)
VORPEX_END_CLASS()
} // namespace Game
