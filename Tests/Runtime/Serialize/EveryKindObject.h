#pragma once
// An engine object holding every kind of field, object references included:
// the every-kind record, strong and weak references, an immediate pointer,
// and a struct holding a list of references, with meta flags at every level.
// It stands in for the TextAsset row of the class table. It counts how often
// its references are walked, for the ID collector's tests.
//
//   EveryKindObject* object = MakeTestObject<EveryKindObject>();
//   object->m_Strong = other;                  // PPtr<EveryKindObject>
//   object->VirtualTransferWrite(writer);
//   DestroySingleObject(object);

#include "Runtime/Objects/EditorExtension.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Tests/Runtime/Serialize/EveryKindRecord.h"

namespace Nuvra
{
// Meta flags of EveryKindObject::m_Holder; its fields add their own.
constexpr uint32_t kHolderMetaFlags = 0x10000;

struct ReferenceHolder
{
    static constexpr const char* kTypeName = "ReferenceHolder";
    dynamic_array<PPtr<Object>> m_Targets{kMemSerialization}; // strong
    PPtr<Object> m_Single;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Targets, "m_Targets", kMetaStrongReference);
        transfer.Transfer(m_Single, "m_Single", kMetaReferenceField);
    }
};

class EveryKindObject : public EditorExtension
{
    NUVRA_DECLARE_STAND_IN_CLASS(EveryKindObject, ClassIDs::TextAsset, EditorExtension)
public:
    EveryKindObject(MemLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}

    EveryKindRecord m_Record;
    PPtr<EveryKindObject> m_Strong; // followed by the ID collector
    PPtr<Object> m_Weak;            // a reference, but not a strong one
    ImmediatePtr<EveryKindObject> m_Immediate;
    ReferenceHolder m_Holder;
    int m_RemapWalks = 0;

    // The class's own fields, after its bases' (which store nothing); test
    // backends that are not among the six run this part alone.
    template <class TransferFunction> void TransferOwnFields(TransferFunction& transfer);

protected:
    ~EveryKindObject() override = default;
};

template <class TransferFunction> void EveryKindObject::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TransferOwnFields(transfer);
}

template <class TransferFunction> void EveryKindObject::TransferOwnFields(TransferFunction& transfer)
{
    if constexpr (TransferFunction::kIsRemapper)
        ++m_RemapWalks;
    transfer.Transfer(m_Record, "m_Record");
    transfer.Transfer(m_Strong, "m_Strong", kMetaStrongReference);
    transfer.Transfer(m_Weak, "m_Weak", kMetaReferenceField);
    transfer.Transfer(m_Immediate, "m_Immediate");
    transfer.Transfer(m_Holder, "m_Holder", kHolderMetaFlags);
}

// A test object of a class whose row the registry holds without a factory
// (the object model's test environment fills the registry before this
// binary's serialization tests could add theirs): made by the class's own
// factory and registered with a runtime ID, as ProduceObject does.
template <class T> T* MakeTestObject()
{
    return static_cast<T*>(RegisterRuntimeObject(T::Produce(kMemBaseObject, kCreateObjectDefault)));
}
} // namespace Nuvra
