#include "Platform/Vorpex/CoreLibrary.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/Disposable.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedArrayList.h"
#include "Platform/Vorpex/ManagedHashtable.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedGuid.h"
#include "Platform/Vorpex/ManagedDateTime.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ReflectionType.h"
#include "Platform/Vorpex/ScriptingImage.h"
#include "Platform/Vorpex/SystemExceptions.h"

namespace Nuvra::Vorpex
{
namespace
{
constexpr uint32_t kPrimitiveFlags = kTypeAttributePublic | kTypeAttributeSealed | kTypeAttributeSerializable;

template <class T>
struct PrimitiveTraits;

#define VORPEX_PRIMITIVE_TRAITS(Cpp, managedName, typeCode)                                                \
    template <>                                                                                            \
    struct PrimitiveTraits<Cpp>                                                                            \
    {                                                                                                      \
        static constexpr const char* kName = managedName;                                                  \
        static constexpr int kCode = typeCode;                                                             \
    };
VORPEX_PRIMITIVE_TRAITS(void, "Void", kTypeCodeVoid)
VORPEX_PRIMITIVE_TRAITS(bool, "Boolean", kTypeCodeBoolean)
VORPEX_PRIMITIVE_TRAITS(char16_t, "Char", kTypeCodeChar)
VORPEX_PRIMITIVE_TRAITS(int8_t, "SByte", kTypeCodeSByte)
VORPEX_PRIMITIVE_TRAITS(uint8_t, "Byte", kTypeCodeByte)
VORPEX_PRIMITIVE_TRAITS(int16_t, "Int16", kTypeCodeInt16)
VORPEX_PRIMITIVE_TRAITS(uint16_t, "UInt16", kTypeCodeUInt16)
VORPEX_PRIMITIVE_TRAITS(int32_t, "Int32", kTypeCodeInt32)
VORPEX_PRIMITIVE_TRAITS(uint32_t, "UInt32", kTypeCodeUInt32)
VORPEX_PRIMITIVE_TRAITS(int64_t, "Int64", kTypeCodeInt64)
VORPEX_PRIMITIVE_TRAITS(uint64_t, "UInt64", kTypeCodeUInt64)
VORPEX_PRIMITIVE_TRAITS(float, "Single", kTypeCodeSingle)
VORPEX_PRIMITIVE_TRAITS(double, "Double", kTypeCodeDouble)
VORPEX_PRIMITIVE_TRAITS(void*, "IntPtr", kTypeCodeIntPtr)
#undef VORPEX_PRIMITIVE_TRAITS
} // namespace

namespace
{
// The record of T on first use.
template <class T>
[[gnu::noinline]] ScriptingClass* DescribePrimitiveClass(ClassSlot& slot)
{
    return EnsureClass(slot,
                       ClassDescription{ClassKind::kPrimitive, "System", PrimitiveTraits<T>::kName,
                                        kCoreLibraryImageName, kPrimitiveFlags},
                       [](ScriptingClass* klass) {
                           int valueSize = 0;
                           if constexpr (!std::is_void_v<T>)
                               valueSize = static_cast<int>(sizeof(T));
                           klass->m_Parent = System::ValueType::VorpexClass();
                           klass->m_Type.m_Code = PrimitiveTraits<T>::kCode;
                           klass->m_ValueSize = valueSize;
                           klass->m_InstanceSize = kObjectHeaderSize + valueSize;
                           klass->m_Construct = &ConstructValueBox;
                       });
}
} // namespace

// Every box of a primitive result asks for its class: a published record
// (complete, never changed again) is read here with the same acquire the
// full path starts with; only the first calls go on to describe it.
template <class T>
ScriptingClass* PrimitiveClass()
{
    static ClassSlot s_Slot;
    if (ScriptingClass* published = s_Slot.load(std::memory_order_acquire))
        return published;
    return DescribePrimitiveClass<T>(s_Slot);
}

template ScriptingClass* PrimitiveClass<void>();
template ScriptingClass* PrimitiveClass<bool>();
template ScriptingClass* PrimitiveClass<char16_t>();
template ScriptingClass* PrimitiveClass<int8_t>();
template ScriptingClass* PrimitiveClass<uint8_t>();
template ScriptingClass* PrimitiveClass<int16_t>();
template ScriptingClass* PrimitiveClass<uint16_t>();
template ScriptingClass* PrimitiveClass<int32_t>();
template ScriptingClass* PrimitiveClass<uint32_t>();
template ScriptingClass* PrimitiveClass<int64_t>();
template ScriptingClass* PrimitiveClass<uint64_t>();
template ScriptingClass* PrimitiveClass<float>();
template ScriptingClass* PrimitiveClass<double>();
template ScriptingClass* PrimitiveClass<void*>();

void RegisterCoreLibraryClasses()
{
    ClassOf<void>();
    ClassOf<bool>();
    ClassOf<char16_t>();
    ClassOf<int8_t>();
    ClassOf<uint8_t>();
    ClassOf<int16_t>();
    ClassOf<uint16_t>();
    ClassOf<int32_t>();
    ClassOf<uint32_t>();
    ClassOf<int64_t>();
    ClassOf<uint64_t>();
    ClassOf<float>();
    ClassOf<double>();
    ClassOf<void*>();
    System::Object::VorpexClass();
    System::ValueType::VorpexClass();
    System::Enum::VorpexClass();
    System::Attribute::VorpexClass();
    System::String::VorpexClass();
    System::Array::VorpexClass();
    System::Type::VorpexClass();
    System::Exception::VorpexClass();
    System::SystemException::VorpexClass();
    System::ArithmeticException::VorpexClass();
    System::OverflowException::VorpexClass();
    System::OutOfMemoryException::VorpexClass();
    RegisterSystemExceptionClasses();
    System::Collections::IEnumerator::VorpexClass();
    System::IDisposable::VorpexClass();
    System::Delegate::VorpexClass();
    System::MulticastDelegate::VorpexClass();
    System::Collections::Hashtable::VorpexClass();
    System::Collections::ArrayList::VorpexClass();
    System::Guid::VorpexClass();
    System::DateTime::VorpexClass();
}
} // namespace Nuvra::Vorpex

namespace System
{
VORPEX_BEGIN_CLASS(Object, "System", "Object", kCoreLibraryImageName, kTypeAttributePublic | kTypeAttributeSerializable)
    builder.SetTypeCode(kTypeCodeObject);
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(ValueType, "System", "ValueType", kCoreLibraryImageName,
                   kTypeAttributePublic | kTypeAttributeAbstract | kTypeAttributeSerializable)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Enum, "System", "Enum", kCoreLibraryImageName,
                   kTypeAttributePublic | kTypeAttributeAbstract | kTypeAttributeSerializable)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Attribute, "System", "Attribute", kCoreLibraryImageName,
                   kTypeAttributePublic | kTypeAttributeAbstract | kTypeAttributeSerializable)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(String, "System", "String", kCoreLibraryImageName,
                   kTypeAttributePublic | kTypeAttributeSealed | kTypeAttributeSerializable)
    builder.SetTypeCode(kTypeCodeString);
    vorpexClass->m_InstanceSize = static_cast<int>(String::kCharsOffset);
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Array, "System", "Array", kCoreLibraryImageName,
                   kTypeAttributePublic | kTypeAttributeAbstract | kTypeAttributeSerializable)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Type, "System", "Type", kCoreLibraryImageName, kTypeAttributePublic | kTypeAttributeAbstract)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Exception, "System", "Exception", kCoreLibraryImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(m_Message, kFieldPrivate)
    VORPEX_FIELD(m_InnerException, kFieldPrivate)
    VORPEX_FIELD(m_StackTrace, kFieldPrivate)
    VORPEX_FIELD(m_HResult, kFieldPrivate)
    VORPEX_METHOD_EX("get_Message", &Self::GetMessage, kMethodPublic | kMethodVirtual)
    VORPEX_METHOD_EX("get_StackTrace", &Self::GetStackTrace, kMethodPublic | kMethodVirtual)
    VORPEX_METHOD_EX("get_HResult", &Self::get_HResult, kMethodPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(SystemException, "System", "SystemException", kCoreLibraryImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(ArithmeticException, "System", "ArithmeticException", kCoreLibraryImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(OverflowException, "System", "OverflowException", kCoreLibraryImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(OutOfMemoryException, "System", "OutOfMemoryException", kCoreLibraryImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
VORPEX_END_CLASS()

VORPEX_BEGIN_INTERFACE(IDisposable, "System", "IDisposable", kCoreLibraryImageName)
    VORPEX_METHOD_EX("Dispose", &Self::Dispose, kMethodPublic | kMethodVirtual | kMethodAbstract)
VORPEX_END_CLASS()
} // namespace System
