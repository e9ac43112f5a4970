#pragma once
// The wake-up rule every persistent manager follows: the first one to wake
// keeps the class-wide slot and survives scene loads; a later copy (a
// scene loaded again holds the manager again) destroys its own game object
// and leaves the first untouched.
//
//   void GameFlowController::Awake() { if (!ClaimPersistentInstance(Instance, this)) return; ... }

#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"

namespace Game
{
// True when `self` became the instance; false when a live one existed and
// `self`'s game object is on its way out.
template <class T>
bool ClaimPersistentInstance(T*& instance, T* self)
{
    if (NuvraEngine::Obj<T>(instance))
    {
        NuvraEngine::Object::Destroy(self->get_gameObject());
        return false;
    }
    instance = self;
    NuvraEngine::Object::DontDestroyOnLoad(self->get_gameObject());
    return true;
}
} // namespace Game
