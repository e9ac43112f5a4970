#pragma once
// Checked reads of the database's tables: a missing table raises
// NullReferenceException and an element outside an int row
// IndexOutOfRangeException (a list's own index is checked by the list),
// so no read goes past a container.

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/SystemExceptions.h"

#include <cstdint>

namespace Game::TableAccess
{
template <class T>
T* Required(T* table)
{
    if (table == nullptr)
        Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(),
                                      "Object reference not set to an instance of an object: a run table is missing");
    return table;
}

template <class T>
T At(System::ArrayOf<T>* row, int32_t index)
{
    Required(row);
    if (index < 0 || index >= row->GetLength())
        Nuvra::Vorpex::RaiseException(System::IndexOutOfRangeException::VorpexClass(),
                                      "Index was outside the bounds of the array.");
    return (*row)[index];
}

template <class T>
T Row(System::Collections::Generic::List<T>* rows, int32_t index)
{
    return (*Required(rows))[index];
}

// A fresh copy the caller may change.
inline System::Collections::Generic::List<int32_t>* Copy(System::Collections::Generic::List<int32_t>* weights)
{
    Required(weights);
    auto* copy = Nuvra::Vorpex::New<System::Collections::Generic::List<int32_t>>();
    for (int32_t i = 0; i < weights->GetCount(); ++i)
        copy->Add((*weights)[i]);
    return copy;
}

inline System::ArrayOf<int32_t>* Copy(System::ArrayOf<int32_t>* row)
{
    Required(row);
    System::ArrayOf<int32_t>* copy = Nuvra::Vorpex::NewArray<int32_t>(row->GetLength());
    for (int32_t i = 0; i < row->GetLength(); ++i)
        (*copy)[i] = (*row)[i];
    return copy;
}
} // namespace Game::TableAccess
