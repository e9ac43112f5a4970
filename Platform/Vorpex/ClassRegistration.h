#pragma once
// The macros that register a C++ class with the runtime.
//
// In the class body (declares T::VorpexClass(); leaves the access public):
//   VORPEX_CLASS(Cpp, Base)     managed class; Base is its managed base (System::Object at the root)
//   VORPEX_VALUE_TYPE(Cpp)      value type: a trivially copyable struct
//   VORPEX_INTERFACE(Cpp)       interface: metadata only (the C++ type may be an abstract class)
//
// In one .cpp file (or a header, for templates), the description:
//   VORPEX_BEGIN_CLASS(Cpp, "Namespace", "Name", "Image.dll", typeAttributes)
//   VORPEX_BEGIN_VALUE_TYPE(Cpp, "Namespace", "Name", "Image.dll", typeAttributes)
//   VORPEX_BEGIN_INTERFACE(Cpp, "Namespace", "Name", "Image.dll")
//   VORPEX_BEGIN_GENERIC_CLASS(Template, Param, "Namespace", "Name`1", "Image.dll", typeAttributes)
//       VORPEX_FIELD(m_Member, attributeBits, CustomAttributeClasses...)
//       VORPEX_FIELD_ATTRIBUTE(AttributeClass, constructor arguments...)   on the field above it
//       VORPEX_METHOD(Method)
//       VORPEX_METHOD_EX("ManagedName", pointer, attributeBits, CustomAttributeClasses...)
//       VORPEX_GENERIC_METHOD_DEFINITION("Name", parameterCount, attributeBits)
//       VORPEX_IMPLEMENTS(Interface)
//       VORPEX_CLASS_ATTRIBUTES(CustomAttributeClasses...)
//       VORPEX_CLASS_ATTRIBUTE(AttributeClass, constructor arguments...)   calls AttributeClass::Construct(...)
//       VORPEX_DECLARED_IN(OuterClass)
//   VORPEX_END_CLASS()
// and, at namespace scope next to an enum:
//   VORPEX_ENUM(Enum, "Namespace", "Name", "Image.dll")
//
// THE ORDER OF THE VORPEX_FIELD LINES IS THE STORED DATA LAYOUT. Script data
// is written and read field by field in this order (base class fields
// first) with no names or tags, so list every field exactly in its C++
// declaration order, and never reorder, insert or remove a serialized field
// of a class whose data has been saved. Registration logs an error when the
// listed offsets do not ascend.
//
// The managed name and namespace are always given explicitly: game classes
// are not named after their C++ namespace. Attribute bits are the names of
// MetadataFlags.h (kFieldPublic, kFieldPrivate | kFieldNotSerialized, ...),
// usable unqualified inside the description.

#include "Platform/Vorpex/ClassBuilder.h"

#define VORPEX_CLASS(Cpp, Base)                                                                            \
public:                                                                                                    \
    using VorpexBase = Base;                                                                               \
    static ::Nuvra::Vorpex::ScriptingClass* VorpexClass();

#define VORPEX_VALUE_TYPE(Cpp)                                                                             \
public:                                                                                                    \
    static ::Nuvra::Vorpex::ScriptingClass* VorpexClass();

#define VORPEX_INTERFACE(Cpp) VORPEX_VALUE_TYPE(Cpp)

#define VORPEX_DETAIL_BEGIN(Cpp, kind, namespaceName, name, image, flags)                                  \
    {                                                                                                      \
        using namespace ::Nuvra::Vorpex;                                                                   \
        static ::Nuvra::Vorpex::ClassSlot s_VorpexSlot;                                                    \
        return ::Nuvra::Vorpex::EnsureClass(                                                               \
            s_VorpexSlot, ::Nuvra::Vorpex::ClassDescription{kind, namespaceName, name, image, (flags)},    \
            [](::Nuvra::Vorpex::ScriptingClass* vorpexClass) {                                             \
                using Self = Cpp;                                                                          \
                ClassBuilder<Self> builder(vorpexClass);

#define VORPEX_BEGIN_CLASS(Cpp, namespaceName, name, image, flags)                                         \
    ::Nuvra::Vorpex::ScriptingClass* Cpp::VorpexClass()                                                    \
        VORPEX_DETAIL_BEGIN(Cpp, ::Nuvra::Vorpex::ClassKind::kReference, namespaceName, name, image, flags)

#define VORPEX_BEGIN_VALUE_TYPE(Cpp, namespaceName, name, image, flags)                                    \
    ::Nuvra::Vorpex::ScriptingClass* Cpp::VorpexClass()                                                    \
        VORPEX_DETAIL_BEGIN(Cpp, ::Nuvra::Vorpex::ClassKind::kValueType, namespaceName, name, image, flags)

#define VORPEX_BEGIN_INTERFACE(Cpp, namespaceName, name, image)                                            \
    ::Nuvra::Vorpex::ScriptingClass* Cpp::VorpexClass()                                                    \
        VORPEX_DETAIL_BEGIN(Cpp, ::Nuvra::Vorpex::ClassKind::kInterface, namespaceName, name, image,       \
                            ::Nuvra::Vorpex::kTypeAttributePublic)

// Every instantiation of the template gets a record of its own (a generic
// instance with its argument), sharing one generic definition record.
#define VORPEX_BEGIN_GENERIC_CLASS(Template, Param, namespaceName, name, image, flags)                     \
    template <class Param>                                                                                 \
    ::Nuvra::Vorpex::ScriptingClass* Template<Param>::VorpexClass()                                        \
        VORPEX_DETAIL_BEGIN(Template<Param>, ::Nuvra::Vorpex::ClassKind::kReference, namespaceName, name,  \
                            image, flags)                                                                  \
        builder.template GenericInstanceOf<Param>();

#define VORPEX_END_CLASS()                                                                                 \
    (void)builder;                                                                                         \
    });                                                                                                    \
    }

#define VORPEX_FIELD(member, attributes, ...)                                                              \
    builder.template AddField<__VA_ARGS__>(#member, &Self::member, (attributes));
#define VORPEX_FIELD_ATTRIBUTE(AttributeClass, ...)                                                        \
    builder.template FieldAttribute<AttributeClass>(                                                       \
        []() -> ::System::Object* { return ::Nuvra::Vorpex::NewAttribute<AttributeClass>(__VA_ARGS__); });
#define VORPEX_METHOD(method) builder.template AddMethod<&Self::method>(#method, kMethodPublic);
#define VORPEX_METHOD_EX(managedName, pointer, attributes, ...)                                            \
    builder.template AddMethod<pointer __VA_OPT__(, ) __VA_ARGS__>(managedName, (attributes));
#define VORPEX_GENERIC_METHOD_DEFINITION(managedName, parameterCount, attributes)                          \
    builder.AddGenericMethodDefinition(managedName, parameterCount, (attributes));
#define VORPEX_IMPLEMENTS(Interface) builder.template Implements<Interface>();
#define VORPEX_CLASS_ATTRIBUTES(...) builder.template ClassAttributes<__VA_ARGS__>();
#define VORPEX_CLASS_ATTRIBUTE(AttributeClass, ...)                                                        \
    builder.template ClassAttribute<AttributeClass>(                                                       \
        []() -> ::System::Object* { return ::Nuvra::Vorpex::NewAttribute<AttributeClass>(__VA_ARGS__); });
#define VORPEX_DECLARED_IN(Outer) builder.template DeclaredIn<Outer>();

#define VORPEX_ENUM(Enum, namespaceName, name, image)                                                      \
    inline ::Nuvra::Vorpex::ScriptingClass* VorpexEnumClass(Enum*)                                         \
    {                                                                                                      \
        static ::Nuvra::Vorpex::ClassSlot s_VorpexSlot;                                                    \
        return ::Nuvra::Vorpex::EnsureClass(                                                               \
            s_VorpexSlot,                                                                                  \
            ::Nuvra::Vorpex::ClassDescription{::Nuvra::Vorpex::ClassKind::kEnum, namespaceName, name, image, \
                                              ::Nuvra::Vorpex::kTypeAttributePublic |                      \
                                                  ::Nuvra::Vorpex::kTypeAttributeSealed},                  \
            [](::Nuvra::Vorpex::ScriptingClass* vorpexClass) {                                             \
                ::Nuvra::Vorpex::ClassBuilder<Enum> builder(vorpexClass);                                  \
                (void)builder;                                                                             \
            });                                                                                            \
    }
