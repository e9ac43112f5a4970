#pragma once
// SerializeTraits: how each C++ type is stored. For every type a field list
// may transfer, the traits give its kind (which per-kind rule the backends
// apply), its stored type name (the type-tree name) and the fewest bytes one
// value can take in a stream (which bounds counts read from a file before a
// container is sized).
//
//   SerializeTraits<int32_t>::GetTypeString();        // "int"
//   SerializeTraits<EngineString>::kKind;             // TransferKind::kString
//   SerializeTraits<dynamic_array<Vector3f>>::Element // Vector3f
//
// Structs are every other type: they name themselves with a static
// kTypeName and transfer their fields through a member template
// Transfer(TransferFunction&). A struct that must be entered whatever type
// its stored node has (a guided read through renamed types) also says
// static constexpr bool kAcceptsAnyStoredType = true.

#include "Runtime/Core/Containers/dynamic_array.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Nuvra
{
enum class TransferKind
{
    kPrimitive, // bool, 8- to 64-bit integers, float, double
    kString,    // 32-bit length, bytes, then alignment to 4
    kArray,     // 32-bit count, then the elements ("vector")
    kMap,       // 32-bit count, then key and value of each entry ("map")
    kPair,      // "first", then "second"
    kStruct,    // its own field list
    kReference, // an object reference: (file ID, path ID) on disk
};

// The stored size of a struct that declares a fixed one in kStoredSize
// (records of numbers only, like those of blobs), else 1: one byte per
// element still bounds a count by the data left.
template <class T> constexpr uint64_t StructMinimumStoredSize()
{
    if constexpr (requires { T::kStoredSize; })
        return T::kStoredSize;
    else
        return 1;
}

// A struct: anything with a type name and a field list.
template <class T, class Enable = void> struct SerializeTraits
{
    static constexpr TransferKind kKind = TransferKind::kStruct;
    static constexpr uint64_t kMinimumStoredSize = StructMinimumStoredSize<T>();
    static const char* GetTypeString()
    {
        static_assert(requires { T::kTypeName; }, "a transferred struct names its stored type in kTypeName");
        return T::kTypeName;
    }
    static constexpr bool AcceptsAnyStoredType()
    {
        if constexpr (requires { T::kAcceptsAnyStoredType; })
            return T::kAcceptsAnyStoredType;
        else
            return false;
    }
};

// Meta flags a struct type carries wherever it is transferred, for nodes
// whose parent has no way to pass them (the value of a map entry): its
// kTypeMetaFlags when it declares one.
template <class T> constexpr uint32_t TypeMetaFlags()
{
    if constexpr (requires { T::kTypeMetaFlags; })
        return T::kTypeMetaFlags;
    else
        return 0;
}

template <class T> struct PrimitiveSerializeTraits
{
    static constexpr TransferKind kKind = TransferKind::kPrimitive;
    static constexpr uint64_t kMinimumStoredSize = sizeof(T);
    static constexpr bool AcceptsAnyStoredType() { return false; }
};

#define NUVRA_PRIMITIVE_SERIALIZE_TRAITS(Type, Name)                                                        \
    template <> struct SerializeTraits<Type> : PrimitiveSerializeTraits<Type>                               \
    {                                                                                                        \
        static const char* GetTypeString() { return Name; }                                                  \
    };
NUVRA_PRIMITIVE_SERIALIZE_TRAITS(bool, "bool")
NUVRA_PRIMITIVE_SERIALIZE_TRAITS(int8_t, "SInt8")
NUVRA_PRIMITIVE_SERIALIZE_TRAITS(uint8_t, "UInt8")
NUVRA_PRIMITIVE_SERIALIZE_TRAITS(char, "char")
NUVRA_PRIMITIVE_SERIALIZE_TRAITS(int16_t, "SInt16")
NUVRA_PRIMITIVE_SERIALIZE_TRAITS(uint16_t, "UInt16")
NUVRA_PRIMITIVE_SERIALIZE_TRAITS(int32_t, "int")
NUVRA_PRIMITIVE_SERIALIZE_TRAITS(uint32_t, "unsigned int")
NUVRA_PRIMITIVE_SERIALIZE_TRAITS(int64_t, "SInt64")
NUVRA_PRIMITIVE_SERIALIZE_TRAITS(uint64_t, "UInt64")
NUVRA_PRIMITIVE_SERIALIZE_TRAITS(float, "float")
NUVRA_PRIMITIVE_SERIALIZE_TRAITS(double, "double")
#undef NUVRA_PRIMITIVE_SERIALIZE_TRAITS

template <class CharTraits, class Allocator>
struct SerializeTraits<std::basic_string<char, CharTraits, Allocator>>
{
    static constexpr TransferKind kKind = TransferKind::kString;
    static constexpr uint64_t kMinimumStoredSize = 4; // the length
    static const char* GetTypeString() { return "string"; }
    static constexpr bool AcceptsAnyStoredType() { return false; }
};

// Arrays: the element type, and sizing for a read (new elements
// value-initialised, surplus ones dropped).
template <class Container> struct ArraySerializeTraits
{
    static constexpr TransferKind kKind = TransferKind::kArray;
    static constexpr uint64_t kMinimumStoredSize = 4; // the count
    static const char* GetTypeString() { return "vector"; }
    static constexpr bool AcceptsAnyStoredType() { return false; }
};

template <class T> struct SerializeTraits<dynamic_array<T>> : ArraySerializeTraits<dynamic_array<T>>
{
    using Element = T;
    // An array without storage takes the reader's label before it grows.
    static void ResizeForRead(dynamic_array<T>& data, size_t count, MemLabel label)
    {
        if (data.capacity() == 0 && data.get_label() != label)
            data = dynamic_array<T>(label);
        data.resize(count);
    }
    // For a reader that writes every element itself (read, or zero once the
    // stream is corrupt): nothing to clear first.
    static void ResizeForBulkRead(dynamic_array<T>& data, size_t count, MemLabel label)
    {
        if (data.capacity() == 0 && data.get_label() != label)
            data = dynamic_array<T>(label);
        data.resize_uninitialized(count);
    }
};

template <class T, class Allocator>
struct SerializeTraits<std::vector<T, Allocator>> : ArraySerializeTraits<std::vector<T, Allocator>>
{
    static_assert(!std::is_same_v<T, bool>, "std::vector<bool> has no element storage to transfer");
    using Element = T;
    static void ResizeForRead(std::vector<T, Allocator>& data, size_t count, MemLabel) { data.resize(count); }
};

template <class Map> struct MapSerializeTraits
{
    static constexpr TransferKind kKind = TransferKind::kMap;
    static constexpr uint64_t kMinimumStoredSize = 4; // the count
    static const char* GetTypeString() { return "map"; }
    static constexpr bool AcceptsAnyStoredType() { return false; }
    // Entries are read into a pair of plain key and value, then inserted.
    using Element = std::pair<typename Map::key_type, typename Map::mapped_type>;
};

template <class Key, class Value, class Compare, class Allocator>
struct SerializeTraits<std::map<Key, Value, Compare, Allocator>>
    : MapSerializeTraits<std::map<Key, Value, Compare, Allocator>>
{
};

template <class Key, class Value, class Compare, class Allocator>
struct SerializeTraits<std::multimap<Key, Value, Compare, Allocator>>
    : MapSerializeTraits<std::multimap<Key, Value, Compare, Allocator>>
{
};

template <class First, class Second> struct SerializeTraits<std::pair<First, Second>>
{
    static constexpr TransferKind kKind = TransferKind::kPair;
    static constexpr uint64_t kMinimumStoredSize =
        SerializeTraits<std::remove_const_t<First>>::kMinimumStoredSize + SerializeTraits<Second>::kMinimumStoredSize;
    static const char* GetTypeString() { return "pair"; }
    static constexpr bool AcceptsAnyStoredType() { return false; }
};

class BlobAllocator;

// Sizes an array for count elements read from a stream and answers how many
// of them the read fills: all of them, or for an array of fixed capacity at
// most its capacity (the readers skip the surplus). Arrays whose storage
// lies in a blob take it from the transfer's blob allocator.
template <class Traits, class Container>
size_t ResizeArrayForRead(Container& data, size_t count, MemLabel label, BlobAllocator* blobAllocator)
{
    if constexpr (requires { Traits::ResizeForBlobRead(data, count, blobAllocator); })
    {
        return Traits::ResizeForBlobRead(data, count, blobAllocator);
    }
    else
    {
        Traits::ResizeForRead(data, count, label);
        return data.size();
    }
}

// ResizeArrayForRead for a read that fills every element it sizes.
template <class Traits, class Container>
size_t ResizeArrayForBulkRead(Container& data, size_t count, MemLabel label, BlobAllocator* blobAllocator)
{
    if constexpr (requires { Traits::ResizeForBulkRead(data, count, label); })
    {
        Traits::ResizeForBulkRead(data, count, label);
        return data.size();
    }
    else
        return ResizeArrayForRead<Traits>(data, count, label, blobAllocator);
}

// Whether T's values are read and written as one block of bytes in memory
// order (plain reads of arrays of them take one bulk copy).
template <class T>
constexpr bool IsBulkCopyPrimitive = SerializeTraits<T>::kKind == TransferKind::kPrimitive && !std::is_same_v<T, bool>;
} // namespace Nuvra
