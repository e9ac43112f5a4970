#pragma once
// FollowerAction: the callback the follower upgrades apply to every object
// they keep around the player (switch it on, switch it off). Each upgrade
// class makes its two actions once and keeps them class-wide, so the
// per-frame refresh allocates nothing.
//
//   FollowerAction* show = FollowerAction::Make(DroneUpgrade::VorpexClass(), "ShowFollower");
//   show->Invoke(drone);

#include "Platform/Vorpex/Delegate.h"

#include <cstdint>

namespace NuvraEngine
{
class ScriptBehaviour;
}

namespace Game
{
class FollowerAction : public System::MulticastDelegate
{
    VORPEX_CLASS(FollowerAction, System::MulticastDelegate)
public:
    void Invoke(NuvraEngine::ScriptBehaviour* follower);
    // A new action calling the class's static method of one argument.
    static FollowerAction* Make(Nuvra::Vorpex::ScriptingClass* owner, const char* method);
    // The action kept in a class-wide slot, made on first use only.
    static FollowerAction* Cached(FollowerAction*& slot, Nuvra::Vorpex::ScriptingClass* owner, const char* method)
    {
        if (slot == nullptr)
            slot = Make(owner, method);
        return slot;
    }
    // The follower's object on or off (nothing for a destroyed one).
    static void SetFollowerActive(NuvraEngine::ScriptBehaviour* follower, bool active);

    // How many actions were made in this process.
    static inline int32_t MadeCount = 0;
};
} // namespace Game
