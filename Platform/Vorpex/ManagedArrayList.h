#pragma once
// System.Collections.ArrayList: the class library's growable list of
// objects (untyped; elements may be null).
//
//   auto* tables = Vorpex::New<System::Collections::ArrayList>();
//   tables->Insert(0, table);       // newest first
//   tables->RemoveAt(0);
//
// Indices outside the list raise System.ArgumentOutOfRangeException.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"

#include <cstdint>

namespace System::Collections
{
class ArrayList : public Object
{
    VORPEX_CLASS(ArrayList, Object)
    static constexpr int32_t kDefaultCapacity = 4;

    void ManagedConstructor() override;

    int32_t get_Count() const { return m_Size; }
    Object* get_Item(int32_t index) const;
    void set_Item(int32_t index, Object* value);
    // Appends; answers the new element's index.
    int32_t Add(Object* value);
    // Inserts before `index` (0 .. Count).
    void Insert(int32_t index, Object* value);
    void RemoveAt(int32_t index);
    // Removes the first element equal to the value (ValueEquals; no-op when absent).
    void Remove(Object* value);
    void Clear();

    ArrayOf<Object*>* m_Items;
    int32_t m_Size;
    int32_t m_Version;

private:
    void EnsureRoom();
};
} // namespace System::Collections
