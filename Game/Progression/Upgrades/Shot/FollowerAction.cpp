/*
 * Wraps a static one-argument method, looked up by name, in a delegate, and offers a helper that
 * switches a follower's object on or off.
 */
#include "Game/Progression/Upgrades/Shot/FollowerAction.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void FollowerAction::Invoke(NuvraEngine::ScriptBehaviour* follower)
{
    // The delegate call takes an array of argument addresses, so the entry is the address of the
    // local pointer and not the follower itself.
    void* arguments[] = {&follower};
    DynamicInvoke(arguments);
}

FollowerAction* FollowerAction::Make(Nuvra::Vorpex::ScriptingClass* owner, const char* method)
{
    ++MadeCount;
    return static_cast<FollowerAction*>(
        Nuvra::Vorpex::NewDelegate(FollowerAction::VorpexClass(), nullptr, owner->FindMethod(method, 1, 0)));
}

void FollowerAction::SetFollowerActive(NuvraEngine::ScriptBehaviour* follower, bool active)
{
    if (NuvraEngine::Object::op_Implicit(follower))
        follower->get_gameObject()->SetActive(active);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::FollowerAction, "Game", "FollowerAction", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD(Invoke)
VORPEX_END_CLASS()
