#pragma once
// IAnimationBinding: how a module lets animation curves drive a property
// that no type tree can locate (a renderer's material slots and material
// properties, a sprite, blend-shape weights, a light, a script's enabled
// state). The module registers one instance per class ID under a custom
// type number (AnimationBindingRegistry.h); the property bindings offer it
// each curve of that class or a class derived from it, let it bind the
// curve to a component, and then read and write values through it.
//
//   class SpriteBinding final : public IAnimationBinding { ... };
//   s_Binding = NUVRA_NEW(SpriteBinding, kMemAnimation)();
//   GetAnimationBindingRegistry().RegisterCustomBinding(212, 23, s_Binding);
//
// The custom type number and the attribute word a binding chose are stored
// in every clip's GenericBinding, so both are part of the clip format.
// Main thread only, like the objects it writes.

#include <cstdint>

namespace Nuvra
{
class IAnimationBinding;
class Object;
struct GenericBinding;

// The value type a bind answers: boolean-like and float values; object
// references answer the class ID of the referenced class; -1 binds nothing.
constexpr int32_t kBoolValueTypeID = 100001;
constexpr int32_t kFloatValueTypeID = 100002;
constexpr int32_t kUnboundValueTypeID = -1;

// Custom types index a table of this size; 20-25 are the engine's.
constexpr int32_t kCustomBindingTypeCount = 26;

// Where a bound curve's value is read and written.
struct BoundProperty
{
    enum BindType : int32_t
    {
        kBindUnbound = 0,
        kBindFloat = 5,
        kBindBool = 6,
        kBindGameObjectActive = 7,
        kBindManagedReference = 9,
        // 1-4 are the transform kinds; 20-25 the custom types.
    };

    // The bound field, or whatever a custom binding chose (an index, a key).
    void* m_TargetPtr = nullptr;
    int32_t m_BindType = kBindUnbound;
    IAnimationBinding* m_CustomBinding = nullptr;
    // The object written: the component, the script component or the game object.
    Object* m_TargetObject = nullptr;
    // The target's instance ID, so writers can tell that it still lives
    // before they touch it through m_TargetPtr.
    int32_t m_TargetInstanceID = 0;
    // For a script's reference field: the engine class its objects must be
    // of (an object of another class would break the field's managed type).
    int32_t m_ReferencedClassID = -1;
    // The object free count (ObjectFreeCount.h) when the target was last
    // known alive; the writers look the target up again only when it moved.
    mutable uint64_t m_VerifiedAtFreeCount = kNeverVerified;

    static constexpr uint64_t kNeverVerified = ~uint64_t(0);
};

// No virtual destructor: the registering module owns and frees its binding
// as the concrete class.
class IAnimationBinding
{
public:
    virtual float GetFloatValue(const BoundProperty& bound) const = 0;
    virtual void SetFloatValue(const BoundProperty& bound, float value) const = 0;
    virtual void SetReferenceValue(const BoundProperty& bound, int32_t instanceID) const = 0;
    virtual int32_t GetReferenceValue(const BoundProperty& bound) const = 0;
    // True when this binding serves the attribute; it may rewrite binding.attribute.
    virtual bool BuildBindingFromAttribute(const char* attribute, bool isReferenceCurve,
                                           GenericBinding& binding) const = 0;
    // A value type ID, or -1 when the target cannot be bound; may set bound.m_TargetPtr.
    virtual int32_t BindToTarget(Object& target, const GenericBinding& binding, BoundProperty& bound) const = 0;

protected:
    ~IAnimationBinding() = default;
};
} // namespace Nuvra
