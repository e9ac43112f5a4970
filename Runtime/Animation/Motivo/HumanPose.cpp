/*
 * Creates and frees HumanPose records on the caller's allocator; release runs no destructor, it
 * only hands back the memory.
 */
#include "Runtime/Animation/Motivo/HumanPose.h"

#include "Runtime/Serialize/BlobAllocator.h"

namespace Nuvra::Motivo
{
HumanPose* CreateHumanPose(memory::Allocator& allocator)
{
    return NewBlobRecord<HumanPose>(allocator);
}

void DestroyHumanPose(HumanPose* pose, memory::Allocator& allocator)
{
    if (pose != nullptr)
        allocator.Deallocate(pose);
}
} // namespace Nuvra::Motivo
