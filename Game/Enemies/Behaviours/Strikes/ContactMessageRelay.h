#pragma once
// ContactMessageRelay: tells a receiver object that something with a given
// tag touched this collider, by sending it a named message without
// argument. A strike object carries one so that the enemy that dropped it
// learns when the player stepped into it.
//
//   relay->set_Receiver(enemyObject);   // nothing is sent without a receiver

#include "ScriptingAPI/Component.h"

namespace System
{
class String;
}

namespace NuvraEngine
{
class Collider;
class Collision;
class GameObject;
} // namespace NuvraEngine

namespace Game
{
class ContactMessageRelay : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ContactMessageRelay, NuvraEngine::ScriptBehaviour)
public:
    void OnTriggerEnter(NuvraEngine::Collider* other);
    void OnCollisionEnter(NuvraEngine::Collision* collision);

    NuvraEngine::GameObject* get_Receiver() { return receiver; }
    void set_Receiver(NuvraEngine::GameObject* value) { receiver = value; }

    // The tag a touching collider must carry.
    System::String* contactTag;
    // The message sent to the receiver.
    System::String* message;
    // Trigger contacts when set, collision contacts otherwise.
    bool useTrigger;
    // Sent upwards through the receiver's parents as well.
    bool sendUpwards;
    // A message nobody handles is an error when set.
    bool requireReceiver;
    // Every contact sends; otherwise only the first one does.
    bool repeat;
    NuvraEngine::GameObject* receiver;
    // Run-time: a message went out.
    bool sent;

private:
    void Relay(NuvraEngine::Collider* other);
};
} // namespace Game
