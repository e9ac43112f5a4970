#pragma once
// IDCollectorFunctor: gathers every object an object strongly references,
// directly or through other objects. A reference counts when its meta flags
// (its own or-ed with those of the fields around it) hold
// kMetaStrongReference; its target is loaded when needed and its own
// references are walked in turn. Each object is walked once, so reference
// cycles end.
//
//   InstanceIDSet ids;
//   CollectReferencedIDs(gameObject, ids);     // the game object and all it strongly holds
//
// The walk keeps a list of objects still to visit instead of recursing, so a
// long chain of references cannot exhaust the stack.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Memory/STLAllocator.h"
#include "Runtime/Serialize/GenerateIDFunctor.h"

#include <cstdint>
#include <functional>
#include <set>

namespace Nuvra
{
class Object;

using InstanceIDSet = std::set<int32_t, std::less<int32_t>, STLAllocator<int32_t, kMemSerialization>>;

class IDCollectorFunctor final : public GenerateIDFunctor
{
public:
    // The set belongs to the caller; IDs already in it are not walked again.
    // With everyReference, every reference counts, whatever its flags.
    explicit IDCollectorFunctor(InstanceIDSet& ids, bool everyReference = false);

    // Records a strong reference's object and walks its references; answers
    // the ID unchanged.
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) override;

private:
    InstanceIDSet& m_IDs;
    // Found but not yet walked; objects are not destroyed while the walk runs.
    dynamic_array<Object*> m_ToVisit;
    bool m_Walking = false;
    bool m_EveryReference = false;
};

// The object's own ID and every ID reachable from it through strong
// references, each once.
void CollectReferencedIDs(Object& object, InstanceIDSet& ids);
// The same through every reference, strong or not: all the object needs in
// memory before it is read.
void CollectAllReferencedIDs(Object& object, InstanceIDSet& ids);
} // namespace Nuvra
