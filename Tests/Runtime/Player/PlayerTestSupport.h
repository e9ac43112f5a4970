#pragma once
// Helpers of the player tests: managers made through their class factory
// and registered like loaded ones, and field lists written to bytes.

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectIDMap.h"

namespace Nuvra::Testing
{
// Makes a T through the registry's factory with a runtime instance ID.
template <class T> T* MakeManager()
{
    return static_cast<T*>(ProduceObject(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}
} // namespace Nuvra::Testing
