#pragma once
// ClassBuilder<T>: fills the record of C++ type T while the registry makes
// it. Used through the macros of ClassRegistration.h.

#include "Platform/Vorpex/ClassRegistry.h"
#include "Platform/Vorpex/ManagedObject.h"
#include "Platform/Vorpex/MethodInvoker.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/TypeMapping.h"
#include "Runtime/Core/Memory/MemoryMacros.h"

#include <new>
#include <type_traits>

namespace Nuvra::Vorpex
{
// Offset of a data member inside C, computed on untouched storage: no
// constructor runs, so abstract classes and classes whose constructors have
// effects are measured alike.
template <class C, class M>
int MemberOffset(M C::*member)
{
    alignas(C) unsigned char storage[sizeof(C)];
    const C* object = reinterpret_cast<const C*>(storage);
    return static_cast<int>(reinterpret_cast<const unsigned char*>(&(object->*member)) - storage);
}

// Logs an error when T's System::Object subobject is not at the start of T
// (an interface listed as the first base), which would break the header.
void CheckHeaderAtStart(ScriptingClass* klass, ptrdiff_t headerOffset);
// The box of every value type and enum: System::ValueType's C++ object.
System::Object* ConstructValueBox(void* memory);

// A custom attribute object made by its parameterless constructor; null for
// an abstract attribute class.
template <class A>
System::Object* NewParameterlessAttribute()
{
    if constexpr (std::is_abstract_v<A> || !std::is_base_of_v<System::Object, A>)
        return nullptr;
    else
    {
        System::Object* object = AllocateObject(A::VorpexClass());
        if (object != nullptr)
            object->ManagedConstructor();
        return object;
    }
}
// A custom attribute object made by its constructor with arguments: the
// attribute class's Construct(arguments...) (which runs its base's
// constructor first, as ManagedConstructor does).
template <class A, class... Arguments>
System::Object* NewAttribute(Arguments... arguments)
{
    A* object = static_cast<A*>(AllocateObject(A::VorpexClass()));
    if (object != nullptr)
        object->Construct(arguments...);
    return object;
}

template <class T>
class ClassBuilder
{
public:
    explicit ClassBuilder(ScriptingClass* klass) : m_Class(klass) { SetUp(); }

    // An instance field (M C::*) or a static one (M*), with its attribute
    // bits and custom attribute classes.
    template <class... AttributeClasses, class M, class C>
    void AddField(const char* name, M C::*member, uint32_t attributes)
    {
        static_assert(std::is_same_v<C, T>, "a class lists only the fields it declares itself");
        ScriptingField* field = NewField<M, AttributeClasses...>(name, attributes & ~static_cast<uint32_t>(kFieldStatic));
        field->m_Offset = MemberOffset(member) + (m_Class->IsValueType() ? kObjectHeaderSize : 0);
    }
    template <class... AttributeClasses, class M>
    void AddField(const char* name, M* address, uint32_t attributes)
    {
        ScriptingField* field = NewField<std::remove_cv_t<M>, AttributeClasses...>(name, attributes | kFieldStatic);
        field->m_StaticAddress = const_cast<std::remove_cv_t<M>*>(address);
    }

    template <auto Method, class... AttributeClasses>
    void AddMethod(const char* name, uint32_t attributes)
    {
        using Shape = FunctionShape<decltype(Method)>;
        static_assert(std::is_void_v<typename Shape::Owner> || std::is_base_of_v<typename Shape::Owner, T>,
                      "a method of another class");
        ScriptingMethod* method = NewMethod(name, attributes);
        if constexpr (std::is_void_v<typename Shape::Owner>)
            method->m_Attributes |= kMethodStatic;
        method->m_ReturnType = &ClassOf<typename Shape::Result>()->m_Type;
        AddParameters(method, static_cast<typename Shape::Parameters*>(nullptr));
        method->m_Invoker = &InvokerFor<Method>::Invoke;
        if constexpr (InvokerFor<Method>::kHasValueResult)
            method->m_ValueInvoker = &InvokerFor<Method>::InvokeInto;
        method->m_CustomAttributes = {ClassOf<AttributeClasses>()...};
    }

    // An open generic method: listed, never found by name, never invoked.
    void AddGenericMethodDefinition(const char* name, int parameterCount, uint32_t attributes)
    {
        ScriptingMethod* method = NewMethod(name, attributes);
        method->m_IsGenericDefinition = true;
        method->m_ReturnType = &ClassOf<System::Object*>()->m_Type;
        for (int i = 0; i < parameterCount; ++i)
            method->m_ParameterTypes.push_back(&ClassOf<System::Object*>()->m_Type);
    }

    template <class Interface>
    void Implements()
    {
        m_Class->m_Interfaces.push_back(ClassOf<Interface*>());
    }
    template <class... AttributeClasses>
    void ClassAttributes()
    {
        (ClassAttribute<AttributeClasses>(&NewParameterlessAttribute<AttributeClasses>), ...);
    }
    // One attribute made by create (its constructor run with arguments).
    template <class AttributeClass>
    void ClassAttribute(AttributeFactory create)
    {
        ScriptingClass* attributeClass = ClassOf<AttributeClass>();
        m_Class->m_CustomAttributes.push_back(attributeClass);
        m_Class->m_AttributeRecords.push_back({attributeClass, create});
    }
    // One attribute with constructor arguments on the field added last.
    template <class AttributeClass>
    void FieldAttribute(AttributeFactory create)
    {
        ScriptingField* field = m_Class->m_Fields.back();
        ScriptingClass* attributeClass = ClassOf<AttributeClass>();
        field->m_CustomAttributes.push_back(attributeClass);
        field->m_AttributeRecords.push_back({attributeClass, create});
    }
    template <class Outer>
    void DeclaredIn()
    {
        m_Class->m_DeclaringClass = ClassOf<Outer*>();
    }
    template <class... Arguments>
    void GenericInstanceOf()
    {
        m_Class->m_IsGenericInstance = true;
        m_Class->m_Type.m_Code = kTypeCodeGenericInstance;
        m_Class->m_GenericArguments = {ClassOf<Arguments>()...};
        m_Class->m_GenericDefinition = ClassRegistry::GetGenericDefinition(m_Class, sizeof...(Arguments));
    }
    void SetTypeCode(int code) { m_Class->m_Type.m_Code = code; }
    void SetElementClass(ScriptingClass* element) { m_Class->m_ElementClass = element; }

private:
    void SetUp()
    {
        ScriptingClass* klass = m_Class;
        klass->m_ElementClass = klass;
        switch (klass->m_Kind)
        {
        case ClassKind::kReference:
            if constexpr (std::is_base_of_v<System::Object, T>)
            {
                using Base = typename T::VorpexBase;
                if constexpr (!std::is_void_v<Base>)
                {
                    static_assert(std::is_base_of_v<Base, T>, "the registered base must be a C++ base");
                    klass->m_Parent = Base::VorpexClass();
                }
                klass->m_InstanceSize = static_cast<int>(sizeof(T));
                klass->m_ValueSize = kReferenceSize;
                klass->m_Type.m_Code = kTypeCodeClass;
                if constexpr (std::is_abstract_v<T>)
                    klass->m_Flags |= kTypeAttributeAbstract;
                else
                    klass->m_Construct = [](void* memory) -> System::Object* { return ::new (memory) T; };
                // Only classes that own native data declare Finalize(); every
                // instance of such a class is registered with the collector.
                if constexpr (requires(T& object) { object.Finalize(); })
                    klass->m_Finalize = [](System::Object* object) { static_cast<T*>(object)->Finalize(); };
                alignas(T) unsigned char storage[sizeof(T)];
                T* probe = reinterpret_cast<T*>(storage);
                CheckHeaderAtStart(klass, reinterpret_cast<unsigned char*>(static_cast<System::Object*>(probe)) - storage);
            }
            break;
        case ClassKind::kValueType:
            if constexpr (std::is_class_v<T> && !std::is_polymorphic_v<T>)
            {
                static_assert(std::is_trivially_copyable_v<T>, "value types are copied bytewise");
                klass->m_Parent = System::ValueType::VorpexClass();
                klass->m_InstanceSize = kObjectHeaderSize + static_cast<int>(sizeof(T));
                klass->m_ValueSize = static_cast<int>(sizeof(T));
                klass->m_Type.m_Code = kTypeCodeValueType;
                klass->m_Construct = &ConstructValueBox;
            }
            break;
        case ClassKind::kEnum:
            if constexpr (std::is_enum_v<T>)
            {
                klass->m_Parent = System::Enum::VorpexClass();
                klass->m_ElementClass = ClassOf<std::underlying_type_t<T>>();
                klass->m_InstanceSize = kObjectHeaderSize + static_cast<int>(sizeof(T));
                klass->m_ValueSize = static_cast<int>(sizeof(T));
                klass->m_Type.m_Code = kTypeCodeValueType;
                klass->m_Construct = &ConstructValueBox;
            }
            break;
        case ClassKind::kInterface:
            klass->m_Flags |= kTypeAttributeInterface | kTypeAttributeAbstract;
            klass->m_ValueSize = kReferenceSize;
            klass->m_Type.m_Code = kTypeCodeClass;
            break;
        default:
            break;
        }
    }

    template <class M, class... AttributeClasses>
    ScriptingField* NewField(const char* name, uint32_t attributes)
    {
        ScriptingField* field = NUVRA_NEW(ScriptingField, kMemScriptRuntime)();
        field->m_Name = name;
        field->m_Type = &ClassOf<M>()->m_Type;
        field->m_Parent = m_Class;
        field->m_Attributes = attributes;
        field->m_CustomAttributes = {ClassOf<AttributeClasses>()...};
        m_Class->m_Fields.push_back(field);
        return field;
    }

    ScriptingMethod* NewMethod(const char* name, uint32_t attributes)
    {
        ScriptingMethod* method = NUVRA_NEW(ScriptingMethod, kMemScriptRuntime)();
        method->m_Name = name;
        method->m_Class = m_Class;
        method->m_Attributes = attributes;
        m_Class->m_Methods.push_back(method);
        return method;
    }

    template <class... A>
    static void AddParameters(ScriptingMethod* method, std::tuple<A...>*)
    {
        method->m_ParameterTypes = {&ClassOf<std::remove_cvref_t<A>>()->m_Type...};
    }

    ScriptingClass* m_Class;
};
} // namespace Nuvra::Vorpex
