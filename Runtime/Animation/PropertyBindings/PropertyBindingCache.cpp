/*
 * Turns animation curve descriptions into hashed bindings, and those bindings into records that
 * point at the live value to animate. CreateGenericBinding hashes path and attribute and picks a
 * custom binding where one accepts the attribute; BindFloatProperty and BindReferenceProperty
 * later route the result by custom type first and class ID second. Plain fields are found through
 * property layouts, built from a type tree on first use and then shared by later binds. Engine
 * class layouts stay until the cache is destroyed, while script layouts are also dropped whenever
 * the module hook fires. Callers learn the outcome from the returned value type, with
 * kUnboundValueTypeID meaning that nothing was bound.
 */
#include "Runtime/Animation/PropertyBindings/PropertyBindingCache.h"

#include "Runtime/Animation/Motivo/HumanCurveNames.h"
#include "Runtime/Animation/PropertyBindings/ObjectTypeTree.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GenericBinding.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Scripting/ScriptAsset.h"
#include "Runtime/Scripting/ScriptBehaviour.h"
#include "Runtime/Serialize/TypeTree.h"

namespace Nuvra
{
namespace
{
// Set by Create and nulled by Destroy; Get returns it as it is, so callers see null outside that
// span.
PropertyBindingCache* s_Cache = nullptr;

constexpr int32_t kAnimatorClassID = 95;
constexpr int32_t kGameObjectClassID = 1;

void ClearScriptLayoutsHook()
{
    if (s_Cache != nullptr)
        s_Cache->ClearScriptLayouts();
}

// Accepts 0 up to kClassLayoutCount - 1. m_ClassLayouts is sized to that count, so an ID that
// passes is a valid index into it.
bool IsKnownClassID(int32_t classID)
{
    return classID >= 0 && classID < PropertyBindingCache::kClassLayoutCount;
}

// Undoes what BindToEntry filled in, so that a rejected match leaves neither an address nor a
// target object behind.
void Unbind(BoundProperty& bound)
{
    bound.m_TargetPtr = nullptr;
    bound.m_BindType = BoundProperty::kBindUnbound;
    bound.m_TargetObject = nullptr;
    bound.m_TargetInstanceID = 0;
}

// The value type of an entry for the curve kind; -1 (and bound cleared)
// for a float curve on a reference field and the reverse.
int32_t BindToEntry(const PropertyLayout& layout, uint32_t attribute, uint8_t* base, Object& target,
                    bool isReferenceCurve, BoundProperty& bound)
{
    const PropertyLayoutEntry* entry = FindPropertyLayoutEntry(layout, attribute);
    if (entry == nullptr)
    {
        bound.m_BindType = BoundProperty::kBindUnbound;
        return kUnboundValueTypeID;
    }
    bound.m_TargetObject = &target;
    bound.m_TargetInstanceID = target.GetInstanceID();
    // The offset counts from base, which must match the layout: the managed instance for script
    // fields, the component itself for engine fields. An entry with offset 24 gives base + 24.
    bound.m_TargetPtr = base + entry->m_Offset;
    bound.m_BindType = entry->m_BindType;
    // The entry's type must suit the curve. A bool entry under a float curve returns
    // kBoolValueTypeID; the same entry under a reference curve matches no branch and falls through
    // to Unbind.
    if (!isReferenceCurve)
    {
        if (entry->m_BindType == BoundProperty::kBindBool)
            return kBoolValueTypeID;
        if (entry->m_BindType == BoundProperty::kBindFloat)
            return kFloatValueTypeID;
    }
    else if (entry->m_BindType == BoundProperty::kBindManagedReference)
    {
        // The returned value type is the class ID the field refers to, and the record keeps it as
        // well.
        bound.m_ReferencedClassID = entry->m_ReferencedClassID;
        return entry->m_ReferencedClassID;
    }
    Unbind(bound);
    return kUnboundValueTypeID;
}
} // namespace

// --- Script and component look-up ----------------------------------------

Component* FindScriptComponentForScript(Transform& transform, int32_t scriptInstanceID)
{
    // Only loaded or loadable script assets count.
    Object* object = PPtr<Object>::FromInstanceID(scriptInstanceID).Dereference();
    // The derivation check is what makes the cast to ScriptAsset below valid, since an instance ID
    // can name any kind of object.
    if (object == nullptr || !IsDerivedFrom(object->GetClassID(), ScriptAsset::kClassID))
        return nullptr;
    ScriptingClassPtr scriptClass = static_cast<ScriptAsset*>(object)->GetClass();
    if (scriptClass == nullptr)
        return nullptr;
    GameObject& gameObject = transform.GetGameObject();
    for (int index = 0; index < gameObject.GetComponentCount(); ++index)
    {
        // The exact class ID test has to come before the cast to ScriptBehaviour.
        if (gameObject.GetComponentClassIDAtIndex(index) != ScriptBehaviour::kClassID)
            continue;
        ScriptBehaviour& behaviour = static_cast<ScriptBehaviour&>(gameObject.GetComponentAtIndex(index));
        ScriptingClassPtr klass = behaviour.GetScriptClass();
        // Subclasses count too, and the first match in component order wins. With a binding for
        // script A and components B (derived from A) then A, the B component is returned.
        if (klass != nullptr && (klass == scriptClass || ScriptingClassIsSubclassOf(klass, scriptClass)))
            return &behaviour;
    }
    return nullptr;
}

// Script components share one class ID, so the script's instance ID tells them apart; for other
// classes that ID is ignored. A base class ID also finds a component of a derived class.
Component* FindBindingTarget(Transform& transform, int32_t classID, int32_t scriptInstanceID)
{
    if (classID == ScriptBehaviour::kClassID)
        return FindScriptComponentForScript(transform, scriptInstanceID);
    if (!IsKnownClassID(classID))
        return nullptr;
    return transform.GetGameObject().QueryComponentDerivedFrom(classID);
}

// --- Life ------------------------------------------------------------------

PropertyBindingCache* PropertyBindingCache::Get()
{
    return s_Cache;
}

void PropertyBindingCache::Create()
{
    // A second call changes nothing, which also keeps the hook from being registered twice.
    if (s_Cache != nullptr)
        return;
    s_Cache = NUVRA_NEW(PropertyBindingCache, kMemAnimation)();
    // Script layouts hold managed class pointers and offsets, which a
    // reload of the scripts invalidates.
    GetGlobalCallbacks().m_ModuleHook1.Register(&ClearScriptLayoutsHook);
}

void PropertyBindingCache::Destroy()
{
    if (s_Cache == nullptr)
        return;
    // Unregistered before the delete, so the hook cannot run on a cache that is being torn down.
    GetGlobalCallbacks().m_ModuleHook1.Unregister(&ClearScriptLayoutsHook);
    NUVRA_DELETE(s_Cache, kMemAnimation);
    s_Cache = nullptr;
}

PropertyBindingCache::PropertyBindingCache()
    : m_CustomBindingClasses(kMemDynamicArray),
      m_CustomBindings(kMemDynamicArray),
      m_ClassLayouts(kMemDynamicArray),
      m_ScriptLayouts(kMemDynamicArray),
      m_IsActiveHash(Crc32Text("m_IsActive"))
{
    // Both tables get their full size once and are then indexed directly by custom type and class
    // ID. A null slot means no binding registered or no layout built yet.
    m_CustomBindings.resize(kCustomBindingTypeCount);
    m_ClassLayouts.resize(kClassLayoutCount);
}

// Frees the layouts of both kinds. The custom bindings are not deleted: the cache only borrows
// those pointers, and whoever registered them keeps ownership.
PropertyBindingCache::~PropertyBindingCache()
{
    for (PropertyLayout* layout : m_ClassLayouts)
        FreePropertyLayout(layout);
    ClearScriptLayouts();
}

// --- Registry --------------------------------------------------------------

bool PropertyBindingCache::RegisterCustomBinding(int32_t classID, int32_t customType, IAnimationBinding* binding)
{
    // Custom type 0 is refused because a GenericBinding uses 0 to say that it has no custom
    // binding.
    if (!IsKnownClassID(classID) || customType <= 0 || customType >= kCustomBindingTypeCount || binding == nullptr)
    {
        ErrorString(FormatString("Custom animation binding refused: class %d must be below %d and custom type %d "
                                 "between 1 and %d",
                                 classID, kClassLayoutCount, customType, kCustomBindingTypeCount - 1)
                        .c_str());
        return false;
    }
    m_CustomBindingClasses.push_back(ClassBinding{classID, customType});
    // Several classes may share a custom type, but there is one slot per type, so the latest
    // registration supplies the binding for all of them.
    m_CustomBindings[static_cast<size_t>(customType)] = binding;
    return true;
}

void PropertyBindingCache::UnregisterCustomBinding(IAnimationBinding* binding)
{
    // Compacts the list in place and keeps its order, on which FindCustomBinding depends. For
    // pairs X, Y, X where X uses the binding, Y moves to index 0, kept ends at 1 and the list
    // shrinks to one pair. This must run before the slots are nulled, because the comparison reads
    // them.
    size_t kept = 0;
    for (size_t index = 0; index < m_CustomBindingClasses.size(); ++index)
    {
        const ClassBinding pair = m_CustomBindingClasses[index];
        if (m_CustomBindings[static_cast<size_t>(pair.m_CustomType)] == binding)
            continue;
        m_CustomBindingClasses[kept++] = pair;
    }
    m_CustomBindingClasses.resize_uninitialized(kept);
    for (IAnimationBinding*& slot : m_CustomBindings)
    {
        if (slot == binding)
            slot = nullptr;
    }
}

IAnimationBinding* PropertyBindingCache::GetCustomBinding(int32_t customType) const
{
    if (customType < 0 || customType >= kCustomBindingTypeCount)
        return nullptr;
    return m_CustomBindings[static_cast<size_t>(customType)];
}

// --- Building bindings -----------------------------------------------------

uint8_t PropertyBindingCache::FindCustomBinding(const char* attributeText, bool isPPtrCurve,
                                                GenericBinding& binding) const
{
    for (const ClassBinding& pair : m_CustomBindingClasses)
    {
        // A registration for a base class also covers classes derived from it. Pairs are tried in
        // registration order and the first binding to accept the attribute wins, so
        // binding.classID must be set before this call.
        if (!IsDerivedFrom(binding.classID, pair.m_ClassID))
            continue;
        IAnimationBinding* custom = m_CustomBindings[static_cast<size_t>(pair.m_CustomType)];
        if (custom != nullptr && custom->BuildBindingFromAttribute(attributeText, isPPtrCurve, binding))
            return static_cast<uint8_t>(pair.m_CustomType);
    }
    return 0;
}

void PropertyBindingCache::CreateGenericBinding(const char* pathText, int32_t classID, int32_t scriptInstanceID,
                                                const char* attributeText, bool isPPtrCurve,
                                                GenericBinding& binding) const
{
    binding.path = Crc32Text(pathText);
    binding.attribute = Crc32Text(attributeText);
    binding.classID = static_cast<uint16_t>(classID);
    binding.script = PPtr<Object>::FromInstanceID(scriptInstanceID);
    binding.customType = 0;
    binding.isPPtrCurve = isPPtrCurve ? 1 : 0;
    if (classID == kAnimatorClassID && !isPPtrCurve)
    {
        // The lookup takes the attribute's hash and gives -1 when it is no human curve. On a hit
        // the hash is replaced by the index: for index 7 the attribute becomes 7, and the
        // registered custom bindings are not asked.
        const int32_t muscle = Motivo::FindHumanCurveIndex(binding.attribute);
        if (muscle != -1)
        {
            binding.attribute = static_cast<uint32_t>(muscle);
            binding.customType = kAnimatorMuscleCustomType;
            return;
        }
    }
    binding.customType = FindCustomBinding(attributeText, isPPtrCurve, binding);
}

// --- Binding -----------------------------------------------------------------

int32_t PropertyBindingCache::BindFloatProperty(const GenericBinding& binding, Transform& transform,
                                                BoundProperty& bound)
{
    // Tested before the class ID, so an Animator curve with a custom type goes to BindCustom,
    // while one without gets the float type back and leaves bound untouched.
    if (binding.customType != 0)
        return BindCustom(binding, transform, bound);
    if (binding.classID == ScriptBehaviour::kClassID)
        return BindScriptField(binding, transform, false, bound);
    // Animator float curves are controller parameters, routed elsewhere.
    if (binding.classID == kAnimatorClassID)
        return kFloatValueTypeID;
    if (binding.classID == kGameObjectClassID)
    {
        // The root cannot switch itself off: that would stop its own animation.
        if (binding.attribute != m_IsActiveHash || binding.path == 0)
            return kUnboundValueTypeID;
        GameObject& gameObject = transform.GetGameObject();
        // Active state has no field address here, so the record carries the game object and its
        // instance ID instead.
        bound.m_TargetPtr = nullptr;
        bound.m_BindType = BoundProperty::kBindGameObjectActive;
        bound.m_TargetObject = &gameObject;
        bound.m_TargetInstanceID = gameObject.GetInstanceID();
        return kBoolValueTypeID;
    }
    return BindComponentField(binding, transform, bound);
}

int32_t PropertyBindingCache::BindReferenceProperty(const GenericBinding& binding, Transform& transform,
                                                    BoundProperty& bound)
{
    // Reference curves bind only through a custom binding or a script field; for other classes
    // bound stays as it was passed in.
    if (binding.customType != 0)
        return BindCustom(binding, transform, bound);
    if (binding.classID == ScriptBehaviour::kClassID)
        return BindScriptField(binding, transform, true, bound);
    return kUnboundValueTypeID;
}

int32_t PropertyBindingCache::BindCustom(const GenericBinding& binding, Transform& transform, BoundProperty& bound)
{
    Component* target = FindBindingTarget(transform, binding.classID, binding.script.GetInstanceID());
    IAnimationBinding* custom = GetCustomBinding(binding.customType);
    if (target == nullptr || custom == nullptr)
        return kUnboundValueTypeID;
    // Filled in a local copy so that a refusal by the custom binding leaves the caller's record
    // unchanged. The common fields are set first, so BindToTarget can read or replace them.
    BoundProperty prepared;
    prepared.m_BindType = binding.customType;
    prepared.m_CustomBinding = custom;
    prepared.m_TargetObject = target;
    prepared.m_TargetInstanceID = target->GetInstanceID();
    const int32_t valueType = custom->BindToTarget(*target, binding, prepared);
    if (valueType == kUnboundValueTypeID)
        return kUnboundValueTypeID;
    bound = prepared;
    return valueType;
}

int32_t PropertyBindingCache::BindScriptField(const GenericBinding& binding, Transform& transform,
                                              bool isReferenceCurve, BoundProperty& bound)
{
    Component* component = FindScriptComponentForScript(transform, binding.script.GetInstanceID());
    ScriptBehaviour* behaviour = static_cast<ScriptBehaviour*>(component);
    ScriptingObjectPtr instance = behaviour != nullptr ? behaviour->GetInstance() : nullptr;
    ScriptingClassPtr klass = behaviour != nullptr ? behaviour->GetScriptClass() : nullptr;
    if (instance == nullptr || klass == nullptr)
    {
        bound.m_BindType = BoundProperty::kBindUnbound;
        return kUnboundValueTypeID;
    }
    PropertyLayout* layout = nullptr;
    for (PropertyLayout* candidate : m_ScriptLayouts)
    {
        // Keyed by the component's actual class, not the script named in the binding, so a
        // subclass gets its own layout.
        if (candidate->m_ScriptClass == klass)
        {
            layout = candidate;
            break;
        }
    }
    if (layout == nullptr)
    {
        TypeTree tree(kMemTypeTree);
        GenerateObjectTypeTree(*behaviour, tree);
        layout = BuildPropertyLayout(tree, klass, ScriptBehaviour::kClassID);
        m_ScriptLayouts.push_back(layout);
    }
    return BindToEntry(*layout, binding.attribute, reinterpret_cast<uint8_t*>(instance), *behaviour,
                       isReferenceCurve, bound);
}

int32_t PropertyBindingCache::BindComponentField(const GenericBinding& binding, Transform& transform,
                                                 BoundProperty& bound)
{
    // Class IDs past the table have no layout slot.
    if (!IsKnownClassID(binding.classID))
        return kUnboundValueTypeID;
    Component* component = transform.GetGameObject().QueryComponentDerivedFrom(binding.classID);
    if (component == nullptr)
        return kUnboundValueTypeID;
    // Keyed by the binding's class: the first component found describes
    // every later component bound under the same class ID.
    PropertyLayout*& layout = m_ClassLayouts[binding.classID];
    if (layout == nullptr)
    {
        TypeTree tree(kMemTypeTree);
        GenerateObjectTypeTree(*component, tree);
        layout = BuildPropertyLayout(tree, nullptr, binding.classID);
    }
    return BindToEntry(*layout, binding.attribute, reinterpret_cast<uint8_t*>(component), *component, false, bound);
}

// Runs from the module hook and from the destructor. Emptying the list after freeing makes the
// next BindScriptField build a fresh layout instead of finding a freed one.
void PropertyBindingCache::ClearScriptLayouts()
{
    for (PropertyLayout* layout : m_ScriptLayouts)
        FreePropertyLayout(layout);
    m_ScriptLayouts.clear();
}
} // namespace Nuvra
