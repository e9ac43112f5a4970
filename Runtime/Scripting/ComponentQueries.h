#pragma once
// What scripts ask of a game object's component set: lookups by managed
// type (an engine class, a script class or an interface) on one game
// object, down its children or up its parents, into a new array or a
// caller's list; lookups by name; the three message sends by method name;
// adding a component by managed type; and the small helpers the bindings
// share (tags by name, object descriptions, the main camera).
//
//   ComponentQuery query;
//   query.m_GameObject = gameObject;
//   query.m_Type = typeObject;          // a System.Type; null raises ArgumentException
//   query.m_Single = true;
//   ScriptingObjectPtr found = GetComponentsOfType(query);
//
// Main thread only; the calls that raise are made from internal calls.

#include "Platform/Vorpex/ScriptingServices.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Utilities/EngineString.h"

#include <cstdint>

namespace System
{
class String;
}

namespace Nuvra
{
class Component;
class GameObject;
class Object;
class ScriptAsset;
class ScriptBehaviour;

struct ComponentQuery
{
    GameObject* m_GameObject = nullptr;
    ScriptingObjectPtr m_Type = nullptr;       // a System.Type
    ScriptingObjectPtr m_ResultList = nullptr; // a List`1 to fill instead of a new array
    bool m_Recursive = false;
    bool m_Single = false;
    bool m_IncludeInactive = false;
    int32_t m_Direction = 0; // 0 children, 1 parents (when recursive)
    bool m_TypeAsArrayType = false;
};
inline constexpr int32_t kQueryChildren = 0;
inline constexpr int32_t kQueryParents = 1;

// Single: the first match's wrapper or null. Otherwise a new managed array
// of the matches, or (with a result list) the list filled and null.
ScriptingObjectPtr GetComponentsOfType(const ComponentQuery& query);
// The first match on the game object itself.
ScriptingObjectPtr GetComponentFastPathFallback(GameObject& gameObject, ScriptingObjectPtr type);
// By engine class name, else by script class name.
ScriptingObjectPtr GetComponentByName(GameObject& gameObject, const char* name);

// Whether a receiver was found; an inactive game object receives nothing.
bool SendScriptMessage(GameObject& gameObject, const char* name, ScriptingObjectPtr argument);
bool BroadcastScriptMessage(GameObject& gameObject, const char* name, ScriptingObjectPtr argument);
bool SendScriptMessageUpwards(GameObject& gameObject, const char* name, ScriptingObjectPtr argument);

// --- Component rules from scripts ---------------------------------------------
// Adds a component of the managed type (a script class without a script
// asset gets one first); logs and answers null when refused.
ScriptingObjectPtr AddComponentFromScripting(GameObject& gameObject, ScriptingObjectPtr type);
// The managed class of the component (script class, or its class ID's) is klass or derives from it.
bool ComponentMatchesScriptingType(const Component& component, ScriptingClassPtr klass);
ScriptBehaviour* AsScriptBehaviour(Object* object);
// Class 114 needs the script: the first script component whose instance is
// of the script's class or derives from it; other classes derive-match.
Component* GetComponentByClassOrScript(const GameObject& gameObject, int32_t classID, const ScriptAsset* script);
// Appends, depth first, the components derived from the class of every game
// object of the subtree that is active in the hierarchy (all with includeInactive).
void GetComponentsInChildren(const GameObject& gameObject, bool includeInactive, int32_t classID,
                             dynamic_array<Component*>& out);
// Up the parent chain from the game object itself: the first component of exactly the class.
Component* GetComponentInParents(const GameObject& gameObject, int32_t classID);
// The first enabled camera on an active game object tagged "MainCamera"; null until cameras exist.
Component* FindMainCamera();
// The tag number of a name: null raises NullReferenceException, an unknown name NuvraException.
int32_t TagFromScriptingString(System::String* name);
// "null", or "<name> (<class>)".
EngineString DescribeObjectForScripting(const Object* object);
} // namespace Nuvra
