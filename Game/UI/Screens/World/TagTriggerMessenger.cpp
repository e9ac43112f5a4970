/*
 * Turns contacts with a tagged object into a named message to a target object. The enter and stay
 * callbacks of triggers and collisions lead to Touch, the exit ones to Leave, and both drop the
 * kind of contact that useTrigger does not select. The fired flag links the two: Touch sets it
 * after sending, and Leave may clear it.
 */
#include "Game/UI/Screens/World/TagTriggerMessenger.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
using NuvraEngine::Obj;

void TagTriggerMessenger::Send()
{
    if (!Obj<NuvraEngine::GameObject>(target) || messageName == nullptr)
        return;
    const auto options = requireReceiver ? NuvraEngine::SendMessageOptions::RequireReceiver
                                         : NuvraEngine::SendMessageOptions::DontRequireReceiver;
    if (sendUpwards)
        target->SendMessageUpwards(messageName, nullptr, options);
    else
        target->SendMessage(messageName, nullptr, options);
}

bool TagTriggerMessenger::HasTag(NuvraEngine::Collider* collider)
{
    // Compares the tags as UTF-8 text, since comparing the managed string pointers would test
    // identity and not content. A missing collider or an unset tag matches nothing.
    return Obj<NuvraEngine::Collider>(collider) && tag != nullptr &&
           std::string(Nuvra::Vorpex::StringToUtf8(collider->get_tag()).c_str()) ==
               Nuvra::Vorpex::StringToUtf8(tag).c_str();
}

void TagTriggerMessenger::Touch(bool byTrigger, NuvraEngine::Collider* other)
{
    // Stay contacts arrive here too, so a repeatable messenger sends on each of them, while fired
    // holds a non-repeatable one to its first.
    if (byTrigger != useTrigger || (fired && !repeatable))
        return;
    if (!HasTag(other))
        return;
    Send();
    // Set even when Send returned early for want of a target or message name, so that touch counts
    // as well.
    fired = true;
}

void TagTriggerMessenger::Leave(bool byTrigger, NuvraEngine::Collider* other)
{
    if (byTrigger != useTrigger || !rearmOnExit)
        return;
    if (HasTag(other))
        fired = false;
}

void TagTriggerMessenger::OnCollisionEnter(NuvraEngine::Collision* collision)
{
    if (collision != nullptr)
        Touch(false, collision->get_collider());
}

void TagTriggerMessenger::OnCollisionExit(NuvraEngine::Collision* collision)
{
    if (collision != nullptr)
        Leave(false, collision->get_collider());
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::TagTriggerMessenger, "Game", "TagTriggerMessenger", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(useTrigger, kFieldPublic)
    VORPEX_FIELD(target, kFieldPublic)
    VORPEX_FIELD(tag, kFieldPublic)
    VORPEX_FIELD(messageName, kFieldPublic)
    VORPEX_FIELD(sendUpwards, kFieldPublic)
    VORPEX_FIELD(requireReceiver, kFieldPublic)
    VORPEX_FIELD(repeatable, kFieldPublic)
    VORPEX_FIELD(rearmOnExit, kFieldPublic)
    VORPEX_FIELD(fired, kFieldPublic | kFieldNotSerialized)
    VORPEX_METHOD(SetTarget)
    VORPEX_METHOD(Send)
    VORPEX_METHOD(OnTriggerEnter)
    VORPEX_METHOD(OnTriggerStay)
    VORPEX_METHOD(OnCollisionEnter)
    VORPEX_METHOD(OnCollisionStay)
    VORPEX_METHOD(OnTriggerExit)
    VORPEX_METHOD(OnCollisionExit)
VORPEX_END_CLASS()
