#pragma once
// Making value arrays, masks and weight records from a constant, and the
// plain copies and mask operations on them (blending is ValueArrayBlend.h).
//
//   ValueArray* values = CreateValueArray(*constant, allocator);
//   ValueArrayMask* mask = CreateValueArrayMask(*constant, allocator);
//   SetValueArrayMask(*mask, true);
//   ValueArrayCopyMasked(*source, *values, *mask);
//   DestroyValueArrayMask(mask, allocator);
//   DestroyValueArray(values, allocator);
//
// Copies and mask operations never allocate.

#include "Runtime/Animation/Motivo/MotivoAllocator.h"
#include "Runtime/Animation/Motivo/ValueArray.h"
#include "Runtime/Animation/Motivo/ValueArrayConstant.h"

#include <cstdint>

namespace Nuvra::Motivo
{
// Bools false, integers, floats and positions 0, quaternions (0, 0, 0, 1),
// scales (1, 1, 1, 1).
ValueArray* CreateValueArray(const ValueArrayConstant& constant, memory::Allocator& allocator);
void DestroyValueArray(ValueArray* values, memory::Allocator& allocator);
// Every value back to what CreateValueArray gives, so that an array kept
// between evaluations starts each one as a new array would.
void ResetValueArray(ValueArray& values);
// All flags false; no bool slot.
ValueArrayMask* CreateValueArrayMask(const ValueArrayConstant& constant, memory::Allocator& allocator);
void DestroyValueArrayMask(ValueArrayMask* mask, memory::Allocator& allocator);
// All weights 0; no bool slot.
ValueArrayWeight* CreateValueArrayWeight(const ValueArrayConstant& constant, memory::Allocator& allocator);
void DestroyValueArrayWeight(ValueArrayWeight* weights, memory::Allocator& allocator);

// Kind by kind, the first min(source, destination) values.
void ValueArrayCopy(const ValueArray& source, ValueArray& destination);
// The values whose flag is set; bools, which have no flags, always.
void ValueArrayCopyMasked(const ValueArray& source, ValueArray& destination, const ValueArrayMask& mask);
// Single values between arrays of two constants, matched by entry index:
// Gather's table has one source entry per destination entry, Scatter's one
// destination entry per source entry; -1 links nothing. Only entries of the
// same type are copied.
void ValueArrayGather(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                      const ValueArrayConstant& destinationConstant, ValueArray& destination, const int32_t* table);
void ValueArrayScatter(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                       const ValueArrayConstant& destinationConstant, ValueArray& destination, const int32_t* table);

void SetValueArrayMask(ValueArrayMask& mask, bool flag);
void ClearValueArrayMask(ValueArrayMask& mask);
// Counts from the destination.
void CopyValueArrayMask(ValueArrayMask& destination, const ValueArrayMask& source);
// mask = mask and other, counts from mask.
void AndValueArrayMask(ValueArrayMask& mask, const ValueArrayMask& other);
void InvertValueArrayMask(ValueArrayMask& mask);
void SetValueArrayWeight(ValueArrayWeight& weights, float value);
} // namespace Nuvra::Motivo
