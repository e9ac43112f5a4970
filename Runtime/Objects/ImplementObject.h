#pragma once
// The implementation macro of an engine class, used once in the class's .cpp
// after its field list (see ObjectDefines.h for the pair):
//
//   NUVRA_IMPLEMENT_OBJECT_CLASS(Transform)
//
// It defines the factory (nothing for abstract rows), the class's register
// function (base classes first, then the class with its row's constants),
// the six transfer bodies as runs of the field list, and the field list's
// explicit instantiations for the six backends. A field list that does not
// touch its backend compiles with the backends only forward-declared; real
// field lists include the backends' headers in the class's .cpp.

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Object.h"

#include <new>

namespace Nuvra
{
// Allocates the class's record with the label (16-byte aligned at least) and
// constructs it; the memory is freed again when construction throws.
template <class T>
Object* ConstructObjectOfClass(MemLabel label, ObjectCreationMode mode)
{
    if constexpr (T::kIsAbstract)
    {
        return nullptr;
    }
    else
    {
        constexpr int kAlignment = alignof(T) > 16 ? static_cast<int>(alignof(T)) : 16;
        void* memory = LabelledNew(sizeof(T), label, kAlignment, __FILE__, __LINE__);
        if (memory == nullptr)
            return nullptr;
        try
        {
            return new (memory) T(label, mode);
        }
        catch (...)
        {
            LabelledFree(memory, label);
            throw;
        }
    }
}
} // namespace Nuvra

#define NUVRA_IMPLEMENT_OBJECT_CLASS(ClassName)                                                            \
    ::Nuvra::Object* ClassName::Produce(::Nuvra::MemLabel label, ::Nuvra::ObjectCreationMode mode)         \
    {                                                                                                       \
        return ::Nuvra::ConstructObjectOfClass<ClassName>(label, mode);                                     \
    }                                                                                                       \
    void ClassName::RegisterClass(::Nuvra::ClassRegistry& registry)                                         \
    {                                                                                                       \
        registry.RegisterClassFromTable(kClassID, kIsAbstract ? nullptr : &ClassName::Produce);             \
    }                                                                                                       \
    void ClassName::TransferWrite(::Nuvra::BinaryStreamWriter& transfer) { Transfer(transfer); }            \
    void ClassName::TransferRead(::Nuvra::BinaryStreamReader& transfer) { Transfer(transfer); }             \
    void ClassName::TransferRemap(::Nuvra::ReferenceRemapper& transfer) { Transfer(transfer); }             \
    void ClassName::TransferTypeTree(::Nuvra::TypeTreeGenerator& transfer) { Transfer(transfer); }          \
    void ClassName::TransferReadSwapped(::Nuvra::SwappedBinaryStreamReader& transfer) { Transfer(transfer); } \
    void ClassName::TransferGuidedRead(::Nuvra::TypeTreeGuidedReader& transfer) { Transfer(transfer); }     \
    template void ClassName::Transfer<::Nuvra::BinaryStreamWriter>(::Nuvra::BinaryStreamWriter&);          \
    template void ClassName::Transfer<::Nuvra::BinaryStreamReader>(::Nuvra::BinaryStreamReader&);          \
    template void ClassName::Transfer<::Nuvra::ReferenceRemapper>(::Nuvra::ReferenceRemapper&);            \
    template void ClassName::Transfer<::Nuvra::TypeTreeGenerator>(::Nuvra::TypeTreeGenerator&);            \
    template void ClassName::Transfer<::Nuvra::SwappedBinaryStreamReader>(::Nuvra::SwappedBinaryStreamReader&); \
    template void ClassName::Transfer<::Nuvra::TypeTreeGuidedReader>(::Nuvra::TypeTreeGuidedReader&);
