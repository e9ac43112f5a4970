#pragma once
// The few list edits game code needs beyond the class library's list
// (which only appends, clears and indexes): finding, inserting and removing
// at a position and removing one item, each keeping the order of the rest.
//
//   if (ListIndexOf(enemies, enemy) < 0) enemies->Add(enemy);
//   ListRemoveAt(enemies, 0);

#include "Platform/Vorpex/ManagedList.h"

#include <cstdint>

namespace Game
{
template <class T>
int32_t ListIndexOf(System::Collections::Generic::List<T>* list, const T& item)
{
    for (int32_t index = 0; index < list->GetCount(); ++index)
    {
        if ((*list)[index] == item)
            return index;
    }
    return -1;
}

template <class T>
bool ListContains(System::Collections::Generic::List<T>* list, const T& item)
{
    return ListIndexOf(list, item) >= 0;
}

// Removes the entry at the position (checked like the indexer) and moves
// the later ones down by one.
template <class T>
void ListRemoveAt(System::Collections::Generic::List<T>* list, int32_t position)
{
    (void)(*list)[position];
    for (int32_t index = position + 1; index < list->m_Size; ++index)
        (*list->m_Items)[index - 1] = (*list->m_Items)[index];
    (*list->m_Items)[--list->m_Size] = T{};
    ++list->m_Version;
}

// Puts the item at the position (0 .. Count) and moves the later ones up by one.
template <class T>
void ListInsertAt(System::Collections::Generic::List<T>* list, int32_t position, const T& item)
{
    if (position < 0 || position > list->GetCount())
        Nuvra::Vorpex::RaiseListIndexOutOfRange();
    list->Add(item);
    for (int32_t index = list->m_Size - 1; index > position; --index)
        (*list->m_Items)[index] = (*list->m_Items)[index - 1];
    (*list->m_Items)[position] = item;
}

// Removes the first entry equal to the item; whether there was one.
template <class T>
bool ListRemove(System::Collections::Generic::List<T>* list, const T& item)
{
    const int32_t index = ListIndexOf(list, item);
    if (index < 0)
        return false;
    ListRemoveAt(list, index);
    return true;
}
} // namespace Game
