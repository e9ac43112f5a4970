#pragma once
// ScriptComponentServices: what the component rules ask of the scripting
// bridge about script components (class 114) and the managed classes they
// name: the script object of a script class and its validity, the two
// attribute queries of the engine's API assembly (the base class that
// disallows multiple inclusion, the required component types; the bridge
// answers them through the AttributeHelperEngine methods of
// CommonScriptingClasses), class facts, and a script component's script.
//
// The object model calls only this seam. A null implementation is installed
// by default (no scripts, no managed classes: script components carry no
// rules of their own); the scripting bridge installs the real one, tests a
// fake.
//
//   ScriptComponentServices* previous = SetScriptComponentServices(&fake);
//   gameObject->AddComponent(ClassIDs::ScriptBehaviour, scriptClass, &error);
//   SetScriptComponentServices(previous);
//
// Main thread only.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Scripting/ScriptingClassLookup.h"

#include <cstdint>

namespace Nuvra
{
class Component;
class Object;

// Validity codes of a script object; any other non-zero code means the
// class does not derive from the managed ScriptBehaviour.
enum ScriptValidityCode : int32_t
{
    kScriptValid = 0,
    kScriptNotCompiled = -1,
    kScriptFileNameMismatch = -3,
    kScriptClassIsAbstract = -4,
    kScriptClassIsInterface = -5,
    kScriptClassIsGeneric = -6,
};

class ScriptComponentServices
{
public:
    virtual ~ScriptComponentServices() = default;

    // --- Script objects ---------------------------------------------------
    // The script object (a script asset) of a script class; null when none.
    virtual Object* FindScriptForClass(ScriptingClassPtr scriptClass) = 0;
    // A script class of the script assemblies by its name; null when none.
    virtual ScriptingClassPtr FindScriptClassByName(const char* name) = 0;
    virtual int32_t GetScriptValidityCode(Object& script) = 0;
    virtual bool IsEditorScript(Object& script) = 0;
    virtual const char* GetScriptName(Object& script) = 0;

    // --- Attribute queries (managed calls) ----------------------------------
    // The base class of the script class that carries the disallow-multiple
    // attribute, or null.
    virtual ScriptingClassPtr GetParentTypeDisallowingMultipleInclusion(ScriptingClassPtr scriptClass) = 0;
    // Appends the types the script class's required-component attributes name, in order.
    virtual void GetRequiredComponents(ScriptingClassPtr scriptClass, dynamic_array<ScriptingClassPtr>& types) = 0;

    // --- Managed class facts ----------------------------------------------
    virtual bool IsSubclassOrSame(ScriptingClassPtr klass, ScriptingClassPtr base) = 0;
    virtual const char* GetClassName(ScriptingClassPtr klass) = 0;
    virtual const char* GetClassNamespace(ScriptingClassPtr klass) = 0;
    // The managed class the engine maps to a class ID; null when none.
    virtual ScriptingClassPtr GetManagedClassForClassID(int32_t classID) = 0;

    // --- Script components -------------------------------------------------
    // The script class a script component runs; null when it has none.
    virtual ScriptingClassPtr GetScriptClass(const Component& scriptComponent) = 0;
    virtual void SetScript(Component& scriptComponent, Object& script) = 0;
    virtual void SetScriptClass(Component& scriptComponent, ScriptingClassPtr scriptClass) = 0;
    // Whether the script component's own destruction is running.
    virtual bool IsInDestruction(const Component& scriptComponent) = 0;
};

// The installed services; never null.
ScriptComponentServices& GetScriptComponentServices();
// Installs services (null: the null implementation); returns the ones replaced.
ScriptComponentServices* SetScriptComponentServices(ScriptComponentServices* services);

// The managed class of a component: a script component's script class, else
// the managed class mapped to its class ID; null when none.
ScriptingClassPtr GetManagedClassOfComponent(const Component& component, int32_t classID);
} // namespace Nuvra
