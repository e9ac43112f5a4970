/*
 * Turns physics contacts on this object into a message for a receiver object. Both contact
 * callbacks lead into one relay step, and useTrigger picks which of them counts, so no contact is
 * relayed through both. That step checks the receiver, the message, the tag and the sent flag
 * before anything goes out.
 */
#include "Game/Enemies/Behaviours/Strikes/ContactMessageRelay.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::Obj;

void ContactMessageRelay::OnTriggerEnter(NuvraEngine::Collider* other)
{
    if (useTrigger)
        Relay(other);
}

void ContactMessageRelay::OnCollisionEnter(NuvraEngine::Collision* collision)
{
    if (!useTrigger && collision != nullptr)
        Relay(collision->get_collider());
}

void ContactMessageRelay::Relay(NuvraEngine::Collider* other)
{
    // Nothing in this class clears sent, so without repeat the relay works once in its lifetime.
    if (!Obj<NuvraEngine::GameObject>(receiver) || message == nullptr || (sent && !repeat))
        return;
    if (!Obj<NuvraEngine::Collider>(other) || contactTag == nullptr || !other->CompareTag(contactTag))
        return;
    // Set before the call, so a handler that causes another contact finds the relay already used.
    // Contacts with the wrong tag return earlier and do not use up the single message.
    sent = true;
    const NuvraEngine::SendMessageOptions options = requireReceiver ? NuvraEngine::SendMessageOptions::RequireReceiver
                                                                    : NuvraEngine::SendMessageOptions::DontRequireReceiver;
    if (sendUpwards)
        receiver->SendMessageUpwards(message, options);
    else
        receiver->SendMessage(message, options);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::ContactMessageRelay, "Game", "ContactMessageRelay", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(contactTag, kFieldPublic)
    VORPEX_FIELD(message, kFieldPublic)
    VORPEX_FIELD(useTrigger, kFieldPublic)
    VORPEX_FIELD(sendUpwards, kFieldPublic)
    VORPEX_FIELD(requireReceiver, kFieldPublic)
    VORPEX_FIELD(repeat, kFieldPublic)
    VORPEX_FIELD(receiver, kFieldPublic)
    VORPEX_FIELD(sent, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(OnTriggerEnter)
    VORPEX_METHOD(OnCollisionEnter)
    VORPEX_METHOD(get_Receiver)
    VORPEX_METHOD(set_Receiver)
VORPEX_END_CLASS()
