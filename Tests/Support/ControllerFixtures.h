#pragma once
// Controller fixtures: a small controller blob with something of every
// record in it, and helpers that fill blob arrays.
//
//   ChainedAllocator allocator;
//   ControllerConstant* constant = MakeSampleController(allocator);
//
// The sample: two layers on one state machine of two states (motion sets
// 2, default state 1). State 0 plays a 1D tree of two leaves (clips 0 and
// 1) in motion set 0 and none in motion set 1, and goes to selector 0
// (destination 30000), whose transition leads to state 1 under a condition
// on the bool parameter 11. Parameters: bool 11 (default true), float 12,
// quaternion 13.

#include "Runtime/Animation/Motivo/ControllerConstant.h"

#include <initializer_list>

namespace Nuvra::Testing
{
// count links to new default records.
template <class T>
void FillRecords(BlobArray<OffsetPtr<T>>& array, size_t count, Motivo::memory::Allocator& allocator)
{
    AllocateBlobArray(array.m_Count, array.m_Data, count, &allocator);
    for (size_t i = 0; i < count; ++i)
        array[i].Set(NewBlobRecord<T>(allocator));
}

template <class T>
void FillArray(BlobArray<T>& array, std::initializer_list<T> values, Motivo::memory::Allocator& allocator)
{
    AllocateBlobArray(array.m_Count, array.m_Data, values.size(), &allocator);
    size_t i = 0;
    for (const T& value : values)
        array[i++] = value;
}

Motivo::ControllerConstant* MakeSampleController(Motivo::memory::Allocator& allocator);
} // namespace Nuvra::Testing
