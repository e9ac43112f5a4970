// Adding components under the component rules: the recursive rule test that
// plans required components and refuses conflicts, duplicates, abstract
// classes and invalid scripts; the unchecked add that makes, attaches and
// awakes one component; adding by name.

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Objects/AddComponentScripting.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentRequirement.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectIDMap.h"

#include <cstring>
#include <strings.h>

namespace Nuvra
{
namespace
{
// Compared as a whole namespace when a required type is resolved, while the dotted form below is
// stripped from names given to AddComponentByName.
constexpr const char kEngineNamespace[] = "NuvraEngine";
constexpr const char kEngineNamePrefix[] = "NuvraEngine.";
// The hide-flags value of a generated prefab; only persistent game objects carry it.
constexpr uint32_t kHideFlagsGeneratedPrefab = 8;

// A class ID without a registry entry counts as concrete here, so an unknown ID gets past this
// test.
bool IsAbstractClass(int32_t classID)
{
    const ClassRegistryEntry* entry = FindClassRegistryEntry(classID);
    return entry != nullptr && entry->m_IsAbstract;
}

// Writes the refusal into the caller's text; nothing when none is wanted.
void SetError(EngineString* error, const EngineString& text)
{
    if (error != nullptr)
        *error = text;
}

// The constant false lets a rule write its text and refuse in one return statement. The text is
// formatted before the call, even when the caller passed no error string.
bool RefuseWith(EngineString* error, const EngineString& text)
{
    SetError(error, text);
    return false;
}

// 'A' or 'B' or 'C': the concrete classes derived from an abstract one,
// ascending by class ID.
EngineString ListConcreteDerivedClasses(int32_t classID)
{
    dynamic_array<int32_t> derived(kMemTempAlloc);
    GetClassRegistry().FindAllDerivedClasses(classID, derived, true);
    EngineString list;
    for (size_t i = 0; i < derived.size(); ++i)
    {
        // The separator goes before each name but the first: one class gives 'A', two give 'A' or
        // 'B', and no derived class leaves the list empty.
        if (i != 0)
            list += " or ";
        list += '\'';
        list += GetClassName(derived[i]);
        list += '\'';
    }
    return list;
}

// Callers pass the considered list, which also holds classes whose own requirements are still
// being worked out, so a class counts as planned before it reaches the list of additions.
bool PlannedDerivesFrom(const PlannedComponentList& considered, int32_t baseClassID)
{
    for (const PlannedComponent& planned : considered)
    {
        if (IsDerivedFrom(planned.m_ClassID, baseClassID))
            return true;
    }
    return false;
}

// Whether a planned entry's managed class (its script class, or the class
// mapped to its class ID) is the type or derives from it.
bool PlannedMatchesType(const PlannedComponentList& considered, ScriptingClassPtr type)
{
    ScriptComponentServices& services = GetScriptComponentServices();
    for (const PlannedComponent& planned : considered)
    {
        // A planned script component is judged by its script class. An entry without one, as
        // engine classes are planned, falls back to the mapped managed class and matches nothing
        // if there is none.
        ScriptingClassPtr klass = planned.m_ScriptClass != nullptr ? planned.m_ScriptClass
                                                                    : services.GetManagedClassForClassID(planned.m_ClassID);
        if (klass != nullptr && services.IsSubclassOrSame(klass, type))
            return true;
    }
    return false;
}

// Each format holds exactly one %s, which CanAddComponent fills with the script's name; a new text
// must keep to that.
const char* ScriptRefusalFormat(ScriptComponentServices& services, Object& script, int32_t code)
{
    // The order decides which text wins: a file name mismatch is reported even for an editor
    // script, and an editor script is reported as such whatever its other code.
    if (code == kScriptFileNameMismatch)
        return "Can't add script behaviour %s. The scripts file name does not match the name of the class defined in the script!";
    if (services.IsEditorScript(script))
        return "Can't add script behaviour %s because it is an editor script. To attach a script it needs to be outside the 'Editor' folder.";
    switch (code)
    {
    case kScriptClassIsInterface:
        return "Can't add script behaviour %s. The script can't be an interface!";
    case kScriptClassIsAbstract:
        return "Can't add script behaviour %s. The script class can't be abstract!";
    case kScriptNotCompiled:
        return "Script %s has not finished compilation yet. Please wait until compilation of the script has finished and try again.";
    case kScriptClassIsGeneric:
        return "Can't add script behaviour %s. Generic ScriptBehaviours are not supported!";
    default:
        return "Can't add script behaviour %s. The script needs to derive from ScriptBehaviour!";
    }
}
} // namespace

// Walks the attached components in order and returns the first whose class is, or derives from, a
// class in the conflict list. Planned components are not seen here; CanAddComponent tests those
// separately.
Component* GameObject::FindConflictingComponent(int32_t classID) const
{
    const dynamic_array<int32_t>& conflicting = FindConflictingComponents(classID);
    if (conflicting.empty())
        return nullptr;
    for (const ComponentPair& entry : m_Component)
    {
        for (int32_t conflict : conflicting)
        {
            if (IsDerivedFrom(entry.m_ClassID, conflict))
                return entry.GetComponentPtr();
        }
    }
    return nullptr;
}

// An attached component of a derived class also counts as a duplicate, unless the class allows
// several. The game object is only queried, never changed.
bool GameObject::CanAddComponentClass(int32_t classID) const
{
    if (FindConflictingComponent(classID) != nullptr)
        return false;
    return QueryComponentDerivedFrom(classID) == nullptr || AllowsMultipleComponents(classID);
}

// Tests one class and, by recursion, everything it requires, without changing the game object. The
// lists are shared by the whole recursion: considered grows on the way down, toAdd on the way back
// up. After a refusal both may hold part of a plan, so the caller must drop them.
bool GameObject::CanAddComponent(int32_t classID, ScriptingClassPtr scriptClass, PlannedComponentList& toAdd,
                                 PlannedComponentList& considered, EngineString* error) const
{
    const char* className = GetClassName(classID);
    if (IsDestroying())
        return RefuseWith(error, "Can't add component to object that is being destroyed.");
    if (!IsDerivedFrom(classID, ClassIDs::Component))
        return RefuseWith(error, FormatString("Can't add component because '%s' is not derived from Component.", className));
    if (Component* present = FindConflictingComponent(classID))
    {
        return RefuseWith(error, FormatString("Can't add component '%s' to %s because it conflicts with the existing '%s' derived component!",
                                              className, GetName(), GetClassNameOfObject(*present)));
    }
    // The same conflict rule applied to the plan, since a class planned earlier in this recursion
    // is not attached yet and the search above cannot find it.
    for (int32_t conflict : FindConflictingComponents(classID))
    {
        if (PlannedDerivesFrom(considered, conflict))
        {
            return RefuseWith(error, FormatString("Can't add component '%s' to %s because it conflicts with the '%s' derived component!",
                                                  className, GetName(), GetClassName(conflict)));
        }
    }
    if (!CanAddComponentClass(classID))
    {
        return RefuseWith(error, FormatString("Can't add component '%s' to %s because such a component is already added to the game object!",
                                              className, GetName()));
    }
    // Both conditions must hold. The flag is tested as a bit, so hide flags of 12 (8 + 4) refuse
    // on a persistent object, while flags of 4 pass.
    if (IsPersistent() && (GetHideFlags() & kHideFlagsGeneratedPrefab) != 0)
    {
        return RefuseWith(error, FormatString("Can't add component '%s' to %s because the game object is a generated prefab and can only be modified through an AssetPostprocessor.",
                                              className, GetName()));
    }
    // This refuses an abstract class asked for directly. An abstract requirement is caught in
    // planRequirement, whose text lists the concrete classes to choose from.
    if (IsAbstractClass(classID))
    {
        return RefuseWith(error, FormatString("Cannot add component of type '%s' because it is abstract. Add component of type that is derived from '%s' instead.",
                                              className, className));
    }

    // Recorded before its requirements are followed, which ends cycles: if A requires B and B
    // requires A, the pass for B finds A already planned and does not plan it again.
    considered.push_back(PlannedComponent{classID, scriptClass});

    // A requirement that is neither present nor planned is planned in turn.
    auto planRequirement = [&](int32_t required, ScriptingClassPtr requiredScript) {
        if (IsAbstractClass(required))
        {
            return RefuseWith(error, FormatString("Adding component failed. Add required component of type %s to the game object '%s' first.",
                                                  ListConcreteDerivedClasses(required).c_str(), GetName()));
        }
        // The recursion applies every rule to the requirement too, so one that is refused makes
        // the whole request fail, with the text of the innermost refusal.
        return CanAddComponent(required, requiredScript, toAdd, considered, error);
    };

    for (int32_t required : FindRequiredComponents(classID))
    {
        // A derived class satisfies the requirement, whether it is attached or only planned.
        if (QueryComponentDerivedFrom(required) != nullptr || PlannedDerivesFrom(considered, required))
            continue;
        if (!planRequirement(required, nullptr))
            return false;
    }

    if (classID == ClassIDs::ScriptBehaviour && scriptClass != nullptr)
    {
        ScriptComponentServices& services = GetScriptComponentServices();
        if (Object* script = services.FindScriptForClass(scriptClass))
        {
            // Validity is tested only when a script object exists for the class. A class without
            // one goes on to the remaining rules and is later attached by class alone.
            const int32_t code = services.GetScriptValidityCode(*script);
            if (code != kScriptValid)
                return RefuseWith(error, FormatString(ScriptRefusalFormat(services, *script, code), services.GetScriptName(*script)));
        }

        // The returned type may be a base of the class being added, so two different scripts
        // sharing that base exclude each other.
        if (ScriptingClassPtr single = services.GetParentTypeDisallowingMultipleInclusion(scriptClass))
        {
            for (const ComponentPair& entry : m_Component)
            {
                Component* component = entry.GetComponentPtr();
                if (component == nullptr || !IsDerivedFrom(entry.m_ClassID, ClassIDs::ScriptBehaviour))
                    continue;
                ScriptingClassPtr present = services.GetScriptClass(*component);
                if (present == nullptr || !services.IsSubclassOrSame(present, single))
                    continue;
                // If Motor disallows multiples and Truck derives from it, adding Car, also a
                // Motor, beside a Truck names both Truck and Motor. When the attached script is
                // Motor itself, the shorter text is enough.
                if (present == single)
                {
                    return RefuseWith(error, FormatString("Can't add '%s' to %s because a '%s' is already added to the game object!",
                                                          services.GetClassName(scriptClass), GetName(), services.GetClassName(single)));
                }
                return RefuseWith(error, FormatString("Can't add '%s' to %s because a '%s' is already added to the game object!\nA GameObject can only contain one '%s' component.",
                                                      services.GetClassName(scriptClass), GetName(), services.GetClassName(present),
                                                      services.GetClassName(single)));
            }
        }

        dynamic_array<ScriptingClassPtr> requiredTypes(kMemTempAlloc);
        services.GetRequiredComponents(scriptClass, requiredTypes);
        for (ScriptingClassPtr type : requiredTypes)
        {
            // The class being added is already in the considered list, so a script that requires
            // itself or one of its own bases is satisfied here.
            if (type == nullptr || PlannedMatchesType(considered, type))
                continue;
            bool present = false;
            for (const ComponentPair& entry : m_Component)
            {
                Component* component = entry.GetComponentPtr();
                // Engine components take part through their mapped managed class, so a script's
                // requirement can be met by an engine component as well as by another script.
                ScriptingClassPtr klass = component != nullptr ? GetManagedClassOfComponent(*component, entry.m_ClassID) : nullptr;
                present = present || (klass != nullptr && services.IsSubclassOrSame(klass, type));
            }
            if (present)
                continue;

            // Starts from the assumption that the type is a script. It becomes an engine class
            // only if its namespace matches, ignoring case, and its name resolves to a component
            // class; then the class ID alone identifies it and the script class is dropped.
            int32_t requiredClassID = ClassIDs::ScriptBehaviour;
            ScriptingClassPtr requiredScript = type;
            const int32_t engineClassID = ClassIDFromName(services.GetClassName(type));
            if (strcasecmp(services.GetClassNamespace(type), kEngineNamespace) == 0 && engineClassID >= 0 &&
                IsDerivedFrom(engineClassID, ClassIDs::Component))
            {
                requiredClassID = engineClassID;
                requiredScript = nullptr;
            }
            else if (services.FindScriptForClass(type) == nullptr)
            {
                // A type that is neither an engine component nor backed by a script object is
                // skipped and does not refuse the request.
                continue;
            }
            if (!planRequirement(requiredClassID, requiredScript))
                return false;
        }
    }

    // Appended only after all requirements have been planned, so they come first: if A requires B
    // and B requires C, the list is C, B, A.
    toAdd.push_back(PlannedComponent{classID, scriptClass});
    return true;
}

// Plans everything first and attaches only when the whole plan passed, so a rule refusal leaves
// the game object unchanged.
Component* GameObject::AddComponent(int32_t classID, ScriptingClassPtr scriptClass, EngineString* error)
{
    PlannedComponentList toAdd(kMemTempAlloc);
    PlannedComponentList considered(kMemTempAlloc);
    if (!CanAddComponent(classID, scriptClass, toAdd, considered, error))
        return nullptr;
    // Drops any text the caller's string held before, because the loop below appends to it.
    if (error != nullptr)
        error->clear();
    Component* last = nullptr;
    for (const PlannedComponent& planned : toAdd)
    {
        EngineString componentError;
        // Each step overwrites the result, and the requested class is last in the plan, so its
        // component is the one returned. A requirement that fails here adds its text but does not
        // stop the later steps.
        last = AddComponentUnchecked(planned.m_ClassID, planned.m_ScriptClass, error != nullptr ? &componentError : nullptr);
        if (error != nullptr)
            *error += componentError;
    }
    return last;
}

// Applies none of the planning rules except a guard against a second Transform, so callers must
// have done the checks. Null means that the component could not be made or did not survive setting
// its script.
Component* GameObject::AddComponentUnchecked(int32_t classID, ScriptingClassPtr scriptClass, EngineString* error)
{
    if (classID == ClassIDs::Transform && QueryComponentExactClass(ClassIDs::Transform) != nullptr)
    {
        SetError(error, FormatString("Can't add a %s component because one is already added.", GetClassName(ClassIDs::Transform)));
        return nullptr;
    }
    Object* produced = IsDerivedFrom(classID, ClassIDs::Component)
                           ? ProduceObject(classID, 0, kMemBaseObject, kCreateObjectDefault)
                           : nullptr;
    if (produced == nullptr)
    {
        SetError(error, FormatString("Can't add component because the component '%s' can't be produced.", GetClassName(classID)));
        return nullptr;
    }
    Component* component = static_cast<Component*>(produced);
    // Read now because the pointer may be dangling once script code has run; the ID can still be
    // looked up then without touching the component.
    const int32_t instanceID = component->GetInstanceID();

    component->ResetToDefaults();
    AddComponentInternal(component);

    // Must follow the attach, so the script is set on a component that already belongs to its game
    // object. With a script object the component is bound to it, otherwise to the bare class.
    if (classID == ClassIDs::ScriptBehaviour && scriptClass != nullptr)
    {
        ScriptComponentServices& services = GetScriptComponentServices();
        if (Object* script = services.FindScriptForClass(scriptClass))
            services.SetScript(*component, *script);
        else
            services.SetScriptClass(*component, scriptClass);
        // The script's own code ran and may have destroyed the component.
        if (FindInObjectIDMap(instanceID) != component)
            return nullptr;
    }

    // Repeats the earlier reset, now with the component attached and its script set, before the
    // reset that runs callbacks.
    component->ResetToDefaults();
    component->ResetWithCallbacks();

    if (classID == ClassIDs::Transform || classID == ClassIDs::RectTransform)
        EnsureUniqueTransform(classID == ClassIDs::Transform, true);

    // Sent before the awake call, so receivers see an attached and reset component that has not
    // been awakened yet.
    SendMessageAny(kOnDidAddComponent, MessageData::FromObject(component, ClassIDs::Component));
    component->AwakeAfterLoad(kAwakeInstantiated);
    return component;
}

// Engine classes are tried before scripts, so an engine component wins over a script of the same
// name.
Component* GameObject::AddComponentByName(const char* name, EngineString* error)
{
    if (name == nullptr)
        name = "";
    const size_t prefixLength = std::strlen(kEngineNamePrefix);
    // "NuvraEngine.Light" becomes "Light". The match is case-sensitive, and the shortened name is
    // also used for the script lookup and the error texts.
    if (std::strncmp(name, kEngineNamePrefix, prefixLength) == 0)
        name += prefixLength;

    const int32_t classID = ClassIDFromName(name);
    if (classID >= 0 && IsDerivedFrom(classID, ClassIDs::Component))
        return AddComponent(classID, nullptr, error);
    if (ScriptingClassPtr scriptClass = GetScriptComponentServices().FindScriptClassByName(name))
        return AddComponent(ClassIDs::ScriptBehaviour, scriptClass, error);
    // A negative ID means the name is unknown. Otherwise the engine class exists but is no
    // component, and no script has that name either.
    if (classID < 0)
        SetError(error, FormatString("Can't add component because class '%s' doesn't exist!", name));
    else
        SetError(error, FormatString("Can't add component because '%s' is not derived from Component.", name));
    return nullptr;
}

// The arguments must be C strings ended by a null pointer; an untyped 0 may be narrower than the
// pointer that va_arg reads.
void GameObject::AddComponentsByName(const char* first, ...)
{
    va_list more;
    va_start(more, first);
    AddComponentsByNameV(first, more);
    va_end(more);
}

// Consumes the argument list, which the caller still has to end. A null first name adds nothing.
void GameObject::AddComponentsByNameV(const char* first, va_list more)
{
    for (const char* name = first; name != nullptr; name = va_arg(more, const char*))
    {
        EngineString error;
        // A failed name is logged and the loop goes on, so the names after it are still tried.
        if (AddComponentByName(name, &error) == nullptr)
            ErrorString(error.c_str());
    }
}
} // namespace Nuvra
