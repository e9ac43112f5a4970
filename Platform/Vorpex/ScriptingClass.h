#pragma once
// A class record: everything the runtime knows about one managed class.
//
// Records are made once, by the class registry, when a class is first asked
// for (ClassOf<T>(), T::VorpexClass(), or a library's registration
// function), and live until the process ends. Nothing in a record is a
// managed reference except the reflection type object, which is allocated
// uncollectable.

#include "Platform/Vorpex/MetadataFlags.h"
#include "Platform/Vorpex/ScriptingField.h"
#include "Platform/Vorpex/ScriptingMethod.h"
#include "Platform/Vorpex/ScriptingType.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace System
{
class Object;
}

namespace Nuvra::Vorpex
{
class ScriptingImage;
class ScriptingClass;


// What kind of C++ type stands behind a class.
enum class ClassKind
{
    kReference, // a C++ class deriving from System::Object
    kValueType, // a plain C++ struct, boxed as header + value
    kEnum,      // a C++ enum, a value type of its underlying type
    kPrimitive, // bool, char16_t, the sized integers, float, double, IntPtr
    kInterface, // metadata only; no instances
    kArray,     // made by ArrayClassOf
    kGenericDefinition,
};

// Placement-constructs the class's C++ object in zeroed memory of the
// instance size and returns it (the header's class word is set afterwards).
using ConstructFunction = System::Object* (*)(void* memory);
// Runs the finaliser of a class that owns native data (Finalization.h).
using FinalizeFunction = void (*)(System::Object* object);

class ScriptingClass
{
public:
    std::string m_Name;
    std::string m_Namespace;
    ScriptingImage* m_Image = nullptr;
    ScriptingClass* m_Parent = nullptr;
    ScriptingClass* m_DeclaringClass = nullptr; // for nested classes
    std::vector<ScriptingClass*> m_Interfaces;  // declared by this class itself
    std::vector<ScriptingClass*> m_CustomAttributes;
    // The same attributes with their factories, in declaration order.
    std::vector<CustomAttributeRecord> m_AttributeRecords;
    uint32_t m_Flags = 0; // TypeAttributes
    ClassKind m_Kind = ClassKind::kReference;
    bool m_IsGenericInstance = false;
    bool m_IsGenericParameter = false;

    int m_InstanceSize = 0; // header included; for strings and arrays the fixed part
    int m_ValueSize = 0;    // size when stored in a field or an array element
    ScriptingType m_Type;   // this class's own type record

    // Arrays: the element class; enums: the underlying class; otherwise this class.
    ScriptingClass* m_ElementClass = nullptr;
    int m_Rank = 0;

    ScriptingClass* m_GenericDefinition = nullptr;
    std::vector<ScriptingClass*> m_GenericArguments;

    std::vector<ScriptingField*> m_Fields;   // declaration order: the stored layout
    std::vector<ScriptingMethod*> m_Methods; // declaration order
    ConstructFunction m_Construct = nullptr; // null for abstract classes and interfaces
    FinalizeFunction m_Finalize = nullptr;   // set when the C++ class has Finalize()

    // Caches filled on demand under the registry lock.
    std::atomic<ScriptingClass*> m_SZArrayClass{nullptr};
    std::vector<ScriptingClass*> m_RankedArrayClasses;
    std::atomic<System::Object*> m_TypeObject{nullptr};
    // Array classes: constructs the typed C++ view (ArrayOf<T>) once C++ code
    // has named it, so that an array's C++ dynamic type is the one C++ code
    // reads it as; until then arrays are plain System::Array objects.
    std::atomic<ConstructFunction> m_TypedArrayConstruct{nullptr};

    bool IsValueType() const;
    bool IsEnum() const { return m_Kind == ClassKind::kEnum; }
    bool IsInterface() const { return m_Kind == ClassKind::kInterface; }
    bool IsAbstract() const { return (m_Flags & kTypeAttributeAbstract) != 0; }
    bool IsGenericDefinition() const { return m_Kind == ClassKind::kGenericDefinition; }
    bool IsArray() const { return m_Kind == ClassKind::kArray; }

    // The candidate is in the base chain (a class derives from itself).
    bool DerivesFrom(const ScriptingClass* candidate) const;
    // DerivesFrom, or an interface of this class or a base, or System.Object.
    bool IsSubclassOf(const ScriptingClass* candidate) const;
    bool HasAttribute(const ScriptingClass* attributeClass) const;
    // Searches this class, then its bases; null when absent.
    ScriptingField* FieldByName(const char* name) const;
    // The first method in declaration order matching name, parameter count
    // (-1: any) and flags (FindMethodFlags); then the bases unless
    // kFindMethodThisClassOnly. Open generic methods never match.
    ScriptingMethod* FindMethod(const char* name, int parameterCount, uint32_t flags) const;
    // Namespace and name joined with "."; nested classes with "/", generic
    // instances with their arguments in angle brackets, arrays with "[]".
    std::string FullName() const;
};

enum FindMethodFlags : uint32_t
{
    kFindMethodInstanceOnly = 1,
    kFindMethodStaticOnly = 2,
    kFindMethodNoParameters = 4,
    kFindMethodThisClassOnly = 8,
};
} // namespace Nuvra::Vorpex
