#pragma once
// TagTriggerMessenger: sends a named message to its target when an object
// of a given tag touches this one, through trigger contacts or through
// collisions (never both). A non-repeatable messenger sends once; with
// re-arm on exit the tagged object leaving arms it again.
//
//   messenger->SetTarget(enemyObject);   // then "OnTouched" on each touch

#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class Collider;
class Collision;
class GameObject;
} // namespace NuvraEngine

namespace System
{
class String;
}

namespace Game
{
class TagTriggerMessenger : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(TagTriggerMessenger, NuvraEngine::ScriptBehaviour)
public:
    void SetTarget(NuvraEngine::GameObject* value) { target = value; }
    void Send();
    void OnTriggerEnter(NuvraEngine::Collider* other) { Touch(true, other); }
    void OnTriggerStay(NuvraEngine::Collider* other) { Touch(true, other); }
    void OnCollisionEnter(NuvraEngine::Collision* collision);
    void OnCollisionStay(NuvraEngine::Collision* collision) { OnCollisionEnter(collision); }
    void OnTriggerExit(NuvraEngine::Collider* other) { Leave(true, other); }
    void OnCollisionExit(NuvraEngine::Collision* collision);

    bool useTrigger;
    NuvraEngine::GameObject* target;
    System::String* tag;
    System::String* messageName;
    bool sendUpwards;
    bool requireReceiver;
    bool repeatable;
    bool rearmOnExit;
    bool fired;

private:
    bool HasTag(NuvraEngine::Collider* collider);
    void Touch(bool byTrigger, NuvraEngine::Collider* other);
    void Leave(bool byTrigger, NuvraEngine::Collider* other);
};
} // namespace Game
