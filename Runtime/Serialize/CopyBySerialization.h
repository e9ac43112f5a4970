#pragma once
// Copying an object's data into another object of the same class by
// writing it to bytes and reading them back, with the plain stream backends
// and transfer flag kTransferCopyLiveObjects (links to containers, such as a
// component's game object, are left as they are):
//
//   CopyBySerialization(source, destination);       // then destination.AwakeAfterLoad(kAwakeInstantiated)
//
//   dynamic_array<uint8_t> bytes(kMemTempAlloc);
//   WriteObjectToBytes(object, bytes, kTransferNoFlags);
//   ReadObjectFromBytes(other, bytes, kTransferNoFlags);
//
// Objects of different classes, or script objects whose layouts differ,
// are not copied: "Source and Destination Types do not match" is logged and
// the destination stays untouched. Main thread only, like the objects.

#include "Runtime/Core/Containers/dynamic_array.h"

#include <cstdint>

namespace Nuvra
{
class Object;

void CopyBySerialization(Object& source, Object& destination);
// Empties bytes, then writes the object's data into it.
void WriteObjectToBytes(Object& object, dynamic_array<uint8_t>& bytes, uint32_t flags);
void ReadObjectFromBytes(Object& object, const dynamic_array<uint8_t>& bytes, uint32_t flags);
} // namespace Nuvra
