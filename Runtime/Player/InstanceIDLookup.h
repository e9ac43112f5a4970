#pragma once
// The two object-model services that code outside the object model needs to
// hold an engine object weakly: an object's instance ID, and the object of
// an instance ID (loading it when stored; null once it has been destroyed).
//
//   const int32_t id = GetObjectInstanceID(behaviour);      // 0 for null
//   if (Object* object = DereferenceInstanceID(id)) ...     // still alive
//
// The object model installs its lookup when it starts; tests install a fake.
// Without one, no object has an ID and every ID reads as destroyed.

#include <cstdint>

namespace Nuvra
{
class Object;

class InstanceIDLookup
{
public:
    virtual ~InstanceIDLookup() = default;
    virtual int32_t GetInstanceID(const Object& object) = 0;
    virtual Object* Dereference(int32_t instanceID) = 0;
};

// Installs the lookup (null: none); returns the one it replaces. Main thread.
InstanceIDLookup* SetInstanceIDLookup(InstanceIDLookup* lookup);

int32_t GetObjectInstanceID(const Object* object);
Object* DereferenceInstanceID(int32_t instanceID);
} // namespace Nuvra
