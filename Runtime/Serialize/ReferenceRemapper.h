#pragma once
// ReferenceRemapper: the transfer backend that visits the object references
// of a field list. Each reference goes to a GenerateIDFunctor with the meta
// flags of the reference or-ed with those of the structs and containers that
// hold it; with store results set, the ID the functor answers replaces the
// reference. Everything that is not a reference is passed over.
//
//   CollectAll functor;
//   ReferenceRemapper remapper(kTransferNoFlags, false);
//   remapper.SetGenerateIDFunctor(&functor);
//   object.VirtualTransferRemap(remapper);

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Serialize/GenerateIDFunctor.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TransferBase.h"
#include "Runtime/Serialize/TransferFlags.h"

#include <cstdint>
#include <map>
#include <type_traits>
#include <utility>

namespace Nuvra
{
template <class T> struct ReferenceTransfer;

class ReferenceRemapper : public TransferBase
{
public:
    static constexpr bool kIsReading = false;
    static constexpr bool kIsWriting = false;
    static constexpr bool kIsRemapper = true;
    static constexpr bool kIsTypeTreeGenerator = false;
    static constexpr bool kIsGuidedReader = false;

    // The meta-flag stack starts as [0].
    ReferenceRemapper(uint32_t flags, bool storeResults);

    static constexpr bool IsReading() { return false; }
    static constexpr bool IsWriting() { return false; }
    uint32_t GetFlags() const { return m_Flags; }
    bool IsSerializedFile() const { return (m_Flags & kTransferSerializedFile) != 0; }
    void* GetUserData() const { return m_UserData; }
    void SetUserData(void* userData) { m_UserData = userData; }
    void SetVersion(int) {}
    void Align() {}

    void SetGenerateIDFunctor(GenerateIDFunctor* functor) { m_Functor = functor; }
    GenerateIDFunctor* GetGenerateIDFunctor() const { return m_Functor; }
    bool StoresResults() const { return m_StoreResults; }

    // Pushes (current | flags) and makes it current.
    void PushMetaFlags(uint32_t flags);
    void PopMetaFlags();
    uint32_t GetMetaFlags() const { return m_CurrentMetaFlags; }

    // A reference's instance ID through the functor, with the current meta
    // flags; the ID itself without a functor.
    int32_t GenerateInstanceID(int32_t instanceID)
    {
        return m_Functor != nullptr ? m_Functor->GenerateInstanceID(instanceID, m_CurrentMetaFlags) : instanceID;
    }

    template <class T> void Transfer(T& data, const char* name, uint32_t metaFlags = kMetaNoFlags);
    template <class T>
    void TransferWithTypeName(T& data, const char* name, const char* typeName, uint32_t metaFlags = kMetaNoFlags)
    {
        Transfer(data, name, metaFlags);
    }
    void TransferTypeless(uint32_t& byteSize, const char* name, uint32_t metaFlags = kMetaNoFlags) {}
    void TransferTypelessData(uint32_t byteSize, const void* data, uint32_t metaFlags = kMetaNoFlags) {}

private:
    // Types that can hold no reference are passed over without a walk.
    template <class T> static constexpr bool CannotHoldReferences()
    {
        constexpr TransferKind kind = SerializeTraits<T>::kKind;
        return kind == TransferKind::kPrimitive || kind == TransferKind::kString;
    }
    template <class T> void TransferHolder(T& data);

    uint32_t m_Flags;
    void* m_UserData = nullptr;
    GenerateIDFunctor* m_Functor = nullptr;
    dynamic_array<uint32_t> m_MetaFlagStack;
    uint32_t m_CurrentMetaFlags = kMetaNoFlags;
    bool m_StoreResults;
};

template <class T> void ReferenceRemapper::Transfer(T& data, const char* name, uint32_t metaFlags)
{
    if constexpr (!CannotHoldReferences<T>())
    {
        // The field's flags apply to everything inside it.
        const bool pushed = metaFlags != kMetaNoFlags;
        if (pushed)
            PushMetaFlags(metaFlags);
        if constexpr (SerializeTraits<T>::kKind == TransferKind::kReference)
            ReferenceTransfer<T>::Transfer(data, *this, name, SerializeTraits<T>::GetTypeString(), metaFlags);
        else
            TransferHolder(data);
        if (pushed)
            PopMetaFlags();
    }
}

template <class T> void ReferenceRemapper::TransferHolder(T& data)
{
    using Traits = SerializeTraits<T>;
    if constexpr (Traits::kKind == TransferKind::kArray)
    {
        using Element = typename Traits::Element;
        if constexpr (!CannotHoldReferences<Element>())
        {
            for (Element& element : data)
                Transfer(element, "data");
        }
    }
    else if constexpr (Traits::kKind == TransferKind::kMap)
    {
        using Entry = typename Traits::Element;
        if constexpr (!CannotHoldReferences<typename Entry::first_type>() ||
                      !CannotHoldReferences<typename Entry::second_type>())
        {
            // Keys may change, so the map is rebuilt from remapped entries.
            T remapped;
            for (auto& stored : data)
            {
                Entry entry(stored.first, stored.second);
                Transfer(entry.first, "first");
                Transfer(entry.second, "second");
                remapped.insert(std::move(entry));
            }
            if (m_StoreResults)
                data = std::move(remapped);
        }
    }
    else if constexpr (Traits::kKind == TransferKind::kPair)
    {
        if constexpr (std::is_const_v<typename T::first_type>)
        {
            // A key inside a map is remapped through a copy, never in place.
            std::remove_const_t<typename T::first_type> key = data.first;
            Transfer(key, "first");
        }
        else
        {
            Transfer(data.first, "first");
        }
        Transfer(data.second, "second");
    }
    else
    {
        data.Transfer(*this);
    }
}
} // namespace Nuvra
