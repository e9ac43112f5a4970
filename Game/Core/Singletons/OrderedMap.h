#pragma once
// OrderedMap<K, V>: a map that keeps its entries in insertion order, so an
// entry is reached both by key and by position. Entry i is keys[i] with
// values[i]; `index` finds a key's position. The game's keyed tables (the
// player characters by index, the unlock tables) are ordered maps.
//
//   auto* unlocks = Vorpex::New<OrderedMap<int32_t, int32_t>>();
//   unlocks->Add(2, 1);
//   unlocks->Get(2);          // 1; a missing key raises KeyNotFoundException
//   unlocks->Remove(2);       // later entries move down one position
//
// Keys are ints, texts (compared by their characters) or other managed
// references (compared by identity). The position index is a managed array
// of open-addressed slots (position + 1, 0 for free) rebuilt from `keys`
// whenever `indexValid` is false: after the lists were restored from
// stored data, and after a removal shifted the positions.

#include "Game/Core/Support/ListEdits.h"
#include "Game/Core/Support/TextEquality.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>
#include <type_traits>

namespace Game
{
template <class K>
struct OrderedMapKeys
{
    static uint32_t Hash(const K& key)
    {
        if constexpr (std::is_same_v<K, System::String*>)
            return TextHash(key);
        else if constexpr (std::is_pointer_v<K>)
            return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(key) >> 4) * 2654435761u;
        else
            return static_cast<uint32_t>(key) * 2654435761u;
    }
    static bool Equal(const K& a, const K& b)
    {
        if constexpr (std::is_same_v<K, System::String*>)
            return TextEquals(a, b);
        else
            return a == b;
    }
};

template <class K, class V>
struct OrderedMapEntry
{
    K key;
    V value;
};

template <class K, class V>
class OrderedMap : public System::Object
{
    VORPEX_CLASS(OrderedMap, System::Object)
    using KeyList = System::Collections::Generic::List<K>;
    using ValueList = System::Collections::Generic::List<V>;

    void ManagedConstructor() override
    {
        System::Object::ManagedConstructor();
        index = Nuvra::Vorpex::NewArray<int32_t>(0);
        keys = Nuvra::Vorpex::New<KeyList>();
        values = Nuvra::Vorpex::New<ValueList>();
        indexValid = true;
    }

    // A key that exists raises ArgumentException.
    void Add(const K& key, const V& value)
    {
        if (Find(key) >= 0)
            Nuvra::Vorpex::RaiseException(System::ArgumentException::VorpexClass(),
                                          "An item with the same key has already been added.");
        keys->Add(key);
        values->Add(value);
        Insert(keys->GetCount() - 1);
    }
    // The indexer: a missing key raises KeyNotFoundException.
    V& Get(const K& key)
    {
        const int32_t position = Find(key);
        if (position < 0)
            Nuvra::Vorpex::RaiseException(System::Collections::Generic::KeyNotFoundException::VorpexClass(),
                                          "The given key was not present in the dictionary.");
        return (*values)[position];
    }
    // Overwrites an existing key's value, else adds the entry.
    void Set(const K& key, const V& value)
    {
        const int32_t position = Find(key);
        if (position >= 0)
            (*values)[position] = value;
        else
            Add(key, value);
    }
    V GetValueOrDefault(const K& key, const V& fallback)
    {
        const int32_t position = Find(key);
        return position >= 0 ? (*values)[position] : fallback;
    }
    bool TryGetValue(const K& key, V& value)
    {
        const int32_t position = Find(key);
        value = position >= 0 ? (*values)[position] : V{};
        return position >= 0;
    }
    bool ContainsKey(const K& key) { return Find(key) >= 0; }
    bool Remove(const K& key)
    {
        const int32_t position = Find(key);
        if (position < 0)
            return false;
        RemoveAt(position);
        return true;
    }
    // Every later entry moves down one position; the index is rebuilt on
    // the next lookup.
    void RemoveAt(int32_t position)
    {
        ListRemoveAt(keys, position);
        ListRemoveAt(values, position);
        indexValid = false;
    }
    OrderedMapEntry<K, V> GetEntryAt(int32_t position) { return {(*keys)[position], (*values)[position]}; }
    V GetValueAt(int32_t position) { return (*values)[position]; }
    void Clear()
    {
        keys->Clear();
        values->Clear();
        index = Nuvra::Vorpex::NewArray<int32_t>(0);
        indexValid = true;
    }
    int32_t get_Count() { return values->GetCount(); }
    KeyList* get_Keys() { return keys; }
    ValueList* get_Values() { return values; }
    // After the lists were replaced from stored data.
    void InvalidateIndex() { indexValid = false; }

    // The enumerator over positions: before the first, MoveNext advances.
    struct Enumerator
    {
        OrderedMap* map;
        int32_t position = -1;
        bool MoveNext() { return ++position < map->get_Count(); }
        OrderedMapEntry<K, V> get_Current() { return map->GetEntryAt(position); }
        void Reset() { position = -1; }
    };
    Enumerator GetEnumerator() { return Enumerator{this}; }

    // The position of the entry whose key `matches` accepts among the keys
    // hashed to `hash`, -1 for none. For a caller that holds the key only in
    // parts (a text and a suffix) and hashes it as the whole key would be
    // hashed, so no key is put together just to be looked up.
    template <class Matches>
    int32_t FindHashed(uint32_t hash, Matches matches)
    {
        return Probe([hash] { return hash; }, matches);
    }

    System::ArrayOf<int32_t>* index;
    KeyList* keys;
    ValueList* values;
    bool indexValid;

private:
    int32_t Find(const K& key)
    {
        return Probe([&key] { return OrderedMapKeys<K>::Hash(key); },
                     [&key](const K& stored) { return OrderedMapKeys<K>::Equal(stored, key); });
    }
    // The key is hashed only when there are slots to probe.
    template <class HashOf, class Matches>
    int32_t Probe(HashOf hashOf, Matches matches)
    {
        if (!indexValid)
            Rebuild();
        const int32_t capacity = index->GetLength();
        if (capacity == 0)
            return -1;
        const uint32_t mask = static_cast<uint32_t>(capacity - 1);
        for (uint32_t slot = hashOf() & mask;; slot = (slot + 1) & mask)
        {
            const int32_t stored = (*index)[static_cast<int32_t>(slot)];
            if (stored == 0)
                return -1;
            if (matches((*keys)[stored - 1]))
                return stored - 1;
        }
    }
    // Enters position into the slots, growing them to keep half free.
    void Insert(int32_t position)
    {
        if ((position + 1) * 2 > index->GetLength())
        {
            Rebuild();
            return;
        }
        Place(position);
    }
    void Place(int32_t position)
    {
        const uint32_t mask = static_cast<uint32_t>(index->GetLength() - 1);
        uint32_t slot = OrderedMapKeys<K>::Hash((*keys)[position]) & mask;
        while ((*index)[static_cast<int32_t>(slot)] != 0)
            slot = (slot + 1) & mask;
        (*index)[static_cast<int32_t>(slot)] = position + 1;
    }
    void Rebuild()
    {
        int32_t capacity = 8;
        while (capacity < keys->GetCount() * 2)
            capacity *= 2;
        index = Nuvra::Vorpex::NewArray<int32_t>(capacity);
        indexValid = true;
        for (int32_t position = 0; position < keys->GetCount(); ++position)
            Place(position);
    }
};

// The two-argument form of the generic class description (the macro's
// class argument cannot carry the comma).
template <class K, class V>
::Nuvra::Vorpex::ScriptingClass* OrderedMap<K, V>::VorpexClass()
{
    using namespace ::Nuvra::Vorpex;
    static ClassSlot s_VorpexSlot;
    return EnsureClass(
        s_VorpexSlot,
        ClassDescription{ClassKind::kReference, "Game", "OrderedMap`2", NuvraEngine::kGameScriptImageName,
                         kTypeAttributePublic},
        [](ScriptingClass* vorpexClass) {
            using Self = OrderedMap<K, V>;
            ClassBuilder<Self> builder(vorpexClass);
            builder.template GenericInstanceOf<K, V>();
            VORPEX_FIELD(index, kFieldPrivate)
            VORPEX_FIELD(keys, kFieldPrivate)
            VORPEX_FIELD(values, kFieldPrivate)
            VORPEX_FIELD(indexValid, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()
} // namespace Game
