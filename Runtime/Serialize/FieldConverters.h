#pragma once
// Field converters: how the guided reader reads a primitive field whose
// stored type differs from its current one. A converter reads the stored
// value at the current stored node in its own width (byte-swapped for data
// of the other byte order), converts it and writes the destination:
//
//   RegisterFieldConverters();                       // when the persistent manager is made
//   FieldConverter convert = FindFieldConverter("UInt8", "SInt8");
//   int8_t value;
//   convert(&value, reader);                         // stored 200 gives -56
//
// Integers (and bool) are sign- or zero-extended by their stored type,
// then truncated to the current one; a bool destination receives 1 for any
// value but 0. Besides those, float and double convert into each other and
// "int" into "float". A stored "SInt64" has no converter.
//
// The table is filled and cleared on the main thread while no file is read,
// and only read in between, from any thread, without a lock.

#include "Runtime/Serialize/TypeTreeGuidedReader.h"

#include <cstddef>

namespace Nuvra
{
// Fills the table (again, from empty).
void RegisterFieldConverters();
void ClearFieldConverters();
// The converter from a stored type to a current one; null when none is
// registered.
FieldConverter FindFieldConverter(const char* storedType, const char* currentType);
size_t GetFieldConverterCount();
} // namespace Nuvra
