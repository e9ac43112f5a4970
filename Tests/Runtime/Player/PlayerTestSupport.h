#pragma once
// Helpers of the player tests: managers made through their class factory
// and registered like loaded ones, and field lists written to bytes.

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/EditorExtension.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectIDMap.h"

namespace Nuvra::Testing
{
// Makes a T through the registry's factory with a runtime instance ID.
template <class T> T* MakeManager()
{
    return static_cast<T*>(ProduceObject(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}

// Stands in for the texture class the graphics code builds later: an
// object of the texture row, for the settings' cursor references.
class StandInTexture2D : public EditorExtension
{
    NUVRA_DECLARE_STAND_IN_CLASS(StandInTexture2D, ClassIDs::Texture2D, EditorExtension)
public:
    StandInTexture2D(MemLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
};
} // namespace Nuvra::Testing
