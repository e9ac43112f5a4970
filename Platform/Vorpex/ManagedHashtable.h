#pragma once
// System.Collections.Hashtable: the class library's table from keys to
// boxed values, as argument tables use it.
//
//   auto* table = Vorpex::New<System::Collections::Hashtable>();
//   table->Add(NewString("time"), BoxFloat(2.0f));   // a present key raises ArgumentException
//   table->set_Item(NewString("time"), BoxFloat(3.0f)); // replaces
//   System::Object* value = table->get_Item(NewString("delay")); // null when absent
//
// Entries enumerate in the order they were first added (KeyAt, ValueAt), so
// a table that is stored and replayed, copied or normalised walks the same
// way on every run. Keys compare by value (ValueEquals): texts by their
// characters, boxed values by class and contents, anything else by identity.
// Tables are small (argument lists of a few dozen entries), so the entries
// are parallel arrays searched in order rather than hashed buckets; each
// entry keeps its key's hash beside it, so a search reads the keys
// themselves only where the hash matches.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"

#include <cstdint>

namespace Nuvra::Vorpex
{
// The class library's Equals for the two objects: null equals only null;
// texts compare their characters; boxed values need the same class and equal
// contents (a boxed float or double by value, so 0 equals -0 and NaN equals
// NaN); every other object compares by identity.
bool ValueEquals(System::Object* a, System::Object* b);
// Whether the text equals the ASCII text (no allocation; null is no text).
bool TextEquals(const System::String* text, const char* ascii);
} // namespace Nuvra::Vorpex

namespace System::Collections
{
class Hashtable : public Object
{
    VORPEX_CLASS(Hashtable, Object)
    static constexpr int32_t kDefaultCapacity = 8;

    void ManagedConstructor() override;
    // An empty table with room for `capacity` entries (a negative capacity
    // raises System.ArgumentOutOfRangeException).
    static Hashtable* New(int32_t capacity);

    int32_t get_Count() const { return m_Count; }
    // Adds an entry; a null key raises System.ArgumentNullException, a key
    // already present System.ArgumentException.
    void Add(Object* key, Object* value);
    // The value under the key, null when absent.
    Object* get_Item(Object* key);
    // Replaces the value under the key, or adds the entry.
    void set_Item(Object* key, Object* value);
    bool ContainsKey(Object* key) { return IndexOfKey(key) >= 0; }
    bool Contains(Object* key) { return ContainsKey(key); }
    // Removes the entry when present; the others keep their order.
    void Remove(Object* key);
    void Clear();
    // A shallow copy: the same keys and values in the same order.
    Hashtable* Clone();

    // Native access without a managed key: the index of the entry whose key
    // is the ASCII text, -1 when absent; and the value under it (null).
    int32_t IndexOfText(const char* ascii) const;
    Object* GetText(const char* ascii) const;
    bool ContainsText(const char* ascii) const { return IndexOfText(ascii) >= 0; }
    // set_Item under the ASCII text: a new key string only when the entry is new.
    void SetText(const char* ascii, Object* value);
    // Entry i in insertion order (0 <= i < Count; checked).
    Object* KeyAt(int32_t index) const;
    Object* ValueAt(int32_t index) const;
    void SetValueAt(int32_t index, Object* value);
    // Changes whenever an entry is added or removed (not when a value is
    // replaced), so an index found earlier stays valid while it is the same.
    int32_t GetLayout() const { return m_Layout; }

    ArrayOf<Object*>* m_Keys;
    ArrayOf<Object*>* m_Values;
    // The hash of each key (its text's hash; 0 for other keys).
    ArrayOf<int32_t>* m_Hashes;
    int32_t m_Count;
    int32_t m_Version;
    int32_t m_Layout;

private:
    int32_t IndexOfKey(Object* key);
    void Append(Object* key, Object* value);
    void Reserve(int32_t capacity);
    void CheckIndex(int32_t index) const;
};
} // namespace System::Collections
