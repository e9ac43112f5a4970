#include "Platform/Vorpex/ManagedArray.h"

#include "Platform/Vorpex/ClassRegistry.h"
#include "Platform/Vorpex/GarbageCollector.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ScriptingImage.h"

namespace Nuvra::Vorpex
{
namespace
{
System::Object* ConstructArray(void* memory)
{
    return ::new (memory) System::Array;
}

ScriptingClass* MakeArrayClass(ScriptingClass* elementClass, int rank)
{
    ScriptingClass* klass = ClassRegistry::NewInternalClass(
        ClassDescription{ClassKind::kArray, elementClass->m_Namespace.c_str(), elementClass->m_Name.c_str(),
                         elementClass->m_Image->GetName(), kTypeAttributePublic | kTypeAttributeSealed | kTypeAttributeSerializable});
    klass->m_Name += '[';
    for (int i = 1; i < rank; ++i)
        klass->m_Name += ',';
    klass->m_Name += ']';
    klass->m_Parent = System::Array::VorpexClass();
    klass->m_ElementClass = elementClass;
    klass->m_Rank = rank;
    klass->m_Type.m_Code = rank == 1 ? kTypeCodeSZArray : kTypeCodeArray;
    klass->m_InstanceSize = static_cast<int>(System::Array::kElementsOffset);
    klass->m_ValueSize = kReferenceSize;
    klass->m_Construct = &ConstructArray;
    ClassRegistry::AddInternalClass(klass);
    return klass;
}

// Elements the collector need not scan: primitives and enums hold no references.
bool HoldsReferences(const ScriptingClass* elementClass)
{
    return !(elementClass->m_Kind == ClassKind::kPrimitive || elementClass->m_Kind == ClassKind::kEnum);
}
} // namespace

ScriptingClass* ArrayClassOf(ScriptingClass* elementClass, int rank)
{
    if (elementClass == nullptr || rank < 1)
        return nullptr;
    // The one-dimensional class is asked for on every typed array allocation:
    // read without the lock once published (release store below).
    if (rank == 1)
    {
        if (ScriptingClass* cached = elementClass->m_SZArrayClass.load(std::memory_order_acquire))
            return cached;
    }
    ScopedMutexLock lock(ClassRegistry::GetLock());
    if (rank == 1)
    {
        ScriptingClass* klass = elementClass->m_SZArrayClass.load(std::memory_order_relaxed);
        if (klass == nullptr)
        {
            klass = MakeArrayClass(elementClass, 1);
            elementClass->m_SZArrayClass.store(klass, std::memory_order_release);
        }
        return klass;
    }
    for (ScriptingClass* klass : elementClass->m_RankedArrayClasses)
    {
        if (klass->m_Rank == rank)
            return klass;
    }
    ScriptingClass* klass = MakeArrayClass(elementClass, rank);
    elementClass->m_RankedArrayClasses.push_back(klass);
    return klass;
}

void SetTypedArrayConstruct(ScriptingClass* arrayClass, ConstructFunction construct)
{
    // Every ArrayOf<T> of one element class constructs the same type, so the
    // stored value never changes once set; the release store pairs with the
    // acquire load in NewArrayOfClass.
    if (arrayClass->m_TypedArrayConstruct.load(std::memory_order_relaxed) != construct)
        arrayClass->m_TypedArrayConstruct.store(construct, std::memory_order_release);
}

System::Array* NewArray(ScriptingClass* elementClass, int32_t length)
{
    return System::NewArrayOfClass(ArrayClassOf(elementClass, 1), length);
}
} // namespace Nuvra::Vorpex

namespace System
{
using namespace Nuvra::Vorpex;

Array* NewArrayOfClass(ScriptingClass* arrayClass, int32_t length)
{
    if (length < 0)
        RaiseOverflowException();
    if (arrayClass == nullptr || !arrayClass->IsArray())
        return nullptr;
    const ScriptingClass* elementClass = arrayClass->m_ElementClass;
    // size_t arithmetic: 2^31 elements of up to a few hundred bytes fit.
    const size_t size = Array::kElementsOffset + static_cast<size_t>(length) * static_cast<size_t>(elementClass->m_ValueSize);
    void* memory = AllocateManagedMemory(size, HoldsReferences(elementClass));
    if (memory == nullptr)
        RaiseOutOfMemoryException();
    ConstructFunction construct = arrayClass->m_TypedArrayConstruct.load(std::memory_order_acquire);
    Object* object = construct != nullptr ? construct(memory) : arrayClass->m_Construct(memory);
    object->m_Class = arrayClass;
    Array* array = static_cast<Array*>(object);
    array->m_Length = length;
    return array;
}
} // namespace System
