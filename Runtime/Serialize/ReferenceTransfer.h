#pragma once
// ReferenceTransfer: how every backend moves an object reference. In memory
// a reference is an instance ID (PPtr) or an object pointer (ImmediatePtr);
// on disk it is a struct of m_FileID ("int") and m_PathID ("SInt64"), 12
// bytes, typed "PPtr<" + target class + ">". Both reference kinds share this
// one transfer; field lists just write
//
//   transfer.Transfer(m_Texture, "m_Texture");                      // PPtr<Texture2D>
//   transfer.Transfer(m_GameObject, "m_GameObject", 0x10041);       // ImmediatePtr<GameObject>
//
// With transfer flag kTransferSerializedFile the pair is converted through
// the persistent manager ((0, 0) for none); otherwise m_FileID holds the
// instance ID and m_PathID is 0. A reference that is resolved to an object
// (an ImmediatePtr read or remapped) takes the object only when its class
// derives from the target class; otherwise it is null.

#include "Runtime/Objects/ClassTable.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TransferFlags.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Nuvra
{
// "PPtr<ClassName>" for a class ID of the class table, made at compile time.
template <int32_t kClassID> struct ReferenceTypeName
{
    static_assert(FindClassTableIndex(kClassID) >= 0, "a reference target has a class-table row");
    static constexpr std::string_view kClassName = kClassTable[FindClassTableIndex(kClassID)].m_Name;
    static constexpr std::string_view kPrefix = "PPtr<";
    static constexpr std::array<char, kPrefix.size() + kClassName.size() + 2> kText = []
    {
        std::array<char, kPrefix.size() + kClassName.size() + 2> text{};
        size_t length = 0;
        for (char character : kPrefix)
            text[length++] = character;
        for (char character : kClassName)
            text[length++] = character;
        text[length++] = '>';
        text[length] = '\0';
        return text;
    }();
    static const char* Get() { return kText.data(); }
};

template <class Reference> struct ReferenceSerializeTraits
{
    static constexpr TransferKind kKind = TransferKind::kReference;
    static constexpr uint64_t kMinimumStoredSize = 12; // file ID and path ID
    // A reference is read whatever target class its stored type names.
    static constexpr bool AcceptsAnyStoredType() { return true; }
};

template <class T> struct SerializeTraits<PPtr<T>> : ReferenceSerializeTraits<PPtr<T>>
{
    static const char* GetTypeString() { return ReferenceTypeName<T::kClassID>::Get(); }
};

template <class T> struct SerializeTraits<ImmediatePtr<T>> : ReferenceSerializeTraits<ImmediatePtr<T>>
{
    static const char* GetTypeString() { return ReferenceTypeName<T::kClassID>::Get(); }
};

// The instance ID of a reference, and setting one (resolving it with the
// class check for a pointer).
template <class T> struct ReferenceAccess;
template <class T> struct ReferenceAccess<PPtr<T>>
{
    static int32_t GetInstanceID(const PPtr<T>& reference) { return reference.GetInstanceID(); }
    static void SetInstanceID(PPtr<T>& reference, int32_t instanceID, uint32_t) { reference.SetInstanceID(instanceID); }
};
template <class T> struct ReferenceAccess<ImmediatePtr<T>>
{
    static int32_t GetInstanceID(const ImmediatePtr<T>& reference) { return reference.GetInstanceID(); }
    static void SetInstanceID(ImmediatePtr<T>& reference, int32_t instanceID, uint32_t transferFlags)
    {
        reference.SetInstanceID(instanceID, transferFlags);
    }
};

template <class Reference> struct ObjectReferenceTransfer
{
    using Access = ReferenceAccess<Reference>;

    // name and typeName are those of the field holding the reference.
    template <class TransferFunction>
    static void Transfer(Reference& data, TransferFunction& transfer, const char* name, const char* typeName,
                         uint32_t metaFlags)
    {
        if constexpr (TransferFunction::kIsRemapper)
        {
            const int32_t instanceID = transfer.GenerateInstanceID(Access::GetInstanceID(data));
            if (transfer.StoresResults())
                Access::SetInstanceID(data, instanceID, transfer.GetFlags());
        }
        else if constexpr (TransferFunction::kIsTypeTreeGenerator)
        {
            transfer.BeginNode(name, typeName, &data, metaFlags);
            // Only m_FileID records a place: it sits where the reference does.
            transfer.BeginNode("m_FileID", "int", &data, kMetaReferenceField);
            transfer.SetByteSize(4);
            transfer.EndNode();
            transfer.BeginNode("m_PathID", "SInt64", nullptr, kMetaReferenceField);
            transfer.SetByteSize(8);
            transfer.EndNode();
            transfer.EndNode();
        }
        else if constexpr (TransferFunction::kIsGuidedReader)
        {
            ReadGuided(data, transfer, name, typeName);
        }
        else if constexpr (TransferFunction::kIsReading)
        {
            int32_t fileID = 0;
            int64_t pathID = 0;
            transfer.ReadValue(fileID);
            transfer.ReadValue(pathID);
            const int32_t instanceID =
                transfer.IsSerializedFile() ? LocalFileAndPathIDToInstanceID(fileID, pathID) : fileID;
            Access::SetInstanceID(data, instanceID, transfer.GetFlags());
        }
        else
        {
            static_assert(TransferFunction::kIsWriting, "a backend that reads, writes, remaps or describes");
            const int32_t instanceID = Access::GetInstanceID(data);
            int32_t fileID = instanceID;
            int64_t pathID = 0;
            if (transfer.IsSerializedFile())
                InstanceIDToLocalFileAndPathID(instanceID, fileID, pathID);
            transfer.WriteValue(fileID);
            transfer.WriteValue(pathID);
        }
    }

private:
    // The field is entered whatever target class the stored type names; each
    // half is read when found (with conversions), absent halves stay 0.
    template <class GuidedReader>
    static void ReadGuided(Reference& data, GuidedReader& transfer, const char* name, const char* typeName)
    {
        if (transfer.BeginTransfer(name, typeName, nullptr, GuidedReader::kAcceptAnyStoredType) ==
            GuidedReader::kFieldAbsent)
            return;
        int64_t pathID = 0;
        if (transfer.IsSerializedFile())
        {
            int32_t fileID = 0;
            transfer.Transfer(fileID, "m_FileID");
            transfer.Transfer(pathID, "m_PathID");
            Access::SetInstanceID(data, LocalFileAndPathIDToInstanceID(fileID, pathID), transfer.GetFlags());
        }
        else
        {
            int32_t instanceID = Access::GetInstanceID(data);
            transfer.Transfer(instanceID, "m_FileID");
            transfer.Transfer(pathID, "m_PathID");
            Access::SetInstanceID(data, instanceID, transfer.GetFlags());
        }
        transfer.EndTransfer();
    }
};

// PPtr and ImmediatePtr have no field list: the backends hand them here.
template <class T> struct ReferenceTransfer<PPtr<T>> : ObjectReferenceTransfer<PPtr<T>>
{
};
template <class T> struct ReferenceTransfer<ImmediatePtr<T>> : ObjectReferenceTransfer<ImmediatePtr<T>>
{
};
} // namespace Nuvra
