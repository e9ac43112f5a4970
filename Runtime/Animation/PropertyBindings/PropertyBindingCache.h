#pragma once
// PropertyBindingCache: turns a clip's GenericBinding, together with the
// transform its path resolved to, into a BoundProperty, the place where the
// curve's value is read and written. Properties are found four ways: a game
// object's active state ("m_IsActive"), float and bool fields of engine
// components (from the class's type tree), float, bool and engine-object
// reference fields of scripts (from the script's type tree and managed
// class), and properties a module's custom binding serves. Field layouts
// are described once per class and kept here, together with the registry
// of custom bindings.
//
//   PropertyBindingCache* cache = PropertyBindingCache::Get();
//   GenericBinding binding;
//   cache->CreateGenericBinding("Arm/Hand", ClassIDs::Light, 0, "m_Intensity", false, binding);
//   BoundProperty bound;
//   if (cache->BindFloatProperty(binding, *hand, bound) != kUnboundValueTypeID)
//       SetBoundFloatValue(bound, 2.0f);            // BoundPropertyValues.h
//
// One process-wide instance, made by the animation module's start-up. No
// lock: registration, binding and clearing run on the main thread.

#include "Runtime/Animation/PropertyBindings/PropertyLayout.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Objects/AnimationBinding.h"
#include "Runtime/Objects/ClassTable.h"

#include <cstdint>

namespace Nuvra
{
class Component;
class Object;
class Transform;
struct GenericBinding;

class PropertyBindingCache
{
public:
    // Custom type of humanoid muscle curves on the animator.
    static constexpr uint8_t kAnimatorMuscleCustomType = 8;
    // Class IDs the layout table covers.
    static constexpr int32_t kClassLayoutCount = kClassLimit;

    // The cache; null before Create and after Destroy.
    static PropertyBindingCache* Get();
    static void Create();
    static void Destroy();

    // Appends (classID, customType) to the registry and stores binding in
    // the type's slot. A class ID or custom type outside the tables is
    // refused with an error (false); nothing is written.
    bool RegisterCustomBinding(int32_t classID, int32_t customType, IAnimationBinding* binding);
    // Removes every registration of binding (its module frees it after).
    void UnregisterCustomBinding(IAnimationBinding* binding);

    // A binding built from names (the legacy animation's light curves).
    void CreateGenericBinding(const char* pathText, int32_t classID, int32_t scriptInstanceID,
                              const char* attributeText, bool isPPtrCurve, GenericBinding& binding) const;
    // The custom type a registered binding gives the curve (it may rewrite
    // binding.attribute); 0 when none accepts.
    uint8_t FindCustomBinding(const char* attributeText, bool isPPtrCurve, GenericBinding& binding) const;

    // A value type ID, or -1 with bound left unbound.
    int32_t BindFloatProperty(const GenericBinding& binding, Transform& transform, BoundProperty& bound);
    int32_t BindReferenceProperty(const GenericBinding& binding, Transform& transform, BoundProperty& bound);

    // Frees every script layout; they are rebuilt on the next bind.
    void ClearScriptLayouts();

    size_t GetScriptLayoutCount() const { return m_ScriptLayouts.size(); }
    IAnimationBinding* GetCustomBinding(int32_t customType) const;

    // Made and freed only by Create and Destroy.
    PropertyBindingCache();
    ~PropertyBindingCache();
    PropertyBindingCache(const PropertyBindingCache&) = delete;
    PropertyBindingCache& operator=(const PropertyBindingCache&) = delete;

private:

    struct ClassBinding
    {
        int32_t m_ClassID;
        int32_t m_CustomType;
    };

    int32_t BindCustom(const GenericBinding& binding, Transform& transform, BoundProperty& bound);
    int32_t BindScriptField(const GenericBinding& binding, Transform& transform, bool isReferenceCurve,
                            BoundProperty& bound);
    int32_t BindComponentField(const GenericBinding& binding, Transform& transform, BoundProperty& bound);

    dynamic_array<ClassBinding> m_CustomBindingClasses;
    dynamic_array<IAnimationBinding*> m_CustomBindings;
    dynamic_array<PropertyLayout*> m_ClassLayouts;
    dynamic_array<PropertyLayout*> m_ScriptLayouts;
    uint32_t m_IsActiveHash;
};

// The script component of gameObject's transform that runs the script with
// scriptInstanceID (its managed class is the script's class or derives from
// it); null when none or when the ID names no script.
Component* FindScriptComponentForScript(Transform& transform, int32_t scriptInstanceID);
// The first component of transform's game object of classID or derived
// from it; for class 114 the one running the script.
Component* FindBindingTarget(Transform& transform, int32_t classID, int32_t scriptInstanceID);
} // namespace Nuvra
