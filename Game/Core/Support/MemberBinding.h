#pragma once
// MemberBinding: keeps two named members of two components in step: the
// source's value copied into the target, back, or both ways with change
// detection, once at start or in one of the update phases. A member is a
// MemberReference: a component and the name of one of its public fields or
// properties (a property is its get_/set_ pair), looked up through the
// runtime's class records and kept per reference. Values of different types
// convert along one table of rules (MemberConversions).
//
//   binding->source = MemberReference::Make(health, NewString("current"));
//   binding->target = MemberReference::Make(bar, NewString("value"));

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Nuvra::Vorpex
{
class ScriptingClass;
struct ScriptingField;
struct ScriptingMethod;
} // namespace Nuvra::Vorpex

namespace Game
{
// One member of one component, addressed by name.
class MemberReference : public System::Object
{
    VORPEX_CLASS(MemberReference, System::Object)
public:
    static MemberReference* Make(NuvraEngine::Component* component, System::String* memberName);

    NuvraEngine::Component* get_Component() { return component; }
    void set_Component(NuvraEngine::Component* value);
    System::String* get_MemberName() { return memberName; }
    void set_MemberName(System::String* value);
    // Both at once, the cache kept.
    void Set(NuvraEngine::Component* value, System::String* name);
    void Clear();
    // Forgets the found member.
    void Reset();
    bool IsValid();
    bool IsEnabled();
    // Looks the member up; true when a public field or property has the name.
    bool Cache();
    // The property's type, else the field's, else System.Void.
    Nuvra::Vorpex::ScriptingClass* GetMemberType();
    // The value, boxed; null without a readable member.
    System::Object* Get();
    // Converts and stores; false (with the conversion error logged) when the
    // value does not convert, or without a writable member.
    bool SetValue(System::Object* value);
    // Converts `value` to the member's type in place.
    bool Convert(System::Object*& value);
    System::String* ToString();
    static System::String* ToString(NuvraEngine::Component* component, System::String* member);
    bool Equals(System::Object* other);
    int32_t GetHashCode();

    NuvraEngine::Component* component;
    System::String* memberName;
    // Found members (not stored): class records, which live outside the
    // collected heap.
    Nuvra::Vorpex::ScriptingField* cachedField;
    Nuvra::Vorpex::ScriptingMethod* cachedProperty;
    Nuvra::Vorpex::ScriptingMethod* cachedSetter;
};

class MemberBinding : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(MemberBinding, NuvraEngine::ScriptBehaviour)
public:
    void ManagedConstructor() override;
    void Start();
    void Update() { UpdateIn(kEveryFrame); }
    void LateUpdate() { UpdateIn(kLateUpdate); }
    void FixedUpdate() { UpdateIn(kFixedUpdate); }
    void OnValidate();
    void UpdateTarget();

    static constexpr int32_t kStartOnly = 0, kEveryFrame = 1, kLateUpdate = 2, kFixedUpdate = 3;
    static constexpr int32_t kSourceToTarget = 0, kTargetToSource = 1, kBothWays = 2;

    MemberReference* source;
    MemberReference* target;
    int32_t direction;
    int32_t updateMode;
    bool editMode;
    System::Object* lastValue;

private:
    void UpdateIn(int32_t mode)
    {
        if (updateMode == mode)
            UpdateTarget();
    }
};

// The conversion table: what a value of one type becomes in another.
namespace MemberConversions
{
// The rules in order: assignable as it is; any value to text (null to
// "null"); from text to int or float when it parses; from float to int,
// the nearest (halves to the even neighbour); nothing else.
bool Convert(System::Object*& value, Nuvra::Vorpex::ScriptingClass* from, Nuvra::Vorpex::ScriptingClass* to);
bool Convert(System::Object*& value, Nuvra::Vorpex::ScriptingClass* to);
bool Convert(Nuvra::Vorpex::ScriptingClass* from, Nuvra::Vorpex::ScriptingClass* to);
} // namespace MemberConversions
} // namespace Game
