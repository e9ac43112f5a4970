#pragma once
// GenerateIDFunctor: what a ReferenceRemapper hands every object reference
// to. The functor sees the referenced instance ID (0 for none) and the meta
// flags of the reference and of every struct and container around it, and
// answers the instance ID the reference should hold from now on.
//
//   class CountStrong : public GenerateIDFunctor
//   {
//       int32_t GenerateInstanceID(int32_t id, uint32_t metaFlags) override
//       {
//           m_Count += (metaFlags & kMetaStrongReference) != 0;
//           return id;                            // unchanged
//       }
//   };

#include <cstdint>

namespace Nuvra
{
class GenerateIDFunctor
{
public:
    virtual int32_t GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) = 0;
    virtual ~GenerateIDFunctor() = default;
};
} // namespace Nuvra
