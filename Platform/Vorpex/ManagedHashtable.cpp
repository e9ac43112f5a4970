/*
 * Keeps keys, values and key hashes in three parallel arrays, with slots 0 to m_Count - 1 in use,
 * and finds entries by walking them from the front. Managed keys are looked up through IndexOfKey
 * and native text through IndexOfText. New entries go in through Append, which grows the arrays by
 * way of Reserve but does not look for duplicates, so a caller must already know the key is
 * absent. Replacing a value raises m_Version alone, while adding, removing or clearing raises
 * m_Layout too.
 */
#include "Platform/Vorpex/ManagedHashtable.h"

#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "Platform/Vorpex/ScriptingImage.h"
#include "Platform/Vorpex/SystemExceptions.h"

#include <cstring>
#include <string>

namespace Nuvra::Vorpex
{
bool TextEquals(const System::String* text, const char* ascii)
{
    if (text == nullptr || ascii == nullptr)
        return false;
    const int32_t length = text->GetLength();
    const char16_t* chars = text->GetChars();
    for (int32_t i = 0; i < length; ++i)
    {
        // Stopping at the terminator keeps the loop from reading past a shorter ASCII text.
        if (ascii[i] == '\0' || chars[i] != static_cast<unsigned char>(ascii[i]))
            return false;
    }
    // The loop has matched only the managed text's length, so "ab" against "abc" is rejected here.
    return ascii[length] == '\0';
}

bool ValueEquals(System::Object* a, System::Object* b)
{
    if (a == b)
        return true;
    if (a == nullptr || b == nullptr)
        return false;
    ScriptingClass* klass = a->GetScriptingClass();
    // Classes must match exactly, so a boxed int32 1 and a boxed int64 1 are different keys.
    if (klass != b->GetScriptingClass())
        return false;
    if (klass == System::String::VorpexClass())
    {
        const auto* x = static_cast<const System::String*>(a);
        const auto* y = static_cast<const System::String*>(b);
        return x->GetLength() == y->GetLength() &&
               std::memcmp(x->GetChars(), y->GetChars(), sizeof(char16_t) * x->GetLength()) == 0;
    }
    if (!klass->IsValueType())
        return false;
    if (klass == ClassOf<float>())
    {
        const float x = *static_cast<const float*>(UnboxValue(a));
        const float y = *static_cast<const float*>(UnboxValue(b));
        // Only NaN differs from itself, so the second half makes two NaNs equal. A byte comparison
        // would instead separate 0 from -0.
        return x == y || (x != x && y != y);
    }
    if (klass == ClassOf<double>())
    {
        const double x = *static_cast<const double*>(UnboxValue(a));
        const double y = *static_cast<const double*>(UnboxValue(b));
        return x == y || (x != x && y != y);
    }
    // Other value types compare by their raw bytes, m_ValueSize of them, starting after the object
    // header.
    return std::memcmp(UnboxValue(a), UnboxValue(b), static_cast<size_t>(klass->m_ValueSize)) == 0;
}

namespace
{
// Text for the duplicate-key message: the string itself for a text key, the class's full name for
// other keys.
std::string KeyText(System::Object* key)
{
    if (key != nullptr && key->GetScriptingClass() == System::String::VorpexClass())
        return std::string(StringToUtf8(static_cast<System::String*>(key)).c_str());
    return key != nullptr ? std::string(key->GetScriptingClass()->FullName()) : std::string();
}
} // namespace
} // namespace Nuvra::Vorpex

namespace System::Collections
{
using Nuvra::Vorpex::RaiseException;

void Hashtable::ManagedConstructor()
{
    Object::ManagedConstructor();
    Reserve(kDefaultCapacity);
}

Hashtable* Hashtable::New(int32_t capacity)
{
    if (capacity < 0)
        RaiseException(System::ArgumentOutOfRangeException::VorpexClass(), "Non-negative number required.");
    Hashtable* table = Nuvra::Vorpex::New<Hashtable>();
    // The constructor has already reserved kDefaultCapacity slots, so a capacity up to 8 changes
    // nothing here and a larger one replaces the arrays.
    table->Reserve(capacity);
    return table;
}

void Hashtable::Add(Object* key, Object* value)
{
    if (key == nullptr)
        RaiseException(System::ArgumentNullException::VorpexClass(), "Key cannot be null.");
    if (IndexOfKey(key) >= 0)
    {
        const std::string text = Nuvra::Vorpex::KeyText(key);
        const std::string message =
            "Item has already been added. Key in dictionary: '" + text + "'  Key being added: '" + text + "'";
        RaiseException(System::ArgumentException::VorpexClass(), message.c_str());
    }
    Append(key, value);
}

Object* Hashtable::get_Item(Object* key)
{
    if (key == nullptr)
        RaiseException(System::ArgumentNullException::VorpexClass(), "Key cannot be null.");
    const int32_t index = IndexOfKey(key);
    // A null result can also mean that the entry exists and holds null; ContainsKey tells the two
    // apart.
    return index >= 0 ? (*m_Values)[index] : nullptr;
}

void Hashtable::set_Item(Object* key, Object* value)
{
    if (key == nullptr)
        RaiseException(System::ArgumentNullException::VorpexClass(), "Key cannot be null.");
    const int32_t index = IndexOfKey(key);
    if (index >= 0)
    {
        (*m_Values)[index] = value;
        ++m_Version;
        return;
    }
    Append(key, value);
}

void Hashtable::Remove(Object* key)
{
    if (key == nullptr)
        RaiseException(System::ArgumentNullException::VorpexClass(), "Key cannot be null.");
    const int32_t index = IndexOfKey(key);
    if (index < 0)
        return;
    // Closes the gap by moving each later entry down one slot in all three arrays, which keeps
    // insertion order. Removing index 1 of A, B, C, D leaves A, C, D, with the old last slot then
    // cleared.
    for (int32_t i = index; i + 1 < m_Count; ++i)
    {
        (*m_Keys)[i] = (*m_Keys)[i + 1];
        (*m_Values)[i] = (*m_Values)[i + 1];
        (*m_Hashes)[i] = (*m_Hashes)[i + 1];
    }
    --m_Count;
    // Cleared so the table keeps nothing alive it no longer holds.
    (*m_Keys)[m_Count] = nullptr;
    (*m_Values)[m_Count] = nullptr;
    ++m_Version;
    ++m_Layout;
}

void Hashtable::Clear()
{
    // Only the used slots are cleared, and the arrays stay allocated, so refilling the table to
    // its former size needs no growth.
    for (int32_t i = 0; i < m_Count; ++i)
    {
        (*m_Keys)[i] = nullptr;
        (*m_Values)[i] = nullptr;
    }
    m_Count = 0;
    ++m_Version;
    ++m_Layout;
}

Hashtable* Hashtable::Clone()
{
    // The source's keys are already distinct, so the entries can be appended without a search for
    // each one.
    Hashtable* copy = New(m_Count);
    for (int32_t i = 0; i < m_Count; ++i)
        copy->Append((*m_Keys)[i], (*m_Values)[i]);
    return copy;
}

int32_t Hashtable::IndexOfText(const char* ascii) const
{
    // Steps look entries up every frame: comparing the hashes kept beside
    // the keys first spares reading every key string.
    uint32_t hash = 2166136261u;
    int32_t length = 0;
    for (; ascii[length] != '\0'; ++length)
    {
        hash ^= static_cast<unsigned char>(ascii[length]);
        hash *= 16777619u;
    }
    // This has to equal what StringHashCode gives for the same characters, since Append stores
    // that value; if the two computations drifted apart, present keys would be reported as absent.
    const int32_t wanted = static_cast<int32_t>(hash);
    for (int32_t i = 0; i < m_Count; ++i)
    {
        if ((*m_Hashes)[i] != wanted)
            continue;
        const Object* key = (*m_Keys)[i];
        // The class check must come before the cast: keys that are not text are stored with hash
        // 0, which a text's hash could equal.
        if (key->GetScriptingClass() == System::String::VorpexClass() &&
            Nuvra::Vorpex::TextEquals(static_cast<const String*>(key), ascii))
            return i;
    }
    return -1;
}

Object* Hashtable::GetText(const char* ascii) const
{
    const int32_t index = IndexOfText(ascii);
    return index >= 0 ? (*m_Values)[index] : nullptr;
}

void Hashtable::SetText(const char* ascii, Object* value)
{
    const int32_t index = IndexOfText(ascii);
    if (index >= 0)
    {
        (*m_Values)[index] = value;
        ++m_Version;
        return;
    }
    Append(Nuvra::Vorpex::NewString(ascii), value);
}

Object* Hashtable::KeyAt(int32_t index) const
{
    CheckIndex(index);
    return (*m_Keys)[index];
}

Object* Hashtable::ValueAt(int32_t index) const
{
    CheckIndex(index);
    return (*m_Values)[index];
}

void Hashtable::SetValueAt(int32_t index, Object* value)
{
    // Must precede the write, because the arrays can have spare slots past m_Count that an
    // unchecked index would silently fill.
    CheckIndex(index);
    (*m_Values)[index] = value;
    ++m_Version;
}

int32_t Hashtable::IndexOfKey(Object* key)
{
    // ContainsKey relies on this check, as it passes its key straight in.
    if (key == nullptr)
        RaiseException(System::ArgumentNullException::VorpexClass(), "Key cannot be null.");
    const bool text = key->GetScriptingClass() == String::VorpexClass();
    const int32_t hash = text ? Nuvra::Vorpex::StringHashCode(static_cast<String*>(key)) : 0;
    for (int32_t i = 0; i < m_Count; ++i)
    {
        // The hash only rules entries out; ValueEquals still decides, because different texts can
        // share a hash. Keys that are not text skip this filter and are compared with every entry
        // until one matches.
        if (text && (*m_Hashes)[i] != hash)
            continue;
        if (Nuvra::Vorpex::ValueEquals((*m_Keys)[i], key))
            return i;
    }
    return -1;
}

void Hashtable::Append(Object* key, Object* value)
{
    // Full arrays double, so the ninth entry takes the capacity from 8 to 16. A count of 0 needs
    // its own case, since doubling it would leave no room for the entry.
    if (m_Keys == nullptr || m_Count == m_Keys->GetLength())
        Reserve(m_Count == 0 ? kDefaultCapacity : m_Count * 2);
    (*m_Keys)[m_Count] = key;
    (*m_Values)[m_Count] = value;
    (*m_Hashes)[m_Count] = key->GetScriptingClass() == System::String::VorpexClass()
                               ? Nuvra::Vorpex::StringHashCode(static_cast<String*>(key))
                               : 0;
    ++m_Count;
    ++m_Version;
    ++m_Layout;
}

void Hashtable::Reserve(int32_t capacity)
{
    // The key array's length stands for all three, which are always replaced together. Capacity
    // never shrinks.
    if (m_Keys != nullptr && capacity <= m_Keys->GetLength())
        return;
    ArrayOf<Object*>* keys = Nuvra::Vorpex::NewArray<Object*>(capacity);
    ArrayOf<Object*>* values = Nuvra::Vorpex::NewArray<Object*>(capacity);
    ArrayOf<int32_t>* hashes = Nuvra::Vorpex::NewArray<int32_t>(capacity);
    for (int32_t i = 0; i < m_Count; ++i)
    {
        (*keys)[i] = (*m_Keys)[i];
        (*values)[i] = (*m_Values)[i];
        (*hashes)[i] = (*m_Hashes)[i];
    }
    // The fields switch over only after all three arrays exist and are filled, so until then the
    // table still refers to its complete old set.
    m_Keys = keys;
    m_Values = values;
    m_Hashes = hashes;
}

void Hashtable::CheckIndex(int32_t index) const
{
    // The bound is the entry count rather than the array length: with 3 entries in 8 slots, index
    // 3 raises.
    if (index < 0 || index >= m_Count)
        RaiseException(System::ArgumentOutOfRangeException::VorpexClass(),
                       "Index was out of range. Must be non-negative and less than the size of the collection.");
}

VORPEX_BEGIN_CLASS(Hashtable, "System.Collections", "Hashtable", ::Nuvra::Vorpex::kCoreLibraryImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(m_Keys, kFieldPrivate)
    VORPEX_FIELD(m_Values, kFieldPrivate)
    VORPEX_FIELD(m_Hashes, kFieldPrivate)
    VORPEX_FIELD(m_Count, kFieldPrivate)
    VORPEX_FIELD(m_Version, kFieldPrivate)
    VORPEX_METHOD(Add)
    VORPEX_METHOD(get_Item)
    VORPEX_METHOD(set_Item)
    VORPEX_METHOD(ContainsKey)
    VORPEX_METHOD(Contains)
    VORPEX_METHOD(Remove)
    VORPEX_METHOD(Clear)
    VORPEX_METHOD(Clone)
    VORPEX_METHOD(get_Count)
VORPEX_END_CLASS()
} // namespace System::Collections
